#!/usr/bin/env python3
"""Finds calls in the program's sources whose result follows the C library's locale.

Qt sets that locale from the desktop (LANG) when the program starts, so printf's and
strtod's decimal point, strftime's names and a stream's numbers would follow the desktop
instead of the program's own rule. The program formats and reads numbers and times itself
(core/platform/Format.h, core/util/Scan.h, core/util/StrfTime.h) and words the system's
errors by core/util/ErrorText.h. A printf or scanf call stays allowed where its format is a
literal whose conversions no locale changes: text, characters and whole numbers without
grouping.

Usage: check_c_locale.py <folder>...   (prints each finding; exit code 1 when there is one)
"""
import pathlib
import re
import sys

from source_text import blank_comments_and_strings

SOURCE_SUFFIXES = {".c", ".cc", ".cpp", ".cxx", ".h", ".hpp"}

# printf and scanf families: allowed with a literal format of locale-free conversions only.
FORMATTED = re.compile(r"\b(?:std::)?(v?f?printf|v?s?n?printf|dprintf|v?asprintf|v?f?scanf|v?sscanf)\s*\(")
LOCALE_FREE_CONVERSION = re.compile(r"%[-+ #0]*\d*(?:\.\d+)?(?:hh|h|ll|l|z|j|t)?[sdiuxXc%]")
CONVERSION = re.compile(r"%[-+ #0']*\*?\d*(?:\.\*?\d*)?(?:hh|h|ll|l|L|q|z|j|t)?[a-zA-Z%]")

# Calls that follow the locale whatever they are given.
ALWAYS = [
    (re.compile(r"\b(?:std::)?(strtod|strtof|strtold|atof|wcstod)\s*\("), "reads the locale's decimal point"),
    (re.compile(r"\bstd::(stod|stof|stold)\s*\("), "reads the locale's decimal point"),
    (re.compile(r"\bstd::to_string\s*\("), "writes a double with the locale's decimal point (std::to_chars does not)"),
    (re.compile(r"\b(?:std::)?(strftime|wcsftime|put_time|get_time|put_money|get_money)\s*\("),
     "writes or reads the locale's names and forms"),
    (re.compile(r"\b(?:std::)?(localeconv|nl_langinfo|setlocale)\s*\("), "asks for or sets the C locale"),
    (re.compile(r"\b(?:std::)?(strerror|strerror_r|perror)\s*\("),
     "gives the system's text in the locale's language (GetErrorText gives the English one)"),
    (re.compile(r"\bstd::(?:basic_|w)?(?:i|o)?stringstream\b|\bstd::(?:cout|cerr|clog)\b|\bstd::locale\b|\bimbue\s*\("),
     "a stream writes and reads numbers by a locale"),
]


def first_literal(code, original, start):
    """The first string literal of the call that starts at `start` (up to its ';'), or None."""
    end = code.find(";", start)
    end = len(code) if end < 0 else end
    quote = code.find('"', start, end)
    if quote < 0:
        return None
    close = code.find('"', quote + 1, end)
    return original[quote + 1:close] if close > quote else None


def findings(path):
    original = path.read_text(encoding="utf-8", errors="replace")
    code = blank_comments_and_strings(original)
    found = []

    def line_of(pos):
        return code.count("\n", 0, pos) + 1

    for match in FORMATTED.finditer(code):
        literal = first_literal(code, original, match.end())
        if literal is None:
            found.append((line_of(match.start()), f"{match.group(1)} with a format that is no literal"))
            continue
        wrong = [c for c in CONVERSION.findall(literal) if not LOCALE_FREE_CONVERSION.fullmatch(c)]
        if wrong:
            found.append((line_of(match.start()), f"{match.group(1)} converts {' '.join(wrong)} by the C locale"))
    for pattern, why in ALWAYS:
        for match in pattern.finditer(code):
            found.append((line_of(match.start()), f"{match.group(0).rstrip('( ')}: {why}"))
    return sorted(found)


def main(folders):
    count = 0
    for folder in folders:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            for line, what in findings(path):
                print(f"{path}:{line}: {what}")
                count += 1
    if count:
        print(f"{count} call(s) follow the C library's locale; use the program's own formatter and readers")
    return 1 if count else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Finds the places in the program that turn a value's text into register data.

A value goes into a meter only as its registers hold it as typed: every writer asks
core/meter/values/HeldAsTyped.h (TypedRegisters, or HeldAsTyped on registers it already has),
and the write gate asks again before the request is queued. A conversion of a text into
registers (Cusewert::ParseToRegisters, Cusewert::ParseHexRegisters) anywhere else is a path
around that rule unless it is listed below with the reason it writes nothing, or with where
its registers are judged. A listed file that no longer converts is named too, so that the
list stays the code's own.

Usage: check_typed_registers.py <src folder>   (prints each finding; exit code 1 when there is one)
"""
import pathlib
import re
import sys

SOURCE_SUFFIXES = {".cpp", ".h"}
CONVERSION = re.compile(r"\b(ParseToRegisters|ParseHexRegisters)\s*\(")

# Where a conversion is the definition itself, the one place, or writes nothing.
ALLOWED = {
    "core/meter/catalogue/Usewert.h": "declares the conversions",
    "core/meter/catalogue/UsewertConvert.cpp": "defines the conversions",
    "core/meter/values/HeldAsTyped.cpp": "the one place: TypedRegisters converts and asks HeldAsTyped",
    "core/config/parsets/ParFileReader.cpp":
        "a file's rows: each row's registers (from either column) pass HeldAsTyped before the row is taken",
    "core/config/parsets/ParFileWriter.cpp": "checks that the meter's own values read back; writes nothing to a meter",
    "gui/config/vectorparam/VectorParamWrite.cpp":
        "compares the catalogue's default with the meter's registers; writes nothing",
}


def blank_comments(text):
    """The text with // and /* */ comments blanked, line breaks kept."""
    text = re.sub(r"/\*.*?\*/", lambda m: re.sub(r"[^\n]", " ", m.group(0)), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    root = pathlib.Path(argv[1])
    findings = []
    converting = set()
    for path in sorted(root.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        name = path.relative_to(root).as_posix()
        text = blank_comments(path.read_text(encoding="utf-8", errors="replace"))
        for match in CONVERSION.finditer(text):
            converting.add(name)
            if name not in ALLOWED:
                line = text.count("\n", 0, match.start()) + 1
                findings.append(f"{name}:{line}: {match.group(1)} outside the held-as-typed check "
                                f"(use TypedRegisters, or list the file with its reason)")
    for name in sorted(set(ALLOWED) - converting):
        findings.append(f"{name}: listed as converting a value's text, but it no longer does")
    for finding in findings:
        print(finding)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

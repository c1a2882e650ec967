#!/usr/bin/env python3
"""A file dialog's filter is one text of the string tables, in the language's own words.

A filter put together in the code from a kind, a word for "files" and a pattern reads in
the German order in every language ("pdf-Archivos (*.pdf)"). So the code names filters only
by their text ids: a string literal below src/ that holds a filter's pattern part ("(*.",
"|*", or begins with ")|") fails. In the tables a text with a pattern is a whole filter,
"<label> (<shown patterns>)|<patterns>|", and each language's text of that id keeps the
German text's patterns (the dialog filters by them) under a label of its own that is no
piece of one (ends in no "-").

Usage: check_file_filters.py <src folder> <res/strings folder> <lang folder>
"""
import os
import re
import sys

from check_languages import read_table

PATTERN_PART = re.compile(r"\(\*\.|\|\*|^\)\|")
WHOLE_FILTER = re.compile(r"^(?P<label>\S.*?) ?\((?P<shown>[^()]*)\)\|(?P<patterns>[^|]+)\|$")


# Comments, raw and plain string literals, character literals (not a digit separator).
TOKEN = re.compile(r"//[^\n]*|/\*.*?\*/"
                   r"|(?<![A-Za-z0-9_])(?:u8|u|U|L)?R\"(?P<delimiter>[^(\s]*)\((?P<raw>.*?)\)(?P=delimiter)\""
                   r"|\"(?P<plain>(?:[^\"\\\n]|\\.)*)\"|(?<![0-9])'(?:[^'\\\n]|\\.)*'", re.S)


def string_literals(code):
    """(line, text) of each string literal of C++ code; comments and character literals skipped."""
    for token in TOKEN.finditer(code):
        text = token["raw"] if token["raw"] is not None else token["plain"]
        if text is not None:
            yield code.count("\n", 0, token.start()) + 1, text


def main():
    src, strings, lang = sys.argv[1:4]
    problems = []
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            for line, text in string_literals(open(path, encoding="utf-8").read()):
                if PATTERN_PART.search(text):
                    problems.append(f"{os.path.relpath(path, src)}:{line}: \"{text}\" builds a file filter; "
                                    "take a whole filter of the string tables")
    german = {}
    for name in sorted(os.listdir(strings)):
        if name.endswith(".tsv"):
            for text_id, text, number in read_table(os.path.join(strings, name), True):
                if not PATTERN_PART.search(text):
                    continue
                match = WHOLE_FILTER.match(text)
                if not match or match["label"].endswith("-"):
                    problems.append(f"{name}:{number}: id {text_id} \"{text}\" is no whole filter")
                    continue
                german[text_id] = match
    for language in sorted(os.listdir(lang)):
        folder = os.path.join(lang, language)
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            if not name.endswith(".tsv"):
                continue
            for text_id, text, number in read_table(os.path.join(folder, name), False):
                where = f"{language}/{name}:{number}: id {text_id} \"{text}\""
                original = german.get(text_id)
                if not original:
                    if PATTERN_PART.search(text):
                        problems.append(f"{where} has a pattern, the German text none")
                    continue
                match = WHOLE_FILTER.match(text)
                if not match or match["label"].endswith("-"):
                    problems.append(f"{where} is no whole filter")
                elif (match["shown"], match["patterns"]) != (original["shown"], original["patterns"]):
                    problems.append(f"{where} filters other files than the German "
                                    f"\"({original['shown']})|{original['patterns']}|\"")
    if problems:
        print("\n".join(problems), file=sys.stderr)
        print(f"{len(problems)} problems", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

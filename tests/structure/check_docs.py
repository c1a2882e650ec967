#!/usr/bin/env python3
"""The documents name a damaged file's copies as the program makes them: "NAME.damaged",
then "NAME.damaged.2", "NAME.damaged.3" and so on, never "NAME.damaged2". A document that
tells the value server's REQUEST also tells its "not found" answer, which is all a client
gets for a valid item it did not advise on the same connection. The README and the manual's
section on CSV recordings tell the recordings' code page, the language's one, unlike the
program's other text files. Prints each fault with its file (and line) and exits 1 if any.

Usage: check_docs.py <source folder>
"""
import os
import re
import sys

WRONG_COPY_NAME = re.compile(r"\.damaged\d")
VALUE_REQUEST = re.compile(r"`REQUEST(<TAB>|\t)value")
CSV_RECORDING_HEADING = re.compile(r"^(Recording to a CSV file|Aufzeichnung in eine CSV-Datei)$", re.MULTILINE)
RECORDING_CODE_PAGE = "Windows-1251"


def documents(root):
    yield os.path.join(root, "README.md")
    for folder, _, files in os.walk(os.path.join(root, "docs")):
        for name in sorted(files):
            if name.endswith(".md"):
                yield os.path.join(folder, name)


def main():
    root = sys.argv[1]
    problems = []
    for path in documents(root):
        text = open(path, encoding="utf-8").read()
        if VALUE_REQUEST.search(text) and "not advised on this connection" not in text:
            problems.append(f"{os.path.relpath(path, root)}: tells the value server's REQUEST but not that "
                            f"\"not found\" means \"not advised on this connection\"")
        sections = re.split(r"^#+ ", text, flags=re.MULTILINE)
        if os.path.basename(path) == "README.md":
            sections = [text]
        for section in sections:
            about = os.path.basename(path) == "README.md" or CSV_RECORDING_HEADING.match(section)
            if about and RECORDING_CODE_PAGE not in section:
                problems.append(f"{os.path.relpath(path, root)}: \"{section.splitlines()[0]}\" does not tell the CSV "
                                f"recordings' code page ({RECORDING_CODE_PAGE} in Russian)")
        for number, line in enumerate(open(path, encoding="utf-8"), 1):
            for match in WRONG_COPY_NAME.finditer(line):
                problems.append(f"{os.path.relpath(path, root)}:{number}: \"{match.group(0)}\" should read "
                                f"\".damaged.{match.group(0)[-1]}\"")
    if problems:
        print("\n".join(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

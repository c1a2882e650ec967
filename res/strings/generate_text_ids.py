#!/usr/bin/env python3
"""Makes the text-id headers from the German string tables.

Every line of a table is "<id>\t<IDS_NAME>\t<German text>". Each table <name>.tsv gives
the header <out>/<Name>TextIds.h with one constant per line, so every id is defined once
and code can only name ids the tables hold. Fails on a malformed line, an id or a name
used twice. A header is only rewritten when its contents change; the stamp file is
always touched.

Usage: generate_text_ids.py <out folder> <stamp file> <table.tsv>...
"""
import os
import re
import sys

LINE = re.compile(r"^(\d+)\t(IDS_[A-Z0-9_]+)\t(.*)$")


def header_name(table):
    stem = os.path.splitext(os.path.basename(table))[0]
    return "".join(part[:1].upper() + part[1:] for part in stem.split("_")) + "TextIds.h"


def main():
    out_dir, stamp, tables = sys.argv[1], sys.argv[2], sys.argv[3:]
    ids, names, problems = {}, {}, []
    headers = {}
    for table in tables:
        rows = []
        for number, line in enumerate(open(table, encoding="utf-8"), 1):
            line = line.rstrip("\r\n")
            if not line or line.startswith("#"):
                continue
            m = LINE.match(line)
            if not m:
                problems.append(f"{table}:{number}: not <id><TAB><IDS_NAME><TAB><text>")
                continue
            text_id, name, text = m.groups()
            where = f"{table}:{number}"
            if text_id in ids:
                problems.append(f"{where}: id {text_id} already in {ids[text_id]}")
            if name in names:
                problems.append(f"{where}: {name} already in {names[name]}")
            ids[text_id], names[name] = where, where
            rows.append((name, text_id, text))
        body = [
            "#pragma once",
            f"// Generated from res/strings/{os.path.basename(table)} by generate_text_ids.py: edit the table.",
            "",
        ]
        body += [f"constexpr unsigned {name} = {text_id}; // \"{text}\"" for name, text_id, text in rows]
        headers[header_name(table)] = "\n".join(body) + "\n"
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1
    os.makedirs(out_dir, exist_ok=True)
    for name, contents in headers.items():
        path = os.path.join(out_dir, name)
        try:
            with open(path, encoding="utf-8") as f:
                if f.read() == contents:
                    continue
        except FileNotFoundError:
            pass
        with open(path, "w", encoding="utf-8") as f:
            f.write(contents)
    with open(stamp, "w") as f:
        f.write("")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The folder table of docs/architecture.md against the source tree: every folder below
src/ is described, either by a row of its own (the first cell names it, `src/.../`, with
further folders beside the same parent as `name/`) or as `name/` in the row of its parent
folder; and every folder a row names exists. Prints what is missing or stale and exits 1
if anything is.

Usage: check_architecture_folders.py <architecture.md> <src folder>
"""
import os, re, sys

CODE = re.compile(r"`([^`]+)`")


def table_rows(text):
    """The cells of each row of the table under the heading "## Subsystem folders"."""
    section = text.split("\n## Subsystem folders", 1)[1].split("\n## ", 1)[0]
    rows = []
    for line in section.splitlines():
        if line.startswith("|") and not line.startswith("|---"):
            cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
            if len(cells) >= 2 and cells[0] != "folder":
                rows.append((cells[0], " | ".join(cells[1:])))
    return rows


def main():
    doc, src = sys.argv[1], os.path.abspath(sys.argv[2])
    root = os.path.dirname(src)
    rows = table_rows(open(doc, encoding="utf-8").read())
    described, problems = set(), []
    for first, holds in rows:
        parent = None
        for name in CODE.findall(first):
            if name.startswith("src/"):
                folder = name.rstrip("/")
                parent = os.path.dirname(folder)
            elif parent is not None and name.endswith("/"):
                folder = os.path.join(parent, name.rstrip("/"))
            else:
                continue
            if not os.path.isdir(os.path.join(root, folder)):
                problems.append(f"the table names {folder}/, which does not exist")
            described.add(folder)
            # Subfolders named in the row's text, `name/`.
            for sub in CODE.findall(holds):
                if re.fullmatch(r"[a-z0-9_]+/", sub) and os.path.isdir(os.path.join(root, folder, sub)):
                    described.add(os.path.join(folder, sub.rstrip("/")))
    for dirpath, dirnames, _ in os.walk(src):
        dirnames.sort()
        folder = os.path.relpath(dirpath, root)
        if folder not in described:
            problems.append(f"{folder}/ has no row and is not named in its parent's row")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} differences between the folder table of {doc} and {src}")
        return 1
    print(f"the folder table describes all {len(described)} folders below src/")
    return 0


if __name__ == "__main__":
    sys.exit(main())

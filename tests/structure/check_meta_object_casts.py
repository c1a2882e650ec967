#!/usr/bin/env python3
"""The meta-object check: every class that the program and its tools give to findChild,
findChildren or qobject_cast (after aliases and templates) declares Q_OBJECT itself, that is
its own staticMetaObject: Qt 6.8 refuses such a call on a class without it (a static
assertion); Qt 6.4 refuses it in qobject_cast only, and lets findChild find any object of the
base whose meta-object the class takes.

The calls are read as the compiler reads them (clang_calls.py).

Usage: check_meta_object_casts.py <source root> <compile_commands.json>   (checks <root>/src and
<root>/tools; prints each finding; exit code 1 when there is one)
"""
import os
import sys

import clang_calls

FOLDERS = ["src", "tools"]
CALLEES = r"^(?:findChild|findChildren|qobject_cast)$"
# What findChildren gives the found objects in.
QT_CONTAINERS = {"QList"}


def judge(calls, root):
    problems = []
    for call in calls:
        relative = os.path.relpath(call.path, root).replace(os.sep, "/")
        for name, declares in sorted(set(call.meta_object)):
            if not declares and name not in QT_CONTAINERS:
                problems.append(f"{relative}:{call.line}: {call.callee} of {name}, which does not declare Q_OBJECT: "
                                f"Qt 6.8 refuses it; give {name} Q_OBJECT")
    return problems


def check(root, compile_commands):
    calls, problems = clang_calls.read(compile_commands, [os.path.join(root, f) for f in FOLDERS], CALLEES)
    return problems + judge(calls, os.path.realpath(root))


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    problems = check(argv[0], argv[1])
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} finding(s): a class found or cast by its meta-object declares Q_OBJECT")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

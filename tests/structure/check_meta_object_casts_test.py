#!/usr/bin/env python3
"""The meta-object check itself: on small sources of its own, compiled with the flags of the
program's window library, each class without its own Q_OBJECT given to findChild, findChildren
or qobject_cast is found once, however it is named; a class that declares it passes.

Usage: check_meta_object_casts_test.py <check_meta_object_casts.py> <compile_commands.json>
"""
import json
import os
import sys
import tempfile

from check_cases import borrowed_flags, load, write

# Each case: code in a function body with a parent object, and whether it must be found.
CASES = [
    ("parent.findChild<CPlain*>();", True),
    ("parent.findChildren<CPlain*>();", True),
    ("using Alias = CPlain; parent.findChild<Alias*>();", True),
    ("parent.findChild<CDerived*>();", True),
    ("parent.findChild<CMeta*>();", False),
    ("parent.findChildren<CMeta*>(QString(), Qt::FindDirectChildrenOnly);", False),
    ("qobject_cast<const CMeta*>(&parent);", False),
    ("parent.findChild<CGadget*>();", True),
    ("qobject_cast<CGadget*>(&parent);", True),
    ("auto find = [&]<class T>() { return parent.findChild<T*>(); }; find.operator()<CMeta>();", True),
    ("auto cast = []<class T>(QObject* o) { return qobject_cast<T*>(o); }; cast.operator()<CMeta>(&parent);", True),
]

PRELUDE = """#include <QObject>
class CPlain : public QObject {};
class CMeta : public QObject { Q_OBJECT };
class CDerived : public CMeta {};
class CGadget : public QObject { Q_GADGET };
"""


def main():
    check = load(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as tree:
        tree = os.path.realpath(tree)
        flags = borrowed_flags(sys.argv[2], "QtWidgets")
        prelude = write(tree, "src/core/x/Prelude.h", PRELUDE)
        entries = []
        for number, (code, _found) in enumerate(CASES):
            path = write(tree, f"src/core/x/Case{number}.cpp", f"void f(QObject& parent)\n{{\n    {code}\n}}\n")
            entries.append({"directory": tree, "file": path,
                            "arguments": ["c++"] + flags + ["-include", prelude, "-c", path]})
        problems = check.check(tree, write(tree, "build/compile_commands.json", json.dumps(entries)))
        for number, (code, must) in enumerate(CASES):
            found = [p for p in problems if p.startswith(f"src/core/x/Case{number}.cpp:3:")]
            if len(found) != (1 if must else 0):
                failures.append(f"{code!r}: found {found}, expected {'one finding' if must else 'none'}")
        others = [p for p in problems if not p.startswith("src/core/x/Case")]
        if others:
            failures.append("the cases' tree: " + "\n".join(others))
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"{len(CASES)} classes judged right")
    return 0


if __name__ == "__main__":
    sys.exit(main())

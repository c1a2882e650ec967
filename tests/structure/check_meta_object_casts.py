#!/usr/bin/env python3
"""The meta-object check: every class that the program and its tools give to findChild,
findChildren or qobject_cast (after aliases and templates) declares Q_OBJECT itself, that is
its own qt_metacall: Qt 6.8 refuses such a call on a class without it (a static
assertion); Qt 6.4 refuses it in qobject_cast only, and lets findChild find any object of the
base whose meta-object the class takes. Q_GADGET is no Q_OBJECT, and a call of a template's
type is a finding: which classes the template is given, the check cannot see.

The calls are read as the compiler reads them (clang_calls.py).

Usage: check_meta_object_casts.py <source root> <compile_commands.json>   (checks <root>/src and
<root>/tools; prints each finding; exit code 1 when there is one)
"""
import os
import re
import sys

import clang_calls

FOLDERS = ["src", "tools"]
CALLEES = r"^(?:findChild|findChildren|qobject_cast)$"
# What findChildren gives the found objects in.
QT_CONTAINERS = {"QList"}
# A Qt that refuses such a call itself (6.8) stops the unit with its static assertion, where
# the call asked for the template: that error is the finding.
QT_REFUSAL = re.compile(r"HasQ_OBJECT_Macro<(?P<name>[\w:]+)>.*\(requested at (?P<path>.+):(?P<line>\d+)\)$")


# A type that only an instantiation names (a template's parameter).
DEPENDENT = re.compile(r"\btype-parameter-\d+-\d+\b")


def judge(calls, root):
    problems = []
    for call in calls:
        relative = os.path.relpath(call.path, root).replace(os.sep, "/")
        if call.kind == "unresolved" or any(DEPENDENT.search(t) for t in call.own):
            # Which classes a template is given, the check cannot see: Qt 6.8 refuses the
            # call only when one of them lacks Q_OBJECT.
            problems.append(f"{relative}:{call.line}: {call.callee} of a template's type, which the check cannot "
                            f"follow to its classes: name the class")
            continue
        for name, declares in sorted(set(call.meta_object)):
            if not declares and name not in QT_CONTAINERS:
                problems.append(f"{relative}:{call.line}: {call.callee} of {name}, which does not declare Q_OBJECT: "
                                f"Qt 6.8 refuses it; give {name} Q_OBJECT")
    return problems


def refusals(problems, root):
    """The errors, with those of a Qt that refuses a class without Q_OBJECT told as findings."""
    told = []
    for problem in problems:
        refused = QT_REFUSAL.search(problem)
        if refused:
            relative = os.path.relpath(refused["path"], root).replace(os.sep, "/")
            problem = (f"{relative}:{refused['line']}: {refused['name']} does not declare Q_OBJECT, and Qt refuses "
                       f"to find or cast it by its meta-object; give {refused['name']} Q_OBJECT")
        told.append(problem)
    return told


def check(root, compile_commands):
    calls, problems = clang_calls.read(compile_commands, [os.path.join(root, f) for f in FOLDERS], CALLEES)
    root = os.path.realpath(root)
    return refusals(problems, root) + judge(calls, root)


if __name__ == "__main__":
    sys.exit(clang_calls.run_check(sys.argv[1:], __doc__, check,
                                   "a class found or cast by its meta-object declares Q_OBJECT"))

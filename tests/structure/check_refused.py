#!/usr/bin/env python3
"""A way around a one place that the types keep must not compile. The case is compiled as the
core library's sources are (its compile command in the build's compile_commands.json, syntax
only, warnings as errors whatever the build says), or a window case, whose line "// compiled as: <library>" names it, as that library's; it
must fail, and with the diagnostic its line "// refused with: <regular expression>"
names, so that a case which fails for another reason (a typo, a header gone) is seen.

Usage: check_refused.py <compile_commands.json> <case.cpp>
"""
import json
import os
import re
import shlex
import subprocess
import sys


def library_command(database, library):
    marker = f"/{library}.dir/"
    for entry in json.load(open(database, encoding="utf-8")):
        if marker in entry.get("output", "") or marker in entry.get("command", ""):
            arguments = entry.get("arguments") or shlex.split(entry["command"])
            kept, skip = [], False
            for argument in arguments:
                if skip:
                    skip = False
                elif argument in ("-o", "-c"):
                    skip = True
                else:
                    kept.append(argument)
            return kept, entry["directory"]
    sys.exit(f"{database}: no compile command of the library {library}")


def main():
    database, case = sys.argv[1], os.path.abspath(sys.argv[2])
    text = open(case, encoding="utf-8").read()
    expected = re.search(r"^// refused with: (.+)$", text, re.M)
    if not expected:
        print(f"{case}: no line '// refused with: ...'")
        return 1
    library = re.search(r"^// compiled as: (\w+)$", text, re.M)
    command, directory = library_command(database, library.group(1) if library else "qv_core")
    # The compiler's own words, whatever the language of the test run.
    environment = dict(os.environ, LC_ALL="C", LANGUAGE="")
    # A way around must fail in every build, also in one that only warns (the sanitizers').
    result = subprocess.run(command + ["-Werror", "-fsyntax-only", case], cwd=directory, env=environment,
                            capture_output=True, text=True)
    if result.returncode == 0:
        print(f"{case}: compiles, but must be refused ({expected.group(1)})")
        return 1
    if not re.search(expected.group(1), result.stderr):
        print(f"{case}: refused, but not with {expected.group(1)!r}:\n{result.stderr}")
        return 1
    print(f"{case}: refused with {expected.group(1)!r}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

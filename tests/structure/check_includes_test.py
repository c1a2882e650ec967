#!/usr/bin/env python3
"""The include check itself: on a small tree of its own, each spelling of an include that
breaks the layer order must be found (from src/, in angle brackets, relative with ../),
and a tree that keeps the order must pass.

Usage: check_includes_test.py <check_includes.py>
"""
import os, subprocess, sys, tempfile


def write(root, path, text=""):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


def run(check, tree):
    result = subprocess.run([sys.executable, check, tree], capture_output=True, text=True)
    return result.returncode, result.stdout


def main():
    check = sys.argv[1]
    failures = []
    # Each case: the includes of core/meter/modbus/MbId.cpp, and whether the check must fail.
    cases = [
        ('#include "core/util/Xml.h"\n#include "../catalogue/Usewert.h"\n#include <QString>\n#include <vector>\n', False),
        ('#include "core/meter/usm/Usm.h"\n', True),
        ('#include <core/meter/usm/Usm.h>\n', True),
        ('#include <gui/ui/dialogs/DlgBase.h>\n', True),
        ('#include "../usm/Usm.h"\n', True),
        ('#include "../../../gui/ui/dialogs/DlgBase.h"\n', True),
        ('#include "../../app/ProgramSettings.h"\n', True),
    ]
    for includes, must_fail in cases:
        with tempfile.TemporaryDirectory() as tree:
            for header in ["core/util/Xml.h", "core/meter/catalogue/Usewert.h", "core/meter/usm/Usm.h",
                           "core/app/ProgramSettings.h", "gui/ui/dialogs/DlgBase.h"]:
                write(tree, header)
            write(tree, "core/meter/modbus/MbId.cpp", includes)
            code, output = run(check, tree)
            if (code != 0) != must_fail:
                failures.append(f"{includes.strip()!r}: exit {code}, expected {'a' if must_fail else 'no'} violation\n{output}")
            elif must_fail and "core/meter/modbus/MbId.cpp" not in output:
                failures.append(f"{includes.strip()!r}: the violation does not name the file\n{output}")
    # A widget may not include a configuration window; the window may include the widget.
    for includer, included, must_fail in [("gui/widgets/status/WidgetStatusDisplay.cpp", "gui/config/ParCheckMenu.h", True),
                                          ("gui/config/ParCheckMenu.cpp", "gui/widgets/status/WidgetStatusDisplay.h", False)]:
        with tempfile.TemporaryDirectory() as tree:
            write(tree, included)
            write(tree, includer, f'#include "{included}"\n')
            code, output = run(check, tree)
            if (code != 0) != must_fail or (must_fail and includer not in output):
                failures.append(f"{includer} including {included}: exit {code}, expected {'a' if must_fail else 'no'} violation\n{output}")
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"{len(cases)} include spellings and the widgets below the configuration windows judged right")
    return 0


if __name__ == "__main__":
    sys.exit(main())

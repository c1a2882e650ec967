#!/usr/bin/env python3
"""The own-files check itself: in a copy of the program's sources, a save dialog, a file made
new under a name the user gave, or the text export, in a function that does not ask the list
of the program's own files, must be found and named; the same in a function that asks, an
open dialog, or a comment, must pass.

Usage: check_own_files_test.py <check_own_files.py> <src folder>
"""
import os
import sys
import tempfile

from check_cases import copy_of_sources, judge_case

# Each case: the body of a function in a new file gui/config/OwnFileCase.cpp, and whether the
# check must fail on it.
CASES = [
    ('const auto made = MakeQtDialog<CSparkFileDialog>(this, false, ext, {}, OFN_OVERWRITEPROMPT, filter, this);\n'
     '    return made ? made->GetPathName() : QString();', True),
    ('const auto made = MakeQtDialog<CDlgParProt>(parent, save, ext, {}, 0, filter, parent, usm);\n'
     '    return made ? made->GetPathName() : QString();', True),
    ('const auto made = MakeQtDialog<CSparkFileDialog>(this, !open, ext, {}, 0, filter, this);\n'
     '    if (!made || !MayWriteNamedFile(made->GetPathName(), this))\n        return {};\n'
     '    return made->GetPathName();', False),
    ('const auto made = MakeQtDialog<CSparkFileDialog>(this, true, ext, {}, OFN_FILEMUSTEXIST, filter, this);\n'
     '    return made ? made->GetPathName() : QString();', False),
    ('CNewFile file;\n    file.Create(path, proposal);\n    return file.Path();', True),
    ('CNewFile file;\n    if (!OwnFileRefusal(path).isEmpty())\n        return {};\n'
     '    file.Create(path, proposal);\n    return file.Path();', False),
    ('AppCore()->GetCatalogue().ExportTexts({path, 150, lang, {}});\n    return path;', True),
    ('// MakeQtDialog<CSparkFileDialog>(this, false, ...) in a comment opens nothing.\n    return path;', False),
]


def main():
    check, src = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as temp:
        tree = copy_of_sources(check, src, temp, failures)
        case_file = os.path.join(tree, "gui", "config", "OwnFileCase.cpp")
        for body, must_fail in CASES:
            text = f"QString COwnFileCase::Choose(const QString& path, bool save, bool open)\n{{\n    {body}\n}}\n"
            judge_case(check, tree, case_file, text, must_fail, body, failures)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The meter-file check itself: in a copy of the program's sources, each way of making a file
name of a meter's name outside the one place must be found and named, and a meter's name that
only goes into a message, or a file name made in the one place, must pass.

Usage: check_meter_files_test.py <check_meter_files.py> <src folder>
"""
import os
import shutil
import subprocess
import sys
import tempfile

# Each case: the body of a function in a new file core/config/MeterFileCase.cpp, and whether
# the check must fail on it.
CASES = [
    ('return AppCore()->GetSettingsDir() + u\'/\' + FileNameOfName(meter->GetName()) + QStringLiteral(".par.cfg");',
     True),
    ('const QString name = usm ? usm->GetName() : QString();\n'
     '    return QDir(folder).filePath(name + QStringLiteral("_isp.xml"));', True),
    ('return Sprintf(u"%s/%s.ref.csv", folder, m_meter->GetName());', True),
    ('QString target;\n    target = meterName;\n    return folder + QLatin1Char(\'/\') + target;', True),
    ('return AppCore()->MakeNewFileName({}, meter->GetName(), {}, QStringLiteral("pdf"));', True),
    ('const QString text = Sprintf(LoadLangString(IDS_USM), meter->GetName(), path);\n'
     '    ShowMessageBox(MB_OK, u"%s", text);\n    return text;', False),
    ('return MeterFilePath(meter->GetName(), EMeterFile::ParameterSet);', False),
    ('// GetSettingsDir() + "/" + meter->GetName() + ".par.cfg" in a comment makes no file.\n'
     '    return QString();', False),
]


def run(check, src):
    result = subprocess.run([sys.executable, check, src], capture_output=True, text=True)
    return result.returncode, result.stdout


def main():
    check, src = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as temp:
        tree = os.path.join(temp, "src")
        shutil.copytree(src, tree)
        code, output = run(check, tree)
        if code != 0:
            failures.append(f"the program's own sources: exit {code}, expected none\n{output}")
        case_file = os.path.join(tree, "core", "config", "MeterFileCase.cpp")
        for body, must_fail in CASES:
            with open(case_file, "w", encoding="utf-8") as f:
                f.write(f"QString MeterFileCase(const CUSM* meter, const QString& meterName)\n{{\n    {body}\n}}\n")
            code, output = run(check, tree)
            if (code != 0) != must_fail:
                failures.append(f"{body!r}: exit {code}, expected {'a' if must_fail else 'no'} finding\n{output}")
            elif must_fail and "core/config/MeterFileCase.cpp:" not in output:
                failures.append(f"{body!r}: the finding does not name the file and line\n{output}")
        os.remove(case_file)
        # An exception whose place no longer makes such a name is reported, so the list stays true.
        settings = os.path.join(tree, "core", "inspection", "InspectionSettings.cpp")
        text = open(settings, encoding="utf-8").read()
        with open(settings, "w", encoding="utf-8") as f:
            f.write(text.replace("MakeNewFileName", "MakeSomething"))
        code, output = run(check, tree)
        if code == 0 or "MakeFilePaths" not in output:
            failures.append(f"an exception no longer needed: exit {code}, expected it named\n{output}")
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"{len(CASES)} ways of making a meter's file name and a stale exception judged right")
    return 0


if __name__ == "__main__":
    sys.exit(main())

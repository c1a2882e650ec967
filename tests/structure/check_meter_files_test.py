#!/usr/bin/env python3
"""The meter-file check itself: in a copy of the program's sources, each way of making a file
name of a meter's name outside the one place must be found and named, and a meter's name that
only goes into a message, or a file name made in the one place, must pass.

Usage: check_meter_files_test.py <check_meter_files.py> <src folder>
"""
import os
import sys
import tempfile

from check_cases import copy_of_sources, judge_case, run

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
    ('return MeterFilePath(MeterFilesOf(*meter), EMeterFile::ParameterSet);', False),
    ('// GetSettingsDir() + "/" + meter->GetName() + ".par.cfg" in a comment makes no file.\n'
     '    return QString();', False),
    # A name made of a parameter that another function filled with a meter's name.
    ('const QString name = meterName;\n    return PathOf(name);\n}\n\n'
     'QString PathOf(const QString& name)\n{\n    return folder + QLatin1Char(\'/\') + name + u".par.cfg";', True),
    ('return QStringLiteral("%1/%2").arg(folder, meter->GetName());', True),
    ('return QDir(folder).absoluteFilePath(meter->GetName());', True),
    ('QFile file(meter->GetName());\n    return file.fileName();', True),
    # A rename that leaves the meter's files behind, and one that takes them along.
    ('meter->SetName(meterName);\n    return meterName;', True),
    ('const QString old = meter->GetName();\n    meter->SetName(meterName);\n'
     '    return MeterFilesFollowName(*meter, old).join(u\'\\n\');', False),
    ('return Sprintf(u"%s/%s", LoadLangString(IDS_USM), meter->GetName());', True),
    ('return Sprintf(u"%s: %g m/s", meter->GetName(), 1.0);', False),
    # A file looked for, read, written or moved by the name, whatever joins the folder to it.
    ('return QFileInfo::exists(folder + QDir::separator() + meter->GetName()) ? folder : QString();', True),
    ('return QDir(folder).entryList({meter->GetName() + u"*"}).join(u\',\');', True),
    ('XmlSaveFile(meterName, root, nullptr);\n    return meterName;', True),
    ('RenameFile(from, meterName);\n    return meterName;', True),
    ('return QString::fromStdString((std::filesystem::path(folder.toStdString()) / meterName.toStdString()).string());',
     True),
    # The meter's name in what a file holds is no name of the file.
    ('SaveWholeFile(path, meter->GetName().toUtf8());\n    return path;', False),
]

# Whole files: a member given a meter's name in one function carries it into the others.
FILE_CASES = [
    ('void CCase::Bind(const CUSM* meter)\n{\n    m_label = meter->GetName();\n}\n\n'
     'QString CCase::Path() const\n{\n    return m_folder + u\'/\' + m_label;\n}\n', True),
    ('void CCase::Bind(const CUSM* meter)\n{\n    m_label = meter->GetName();\n}\n\n'
     'QString CCase::Title() const\n{\n    return m_label + u": " + m_title;\n}\n', False),
]


def main():
    check, src = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as temp:
        tree = copy_of_sources(check, src, temp, failures)
        case_file = os.path.join(tree, "core", "config", "MeterFileCase.cpp")
        texts = [(f"QString MeterFileCase(const CUSM* meter, const QString& meterName)\n{{\n    {body}\n}}\n", must_fail)
                 for body, must_fail in CASES] + FILE_CASES
        for text, must_fail in texts:
            judge_case(check, tree, case_file, text, must_fail, text, failures)
        os.remove(case_file)
        # An exception for a function lets its names of another kind pass, never a meter's file
        # ending nor a rename without the files.
        startup = os.path.join(tree, "gui", "app", "AppStartup.cpp")
        original = open(startup, encoding="utf-8").read()
        for addition in ('meter->SetName(meterName);', 'return GetSettingsDir() + u"/" + meterName + u"_isp.xml";'):
            with open(startup, "w", encoding="utf-8") as f:
                f.write(original + f"\nvoid CCase::ChooseSite(CUSM* meter, const QString& meterName)\n{{\n    {addition}\n}}\n")
            code, output = run(check, tree)
            if code == 0 or "gui/app/AppStartup.cpp:" not in output:
                failures.append(f"{addition!r} in an excepted function: exit {code}, expected a finding\n{output}")
        with open(startup, "w", encoding="utf-8") as f:
            f.write(original)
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
    print(f"{len(CASES) + len(FILE_CASES)} ways of making a meter's file name, the limits of an exception and a "
          "stale exception judged right")
    return 0


if __name__ == "__main__":
    sys.exit(main())

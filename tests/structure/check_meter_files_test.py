#!/usr/bin/env python3
"""The meter-file check itself: in a copy of the program's sources, each way of making a file
name of a meter's name outside the one place must be found and named, and a meter's name that
only goes into a message, or a file name made in the one place, must pass; an exception allows
its function's names as often as it says and no more, and one used less often is named.

The compiler's reading is judged on small sources of its own, compiled with the flags of the
program's window library: a meter's name by each spelling the text does not see, made into a path
each way, must be found at its source, and what makes no path of it must pass.

Usage: check_meter_files_test.py <check_meter_files.py> <src folder> [<compile_commands.json>]
"""
import json
import os
import sys
import tempfile

from check_cases import borrowed_flags, copy_of_sources, judge_case, load, run, write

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


# Each case: a source's code after the program's meter and master headers, and whether the
# compiler's reading must find a file name made of a meter's name in it.
COMPILED_CASES = [
    # A getter of another spelling, a reference, a parameter of another name, parentheses, a
    # lambda, std::invoke and the master's copy of the name, each made into a path one way.
    ("static QString Name(const CUSM& m) { return m.GetName(); }\n"
     "QString f(const CUSM* meter, const QString& folder) { return folder + u'/' + Name(*meter); }", True),
    ("QString f(const CUSM* meter, const QString& folder) { const QString& who(meter->GetName()); "
     "return QDir(folder).filePath(who); }", True),
    ("static QString Path(const QString& folder, const QString& who) { return folder + QStringLiteral(\"/\") + who; }\n"
     "QString f(const CUSM* meter, const QString& folder) { return Path(folder, meter->GetName()); }", True),
    ("QString f(const CUSM* meter, const QString& folder) { QString who; (who) = meter->GetName(); "
     "return QStringLiteral(\"%1/%2\").arg(folder, who); }", True),
    ("QString f(const CUSM* meter, const QString& folder) { auto who = [&] { return meter->GetName(); }; "
     "return QFileInfo(QDir(folder), who()).filePath(); }", True),
    ("QString f(const CUSM* meter) { return std::invoke(&CUSM::GetName, meter) + QStringLiteral(\".csv\"); }", True),
    ("QString f(const sMbSettings& record, const QString& folder) { return QDir(folder).filePath(record.name); }", True),
    ("QString f(CModbusMaster& master, const QString& folder) { return folder + u'/' + master.Settings().name; }",
     True),
    # A meter's name in a message, a table's line, or a path made of something else.
    ("QString f(const CUSM* meter) { return meter->GetName() + QStringLiteral(\": 3 m/s\"); }", False),
    ("QString f(const CUSM* meter) { return QStringLiteral(\"%1: %2\").arg(meter->GetName(), u\"a\"); }", False),
    ("QString f(const CUSM* meter, QChar separator) { return separator + meter->GetName(); }", False),
    ("QString f(const CUSM* meter, const QString& folder) { return meter->GetName().isEmpty() ? folder + u'/' : "
     "QString(); }", False),
    ("bool f(const CUSM* meter) { return QFile(QStringLiteral(\"/tmp/a\")).fileName() == meter->GetName(); }", False),
]

COMPILED_PRELUDE = """#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/usm/Usm.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
"""


def compiled_cases(check, compile_commands, failures):
    """The compiler's reading of the cases, and of a counted exception and a stale one."""
    with tempfile.TemporaryDirectory() as tree:
        tree = os.path.realpath(tree)
        flags = borrowed_flags(compile_commands, "QtWidgets")
        prelude = write(tree, "src/core/x/Prelude.h", COMPILED_PRELUDE)
        entries = []
        for number, (code, _) in enumerate(COMPILED_CASES):
            path = write(tree, f"src/core/x/Case{number}.cpp", code + "\n")
            entries.append({"directory": tree, "file": path,
                            "arguments": ["c++"] + flags + ["-include", prelude, "-c", path]})
        commands = write(tree, "build/compile_commands.json", json.dumps(entries))
        roots = [(os.path.join(tree, "src"), "")]
        found, problems = check.compiled_reading(roots, commands)
        problems += check.compiled_places(roots, found, set(), [])
        for number, (code, must_fail) in enumerate(COMPILED_CASES):
            found = [p for p in problems if p.startswith(f"core/x/Case{number}.cpp:")]
            if bool(found) != must_fail:
                failures.append(f"{code!r}: found {found}, expected {'a' if must_fail else 'no'} finding")
        others = [p for p in problems if not p.startswith("core/x/Case")]
        if others:
            failures.append("the cases' tree: " + "\n".join(others))
        allowed = [("core/x/Case1.cpp", "f", "QDir::filePath", 1, "a case"),
                   ("core/x/Case1.cpp", "Gone", "QDir::filePath", 1, "a case")]
        problems = check.compiled_places(roots, found, set(), allowed)
        if any(p.startswith("core/x/Case1.cpp:1:") for p in problems) or \
                not any("exception for Gone (QDir::filePath, 1 times) is no longer needed" in p for p in problems):
            failures.append("a counted exception of the compiler's reading, or a stale one, is not told right\n"
                            + "\n".join(problems))


def appended(function, body):
    """An edit that adds a definition of the function, with the body, at the file's end."""
    return lambda text: text + f"\nvoid CCase::{function}(CUSM* meter, const QString& meterName)\n{{\n    {body}\n}}\n"


def replaced(old, new, count=-1):
    """An edit that replaces the text (each time, or count times) in the file."""
    def edit(text):
        assert old in text, old
        return text.replace(old, new, count)
    return edit


# The limits of an exception, in the program's own files: each row edits one file and names what
# the check must then say. An exception lets its function make its names of another kind as often
# as it says, never once more, never in another function of its file, never a meter file's ending
# nor a rename without the files; and an exception used less often than it says is reported, so the
# list stays true.
PROPOSAL = "proposal = core->MakeNewFileName(prefix, usm->GetName(), {}, QStringLiteral(\"pdf\"));"
EXCEPTION_CASES = [
    ("a rename in an excepted function", "gui/app/AppStartup.cpp",
     appended("ChooseSite", "meter->SetName(meterName);"), "gui/app/AppStartup.cpp:"),
    ("a meter file's ending in an excepted function", "gui/app/AppStartup.cpp",
     appended("ChooseSite", 'return GetSettingsDir() + u"/" + meterName + u"_isp.xml";'), "gui/app/AppStartup.cpp:"),
    ("a second name made beside the excepted one", "gui/config/templates/TemplateReports.cpp",
     replaced(PROPOSAL, PROPOSAL + "\n            " + PROPOSAL.replace("proposal", "second")),
     "gui/config/templates/TemplateReports.cpp:80: MakeNewFileName in RunTemplateReport once more than the 1 times"),
    ("another maker in an excepted function", "gui/config/templates/TemplateReports.cpp",
     replaced(PROPOSAL, PROPOSAL + "\n            QFile file(usm->GetName());"),
     "gui/config/templates/TemplateReports.cpp:80: a file name made of a meter's name (file opened)"),
    ("a name made in another function of an excepted file", "gui/config/templates/TemplateReports.cpp",
     appended("Other", "MakeNewFileName({}, meter->GetName(), {}, u\"pdf\");"),
     "a file name made of a meter's name (MakeNewFileName)"),
    ("an exception no longer needed", "core/inspection/InspectionSettings.cpp",
     replaced("MakeNewFileName", "MakeSomething"),
     "the exception for MakeFilePaths (MakeNewFileName, 2 times) is no longer needed"),
    ("an exception used less often than it says", "core/inspection/InspectionSettings.cpp",
     replaced("MakeNewFileName", "MakeSomething", 1),
     "the exception for MakeFilePaths (MakeNewFileName, 2 times) is no longer needed as it stands: it is used 1 times"),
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
        for label, path, edit, finding in EXCEPTION_CASES:
            full = os.path.join(tree, path)
            original = open(full, encoding="utf-8").read()
            with open(full, "w", encoding="utf-8") as f:
                f.write(edit(original))
            code, output = run(check, tree)
            with open(full, "w", encoding="utf-8") as f:
                f.write(original)
            if code == 0 or finding not in output:
                failures.append(f"{label}: exit {code}, expected a finding that says {finding!r}\n{output}")
    if len(sys.argv) > 3:
        compiled_cases(load(check), sys.argv[3], failures)
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"{len(CASES) + len(FILE_CASES)} ways of making a meter's file name, {len(EXCEPTION_CASES)} limits of "
          f"an exception and {len(COMPILED_CASES) if len(sys.argv) > 3 else 'no'} cases of the compiler's reading "
          "judged right")
    return 0


if __name__ == "__main__":
    sys.exit(main())

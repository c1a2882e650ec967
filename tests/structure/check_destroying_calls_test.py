#!/usr/bin/env python3
"""The check of the destroying calls itself: on small sources of its own, compiled with the
flags of the program's window library, each spelling of a call that deletes, replaces or empties
a file (through an alias, a macro, a helper template, std::filesystem, the C library, a helper of
the program's own) must be found once, under the callee the compiler calls, where no allowance
names it; what destroys nothing (an open that keeps the file, a string's remove, a copy that
replaces nothing, a comment) must pass, and so must a call its allowance's act row allows where
the function asks that row's pass, while the same allowance fails in a function that asks none.
On calls already read, a counted allowance, a second call beside it, an allowance that is no
longer needed, an act that is no row and a helper that destroys nothing are told right.

Usage: check_destroying_calls_test.py <check_destroying_calls.py> <compile_commands.json>
"""
import dataclasses
import json
import os
import sys
import tempfile

from check_cases import borrowed_flags, judge_named, load, write

# Each case: code in a function body (a case that starts with "}" stands at file scope), and
# the callee the check must name (None: nothing).
CASES = [
    ("QFile::remove(path);", "QFile::remove"),
    ("using F = QFile; F::remove(path);", "QFile::remove"),
    ("}\n#define DROP(name) QFile::remove(name)\nvoid g(const QString& path) { DROP(path);", "QFile::remove"),
    ("} template <class T> void Drop(const T& name) { QFile::remove(name); }\nvoid g(const QString& path) { Drop(path);",
     "remove"),
    ("} template <class T> bool Drop(const T& name) { return QFile(name).remove(); }\n"
     "void g(const QString& path) { Drop(path);", "QFile::remove"),
    ("QFile(path).rename(where);", "QFile::rename"),
    ("QFile::moveToTrash(path);", "QFile::moveToTrash"),
    ("QDir(path).removeRecursively();", "QDir::removeRecursively"),
    ("QDir().rename(path, where);", "QDir::rename"),
    ("QFile(path).resize(0);", "QFile::resize"),
    ("QSaveFile file(path); file.open(QIODevice::WriteOnly); file.commit();", "QSaveFile::commit"),
    ("QFile file(path); file.open(QIODevice::WriteOnly);", "QFile::open"),
    ("QFile file(path); file.open(QIODevice::ReadWrite | QIODevice::Truncate);", "QFile::open"),
    ("std::filesystem::remove(path.toStdString());", "std::filesystem::remove"),
    ("std::filesystem::remove_all(path.toStdString());", "std::filesystem::remove_all"),
    ("namespace fs = std::filesystem; fs::rename(path.toStdString(), where.toStdString());",
     "std::filesystem::rename"),
    ("std::filesystem::copy_file(path.toStdString(), where.toStdString(), "
     "std::filesystem::copy_options::overwrite_existing);", "std::filesystem::copy_file"),
    ('::remove("/tmp/a");', "remove"),
    ('::rename("/tmp/a", "/tmp/b");', "rename"),
    ('unlink("/tmp/a");', "unlink"),
    ('if (::truncate("/tmp/a", 0) != 0) return;', "truncate"),
    ("if (ftruncate(3, 0) != 0) return;", "ftruncate"),
    ('FILE* stream = fopen("/tmp/a", "w");', "fopen"),
    ('const int handle = ::open("/tmp/a", O_WRONLY | O_TRUNC);', "open"),
    ("SaveWholeFile(path, QByteArray());", "SaveWholeFile"),
    ("QFile file(path); OpenFileToWrite(file, QIODevice::WriteOnly | QIODevice::Truncate);", "OpenFileToWrite"),
    ("std::ofstream out(path.toStdString());", "std::basic_ofstream::basic_ofstream"),
    ("QImage picture; picture.save(path);", "QImage::save"),
    ('xmlSaveFormatFile("/tmp/a.xml", nullptr, 1);', "xmlSaveFormatFile"),
    ("QProcess process; process.setStandardOutputFile(path);", "QProcess::setStandardOutputFile"),
    # Named but not called: its address taken, kept, or given to a template that calls it.
    ("bool (*drop)(const QString&) = &QFile::remove; drop(path);", "QFile::remove"),
    ('auto drop = ::unlink; drop("/tmp/a");', "unlink"),
    ("bool (QFile::*o)(QIODevice::OpenMode) = &QFile::open;", "QFile::open"),
    ('std::bind(::unlink, "/tmp/a")();', "unlink"),
    ('std::invoke(::unlink, "/tmp/a");', "unlink"),
    ('QtConcurrent::run(::unlink, "/tmp/a");', "unlink"),
    ("auto save = &SaveWholeFile;", "SaveWholeFile"),
    # A writer made by a factory.
    ("auto writer = std::make_unique<QPdfWriter>(path);", "std::make_unique"),
    ("auto out = std::make_shared<std::ofstream>(path.toStdString());", "std::make_shared"),
    # A command, the system's call by its number, and writers the lists lacked.
    ('syscall(SYS_unlink, "/tmp/a");', "syscall"),
    ('std::system("rm /tmp/a");', "system"),
    ('FILE* pipe = popen("rm /tmp/a", "r");', "popen"),
    ('QProcess process; process.start(QStringLiteral("rm"), {path});', "QProcess::start"),
    ('QProcess::execute(QStringLiteral("rm"), {path});', "QProcess::execute"),
    ('execlp("rm", "rm", "/tmp/a", nullptr);', "execlp"),
    ("QPicture picture; picture.save(path);", "QPicture::save"),
    ("QSvgGenerator generator; generator.setFileName(path);", "QSvgGenerator::setFileName"),
    # A call its act allows where the function asks the act's pass; the same allowance where none is asked.
    ("} void Delete(CActPass<EAct::HistoryDelete>, const QString& path) { QFile::remove(path);", None),
    ("} void Asked(const QString& path) { if (MayAct<EAct::HistoryDelete>()) QFile::remove(path);", None),
    ("} void Forget(const QString& path) { QFile::remove(path);", "Forget"),
    # What destroys nothing.
    ("QFile file(path); file.open(QIODevice::ReadOnly);", None),
    ("QFile file(path); file.open(QIODevice::WriteOnly | QIODevice::Append);", None),
    ("QFile file(path); file.open(QIODevice::WriteOnly | QIODevice::NewOnly);", None),
    ("QFile file; file.open(3, QIODevice::WriteOnly);", None),
    ("QFile file(path); OpenFileToWrite(file, QIODevice::Append);", None),
    ("QString text = path; text.remove(0, 1);", None),
    ("QStringList names{path}; names.removeAll(where);", None),
    ('FILE* stream = fopen("/tmp/a", "r");', None),
    ("std::filesystem::copy_file(path.toStdString(), where.toStdString());", None),
    ('const int handle = ::open("/tmp/a", O_WRONLY | O_CREAT | O_EXCL);', None),
    ("std::ofstream out(path.toStdString(), std::ios::app);", None),
    ("std::ifstream in(path.toStdString());", None),
    ('QBuffer buffer; QImage picture; picture.save(&buffer, "PNG");', None),
    ("QProcess process; process.setStandardOutputFile(path, QIODevice::Append);", None),
    ('syscall(SYS_openat, AT_FDCWD, "/tmp/a", O_RDONLY);', None),
    ("QBuffer buffer; QPicture picture; picture.save(&buffer);", None),
    ("// QFile::remove(path);", None),
    ('const char* text = "QFile::remove(path); unlink(path);";', None),
]
# The allowances of the act cases: the function, and the row it names.
ACT_CASES = {"Delete": "HistoryDelete", "Asked": "HistoryDelete", "Forget": "HistoryDelete"}

PRELUDE = """#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QPicture>
#include <QProcess>
#include <QSaveFile>
#include <QStringList>
#include <QSvgGenerator>
#include <QtConcurrentRun>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <libxml/tree.h>
#include <memory>
#include <sys/syscall.h>
#include <unistd.h>
enum class EAct { HistoryDelete };
template <EAct A> class CActPass {};
template <EAct A> bool MayAct();
bool SaveWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
bool OpenFileToWrite(QFile& file, QIODevice::OpenMode mode, QString* reason = nullptr);
"""
# The helpers' own file: its calls stand for their callers.
HELPERS_SOURCE = """bool SaveWholeFile(const QString& path, const QByteArray& bytes, QString*)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}
bool OpenFileToWrite(QFile& file, QIODevice::OpenMode mode, QString*) { return file.open(mode); }
"""


def cases_tree(tree, compile_commands):
    """The cases as sources of a tree, and their compile commands."""
    flags = borrowed_flags(compile_commands, "QtWidgets")
    prelude = write(tree, "src/core/x/Prelude.h", PRELUDE)
    sources = [write(tree, "src/core/util/Save.cpp", HELPERS_SOURCE)]
    for number, (code, _expected) in enumerate(CASES):
        sources.append(write(tree, f"src/core/x/Case{number}.cpp",
                             f"void f(const QString& path, const QString& where)\n{{\n    {code}\n}}\n"))
    entries = [{"directory": tree, "file": path, "arguments": ["c++"] + flags + ["-include", prelude, "-c", path]}
               for path in sources]
    return write(tree, "build/compile_commands.json", json.dumps(entries))


def judge_cases(check, failures):
    with tempfile.TemporaryDirectory() as tree:
        tree = os.path.realpath(tree)
        commands = cases_tree(tree, sys.argv[2])
        helpers = {"SaveWholeFile": ("src/core/util/Save.cpp", check.EVERY),
                   "OpenFileToWrite": ("src/core/util/Save.cpp", check.own_open_empties)}
        allowed = [(f"src/core/x/Case{number}.cpp", function, "QFile::remove", check.act(ACT_CASES[function]))
                   for number, (code, _expected) in enumerate(CASES)
                   for function in ACT_CASES if f"void {function}(" in code]
        problems = check.check(tree, commands, allowed=allowed, helpers=helpers, rows={"HistoryDelete"})
        judge_named(problems, CASES, failures)


def judge_allowances(check, failures):
    """A counted allowance, a second call beside it, a stale allowance, an act that is no row,
    a helper's own call and a helper that destroys nothing."""
    with tempfile.TemporaryDirectory() as tree:
        tree = os.path.realpath(tree)
        write(tree, "src/core/x/Writer.cpp", "")
        write(tree, "src/core/util/Save.cpp", "")
        call = check.clang_calls.Call(os.path.join(tree, "src/core/x/Writer.cpp"), 3, "Write", "unlink", "call",
                                      (), (), (), (), ())
        pass_of = dataclasses.replace(call, line=2, callee="EAct::HistoryDelete", kind="reference")
        helper_call = dataclasses.replace(call, path=os.path.join(tree, "src/core/util/Save.cpp"), function="Save")
        helpers = {"Save": ("src/core/util/Save.cpp", check.EVERY), "Gone": ("src/core/util/Save.cpp", check.EVERY)}
        rows = {"HistoryDelete"}
        allowed = [("src/core/x/Writer.cpp", "Write", "unlink", check.act("HistoryDelete")),
                   ("src/core/x/Gone.cpp", "Write", "unlink", (check.TEMPORARY, "a case")),
                   ("src/core/x/Writer.cpp", "Gone", "unlink", (check.TEMPORARY, "a case"))]
        problems = check.judge([call, pass_of, helper_call], tree, allowed, helpers, rows)
        text = "\n".join(problems)
        if len(problems) != 3 or text.count("no longer needed") != 2 or "Gone.cpp" not in text \
                or "in Gone" not in text or "helper Gone" not in text:
            failures.append(f"the stale allowances and the helper that destroys nothing are not told alone\n{text}")
        second = dataclasses.replace(call, line=9)
        problems = check.judge([call, pass_of, second, helper_call], tree, allowed[:1], helpers={
            "Save": helpers["Save"]}, rows=rows)
        if len(problems) != 1 or "Writer.cpp:9: unlink" not in problems[0] or "ALLOWED" not in problems[0]:
            failures.append(f"a second call beside an allowed one is not told with its line and remedy\n{problems}")
        problems = check.judge([call, pass_of, helper_call], tree,
                               [("src/core/x/Writer.cpp", "Write", "unlink", check.act("Nowhere"))],
                               {"Save": helpers["Save"]}, rows)
        if len(problems) != 1 or "Nowhere, which is no row" not in problems[0]:
            failures.append(f"an allowance by an act that is no row is not told\n{problems}")
        problems = check.judge([call, helper_call], tree, allowed[:1], {"Save": helpers["Save"]}, rows)
        if len(problems) != 1 or "asks no pass" not in problems[0]:
            failures.append(f"an act row whose pass the function does not ask is not told\n{problems}")


def main():
    check = load(sys.argv[1])
    failures = []
    judge_allowances(check, failures)
    judge_cases(check, failures)
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"{len(CASES)} spellings judged right; the counted allowances, their act rows, stale entries and helpers "
          f"told right")
    return 0


if __name__ == "__main__":
    sys.exit(main())

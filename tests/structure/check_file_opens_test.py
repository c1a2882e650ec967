#!/usr/bin/env python3
"""The door check itself: on small sources of its own, compiled with the flags of the program's
window library, each spelling of a call that opens, creates, locks, maps or reads a file by its
name must be found once, under the callee the compiler calls; what opens no name beside the
door (a file object opened on a handle, a resource, anonymous memory, plain text, a comment or
a literal) must pass. On calls already read, the door, a counted allowance, a second call
beside it and an allowance that allows nothing are told right.

Usage: check_file_opens_test.py <check_file_opens.py> <compile_commands.json>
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
    ("using F = QFile; F file(path);", "QFile::QFile"),
    ("std::optional<QFile> file(std::in_place, path);", "std::optional::optional"),
    ("std::optional<QFile> file; file.emplace(path);", "std::optional::emplace"),
    ("} template <class T> std::unique_ptr<T> Make(const QString& name) { return std::make_unique<T>(name); }\n"
     "void g(const QString& path) { auto file = Make<QFile>(path);", "Make"),
    ("auto file = std::make_unique<QFile>(path);", "std::make_unique"),
    ("QImage cover; cover.load(path);", "QImage::load"),
    ("QPixmap picture(where);", "QPixmap::QPixmap"),
    ("std::filesystem::copy_file(path.toStdString(), where.toStdString());", "std::filesystem::copy_file"),
    ("QImageReader::imageFormat(where);", "QImageReader::imageFormat"),
    ("QMimeDatabase().mimeTypeForFile(where);", "QMimeDatabase::mimeTypeForFile"),
    ("QMimeDatabase().mimeTypeForUrl(QUrl::fromLocalFile(where));", "QMimeDatabase::mimeTypeForUrl"),
    ('const QIcon icon = where.isEmpty() ? QIcon(QStringLiteral(":/icons/a.png")) : QIcon(where);', "QIcon::QIcon"),
    ("QTextDocument document; document.setHtml(where);", "QTextDocument::setHtml"),
    ("QFile file(path);", "QFile::QFile"),
    ("QFile* file = new QFile(path);", "QFile::QFile"),
    ("QFile(path).open(QIODevice::ReadOnly);", "QFile::QFile"),
    ("QFile file; file.setFileName(path);", "QFile::setFileName"),
    ("QFile::link(path, where);", "QFile::link"),
    ("QFile::copy(path, where);", "QFile::copy"),
    ("QSaveFile file(path);", "QSaveFile::QSaveFile"),
    ("QLockFile lock(path);", "QLockFile::QLockFile"),
    ("QTemporaryFile temporary;", "QTemporaryFile::QTemporaryFile"),
    ("auto temporary = std::make_unique<QTemporaryFile>();", "std::make_unique"),
    ("QSettings store;", "QSettings::QSettings"),
    ("} class CStore : public QSettings {};\nvoid g() {", "QSettings::QSettings"),
    ("} class CHolder { QSettings m_store; };\nvoid g() {", "QSettings::QSettings"),
    ('QLibrary::resolve(path, "f");', "QLibrary::resolve"),
    ("QPluginLoader loader(path);", "QPluginLoader::QPluginLoader"),
    ("QTranslator translator; translator.load(path);", "QTranslator::load"),
    ("QPdfWriter writer(path);", "QPdfWriter::QPdfWriter"),
    ("QImageWriter writer(path);", "QImageWriter::QImageWriter"),
    ("QTextDocumentWriter writer(path);", "QTextDocumentWriter::QTextDocumentWriter"),
    ("QMovie movie(path);", "QMovie::QMovie"),
    ("QSvgRenderer renderer(path);", "QSvgRenderer::QSvgRenderer"),
    ("QIcon icon; icon.addFile(path);", "QIcon::addFile"),
    ("QFontDatabase::addApplicationFont(path);", "QFontDatabase::addApplicationFont"),
    ("QProcess process; process.setStandardOutputFile(path);", "QProcess::setStandardOutputFile"),
    ("QTextDocument document; document.setMarkdown(where);", "QTextDocument::setMarkdown"),
    ("QLabel label; label.setTextFormat(Qt::RichText);", "QLabel::setTextFormat"),
    ("QLabel label; label.setToolTip(where);", "QWidget::setToolTip"),
    ("QStandardItem item; item.setData(where, Qt::ToolTipRole);", "Qt::ToolTipRole"),
    ('QLabel label; label.setStyleSheet(QStringLiteral("QLabel { background: url(/tmp/a.png); }"));',
     "QWidget::setStyleSheet"),
    ("QLabel label; label.setStyleSheet(where);", "QWidget::setStyleSheet"),
    ("const QString name = QFileDialog::getOpenFileName(nullptr);", "QFileDialog::getOpenFileName"),
    ("QColorDialog dialog;", "QColorDialog::QColorDialog"),
    ('std::ifstream in(path.toStdString());', "std::basic_ifstream::basic_ifstream"),
    ("std::fstream both; both.open(\"/tmp/a\");", "std::basic_fstream::open"),
    ('FILE* stream = fopen("/tmp/a", "r");', "fopen"),
    ('}\n#define OPEN_IT(name) fopen(name, "r")\nvoid g() { OPEN_IT("/tmp/a");', "fopen"),
    ('const int handle = ::open("/tmp/a", O_RDONLY);', "open"),
    ('const int handle = openat(AT_FDCWD, "a", O_RDONLY);', "openat"),
    ("void* map = mmap(nullptr, 8, PROT_READ, MAP_PRIVATE, 3, 0);", "mmap"),
    ("void* module = dlopen(nullptr, RTLD_NOW);", "dlopen"),
    ('xmlDoc* doc = xmlReadFile("a.xml", nullptr, 0);', "xmlReadFile"),
    ('xmlDoc* doc = xmlReadMemory("", 0, nullptr, nullptr, XML_PARSE_NOENT);', "XML_PARSE_NOENT"),
    ('HPDF_SaveToFile(nullptr, "a.pdf");', "HPDF_SaveToFile"),
    ("png_image image{}; png_image_begin_read_from_file(&image, \"a.png\");", "png_image_begin_read_from_file"),
    ('gzFile packed = gzopen("a.gz", "rb");', "gzopen"),
    ('FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>("a.ttf"));', "FcConfigAppFontAddFile"),
    # Named but not called: its address taken, kept, or given to a template that calls it.
    ('auto o = ::fopen; o("/tmp/a", "r");', "fopen"),
    ("void (QFile::*name)(const QString&) = &QFile::setFileName;", "QFile::setFileName"),
    ("bool (QImage::*load)(const QString&, const char*) = &QImage::load;", "QImage::load"),
    ("std::bind(&QFontDatabase::addApplicationFont, path)();", "QFontDatabase::addApplicationFont"),
    ('std::invoke(::fopen, "/tmp/a", "r");', "fopen"),
    ("QtConcurrent::run(&QFontDatabase::addApplicationFont, path);", "QFontDatabase::addApplicationFont"),
    # Made by a factory, or by a class of ours that takes the constructors as its own.
    ("auto file = QSharedPointer<QFile>::create(path);", "QSharedPointer::create"),
    ("auto file = std::make_shared<QFile>(path);", "std::make_shared"),
    ("auto in = std::make_unique<std::ifstream>(path.toStdString());", "std::make_unique"),
    ("} class CFile : public QFile { public: using QFile::QFile; };\nvoid g(const QString& path) { CFile file(path);",
     "QFile::QFile"),
    # A command, the system's call by its number, and what else takes a file's name.
    ('syscall(SYS_openat, AT_FDCWD, "/tmp/a", O_RDONLY);', "syscall"),
    ('FILE* pipe = popen("cat /tmp/a", "r");', "popen"),
    ('std::system("cat /tmp/a");', "system"),
    ('QProcess process; process.start(QStringLiteral("cat"), {path});', "QProcess::start"),
    ('QProcess::startDetached(QStringLiteral("cat"), {path});', "QProcess::startDetached"),
    ('QProcess::execute(QStringLiteral("cat"), {path});', "QProcess::execute"),
    ('execl("/bin/cat", "cat", "/tmp/a", nullptr);', "execl"),
    ('QSqlDatabase::addDatabase(QStringLiteral("QSQLITE")).setDatabaseName(path);', "QSqlDatabase::setDatabaseName"),
    ("QSslCertificate::fromPath(path);", "QSslCertificate::fromPath"),
    ("QSslConfiguration configuration; configuration.addCaCertificates(path);",
     "QSslConfiguration::addCaCertificates"),
    ("QFile file(path); QSslKey key(&file, QSsl::Rsa);", "QFile::QFile"),
    ("QResource::registerResource(path);", "QResource::registerResource"),
    ("QPicture picture; picture.load(path);", "QPicture::load"),
    ("QPicture picture; picture.save(path);", "QPicture::save"),
    ("QSvgGenerator generator; generator.setFileName(path);", "QSvgGenerator::setFileName"),
    ("QFileSystemModel model; model.setRootPath(path);", "QFileSystemModel::setRootPath"),
    ('FT_New_Face(nullptr, "a.ttf", 0, nullptr);', "FT_New_Face"),
    ("QTextDocument document; QTextCursor(&document).insertImage(path);", "QTextCursor::insertImage"),
    ("QTextImageFormat picture; picture.setName(path);", "QTextImageFormat::setName"),
    ("QTextEdit edit; edit.append(where);", "QTextEdit::append"),
    ("QTextEdit edit; edit.setText(where);", "QTextEdit::setText"),
    ("QTextEdit edit(where);", "QTextEdit::QTextEdit"),
    ("QDesktopServices::openUrl(QUrl::fromLocalFile(path));", "QDesktopServices::openUrl"),
    # A call a template resolves, told by its object's class where the code names it.
    ("} template <class T> void Show(QTextEdit& edit, T text) { edit.append(text); }\nvoid g() {",
     "QTextEdit::append"),
    ("} template <class T> void Add(QByteArray& out, T value) { out.append(&value, sizeof value); }\nvoid g() {", None),
    ('xmlDoc* doc = xmlReadMemory("", 0, nullptr, nullptr, 2);', "xmlReadMemory"),
    ('xmlDoc* doc = xmlCtxtReadMemory(nullptr, "", 0, nullptr, nullptr, XML_PARSE_XINCLUDE);', "XML_PARSE_XINCLUDE"),
    # libxml2's options by the value the compiler computes, not by their spelling.
    ('constexpr int kOptions = 2; xmlDoc* doc = xmlReadMemory("", 0, nullptr, nullptr, kOptions);', "xmlReadMemory"),
    ('enum { Loads = 1 << 10 }; xmlDoc* doc = xmlReadMemory("", 0, nullptr, nullptr, Loads | XML_PARSE_NONET);',
     "xmlReadMemory"),
    ('int options = XML_PARSE_NONET; xmlDoc* doc = xmlReadMemory("", 0, nullptr, nullptr, options);', "xmlReadMemory"),
    # A class template given a class that opens, which makes one of a name or calls its member
    # on a name where only the instantiation knows the object's class.
    ("} template <class T> struct Holder { T file; explicit Holder(const QString& p) : file(p) {} };\n"
     "void g(const QString& path) { Holder<QFile> held(path);", "Holder::Holder"),
    ("} template <class T> struct Keeper { T file; void Use(const QString& p) { file.setFileName(p); } };\n"
     "void g(const QString& path) { Keeper<QFile> kept; kept.Use(path);", "setFileName"),
    # What opens no name beside the door.
    ("bool (QImage::*load)(QIODevice*, const char*) = &QImage::load;", None),
    ("syscall(SYS_gettid);", None),
    ("QTextEdit edit; edit.setPlainText(where);", None),
    ("QTextDocument document; document.addResource(QTextDocument::ImageResource, QUrl(path), QImage());", None),
    ('xmlDoc* doc = xmlReadMemory("", 0, nullptr, nullptr, XML_PARSE_NONET | 0);', None),
    ('constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOBLANKS;\n'
     'xmlDoc* doc = xmlReadMemory("", 0, nullptr, nullptr, kOptions);', None),
    ("QFile file; file.open(3, QIODevice::ReadOnly);", None),
    ("auto file = std::make_unique<QFile>(); file->open(3, QIODevice::ReadOnly);", None),
    ("std::unique_ptr<QSettings> store(static_cast<QSettings*>(nullptr));", None),
    ('QFile file(QStringLiteral(":/strings/a"));', None),
    ('return (void)QIcon(QStringLiteral(":/icons/a.png"));', None),
    ("QImage image(QSize(2, 2), QImage::Format_RGB32);", None),
    ("QBuffer buffer; QImageReader reader(&buffer);", None),
    ('QBuffer buffer; QImage picture; picture.save(&buffer, "PNG");', None),
    ("QLabel label; label.setTextFormat(Qt::PlainText);", None),
    ("QLabel label; label.setToolTip(ToolTipHtml(where));", None),
    ('QLabel label; label.setStyleSheet(QStringLiteral("QLabel { color: red; }"));', None),
    ("QProcess process; process.setStandardInputFile(QProcess::nullDevice());", None),
    ("void* map = mmap(nullptr, 8, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);", None),
    ("QString text = where; text.truncate(3);", None),
    ("// QFile file(path);", None),
    ('const char* text = "QFile file(path); open(path, 0);";', None),
]

PRELUDE = """#include <QApplication>
#include <QBuffer>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QLibrary>
#include <QLockFile>
#include <QMimeDatabase>
#include <QMovie>
#include <QPdfWriter>
#include <QPicture>
#include <QPixmap>
#include <QPluginLoader>
#include <QProcess>
#include <QResource>
#include <QSaveFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QStandardItem>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QTemporaryFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextEdit>
#include <QTranslator>
#include <QtConcurrentRun>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <fstream>
#include <functional>
#include <hpdf.h>
#include <libxml/parser.h>
#include <memory>
#include <optional>
#include <png.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <zlib.h>
QString ToolTipHtml(const QString& text);
extern "C" int FT_New_Face(void* library, const char* path, long index, void* face);
"""


def cases_tree(tree, compile_commands):
    """The cases as sources of a tree, and their compile commands."""
    flags = borrowed_flags(compile_commands, "QtWidgets")
    prelude = write(tree, "src/core/x/Prelude.h", PRELUDE)
    entries = []
    for number, (code, _expected) in enumerate(CASES):
        path = write(tree, f"src/core/x/Case{number}.cpp",
                     f"void f(const QString& path, const QString& where)\n{{\n    {code}\n}}\n")
        entries.append({"directory": tree, "file": path, "arguments": ["c++"] + flags + ["-include", prelude, "-c", path]})
    commands = write(tree, "build/compile_commands.json", json.dumps(entries))
    return commands


def judge_cases(check, failures):
    with tempfile.TemporaryDirectory() as tree:
        tree = os.path.realpath(tree)
        commands = cases_tree(tree, sys.argv[2])
        problems = check.check(tree, commands, door={}, allowed=[])
        judge_named(problems, CASES, failures)


def judge_allowances(check, failures):
    """A counted allowance, a second call beside it, the door, a stale allowance and a door file
    that is gone."""
    with tempfile.TemporaryDirectory() as tree:
        tree = os.path.realpath(tree)
        write(tree, "src/core/x/Reader.cpp", "")
        write(tree, "src/core/util/Door.cpp", "")
        call = check.clang_calls.Call(os.path.join(tree, "src/core/x/Reader.cpp"), 3, "Read", "fopen", "call",
                                      (), (), (), (), ())
        door_call = dataclasses.replace(call, path=os.path.join(tree, "src/core/util/Door.cpp"))
        allowed = [("src/core/x/Reader.cpp", "Read", "fopen", "a case"),
                   ("src/core/x/Gone.cpp", "Read", "fopen", "a case"),
                   ("src/core/x/Reader.cpp", "Gone", "fopen", "a case")]
        door = {"src/core/util/Door.cpp": "a case", "src/core/util/GoneDoor.cpp": "a case"}
        problems = check.judge([call, door_call], tree, door, allowed)
        text = "\n".join(problems)
        if len(problems) != 3 or "GoneDoor.cpp" not in text or "Gone.cpp" not in text or "in Gone" not in text:
            failures.append(f"the stale allowances and the door file that is gone are not told alone\n{text}")
        second = dataclasses.replace(call, line=9)
        problems = check.judge([call, second], tree, {}, allowed[:1])
        if len(problems) != 1 or "Reader.cpp:9: fopen" not in problems[0] or "ALLOWED" not in problems[0]:
            failures.append(f"a second call beside an allowed one is not told with its line and remedy\n{problems}")


def main():
    check = load(sys.argv[1])
    failures = []
    judge_allowances(check, failures)
    judge_cases(check, failures)
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"{len(CASES)} spellings judged right; the door, the counted allowances and their stale entries told right")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The door check itself: on small files of its own, each spelling of a call that opens,
creates, locks, maps or reads a file by its name must be found, under the spelling's name;
what opens no name beside the door (a file object the door opens, one opened on a handle, a
resource, anonymous memory, a comment or a literal) must pass; and on a small tree a call
in the door's files passes, one elsewhere is told with its file, line and remedy, an allowed
one passes, and an allowed entry that matches nothing is told.

Usage: check_file_opens_test.py <check_file_opens.py>
"""
import importlib
import os
import sys
import tempfile

# Each case: code in a function body, and the spelling the check must name (None: nothing).
CASES = [
    ("QFile file(path);", "QFile"),
    ("QFile(path).open(QIODevice::ReadOnly);", "QFile"),
    ("auto file = std::make_unique<QFile>(path);", "QFile"),
    ("QFile* file = new QFile(path);", "QFile"),
    ("QFile file; file.setFileName(path);", "setFileName"),
    ("QFile file; file.open(handle, QIODevice::ReadOnly);", None),
    ("auto file = std::make_unique<QFile>(); file->open(handle, QIODevice::ReadOnly);", None),
    ("QFile file(path); OpenFileToWrite(file, QIODevice::Append);", None),
    ("auto file = std::make_unique<QFile>(path); OpenFileToWrite(*file, QIODevice::Append);", None),
    ("{ QFile file(path); } OpenFileToWrite(file, QIODevice::Append);", "QFile"),
    ("QSaveFile file(path);", "QSaveFile"),
    ("QSaveFile file(path); OpenSaveFile(file);", None),
    ("QLockFile lock(path);", "QLockFile"),
    ("QLockFile m_lock;", "QLockFile"),
    ("QTemporaryFile temporary;", "QTemporaryFile"),
    ("QSettings store(path, QSettings::IniFormat);", "QSettings"),
    ("QSettings(path, QSettings::IniFormat).value(key);", "QSettings"),
    ("auto store = std::make_unique<QSettings>(path, QSettings::IniFormat);", "QSettings"),
    ("} class CStore : public QSettings { void f() {", "QSettings"),
    ("Read(static_cast<QSettings&>(store), QSettings::IniFormat);", None),
    ("QLibrary library(path);", "QLibrary"),
    ("QPluginLoader loader(path);", "QLibrary"),
    ("QTranslator translator;", "QTranslator"),
    ("QPdfWriter writer(path);", "QPdfWriter"),
    ("printer.setOutputFileName(path);", "setOutputFileName"),
    ("QFile::rename(from, to);", "QFile::rename"),
    ("QFile::copy(from, to);", "QFile::copy"),
    ("QFile::resize(path, 0);", "QFile::resize"),
    ("QFile::moveToTrash(path);", "QFile::moveToTrash"),
    ("const QImage image(path);", "image from a path"),
    ('QPixmap picture(QStringLiteral("/tmp/a.png"));', "image from a path"),
    ("return QIcon(fileName);", "image from a path"),
    ("QImageReader reader(source);", "image from a path"),
    ("QImage image(size, QImage::Format_RGB32);", None),
    ('return QIcon(QStringLiteral(":/icons/a.png"));', None),
    ("QImageReader reader(&buffer);", None),
    ("image.load(path);", "image load or save"),
    ('picture.save(fileName, "PNG");', "image load or save"),
    ('picture.save(&buffer, "PNG");', None),
    ("icon.addFile(path);", "QIcon::addFile"),
    ("QFontDatabase::addApplicationFont(path);", "addApplicationFont"),
    ("const QMimeType type = database.mimeTypeForFile(path);", "mimeTypeForFile"),
    ("process.setStandardOutputFile(path);", "process stream from a file"),
    ("process.setStandardInputFile(QProcess::nullDevice());", None),
    ("view->load(QUrl::fromLocalFile(path));", "browser load of a local file"),
    ("QTextDocument::setDefaultResourceProvider([](const QUrl& url) { return Load(url); });",
     "text document's own loading"),
    ("document.setResourceProvider(provider);", "text document's own loading"),
    ("QVariant loadResource(int type, const QUrl& name) override;", "text document's own loading"),
    ("auto* help = new QTextBrowser(this);", "text document's own loading"),
    ("label->setTextFormat(Qt::RichText);", "rich text label"),
    ("label->setTextFormat(Qt::AutoText);", "rich text label"),
    ("label->setTextFormat(Qt::PlainText);", None),
    ("setToolTip(name);", "tooltip of unescaped text"),
    ("button->setWhatsThis(text);", "tooltip of unescaped text"),
    ("QToolTip::showText(place, text, this);", "tooltip of unescaped text"),
    ("item->setData(Qt::ToolTipRole, name);", "tooltip of unescaped text"),
    ("m_fileText->setToolTip(ToolTipHtml(m_fileText->text()));", None),
    ("QToolTip::showText(help->globalPos(), ToolTipHtml(tool.text), m_owner, tool.rect);", None),
    ("label->setStyleSheet(style);", "style sheet"),
    ('label->setStyleSheet(QStringLiteral("QLabel { background: url(/tmp/a.png); }"));', "style sheet"),
    ('label->setStyleSheet(QStringLiteral("QLabel { color: red; }"));', None),
    ('qApp->setStyleSheet("QLabel { color: red; }");', None),
    ("std::ifstream in(path);", "stream"),
    ("std::ofstream out(path);", "stream"),
    ("std::fstream both;", "stream"),
    ("const int handle = open(path, O_RDONLY);", "open"),
    ("const int handle = ::open(path, O_RDONLY);", "open"),
    ("const int handle = openat(folder, name, O_RDONLY);", "open"),
    ("const int handle = creat(path, 0600);", "open"),
    ("file.open(QIODevice::ReadOnly);", None),
    ('FILE* stream = fopen(path, "r");', "fopen"),
    ("const int handle = mkstemp(name);", "fopen"),
    ("void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, handle, 0);", "mmap"),
    ("void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);", None),
    ("truncate(path, 0);", "truncate"),
    ("text.truncate(3);", None),
    ("void* module = dlopen(path, RTLD_NOW);", "dlopen"),
    ("xmlDoc* doc = xmlReadFile(path, nullptr, 0);", "libxml2 file"),
    ("xmlDoc* doc = xmlParseFile(path);", "libxml2 file"),
    ("xmlSaveFormatFileEnc(path, doc, \"UTF-8\", 1);", "libxml2 file"),
    ("xmlDoc* doc = xmlCtxtReadFile(context, path, nullptr, 0);", "libxml2 file"),
    ("xmlCtxtReadMemory(context, data, size, url, nullptr, XML_PARSE_NOENT);",
     "libxml2 options that open a document's names"),
    ("xmlCtxtReadMemory(context, data, size, url, nullptr, XML_PARSE_DTDLOAD);",
     "libxml2 options that open a document's names"),
    ("xmlXIncludeProcess(doc);", "libxml2 options that open a document's names"),
    ("xmlCtxtReadMemory(context, data, size, url, nullptr, XML_PARSE_NONET);", None),
    ("HPDF_SaveToFile(doc, path);", "libharu file"),
    ("HPDF_LoadPngImageFromFile(doc, path);", "libharu file"),
    ("HPDF_LoadTTFontFromFile(doc, path, HPDF_TRUE);", "libharu file"),
    ("HPDF_SaveToStream(doc);", None),
    ("png_init_io(png, stream);", "libpng file"),
    ('gzFile packed = gzopen(path, "rb");', "zlib file"),
    ("gzFile packed = gzdopen(handle, \"rb\");", None),
    ("xmlSchemaParserCtxtPtr schema = xmlSchemaNewParserCtxt(path);", "libxml2 file"),
    ("xmlParserCtxtPtr context = xmlNewParserCtxt();", None),
    ("FT_New_Face(library, path, 0, &face);", "font file"),
    ("FcConfigAppFontAddFile(config, name);", "font file"),
    ("QFileDialog dialog(this);", "Qt dialog"),
    ("auto dialog = std::make_unique<QColorDialog>(colour, this);", "Qt dialog"),
    ("} class CPicker : public QColorDialog { void f() {", "Qt dialog"),
    ("const QString path = QFileDialog::getOpenFileName(this);", "Qt dialog"),
    ("const QColor colour = QColorDialog::getColor(start, this);", "Qt dialog"),
    ("QColorDialog::setCustomColor(0, colour);", "Qt dialog"),
    ("const auto dialog = MakeQtDialog<QColorDialog>(this, colour, this);", None),
    ("dialog.setOption(QFileDialog::ShowDirsOnly, true);", None),
    ("// QFile file(path);", None),
    ('const char* text = "QFile file(path); open(path, 0);";', None),
]


def load(check):
    """The check as a module, imported from its own folder beside the readers it shares."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(check)))
    return importlib.import_module(os.path.splitext(os.path.basename(check))[0])


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)
    return full


def main():
    check = load(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as tree:
        for code, expected in CASES:
            path = write(tree, "src/core/x/Case.cpp", f"void f()\n{{\n    {code}\n}}\n")
            names = [name for _line, name, _text, _statement in check.findings(check.pathlib.Path(path))]
            wanted = [expected] if expected else []
            if names != wanted:
                failures.append(f"{code!r}: found {names}, expected {wanted}")

    # On a tree: the door, a call beside it, an allowed call, an entry that matches nothing.
    door = next(iter(check.DOOR))
    with tempfile.TemporaryDirectory() as tree:
        write(tree, door, "void f()\n{\n    const int handle = open(path, O_RDONLY);\n}\n")
        write(tree, "src/core/x/Reader.cpp", "void f()\n{\n    QFile file(path);\n}\n")
        write(tree, "tools/x/Tool.cpp", "void g()\n{\n    std::ifstream in(path);\n}\n")
        check.ALLOWED = [("tools/x/Tool.cpp", "stream", "std::ifstream in(path);", "a case"),
                         ("src/core/x/Gone.cpp", "open", "open(gone", "a case")]
        problems = check.check(tree)
        text = "\n".join(problems)
        if len(problems) != 2:
            failures.append(f"the tree: {len(problems)} problems, expected the call beside the door and the stale entry\n{text}")
        if "src/core/x/Reader.cpp:3: QFile" not in text or "ReadableFile.h" not in text or "ALLOWED" not in text:
            failures.append(f"the call beside the door is not told with its file, line, spelling and remedy\n{text}")
        if "src/core/x/Gone.cpp" not in text or "no longer there" not in text:
            failures.append(f"the allowed entry that matches nothing is not told\n{text}")
        if door in text or "tools/x/Tool.cpp" in text:
            failures.append(f"a call in the door's files or an allowed call was told\n{text}")

    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"{len(CASES)} spellings judged right; the door, the allow-list and its stale entries told right")
    return 0


if __name__ == "__main__":
    sys.exit(main())

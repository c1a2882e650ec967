#!/usr/bin/env python3
"""The door check: every call in the program and its tools that opens, creates, locks, maps or
reads a file by its name stands in the door's files (DOOR below), which look at what a name
leads to before anything is opened, never wait on a pipe, refuse a device or a folder with a
reason and read no further than a kind's limit. A call anywhere else is a finding, unless an
entry of ALLOWED names that one call (file, function, callee) with the reason why it is safe.

The calls are read as the compiler reads them (clang_calls.py), after macros, aliases,
templates and overloads: each callee of OPENS by its qualified name and, where only some of its
overloads take a file's name, by its parameters; a class of OPENS made by a template (a
factory, std::optional's or a container's emplace) from a file's name; a class of the
program's own derived from a class whose every constructor opens one, or that takes the
constructors of a class of OPENS as its own; a callee of OPENS named but not called (its address
taken, given to std::bind, std::invoke or a thread, kept in a variable); the libxml2 options by
which it opens the names a document gives, and the item roles whose texts are shown as rich
text.

Usage: check_file_opens.py <source root> <compile_commands.json>   (checks <root>/src and
<root>/tools; prints each finding, each allowance that allows nothing and each door file that
is gone; exit code 1 when there is one)
"""
import collections
import os
import re
import sys

import clang_calls

FOLDERS = ["src", "tools"]

# The door: the files that open names for the rest of the program. A call in them is the door.
DOOR = {
    "src/core/util/ReadableFile.cpp": "reads: a regular file only, without waiting, within its kind's limit",
    "src/core/util/SaveFile.cpp": "whole-file saves and writes into a file, after the same look",
    "src/core/util/NewFile.cpp": "files made as new (created exclusively) under a name of the program's",
    "src/core/util/LockFile.h": "the locks, whose names are looked at before every try",
    "src/core/util/LockFile.cpp": "the locks, whose names are looked at before every try",
    "src/core/util/OwnerlessLock.cpp": "a lock a kill left: looked at without waiting, removed",
    "src/core/util/QtDialogSettings.h": "Qt's file and colour dialogs, made (MakeQtDialog) after a look at Qt's "
                                        "settings file and its lock",
}

# Which calls of a callee open a file by its name: every call, those whose first parameter is a
# file's name (NAMED), or those whose arguments do not show that they open none (a function of
# the call's argument texts that says so).
EVERY = "every"
NAMED = "named"
NAME_TYPE = re.compile(r"^(?:const )?(?:QString|QStringView|QAnyStringView|QLatin1String|QByteArray|QUrl|QFileInfo"
                       r"|std::basic_string<.*>|std::basic_string_view<.*>|std::filesystem::path"
                       r"|(?:const )?(?:char|wchar_t) \*)(?: &&?)?$")
# The program's resources, compiled into it: a name that starts with ":/".
RESOURCE = re.compile(r'^(?:(?:QStringLiteral|QString|QLatin1String|QLatin1StringView) \( )?u?":/')
# A style sheet given as the program's own text.
LITERAL = re.compile(r'^(?:(?:QStringLiteral|QLatin1String|QString) \( )?(?:u?"[^"]*" ?)+\)?$')


def unless_plain(args):
    return not (args and args[0].endswith("PlainText"))


def unless_escaped(args):
    """A tooltip is rich text, so what it shows is escaped first (ToolTipHtml)."""
    return not any(a.startswith("ToolTipHtml (") for a in args)


def unless_literal(args):
    """A style sheet opens the pictures its url(...) names by their names."""
    return not (args and LITERAL.match(args[-1]) and "url(" not in args[-1])


def unless_null_device(args):
    return not (args and args[0].startswith("QProcess :: nullDevice ("))


def unless_anonymous(args):
    """Memory that no file stands behind."""
    return not any(re.search(r"\bMAP_ANON(?:YMOUS)?\b", a) for a in args)


def of_local_file(args):
    return any("fromLocalFile" in a for a in args)


# libxml2's options that open the names a document gives, each told where it is named.
LOADING_OPTION_NAMES = ("XML_PARSE_NOENT", "XML_PARSE_DTDLOAD", "XML_PARSE_DTDATTR", "XML_PARSE_DTDVALID",
                        "XML_PARSE_XINCLUDE")
LOADING_OPTIONS = (1 << 1) | (1 << 2) | (1 << 3) | (1 << 4) | (1 << 10)


class ByValue:
    """A rule over the arguments' text and the values the compiler computes for them."""

    def __init__(self, rule):
        self.rule = rule

    def __call__(self, args, values):
        return self.rule(args, values)


def loads_names(args, values):
    """libxml2's options, last, by their value: a number or a constant of another name holding a
    loading option opens names, and so do options the compiler cannot compute, which may hold
    any."""
    if not values or values[-1] is None:
        return True
    named = bool(args) and any(name in args[-1] for name in LOADING_OPTION_NAMES)
    return bool(values[-1] & LOADING_OPTIONS) and not named


loading_options = ByValue(loads_names)


def as_system_call(table):
    """syscall(SYS_x, ...) judged as the C library's x on the same arguments; a number or a
    variable in place of SYS_x may be any call."""
    def rule(args):
        number = re.fullmatch(r"(?:SYS_|__NR_)(\w+)", args[0]) if args else None
        if number is None:
            return True
        of = table.get(number.group(1))
        return of is not None and (not callable(of) or of(args[1:]))
    return rule


OPENS = {
    "QFile::QFile": NAMED, "QFile::setFileName": EVERY, "QFile::resize": NAMED, "QFile::link": NAMED,
    # Qt's rename copies the file through plain opens where the system's rename fails.
    "QFile::rename": EVERY, "QFile::copy": EVERY, "QFile::moveToTrash": NAMED,
    "QSaveFile::QSaveFile": NAMED, "QSaveFile::setFileName": EVERY,
    "QTemporaryFile::QTemporaryFile": EVERY, "QTemporaryFile::setFileTemplate": EVERY,
    "QTemporaryFile::createNativeFile": EVERY,
    "QLockFile::QLockFile": EVERY,
    "QSettings::QSettings": EVERY,
    "QLibrary::QLibrary": NAMED, "QLibrary::setFileName": EVERY, "QLibrary::setFileNameAndVersion": EVERY,
    # resolve(symbol) takes the name set before; resolve(file, ...) loads the file it names.
    "QLibrary::resolve": lambda args: len(args) >= 2, "QPluginLoader::QPluginLoader": NAMED, "QPluginLoader::setFileName": EVERY,
    "QTranslator::load": lambda args: not (args and args[0].startswith("reinterpret_cast")),
    "QImage::QImage": NAMED, "QImage::load": NAMED, "QImage::save": NAMED,
    "QPixmap::QPixmap": NAMED, "QPixmap::load": NAMED, "QPixmap::save": NAMED, "QBitmap::QBitmap": NAMED,
    "QIcon::QIcon": NAMED, "QIcon::addFile": EVERY,
    "QImageReader::QImageReader": NAMED, "QImageReader::setFileName": EVERY, "QImageReader::imageFormat": NAMED,
    "QImageWriter::QImageWriter": NAMED, "QImageWriter::setFileName": EVERY,
    "QMovie::QMovie": NAMED, "QMovie::setFileName": EVERY,
    "QSvgRenderer::QSvgRenderer": NAMED, "QSvgRenderer::load": NAMED,
    "QSvgWidget::QSvgWidget": NAMED, "QSvgWidget::load": NAMED,
    "QPdfWriter::QPdfWriter": NAMED, "QPrinter::setOutputFileName": EVERY,
    "QTextDocumentWriter::QTextDocumentWriter": NAMED, "QTextDocumentWriter::setFileName": EVERY,
    "QFontDatabase::addApplicationFont": EVERY,
    "QMimeDatabase::mimeTypeForFile": EVERY, "QMimeDatabase::mimeTypeForUrl": EVERY,
    "QUiLoader::load": EVERY,
    # A command can open any file: a shell, a program by its name, and the system's own.
    "QProcess::start": EVERY, "QProcess::startDetached": EVERY, "QProcess::startCommand": EVERY,
    "QProcess::execute": EVERY, "QProcess::open": EVERY,
    "system": EVERY, "popen": EVERY, "execl": EVERY, "execlp": EVERY, "execle": EVERY, "execv": EVERY,
    "execvp": EVERY, "execvpe": EVERY, "execve": EVERY, "execveat": EVERY, "posix_spawn": EVERY,
    "posix_spawnp": EVERY,
    # What the desktop opens for a URL: a file:// one by its name, in a program of its choice.
    "QDesktopServices::openUrl": EVERY,
    # A database, keys and certificates, resources, pictures and a folder's view by a file's name.
    "QSqlDatabase::setDatabaseName": EVERY, "QSslCertificate::fromPath": EVERY,
    "QSslConfiguration::addCaCertificates": NAMED, "QSslSocket::setPrivateKey": NAMED,
    "QSslSocket::setLocalCertificate": NAMED, "QResource::registerResource": NAMED,
    "QPicture::load": NAMED, "QPicture::save": NAMED, "QSvgGenerator::setFileName": EVERY,
    "QFileSystemModel::setRootPath": EVERY,
    "QProcess::setStandardInputFile": unless_null_device, "QProcess::setStandardOutputFile": unless_null_device,
    "QProcess::setStandardErrorFile": unless_null_device,
    # A text document opens the pictures and style sheets its text names by their names, a text
    # browser the pages its links name.
    "QTextDocument::setHtml": EVERY, "QTextDocument::setMarkdown": EVERY, "QTextEdit::setHtml": EVERY,
    "QTextEdit::setMarkdown": EVERY, "QTextEdit::insertHtml": EVERY, "QTextCursor::insertHtml": EVERY,
    "QTextDocument::setResourceProvider": EVERY, "QTextDocument::setDefaultResourceProvider": EVERY,
    "QTextDocument::loadResource": EVERY, "QTextBrowser::QTextBrowser": EVERY,
    # A text edit reads what looks like rich text as such; a picture put in by its name.
    "QTextEdit::QTextEdit": NAMED, "QTextEdit::setText": EVERY, "QTextEdit::append": EVERY,
    "QTextCursor::insertImage": NAMED, "QTextImageFormat::setName": EVERY,
    # A label shows its text as it stands (PlainLabels.cpp) unless set back to rich text.
    "QLabel::setTextFormat": unless_plain,
    "QWidget::setToolTip": unless_escaped, "QWidget::setWhatsThis": unless_escaped,
    "QToolTip::showText": unless_escaped, "QAction::setToolTip": unless_escaped,
    "QAction::setWhatsThis": unless_escaped, "QStandardItem::setToolTip": unless_escaped,
    "QTabBar::setTabToolTip": unless_escaped, "QTabWidget::setTabToolTip": unless_escaped,
    "QTreeWidgetItem::setToolTip": unless_escaped, "QListWidgetItem::setToolTip": unless_escaped,
    "QTableWidgetItem::setToolTip": unless_escaped,
    "Qt::ToolTipRole": EVERY, "Qt::WhatsThisRole": EVERY,
    "QWidget::setStyleSheet": unless_literal, "QApplication::setStyleSheet": unless_literal,
    "QWebEngineView::load": of_local_file, "QWebEngineView::setUrl": of_local_file,
    "QWebEnginePage::load": of_local_file, "QWebEnginePage::setUrl": of_local_file,
    # Qt's file and colour dialogs read Qt's settings file by its name when they are made (the
    # colour dialog's custom and standard colours too) and write it under Qt's lock when they
    # close: they are made by MakeQtDialog (core/util/QtDialogSettings.h), after its look.
    "QFileDialog::QFileDialog": EVERY, "QColorDialog::QColorDialog": EVERY,
    "QFileDialog::getOpenFileName": EVERY, "QFileDialog::getOpenFileNames": EVERY,
    "QFileDialog::getSaveFileName": EVERY, "QFileDialog::getExistingDirectory": EVERY,
    "QFileDialog::getOpenFileUrl": EVERY, "QFileDialog::getOpenFileUrls": EVERY,
    "QFileDialog::getSaveFileUrl": EVERY, "QFileDialog::getExistingDirectoryUrl": EVERY,
    "QFileDialog::getOpenFileContent": EVERY, "QFileDialog::saveFileContent": EVERY,
    "QColorDialog::getColor": EVERY, "QColorDialog::customColor": EVERY, "QColorDialog::setCustomColor": EVERY,
    "QColorDialog::standardColor": EVERY, "QColorDialog::setStandardColor": EVERY,
    # C++ streams and the file system library.
    "std::basic_ifstream::basic_ifstream": NAMED, "std::basic_ofstream::basic_ofstream": NAMED,
    "std::basic_fstream::basic_fstream": NAMED, "std::basic_ifstream::open": EVERY,
    "std::basic_ofstream::open": EVERY, "std::basic_fstream::open": EVERY, "std::basic_filebuf::open": EVERY,
    "std::filesystem::copy_file": EVERY, "std::filesystem::copy": EVERY, "std::filesystem::resize_file": EVERY,
    # The C library and the system.
    "open": EVERY, "open64": EVERY, "openat": EVERY, "openat64": EVERY, "openat2": EVERY, "creat": EVERY,
    "creat64": EVERY, "name_to_handle_at": EVERY, "fopen": EVERY, "fopen64": EVERY, "freopen": EVERY,
    "tmpfile": EVERY, "mkstemp": EVERY, "mkostemp": EVERY, "mkstemps": EVERY, "mkostemps": EVERY,
    "tmpnam": EVERY, "tempnam": EVERY, "truncate": EVERY, "truncate64": EVERY,
    "mmap": unless_anonymous, "mmap64": unless_anonymous, "dlopen": EVERY, "dlmopen": EVERY,
    # libxml2 and its options that open the names a document gives.
    "xmlSchemaNewParserCtxt": EVERY, "xmlRelaxNGNewParserCtxt": EVERY, "xmlSchematronNewParserCtxt": EVERY,
    "xsltParseStylesheetFile": EVERY, "xmlLoadCatalog": EVERY, "xmlLoadCatalogs": EVERY,
    "xmlLoadACatalog": EVERY, "xmlXIncludeProcess": EVERY, "xmlXIncludeProcessFlags": EVERY,
    "xmlXIncludeProcessTree": EVERY, "xmlSubstituteEntitiesDefault": EVERY,
    "XML_PARSE_DTDLOAD": EVERY, "XML_PARSE_NOENT": EVERY, "XML_PARSE_DTDVALID": EVERY,
    "XML_PARSE_XINCLUDE": EVERY, "XML_PARSE_DTDATTR": EVERY,
    "xmlReadMemory": loading_options, "xmlReadDoc": loading_options, "xmlReadFd": loading_options,
    "xmlReadIO": loading_options, "xmlCtxtReadMemory": loading_options, "xmlCtxtReadDoc": loading_options,
    "xmlCtxtReadFd": loading_options, "xmlCtxtReadIO": loading_options, "xmlCtxtUseOptions": loading_options,
    "xmlReaderForMemory": loading_options, "xmlReaderForDoc": loading_options, "xmlReaderForFd": loading_options,
    "xmlReaderForIO": loading_options, "xmlReaderNewMemory": loading_options, "xmlReaderNewDoc": loading_options,
    # libharu, libpng, zlib, FreeType and fontconfig.
    "HPDF_SaveToFile": EVERY, "HPDF_LoadPngImageFromFile": EVERY, "HPDF_LoadPngImageFromFile2": EVERY,
    "HPDF_LoadJpegImageFromFile": EVERY, "HPDF_LoadRawImageFromFile": EVERY, "HPDF_LoadTTFontFromFile": EVERY,
    "HPDF_LoadTTFontFromFile2": EVERY, "HPDF_LoadType1FontFromFile": EVERY, "HPDF_AttachFile": EVERY,
    "HPDF_LoadICCFromFile": EVERY,
    "png_init_io": EVERY, "png_image_begin_read_from_file": EVERY, "png_image_write_to_file": EVERY,
    "gzopen": EVERY, "gzopen64": EVERY, "gzopen_w": EVERY,
    "FT_New_Face": EVERY, "FcConfigAppFontAddFile": EVERY, "FcConfigAppFontAddDir": EVERY,
    "FcFreeTypeQuery": EVERY, "FcConfigParseAndLoad": EVERY, "FcFileScan": EVERY,
}
OPENS["syscall"] = as_system_call(OPENS)
# libxml2's functions that take a file's name or a URL (xmlReadFile, xmlSaveFormatFileEnc,
# htmlParseFile, xmlNewTextReaderFilename, xmlOutputBufferCreateFilename ...).
LIBXML2_FILE = re.compile(r"^(?:xml|html)\w*(?:File|Filename|FileName|URL|Url)\w*$")


def classes(table):
    """The classes whose constructors the table names (std::basic_ifstream too), with their rule."""
    return {callee.rsplit("::", 1)[0]: rule for callee, rule in table.items()
            if callee.count("::") >= 1 and callee.split("::")[-1] == callee.split("::")[-2]}


def types_pattern(made):
    return r"^(?:{})(?:<.*>)?$".format("|".join(sorted(re.escape(c) for c in made)))


CLASSES = classes(OPENS)
# What the reader keeps: a callee of the table by its own name and then by its qualified one, a
# class of it among a template's types.
CALLEES = r"^(?:{}|(?:xml|html)\w*)$".format("|".join(sorted({re.escape(c.split("::")[-1]) for c in OPENS})))
NAMES = r"^(?:{}|(?:xml|html)\w*)$".format("|".join(sorted(re.escape(c) for c in OPENS)))
TYPES = types_pattern(CLASSES)


def last(name):
    return name.split("::")[-1]


def opens(call):
    """Whether the call opens a file by its name."""
    rule = OPENS.get(call.callee)
    if call.kind == "unresolved":
        # By its name, or by its class's too where the object's class is known.
        return any(call.callee in (c, last(c)) for c in OPENS) or bool(LIBXML2_FILE.match(last(call.callee)))
    made = CLASSES.get(call.callee.rsplit("::", 1)[0])
    if call.kind in ("base", "member"):
        return made == EVERY
    if call.kind == "inherits":
        return made is not None
    if rule is None and call.kind in ("call", "address"):
        if LIBXML2_FILE.match(call.callee):
            return True
        return call.kind == "call" and made_by_template(call, CLASSES)
    if rule is None:
        return False
    if call.kind == "address" and callable(rule):
        # Called where no check sees its arguments.
        return True
    if rule == EVERY:
        return True
    if rule == NAMED:
        named = bool(call.params) and bool(NAME_TYPE.match(call.params[0]))
        return named and not (call.args and RESOURCE.match(call.args[0]))
    return rule(call.args, call.values) if isinstance(rule, ByValue) else rule(call.args)


def made_by_template(call, made_classes):
    """A class of made_classes made by a template: given to a function template (a factory:
    std::make_unique, std::make_shared) that takes a file's name, or whose every constructor
    opens one; or made in place (a constructor's, an emplace's or QSharedPointer::create's
    arguments, or a file's name given to the constructor of a class template given it, which
    may make one of it) by a class template given it."""
    named = any(NAME_TYPE.match(p) for p in call.params)
    for made in call.own:
        made = re.sub(r"<.*", "", made)
        if made in made_classes and (named or made_classes[made] == EVERY):
            return True
    parts = call.callee.split("::")
    constructed = len(parts) >= 2 and parts[-1] == parts[-2]
    in_place = last(call.callee).startswith("emplace") or last(call.callee) == "create" \
        or any("in_place" in p for p in call.params) or (constructed and named)
    for made in call.templates:
        made = re.sub(r"<.*", "", made)
        if made in made_classes and in_place and (named or made_classes[made] == EVERY):
            return True
    return False


# The calls outside the door that are safe where they stand: (file, function, callee, why).
# Each allows one call; a second call beside it, and an entry that allows nothing, are
# findings.
ALLOWED = [
    # Rich text that names a picture would open it: the tip's document takes only resources.
    ("src/gui/ui/widgets/TipWindow.cpp", "CTipWindow::Relayout", "QTextDocument::setHtml",
     "a CTipDocument, whose loadResource opens no file"),
    ("src/gui/ui/widgets/TipDocument.cpp", "CTipDocument::loadResource", "QTextDocument::loadResource",
     "only the program's own resources (qrc), never a file"),
    # A file object made beside the door and opened by it on the next lines: the door looks at the name.
    ("src/core/app/HistoryFile.cpp", "AppendToHistory", "QFile::QFile", "opened by OpenFileToWrite"),
    ("src/core/util/FileUtils.cpp", "CheckFileNotOpen", "QFile::QFile", "opened by OpenFileToWrite"),
    ("src/core/tables/recording/CsvRecordFile.cpp", "CCsvRecordFile::Open", "std::make_unique",
     "a QFile opened by OpenFileToWrite"),
    ("src/core/meter/catalogue/CatalogueExport.cpp", "CMatrixCatalogue::ExportTexts", "QSaveFile::QSaveFile",
     "opened by OpenSaveFile"),
    ("src/core/tables/log/LogData.cpp", "CLogData::WriteFile", "QSaveFile::QSaveFile", "opened by OpenSaveFile"),
    # Files the program makes as new: created exclusively, a name that is taken (a link, a pipe)
    # is refused by the system, never followed nor opened.
    ("src/core/util/FileUtils.cpp", "MakeTempFileName", "QFile::QFile",
     "created exclusively (NewOnly) under a random name, readable by its owner only"),
    ("src/core/util/Ini.cpp", "CopyForReading", "QFile::QFile",
     "the settings' side copy: created exclusively (NewOnly) under a side name of this process"),
    ("src/core/util/Ini.cpp", "OpenAnew", "QFile::QFile",
     "the settings' empty side file: created exclusively (NewOnly) under a side name of this process"),
    ("src/core/app/WriteJournal.cpp", "CWriteJournal::Open", "open",
     "the write journal: created exclusively, without following a link, under a side name of this process"),
    ("src/gui/ui/browser/Browser.cpp", "CBrowser::WriteDocument", "std::make_unique",
     "a page too large for the engine: Qt's temporary file, created exclusively under a random name"),
    ("src/gui/ui/browser/Browser.cpp", "CBrowser::WriteDocument", "QWebEngineView::load",
     "the engine loads the temporary file this program has just made and written"),
    # Settings: Qt's store reads by name what the door looked at first.
    ("src/core/util/Ini.cpp", "CSettingsFile", "QSettings::QSettings",
     "the settings store: made on the program's settings file after SettingsFileDamageAt read it through the "
     "door, next to the organisation's file once the door read it (OpenStore), on side names the door checked "
     "(OpenAnew), or in memory; the machine-wide files it reads as well lie in the system's configuration "
     "folder, which only the administrator writes"),
    ("src/core/app/ProgramSettings.cpp", "DefaultLanguageIndex", "QSettings::QSettings",
     "the machine-wide default language: the system's configuration folder (/etc/xdg), which only the "
     "administrator writes"),
    # The crash handler runs in a signal handler, where the door's calls may not: each of its opens
    # waits for nothing and follows no link of anyone's.
    ("src/core/app/crash/CrashFolder.cpp", "MakeCrashFolder", "open",
     "the crash's folder, made by mkdir just before: a folder only (O_DIRECTORY), no link followed"),
    ("src/core/app/crash/CrashFolder.cpp", "CreateCrashFile", "openat",
     "the crash files, created as new in the crash's own folder without following a link or waiting"),
    ("src/core/app/crash/CrashMemory.cpp", "ReadMemoryMaps", "open",
     "the kernel's list of this process's mappings, read into a fixed buffer"),
    ("src/core/app/crash/CrashMemory.cpp", "ReadProcFile", "open",
     "the kernel's own /proc files by their fixed names, read into a fixed buffer"),
    ("src/core/app/crash/CrashReport.cpp", "StartReportProgram", "open",
     "the system's null device, the report program's standard streams"),
    ("src/core/app/crash/CrashReport.cpp", "StartReportProgram", "execve",
     "the program's own crash report program, by the full path set up at start, on the crash folder's name"),
    ("src/core/app/crash/CrashReport.cpp", "DigestProgramFile", "open",
     "the running program's own file, digested on a thread that may outlive the door's texts: opened "
     "without waiting, a regular file only, no more than MD5_FILE_MAX_BYTES, as the door does"),
    ("src/core/app/crash/CrashReport.cpp", "SystemText", "QSettings::QSettings",
     "the system's description of itself (/etc/os-release), which only the administrator writes"),
    ("src/gui/ui/dialogs/SparkFileDialog.h", "CSparkFileDialog", "QFileDialog::QFileDialog",
     "the program's file dialog: its constructor takes the pass that only MakeQtDialog gives, after the look "
     "at Qt's settings file"),
    ("src/gui/ui/dialogs/SparkFileDialog.cpp", "CSparkFileDialog::CSparkFileDialog", "QFileDialog::QFileDialog",
     "the base of the program's file dialog, which is made only with MakeQtDialog's pass"),
    # What the program's installation holds and the system's own folders.
    ("src/core/config/vectorparam/VectorParamLibrary.cpp", "CVectorParamLibrary::Load", "QLibrary::setFileName",
     "the vector parametrisation's plug-in, loaded from the program's own folder only (QuorvalentApp.cpp)"),
    ("src/gui/config/Workflows.cpp", "LoadWorkflowModule", "QLibrary::QLibrary",
     "the program's own workflow module, by its full path in the program's folder"),
    ("src/core/util/QtTranslations.cpp", "SelectQtTranslations", "QTranslator::load",
     "Qt's own translations, from the system's Qt folder"),
    ("src/core/util/LangStrings.cpp", "German", "QFile::QFile",
     "the German string tables among the program's resources (:/strings), compiled into it"),
    # libharu reads fonts only from a file.
    ("src/core/pdf/PdfDocument.cpp", "CPdfDocument::AddTrueTypeFont", "HPDF_LoadTTFontFromFile2",
     "the font collection fontconfig chose, which FindFontFile looked at through the door (a regular file "
     "within FONT_FILE_MAX_BYTES)"),
    ("src/core/pdf/PdfDocument.cpp", "CPdfDocument::AddTrueTypeFont", "HPDF_LoadTTFontFromFile",
     "the font file fontconfig chose, which FindFontFile looked at through the door (a regular file within "
     "FONT_FILE_MAX_BYTES)"),
    ("src/core/util/FileUtils.cpp", "DeleteToRecycleBin", "QFile::moveToTrash",
     "Qt moves the file by the system's rename and makes its note in the trash exclusively (NewOnly)"),
    # Opened as the door opens: without waiting, without following a link, checked on the handle.
    ("src/core/app/WriteJournal.cpp", "TakeInterruptedWrites", "open",
     "a kept write journal: opened without waiting or following a link, checked on its handle "
     "(CheckOpenFile) and read no further than JOURNAL_MAX_BYTES"),
    # The desktop's opener, run by its fixed name: the one file or URL the user asked to see is its
    # only word, never part of a command line.
    ("src/core/util/DefaultApp.cpp", "OpenWithDefaultApp", "QProcess::start",
     "xdg-open by its name, given the file or URL to show as its one word"),
    # A device by design.
    ("src/core/meter/modbus/MbSerialLink.cpp", "CMbSerialLink::Open", "open",
     "a serial port is a device: opened without waiting and without becoming the controlling terminal, "
     "then refused unless it is a terminal device"),
    # Tools that stand apart from the program.
    ("tools/catgen/catgen.cpp", "Write", "QSaveFile::QSaveFile",
     "a build tool: the build runs it on the files of the source and build folders"),
    ("tools/catgen/catgen.cpp", "main", "QFile::QFile",
     "a build tool: the build runs it on the files of the source and build folders"),
    ("tools/manualgen/manualgen.cpp", "AppendChapter", "QFile::QFile",
     "a build tool: the build runs it on the manual's chapters in the source folder"),
    ("tools/manualgen/manualgen.cpp", "AppendChapter", "QTextDocument::setMarkdown",
     "a build tool: the manual's own chapters, whose pictures it adds to the document itself"),
    ("tools/manualgen/manualgen.cpp", "AppendChapter", "QImage::QImage",
     "a build tool: the manual's pictures in the source folder"),
    ("tools/manualgen/manualgen.cpp", "AppendChapter", "QTextImageFormat::setName",
     "a build tool: the manual's picture, which it has just read and added to the document under that name"),
    ("tools/manualgen/manualgen.cpp", "WriteManual", "QPdfWriter::QPdfWriter",
     "a build tool: the manual it writes into the build folder"),
    ("tools/manualgen/manualgen.cpp", "WriteManual", "QFile::rename",
     "a build tool: the manual it wrote into the build folder"),
    ("tools/crash-report/CrashReportDialog.cpp", "CCrashReportDialog::WriteMail", "QDesktopServices::openUrl",
     "the crash report program: a mailto: URL it makes itself, which names no file"),
    ("tools/usm-sim/SimCatalogue.cpp", "LoadSimCatalogue", "QFile::QFile",
     "the meter simulator, a test peer that links nothing of the program: the catalogue its command line names"),
    ("tools/usm-sim/SimRegisterMap.cpp", "LoadSimRegisterMap", "QFile::QFile",
     "the meter simulator, a test peer that links nothing of the program: the register map its command line names"),
    ("tools/usm-sim/SimServer.cpp", "CSimServer::OpenRtu", "open",
     "the meter simulator's serial port, a device by design: opened without waiting"),
]


def judge(calls, root, door, allowed):
    """The findings among the calls (already read), against the door and the allowances."""
    problems = []
    for file in sorted(door):
        if not os.path.exists(os.path.join(root, file)):
            problems.append(f"{file}: a door file that is gone: remove it from DOOR in tests/structure/check_file_opens.py")
    left = collections.Counter((file, function, callee) for file, function, callee, _why in allowed)
    door_files = {os.path.join(root, file) for file in door}
    for call in calls:
        relative = os.path.relpath(call.path, root).replace(os.sep, "/")
        if relative in door or call.declared in door_files or not opens(call):
            continue
        key = (relative, call.function, call.callee)
        if left[key] > 0:
            left[key] -= 1
            continue
        problems.append(
            f"{relative}:{call.line}: {call.callee} opens a file by its name beside the door, in {call.function or 'file scope'}\n"
            f"    read through core/util/ReadableFile.h (OpenFileToRead, ReadFileInParts), save through "
            f"core/util/SaveFile.h, make new files through core/util/NewFile.h, lock through core/util/LockFile.h, "
            f"make Qt's dialogs through core/util/QtDialogSettings.h; where the call is safe as it stands, add "
            f"(\"{relative}\", \"{call.function}\", \"{call.callee}\", <why it is safe>) to ALLOWED in "
            f"tests/structure/check_file_opens.py")
    for (file, function, callee), count in sorted(left.items()):
        if count > 0:
            gone = "its file is gone" if not os.path.exists(os.path.join(root, file)) else "it allows no call"
            problems.append(f"{file}: the allowance of {callee} in {function} is stale ({gone}): remove it from "
                            f"ALLOWED in tests/structure/check_file_opens.py, or name the call as it now stands")
    return problems


def check(root, compile_commands, door=None, allowed=None):
    calls, problems = clang_calls.read(compile_commands, [os.path.join(root, f) for f in FOLDERS], CALLEES, TYPES,
                                       NAMES)
    return problems + judge(calls, os.path.realpath(root), DOOR if door is None else door,
                            ALLOWED if allowed is None else allowed)


if __name__ == "__main__":
    sys.exit(clang_calls.run_check(sys.argv[1:], __doc__, check,
                                   "every file the program opens by its name passes the door"))

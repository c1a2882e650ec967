#!/usr/bin/env python3
"""The door check: every call in the program and its tools that opens, creates, locks, maps
or reads a file by its name stands in the door's files (DOOR below), which look at what a
name leads to before anything is opened, never wait on a pipe, refuse a device or a folder
with a reason and read no further than a kind's limit. A call anywhere else is a finding,
unless ALLOWED names it with the reason why it is safe there.

The calls are found by their spellings (SPELLINGS), in the code without its comments and
string literals: Qt's file, save-file, lock-file, temporary-file and settings classes, its
library, plug-in and translation loaders, image, PDF and document readers and writers from
a path; C and C++ streams; open, openat, creat, fopen, mkstemp, mmap, dlopen; libxml2's and
libharu's file functions, and the parser options by which libxml2 opens the names a document
gives; libpng's, zlib's, FreeType's and fontconfig's file functions; Qt's file and colour dialogs,
which read and write Qt's own settings file; a process's standard streams from a file; the browser
engine's load of a local file; a text document's own loading of the pictures and style
sheets its text names (a resource provider or loader of its own, a text browser), a label
set to rich text, a tooltip whose text is not escaped; a style sheet that names a picture or
is not the program's own text.

Usage: check_file_opens.py <source root>   (checks <root>/src and <root>/tools; prints each
finding and each allow-list entry that matches nothing; exit code 1 when there is one)
"""
import pathlib
import re
import sys

from source_text import blank_comments_and_strings

SOURCE_SUFFIXES = {".c", ".cc", ".cpp", ".cxx", ".h", ".hpp"}
FOLDERS = ["src", "tools"]

# The door: the files that open names for the rest of the program. A call in them is the door.
DOOR = {
    "src/core/util/ReadableFile.cpp": "reads: a regular file only, without waiting, within its kind's limit",
    "src/core/util/SaveFile.cpp": "whole-file saves and writes into a file, after the same look",
    "src/core/util/NewFile.cpp": "files made as new (created exclusively) under a name of the program's",
    "src/core/util/LockFile.h": "the locks, whose names are looked at before every try",
    "src/core/util/LockFile.cpp": "the locks, whose names are looked at before every try",
    "src/core/util/OwnerlessLock.cpp": "a lock a kill left: looked at without waiting, removed",
    "src/core/util/TextResources.cpp": "the pictures and style sheets that Qt's text documents name, read through "
                                       "the door for every text document of the process",
}

# Whatever a path-like argument looks like: a literal, a text made for it, or a name that
# says it holds a path.
PATH_ARG = r"""(?:u?"|QString|QLatin1String|QStringLiteral|tr\s*\(|[\w.:>()-]*(?i:path|file|name|folder|dir|source|target))"""


def made(classes, by_handle_ok=False):
    """Every spelling that makes an object of one of the classes: a named object with
    arguments (or, unless it may be opened on a handle later, without), a temporary, one made
    by new or make_unique, and a class of the program's own derived from it. The object's
    name, where it has one, is the group "object"."""
    names = "|".join(classes)
    end = r"[({]" if by_handle_ok else r"[({;]"
    made_args = r"\s*\(\s*[^\s)]" if by_handle_ok else ""
    return (rf"\b(?:{names})\s+(?!operator\b)(?P<object>\w+)\s*{end}"
            rf"|(?<![\w:<])(?:{names})\s*[({{]"
            rf"|\bnew\s+(?:{names})\b"
            rf"|\b(?:auto\s+(?P<made>\w+)\s*=\s*)?(?:std::)?make_(?:unique|shared)\s*<\s*(?:{names})\s*>{made_args}"
            rf"|\b(?:public|protected|private)\s+(?:{names})\b")


# Each spelling: its name in the findings, and the pattern over the code without comments
# and literals.
SPELLINGS = [
    ("QFile", made(["QFile"], by_handle_ok=True)),
    ("QSaveFile", made(["QSaveFile"])),
    ("QLockFile", made(["QLockFile"])),
    ("QTemporaryFile", made(["QTemporaryFile"])),
    ("QSettings", made(["QSettings"])),
    ("QLibrary", made(["QLibrary", "QPluginLoader"])),
    ("QTranslator", made(["QTranslator"])),
    ("QPdfWriter", made(["QPdfWriter", "QTextDocumentWriter"])),
    ("setFileName", r"(?:\.|->)\s*setFileName\s*\("),
    ("setOutputFileName", r"(?:\.|->)\s*setOutputFileName\s*\("),
    # Qt's rename copies the file through plain opens where the system's rename fails.
    ("QFile::rename", r"\bQFile::rename\b"),
    ("QFile::copy", r"\bQFile::copy\b"),
    ("QFile::resize", r"\bQFile::resize\b"),
    ("QFile::moveToTrash", r"\bQFile::moveToTrash\b"),
    ("image from a path", rf"\b(?:QImage|QPixmap|QIcon|QBitmap|QMovie|QSvgRenderer|QImageReader|QImageWriter)"
                          rf"(?:\s+\w+)?\s*[({{]\s*{PATH_ARG}"),
    ("image load or save", rf"\b\w*(?i:image|pixmap|icon|picture|bitmap)\w*\s*(?:\.|->)\s*(?:load|save)\s*\(\s*{PATH_ARG}"),
    ("QIcon::addFile", r"(?:\.|->)\s*addFile\s*\("),
    ("addApplicationFont", r"\baddApplicationFont\s*\("),
    ("mimeTypeForFile", r"\bmimeTypeForFile\s*\("),
    ("process stream from a file", r"(?:\.|->)\s*setStandard(?:Input|Output|Error)File\s*\((?!\s*QProcess::nullDevice\s*\(\s*\)\s*\))"),
    ("browser load of a local file", r"\b(?:load|setUrl)\s*\(\s*QUrl::fromLocalFile\b"),
    # A text document opens the pictures and style sheets its text names by their names, unless
    # the door's provider answers first; a text browser loads its pages by their names.
    ("text document's own loading", r"\bset(?:Default)?ResourceProvider\s*\(|\bloadResource\s*\(|\bQTextBrowser\b"),
    # A rich text opens the pictures and style sheets it names by their names, with a plain
    # open: a label shows its text as it stands (PlainLabels.cpp) unless set back to rich text,
    # and a tooltip is rich text, so what it shows is escaped first (ToolTipHtml).
    ("rich text label", r"\bsetTextFormat\s*\(\s*Qt::(?!PlainText\b)"),
    ("tooltip of unescaped text", r"\b(?:setToolTip|setWhatsThis|QToolTip::showText)\s*\((?![^;]*\bToolTipHtml\s*\()"
                                  r"|\bQt::(?:ToolTip|WhatsThis)Role\b"),
    # A style sheet opens the pictures its url(...) names by their names.
    ("style sheet", r"\bsetStyleSheet\s*\("),
    ("stream", r"\bstd::(?:basic_)?(?:w?i|w?o|w?)?f(?:stream|ilebuf)\b|\b(?:i|o)?fstream\b|\bbasic_filebuf\b"),
    ("open", r"(?<![\w.>:$])(?:::\s*)?(?:open|open64|openat|openat2|creat|creat64|name_to_handle_at)\s*\("),
    ("fopen", r"\b(?:std::)?(?:fopen|fopen64|freopen|tmpfile|mkstemp|mkostemp|mkstemps|mkostemps|tmpnam|tempnam)\s*\("),
    ("mmap", r"(?<![\w.>])(?:::\s*)?mmap(?:64)?\s*\("),
    ("truncate", r"(?<![\w.>])(?:::\s*)?truncate(?:64)?\s*\("),
    ("dlopen", r"\bdl(?:m)?open\s*\("),
    ("libxml2 file", r"\b(?:xml|html)\w*(?:File|Filename|FileName|URL|Url)\w*\s*\(|\bxml(?:Read|Parse|Recover)Doc\w*\s*\("
                     r"|\bxmlSAXUserParseFile\b|\bxmlLoad\w*\s*\("
                     r"|\b(?:xmlSchema|xmlRelaxNG|xmlSchematron)NewParserCtxt\s*\(|\bxsltParseStylesheetFile\s*\("),
    ("libxml2 options that open a document's names",
     r"\b(?:XML_PARSE_DTDLOAD|XML_PARSE_NOENT|XML_PARSE_DTDVALID|XML_PARSE_XINCLUDE|XML_PARSE_DTDATTR)\b"
     r"|\bxmlXInclude\w*\s*\(|\bxmlSubstituteEntitiesDefault\s*\(|\bxmlLoadExtDtdDefaultValue\b"),
    ("libharu file", r"\bHPDF_(?:SaveToFile|Load\w*FromFile\w*|AttachFile|LoadICCFromFile)\s*\("),
    ("libpng file", r"\bpng_(?:init_io|image_begin_read_from_file|image_write_to_file)\s*\("),
    ("zlib file", r"\bgzopen(?:64|_w)?\s*\("),
    # FreeType and fontconfig open a font by its name.
    ("font file", r"\b(?:FT_New_Face|FcConfigAppFontAddFile|FcConfigAppFontAddDir|FcFreeTypeQuery)\s*\("),
    # Qt's file and colour dialogs read Qt's settings file by its name when they are made (the
    # colour dialog's custom and standard colours too) and write it under Qt's lock when they
    # close: they are made by MakeQtDialog (core/util/QtDialogSettings.h), after its look.
    ("Qt dialog", made(["QFileDialog", "QColorDialog"])
     + r"|\bQFileDialog::(?:get\w+|saveFileContent)\s*\("
     + r"|\bQColorDialog::(?:getColor|customColor|setCustomColor|standardColor|setStandardColor)\s*\("),
]
SPELLINGS = [(name, re.compile(pattern)) for name, pattern in SPELLINGS]

# A file object made beside the door and then opened by it: the door looks at the name.
OPENED_BY_DOOR = r"\b(?:OpenSaveFile|OpenFileToWrite)\s*\(\s*\*?\s*{}\b"
# The program's resources, compiled into it: a name that starts with ":/".
RESOURCE = re.compile(r"^[^;]*?[({]\s*(?:QStringLiteral\s*\(\s*|QString\s*\(\s*|QLatin1String\s*\(\s*)?u?\":/")
# A style sheet given as the program's own text, which names no file.
LITERAL_ARGUMENT = re.compile(r"\s*(?:QStringLiteral\s*\(\s*|QLatin1String\s*\(\s*)?u?\"[^\"]*\"[\s)]*$")
# Memory that no file stands behind.
ANONYMOUS = re.compile(r"\bMAP_ANON(?:YMOUS)?\b")


def block_end(code, start):
    """Where the block that holds the position ends (its closing brace), or the text's end."""
    depth = 0
    for position in range(start, len(code)):
        if code[position] == "{":
            depth += 1
        elif code[position] == "}":
            depth -= 1
            if depth < 0:
                return position
    return len(code)


def exempt(name, match, code, original):
    """Whether the call opens no name beside the door, as its own text shows: a resource, an
    anonymous mapping, or an object that the door opens further on in the same block."""
    end = code.find(";", match.start())
    statement = original[match.start():len(code) if end < 0 else end]
    if name == "mmap":
        return bool(ANONYMOUS.search(statement))
    if name == "style sheet":
        return bool(LITERAL_ARGUMENT.match(code, match.end(), len(code) if end < 0 else end)) and "url(" not in statement
    if RESOURCE.search(statement):
        return True
    groups = match.groupdict()
    variable = groups.get("object") or groups.get("made")
    if not variable:
        return False
    door = re.compile(OPENED_BY_DOOR.format(re.escape(variable)))
    return door.search(code, match.end(), block_end(code, match.end())) is not None


# The calls outside the door that are safe where they stand: (file, spelling, a text of the
# call's statement, from the start of its line to its ';', why). Each must match a call; one
# that no longer does is a finding too.
ALLOWED = [
    # Files the program makes as new: created exclusively, a name that is taken (a link, a pipe)
    # is refused by the system, never followed nor opened.
    ("src/core/util/FileUtils.cpp", "QFile", "QFile file(path);",
     "MakeTempFileName: created exclusively (NewOnly) under a random name, readable by its owner only"),
    ("src/core/util/Ini.cpp", "QFile", "QFile to(copy);",
     "the settings' side copy: created exclusively (NewOnly) under a side name of this process"),
    ("src/core/util/Ini.cpp", "QFile", "QFile empty(side);",
     "the settings' empty side file: created exclusively (NewOnly) under a side name of this process"),
    ("src/core/app/WriteJournal.cpp", "open", "O_WRONLY | O_CREAT | O_EXCL",
     "the write journal: created exclusively, without following a link, under a side name of this process"),
    ("src/gui/ui/browser/Browser.cpp", "QTemporaryFile", "make_unique<QTemporaryFile>",
     "a page too large for the engine: Qt's temporary file, created exclusively under a random name"),
    ("src/gui/ui/browser/Browser.cpp", "browser load of a local file", "load(QUrl::fromLocalFile(file->fileName()))",
     "the engine loads the temporary file this program has just made and written"),
    # Settings: Qt's store reads by name what the door looked at first.
    ("src/core/util/Ini.cpp", "QSettings", "class CSettingsFile : public QSettings",
     "the settings store: made on the program's settings file after SettingsFileDamageAt read it through the "
     "door, next to the organisation's file once the door read it (OpenStore), on side names the door checked "
     "(OpenAnew), or in memory; the machine-wide files it reads as well lie in the system's configuration "
     "folder, which only the administrator writes"),
    ("src/core/app/ProgramSettings.cpp", "QSettings", "QSettings::SystemScope",
     "the machine-wide default language: the system's configuration folder (/etc/xdg), which only the "
     "administrator writes"),
    # The crash handler runs in a signal handler, where the door's calls may not: each of its opens
    # waits for nothing and follows no link of anyone's.
    ("src/core/app/crash/CrashFolder.cpp", "open", "O_RDONLY | O_DIRECTORY | O_NOFOLLOW",
     "the crash's folder, made by mkdir just before: a folder only, no link followed"),
    ("src/core/app/crash/CrashFolder.cpp", "open", "O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK",
     "the crash files, created as new in the crash's own folder without following a link or waiting"),
    ("src/core/app/crash/CrashMemory.cpp", "open", "open(\"/proc/self/maps\"",
     "the kernel's list of this process's mappings, read into a fixed buffer"),
    ("src/core/app/crash/CrashMemory.cpp", "open", "open(path, O_RDONLY | O_CLOEXEC)",
     "ReadProcFile: the kernel's own /proc files by their fixed names, read into a fixed buffer"),
    ("src/core/app/crash/CrashReport.cpp", "open", "open(\"/dev/null\"",
     "the system's null device, the report program's standard streams"),
    ("src/core/app/crash/CrashReport.cpp", "open", "open(programPath.constData()",
     "the running program's own file, digested on a thread that may outlive the door's texts: opened "
     "without waiting, a regular file only, no more than MD5_FILE_MAX_BYTES, as the door does"),
    ("src/core/app/crash/CrashReport.cpp", "QSettings", "/etc/os-release",
     "the system's description of itself, which only the administrator writes"),
    ("src/gui/ui/dialogs/SparkFileDialog.h", "Qt dialog", "class CSparkFileDialog : public QFileDialog",
     "the program's file dialog: its constructor takes the pass that only MakeQtDialog gives, after the look "
     "at Qt's settings file"),
    ("src/gui/ui/dialogs/SparkFileDialog.cpp", "Qt dialog", ": QFileDialog(parent)",
     "the base of the program's file dialog, which is made only with MakeQtDialog's pass"),
    # What the program's installation holds and the system's own folders.
    ("src/core/config/vectorparam/VectorParamLibrary.h", "QLibrary", "QLibrary m_library;",
     "the vector parametrisation's plug-in, loaded from the program's own folder only (QuorvalentApp.cpp)"),
    ("src/core/config/vectorparam/VectorParamLibrary.cpp", "setFileName", "m_library.setFileName(path);",
     "the vector parametrisation's plug-in, loaded from the program's own folder only (QuorvalentApp.cpp)"),
    ("src/gui/config/Workflows.cpp", "QLibrary", "QLibrary module(",
     "the program's own workflow module, by its full path in the program's folder"),
    ("src/core/util/QtTranslations.cpp", "QTranslator", "make_unique<QTranslator>",
     "Qt's own translations, from the system's Qt folder"),
    ("src/core/util/LangStrings.cpp", "QFile", "QFile f(file);",
     "the German string tables among the program's resources (:/strings), compiled into it"),
    ("src/core/pdf/PdfDocument.cpp", "libharu file", "HPDF_LoadTTFontFromFile",
     "the font file fontconfig chose, which FindFontFile looked at through the door (a regular file within "
     "FONT_FILE_MAX_BYTES); libharu reads fonts only from a file"),
    ("src/core/util/FileUtils.cpp", "QFile::moveToTrash", "QFile::moveToTrash(path)",
     "Qt moves the file by the system's rename and makes its note in the trash exclusively (NewOnly)"),
    # A device by design.
    ("src/core/meter/modbus/MbSerialLink.cpp", "open", "O_RDWR | O_NOCTTY | O_NONBLOCK",
     "a serial port is a device: opened without waiting and without becoming the controlling terminal, "
     "then refused unless it is a terminal device"),
    # Opened as the door opens: without waiting, without following a link, checked on the handle.
    ("src/core/app/WriteJournal.cpp", "open", "O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW",
     "a kept write journal: opened without waiting or following a link, checked on its handle "
     "(CheckOpenFile) and read no further than JOURNAL_MAX_BYTES"),
    # No file at all.
    ("src/gui/widgets/chart/ChartColumnRuns.cpp", "open", ", e.row);",
     "the chart's own lambda named open, which opens a run of columns"),
    # Tools that stand apart from the program.
    ("tools/catgen/catgen.cpp", "QSaveFile", "QSaveFile target(",
     "a build tool: the build runs it on the files of the source and build folders"),
    ("tools/catgen/catgen.cpp", "QFile", "QFile source(",
     "a build tool: the build runs it on the files of the source and build folders"),
    ("tools/manualgen/manualgen.cpp", "QFile", "QFile file(path);",
     "a build tool: the build runs it on the manual's chapters in the source folder"),
    ("tools/manualgen/manualgen.cpp", "image from a path", "const QImage image(source);",
     "a build tool: the manual's pictures in the source folder"),
    ("tools/manualgen/manualgen.cpp", "QPdfWriter", "QPdfWriter writer(part);",
     "a build tool: the manual it writes into the build folder"),
    ("tools/manualgen/manualgen.cpp", "QFile::rename", "QFile::rename(part, out)",
     "a build tool: the manual it wrote into the build folder"),
    ("tools/usm-sim/SimCatalogue.cpp", "QFile", "QFile file(path);",
     "the meter simulator, a test peer that links nothing of the program: the catalogue its command line names"),
    ("tools/usm-sim/SimRegisterMap.cpp", "QFile", "QFile file(path);",
     "the meter simulator, a test peer that links nothing of the program: the register map its command line names"),
    ("tools/usm-sim/SimServer.cpp", "open", "O_RDWR | O_NOCTTY | O_NONBLOCK",
     "the meter simulator's serial port, a device by design: opened without waiting"),
]


def findings(path):
    """(line number, spelling, the line, the call's statement with its white space made single
    blanks) of each call."""
    original = path.read_text(encoding="utf-8", errors="replace")
    code = blank_comments_and_strings(original)
    lines = original.split("\n")
    found = []
    for name, pattern in SPELLINGS:
        for match in pattern.finditer(code):
            if exempt(name, match, code, original):
                continue
            number = code.count("\n", 0, match.start()) + 1
            start = code.rfind("\n", 0, match.start()) + 1
            end = code.find(";", match.start())
            statement = " ".join(original[start:len(code) if end < 0 else end + 1].split())
            found.append((number, name, lines[number - 1].strip(), statement))
    return sorted(set(found))


def allowed_entry(relative, name, statement):
    for index, (file, spelling, fragment, _why) in enumerate(ALLOWED):
        if file == relative and spelling == name and fragment in statement:
            return index
    return None


def check(root):
    root = pathlib.Path(root)
    problems = []
    used = set()
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            relative = path.relative_to(root).as_posix()
            if relative in DOOR:
                continue
            for number, name, text, statement in findings(path):
                entry = allowed_entry(relative, name, statement)
                if entry is not None:
                    used.add(entry)
                    continue
                problems.append(
                    f"{relative}:{number}: {name} opens a file by its name beside the door: {text}\n"
                    f"    read through core/util/ReadableFile.h (OpenFileToRead, ReadFileInParts), save through "
                    f"core/util/SaveFile.h, make new files through core/util/NewFile.h, lock through "
                    f"core/util/LockFile.h, make Qt's dialogs through core/util/QtDialogSettings.h; where the call is safe as it stands, add it to ALLOWED in "
                    f"tests/structure/check_file_opens.py as (\"{relative}\", \"{name}\", <a text of its statement>, "
                    f"<why it is safe>)")
    for index, (file, spelling, fragment, _why) in enumerate(ALLOWED):
        if index not in used:
            problems.append(f"{file}: the allowed {spelling} call with {fragment!r} is no longer there: "
                            f"remove its entry from ALLOWED in tests/structure/check_file_opens.py, or correct its "
                            f"text where the line changed")
    return problems


def main(argv):
    if len(argv) != 1:
        print(__doc__)
        return 2
    problems = check(argv[0])
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} finding(s): every file the program opens by its name passes the door")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

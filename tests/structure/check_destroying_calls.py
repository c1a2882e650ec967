#!/usr/bin/env python3
"""The check of the destroying calls: every call in the program and its tools that deletes,
replaces or empties a file (a remove, a rename, a move to the trash, a whole save over, an open
that empties, a truncation; Qt's, the C library's, the system's, std::filesystem's and the
program's own helpers that do one of them on a name their caller gives) is the one call an
allowance of ALLOWED names (file, function, callee), either with the row of the table of acts
(src/core/util/UserActs.h) whose pass the function asks or takes, or with the reason why it
destroys nothing the program keeps (src/core/app/OwnFiles.h): a file made as new, a file kept
aside, a file the user named that the own-files list let through, a temporary of the program's
own, the program's own file written by the act that keeps it, or a build tool's output.

An allowance with an act row holds only where the function names that row (MayAct<EAct::X>,
MayActOrTell<EAct::X> or a CActPass<EAct::X> it takes); each allows one call, and an allowance
that allows nothing is a finding. In a helper of HELPERS the calls stand for its callers, whose
every call of it is judged as a destroying call.

The calls are read as the compiler reads them (clang_calls.py), after macros, aliases,
templates and overloads; a callee named but not called (its address taken, given to std::bind,
std::invoke or a thread, kept in a variable) is judged as a call whose arguments are unseen, and a
writer made by a template on a file's name (std::make_unique<QPdfWriter>(name)) as its
construction.

Usage: check_destroying_calls.py <source root> <compile_commands.json>   (checks <root>/src and
<root>/tools; prints each finding and each allowance that allows nothing; exit code 1 when
there is one)
"""
import collections
import os
import re
import sys

import clang_calls
from check_file_opens import NAME_TYPE, NAMED as NAMED_RULE, as_system_call, classes, made_by_template, types_pattern

FOLDERS = ["src", "tools"]
ACTS_HEADER = "src/core/util/UserActs.h"

EVERY = "every"
# Open modes: Qt's WriteOnly empties the file unless it is kept by Append, ReadOnly or NewOnly;
# the program's OpenFileToWrite empties it only with Truncate; a mode not spelt out may do either.
MODE_KEEPS = re.compile(r"\b(?:Append|ReadOnly|ReadWrite|NewOnly)\b")


def qt_open_empties(args):
    mode = args[0] if args else ""
    if "QIODevice" not in mode and "OpenMode" not in mode and "Only" not in mode and "Truncate" not in mode:
        return bool(mode)
    return "Truncate" in mode or ("WriteOnly" in mode and not MODE_KEEPS.search(mode))


def qt_open_on_name_empties(args):
    """QFile::open(handle, mode) opens what is already open: it empties nothing."""
    return len(args) == 1 and qt_open_empties(args)


def own_open_empties(args):
    mode = args[1] if len(args) > 1 else ""
    return "Truncate" in mode or not re.search(r"\bQIODevice\b", mode)


def c_open_empties(args):
    return any(re.search(r"\bO_TRUNC\b", a) for a in args)


def fopen_empties(args):
    """fopen's mode "w" or "w+" empties the file; a mode not spelt out may."""
    mode = args[1] if len(args) > 1 else ""
    literal = re.fullmatch(r'"([^"]*)"', mode)
    return literal is None or "w" in literal.group(1)


def copy_over(args):
    return not args or any(re.search(r"\b(?:overwrite_existing|update_existing)\b", a) for a in args[2:]) \
        or len(args) > 2 and not re.search(r"copy_options", " ".join(args[2:]))


def stream_empties(args):
    """An output stream opened on a name empties the file unless its mode keeps it (app, in)."""
    mode = " ".join(args[1:2])
    return bool(args) and ("trunc" in mode or not re.search(r"\b(?:app|in)\b", mode))


def fstream_empties(args):
    mode = " ".join(args[1:2])
    return "trunc" in mode or (re.search(r"\bout\b", mode) is not None and not re.search(r"\b(?:app|in)\b", mode))


def named(params):
    return bool(params) and bool(NAME_TYPE.match(params[0]))


def output_file_empties(args):
    """Qt's output file of a process is emptied unless it is appended to."""
    return not (len(args) > 1 and "Append" in args[1]) and not (args and args[0].startswith("QProcess :: nullDevice ("))


# Those whose rule takes the callee's parameter types as well: a file is written over only where
# the first parameter is a file's name.
NAMED_ONLY = {"QImage::save", "QPixmap::save", "QImageWriter::QImageWriter", "QPdfWriter::QPdfWriter",
              "QTextDocumentWriter::QTextDocumentWriter", "QPicture::save"}

DESTROYS = {
    # Qt.
    "QFile::remove": EVERY, "QFile::rename": EVERY, "QFile::moveToTrash": EVERY, "QFile::resize": EVERY,
    "QFileDevice::resize": EVERY, "QSaveFile::commit": EVERY,
    "QDir::remove": EVERY, "QDir::removeRecursively": EVERY, "QDir::rmdir": EVERY, "QDir::rmpath": EVERY,
    "QDir::rename": EVERY,
    "QFile::open": qt_open_on_name_empties, "QFileDevice::open": qt_open_on_name_empties,
    "QIODevice::open": qt_open_empties,
    # std::filesystem.
    "std::filesystem::remove": EVERY, "std::filesystem::remove_all": EVERY, "std::filesystem::rename": EVERY,
    "std::filesystem::resize_file": EVERY, "std::filesystem::copy_file": copy_over,
    "std::filesystem::copy": copy_over,
    # The C library and the system.
    "remove": EVERY, "rename": EVERY, "renameat": EVERY, "renameat2": EVERY, "unlink": EVERY, "unlinkat": EVERY,
    "rmdir": EVERY, "truncate": EVERY, "truncate64": EVERY, "ftruncate": EVERY, "ftruncate64": EVERY,
    "creat": EVERY, "creat64": EVERY, "fopen": fopen_empties, "fopen64": fopen_empties, "freopen": fopen_empties,
    "open": c_open_empties, "open64": c_open_empties, "openat": lambda args: c_open_empties(args[1:]),
    "openat64": lambda args: c_open_empties(args[1:]),
    # C++ streams.
    "std::basic_ofstream::basic_ofstream": stream_empties, "std::basic_ofstream::open": stream_empties,
    "std::basic_fstream::basic_fstream": fstream_empties, "std::basic_fstream::open": fstream_empties,
    "std::basic_filebuf::open": fstream_empties,
    # Writers that save a whole file over the name they are given.
    "QImage::save": EVERY, "QPixmap::save": EVERY, "QImageWriter::QImageWriter": EVERY,
    "QImageWriter::setFileName": EVERY, "QPdfWriter::QPdfWriter": EVERY,
    "QTextDocumentWriter::QTextDocumentWriter": EVERY, "QTextDocumentWriter::setFileName": EVERY,
    "QPrinter::setOutputFileName": EVERY, "QProcess::setStandardOutputFile": output_file_empties,
    "QProcess::setStandardErrorFile": output_file_empties,
    "xmlSaveFile": EVERY, "xmlSaveFormatFile": EVERY, "xmlSaveFileEnc": EVERY, "xmlSaveFormatFileEnc": EVERY,
    "xmlSaveToFilename": EVERY, "htmlSaveFile": EVERY, "htmlSaveFileEnc": EVERY, "htmlSaveFileFormat": EVERY,
    "HPDF_SaveToFile": EVERY, "png_image_write_to_file": EVERY, "gzopen": fopen_empties, "gzopen64": fopen_empties,
    "QPicture::save": EVERY, "QSvgGenerator::setFileName": EVERY,
    # A command can delete any file: a shell, a program by its name, and the system's own.
    "QProcess::start": EVERY, "QProcess::startDetached": EVERY, "QProcess::startCommand": EVERY,
    "QProcess::execute": EVERY, "QProcess::open": EVERY,
    "system": EVERY, "popen": EVERY, "execl": EVERY, "execlp": EVERY, "execle": EVERY, "execv": EVERY,
    "execvp": EVERY, "execvpe": EVERY, "execve": EVERY, "execveat": EVERY, "posix_spawn": EVERY,
    "posix_spawnp": EVERY,
}
DESTROYS["syscall"] = as_system_call(DESTROYS)
# The classes whose construction on a file's name writes over it, when a template makes them
# (std::make_unique<QPdfWriter>(name)): its arguments are not seen, so every one on a name.
WRITERS = {made: NAMED_RULE for made in classes(DESTROYS)}

# The program's own helpers that delete, replace or empty the file their caller names: their
# own calls stand for their callers, each of whose calls is judged as such a call.
HELPERS = {
    "RenameFile": ("src/core/util/FileUtils.cpp", EVERY),
    "DeleteToRecycleBin": ("src/core/util/FileUtils.cpp", EVERY),
    "CommitSaveFile": ("src/core/util/SaveFile.cpp", EVERY),
    "SaveWholeFile": ("src/core/util/SaveFile.cpp", EVERY),
    "OpenFileToWrite": ("src/core/util/SaveFile.cpp", own_open_empties),
    "SaveUtf8File": ("src/core/util/TextFile.cpp", EVERY),
    "SaveUtf16File": ("src/core/util/TextFile.cpp", EVERY),
    "XmlSaveFile": ("src/core/util/XmlFile.cpp", EVERY),
    "SaveImageFile": ("src/core/ui/images/ImageFile.cpp", EVERY),
    "PdfSaveToFile": ("src/core/pdf/PdfOutput.cpp", EVERY),
}

# The reasons why a call destroys nothing the program keeps.
NEW = "a file made as new"
ASIDE = "a file kept aside"
NAMED = "a file the user named, which the own-files list let through (MayWriteNamedFile)"
TEMPORARY = "a temporary of the program's own"
KEEPER = "the program's own file, written by the act that keeps it"
TRASHED = "a file moved to the trash, where the user takes it back"
TOOL = "a tool apart from the program"
PROGRAM = "a program started by its fixed name on a word it is given, which deletes nothing the program keeps"
REASONS = (NEW, ASIDE, NAMED, TEMPORARY, KEEPER, TRASHED, TOOL, PROGRAM)


def act(row):
    """An allowance by the row of the table of acts whose pass the function asks or takes."""
    return ("act", row)


# The destroying calls: (file, function, callee, act(row) or (reason, why)). Each allows one call.
ALLOWED = [
    # Acts of the table.
    ("src/core/app/MeterHistory.cpp", "CAppCore::DeleteHistoryFile", "DeleteToRecycleBin", act("HistoryDelete")),
    ("src/gui/config/ParCheckMenu.cpp", "MakeReference", "SaveUtf8File", act("NewParameterFile")),
    # The program's own files, written by what keeps them.
    ("src/core/app/MeterHistory.cpp", "CAppCore::GetHistoryPath", "RenameFile",
     (KEEPER, "the meter history moved from its earlier place into the settings folder, never over a file there")),
    ("src/core/app/WriteJournal.cpp", "CWriteJournal::Open", "QFile::remove",
     (KEEPER, "a write journal this process could not begin: its own, with no write in it")),
    ("src/core/app/WriteJournal.cpp", "CWriteJournal::Close", "QFile::remove",
     (KEEPER, "the write journal, once every write it holds is in the history")),
    ("src/core/app/WriteJournal.cpp", "CWriteJournal::End", "ftruncate",
     (KEEPER, "the write journal emptied once every write it holds is in the history")),
    ("src/core/app/WriteJournal.cpp", "TakeInterruptedWrites", "QFile::remove",
     (KEEPER, "a kept write journal, once its writes are in the history")),
    ("src/core/config/workflow/WorkflowFiles.cpp", "InstallShippedWorkflows", "SaveWholeFile",
     (KEEPER, "the workflow copies, made again from the program's own workflows")),
    ("src/core/meter/catalogue/CatalogueCache.cpp", "CMatrixCatalogue::WriteCache", "SaveWholeFile",
     (KEEPER, "the catalogue cache, made again from the catalogue")),
    ("src/core/meter/usm/MeterFiles.cpp", "MoveMeterFile", "RenameFile",
     (KEEPER, "a meter's own file following its meter's rename or move; never over a file (RenameFile), and a file "
              "in the way is kept aside first")),
    ("src/core/meter/usm/MeterFiles.cpp", "CIspRenumber::WriteInto", "XmlSaveFile",
     (KEEPER, "a shared file's save (WriteSharedFile): under its lock, with only this program's changes put in")),
    ("src/core/meter/usm/RefValues.cpp", "CRefValues::WriteInto", "SaveWholeFile",
     (KEEPER, "a shared file's save (WriteSharedFile): under its lock, with only this program's changes put in")),
    ("src/core/util/SharedXmlFile.cpp", "CSharedXmlChanges::WriteInto", "XmlSaveFile",
     (KEEPER, "a shared file's save (WriteSharedFile): under its lock, with only this program's changes put in")),
    ("src/core/util/Ini.cpp", "CIni::WriteInto", "SaveWholeFile",
     (KEEPER, "a shared file's save (WriteSharedFile): under its lock, with only this program's changes put in")),
    ("src/core/tables/recording/CsvRecordFile.cpp", "CCsvRecordFile::WriteLine", "QFile::resize",
     (KEEPER, "a recording cut back to its whole lines after a failed write: the part of a line it just wrote")),
    ("src/gui/app/AppSites.cpp", "CQuorvalentApp::SaveSiteFile", "XmlSaveFile",
     (KEEPER, "the site file, saved by the change of the site that keeps it; the export's target is asked of the "
              "own-files list (DlgUsmSettings::OnExport)")),
    ("src/gui/app/AppSites.cpp", "CQuorvalentApp::RenameSite", "RenameFile",
     (KEEPER, "the site's file following the site's rename, never over a file (RenameFile)")),
    ("src/gui/app/AppSites.cpp", "CQuorvalentApp::RenameSite", "RenameFile",
     (KEEPER, "the site's file given back its name when the site list refused the rename")),
    ("src/gui/app/sites/SiteTree.cpp", "CSiteTree::RenameItem", "RenameFile",
     (KEEPER, "the site's file following the site's rename in the site selector, never over a file (RenameFile)")),
    ("src/gui/app/sites/SiteTree.cpp", "CSiteTree::RenameItem", "RenameFile",
     (KEEPER, "the site's file given back its name when the rename was refused")),
    ("src/gui/app/WindowConfig.cpp", "CQuorvalentApp::SaveWindowConfig", "XmlSaveFile",
     (NAMED, "the window layout: a file the user chose (ChooseWindowConfigFile asks the own-files list)")),
    # Moved to the trash.
    ("src/gui/app/sites/SiteTree.cpp", "CSiteTree::DeleteItem", "DeleteToRecycleBin",
     (TRASHED, "the site removal of the site selector, asked of the user; an act with no row: the selector runs "
               "before any login")),
    # Kept aside.
    ("src/core/util/FileUtils.cpp", "KeepFileAside", "RenameFile",
     (ASIDE, "moved aside under a name nothing holds, never over an earlier copy")),
    # Files made as new, or named by the user and let through by the own-files list.
    ("src/core/util/NewFile.cpp", "CNewFile::~CNewFile", "QFile::remove",
     (NEW, "a file this made exclusively a moment ago and that its writer did not keep")),
    ("src/core/config/curvecorr/PointFile.cpp", "SavePointFile", "SaveUtf16File",
     (NAMED, "the points file the user chose (ChoosePointFile)")),
    ("src/core/config/parsets/ParProtCore.cpp", "CParProtCore::Save", "SaveUtf8File",
     (NAMED, "the parameter report the user chose (CParProt::SaveReport), or a temporary of the parameter check")),
    ("src/core/config/parsets/ParReportPdf.cpp", "CParProtCore::WritePdf", "PdfSaveToFile",
     (NAMED, "the parameter report the user chose (CParProt::SaveReport)")),
    ("src/core/config/templates/TemplateFile.cpp", "WriteTemplate", "SaveUtf16File",
     (NAMED, "the report template: the Report editor's Save (SaveTemplateFile, with its act's pass, asked "
             "with the own-files list in CDlgEditProt::OnSave), or a temporary of its test")),
    ("src/core/config/templates/TemplatePdf.cpp", "WriteTemplatePdf", "PdfSaveToFile",
     (NAMED, "the report the user named (CParProt::RunTemplate), or a temporary of the editor's test")),
    ("src/core/config/vectorparam/VectorParamFiles.cpp", "Save", "SaveUtf8File",
     (NEW, "the vector parametrisation's files of the write, made as new (CDlgVectorParam::CreateNewFile)")),
    ("src/core/inspection/report/PdfInspectionReport.cpp", "CPdfInspectionReport::Write", "PdfSaveToFile",
     (NAMED, "the inspection report the user named (CreateOutput)")),
    ("src/core/meter/catalogue/CatalogueExport.cpp", "CMatrixCatalogue::ExportTexts", "CommitSaveFile",
     (NAMED, "the export file the command line names (ExportCatalogueText)")),
    ("src/core/meter/raw/RawDataFile.cpp", "SaveRawDataFile", "SaveWholeFile",
     (NAMED, "the raw-data file the user named or one made as new (CWidgetPERawData::SaveRawDataFile)")),
    ("src/core/tables/log/LogData.cpp", "CLogData::WriteFile", "CommitSaveFile",
     (NEW, "the inspection's log, made as new (CreateOutput)")),
    ("src/core/tables/logbook/HistoryPdf.cpp", "WriteHistoryPdf", "PdfSaveToFile",
     (NAMED, "the export file the user chose (CGridLogs::ExportText)")),
    ("src/core/tables/logbook/LogExport.cpp", "WriteLogExport", "SaveWholeFile",
     (NAMED, "the export file the user chose (CGridLogs::ExportText)")),
    ("src/core/tables/recording/CsvRecordFile.cpp", "CCsvRecordFile::Open", "OpenFileToWrite",
     (NAMED, "the recording the user named (CGridValues::StartRecordingTo) or one made as new")),
    ("src/gui/config/DlgParWriter.cpp", "CDlgParWriter::SaveErrorFile", "SaveUtf8File",
     (NAMED, "the error file the user named (CDlgParWriter::PrepareFileMode)")),
    ("src/gui/config/curvecorr/DlgKennKorrPoints.cpp", "CDlgKennKorr::ExportChartImage", "SaveImageFile",
     (NAMED, "the picture the user chose (ChooseExportFile), or the report's temporary chart")),
    ("src/gui/widgets/chart/ChartOutput.cpp", "CChart::ExportJpeg", "SaveImageFile",
     (NAMED, "the picture the user chose (ChooseExportFile)")),
    ("src/gui/widgets/plot/WidgetPEPlotCursor.cpp", "CWidgetPEPlot::WriteCsv", "SaveWholeFile",
     (NAMED, "the export file the user chose (ChooseExportFile)")),
    ("src/gui/widgets/trend/TrendExport.cpp", "ExportTrendPdf", "PdfSaveToFile",
     (NAMED, "the export file the user chose (ChooseExportFile)")),
    # Temporaries of the program's own.
    ("src/core/config/ParCheck.cpp", "CParCheck::ReadCurrent", "QFile::remove",
     (TEMPORARY, "the meter's parameters read into a file of MakeTempFileName, when the read failed")),
    ("src/core/config/ParCheck.cpp", "CParCheck::ReadCurrent", "QFile::remove",
     (TEMPORARY, "the meter's parameters read into a file of MakeTempFileName, once compared")),
    ("src/core/config/templates/TemplateRenderer.cpp", "CTemplateRenderer::~CTemplateRenderer", "QFile::remove",
     (TEMPORARY, "the report's chart picture, a file of MakeTempFileName")),
    ("src/core/config/templates/TemplateRenderer.cpp", "CTemplateRenderer::RenderCurveImage", "QFile::remove",
     (TEMPORARY, "the report's chart picture, a file of MakeTempFileName, when it could not be drawn")),
    ("src/gui/config/templates/DlgEditProt.cpp", "CDlgEditProt::OnTest", "QFile::remove",
     (TEMPORARY, "the template of the editor's test, a file of MakeTempFileName")),
    ("src/core/meter/dde/DDEServer.cpp", "CDDEServer::Start", "unlink",
     (TEMPORARY, "the DDE server's socket that a gone process left: no running program answers on it")),
    ("src/core/util/FileUtils.cpp", "CheckFileNotOpen", "QFile::remove",
     (TEMPORARY, "the empty file the write probe made where none was")),
    ("src/core/util/Ini.cpp", "CopyForReading", "QFile::remove",
     (TEMPORARY, "the settings' side copy of this process")),
    ("src/core/util/Ini.cpp", "OpenAnew", "QFile::remove",
     (TEMPORARY, "the settings' side file of this process")),
    ("src/core/util/Ini.cpp", "OpenAnew", "QFile::remove",
     (TEMPORARY, "the settings' side file of this process")),
    ("src/core/util/Ini.cpp", "ReadAnew", "QFile::remove",
     (TEMPORARY, "the settings' side file of this process")),
    ("src/core/util/Ini.cpp", "WhyNotWritten", "SaveWholeFile",
     (NEW, "the room probe beside the settings file, under a side name of this process")),
    ("src/core/util/Ini.cpp", "WhyNotWritten", "QFile::remove",
     (TEMPORARY, "the room probe beside the settings file, under a side name of this process")),
    ("src/core/util/Ini.cpp", "CIni::WriteInto", "QFile::remove",
     (TEMPORARY, "the settings' side file of this process")),
    ("src/core/util/Ini.cpp", "CIni::WriteInto", "QFile::remove",
     (TEMPORARY, "the settings' side file of this process")),
    ("src/core/util/Ini.cpp", "CIni::WriteInto", "QFile::remove",
     (TEMPORARY, "the settings' side file of this process")),
    ("src/core/util/Ini.cpp", "CIni::WriteInto", "QFile::remove",
     (TEMPORARY, "the settings' side file of this process")),
    ("src/core/util/Ini.cpp", "CIni::WriteInto", "QFile::remove",
     (TEMPORARY, "the settings' side file of this process")),
    ("src/core/util/IniLeftovers.cpp", "RemoveSettingsLeftovers", "QFile::remove",
     (TEMPORARY, "the settings' side files of processes that are gone")),
    ("src/core/util/SideNames.cpp", "RemoveGoneSideNames", "QFile::remove",
     (TEMPORARY, "what a save of a process that is gone left beside a file under its side name")),
    ("src/core/util/LockFile.cpp", "CLockFile::~CLockFile", "unlink", (TEMPORARY, "the lock this holds")),
    ("src/core/util/LockFile.cpp", "CLockFile::TryOnce", "unlink",
     (TEMPORARY, "the lock this made a moment ago and could not fill")),
    ("src/core/util/OwnerlessLock.cpp", "RemoveLockWhere", "unlink",
     (TEMPORARY, "a lock whose holder is gone")),
    # Programs started apart from this one.
    ("src/core/util/DefaultApp.cpp", "OpenWithDefaultApp", "QProcess::start",
     (PROGRAM, "xdg-open, which shows the one file or URL the user asked to see")),
    ("src/core/app/crash/CrashReport.cpp", "StartReportProgram", "execve",
     (PROGRAM, "the program's own crash report program, by the full path set up at start")),
    # Tools.
    ("tools/catgen/catgen.cpp", "Write", "QSaveFile::commit", (TOOL, "the build's catalogue, in the build folder")),
    ("tools/crash-report/CrashReportFiles.cpp", "SaveCrashReport", "SaveWholeFile",
     (TOOL, "the crash report program: the report the user chose in its save dialog")),
    ("tools/manualgen/manualgen.cpp", "WriteManual", "QPdfWriter::QPdfWriter",
     (TOOL, "the build's manual, written beside it in the build folder")),
    ("tools/manualgen/manualgen.cpp", "WriteManual", "QFile::remove", (TOOL, "the build's manual, in the build folder")),
    ("tools/manualgen/manualgen.cpp", "WriteManual", "QFile::rename", (TOOL, "the build's manual, in the build folder")),
]


def last(name):
    return name.split("::")[-1]


def rule_of(callee, helpers):
    if callee in DESTROYS:
        return DESTROYS[callee]
    if callee in helpers:
        return helpers[callee][1]
    return None


def destroys(call, helpers):
    """Whether the call deletes, replaces or empties a file."""
    if call.kind == "unresolved":
        # A call that only an instantiation resolves, told by the name it calls (and its class's,
        # where the object's class is known).
        return any(call.callee in (c, last(c)) for c in list(DESTROYS) + list(helpers))
    if call.kind not in ("call", "address"):
        return False
    rule = rule_of(call.callee, helpers)
    if rule is None:
        return call.kind == "call" and made_by_template(call, WRITERS)
    if call.callee in NAMED_ONLY and not named(call.params):
        return False
    # A function named but not called is called where no check sees its arguments.
    return rule == EVERY or call.kind == "address" or rule(call.args)


def act_rows(root):
    with open(os.path.join(root, ACTS_HEADER), encoding="utf-8") as f:
        body = re.search(r"enum class EAct\s*\{([^}]*)\}", f.read())
    return set(re.findall(r"\b([A-Z]\w*)\b", body.group(1))) if body else set()


def judge(calls, root, allowed, helpers=None, rows=None):
    """The findings among the calls (already read), against the helpers and the allowances."""
    helpers = HELPERS if helpers is None else helpers
    rows = act_rows(root) if rows is None else rows
    problems = []
    named = collections.defaultdict(set)
    for call in calls:
        if call.kind == "reference" and call.callee.startswith("EAct::"):
            named[(os.path.relpath(call.path, root).replace(os.sep, "/"), call.function)].add(last(call.callee))
    left = collections.Counter((file, function, callee) for file, function, callee, _why in allowed)
    for file, function, callee, why in allowed:
        if why[0] == "act":
            if why[1] not in rows:
                problems.append(f"{file}: the allowance of {callee} in {function} names {why[1]}, which is no row "
                                f"of the table of acts ({ACTS_HEADER})")
            elif why[1] not in named[(file, function)] and os.path.exists(os.path.join(root, file)):
                problems.append(f"{file}: {function} does the destroying call {callee} by the act {why[1]} but asks "
                                f"no pass of it: ask MayAct<EAct::{why[1]}> there or take its CActPass")
        elif why[0] not in REASONS:
            problems.append(f"{file}: the allowance of {callee} in {function} gives no act row and none of the reasons")
    used = collections.Counter()
    for call in calls:
        relative = os.path.relpath(call.path, root).replace(os.sep, "/")
        if not destroys(call, helpers):
            continue
        if call.function in helpers and helpers[call.function][0] == relative:
            used[call.function] += 1
            continue
        key = (relative, call.function, call.callee)
        if left[key] > 0:
            left[key] -= 1
            continue
        problems.append(
            f"{relative}:{call.line}: {call.callee} deletes, replaces or empties a file in "
            f"{call.function or 'file scope'}, with no act that allows it\n"
            f"    do it through the pass of its act (MayAct<EAct::X> or a CActPass<EAct::X> the function takes), or "
            f"keep the old file aside (KeepFileAside) or move it to the trash (DeleteToRecycleBin) instead; then "
            f"add (\"{relative}\", \"{call.function}\", \"{call.callee}\", act(\"X\") or (<reason>, <why>)) to "
            f"ALLOWED in tests/structure/check_destroying_calls.py")
    for helper, (file, _rule) in sorted(helpers.items()):
        if used[helper] == 0:
            problems.append(f"{file}: the helper {helper} destroys nothing there any longer: remove it from HELPERS "
                            f"in tests/structure/check_destroying_calls.py")
    for (file, function, callee), count in sorted(left.items()):
        if count > 0:
            gone = "its file is gone" if not os.path.exists(os.path.join(root, file)) else "it allows no call"
            problems.append(f"{file}: the allowance of {callee} in {function} is no longer needed ({gone}): remove it "
                            f"from ALLOWED in tests/structure/check_destroying_calls.py, or name the call as it "
                            f"now stands")
    return problems


def callees_pattern(helpers, rows):
    names = {last(c) for c in DESTROYS} | set(helpers) | rows
    return r"^(?:{})$".format("|".join(sorted(re.escape(n) for n in names)))


def names_pattern(helpers):
    return r"^(?:{})$".format("|".join(sorted(re.escape(n) for n in set(DESTROYS) | set(helpers))))


def check(root, compile_commands, allowed=None, helpers=None, rows=None):
    root = os.path.realpath(root)
    helpers = HELPERS if helpers is None else helpers
    rows = act_rows(root) if rows is None else rows
    calls, problems = clang_calls.read(compile_commands, [os.path.join(root, f) for f in FOLDERS],
                                       callees_pattern(helpers, rows), types_pattern(WRITERS), names_pattern(helpers))
    return problems + judge(calls, root, ALLOWED if allowed is None else allowed, helpers, rows)


def summary(allowed):
    by = collections.Counter("act row" if why[0] == "act" else why[0] for _f, _fn, _c, why in allowed)
    acts = by.pop("act row", 0)
    return (f"{len(allowed)} destroying calls allowed: {acts} by an act row, {sum(by.values())} by a reason ("
            + ", ".join(f"{count} {reason}" for reason, count in by.most_common()) + ")")


if __name__ == "__main__":
    sys.exit(clang_calls.run_check(sys.argv[1:], __doc__, check,
                                   "a file is deleted, replaced or emptied only by the act that allows it",
                                   lambda: summary(ALLOWED)))

#!/usr/bin/env python3
"""The one place for a meter's files: every file name made of a meter's name is made in
core/meter/usm/MeterFiles.cpp, which reads, writes and renames the files the program keeps per
meter and checks their meter body number. Fails when a source below src/ makes a file name of a
meter's name anywhere else: a meter's name (GetName() of a meter, a meterName, or a variable
that was given one) in one statement with something that makes a file name (FileNameOfName,
MakeValidFileName, the application's dated and new file names, a file-name pattern, the site
file or lock of a name, the settings or user-data folder, a path separator, a file ending).
A name carried in a member (m_...) counts in every function of the file. Also fails when a
kind's ending (".ref.csv", ".par.cfg", "_isp") is written anywhere else, so that a name made
of a parameter of another name is found too, and when a meter takes a new name (SetName) in a
function that does not let its files follow (RenameMeterFiles, MeterFilesFollowName).
Each exception below names one function of one file, the maker it uses there, how many times,
and its reason; one more, another maker or another function is a finding, and so is an
exception used less often than it says.

With the build's compile commands the check also reads the code as the compiler does
(meter_name_flow.py): a meter's name through a getter of any spelling, a reference, a parameter,
a lambda, std::invoke or a record's copy of it that reaches a path or file name. A place the text
already found is judged by the text's exception; each other place by an exception of ALLOWED_CALLS
(file, function, callee, how many times, reason), counted the same way. Prints each place and exits
1 if any.

Usage: check_meter_files.py <src folder> [<tools folder> ...] [--units <compile_commands.json>]
"""
import os
import re
import sys

from source_text import NOT_CODE, blank_comments

ONE_PLACE = "core/meter/usm/MeterFiles.cpp"

# A meter's name: GetName() (of a meter; other classes' names are no file names either), or a
# name that says it holds one.
METER_NAME = re.compile(r"\bGetName\s*\(\s*\)|\b(?:m_)?(?:meter|usm)Name\b")
# Names that carry a meter's name from another file: the values grid hands its caption, which
# begins with its meter's name (CGridValues), to the CSV recording's dialog.
CARRIED = {
    "gui/tables/recording/DlgAufzeichnen.cpp": ["caption"],
}
# What makes a file name of a name.
MAKERS = {
    "FileNameOfName": r"\bFileNameOfName\s*\(",
    "MakeValidFileName": r"\bMakeValidFileName\s*\(",
    "MakeNewFileName": r"\bMakeNewFileName\s*\(",
    "MakeFileName": r"\bMakeFileName\s*\(",
    "DatedFileName": r"\bDatedFileName\s*\(",
    "CNewFileName": r"\bCNewFileName\s*\(",
    "ExpandFileNamePattern": r"\bExpandFileNamePattern\s*\(",
    "ValidateFileNamePattern": r"\bValidateFileNamePattern\s*\(",
    "NextFile": r"\bNextFile\s*\(",
    "GetSiteFilePath": r"\bGetSiteFilePath\s*\(",
    "CreateSiteMutex": r"\bCreateSiteMutex\s*\(",
    "LockPath": r"\bLockPath\s*\(",
    "settings folder": r"\bGet(?:Settings|UserData)Dir\s*\(",
    "filePath": r"\.(?:absoluteF|f)ilePath\s*\(",
    # A lone '/', or one beside a conversion of a format ("%s/%s", "%1/%2").
    "path separator": r"u?'/'|QLatin1Char\s*\(\s*'/'\s*\)|u?\"/\"|u?\"[^\"\n]*(?:%[0-9a-zA-Z]/|/%[0-9a-zA-Z])[^\"\n]*\"",
    # A file opened by the name itself.
    "file opened": r"\b(?:QFile|QSaveFile|CReadableFile|CLockFile)\b\s*(?:\w+\s*)?[({]",
    # A file read, written, moved, removed or looked for by the name (an argument that names a
    # file, see BY_NAME): the program's own file functions, Qt's static ones and a folder's listing by a
    # pattern of the name.
    "file by name": r"\b(?:XmlLoadFile|XmlSaveFile|SaveWholeFile|WriteSharedFile|RenameFile|KeepFileAside"
                    r"|QFile::(?:remove|rename|copy|exists)|QFileInfo::exists)\s*\(",
    "folder listing": r"(?:\.|->)\s*(?:entryList|entryInfoList|setNameFilters)\s*\(",
    "separator": r"\bQDir::(?:separator|toNativeSeparators|cleanPath)\s*\(|\bstd::filesystem::path\b",
    "file ending": r"u?\"[^\"\\]*(?:\\.[^\"\\]*)*(?:\.[A-Za-z][A-Za-z0-9]{1,4}|_isp[^\"]*)\"",
}
MAKER = re.compile("|".join(f"(?P<m{i}>{pattern})" for i, pattern in enumerate(MAKERS.values())))
MAKER_NAMES = list(MAKERS)

# The makers that count only where the meter's name is in an argument that names a file (the
# first; a move's or copy's second too): a file written with the meter's name in its content is
# no file of it.
BY_NAME = {"file by name"}

# The endings of the kinds of a meter's file, as the one place writes them.
KIND_ENDING = re.compile(r"\.ref\.csv|\.par\.cfg|_isp", re.I)
# A meter that takes a new name, and what lets its files follow.
RENAME = re.compile(r"(?:->|\.)\s*SetName\s*\(")
FILES_FOLLOW = re.compile(r"\b(?:RenameMeterFiles|MeterFilesFollowName)\s*\(")

# What no exception lets pass: the exceptions are names made of another kind, never a meter's
# file nor a rename.
ENDING_FOUND = "a meter file's ending"
RENAME_FOUND = "a new name without its files (SetName)"
NEVER_ALLOWED = {ENDING_FOUND, RENAME_FOUND}

# (file below src/, function, maker, how many times, reason): where a meter's name is made into a
# file name of another kind, each for its reason. One more in the function, another maker there,
# or one in another function of the file is a finding; so is an allowance used less often.
INSPECTION = ("the inspection's report and log: proposed as new and made under the next free name when "
              "written (CNewFile), so no file of another meter is ever used or written over")
REPORT = "made as new like the inspection's report"
RAW = ("raw-signal recordings: the user's pattern in the user's folder, records of a moment that the "
       "program never reads back for the meter; a name that is there is written over only when the user "
       "chose to overwrite existing files, else the recording stops, and each file is made as new when it "
       "is named (CNewFile), so that another program's recording of a meter of the same name is never "
       "written over")
SITE = ("the site file of a command-line meter is named after it, as a site's is after the site: the name "
        "passes the site names' reservation (IsReservedSiteName, asked of the command line), which keeps "
        "every name of a meter's file and of the program's own files out of the site files' names; a site "
        "of that name shares the file, whose one meter the command line then takes with its meter body "
        "number, checked against the meter like any meter's of a site file")
ALLOWED = [
    ("core/inspection/InspectionSettings.cpp", "MakeFilePaths", "MakeNewFileName", 2,
     INSPECTION + ": the report's name and the log's"),
    ("gui/config/DlgParProt.cpp", "ProposalFor", "MakeNewFileName", 1, "a parameter report, " + REPORT),
    ("gui/config/DlgParProt.cpp", "ProposalFor", "settings folder", 1,
     "a parameter report, " + REPORT + ", in the user-data folder"),
    ("gui/config/templates/TemplateReports.cpp", "RunTemplateReport", "MakeNewFileName", 1,
     "a template report, " + REPORT),
    ("core/widgets/rawsignal/RawRecording.cpp", "NextFile", "ExpandFileNamePattern", 1,
     RAW + ": the user's pattern expanded"),
    ("core/widgets/rawsignal/RawRecording.cpp", "NextFile", "path separator", 1, RAW + ": in the user's folder"),
    ("core/widgets/rawsignal/RawRecording.cpp", "NextFile", "CNewFileName", 2, RAW + ": the name made as new"),
    ("core/widgets/rawsignal/RawRecording.cpp", "NextFile", "file by name", 1,
     RAW + ": an existing file of the name, written over only when the user chose so"),
    ("gui/widgets/rawsignal/WidgetPERawData.cpp", "SaveRawDataFile", "NextFile", 1,
     "raw-signal recordings, as above: the next file of the recording"),
    ("gui/widgets/rawsignal/DlgRawDataRecord.cpp", "accept", "ValidateFileNamePattern", 1,
     "raw-signal recordings, as above: the user's pattern tried on the meter's name"),
    ("gui/tables/recording/DlgAufzeichnen.cpp", "CDlgAufzeichnen", "MakeValidFileName", 1,
     "a CSV recording named after the grid's caption, " + REPORT),
    ("gui/app/AppSites.cpp", "GetSiteFilePath", "FileNameOfName", 1, SITE),
    ("gui/app/AppSites.cpp", "GetSiteFilePath", "path separator", 1, SITE + ": in the sites' folder"),
    ("gui/app/AppSites.cpp", "GetSiteFilePath", "file ending", 1, SITE + ": with a site file's ending"),
    ("gui/app/AppStartup.cpp", "ChooseSite", "GetSiteFilePath", 2, "the site file of a command-line meter, as above"),
    ("gui/app/AppStartup.cpp", "ChooseSite", "CreateSiteMutex", 1, "the site lock of a command-line meter, as above"),
    ("gui/app/AppStartup.cpp", "ChooseSite", "file by name", 2,
     "the site file of a command-line meter, as above: looked for and read"),
]

# (file below src/, function, callee, how many times, reason): the places that only the compiler's
# reading finds where a meter's name is made into a file name of another kind.
ALLOWED_CALLS = []

# The name a statement gives a value to: a declaration or an assignment.
CARRIER = re.compile(r"\b(\w+)\s*=(?!=)")
# A meter's name that is only declared (a parameter of a declaration or definition).
DECLARED = re.compile(r"\bQString\s*&?\s*$")


def statements(text):
    """(line, statement, body start) of the text: split at ';' and, outside parentheses, at
    '{' and '}' (strings and character literals skipped). A function body starts at a '{' alone
    at the start of a line."""
    start, line, parens = 0, 1, 0
    pieces = []
    i = 0
    while i < len(text):
        c = text[i]
        if c in "\"'":
            match = NOT_CODE.match(text, i)
            if match:
                i = match.end()
                continue
        if c in "()":
            parens = max(0, parens + (1 if c == "(" else -1))
        if c == ";" or (c in "{}" and parens == 0):
            body_start = c == "{" and (i == 0 or text[i - 1] == "\n")
            pieces.append((line, text[start:i], body_start))
            line += text[start:i + 1].count("\n")
            start = i + 1
            parens = 0
        i += 1
    pieces.append((line, text[start:], False))
    return pieces


def uses_meter_name(statement, carriers):
    """Whether the statement uses a meter's name, not only declares a parameter of one."""
    names = [m for m in METER_NAME.finditer(statement) if not DECLARED.search(statement[:m.start()])]
    if carriers:
        names += list(re.finditer(r"\b(?:" + "|".join(map(re.escape, sorted(carriers))) + r")\b", statement))
    return bool(names)


def named_files(statement, start, call):
    """The text of the arguments that name files in the call whose '(' ends at start: the first,
    and for a move or copy the second too."""
    count = 2 if re.search(r"rename|copy|RenameFile", call, re.I) else 1
    args, depth, begin = [], 0, start
    for i in range(start, len(statement)):
        c = statement[i]
        if c in "([{":
            depth += 1
        elif c in ")]}" and depth > 0:
            depth -= 1
        elif (c == "," and depth == 0) or c in ")]}":
            args.append(statement[begin:i])
            begin = i + 1
            if c != "," or len(args) == count:
                break
    return " ".join(args[:count])


def members_carrying(pieces, carried):
    """The members (m_...) given a meter's name anywhere in the file: they hold it in every
    function of the file."""
    members, carriers = set(), set(carried)
    for _, statement, body_start in pieces:
        if body_start:
            carriers = set(carried) | members
        if uses_meter_name(statement, carriers):
            carrier = CARRIER.search(statement)
            if carrier:
                carriers.add(carrier.group(1))
                if carrier.group(1).startswith("m_"):
                    members.add(carrier.group(1))
    return members


def check_file(text, carried=()):
    """The places in one file that make a file name of a meter's name, as (line, function,
    maker); the function is the one whose body holds the place (None outside any). carried:
    the names that hold a meter's name throughout the file."""
    found = []
    pieces = statements(blank_comments(text))
    carried = set(carried) | members_carrying(pieces, carried)
    carriers = set(carried)
    function, body, renames = None, 0, {}
    for line, statement, body_start in pieces:
        first_line = line + statement[:len(statement) - len(statement.lstrip())].count("\n")
        if body_start:
            # A function's signature (with a constructor's initialisers) belongs to it.
            carriers = set(carried)
            signature = re.search(r"(\w+)\s*\(", statement)
            function = signature.group(1) if signature else None
            body += 1
        for literal in re.finditer(r'"(?:[^"\\\n]|\\.)*"', statement):
            if KIND_ENDING.search(literal.group(0)):
                found.append((first_line, function, ENDING_FOUND, first_line))
        # Per function body: (its name, the first rename's line, whether its files follow).
        rename = renames.setdefault(body, [function, None, False])
        if RENAME.search(statement) and rename[1] is None:
            rename[1] = first_line
        if FILES_FOLLOW.search(statement):
            rename[2] = True
        if uses_meter_name(statement, carriers):
            for match in MAKER.finditer(statement):
                maker = MAKER_NAMES[int(match.lastgroup[1:])]
                if maker in BY_NAME and not uses_meter_name(named_files(statement, match.end(), match.group(0)),
                                                            carriers):
                    continue
                found.append((first_line, function, maker, first_line + statement.strip().count("\n")))
            carrier = CARRIER.search(statement)
            if carrier:
                carriers.add(carrier.group(1))
    for function, line, follows in renames.values():
        if line is not None and not follows:
            found.append((line, function, RENAME_FOUND, line))
    return found


def compiled_reading(roots, units):
    """The places the compiler's reading finds (meter_name_flow.py), and its problems."""
    import meter_name_flow
    return meter_name_flow.find(units, [root for root, _ in roots], os.path.join(roots[0][0], ONE_PLACE))


def compiled_places(roots, found, text_lines, allowed_calls):
    """The compiler's places outside the lines the text found, each as a finding or counted
    against its exception."""
    problems = []
    allowed = {entry[:3]: entry[3] for entry in allowed_calls}
    used = {}
    for path, line, function, callee in found:
        root, prefix = next((r, p) for r, p in roots if path.startswith(os.path.join(r, "")))
        rel = prefix + os.path.relpath(path, root)
        if (rel, line) in text_lines:
            continue
        key = (rel, function.rsplit("::", 1)[-1], callee)
        used[key] = used.get(key, 0) + 1
        if used[key] <= allowed.get(key, 0):
            continue
        if key in allowed:
            problems.append(f"{rel}:{line}: {callee} in {key[1]} once more than the {allowed[key]} times its exception "
                            "allows")
        else:
            problems.append(f"{rel}:{line}: a file name made of a meter's name ({callee} in {function}) outside "
                            f"{ONE_PLACE}")
    for rel, function, callee, count, _ in allowed_calls:
        if used.get((rel, function, callee), 0) < count:
            problems.append(f"{rel}: the exception for {function} ({callee}, {count} times) is no longer needed as it "
                            f"stands: it is used {used.get((rel, function, callee), 0)} times; remove or narrow it")
    return problems


def main():
    problems = []
    allowed = {entry[:3]: entry[3] for entry in ALLOWED}
    used = {}
    arguments = sys.argv[1:]
    units = None
    if "--units" in arguments:
        at = arguments.index("--units")
        units = arguments[at + 1]
        del arguments[at:at + 2]
    text_lines = set()
    # The program's sources, then each further root (the tools) with its paths under its name.
    roots = [(os.path.realpath(arguments[0]), "")]
    roots += [(os.path.realpath(root), os.path.basename(os.path.realpath(root)) + "/") for root in arguments[1:]]
    for root, prefix, folder, files in ((r, p, f, n) for r, p in roots for f, _, n in os.walk(r)):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            rel = prefix + os.path.relpath(os.path.join(folder, name), root)
            if rel == ONE_PLACE:
                continue
            text = open(os.path.join(folder, name), encoding="utf-8", errors="replace").read()
            places = {}
            for line, function, maker, last in check_file(text, CARRIED.get(rel, ())):
                text_lines.update((rel, spanned) for spanned in range(line, last + 1))
                key = (rel, function, maker)
                if maker not in NEVER_ALLOWED and key in allowed:
                    used[key] = used.get(key, 0) + 1
                    if used[key] <= allowed[key]:
                        continue
                    problems.append(f"{rel}:{line}: {maker} in {function} once more than the {allowed[key]} times "
                                    "its exception allows")
                elif maker not in places.setdefault(line, []):
                    places[line].append(maker)
            for line, makers in sorted(places.items()):
                names = [maker for maker in makers if maker not in NEVER_ALLOWED]
                if names:
                    problems.append(f"{rel}:{line}: a file name made of a meter's name ({', '.join(names)}) "
                                    f"outside {ONE_PLACE}")
                if ENDING_FOUND in makers:
                    problems.append(f"{rel}:{line}: the ending of a meter's file written outside {ONE_PLACE}")
                if RENAME_FOUND in makers:
                    problems.append(f"{rel}:{line}: a meter takes a new name (SetName) in a function that does not "
                                    "let its files follow (RenameMeterFiles, MeterFilesFollowName)")
    for rel, function, maker, count, _ in ALLOWED:
        if used.get((rel, function, maker), 0) < count:
            problems.append(f"{rel}: the exception for {function} ({maker}, {count} times) is no longer needed as it "
                            f"stands: it is used {used.get((rel, function, maker), 0)} times; remove or narrow it")
    if units:
        found, unread = compiled_reading(roots, units)
        problems += unread + compiled_places(roots, found, text_lines, ALLOWED_CALLS)
    if problems:
        print("\n".join(problems))
        print(f"Make a meter's file names with MeterFilePath ({ONE_PLACE}), or name the exception with its reason.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""Where a meter's name reaches what makes a file name, as the compiler reads the code: every
value that comes from a meter's name (its getters and the records that keep a copy of it, and
what the unit's own functions return of one), carried through variables, references, members,
lambdas, std::invoke and the parameters of a function of the same unit that is called with it
(one level), is followed to the calls that make a path or file name of it: a folder or file
object made of it, a path joined of it, a QString::arg or a format with a separator or file
ending, and the program's own makers of file names. A maker's result is a file name made, so
the name is not followed further.

A source is read when its text names a name and something that makes a path; each such source
is parsed alone with its unit's flags, the units in parallel."""
import concurrent.futures
import json
import os
import re
import tempfile

import clang.cindex as ci

import clang_calls

# The functions that give a meter's name, and the records' fields that keep a copy of it: the
# meter's own, the master's copy in its connection record, another meter of the site, a new
# name checked for a rename and the key of a meter's files.
GIVE_NAME = {"CUSM::GetName", "CValuesMeter::GetName", "sMeterFilesOf::Name", "CDlgRenameUsm::GetNewName"}
KEEP_NAME = {"CUSM::m_name", "sMbSettings::name", "sOtherConnection::name", "sRenameResult::name",
             "sMeterFilesOf::m_name", "CDlgRenameUsm::m_newName"}

# What makes a file's or folder's name, or opens, reads, writes, moves or lists one by it.
MADE_OF_ANY = {"QDir::QDir", "QFileInfo::QFileInfo", "QFile::QFile", "QSaveFile::QSaveFile", "QLockFile::QLockFile",
               "QTemporaryFile::QTemporaryFile", "CReadableFile::CReadableFile", "CLockFile::CLockFile",
               "std::filesystem::path::path", "QDir::filePath", "QDir::absoluteFilePath", "QDir::setPath",
               "QDir::setNameFilters", "QDir::entryList", "QDir::entryInfoList", "QDir::mkpath", "QDir::mkdir",
               "QDir::cd", "QFileInfo::setFile", "QFile::setFileName", "QSaveFile::setFileName",
               "CNewFileName::CNewFileName"}
MAKERS = {"FileNameOfName", "MakeValidFileName", "MakeNewFileName", "MakeFileName", "DatedFileName",
          "ExpandFileNamePattern", "ValidateFileNamePattern", "NextFile", "GetSiteFilePath", "CreateSiteMutex",
          "LockPath"}
# The calls that take a file's name first (a move's or copy's second too) and the rest as content.
BY_NAME = {"XmlLoadFile", "XmlSaveFile", "SaveWholeFile", "WriteSharedFile", "RenameFile", "KeepFileAside",
           "QFile::remove", "QFile::rename", "QFile::copy", "QFile::exists", "QFileInfo::exists", "QDir::exists",
           "QDir::remove", "QDir::rmdir", "QDir::removeRecursively"}
TWO_NAMES = re.compile(r"rename|copy|RenameFile", re.I)

# A literal that joins a path (a separator at its start or end or beside a conversion) or ends
# a file's name.
PATH_LITERAL = re.compile(r"^/|/$|%\w/|/%\w|\.[A-Za-z][A-Za-z0-9]{1,4}$|_isp")
FORMAT_PATH = re.compile(r"%\w/|/%\w|%\w\.[A-Za-z][A-Za-z0-9]{1,4}\b|%\w_isp")
# The types a name lives in: strings, texts, lists of them, a path, and a lambda that gives one.
NAME_TYPE = re.compile(r"QString|QByteArray|QLatin1|QAnyStringView|QChar|std::(?:__cxx11::)?basic_string|char|"
                       r"filesystem::path|QList<QString>|QStringList|lambda|auto|type-parameter|<dependent")


def last(name):
    return name.rsplit("::", 1)[-1]


SPELLED_LITERAL = re.compile(r"(?:u8|u|U|L)?(['\"])((?:(?!\1)[^\\\n]|\\.)*)\1")
QDIR_SEPARATOR = re.compile(r"\bQDir\s*::\s*(?:separator|toNativeSeparators|cleanPath)\b")
TEXTS = {}


def spelled(cursor):
    """The expression's text as its file spells it (a macro's arguments too, which libclang's
    tokens of an extent that starts in a macro leave out)."""
    extent = cursor.extent
    if extent.start.file is None or extent.start.file.name != extent.end.file.name:
        return ""
    name = extent.start.file.name
    if name not in TEXTS:
        with open(name, encoding="utf-8", errors="replace") as f:
            TEXTS[name] = f.read().encode("utf-8")
    return TEXTS[name][extent.start.offset:extent.end.offset].decode("utf-8", errors="replace")


def has_separator(cursor):
    """Whether the expression's own text holds a separator or a file ending (a literal, QDir's
    separator)."""
    text = spelled(cursor)
    return bool(QDIR_SEPARATOR.search(text)) or any(PATH_LITERAL.search(m.group(2)) for m in SPELLED_LITERAL.finditer(text))


def key(declaration):
    location = declaration.location
    return (location.file.name if location.file else "", location.offset)


class Flow:
    """The names that carry a meter's name in one unit, and the places they make file names."""

    def __init__(self, folders, excluded, source):
        self.source = os.path.realpath(source)
        self.examined = set()
        self.in_source = {}
        self.folders = tuple(os.path.join(os.path.realpath(f), "") for f in folders)
        self.excluded = os.path.realpath(excluded)
        self.files = {}
        self.carriers = set()   # variables and parameters, by their declaration's place
        self.fields = set(KEEP_NAME)
        self.giving = set()      # the unit's functions that return a meter's name, by USR
        self.tainted_params = set()
        self.definitions = {}    # USR: the function's definition
        self.found = set()

    def ours(self, cursor):
        file = cursor.location.file
        if file is None:
            return False
        if file.name not in self.files:
            path = os.path.realpath(file.name)
            self.files[file.name] = path.startswith(self.folders) and path != self.excluded
        return self.files[file.name]

    def collect(self, cursor):
        """The source's own function definitions; a header's are judged when called."""
        for child in cursor.get_children():
            file = child.location.file
            if file is None:
                continue
            if file.name not in self.in_source:
                self.in_source[file.name] = os.path.realpath(file.name) == self.source
            if not self.in_source[file.name]:
                continue
            if child.kind in clang_calls.FUNCTION_KINDS and child.is_definition():
                self.definitions[child.get_usr()] = child
            elif child.kind in clang_calls.SCOPE_KINDS or child.kind == ci.CursorKind.LINKAGE_SPEC:
                self.collect(child)

    def run(self, unit):
        self.collect(unit.cursor)
        for _ in range(4):
            before = (len(self.carriers), len(self.fields), len(self.giving), len(self.tainted_params))
            for definition in self.definitions.values():
                self.function(definition, report=False)
            if before == (len(self.carriers), len(self.fields), len(self.giving), len(self.tainted_params)):
                break
        for definition in self.definitions.values():
            self.function(definition, report=True)
        return self.found

    def function(self, definition, report):
        self.current = clang_calls.qualified(definition)
        self.returning = definition.get_usr()
        self.report = report
        self.seen = {}
        for index, parameter in enumerate(definition.get_arguments()):
            if (definition.get_usr(), index) in self.tainted_params:
                self.carriers.add(key(parameter))
        for child in definition.get_children():
            self.expression(child)

    def expression(self, cursor):
        """Whether the expression's value comes from a meter's name; findings are kept on the way.
        Each expression is judged once a pass."""
        known = self.seen.get(cursor.hash)
        if known is None:
            known = self.seen[cursor.hash] = self.judge(cursor)
        return known

    def judge(self, cursor):
        kind = cursor.kind
        if kind == ci.CursorKind.LAMBDA_EXPR:
            # A lambda returns a meter's name when one of its own returns does.
            outer, self.returning = self.returning, ("lambda", key(cursor))
            for child in cursor.get_children():
                self.expression(child)
            gives, self.returning = self.returning in self.giving, outer
            return gives
        children = list(cursor.get_children())
        tainted = [self.expression(child) for child in children]
        if kind == ci.CursorKind.RETURN_STMT:
            if any(tainted):
                self.giving.add(self.returning)
            return False
        if kind == ci.CursorKind.VAR_DECL:
            if any(tainted):
                self.carriers.add(key(cursor))
            return False
        if kind in (ci.CursorKind.DECL_REF_EXPR, ci.CursorKind.MEMBER_REF_EXPR):
            referenced = cursor.referenced
            if referenced is None:
                return any(tainted)
            if referenced.kind in (ci.CursorKind.VAR_DECL, ci.CursorKind.PARM_DECL):
                return key(referenced) in self.carriers
            if referenced.kind == ci.CursorKind.FIELD_DECL:
                return clang_calls.qualified(referenced) in self.fields
            if referenced.kind in clang_calls.FUNCTION_KINDS:
                # Named (std::invoke, a member pointer), or a member called on a name.
                return self.gives_name(referenced) or any(tainted)
            return any(tainted)
        if kind == ci.CursorKind.BINARY_OPERATOR or kind == ci.CursorKind.COMPOUND_ASSIGNMENT_OPERATOR:
            self.assigned(cursor, children, tainted)
            return any(tainted)
        if kind == ci.CursorKind.CALL_EXPR:
            return self.call(cursor, children, tainted)
        if kind.is_statement() or kind.is_declaration():
            return False
        return any(tainted)

    def gives_name(self, function):
        usr = function.get_usr()
        if clang_calls.qualified(function) in GIVE_NAME or usr in self.giving:
            return True
        definition = function.get_definition()
        if usr in self.definitions or usr in self.examined or definition is None or not self.ours(definition):
            return False
        # A function of the program's headers (an inline getter): what it returns, judged once.
        self.examined.add(usr)
        state = (self.current, self.returning, self.report, self.seen)
        self.function(definition, report=False)
        self.current, self.returning, self.report, self.seen = state
        return usr in self.giving

    def assigned(self, cursor, children, tainted):
        """A name given by '=' (or added by '+=') to a variable or member carries it."""
        tokens = [t.spelling for t in cursor.get_tokens()]
        if len(children) != 2 or not tainted[1] or not any(t in ("=", "+=") for t in tokens):
            return
        self.carry(children[0])

    def carry(self, target):
        while target.kind in clang_calls.CALLEE_WRAPPERS and next(target.get_children(), None) is not None:
            target = next(target.get_children())
        referenced = target.referenced
        if referenced is None:
            return
        if referenced.kind in (ci.CursorKind.VAR_DECL, ci.CursorKind.PARM_DECL):
            self.carriers.add(key(referenced))
        elif referenced.kind == ci.CursorKind.FIELD_DECL:
            self.fields.add(clang_calls.qualified(referenced))

    def call(self, cursor, children, tainted):
        callee = cursor.referenced
        name = clang_calls.qualified(callee) if callee is not None else (cursor.spelling or "")
        if callee is not None and self.gives_name(callee):
            return True
        arguments = list(cursor.get_arguments())
        argument_taint = [self.expression(a) for a in arguments] if arguments else []
        if callee is not None and callee.spelling in ("operator=", "operator+=") and len(children) == 3 and tainted[2]:
            self.carry(children[0])
        if callee is not None and callee.get_usr() in self.definitions:
            for index, is_name in enumerate(argument_taint):
                if is_name:
                    self.tainted_params.add((callee.get_usr(), index))
        if not any(tainted):
            return False
        maker = self.maker(cursor, name, arguments, argument_taint, children, tainted)
        if maker:
            if self.report:
                self.found.add((os.path.realpath(cursor.location.file.name), cursor.location.line,
                                self.current, maker))
            return False
        result = cursor.type.get_canonical().spelling
        return bool(NAME_TYPE.search(result)) or cursor.type.kind in (ci.TypeKind.DEPENDENT, ci.TypeKind.INVALID)

    def maker(self, cursor, name, arguments, argument_taint, children, tainted):
        """The callee that makes a file name of the meter's name here, or None."""
        if name in MADE_OF_ANY or last(name) in MAKERS:
            return name
        if name in BY_NAME or last(name) in BY_NAME:
            count = 2 if TWO_NAMES.search(name) else 1
            return name if any(argument_taint[:count]) else None
        if last(name) == "operator+" and has_separator(cursor):
            return "operator+ with a separator or ending"
        if name == "QString::arg" and has_separator(cursor):
            return name
        if any(argument_taint) and any(FORMAT_PATH.search(m.group(2)) for a in arguments
                                       for m in SPELLED_LITERAL.finditer(spelled(a))):
            return name
        return None


def walk(job):
    """The findings of one source, and its errors: the source is parsed alone, or where it does not
    compile alone (it leans on its batch's other sources), in its batch."""
    directory, source, unit_file, arguments, folders, excluded = job
    unit, errors = clang_calls.parse_in(directory, source, arguments)
    if (unit is None or errors) and unit_file != source:
        unit, errors = clang_calls.parse_in(directory, unit_file, arguments)
    if unit is None or errors:
        return set(), errors
    return Flow(folders, excluded, source).run(unit), errors


# A meter's name in a source's own text (a getter, a record's field), or in an inline function of
# a header of the program's that it includes (a getter's own getter).
NAME_TEXT = re.compile(r"\b(?:GetName|GetNewName)\b|\bName\s*\(\s*\)|(?:\.|->)\s*name\b|\bm_(?:new)?[nN]ame\b")
HEADER_NAME_TEXT = re.compile(r"\breturn\b[^;{}]*\b(?:GetName|GetNewName)\b")
INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)
PATH_TEXT = re.compile(r"QDir|QFile|QSaveFile|QLockFile|filesystem|filePath|\barg\s*\(|['\"]/|/%|%\w/|\.\w+\"|"
                       + "|".join(sorted(MAKERS | {last(n) for n in BY_NAME})))


def text_of(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def candidates(entries, roots, excluded):
    """(entry, source) for each source of the folders whose text names a name and something that
    makes a path, each in the first unit that compiles it."""
    seen = set()
    for entry in entries:
        for source in clang_calls.sources_of(entry):
            if not source.startswith(roots) or source in seen or source == excluded:
                continue
            seen.add(source)
            text = text_of(source)
            if not PATH_TEXT.search(text):
                continue
            included = [os.path.join(root, name) for name in INCLUDE.findall(text) for root in roots]
            if NAME_TEXT.search(text) or any(HEADER_NAME_TEXT.search(text_of(p)) for p in included if os.path.exists(p)):
                yield entry, source


def find(compile_commands, folders, excluded):
    """(findings as (path, line, function, callee), problems)."""
    with open(compile_commands, encoding="utf-8") as f:
        entries = json.load(f)
    roots = tuple(os.path.join(os.path.realpath(f), "") for f in folders)
    excluded = os.path.realpath(excluded)
    resources = ["-resource-dir", clang_calls.resource_dir()]
    found, problems = set(), []
    with tempfile.TemporaryDirectory() as temp, \
            concurrent.futures.ProcessPoolExecutor(os.cpu_count()) as pool:
        headers, jobs = {}, []
        for entry, source in candidates(entries, roots, excluded):
            arguments, header = clang_calls.flags(entry)
            arguments = [a for a in arguments if a != os.path.join(entry["directory"], entry["file"])] + resources
            if header is not None:
                key_ = (header, tuple(arguments))
                pch = headers.setdefault(key_, (entry["directory"], header, arguments,
                                                os.path.join(temp, f"{len(headers)}.pch"), "c++-header"))[3]
                arguments = arguments + ["-include-pch", pch]
            jobs.append((entry["directory"], source, os.path.join(entry["directory"], entry["file"]), arguments,
                         folders, excluded))
        for errors in pool.map(clang_calls.precompile, headers.values()):
            problems.extend(errors)
        if not problems:
            for places, errors in pool.map(walk, jobs):
                found.update(places)
                problems.extend(errors)
    return sorted(found), problems

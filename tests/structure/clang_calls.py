"""The program's code as the compiler reads it, for the checks over the code: every unit of the
build's compile commands that holds a source of the given folders is parsed by libclang with
its own flags (a batch of the batched build as the batch it is), and each call, construction
and reference in those folders is told after macros, aliases, templates and overloads are
resolved (or, for a check that reads more than calls, what its own reading keeps of each
unit: read_units). A unit that does not parse, and a source no unit compiles, are told as problems:
nothing is skipped silently.

The units are parsed in parallel, one process per core."""
import concurrent.futures
import ctypes
import glob
import json
import os
import re
import shlex
import tempfile
from dataclasses import dataclass

import clang.cindex as ci

SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".cxx")
BATCH_INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)
# The compiler's own options that clang does not take, or that only judge warnings; a unit
# is told only for its errors.
DROPPED_FLAGS = re.compile(r"^-W|^-f(?:no-)?(?:diagnostics|sanitize|lto)|^-g")
FUNCTION_KINDS = {ci.CursorKind.FUNCTION_DECL, ci.CursorKind.CXX_METHOD, ci.CursorKind.CONSTRUCTOR,
                  ci.CursorKind.DESTRUCTOR, ci.CursorKind.CONVERSION_FUNCTION, ci.CursorKind.FUNCTION_TEMPLATE}
SCOPE_KINDS = {ci.CursorKind.NAMESPACE, ci.CursorKind.CLASS_DECL, ci.CursorKind.STRUCT_DECL,
               ci.CursorKind.UNION_DECL, ci.CursorKind.CLASS_TEMPLATE,
               ci.CursorKind.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION, ci.CursorKind.ENUM_DECL}
CALL_KINDS = {ci.CursorKind.CALL_EXPR}
REFERENCE_KINDS = {ci.CursorKind.DECL_REF_EXPR, ci.CursorKind.OVERLOADED_DECL_REF}
# What stands between a call and the name of the function it calls: an implicit conversion, and
# parentheses (in a template, the name's reference, or the member's, holds that of the overload
# set it names).
CALLEE_WRAPPERS = {ci.CursorKind.UNEXPOSED_EXPR, ci.CursorKind.PAREN_EXPR}


@dataclass(frozen=True)
class Call:
    """A call (a construction too) or a reference to a declaration, in a source of the folders.
    callee: the declaration's qualified name (a constructor as Class::Class); kind: call,
    unresolved (told by the name it calls), reference (an enumerator), address (a function named
    but not called: its address taken, given to a template or kept), base or member; params: its
    parameters' types as the compiler sees them; templates: the types its template and its
    class's template were given; args: each argument's text; meta_object: for each class among
    the templates' types (a pointer's class too), whether it declares Q_OBJECT itself;
    declared: the file that declares the callee; values: each argument's value where the
    compiler computes it as a constant integer (None where it does not)."""
    path: str
    line: int
    function: str
    callee: str
    kind: str
    params: tuple
    own: tuple
    templates: tuple
    args: tuple
    meta_object: tuple
    declared: str = ""
    values: tuple = ()


def qualified(cursor):
    """The declaration's name with its namespaces and classes, without the library's inline
    namespaces (std::__cxx11) and the unnamed ones."""
    parts = []
    while cursor is not None and cursor.kind != ci.CursorKind.TRANSLATION_UNIT:
        name = cursor.spelling
        unscoped = cursor.kind == ci.CursorKind.ENUM_DECL and not cursor.is_scoped_enum()
        if (cursor.kind in FUNCTION_KINDS or cursor.kind in SCOPE_KINDS or not parts) and not unscoped:
            if name and not name.startswith("__") and not (cursor.kind == ci.CursorKind.NAMESPACE and name[0].isdigit()):
                parts.append(re.sub(r"<.*", "", name))
        cursor = cursor.semantic_parent
    return "::".join(reversed(parts))


def template_types(callee):
    """The types given to the callee's own template, and those given to its class's template."""
    types = []
    for i in range(max(callee.get_num_template_arguments(), 0)):
        argument = callee.get_template_argument_type(i)
        if argument.kind != ci.TypeKind.INVALID:
            types.append(argument)
    of_class = []
    parent = callee.semantic_parent
    if parent is not None and parent.kind in SCOPE_KINDS | {ci.CursorKind.STRUCT_DECL, ci.CursorKind.CLASS_DECL}:
        kind = parent.type
        for i in range(max(kind.get_num_template_arguments(), 0)):
            argument = kind.get_template_argument_type(i)
            if argument.kind != ci.TypeKind.INVALID:
                of_class.append(argument)
    return types, of_class


def result_types(cursor):
    """The type a call gives and the types its template was given: what a member function
    template was given, which libclang does not tell of the method (findChild<T> gives T,
    findChildren<T> a list of T)."""
    kind = cursor.type.get_canonical()
    return [kind] + [kind.get_template_argument_type(i) for i in range(max(kind.get_num_template_arguments(), 0))]


def class_of(kind):
    """The class declaration a type names, through pointers, references and aliases."""
    kind = kind.get_canonical()
    while kind.kind in (ci.TypeKind.POINTER, ci.TypeKind.LVALUEREFERENCE, ci.TypeKind.RVALUEREFERENCE):
        kind = kind.get_pointee().get_canonical()
    declaration = kind.get_declaration()
    return declaration if declaration.kind in (ci.CursorKind.CLASS_DECL, ci.CursorKind.STRUCT_DECL) else None


def declares_meta_object(declaration):
    """Whether the class declares Q_OBJECT itself, as Qt 6.8 asks it: its own qt_metacall (a
    Q_GADGET's staticMetaObject is no Q_OBJECT)."""
    definition = declaration.get_definition() or declaration
    return any(child.kind == ci.CursorKind.CXX_METHOD and child.spelling == "qt_metacall"
               for child in definition.get_children())


def overloaded_name(cursor):
    """The name a call of an overload set calls where an argument's type depends on a template
    (QFile::remove(name) in a template of name's type): libclang names neither the call nor its
    callee then, only the set its callee expression refers to."""
    callee = next(cursor.get_children(), None)
    if callee is None:
        return ""
    for part in callee.walk_preorder():
        if part.kind == ci.CursorKind.OVERLOADED_DECL_REF:
            return part.spelling
    return ""


def dependent_member_name(cursor):
    """The member a call names on an object whose type is a template's parameter (file.setFileName(p)
    with file a T): libclang names neither the call nor the member then, only its tokens do."""
    callee = next(cursor.get_children(), None)
    if callee is None or callee.kind != ci.CursorKind.MEMBER_REF_EXPR or callee.spelling:
        return ""
    tokens = [token.spelling for token in callee.get_tokens()]
    return tokens[-1] if tokens and tokens[-1].isidentifier() else ""


def member_class(cursor):
    """The class of the object an unresolved member call is made on, where its type is no
    template's parameter (out.append(bytes, sizeof value) on a QByteArray in a template): "" for
    any other call."""
    callee = next(cursor.get_children(), None)
    while callee is not None and callee.kind in CALLEE_WRAPPERS:
        callee = next(callee.get_children(), None)
    if callee is None or callee.kind != ci.CursorKind.MEMBER_REF_EXPR:
        return ""
    made_on = next(callee.get_children(), None)
    declaration = class_of(made_on.type) if made_on is not None else None
    return qualified(declaration) if declaration is not None else ""


def arguments(cursor):
    """Each argument's text as the call's own text spells it (a macro's name, not what it
    expands to): the groups between the commas of the call's last parentheses or braces."""
    spelled = [token.spelling for token in cursor.get_tokens()]
    if not spelled or spelled[-1] not in (")", "}"):
        return ()
    depth = 0
    for start in range(len(spelled) - 1, -1, -1):
        depth += spelled[start] in (")", "}", "]") or -(spelled[start] in ("(", "{", "["))
        if depth == 0:
            break
    groups = [[]]
    depth = 0
    for token in spelled[start + 1:-1]:
        if token == "," and depth == 0:
            groups.append([])
            continue
        depth += (token in ("(", "{", "[")) - (token in (")", "}", "]"))
        groups[-1].append(token)
    return tuple(" ".join(group) for group in groups if group)


class Reader:
    """Keeps the calls whose callee's own name matches callees (and its qualified name names,
    where given), or one of whose template types matches types (patterns, so that the units'
    processes are given texts)."""
    def __init__(self, folders, callees, types, names=None):
        self.folders = tuple(os.path.join(os.path.realpath(f), "") for f in folders)
        self.callees = re.compile(callees)
        self.types = re.compile(types) if types else None
        self.names = re.compile(names) if names else None
        self.calls = []
        self.files = {}

    def ours(self, cursor):
        file = cursor.location.file
        if file is None:
            return False
        if file.name not in self.files:
            self.files[file.name] = os.path.realpath(file.name).startswith(self.folders)
        return self.files[file.name]

    def walk(self, cursor, function, in_callee=False):
        """in_callee: the cursor is the callee expression of a call, whose name is called, not taken."""
        callee_of = cursor.kind in CALL_KINDS and calls_by_name(cursor)
        for index, child in enumerate(cursor.get_children()):
            if function is None and not self.ours(child):
                continue
            called = (index == 0 and (callee_of or (in_callee and cursor.kind in CALLEE_WRAPPERS))) or (in_callee and (
                cursor.kind == ci.CursorKind.DECL_REF_EXPR or (cursor.kind == ci.CursorKind.MEMBER_REF_EXPR
                                                               and child.kind == ci.CursorKind.OVERLOADED_DECL_REF)))
            inner = function
            if child.kind in FUNCTION_KINDS:
                inner = qualified(child)
            elif child.kind in (ci.CursorKind.VAR_DECL, ci.CursorKind.FIELD_DECL) and function is None:
                inner = qualified(child)
                self.field(child)
            if child.kind in CALL_KINDS:
                self.call(child, inner or "")
            elif child.kind in REFERENCE_KINDS and cursor.kind != ci.CursorKind.USING_DECLARATION:
                self.reference(child, inner or "", called)
            elif child.kind == ci.CursorKind.CXX_BASE_SPECIFIER:
                self.base(child, cursor)
            self.walk(child, inner if child.kind not in SCOPE_KINDS else None, called)

    def field(self, cursor):
        """A member made by its class's default constructor, which no call shows."""
        if cursor.kind != ci.CursorKind.FIELD_DECL or cursor.type.get_canonical().kind != ci.TypeKind.RECORD:
            return
        if any(c.kind == ci.CursorKind.CALL_EXPR for c in cursor.get_children()):
            return
        declaration = class_of(cursor.type)
        if declaration is not None and self.callees.match(declaration.spelling):
            self.add(cursor, qualified(cursor.semantic_parent), qualified(declaration) + "::" + declaration.spelling,
                     "member", (), ((), ()), ())

    def base(self, cursor, derived):
        """A class of the program's own derived from a class the patterns keep: it is made by that
        class's constructors, which its own implicit ones call unseen, or which it takes as its own
        (using Base::Base), so that it is made from whatever they take (kind "inherits")."""
        declaration = class_of(cursor.type)
        if declaration is not None and self.callees.match(declaration.spelling):
            # libclang names the inheriting constructors' using-declaration after the class that inherits.
            inherits = any(c.kind == ci.CursorKind.USING_DECLARATION
                           and c.spelling in (derived.spelling, declaration.spelling) for c in derived.get_children())
            self.add(cursor, qualified(derived), qualified(declaration) + "::" + declaration.spelling,
                     "inherits" if inherits else "base", (), ((), ()), ())

    def reference(self, cursor, function, called):
        """An enumerator the patterns keep (a template's argument too), and a function they keep
        that is named but not called: its address taken (&QFile::remove, a member pointer), given
        to a template (std::bind, std::invoke, a thread) or kept in a variable, to be called where
        no check sees a call. called: the name is that of the function a call calls."""
        callee = cursor.referenced
        if cursor.kind == ci.CursorKind.OVERLOADED_DECL_REF:
            if not called and self.callees.match(cursor.spelling):
                self.add(cursor, function, cursor.spelling, "unresolved", (), ((), ()), ())
        elif callee is None or not self.callees.match(callee.spelling):
            return
        elif callee.kind == ci.CursorKind.ENUM_CONSTANT_DECL:
            self.add(cursor, function, qualified(callee), "reference", (), ((), ()), ())
        elif callee.kind in FUNCTION_KINDS and not called:
            name = qualified(callee)
            if self.names is None or self.names.match(name):
                params = tuple(a.type.get_canonical().spelling for a in callee.get_arguments())
                self.add(cursor, function, name, "address", params, ((), ()), (), callee.location.file)

    def call(self, cursor, function):
        callee = cursor.referenced
        if callee is None:
            # A call that only an instantiation resolves: told by the name it calls, and the class
            # of the object it is made on where the code names that class.
            name = cursor.spelling or overloaded_name(cursor) or dependent_member_name(cursor)
            if self.callees.match(name):
                of = member_class(cursor)
                self.add(cursor, function, f"{of}::{name}" if of else name, "unresolved", (), ((), ()),
                         arguments(cursor))
            return
        own, of_class = template_types(callee)
        typed = self.types and any(self.types.search(t.get_canonical().spelling) for t in own + of_class)
        if not typed and not (self.callees.match(callee.spelling)
                              and (self.names is None or self.names.match(qualified(callee)))):
            return
        params = tuple(a.type.get_canonical().spelling for a in callee.get_arguments())
        self.add(cursor, function, qualified(callee), "call", params, (own, of_class),
                 arguments(cursor), callee.location.file, result_types(cursor),
                 tuple(constant_value(a) for a in cursor.get_arguments()))

    def add(self, cursor, function, callee, kind, params, templates, args, declared=None, results=(), values=()):
        location = cursor.location
        own, of_class = templates
        meta = []
        for t in list(own) + list(of_class) + list(results):
            declaration = class_of(t)
            if declaration is not None:
                meta.append((qualified(declaration), declares_meta_object(declaration)))
        self.calls.append(Call(os.path.realpath(location.file.name), location.line, function, callee, kind, params,
                               tuple(t.get_canonical().spelling for t in own),
                               tuple(t.get_canonical().spelling for t in of_class), args, tuple(meta),
                               os.path.realpath(declared.name) if declared is not None else "", values))


def constant_value(cursor):
    """The expression's value as the compiler computes it when it is a constant integer (a named
    constant too), else None."""
    lib = ci.conf.lib
    if not getattr(lib, "qv_evaluate_typed", False):
        lib.clang_Cursor_Evaluate.argtypes = [ci.Cursor]
        lib.clang_Cursor_Evaluate.restype = ctypes.c_void_p
        lib.clang_EvalResult_getKind.argtypes = [ctypes.c_void_p]
        lib.clang_EvalResult_getKind.restype = ctypes.c_int
        lib.clang_EvalResult_getAsLongLong.argtypes = [ctypes.c_void_p]
        lib.clang_EvalResult_getAsLongLong.restype = ctypes.c_longlong
        lib.clang_EvalResult_dispose.argtypes = [ctypes.c_void_p]
        lib.clang_EvalResult_dispose.restype = None
        lib.qv_evaluate_typed = True
    result = lib.clang_Cursor_Evaluate(cursor)
    if not result:
        return None
    try:
        return lib.clang_EvalResult_getAsLongLong(result) if lib.clang_EvalResult_getKind(result) == 1 else None
    finally:
        lib.clang_EvalResult_dispose(result)


def calls_by_name(cursor):
    """Whether the call's first child is the expression of the function it calls: not so for a
    construction (its first argument) nor for an operator (its first operand)."""
    callee = cursor.referenced
    return callee is None or (callee.kind != ci.CursorKind.CONSTRUCTOR and not callee.spelling.startswith("operator"))


def resource_dir():
    """The resource folder of the clang that libclang belongs to, where the compiler's own
    headers (stddef.h, stdarg.h) lie: libclang looks for it beside the library's own file,
    which Debian keeps apart from it (/usr/lib/llvm-N/lib/clang/N)."""
    ci.conf.lib  # loads it
    with open("/proc/self/maps", encoding="utf-8") as maps:
        library = next(os.path.realpath(line.split()[-1]) for line in maps if "/libclang" in line)
    places = [os.path.join(os.path.dirname(library), "clang", "*")]
    major = re.search(r"libclang-(\d+)", library)
    if major:
        places.append(f"/usr/lib/llvm-{major.group(1)}/lib/clang/*")
    for place in places:
        for folder in sorted(glob.glob(place)):
            if os.path.exists(os.path.join(folder, "include", "stddef.h")):
                return folder
    raise RuntimeError(f"no resource folder of the clang of {library}")


def flags(entry):
    """The unit's flags for clang, and the header it includes first (the build's precompiled
    header, which is the compiler's own: clang makes its own of it), if any."""
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    kept = []
    header = None
    skip = None
    for word in words[1:]:
        if skip == "-include":
            header = os.path.join(entry["directory"], word)
        if skip:
            skip = None
        elif word in ("-o", "-MF", "-MT", "-MQ", "-include"):
            skip = word
        elif word not in ("-c", entry["file"]) and not DROPPED_FLAGS.match(word):
            kept.append(word)
    return kept + ["-w"], header


def sources_of(entry):
    """The sources a compile command compiles: a batch's sources, or its own file."""
    path = os.path.join(entry["directory"], entry["file"])
    if os.path.basename(os.path.dirname(path)) == "Unity":
        with open(path, encoding="utf-8") as f:
            return [os.path.realpath(p) for p in BATCH_INCLUDE.findall(f.read())]
    return [os.path.realpath(path)]


def errors_of(unit, path):
    """Each error with where it stands; an error inside a template says, last, where the code
    that instantiated it asked for it."""
    errors = []
    for d in unit.diagnostics:
        if d.severity < ci.Diagnostic.Error:
            continue
        asked = [c.location for c in d.children if c.location.file and "requested here" in c.spelling]
        at = f" (requested at {os.path.realpath(asked[-1].file.name)}:{asked[-1].line})" if asked else ""
        errors.append(f"{path}: {d.location.file}:{d.location.line}: {d.spelling}{at}")
    return errors


def parse_in(directory, path, arguments):
    """The unit, and its errors; a unit libclang cannot load at all is an error too."""
    cwd = os.getcwd()
    os.chdir(directory)
    try:
        unit = ci.Index.create().parse(path, args=arguments)
    except ci.TranslationUnitLoadError as error:
        return None, [f"{path}: libclang could not parse it ({error}) with {shlex.join(arguments)}"]
    finally:
        os.chdir(cwd)
    return unit, errors_of(unit, path)


def precompile(job):
    """Clang's own precompiled header of a header the build precompiles: its errors."""
    directory, header, arguments, pch, language = job
    unit, errors = parse_in(directory, header, arguments + ["-x", language])
    if unit is not None and not errors:
        unit.save(pch)
    return errors


class CallReading:
    """What read keeps of a unit: the calls the patterns keep (a class of the module, so that the
    units' processes are given it)."""
    def __init__(self, folders, callees, types, names):
        self.folders, self.callees, self.types, self.names = folders, callees, types, names

    def __call__(self, unit):
        reader = Reader(self.folders, self.callees, self.types, self.names)
        reader.walk(unit.cursor, None)
        return reader.calls


def parse(job):
    """What the reading keeps of one unit, and its errors."""
    directory, path, arguments, reading = job
    unit, errors = parse_in(directory, path, arguments)
    if unit is None or errors:
        return [], errors
    return reading(unit), errors


def units(entries, roots):
    """The compile commands that compile the folders' sources, each source in the first one, and
    the sources compiled."""
    covered = set()
    chosen = []
    for entry in entries:
        sources = [s for s in sources_of(entry) if s.startswith(roots)]
        if sources and not covered.issuperset(sources):
            covered.update(sources)
            chosen.append(entry)
    return chosen, covered


def read(compile_commands, folders, callees, types=None, names=None):
    """(the calls in the folders' sources that the patterns keep, the problems): each source of
    the folders is parsed once, in the first unit that compiles it. callees: the callees' own
    names; names, where given: their qualified names, of which a resolved callee must be one."""
    calls, problems = read_units(compile_commands, folders, CallReading(folders, callees, types, names))
    return sorted(calls, key=lambda c: (c.path, c.line, c.callee)), problems


def read_units(compile_commands, folders, reading):
    """(what reading(unit) keeps of each unit that compiles the folders' sources, as one set, the
    problems): each source of the folders is parsed once, in the first unit that compiles it.
    reading is an object of a module's class or a function of a module's, which the units'
    processes are given."""
    with open(compile_commands, encoding="utf-8") as f:
        entries = json.load(f)
    roots = tuple(os.path.join(os.path.realpath(f), "") for f in folders)
    chosen, covered = units(entries, roots)
    problems = []
    for folder in folders:
        for base, _dirs, files in os.walk(folder):
            for name in files:
                path = os.path.realpath(os.path.join(base, name))
                if name.endswith(SOURCE_SUFFIXES) and path not in covered:
                    problems.append(f"{path}: no unit of {compile_commands} compiles it, so no check reads it")
    resources = ["-resource-dir", resource_dir()]
    kept = set()
    with tempfile.TemporaryDirectory() as temp, \
            concurrent.futures.ProcessPoolExecutor(os.cpu_count()) as pool:
        headers = {}
        jobs = []
        for entry in chosen:
            arguments, header = flags(entry)
            arguments += resources
            if header is not None:
                key = (header, tuple(arguments))
                language = "c-header" if entry["file"].endswith(".c") else "c++-header"
                pch = headers.setdefault(key, (entry["directory"], header, arguments,
                                               os.path.join(temp, f"{len(headers)}.pch"), language))[3]
                arguments = arguments + ["-include-pch", pch]
            jobs.append((entry["directory"], os.path.join(entry["directory"], entry["file"]), arguments, reading))
        for errors in pool.map(precompile, headers.values()):
            problems.extend(errors)
        if not problems:
            for found, errors in pool.map(parse, jobs):
                kept.update(found)
                problems.extend(errors)
    return kept, problems


def run_check(argv, usage, check, rule, passed=None):
    """A check's command line, ROOT COMPILE_COMMANDS: its findings one after the other and the rule
    they break (exit 1), or what passed (exit 0)."""
    if len(argv) != 2:
        print(usage)
        return 2
    problems = check(argv[0], argv[1])
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} finding(s): {rule}")
        return 1
    if passed:
        print(passed())
    return 0

#!/usr/bin/env python3
"""The check of the passes: a pass of MayAct (CActPass, src/core/util/UserActs.h) or of the write
gate (CWritePass, src/core/meter/values/WriteGate.h) is asked just before its act and handed to
it once, so that the act is done at the level the user has at that moment. The types refuse its
copy, its making beside MayAct, a class derived from it and new; what they cannot refuse is
found here, read as the compiler reads it (clang_calls.py), after macros, aliases and auto:

- a pass kept beyond the function that asked it: a field (of a class, a struct or a union), a
  variable of namespace scope, a static member, a static or thread_local variable, a lambda's
  capture (named, by copy or reference, or an implicit one, whose lambda may be kept and called
  after the user lost the level);
- a holder of passes: a variable, parameter or return type whose type holds a pass (a container,
  a smart pointer, a tuple, a pointer or a local reference to one) other than the pass itself or
  std::optional of one pass (a parameter may take either by reference), an expression that
  makes one (std::make_shared, a container's temporary), a function template given a pass type
  (std::bind, std::construct_at), a new-expression of a pass (::new, which the types' deleted
  operator new does not see);
- a local pass (or std::optional of one) handed on more than once in one function, or in a
  loop it was asked before: every use but a look through a const member (whether it holds one,
  the act it is for) hands it on (std::move, a cast to an rvalue, a non-const reference).

Usage: check_passes.py <source root> <compile_commands.json>   (checks <root>/src and
<root>/tools; prints each finding; exit code 1 when there is one)
"""
import os
import re
import sys

import clang.cindex as ci

import clang_calls

FOLDERS = ["src", "tools"]

PASS_NAME = re.compile(r"\b(?:CActPass|CWritePass)\b")
# The pass itself, or std::optional of one, as the canonical type spells it (A inside a template).
PASS = r"(?:CActPass(?:<[^<>]*>)?|CWritePass)"
ONE_PASS = re.compile(PASS)
OPTIONAL_PASS = re.compile(r"(?:std::)?optional<" + PASS + ">")
QUALIFIERS = re.compile(r"^(?:(?:const|volatile)\s+)+|\s+(?:const|volatile)$")
LOOPS = {ci.CursorKind.FOR_STMT, ci.CursorKind.WHILE_STMT, ci.CursorKind.DO_STMT, ci.CursorKind.CXX_FOR_RANGE_STMT}
WRAPPERS = {ci.CursorKind.UNEXPOSED_EXPR, ci.CursorKind.PAREN_EXPR}
# The members of std::optional and of the pass that give the pass they hold, as the object of
# what follows.
ACCESS = {"operator*", "operator->", "value"}
# The makers of passes, and the members that only look at one (where a template leaves them
# unresolved).
MAKERS = {"MayAct", "MayActOrTell", "MayWrite"}
LOOKS = {"has_value", "Act"}
STATIC = {ci.StorageClass.STATIC, ci.StorageClass.EXTERN}
# Function templates that may be given a pass type: std::move hands the pass on (and is counted).
TEMPLATES_ALLOWED = {"std::move"}


def closing(text, start):
    """The index of the > that closes the < at start."""
    depth = 0
    for i in range(start, len(text)):
        depth += (text[i] == "<") - (text[i] == ">")
        if depth == 0:
            return i
    return len(text) - 1


def holds(spelling):
    """Whether a type of this spelling holds a pass: names the pass class (not a type of its
    scope, CActPass<A>::sAsk) outside the parameters of a function type (std::function<void
    (CWritePass)> holds none)."""
    for match in PASS_NAME.finditer(spelling):
        end = match.end()
        if spelling.startswith("<", end):
            end = closing(spelling, end) + 1
        if spelling.startswith("::", end):
            continue
        if spelling.count("(", 0, match.start()) == spelling.count(")", 0, match.start()):
            return True
    return False


def kind_of(kind):
    """None: holds no pass; "pass" or "optional": a pass or std::optional of one, "&" after it
    when by reference; "holds": any other type holding one."""
    spelling = kind.get_canonical().spelling
    if not holds(spelling) and not holds(kind.spelling):
        return None
    if not holds(spelling):
        spelling = kind.spelling
    core = QUALIFIERS.sub("", spelling)
    reference = ""
    if core.endswith("&"):
        core, reference = QUALIFIERS.sub("", core.rstrip("&").rstrip()), "&"
    if ONE_PASS.fullmatch(core):
        return "pass" + reference
    if OPTIONAL_PASS.fullmatch(core):
        return "optional" + reference
    return "holds"


class Variable:
    """A pass, or std::optional of one, of a function's own, and where it is handed on."""
    def __init__(self, cursor, loops):
        self.name = cursor.spelling
        self.line = cursor.location.line
        self.loops = loops
        self.handed = []  # (path, line, loops)


class Context:
    """A function's body, or a lambda's: its own pass variables and how deep in loops it is."""
    def __init__(self, name, lambda_):
        self.name = name
        self.lambda_ = lambda_
        self.variables = {}
        self.loops = 0


class PassReading:
    """What check keeps of a unit: each finding in the folders' sources, (path, line, text)."""
    def __init__(self, folders):
        self.folders = tuple(os.path.join(os.path.realpath(f), "") for f in folders)

    def __call__(self, unit):
        self.files = {}
        self.found = set()
        self.contexts = []
        self.walk(unit.cursor, [], top=True)
        return self.found

    def ours(self, cursor):
        file = cursor.location.file
        if file is None:
            return False
        if file.name not in self.files:
            self.files[file.name] = os.path.realpath(file.name).startswith(self.folders)
        return self.files[file.name]

    def add(self, cursor, text):
        where = cursor.location
        if where.file is not None and self.ours(cursor):
            self.found.add((os.path.realpath(where.file.name), where.line, text))

    def where(self):
        return f" (in {self.contexts[-1].name})" if self.contexts else ""

    def walk(self, cursor, ancestors, top=False):
        ancestors.append(cursor)
        for child in cursor.get_children():
            if top and not self.ours(child):
                continue
            self.visit(child, ancestors)
        ancestors.pop()

    def visit(self, cursor, ancestors):
        kind = cursor.kind
        if kind in clang_calls.FUNCTION_KINDS:
            self.function(cursor, ancestors)
        elif kind == ci.CursorKind.LAMBDA_EXPR:
            self.lambda_(cursor, ancestors)
        elif kind in clang_calls.SCOPE_KINDS:
            # A class or namespace inside a function has no part of the function's variables.
            kept, self.contexts = self.contexts, []
            self.walk(cursor, ancestors)
            self.contexts = kept
        elif kind in LOOPS and self.contexts:
            self.loop(cursor, ancestors)
        else:
            if kind == ci.CursorKind.VAR_DECL:
                self.variable(cursor)
            elif kind == ci.CursorKind.FIELD_DECL and kind_of(cursor.type):
                self.add(cursor, f"the field {cursor.spelling} keeps a pass ({cursor.type.spelling}): ask it at the "
                                 f"act, in the function that does it")
            elif kind == ci.CursorKind.PARM_DECL:
                self.parameter(cursor)
            elif kind == ci.CursorKind.CXX_NEW_EXPR and holds(cursor.type.get_canonical().spelling):
                self.add(cursor, f"a pass made on the heap (new {cursor.type.get_pointee().spelling}){self.where()}")
            elif kind == ci.CursorKind.CALL_EXPR:
                self.call(cursor)
            elif kind == ci.CursorKind.DECL_REF_EXPR:
                self.use(cursor, ancestors)
            self.walk(cursor, ancestors)

    def function(self, cursor, ancestors):
        if cursor.availability == ci.AvailabilityKind.NOT_AVAILABLE:
            return  # deleted: takes and gives nothing
        name = clang_calls.qualified(cursor)
        if kind_of(cursor.result_type) not in (None, "pass", "optional"):
            self.add(cursor, f"{name} returns a holder of a pass ({cursor.result_type.spelling}): return the pass, or "
                             f"std::optional of one")
        self.enter(cursor, ancestors, Context(name, False))

    def lambda_(self, cursor, ancestors):
        for capture in cursor.get_children():
            if capture.kind == ci.CursorKind.VARIABLE_REF and capture.referenced is not None \
                    and kind_of(capture.referenced.type):
                self.add(capture, f"a lambda captures the pass {capture.spelling}{self.where()}: a lambda may be "
                                  f"kept and called later; ask the pass inside it")
        outer = self.contexts[-1].name if self.contexts else "namespace scope"
        self.enter(cursor, ancestors, Context(f"a lambda of {outer}", True))

    def enter(self, cursor, ancestors, context):
        self.contexts.append(context)
        self.walk(cursor, ancestors)
        self.contexts.pop()
        for variable in context.variables.values():
            for number, (path, line, loops) in enumerate(variable.handed):
                if number == 1:
                    self.found.add((path, line, f"the pass {variable.name} (line {variable.line}) is handed on "
                                                f"a second time in {context.name}: a pass is used once"))
                if loops > variable.loops:
                    self.found.add((path, line, f"the pass {variable.name} (line {variable.line}) is handed on "
                                                f"in a loop in {context.name}: ask it in the loop, for each act"))

    def loop(self, cursor, ancestors):
        context = self.contexts[-1]
        ancestors.append(cursor)
        for index, child in enumerate(cursor.get_children()):
            # A for statement's first statement runs once, before the loop.
            first = index == 0 and cursor.kind == ci.CursorKind.FOR_STMT and child.kind == ci.CursorKind.DECL_STMT
            context.loops += not first
            self.visit(child, ancestors)
            context.loops -= not first
        ancestors.pop()

    def track(self, cursor):
        context = self.contexts[-1]
        context.variables[self.key(cursor)] = Variable(cursor, context.loops)
        # Told apart from the findings by its text None: what the summary counts.
        self.add(cursor, None)

    @staticmethod
    def key(cursor):
        where = cursor.location
        return (where.file.name if where.file else "", where.offset, cursor.spelling)

    def variable(self, cursor):
        held = kind_of(cursor.type) or asked_in_template(cursor)
        if not held:
            return
        if not self.contexts or cursor.semantic_parent.kind in clang_calls.SCOPE_KINDS:
            self.add(cursor, f"the variable {cursor.spelling} keeps a pass beyond the function that asked it "
                             f"({cursor.type.spelling})")
        elif cursor.storage_class in STATIC or cursor.tls_kind != ci.TLSKind.NONE:
            self.add(cursor, f"the static variable {cursor.spelling} keeps a pass beyond the moment it was asked"
                             f"{self.where()}")
        elif held not in ("pass", "optional"):
            self.add(cursor, f"the variable {cursor.spelling} holds a pass ({cursor.type.spelling}){self.where()}: "
                             f"keep it as the pass or std::optional of one, and hand it on once")
        else:
            self.track(cursor)

    def parameter(self, cursor):
        held = kind_of(cursor.type)
        if not held or not self.contexts:
            return
        if held == "holds":
            self.add(cursor, f"the parameter {cursor.spelling} holds a pass ({cursor.type.spelling}){self.where()}: "
                             f"take the pass, or std::optional of one")
        elif cursor.spelling and cursor.location.file is not None:
            self.track(cursor)

    def call(self, cursor):
        made = cursor.type.get_canonical().kind == ci.TypeKind.RECORD
        if made and kind_of(cursor.type) == "holds":
            self.add(cursor, f"a holder of a pass is made ({cursor.type.spelling}){self.where()}")
        callee = cursor.referenced
        if callee is None or callee.kind != ci.CursorKind.FUNCTION_DECL or callee.get_num_template_arguments() <= 0:
            return
        # A function template given a pass, as a type or an argument (a pack's, std::bind's, too).
        name = clang_calls.qualified(callee)
        given = [callee.get_template_argument_type(i) for i in range(callee.get_num_template_arguments())]
        given += [a.type for a in callee.get_arguments()]
        if name not in TEMPLATES_ALLOWED and any(t.kind != ci.TypeKind.INVALID and kind_of(t) for t in given):
            self.add(cursor, f"{name} is given a pass{self.where()}: what it makes keeps the pass beyond the act")

    def use(self, cursor, ancestors):
        declaration = cursor.referenced
        if declaration is None or declaration.kind not in (ci.CursorKind.VAR_DECL, ci.CursorKind.PARM_DECL):
            return
        key = self.key(declaration)
        for depth in range(len(self.contexts) - 1, -1, -1):
            variable = self.contexts[depth].variables.get(key)
            if variable is None:
                continue
            if any(c.lambda_ for c in self.contexts[depth + 1:]):
                self.add(cursor, f"a lambda uses the pass {variable.name} of {self.contexts[depth].name}: a lambda "
                                 f"may be kept and called later; ask the pass inside it")
            elif not self.looked_at(cursor, ancestors):
                variable.handed.append((os.path.realpath(cursor.location.file.name), cursor.location.line,
                                        self.contexts[-1].loops))
            return

    @staticmethod
    def looked_at(cursor, ancestors):
        """Whether the use only looks at the pass: whether it holds one (a condition, !, && and
        ||, also where a template's types leave the conversion unresolved), a const member called
        on it (the act it is for), also on the pass an optional holds."""
        node = cursor
        i = len(ancestors) - 1
        while i >= 0:
            parent = ancestors[i]
            if parent.kind in WRAPPERS:
                node = parent
                i -= 1
                continue
            if node.kind == ci.CursorKind.DECL_REF_EXPR and tested(parent, node):
                return True
            member = parent.referenced
            if parent.kind == ci.CursorKind.MEMBER_REF_EXPR and member is None:
                last = list(parent.get_tokens())[-1:]
                return bool(last) and last[0].spelling in LOOKS
            if parent.kind == ci.CursorKind.MEMBER_REF_EXPR and i > 0 \
                    and ancestors[i - 1].kind == ci.CursorKind.CALL_EXPR:
                i -= 1
            elif not (parent.kind == ci.CursorKind.CALL_EXPR and member is not None
                      and member.spelling.startswith("operator") and next(parent.get_children(), None) == node):
                return False
            if member is None or member.kind not in (ci.CursorKind.CXX_METHOD, ci.CursorKind.CONVERSION_FUNCTION):
                return False
            if member.is_const_method():
                return True
            if member.spelling not in ACCESS:
                return False
            node = ancestors[i]
            i -= 1
        return False


def asked_in_template(cursor):
    """"optional" for a variable of a template whose type its initializer gives (auto), where
    that is a pass's maker: the compiler knows its type only once the template is made."""
    if cursor.type.get_canonical().kind not in (ci.TypeKind.UNEXPOSED, ci.TypeKind.AUTO):
        return None
    for part in cursor.walk_preorder():
        if part.kind == ci.CursorKind.OVERLOADED_DECL_REF and part.spelling in MAKERS:
            return "optional"
    return None


def tested(parent, operand):
    """Whether the operand stands where only whether it holds a pass is asked: the condition of
    an if, a while or a ?:, the operand of ! or of && and ||."""
    if parent.kind in (ci.CursorKind.IF_STMT, ci.CursorKind.WHILE_STMT):
        return True
    if parent.kind == ci.CursorKind.CONDITIONAL_OPERATOR:
        return next(parent.get_children(), None) == operand
    if parent.kind == ci.CursorKind.UNARY_OPERATOR:
        first = next(parent.get_tokens(), None)
        return first is not None and first.spelling == "!"
    if parent.kind == ci.CursorKind.BINARY_OPERATOR:
        left = next(parent.get_children(), None)
        after = left.extent.end.offset if left is not None else 0
        operator = next((t for t in parent.get_tokens() if t.extent.start.offset >= after), None)
        return operator is not None and operator.spelling in ("&&", "||")
    return False


# How many pass variables and parameters the last check followed.
FOLLOWED = []


def check(root, compile_commands):
    root = os.path.realpath(root)
    folders = [os.path.join(root, f) for f in FOLDERS]
    found, problems = clang_calls.read_units(compile_commands, folders, PassReading(folders))
    FOLLOWED[:] = [(path, line) for path, line, text in found if text is None]
    return problems + [f"{os.path.relpath(path, root)}:{line}: {text}" for path, line, text in
                       sorted((f for f in found if f[2] is not None), key=lambda f: (f[0], f[1], f[2]))]


if __name__ == "__main__":
    sys.exit(clang_calls.run_check(sys.argv[1:], __doc__, check,
                                   "a pass is asked just before its act, and handed to it once",
                                   lambda: f"{len(FOLLOWED)} pass variables and parameters followed: none kept beyond "
                                           f"its function or handed on twice"))

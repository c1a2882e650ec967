#!/usr/bin/env python3
"""Names local to a source file are unique among the sources that a target compiles in batches.

A batched (unity) build compiles several sources of a target as one unit, so two sources that
each define the same file-local name fail to compile together; which sources share a batch
depends on the CMake version and on every file added, so the rule holds for the whole target:
no name in an unnamed namespace, no static function or variable, no const or constexpr
variable at namespace scope and no macro of a source file is defined by another source of
the same target. A source compiled on its own (SKIP_UNITY_BUILD_INCLUSION) is left out.

Usage: check_file_local_names.py <list>   the list: lines "<target>\t<source path>"
       check_file_local_names.py --names <source>   the file-local names of one source
"""
import re
import sys
from collections import defaultdict

TOKEN = re.compile(r"""
    (?P<raw>R"(?P<delim>[^()\\\s]{0,16})\((?:.|\n)*?\)(?P=delim)")
  | (?P<string>(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*")
  | (?P<char>(?:u8|u|U|L)?'(?:\\.|[^'\\\n])*')
  | (?P<comment>//[^\n]*|/\*(?:.|\n)*?\*/)
  | (?P<pre>^[ \t]*\#(?:\\\n|[^\n])*)
  | (?P<ident>[A-Za-z_]\w*)
  | (?P<number>\.?\d(?:[\w.']|[eEpP][+-])*)
  | (?P<scope>::)
  | (?P<punct>\S)
""", re.VERBOSE | re.MULTILINE)
DEFINE = re.compile(r"#\s*define\s+([A-Za-z_]\w*)")
UNDEF = re.compile(r"#\s*undef\s+([A-Za-z_]\w*)")
# GoogleTest finds a test parameter's printer by its type: one overload per type is its design.
OVERLOADED_BY_DESIGN = {"PrintTo"}
FUNCTION_QUALIFIERS = {"const", "noexcept", "override", "final", "mutable", "try", "volatile"}
TYPE_KEYS = {"class", "struct", "union", "enum"}
SKIPPED_WORDS = {"const", "constexpr", "constinit", "inline", "static", "extern", "volatile", "mutable",
                 "thread_local", "typename", "unsigned", "signed", "long", "short", "int", "char",
                 "bool", "float", "double", "void", "auto", "noexcept", "override", "final",
                 "operator", "decltype", "sizeof", "alignas", "return", "new", "delete", "this",
                 "true", "false", "nullptr"}


def tokens(text):
    """The tokens of a source without comments, literals as "lit", preprocessor lines as one
    token each, and the line of each token."""
    out = []
    lines = []
    line = 1
    position = 0
    for match in TOKEN.finditer(text):
        kind = match.lastgroup
        if kind == "delim":
            kind = "raw"
        if kind == "comment":
            continue
        line += text.count("\n", position, match.start())
        position = match.start()
        out.append(("lit", "") if kind in ("raw", "string", "char", "number") else (kind, match.group(kind)))
        lines.append(line)
    return out, lines


def skip_group(toks, i):
    """The index after the bracket group that opens at toks[i]."""
    pairs = {"(": ")", "[": "]", "{": "}"}
    close = pairs[toks[i][1]]
    depth = 0
    opening = toks[i][1]
    while i < len(toks):
        value = toks[i][1]
        if toks[i][0] == "punct":
            if value == opening:
                depth += 1
            elif value == close:
                depth -= 1
                if depth == 0:
                    return i + 1
        i += 1
    return i


def skip_template(toks, i):
    """The index after a template parameter list that opens at toks[i] ("<")."""
    depth = 0
    while i < len(toks):
        kind, value = toks[i]
        if kind == "punct" and value in "([{":
            i = skip_group(toks, i)
            continue
        if kind == "punct" and value == "<":
            depth += 1
        elif kind == "punct" and value == ">":
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def declarator_names(statement):
    """The names a declaration's declarators introduce: each name before a top-level '=', '(',
    '{' or '[' (the first) or after a top-level ',' (the others), outside template arguments."""
    names = []
    depth = 0
    expect = True
    for index, (kind, value) in enumerate(statement):
        if kind == "punct" and value == "<":
            depth += 1
        elif kind == "punct" and value == ">":
            depth = max(0, depth - 1)
        elif depth == 0 and kind == "punct" and value in "=({[;,":
            if expect and index > 1 and statement[index - 1][0] == "ident" and statement[index - 2][0] != "scope":
                name = statement[index - 1][1]
                if name not in SKIPPED_WORDS and (not names or statement[index - 2][1] == ","):
                    names.append(name)
            expect = value == ","
            if not names and value not in ",":
                return names
    return names


def declared_names(statement, body, file_local):
    """The names that a declaration at namespace scope defines, when they are local to the file.

    statement: the declaration's tokens up to its ';' or its body's '{' (bracket groups
    collapsed to their opening bracket); body: the tokens of the body, if any; file_local:
    whether it stands in an unnamed namespace.
    """
    words = [value for kind, value in statement if kind == "ident"]
    if not words:
        return []
    first = statement[0][1]
    if first in ("using", "typedef", "friend", "static_assert", "template"):
        if first == "using" and len(statement) > 2 and statement[1][0] == "ident" and statement[2][1] == "=":
            return [statement[1][1]] if file_local else []
        if first == "typedef" and file_local:
            return [words[-1]]
        return []
    if first in TYPE_KEYS:
        if not file_local:
            return []
        names = []
        index = 1
        while index < len(statement) and statement[index][1] in ("class", "struct", "[", "alignas", "("):
            index += 1
        if index < len(statement) and statement[index][0] == "ident":
            following = statement[index + 1][1] if index + 1 < len(statement) else ";"
            if following in ("{", ":", "final"):
                names.append(statement[index][1])
        # The enumerators of an unscoped enumeration are names of the namespace.
        if first == "enum" and statement[1][1] not in ("class", "struct") and body:
            depth = 0
            for position, (kind, value) in enumerate(body):
                if kind == "punct" and value in "({[":
                    depth += 1
                elif kind == "punct" and value in ")}]":
                    depth -= 1
                elif kind == "ident" and depth == 1 and body[position - 1][1] in ("{", ","):
                    names.append(value)
        return names
    internal = file_local or "static" in words or (
        ("const" in words[:1] or "constexpr" in words) and "extern" not in words and "inline" not in words)
    if not internal:
        return []
    names = declarator_names(statement)
    if not names:
        return []
    # A non-static function at namespace scope returning a const type has external linkage.
    if not file_local and "static" not in words and "constexpr" not in words:
        after = statement[[v for _, v in statement].index(names[0]) + 1][1]
        if after == "(":
            return []
    return names


def file_local_names(text):
    """The names a source defines that no other source can see: {name: line}."""
    names = {}
    undefined = set()
    for match in re.finditer(r"^[ \t]*(#\s*(?:define|undef)\s+[A-Za-z_]\w*)", text, re.MULTILINE):
        line = text.count("\n", 0, match.start()) + 1
        defined = DEFINE.match(match.group(1))
        if defined:
            names.setdefault("#" + defined.group(1), line)
        else:
            undefined.add("#" + UNDEF.match(match.group(1)).group(1))
    for name in undefined:
        names.pop(name, None)

    toks, lines = tokens(text)
    # scopes: one entry per open namespace, True for an unnamed one
    scopes = []
    statement = []
    start = None
    i = 0
    while i < len(toks):
        kind, value = toks[i]
        if kind == "pre":
            i += 1
            continue
        if start is None:
            start = i
        if kind == "ident" and value == "namespace" and not statement:
            j = i + 1
            named = False
            while j < len(toks) and (toks[j][0] in ("ident", "scope")):
                named = True
                j += 1
            if j < len(toks) and toks[j][1] == "{":
                scopes.append(not named)
                i = j + 1
                start = None
                continue
            while j < len(toks) and toks[j][1] != ";":
                j += 1
            i = j + 1
            start = None
            continue
        if kind == "punct" and value == "}" and not statement:
            if scopes:
                scopes.pop()
            i += 1
            start = None
            continue
        if kind == "ident" and value == "template" and i + 1 < len(toks) and toks[i + 1][1] == "<":
            i = skip_template(toks, i + 1)
            continue
        if kind == "ident" and value == "extern" and i + 1 < len(toks) and toks[i + 1][0] == "lit" and \
                i + 2 < len(toks) and toks[i + 2][1] == "{":
            scopes.append(False)
            i += 3
            start = None
            continue
        if kind == "punct" and value in "([":
            statement.append(toks[i])
            i = skip_group(toks, i)
            continue
        if kind == "punct" and value == "{":
            statement.append(toks[i])
            end = skip_group(toks, i)
            # A body ends a function or a type; a brace initialiser goes on to its ';'.
            after = toks[end][1] if end < len(toks) else ""
            before = statement[-2] if len(statement) > 1 else ("", "")
            is_initialiser = any(v == "=" for k, v in statement[:-1] if k == "punct") or (
                before[0] == "ident" and before[1] not in FUNCTION_QUALIFIERS and
                not any(v == "(" for k, v in statement[:-1] if k == "punct"))
            is_type = statement[0][1] in TYPE_KEYS
            if is_type or not is_initialiser:
                for name in declared_names(statement, toks[i:end], any(scopes)):
                    names.setdefault(name, lines[start])
                if is_type and after not in (";",):
                    i = end
                    continue
                statement = []
                start = None
                i = end
                if is_type and after == ";":
                    i += 1
                continue
            i = end
            continue
        if kind == "punct" and value == ";":
            if statement:
                for name in declared_names(statement, [], any(scopes)):
                    names.setdefault(name, lines[start])
            statement = []
            start = None
            i += 1
            continue
        # A macro call at namespace scope without a ';' after it (Q_DECLARE_METATYPE(X)):
        # an upper-case name with its arguments at the start of a statement, not followed by a body.
        statement.append(toks[i])
        if kind == "ident" and len(statement) == 1 and value.isupper() and i + 1 < len(toks) and toks[i + 1][1] == "(":
            end = skip_group(toks, i + 1)
            if end < len(toks) and toks[end][1] not in ("{", ";", "=", ",") and toks[end][0] != "scope":
                statement = []
                start = None
                i = end
                continue
        i += 1
    return names


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--names":
        with open(sys.argv[2], encoding="utf-8") as f:
            for name, line in sorted(file_local_names(f.read()).items(), key=lambda item: item[1]):
                print(f"{line}: {name}")
        return 0
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    targets = defaultdict(list)
    with open(sys.argv[1], encoding="utf-8") as f:
        for line in f:
            if line.strip():
                target, source = line.rstrip("\n").split("\t")
                targets[target].append(source)
    clashes = 0
    sources_read = 0
    for target in sorted(targets):
        where = defaultdict(list)
        for source in sorted(set(targets[target])):
            with open(source, encoding="utf-8") as f:
                for name, line in file_local_names(f.read()).items():
                    where[name].append(f"{source}:{line}")
            sources_read += 1
        for name in sorted(where):
            if len(where[name]) > 1 and name not in OVERLOADED_BY_DESIGN:
                clashes += 1
                shown = name[1:] + " (a macro)" if name.startswith("#") else name
                print(f"{target}: {shown} is defined file-locally in {len(where[name])} sources:")
                for place in where[name]:
                    print(f"  {place}")
    if clashes:
        print(f"{clashes} file-local names defined twice in a target: a batched build may put both sources "
              f"into one unit; rename one, or compile one alone (SKIP_UNITY_BUILD_INCLUSION)")
        return 1
    print(f"file-local names unique in {len(targets)} targets ({sources_read} sources)")
    return 0


if __name__ == "__main__":
    sys.exit(main())

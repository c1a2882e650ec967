"""The code of a C++ source as the checks over the code read it: comments blanked, and the
insides of literals blanked or kept, the text's length and line breaks as they were, so that a
position found in it is the same in the original."""
import bisect
import re

# Comments, string literals (with an encoding prefix or raw) and character literals; a quote
# after a digit separates digits (1'000).
NOT_CODE = re.compile(r'//[^\n]*|/\*.*?\*/|(?:u8|[uUL])?R"([^()\\\s]{0,16})\(.*?\)\1"'
                      r'|(?:u8|[uUL])?"(?:[^"\\\n]|\\.)*"|(?:\b(?:u8|[uUL])|(?<!\w))\'(?:[^\'\\\n]|\\.)*\'', re.S)


def _blank(part):
    return re.sub(r"[^\n]", " ", part)


def blank_comments_and_strings(text):
    """The text with its comments and the insides of its literals blanked; a literal keeps its
    prefix and quotes, so that a call's argument still shows as a literal."""
    def blank(match):
        part = match.group(0)
        if part.startswith(("//", "/*")):
            return _blank(part)
        opening = min(i for i in (part.find('"'), part.find("'")) if i >= 0)
        return part[:opening + 1] + _blank(part[opening + 1:-1]) + part[-1]
    return NOT_CODE.sub(blank, text)


def blank_comments(text):
    """The text with its comments blanked and its literals as they stand."""
    def blank(match):
        part = match.group(0)
        return _blank(part) if part.startswith(("//", "/*")) else part
    return NOT_CODE.sub(blank, text)


# What a block's head says it is: a scope whose inside is no function's (namespace, extern "C"),
# or a type whose inside is the type's own until a member function's body opens.
_TRANSPARENT = re.compile(r"\b(?:namespace|extern)\b")
_TYPE = re.compile(r"\b(?:class|struct|union|enum)\s+(?:class\s+|struct\s+)?(?:\w+\s+)*?(\w+)\s*(?::[^(]*)?$")
_CALLED = re.compile(r"(\w+)\s*\(")
_GIVEN = re.compile(r"(\w+)\s*(?:\[[^\]]*\]\s*)?=\s*$|(\w+)\s*$")


def scopes(code):
    """For code with comments and literals blanked: a function that gives, for a position, the
    name of the function (or, outside any, of the type or the variable being defined) whose
    braces hold it, None at namespace scope. A constructor's initialisers belong to it."""
    marks = []  # (position, name now)
    stack = []  # the name each open brace keeps
    head_start = 0
    for brace in re.finditer(r"[;{}]", code):
        i, c = brace.start(), brace.group(0)
        if c == ";":
            head_start = i + 1
        elif c == "{":
            head = re.sub(r"(?m)^[ \t]*#.*$", lambda line: " " * len(line.group(0)), code[head_start:i])
            outer = stack[-1] if stack else None
            if outer is not None and outer[1] == "function":
                stack.append(outer)
            elif _TRANSPARENT.search(head) and "(" not in head:
                stack.append(outer if outer else (None, "scope"))
            else:
                typed = _TYPE.search(head)
                called = _CALLED.search(head)
                given = _GIVEN.search(head.strip())
                if typed and not called:
                    stack.append((typed.group(1), "type"))
                elif called:
                    stack.append((called.group(1), "function"))
                else:
                    name = (given.group(1) or given.group(2)) if given else None
                    stack.append((name, "function"))
                if stack[-1][1] == "function":
                    # The head (signature, initialisers) is the function's own.
                    marks.append((head_start + len(head) - len(head.lstrip()), stack[-1][0]))
            marks.append((i, stack[-1][0]))
            head_start = i + 1
        elif c == "}":
            if stack:
                stack.pop()
            marks.append((i, stack[-1][0] if stack else None))
            head_start = i + 1
    positions = [position for position, _ in marks]

    def at(position):
        index = bisect.bisect_right(positions, position) - 1
        return marks[index][1] if index >= 0 else None
    return at

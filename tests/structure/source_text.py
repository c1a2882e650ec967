"""The code of a C++ source as the checks over the code read it: comments blanked, and the
insides of literals blanked or kept, the text's length and line breaks as they were, so that a
position found in it is the same in the original."""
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

#!/usr/bin/env python3
"""The check of the acts: every write into a meter passes the write gate, and every act a user
level guards is a row of the table of acts (src/core/util/UserActs.h), asked where it is done.

- A Modbus write (the master's QueueWriteRegisters or QueueWriteRegister, function codes 16
  and 6, or a write frame built by hand) is queued only by the write gate
  (core/meter/values/WriteGate.cpp), and below it by the master itself; WRITES_ALLOWED names
  the one other place, with its reason.
- A menu command that a level greys or hides takes that level from a row of the table
  (ActLevel of an act in MenuModel.cpp), and its command (MainFrameCommands.cpp) asks the
  same act with MayAct when it runs.
- No other code names a level above Monitor or compares the user's level with anything but
  ActLevel; LEVELS_ALLOWED names the files that do, with their reasons.

Prints each violation and exits 1 if any.

Usage: check_acts.py <src folder>
"""
import os, re, sys

# Beside the gate, these may queue a write into a meter.
WRITES_ALLOWED = {
    "core/meter/modbus/": "the Modbus master: it frames and sends the requests the gate queued",
    "core/meter/values/WriteGate.cpp": "the write gate",
    "core/meter/raw/RawReader.cpp":
        "the raw-signal reader's path select: it tells the meter which path's record to prepare "
        "(RawDataSelect), as part of reading raw signals, which every level may; it changes no "
        "parameter of the meter, and it runs on the reader's own thread, away from the user list",
}
# These may name the levels, or compare the user's level, for what they are.
LEVELS_ALLOWED = {
    "core/util/UserLevel.": "the four levels and their names",
    "core/util/UserActs.h": "the table of acts",
    "core/app/users/": "the login's level passwords and the password list's level letters",
    "core/app/AppUsers.cpp": "the user logged in, and her level as the user list holds it",
    "core/app/MeterHistory.cpp": "the meter history names the user of a level password by the level",
    "gui/app/users/": "the login's level buttons and the password list's level cells",
    "core/meter/usm/Usm.cpp": "which values the values grid shows (those of inactive paths at Expert): a view, no act",
    "gui/tables/lists/ListLogs.cpp":
        "which logbooks the list offers (the substitute values at Expert): a view; reading a logbook changes nothing",
}

WRITE_CALL = re.compile(r"\b(QueueWriteRegisters?|MbBuildWrite(?:Single|Multiple))\s*\(")
NAMED_LEVEL = re.compile(r"\bUSER_LEVEL_(?:OPERATOR|CONFIGURATOR|EXPERT)\b")
LEVEL_READ = re.compile(r"\bGetUserLevel\s*\(\)|\buserLevel\b|\bUserLevel\s*\(\)|\bm_userLevel\b")
COMPARISON = re.compile(r">=|<=|==|!=|\s>\s|\s<\s")
ROW = re.compile(r"\{\s*EAct::(\w+)\s*,")
MENU_COMMAND = re.compile(r"\bCommand\(\s*(CMD_\w+)")
ACT = re.compile(r"EAct::(\w+)")


def code_of(text):
    """The text without comments and string literals, its lines kept."""
    out, i, n = [], 0, len(text)
    while i < n:
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("\n" * text.count("\n", i, end))
            i = end
        elif text[i] == '"' or (text[i] == "'" and i > 0 and not text[i - 1].isalnum()):
            quote, i = text[i], i + 1
            while i < n and text[i] != quote and text[i] != "\n":
                i += 2 if text[i] == "\\" else 1
            out.append(quote + quote)
            i += 1
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def allowed(path, table):
    return any(path == key or (key.endswith(("/", ".")) and path.startswith(key)) for key in table)


def balanced(text, start):
    """The text inside the parentheses that open at start."""
    depth = 0
    for i in range(start, len(text)):
        if text[i] == "(":
            depth += 1
        elif text[i] == ")":
            depth -= 1
            if depth == 0:
                return text[start + 1:i]
    return text[start + 1:]


def sources(src):
    for dirpath, _, files in os.walk(src):
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                full = os.path.join(dirpath, name)
                yield os.path.relpath(full, src).replace(os.sep, "/"), code_of(open(full, encoding="utf-8", errors="replace").read())


def check_menu(src, codes, rows):
    problems = []
    model = codes.get("gui/mainwindow/MenuModel.cpp")
    commands = codes.get("gui/mainwindow/MainFrameCommands.cpp")
    if model is None or commands is None:
        return ["gui/mainwindow/MenuModel.cpp or MainFrameCommands.cpp is missing"]
    # Names the menu model gives a level before it uses them (const bool expert = ...).
    level_names = [m.group(1) for m in re.finditer(r"\b(\w+)\s*=\s*[^;=][^;]*", model)
                   if LEVEL_READ.search(m.group(0)) or NAMED_LEVEL.search(m.group(0))]
    level_name = re.compile(r"\b(" + "|".join(map(re.escape, level_names)) + r")\b") if level_names else None
    for match in MENU_COMMAND.finditer(model):
        command = match.group(1)
        args = balanced(model, model.index("(", match.start()))
        # What decides whether the item is there: its own arguments and the condition of the
        # statement it is part of.
        statement = max(model.rfind(";", 0, match.start()), model.rfind("{", 0, match.start()),
                        model.rfind("}", 0, match.start()))
        chunk = model[statement + 1:match.start()]
        condition = re.search(r"\bif\s*\(.*", chunk, re.S)
        condition = condition.group(0) if condition else ""
        decides = args + " " + condition
        acts = ACT.findall(decides)
        if not acts and (LEVEL_READ.search(decides) or NAMED_LEVEL.search(decides)
                         or (level_name and level_name.search(decides))):
            problems.append(f"gui/mainwindow/MenuModel.cpp: menu command {command} has a level but no row in the table of acts")
            continue
        for act in acts:
            if act not in rows:
                problems.append(f"gui/mainwindow/MenuModel.cpp: menu command {command} names the act {act}, which has no row")
                continue
            case = re.search(r"\bcase\s+" + command + r"\s*:(.*?)(?=\bcase\b|\bdefault\s*:)", commands, re.S)
            if not case or not re.search(r"\bMayAct(?:OrTell)?\s*\(\s*EAct::" + act + r"\b", case.group(1)):
                problems.append(f"gui/mainwindow/MainFrameCommands.cpp: menu command {command} does not ask its act {act} when it runs")
    return problems


def main():
    src = os.path.abspath(sys.argv[1])
    codes = dict(sources(src))
    table = codes.get("core/util/UserActs.h", "")
    rows = set(ROW.findall(table))
    problems = [] if rows else ["core/util/UserActs.h: no table of acts"]
    for path, code in sorted(codes.items()):
        for number, line in enumerate(code.split("\n"), 1):
            if WRITE_CALL.search(line) and not allowed(path, WRITES_ALLOWED):
                problems.append(f"{path}:{number}: a Modbus write queued beside the write gate")
            if allowed(path, LEVELS_ALLOWED):
                continue
            if NAMED_LEVEL.search(line):
                problems.append(f"{path}:{number}: names a user level beside the table of acts")
            elif LEVEL_READ.search(line) and COMPARISON.search(line) and "ActLevel(" not in line:
                problems.append(f"{path}:{number}: compares the user's level with no row of the table of acts")
    problems += check_menu(src, codes, rows)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} acts bypass the write gate or the table of acts; the allowed places are in {os.path.abspath(__file__)}")
        return 1
    print(f"every Modbus write passes the write gate, and {len(rows)} acts are asked from the table")
    return 0


if __name__ == "__main__":
    sys.exit(main())

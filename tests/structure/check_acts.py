#!/usr/bin/env python3
"""The check of the acts: every write into a meter passes the write gate, and every act a user
level guards is a row of the table of acts (src/core/util/UserActs.h), asked where it is done.

- The master's write requests are private to it, with the write gate as their one user (the
  compiler keeps that); the master's tests reach them through their access struct, which no
  code of the program or its tools names but the master's friend line. No code but the
  master's frames or sends a Modbus request at all: a link of its own (CMbTcpLink,
  CMbSerialLink), a frame built or sealed by hand (its write frames, CRC or MBAP header), a
  socket or serial port, or another Modbus client (Qt's QModbus classes, libmodbus) would reach
  the meter with any function code beside the gate; MODBUS_ALLOWED names the files that do.
- A menu command that a level greys or hides takes that level from a row of the table
  (ActLevel of an act in MenuModel.cpp), and its command (MainFrameCommands.cpp) asks the
  same act with MayAct when it runs.
- No other code names a level above Monitor or compares the user's level with anything but
  ActLevel, also not through a name the level was first put into; LEVELS_ALLOWED names the
  files that do, with their reasons.

Prints each violation and exits 1 if any.

Usage: check_acts.py <src folder> [<tools folder> ...]
"""
import os, re, sys

from source_text import blank_comments_and_strings

# Beside the master, these frame, send or answer Modbus requests.
MODBUS_ALLOWED = {
    "core/meter/modbus/": "the Modbus master: its links, frames and requests",
    "tools/usm-sim/SimServer.h": "the meter simulator's server: it answers requests and writes into no meter",
    "tools/usm-sim/SimServer.cpp": "the meter simulator's server: it answers requests and writes into no meter",
}
# The one place the master's tests' access struct may be named in the program and its tools.
TEST_ACCESS = re.compile(r"\bsMbWriteTestAccess\b")
# Where MayAct learns the user's level: only the application registers itself, so no code makes
# passes with a level of its own. Each allowance: (file, name, how many times it is named there).
LEVEL_SOURCE = re.compile(r"\b(SetUserLevelSource)\s*\(|\bpublic\s+(CUserLevelSource)\b")
LEVEL_SOURCE_ALLOWED = {
    ("core/app/AppCore.h", "CUserLevelSource"): (1, "the application is the source of the user's level"),
    ("core/app/AppCore.cpp", "SetUserLevelSource"): (2, "the application registers itself, and leaves at its end"),
    ("core/util/UserActs.h", "SetUserLevelSource"): (1, "declares the registration"),
    ("core/util/UserActs.cpp", "SetUserLevelSource"): (1, "defines the registration"),
}
TEST_ACCESS_FRIEND = ("core/meter/modbus/ModbusMaster.h", re.compile(r"^\s*friend struct sMbWriteTestAccess;\s*$"))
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

# Beside the master, nothing frames or sends a Modbus request.
MODBUS_BESIDE = re.compile(r"\b(CMb(?:Tcp|Serial)?Link|MbBuildWrite(?:Single|Multiple)|MbAppendCrc|MbCrc16"
                           r"|MbBuildMbapHeader|QModbus\w*|modbus_\w+|QTcpSocket|QUdpSocket|QSerialPort)\b")
NAMED_LEVEL = re.compile(r"\bUSER_LEVEL_(?:OPERATOR|CONFIGURATOR|EXPERT)\b")
LEVEL_READ = re.compile(r"\bGetUserLevel\s*\(\)|\buserLevel\b|\bUserLevel\s*\(\)|\bm_userLevel\b")
COMPARISON = re.compile(r">=|<=|==|!=|>|<")
# What looks like a comparison and is none: member access, shifts and streams, template brackets.
NO_COMPARISON = re.compile(r"->|<<|>>|\b\w+\s*<[\w:\s,*&]*>")
# A name the user's level is put into (perhaps with a default when there is no application):
# what is compared with it is compared with the level.
LEVEL_NAME = re.compile(r"\b(\w+)\s*=\s*(?:[^;=?]*\?\s*)?(?:\w+(?:\(\))?(?:->|\.))*"
                        r"(?:GetUserLevel\s*\(\)|UserLevel\s*\(\)|userLevel|m_userLevel)\s*(?::[^;]*)?;")
ROW = re.compile(r"\{\s*EAct::(\w+)\s*,")
MENU_COMMAND = re.compile(r"\bCommand\(\s*(CMD_\w+)")
ACT = re.compile(r"EAct::(\w+)")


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


def sources(root, prefix=""):
    for dirpath, _, files in os.walk(root):
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                full = os.path.join(dirpath, name)
                yield prefix + os.path.relpath(full, root).replace(os.sep, "/"), blank_comments_and_strings(open(full, encoding="utf-8", errors="replace").read())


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
            if not case or not re.search(r"\bMayAct(?:OrTell)?\s*<\s*EAct::" + act + r"\s*>", case.group(1)):
                problems.append(f"gui/mainwindow/MainFrameCommands.cpp: menu command {command} does not ask its act {act} when it runs")
    return problems


def main():
    src = os.path.abspath(sys.argv[1])
    codes = dict(sources(src))
    # Further roots (the tools) are read for the same rules, their paths under the root's name.
    for root in sys.argv[2:]:
        root = os.path.abspath(root)
        codes.update(sources(root, os.path.basename(root) + "/"))
    table = codes.get("core/util/UserActs.h", "")
    rows = set(ROW.findall(table))
    problems = [] if rows else ["core/util/UserActs.h: no table of acts"]
    sources_named = {}
    for path, code in sorted(codes.items()):
        for match in LEVEL_SOURCE.finditer(code):
            key = (path, match.group(1) or match.group(2))
            sources_named[key] = sources_named.get(key, 0) + 1
            line = code.count("\n", 0, match.start()) + 1
            if key not in LEVEL_SOURCE_ALLOWED:
                problems.append(f"{path}:{line}: a source of the user's level beside the application: its passes "
                                "would hold a level of its own")
    for key, (count, _) in LEVEL_SOURCE_ALLOWED.items():
        if sources_named.get(key, 0) != count:
            problems.append(f"{key[0]}: names {key[1]} {sources_named.get(key, 0)} times, allowed {count}")
    for path, code in sorted(codes.items()):
        names = {m.group(1) for m in LEVEL_NAME.finditer(code)} - {"userLevel", "m_userLevel"}
        level_name = re.compile(r"\b(" + "|".join(map(re.escape, sorted(names))) + r")\b") if names else None
        for number, line in enumerate(code.split("\n"), 1):
            if MODBUS_BESIDE.search(line) and not allowed(path, MODBUS_ALLOWED):
                problems.append(f"{path}:{number}: a Modbus request framed or sent beside the master and its write gate")
            if TEST_ACCESS.search(line) and not (path == TEST_ACCESS_FRIEND[0] and TEST_ACCESS_FRIEND[1].match(line)):
                problems.append(f"{path}:{number}: names the master's test access, which lets the tests alone write")
            if allowed(path, LEVELS_ALLOWED):
                continue
            compared = COMPARISON.search(NO_COMPARISON.sub(" ", line)) and "ActLevel(" not in line
            if NAMED_LEVEL.search(line):
                problems.append(f"{path}:{number}: names a user level beside the table of acts")
            elif compared and (LEVEL_READ.search(line) or (level_name and level_name.search(line))):
                problems.append(f"{path}:{number}: compares the user's level with no row of the table of acts")
    problems += check_menu(src, codes, rows)
    # An allowance holds only while its file is there (one of the tools' only when they are read).
    for key in MODBUS_ALLOWED:
        root = key.split("/")[0] + "/"
        if (root != "tools/" or sys.argv[2:]) and not any(allowed(path, {key: ""}) for path in codes):
            problems.append(f"{key}: allowed to frame or send Modbus requests, but there is no such file")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} acts bypass the write gate or the table of acts; the allowed places are in {os.path.abspath(__file__)}")
        return 1
    print(f"every Modbus write passes the write gate, and {len(rows)} acts are asked from the table")
    return 0


if __name__ == "__main__":
    sys.exit(main())

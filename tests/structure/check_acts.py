#!/usr/bin/env python3
"""The check of the acts: every write into a meter passes the write gate, and every act a user
level guards is a row of the table of acts (src/core/util/UserActs.h), asked where it is done.

- The master's write requests are private to it, with the write gate as their one user (the
  compiler keeps that); the master's tests reach them through their access struct, which no
  code of the program or its tools names but the master's friend line. No code but the
  master's frames or sends a Modbus request at all: a link of its own (CMbTcpLink,
  CMbSerialLink), a frame built or sealed by hand (its write frames, CRC or MBAP header), a
  socket or serial port, or another Modbus client (Qt's QModbus classes, libmodbus) would reach
  the meter with any function code beside the gate; each allowance of MODBUS_ALLOWED names the
  one function that names such a thing, the name, how many times, and why.
- A menu command that a level greys or hides takes that level from a row of the table
  (ActLevel of an act in MenuModel.cpp), and its command (MainFrameCommands.cpp) asks the
  same act with MayAct when it runs.
- No other code names a level above Monitor or compares the user's level with anything but
  ActLevel, also not through a name the level was first put into; each allowance of
  LEVELS_ALLOWED names the one function that does, what it names or compares, how many times,
  and why; an allowance the code no longer uses as often is a finding.

Prints each violation and exits 1 if any.

Usage: check_acts.py <src folder> [<tools folder> ...]
"""
import os, re, sys

from source_text import blank_comments_and_strings, scopes

# Beside the master's requests, these name a link, frame or socket: each allowance names one
# function of one file (None: namespace scope, a declaration; a type's name: its body), the name,
# how many times, and why. A link's or frame function's own definition names itself and needs none.
LINK = "the Modbus master's links, which send its requests on the line"
FRAMES = "the Modbus master's frames: their declarations"
SIM = "the meter simulator's server: it answers requests and writes into no meter"
MODBUS_ALLOWED = {
    ("core/meter/modbus/MbLink.h", None, "CMbLink"): (1, LINK + ": the link's declaration"),
    ("core/meter/modbus/MbSerialLink.h", None, "CMbLink"): (1, LINK + ": the serial link is one"),
    ("core/meter/modbus/MbSerialLink.h", None, "CMbSerialLink"): (1, LINK + ": the serial link's declaration"),
    ("core/meter/modbus/MbSerialLink.h", "CMbSerialLink", "CMbLink"): (2, LINK + ": the serial link is one"),
    ("core/meter/modbus/MbSerialLink.cpp", "Send", "MbAppendCrc"): (1, "the serial link seals the master's request"),
    ("core/meter/modbus/MbTcpLink.h", None, "CMbLink"): (1, LINK + ": the TCP link is one"),
    ("core/meter/modbus/MbTcpLink.h", None, "CMbTcpLink"): (1, LINK + ": the TCP link's declaration"),
    ("core/meter/modbus/MbTcpLink.h", "CMbTcpLink", "CMbLink"): (2, LINK + ": the TCP link is one"),
    ("core/meter/modbus/MbTcpLink.cpp", "Send", "MbBuildMbapHeader"): (1, "the TCP link heads the master's request"),
    ("core/meter/modbus/MbTcpLink.cpp", "ReceiveAll", "CMbTcpLink"): (1, "the TCP link's own receiving"),
    ("core/meter/modbus/MbTcpLink.cpp", "Open", "socket"): (1, "the TCP link opens its own socket"),
    ("core/meter/modbus/ModbusFrames.h", None, "MbAppendCrc"): (1, FRAMES),
    ("core/meter/modbus/ModbusFrames.h", None, "MbBuildMbapHeader"): (1, FRAMES),
    ("core/meter/modbus/ModbusFrames.h", None, "MbBuildWriteMultiple"): (1, FRAMES),
    ("core/meter/modbus/ModbusFrames.h", None, "MbBuildWriteSingle"): (1, FRAMES),
    ("core/meter/modbus/ModbusFrames.h", None, "MbCrc16"): (1, FRAMES),
    ("core/meter/modbus/ModbusFrames.cpp", "MbAppendCrc", "MbCrc16"): (1, "a frame is sealed with its CRC"),
    ("core/meter/modbus/ModbusFrames.cpp", "MbCrcMatches", "MbCrc16"): (1, "a reply's CRC is checked"),
    ("core/meter/modbus/ModbusMaster.h", "CModbusMaster", "CMbLink"): (3, "the master holds and hands on its link"),
    ("core/meter/modbus/ModbusRequests.cpp", "ProcessQueued", "MbBuildWriteMultiple"):
        (1, "the master frames a queued write, which only the write gate queues"),
    ("core/meter/modbus/ModbusRequests.cpp", "ProcessQueued", "MbBuildWriteSingle"):
        (1, "the master frames a queued write, which only the write gate queues"),
    ("core/meter/modbus/ModbusWorker.cpp", "RunWorker", "CMbSerialLink"): (1, "the master's worker opens its link"),
    ("core/meter/modbus/ModbusWorker.cpp", "RunWorker", "CMbTcpLink"): (1, "the master's worker opens its link"),
    ("tools/usm-sim/SimServer.h", None, "QTcpSocket"): (1, SIM),
    ("tools/usm-sim/SimServer.h", "CSimServer", "QTcpSocket"): (2, SIM),
    ("tools/usm-sim/SimServer.cpp", "CloseTcp", "QTcpSocket"): (2, SIM),
    ("tools/usm-sim/SimServer.cpp", "Deliver", "QTcpSocket"): (1, SIM),
    ("tools/usm-sim/SimServer.cpp", "Deliver", "QAbstractSocket"): (1, SIM + ": whether the client is still there"),
    ("tools/usm-sim/SimServer.cpp", "DropClients", "QTcpSocket"): (2, SIM),
    ("tools/usm-sim/SimServer.cpp", "OnNewConnection", "QTcpSocket"): (3, SIM),
    ("tools/usm-sim/SimServer.cpp", "OnTcpData", "QTcpSocket"): (2, SIM),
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
# Where a level is named, or the user's level compared, for what it is: each allowance names one
# function of one file (None: namespace scope; a type's or variable's name: its definition), what
# it names (a level) or compares (the read of the level), how many times, and why. A second one
# beside it, or one in another function of the file, is a finding; so is an allowance that the
# code no longer uses as often.
NAMES = "the four levels and their names"
PASSWORD_LETTERS = "the password list stores a user's level as a letter, and reads it back"
LEVELS_ALLOWED = {
    ("core/util/UserLevel.h", None, "USER_LEVEL_OPERATOR"): (1, "defines the level"),
    ("core/util/UserLevel.h", None, "USER_LEVEL_CONFIGURATOR"): (1, "defines the level"),
    ("core/util/UserLevel.h", None, "USER_LEVEL_EXPERT"): (1, "defines the level"),
    ("core/util/UserLevel.cpp", "UserLevelName", "USER_LEVEL_OPERATOR"): (1, NAMES),
    ("core/util/UserLevel.cpp", "UserLevelName", "USER_LEVEL_CONFIGURATOR"): (1, NAMES),
    ("core/util/UserLevel.cpp", "UserLevelName", "USER_LEVEL_EXPERT"): (1, NAMES),
    ("core/util/UserActs.h", "ACTS", "USER_LEVEL_CONFIGURATOR"): (7, "the table of acts: the rows of this level"),
    ("core/util/UserActs.h", "ACTS", "USER_LEVEL_EXPERT"): (6, "the table of acts: the rows of this level"),
    ("core/app/users/Passwords.h", "sJbPw", "USER_LEVEL_OPERATOR"): (1, "a new entry of the password list is an "
                                                                     "operator's until its level is chosen"),
    ("core/app/users/Passwords.cpp", "LevelOfPasswordLetter", "USER_LEVEL_OPERATOR"): (1, PASSWORD_LETTERS),
    ("core/app/users/Passwords.cpp", "LevelOfPasswordLetter", "USER_LEVEL_CONFIGURATOR"): (1, PASSWORD_LETTERS),
    ("core/app/users/Passwords.cpp", "LevelOfPasswordLetter", "USER_LEVEL_EXPERT"): (1, PASSWORD_LETTERS),
    ("core/app/users/Passwords.cpp", "PasswordLetterOfLevel", "USER_LEVEL_OPERATOR"): (1, PASSWORD_LETTERS),
    ("core/app/users/Passwords.cpp", "PasswordLetterOfLevel", "USER_LEVEL_CONFIGURATOR"): (1, PASSWORD_LETTERS),
    ("core/app/users/Passwords.cpp", "PasswordLetterOfLevel", "USER_LEVEL_EXPERT"): (1, PASSWORD_LETTERS),
    ("core/app/users/UserLevels.cpp", "LevelPasswordDigest", "USER_LEVEL_CONFIGURATOR"):
        (1, "each level's password is kept under the level's own key"),
    ("core/app/users/UserLevels.cpp", "LevelPasswordDigest", "USER_LEVEL_EXPERT"):
        (1, "each level's password is kept under the level's own key"),
    ("core/app/users/UserLevels.cpp", "UserLevelCaption", "USER_LEVEL_CONFIGURATOR"):
        (1, "the caption the windows show for a level's login"),
    ("core/app/users/UserLevels.cpp", "UserLevelCaption", "USER_LEVEL_EXPERT"):
        (1, "the caption the windows show for a level's login"),
    ("core/app/users/UserLevels.cpp", "UserLevelFromCommandLineName", "USER_LEVEL_OPERATOR"):
        (1, "the level a command line names; its login still asks the level's password"),
    ("core/app/users/UserLevels.cpp", "UserLevelFromCommandLineName", "USER_LEVEL_CONFIGURATOR"):
        (1, "the level a command line names; its login still asks the level's password"),
    ("core/app/users/UserLevels.cpp", "UserLevelFromCommandLineName", "USER_LEVEL_EXPERT"):
        (1, "the level a command line names; its login still asks the level's password"),
    ("core/app/AppUsers.cpp", "ChangeUser", "compares m_userLevel"):
        (3, "the login itself: whether the user changes, and whether one was logged in before or is after"),
    ("core/app/AppUsers.cpp", "UserLevelNow", "compares m_userLevel"):
        (1, "the level the user still holds under the password list as it now stands"),
    ("core/app/AppUsers.cpp", "SavePasswords", "compares m_userLevel"):
        (1, "compares the user's stored password with her new one; the level only says whose it is"),
    ("core/app/MeterHistory.cpp", "HistoryOperator", "compares m_userLevel"):
        (2, "the meter history names the user of a level password by the level"),
    ("core/meter/usm/Usm.cpp", "IsCoordinateOnInactivePath", "USER_LEVEL_EXPERT"):
        (1, "which values the values grid shows (those of inactive paths at Expert): a view, no act"),
    ("gui/tables/lists/ListLogs.cpp", "IsListed", "USER_LEVEL_EXPERT"):
        (1, "which logbooks the list offers (the substitute values at Expert): a view; reading a logbook changes "
            "nothing"),
    ("gui/app/users/DlgLogin.cpp", "CDlgLogin", "USER_LEVEL_EXPERT"): (1, "the login's level buttons, one a level"),
    ("gui/app/users/DlgLogin.cpp", "CDlgLogin", "compares current"):
        (1, "the password field is open for a level that has one; the login asks it"),
    ("gui/app/users/DlgLogin.cpp", "SetTexts", "USER_LEVEL_EXPERT"): (1, "the level buttons' texts"),
    ("gui/app/users/DlgLogin.cpp", "GetChosenLevel", "USER_LEVEL_EXPERT"): (1, "the level whose button is chosen"),
    ("gui/app/users/DlgManagePasswords.cpp", "LevelTexts", "USER_LEVEL_OPERATOR"): (1, "the level cells' choices"),
    ("gui/app/users/DlgManagePasswords.cpp", "LevelTexts", "USER_LEVEL_CONFIGURATOR"): (1, "the level cells' choices"),
    ("gui/app/users/DlgManagePasswords.cpp", "LevelTexts", "USER_LEVEL_EXPERT"): (1, "the level cells' choices"),
    ("gui/app/users/DlgManagePasswords.cpp", "AddEmptyRow", "USER_LEVEL_OPERATOR"):
        (1, "a new row is an operator's, as a new entry of the list is"),
    ("gui/app/users/DlgManagePasswords.cpp", "accept", "USER_LEVEL_OPERATOR"):
        (2, "a row's level is at least an operator's: the list holds no monitor"),
}

# Beside the master, nothing frames or sends a Modbus request.
MODBUS_BESIDE = re.compile(r"\b(CMb(?:Tcp|Serial)?Link|MbBuildWrite(?:Single|Multiple)|MbAppendCrc|MbCrc16"
                           r"|MbBuildMbapHeader|QModbus\w*|modbus_\w+|QTcpSocket|QUdpSocket|QSerialPort"
                           r"|QAbstractSocket|QSslSocket|QSctpSocket|socket(?=\s*\())\b")
NAMED_LEVEL = re.compile(r"\bUSER_LEVEL_(?:OPERATOR|CONFIGURATOR|EXPERT)\b")
LEVEL_READ = re.compile(r"\bGetUserLevel\s*\(\)|\buserLevel\b|\bUserLevel\s*\(\)|\bm_userLevel\b")
COMPARISON = re.compile(r">=|<=|==|!=|>|<")
# What looks like a comparison and is none: member access, shifts and streams, template brackets.
NO_COMPARISON = re.compile(r"->|<<|>>|\b\w+\s*<[\w:\s,*&]*>")
# A name the user's level is put into (perhaps with a default when there is no application):
# what is compared with it is compared with the level.
LEVEL_NAME = re.compile(r"\b(\w+)\s*=\s*(?:[^;=?]*\?\s*)?(?:\w+(?:\(\))?(?:->|\.))*"
                        r"(?:GetUserLevel\s*\(\)|UserLevel\s*\(\)|userLevel|m_userLevel)\s*(?::[^;]*)?;")
# A member's definition (CMbTcpLink::Send): the class named is the one defined, no use of it.
MEMBER = re.compile(r"\s*::\s*~?(\w+)\s*\(")
ROW = re.compile(r"\{\s*EAct::(\w+)\s*,")
MENU_COMMAND = re.compile(r"\bCommand\(\s*(CMD_\w+)")
ACT = re.compile(r"EAct::(\w+)")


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


def main(argv):
    src = os.path.abspath(argv[0])
    codes = dict(sources(src))
    # Further roots (the tools) are read for the same rules, their paths under the root's name.
    for root in argv[1:]:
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
    levels_named, modbus_named = {}, {}
    for path, code in sorted(codes.items()):
        names = {m.group(1) for m in LEVEL_NAME.finditer(code)} - {"userLevel", "m_userLevel"}
        level_name = re.compile(r"\b(" + "|".join(map(re.escape, sorted(names))) + r")\b") if names else None
        scope = scopes(code)
        start = 0
        for number, line in enumerate(code.split("\n"), 1):
            for match in MODBUS_BESIDE.finditer(line):
                name, function = match.group(0), scope(start + match.start())
                member = MEMBER.match(line, match.end())
                if function == name or (member and member.group(1) == function):
                    continue
                key = (path, function, name)
                modbus_named[key] = modbus_named.get(key, 0) + 1
                if modbus_named[key] > MODBUS_ALLOWED.get(key, (0,))[0]:
                    problems.append(f"{path}:{number}: a Modbus request framed or sent beside the master and its "
                                    f"write gate (in {function}: {name})")
            if TEST_ACCESS.search(line) and not (path == TEST_ACCESS_FRIEND[0] and TEST_ACCESS_FRIEND[1].match(line)):
                problems.append(f"{path}:{number}: names the master's test access, which lets the tests alone write")
            compared = COMPARISON.search(NO_COMPARISON.sub(" ", line)) and "ActLevel(" not in line
            read = LEVEL_READ.search(line) or (level_name and level_name.search(line))
            # Each level named, and each line that compares the user's level, in the function that does it.
            places = [(m.start(), m.group(0), "names a user level beside the table of acts")
                      for m in NAMED_LEVEL.finditer(line)]
            if not places and compared and read:
                places = [(read.start(), "compares " + read.group(0),
                           "compares the user's level with no row of the table of acts")]
            for column, what, finding in places:
                key = (path, scope(start + column), what)
                levels_named[key] = levels_named.get(key, 0) + 1
                if key not in LEVELS_ALLOWED:
                    problems.append(f"{path}:{number}: {finding} (in {key[1]}: {what})")
                elif levels_named[key] > LEVELS_ALLOWED[key][0]:
                    problems.append(f"{path}:{number}: {finding}: {key[1]} is allowed {what} "
                                    f"{LEVELS_ALLOWED[key][0]} times, this is one more")
            start += len(line) + 1
    for key, (count, _) in LEVELS_ALLOWED.items():
        if levels_named.get(key, 0) < count:
            problems.append(f"{key[0]}: the allowance for {key[1]} ({key[2]}, {count} times) is no longer needed "
                            f"as it stands: it does that {levels_named.get(key, 0)} times")
    problems += check_menu(src, codes, rows)
    # An allowance holds only while what it allows is there (one of the tools' only when they are read).
    for key, (count, _) in MODBUS_ALLOWED.items():
        if (not key[0].startswith("tools/") or argv[1:]) and modbus_named.get(key, 0) < count:
            problems.append(f"{key[0]}: the allowance for {key[1]} ({key[2]}, {count} times) is no longer needed "
                            f"as it stands: it names it {modbus_named.get(key, 0)} times")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} acts bypass the write gate or the table of acts; the allowed places are in {os.path.abspath(__file__)}")
        return 1
    print(f"every Modbus write passes the write gate, and {len(rows)} acts are asked from the table")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

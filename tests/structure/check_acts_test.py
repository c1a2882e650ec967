#!/usr/bin/env python3
"""The check of the acts itself: on a small tree of its own, a Modbus request framed, sealed and
sent by hand on a link, socket (of Qt or of the C library) or Modbus client of its own (in the program or a tool), the
master's test access named beside its friend line, a menu command with a level but no row, a menu command
that does not ask its act when it runs and a level compared beside the table (without spaces,
or through a name it was put into) must each be found; the tree as the program keeps it, with
the master's own links and frames, the simulator's server among the tools, a serial port list
and writes named only in comments, passes; an allowance whose file is gone is named. An
allowance allows its one function's names as often as it says: a second one beside it, or one
in another function of its file, is found, and so is an allowance the code no longer uses. The
program's own sources and tools pass with the check's own allowances.

Usage: check_acts_test.py <check_acts.py> <src folder> <tools folder>
"""
import contextlib, io, os, sys, tempfile

from check_cases import load

TABLE = """inline constexpr std::array<sActRow, 2> ACTS = {{
    {EAct::WriteValue, USER_LEVEL_CONFIGURATOR, true, "a value", "one parameter"},
    {EAct::ReportEditor, USER_LEVEL_EXPERT, false, "Report editor", "a template"},
}};
"""
MENU = """std::vector<sMenuItem> BuildMenuContents(unsigned menuId, const sMenuContext& context)
{
    const auto open = [&context](EAct act) { return context.userLevel >= ActLevel(act); };
    switch (menuId) {
    case IDS_MENU_USER_REPORTS:
        items.push_back(Command(CMD_CHOOSE_TEMPLATE));
        items.push_back(Command(CMD_REPORT_EDITOR, open(EAct::ReportEditor)));
        break;
    %s
    }
}
"""
COMMANDS = """void CMainFrame::OnCommand(int id, int group)
{
    switch (id) {
    case CMD_CHOOSE_TEMPLATE:
        CParProt().RunTemplateReport(this, m_meter);
        break;
    case CMD_REPORT_EDITOR:
        if (%s)
            CDlgEditProt(this).DoModal();
        break;
    default:
        break;
    }
}
"""
SIM = "void CSimServer::OnTcpData(QTcpSocket* socket) { Deliver(socket, frame); }\n"
REQUESTS = ("void CModbusMaster::ProcessQueued()\n{\n    length = MbBuildWriteSingle(frame, unit, address, data[1]);\n"
            "%s    MbAppendCrc(frame, length);\n}\n")
LETTERS = "QChar PasswordLetterOfLevel(int level)\n{\n    return level == USER_LEVEL_EXPERT ? u'E' : u'K';%s\n}\n"
# The small tree's allowances, each as the check's own are: (file, function, name) and how many.
LEVELS = {
    ("core/util/UserActs.h", "ACTS", "USER_LEVEL_CONFIGURATOR"): (1, "the table of acts"),
    ("core/util/UserActs.h", "ACTS", "USER_LEVEL_EXPERT"): (1, "the table of acts"),
    ("core/app/users/Passwords.cpp", "PasswordLetterOfLevel", "USER_LEVEL_EXPERT"): (1, "the password letters"),
}
MODBUS = {
    ("core/meter/modbus/ModbusRequests.cpp", "ProcessQueued", "MbBuildWriteSingle"): (1, "the master's frame"),
    ("core/meter/modbus/ModbusRequests.cpp", "ProcessQueued", "MbAppendCrc"): (1, "the master's frame"),
    ("core/meter/modbus/ModbusWorker.cpp", "RunWorker", "CMbTcpLink"): (1, "the master's link"),
    ("tools/usm-sim/SimServer.h", "CSimServer", "QTcpSocket"): (1, "the simulator"),
    ("tools/usm-sim/SimServer.cpp", "OnTcpData", "QTcpSocket"): (1, "the simulator"),
}


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


def tree(top, extra_menu="", asked="MayActOrTell<EAct::ReportEditor>(this)", files=None, tools=None):
    tool_files = {"usm-sim/SimServer.h": "class CSimServer\n{\n    void OnTcpData(QTcpSocket* socket);\n};\n",
                  "usm-sim/SimServer.cpp": SIM}
    tool_files.update(tools or {})
    for path, text in tool_files.items():
        if text is not None:
            write(os.path.join(top, "tools"), path, text)
    root = os.path.join(top, "src")
    write(root, "core/app/AppCore.h", "class CAppCore : public CValuesHost, public CUserLevelSource\n{\n};\n")
    write(root, "core/app/AppCore.cpp", "CAppCore::CAppCore() { SetUserLevelSource(this); }\n"
          "CAppCore::~CAppCore() { SetUserLevelSource(nullptr); }\n")
    write(root, "core/util/UserActs.h", TABLE + "void SetUserLevelSource(CUserLevelSource* source);\n")
    write(root, "core/util/UserActs.cpp", "void SetUserLevelSource(CUserLevelSource* source) { g_source = source; }\n")
    write(root, "gui/mainwindow/MenuModel.cpp", MENU % extra_menu)
    write(root, "gui/mainwindow/MainFrameCommands.cpp", COMMANDS % asked)
    write(root, "core/meter/modbus/ModbusRequests.cpp", REQUESTS % "")
    write(root, "core/meter/modbus/ModbusWorker.cpp",
          "void CModbusMaster::RunWorker()\n{\n    m_tcpLink = std::make_unique<CMbTcpLink>();\n}\n")
    write(root, "core/app/users/Passwords.cpp", LETTERS % "")
    write(root, "core/config/usmsettings/SerialPorts.cpp",
          "for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())\n    ports.push_back(info.portName());\n")
    write(root, "gui/tables/logbook/LogsView.cpp",
          "const int level = AppCore() ? AppCore()->GetUserLevel() : USER_LEVEL_MONITOR;\n"
          "return level >= ActLevel(EAct::ArchiveDelete);\n"
          "std::vector<int> shown = m_panel->TitleButtons(UserLevel());\nif (std::find(shown.begin(), shown.end(), id) == shown.end())\n"
          "    return;\n")
    for path, text in (files or {}).items():
        write(root, path, text)


def run(check, roots, levels, modbus):
    """The check's exit code and what it printed, on the roots with the allowances given."""
    kept = check.LEVELS_ALLOWED, check.MODBUS_ALLOWED
    check.LEVELS_ALLOWED, check.MODBUS_ALLOWED = levels, modbus
    output = io.StringIO()
    try:
        with contextlib.redirect_stdout(output):
            code = check.main(roots)
    finally:
        check.LEVELS_ALLOWED, check.MODBUS_ALLOWED = kept
    return code, output.getvalue()


def main():
    check = load(sys.argv[1])
    cases = [
        ("the program's tree", {}, None),
        ("a write named in a comment and a text", {"files": {"gui/tables/logbook/GridLogs.cpp":
            '// once queued through QueueWriteRegister(40000, ...)\nconst char* t = "QueueWriteRegister(";\n'}}, None),
        ("a write frame built by hand", {"files": {"gui/config/Writer.cpp":
            "int n = MbBuildWriteMultiple (frame, 1, 1116, 2, data);\n"}}, "gui/config/Writer.cpp:1"),
        ("a menu command greyed by a level of its own", {"extra_menu":
            "case IDS_MENU_SETTINGS:\n        items = {Command(CMD_MANAGE_PASSWORDS, context.userLevel >= USER_LEVEL_EXPERT)};\n        break;"},
         "menu command CMD_MANAGE_PASSWORDS has a level but no row"),
        ("a menu command present from a level of its own", {"extra_menu":
            "case IDS_MENU_TOOLS:\n        if (context.vectorParamLoaded && context.userLevel >= 3)\n"
            "            items.push_back(Command(CMD_VECTOR_PARAM));\n        break;"},
         "menu command CMD_VECTOR_PARAM has a level but no row"),
        ("a menu command greyed by a level named before", {"extra_menu":
            "case IDS_MENU_SETTINGS: {\n        const bool expert = context.userLevel >= USER_LEVEL_EXPERT;\n"
            "        items = {Command(CMD_MANAGE_PASSWORDS, expert)};\n        break;\n    }"},
         "menu command CMD_MANAGE_PASSWORDS has a level but no row"),
        ("a menu command whose act has no row", {"extra_menu":
            "case IDS_MENU_TOOLS:\n        items = {Command(CMD_CURVE_CORRECTION, open(EAct::CurveCorrection))};\n        break;"},
         "names the act CurveCorrection, which has no row"),
        ("a menu command that asks the level it had", {"asked": "UserLevel() >= ActLevel(EAct::ReportEditor)"},
         "menu command CMD_REPORT_EDITOR does not ask its act ReportEditor"),
        ("a level compared beside the table", {"files": {"gui/config/ParCheckMenu.cpp":
            "reference->setEnabled(AppCore()->GetUserLevel() >= 2);\n"}}, "gui/config/ParCheckMenu.cpp:1"),
        ("a level named beside the table", {"files": {"gui/app/WindowConfig.cpp":
            "if (GetUserLevel() == USER_LEVEL_EXPERT)\n    OpenCurveCorrection();\n"}}, "gui/app/WindowConfig.cpp:1"),
        ("a level compared without spaces", {"files": {"gui/config/ParCheckMenu.cpp":
            "reference->setEnabled(AppCore()->GetUserLevel()>1);\n"}}, "gui/config/ParCheckMenu.cpp:1"),
        ("a level put into a name, compared a line later", {"files": {"gui/config/usmsettings/DlgUsmSettingsAdvanced.cpp":
            "const int level = AppCore() ? AppCore()->GetUserLevel() : 0;\nif (level >= 2)\n    Reset();\n"}},
         "gui/config/usmsettings/DlgUsmSettingsAdvanced.cpp:2"),
        ("a request sent on a link of its own", {"files": {"gui/config/usmsettings/DlgUsmSettingsModbus.cpp":
            "CMbTcpLink link;\nconst int n = MbBuildReadHolding(frame, 1, 1116, 2);\nMbAppendCrc(frame, n);\n"}},
         "gui/config/usmsettings/DlgUsmSettingsModbus.cpp:1"),
        ("a frame sealed by hand", {"files": {"core/meter/values/Command.cpp":
            "frame[1] = 5;\nMbBuildMbapHeader(header, 1, 6);\n"}}, "core/meter/values/Command.cpp:2"),
        ("Qt's Modbus client", {"files": {"gui/config/Writer.cpp":
            "QModbusTcpClient client;\nclient.sendWriteRequest(QModbusDataUnit(QModbusDataUnit::Coils, 1, 1), 1);\n"}},
         "gui/config/Writer.cpp:1"),
        ("the master's test access named in the program", {"files": {"core/meter/values/Sneak.cpp":
            "struct sMbWriteTestAccess { static void Write(CModbusMaster& m); };\n"}}, "core/meter/values/Sneak.cpp:1"),
        ("the master's test access befriended a second time", {"files": {"core/meter/modbus/ModbusMaster.h":
            "class CModbusMaster\n{\n    friend struct sMbWriteTestAccess;\n    friend struct sMbWriteTestAccess; void X();\n};\n"}},
         "core/meter/modbus/ModbusMaster.h:4"),
        ("the simulator's server gone", {"tools": {"usm-sim/SimServer.h": None}},
         "tools/usm-sim/SimServer.h: the allowance for CSimServer (QTcpSocket, 1 times) is no longer needed"),
        ("a socket in a tool", {"tools": {"manualgen/Fetch.cpp": "QTcpSocket socket;\n"}}, "tools/manualgen/Fetch.cpp:1"),
        ("a level source of its own", {"files": {"gui/config/Sneak.cpp":
            "class CExpert : public CUserLevelSource { int UserLevelNow(QString*) override { return 3; } };\n"}},
         "gui/config/Sneak.cpp:1"),
        ("a second registration beside the application's", {"files": {"core/app/AppCore.cpp":
            "CAppCore::CAppCore() { SetUserLevelSource(this); }\nCAppCore::~CAppCore() { SetUserLevelSource(nullptr); }\n"
            "void CAppCore::Login() { SetUserLevelSource(&m_expert); }\n"}},
         "core/app/AppCore.cpp: names SetUserLevelSource 3 times, allowed 2"),
        ("the application's registration gone", {"files": {"core/app/AppCore.cpp": "CAppCore::CAppCore() {}\n"}},
         "core/app/AppCore.cpp: names SetUserLevelSource 0 times, allowed 2"),
        ("libmodbus", {"files": {"core/config/Writer.cpp": "modbus_write_registers(ctx, 1116, 2, data);\n"}},
         "core/config/Writer.cpp:1"),
        ("a socket of its own", {"files": {"core/meter/dde/Poke.cpp": "QTcpSocket socket;\nsocket.write(frame);\n"}},
         "core/meter/dde/Poke.cpp:1"),
        ("a socket of another kind", {"files": {"core/meter/dde/Poke.cpp":
            "QSslSocket tls;\nQAbstractSocket* any = new QAbstractSocket(QAbstractSocket::TcpSocket, this);\n"}},
         "core/meter/dde/Poke.cpp:1"),
        ("a socket of the C library", {"files": {"core/meter/dde/Poke.cpp":
            "void Poke(const char* frame)\n{\n    const int s = ::socket (AF_INET, SOCK_STREAM, 0);\n    send(s, frame, 12, 0);\n}\n"}},
         "core/meter/dde/Poke.cpp:3"),
        ("a second level named beside an allowed one", {"files": {"core/app/users/Passwords.cpp":
            LETTERS % "\n    return level > USER_LEVEL_EXPERT ? u'X' : u'K';"}},
         "core/app/users/Passwords.cpp:4: names a user level beside the table of acts: PasswordLetterOfLevel is "
         "allowed USER_LEVEL_EXPERT 1 times, this is one more"),
        ("a level read in another function of an allowed file", {"files": {"core/app/users/Passwords.cpp":
            LETTERS % "" + "\nbool MayEdit()\n{\n    return AppCore()->GetUserLevel() >= 2;\n}\n"}},
         "core/app/users/Passwords.cpp:8: compares the user's level with no row of the table of acts (in MayEdit"),
        ("a level allowance no longer needed", {"files": {"core/app/users/Passwords.cpp":
            "QChar PasswordLetterOfLevel(int level)\n{\n    return LETTERS[level];\n}\n"}},
         "core/app/users/Passwords.cpp: the allowance for PasswordLetterOfLevel (USER_LEVEL_EXPERT, 1 times) is no "
         "longer needed"),
        ("a second frame beside the master's", {"files": {"core/meter/modbus/ModbusRequests.cpp":
            REQUESTS % "    MbBuildWriteSingle(frame, unit, 40001, 1);\n"}},
         "core/meter/modbus/ModbusRequests.cpp:4: a Modbus request framed or sent beside the master and its write "
         "gate (in ProcessQueued: MbBuildWriteSingle)"),
        ("a link in another function of the master's files", {"files": {"core/meter/modbus/ModbusWorker.cpp":
            "void CModbusMaster::RunWorker()\n{\n    m_tcpLink = std::make_unique<CMbTcpLink>();\n}\n"
            "void CModbusMaster::Probe()\n{\n    CMbTcpLink link;\n}\n"}},
         "core/meter/modbus/ModbusWorker.cpp:7: a Modbus request framed or sent beside the master and its write "
         "gate (in Probe: CMbTcpLink)"),
        ("a link allowance no longer needed", {"files": {"core/meter/modbus/ModbusWorker.cpp":
            "void CModbusMaster::RunWorker()\n{\n    m_link = MakeLink();\n}\n"}},
         "core/meter/modbus/ModbusWorker.cpp: the allowance for RunWorker (CMbTcpLink, 1 times) is no longer needed"),
    ]
    failures = []
    for name, arguments, finding in cases:
        with tempfile.TemporaryDirectory() as root:
            tree(root, **arguments)
            code, output = run(check, [os.path.join(root, "src"), os.path.join(root, "tools")], LEVELS, MODBUS)
            if (code != 0) != (finding is not None):
                failures.append(f"{name}: exit {code}\n{output}")
            elif finding and finding not in output:
                failures.append(f"{name}: the finding does not say {finding!r}\n{output}")
    # The program's own tree passes with the check's own allowances: none is missing or stale.
    code, output = run(check, sys.argv[2:], check.LEVELS_ALLOWED, check.MODBUS_ALLOWED)
    if code != 0:
        failures.append(f"the program's own sources and tools: exit {code}\n{output}")
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"{len(cases)} trees and the program's own judged right")
    return 0


if __name__ == "__main__":
    sys.exit(main())

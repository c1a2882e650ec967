#!/usr/bin/env python3
"""The check of the acts itself: on a small tree of its own, a Modbus write queued beside the
write gate, a menu command with a level but no row, a menu command that does not ask its act
when it runs and a level compared beside the table must each be found; the tree as the program
keeps it, with the raw-signal reader's path select and writes named only in comments, passes.

Usage: check_acts_test.py <check_acts.py>
"""
import os, subprocess, sys, tempfile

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
GATE = "void Send() { meter->GetMaster()->QueueWriteRegisters(reg, count, request, window, cookie); }\n"
RAW = "void CRawReader::WriteSelect() { m_meter->GetMaster()->QueueWriteRegisters(select, 1, record, 0, 0); }\n"


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


def tree(root, extra_menu="", asked="MayActOrTell(EAct::ReportEditor, this)", files=None):
    write(root, "core/util/UserActs.h", TABLE)
    write(root, "gui/mainwindow/MenuModel.cpp", MENU % extra_menu)
    write(root, "gui/mainwindow/MainFrameCommands.cpp", COMMANDS % asked)
    write(root, "core/meter/values/WriteGate.cpp", GATE)
    write(root, "core/meter/raw/RawReader.cpp", RAW)
    write(root, "core/meter/modbus/ModbusRequests.cpp", "length = MbBuildWriteSingle(frame, unit, address, data[1]);\n")
    for path, text in (files or {}).items():
        write(root, path, text)


def main():
    check = sys.argv[1]
    cases = [
        ("the program's tree", {}, None),
        ("a write named in a comment and a text", {"files": {"gui/tables/logbook/GridLogs.cpp":
            '// once queued through QueueWriteRegister(40000, ...)\nconst char* t = "QueueWriteRegister(";\n'}}, None),
        ("the archive delete queued beside the gate", {"files": {"core/tables/logbook/ArchiveDelete.cpp":
            "void QueueArchiveDelete(CModbusMaster* master, int kind)\n{\n"
            "    master->QueueWriteRegister(ARCHIVE_DELETE_REGISTER, 1, completion, 0, 0, ARCHIVE_UNIT, 1);\n}\n"}},
         "core/tables/logbook/ArchiveDelete.cpp:3"),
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
    ]
    failures = []
    for name, arguments, finding in cases:
        with tempfile.TemporaryDirectory() as root:
            tree(root, **arguments)
            result = subprocess.run([sys.executable, check, root], capture_output=True, text=True)
            if (result.returncode != 0) != (finding is not None):
                failures.append(f"{name}: exit {result.returncode}\n{result.stdout}")
            elif finding and finding not in result.stdout:
                failures.append(f"{name}: the finding does not say {finding!r}\n{result.stdout}")
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"{len(cases)} trees judged right")
    return 0


if __name__ == "__main__":
    sys.exit(main())

/*
 * Turns a menu's text id and the program state passed in into a flat list of item records, without
 * touching a widget. BuildMenuContents picks the menu by id and puts its fixed items together from
 * small factory helpers; rows whose names are known at run time come from the context's callbacks
 * through AddList. A submenu stands in its parent's list as a header, and its text id is the key
 * for a later call that yields its contents. Nothing is kept between calls.
 */
#include "gui/mainwindow/MenuModel.h"
#include "core/util/textids/UiTextIds.h"
#include "core/util/UserActs.h"
#include "gui/mainwindow/MenuCommands.h"

#include <algorithm>

namespace {

// Each list has its range of a hundred command ids.
constexpr int LIST_COMMANDS = CMD_TEMPLATE_LAST - CMD_TEMPLATE_FIRST + 1;

// The command id doubles as the text id, so a command added here needs a language string under the
// same number.
sMenuItem Command(int command, bool enabled = true)
{
    return {EMenuItemKind::Command, command, static_cast<unsigned>(command), {}, enabled, -1};
}

sMenuItem Submenu(unsigned textId) { return {EMenuItemKind::Submenu, 0, textId, {}, true, -1}; }

sMenuItem Separator() { return {EMenuItemKind::Separator, 0, 0, {}, true, -1}; }

// Takes its text id apart from its command id, which Command() cannot do. Being disabled, the row
// cannot be chosen.
sMenuItem Empty() { return {EMenuItemKind::Command, CMD_EMPTY, IDS_MENU_EMPTY, {}, false, -1}; }

// One command per name from the first id; "leer" for an empty list when asked.
void AddList(std::vector<sMenuItem>& items, const QStringList& names, int first, int group, bool emptyItem)
{
    // Names past the range are dropped, because first + i would run into ids that belong to
    // something else. The cap comes from the template range but holds for workflows too.
    const int count = std::min(static_cast<int>(names.size()), LIST_COMMANDS);
    for (int i = 0; i < count; ++i)
        items.push_back({EMenuItemKind::Command, first + i, 0, names[i], true, group});
    if (count == 0 && emptyItem)
        items.push_back(Empty());
}

// An unset callback counts as an empty list; calling an empty std::function would throw.
QStringList Templates(const sMenuContext& context, int group)
{
    return context.templates ? context.templates(group) : QStringList();
}

} // namespace

// An id added here also needs a case in BuildMenuContents, or its menu opens without items.
std::vector<unsigned> MenuBarMenus()
{
    return {IDS_MENU_FILE, IDS_MENU_PROTOCOLS, IDS_MENU_SETTINGS, IDS_MENU_TOOLS, IDS_MENU_HELP};
}

std::vector<sMenuItem> BuildMenuContents(unsigned menuId, const sMenuContext& context)
{
    // A command whose act a level guards is offered from that level.
    const auto reaches = [&context](EAct act) { return context.userLevel >= ActLevel(act); };
    std::vector<sMenuItem> items;
    switch (menuId) {
    case IDS_MENU_FILE:
        items = {Command(CMD_NEW_WINDOW), Command(CMD_CLOSE_WINDOW), Separator(), Submenu(IDS_MENU_WORKSPACE),
                 Separator(), Submenu(IDS_MENU_OPEN_FOLDER), Separator(), Command(CMD_EXIT)};
        break;
    case IDS_MENU_WORKSPACE:
        items = {Command(CMD_SAVE_WINDOW_CONFIG), Command(CMD_RESTORE_WINDOW_CONFIG)};
        break;
    case IDS_MENU_OPEN_FOLDER:
        items = {Command(CMD_OPEN_SETTINGS_FOLDER), Command(CMD_OPEN_USER_DATA_FOLDER)};
        break;
    case IDS_MENU_PROTOCOLS:
        items = {Command(CMD_INSPECTION), Command(CMD_PARAMETER_REPORT), Separator(), Submenu(IDS_MENU_USER_REPORTS)};
        // The names are asked for here just to decide whether the header appears. They are fetched
        // again when the submenu opens, so that branch still copes with an empty list.
        if (!Templates(context, 1).isEmpty())
            items.push_back(Submenu(IDS_MENU_PREDEFINED_REPORTS));
        items.push_back(Submenu(IDS_MENU_TEST_CERTIFICATES));
        break;
    case IDS_MENU_USER_REPORTS: {
        // Fetched once, so that the rows and the separator below them rest on the same list.
        const QStringList names = Templates(context, 0);
        AddList(items, names, CMD_TEMPLATE_FIRST, 0, false);
        if (!names.isEmpty())
            items.push_back(Separator());
        items.push_back(Command(CMD_CHOOSE_TEMPLATE));
        items.push_back(Command(CMD_REPORT_EDITOR, reaches(EAct::ReportEditor)));
        break;
    }
    case IDS_MENU_PREDEFINED_REPORTS:
        // The template groups share one id range, so an id alone does not name a template: the
        // third predefined report is CMD_TEMPLATE_FIRST + 2 with group 1, and the same id with
        // group 2 is a test certificate.
        AddList(items, Templates(context, 1), CMD_TEMPLATE_FIRST, 1, true);
        break;
    case IDS_MENU_TEST_CERTIFICATES:
        AddList(items, Templates(context, 2), CMD_TEMPLATE_FIRST, 2, true);
        break;
    case IDS_MENU_SETTINGS:
        items = {Command(CMD_SITE_SETTINGS, !context.commandLineMeter), Command(CMD_USM_SETTINGS),
                 Command(CMD_USER_SETTINGS), Separator(), Command(CMD_MANAGE_PASSWORDS, reaches(EAct::ManagePasswords))};
        break;
    case IDS_MENU_TOOLS:
        items = {Command(CMD_LOG_PLAYER), Command(CMD_WRITE_PARAMETERS, reaches(EAct::ParametriseUsm)),
                 Command(CMD_CURVE_CORRECTION, reaches(EAct::CurveCorrection)), Command(CMD_STATUS_BITS)};
        // This command is left out when it does not apply, where its neighbours are greyed.
        if (context.vectorParamLoaded && reaches(EAct::VectorParametrisation))
            items.push_back(Command(CMD_VECTOR_PARAM));
        items.push_back(Submenu(IDS_MENU_WORKFLOWS));
        break;
    case IDS_MENU_WORKFLOWS:
        AddList(items, context.workflows ? context.workflows() : QStringList(), CMD_WORKFLOW_FIRST, -1, true);
        break;
    case IDS_MENU_HELP:
        items = {Command(CMD_DOCUMENTATION), Command(CMD_WEBSITE), Command(CMD_ABOUT)};
        break;
    default:
        break;
    }
    return items;
}

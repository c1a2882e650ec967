#pragma once
// The contents of the main frame's drop-down menus as data: what each menu holds, and
// which items are greyed, at the moment it opens (user level, plug-in, report templates
// and workflow files then). The menu bar turns the items into actions.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

enum class EMenuItemKind { Command, Submenu, Separator };

struct sMenuItem
{
    EMenuItemKind kind = EMenuItemKind::Command;
    int command = 0;      // commands only
    unsigned textId = 0;  // the item's text id; a submenu's id selects its contents
    QString text;         // report templates and workflows: their display names
    bool enabled = true;
    int group = -1;       // report templates: the group the command runs from
};

struct sMenuContext
{
    int userLevel = 0;
    bool vectorParamLoaded = false;
    bool commandLineMeter = false;
    // Asked only when a menu that shows them opens: group 0 user-defined, 1 predefined,
    // 2 test certificates.
    std::function<QStringList(int group)> templates;
    std::function<QStringList()> workflows;
};

// The bar's drop-down menus, left to right.
std::vector<unsigned> MenuBarMenus();
// The items of the drop-down menu or submenu with that text id.
std::vector<sMenuItem> BuildMenuContents(unsigned menuId, const sMenuContext& context);

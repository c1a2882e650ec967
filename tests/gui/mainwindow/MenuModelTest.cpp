/*
 * Checks which entries BuildMenuContents yields for a menu id and a context of user level, loaded
 * plug-in, meter kind, templates and workflows. Describe flattens the items into one line, so a
 * whole menu with its order, separators and greyed entries compares as one string against a table
 * row. The context hands over templates and workflows as callbacks, which lets the second test
 * record the template groups asked for and offer more names than a list can take.
 */
#include "core/util/textids/UiTextIds.h"
#include "gui/mainwindow/MenuModel.h"

#include <gtest/gtest.h>

namespace {

// One line per menu: commands by id ("-" when greyed, ":name" for a list entry), ">" and
// the text id for a submenu, "|" for a separator.
QString Describe(const std::vector<sMenuItem>& items)
{
    QStringList parts;
    for (const sMenuItem& item : items) {
        switch (item.kind) {
        case EMenuItemKind::Separator: parts << QStringLiteral("|"); break;
        case EMenuItemKind::Submenu: parts << QStringLiteral(">%1").arg(item.textId); break;
        case EMenuItemKind::Command:
            // A greyed command without text such as 8011 becomes "-8011", an enabled list entry
            // 8100 with the text R1 becomes "8100:R1".
            parts << (item.enabled ? QString() : QStringLiteral("-")) + QString::number(item.command)
                         + (item.text.isEmpty() ? QString() : QLatin1Char(':') + item.text);
            break;
        }
    }
    return parts.join(QLatin1Char(' '));
}

struct sCase
{
    const char* what;
    unsigned menu;
    int level;
    bool plugin;
    bool commandLineMeter;
    // Indexed by the group number the model passes to the callback: in the rows below, 0 holds the
    // user reports, 1 the predefined ones and 2 the test certificates.
    QStringList templates[3];
    QStringList workflows;
    const char* contents;
};

TEST(MenuModel, ContentsPerUserLevelPluginTemplatesAndWorkflows)
{
    // The tools rows separate two conditions: 8021 appears with level 3 and the plug-in together,
    // while level 3 alone or the plug-in at level 0 leaves it out. 8018 and 8019 are greyed rather
    // than dropped at level 0. An empty list still yields one greyed entry, -7999, in the
    // predefined reports and workflows menus.
    const sCase cases[] = {
        {"file", IDS_MENU_FILE, 0, false, false, {}, {}, "8001 8002 | >31001 | >31002 | 8007"},
        {"workspace", IDS_MENU_WORKSPACE, 0, false, false, {}, {}, "8003 8004"},
        {"folders", IDS_MENU_OPEN_FOLDER, 0, false, false, {}, {}, "8006 8005"},
        {"reports without predefined templates", IDS_MENU_PROTOCOLS, 0, false, false, {}, {}, "8008 8009 | >843 >1587"},
        {"reports with predefined templates", IDS_MENU_PROTOCOLS, 0, false, false, {{}, {"P"}, {}}, {},
         "8008 8009 | >843 >1588 >1587"},
        {"no user templates: no break, no 'leer'", IDS_MENU_USER_REPORTS, 0, false, false, {}, {}, "8010 -8011"},
        {"user templates at level 3", IDS_MENU_USER_REPORTS, 3, false, false, {{"R1", "R2"}, {}, {}}, {},
         "8100:R1 8101:R2 | 8010 8011"},
        {"predefined templates gone by now", IDS_MENU_PREDEFINED_REPORTS, 0, false, false, {}, {}, "-7999"},
        {"predefined templates", IDS_MENU_PREDEFINED_REPORTS, 0, false, false, {{}, {"P"}, {}}, {}, "8100:P"},
        {"test certificates", IDS_MENU_TEST_CERTIFICATES, 0, false, false, {{}, {}, {"T1", "T2"}}, {},
         "8100:T1 8101:T2"},
        {"settings, level 0", IDS_MENU_SETTINGS, 0, false, false, {}, {}, "8012 8013 8014 | -8015"},
        {"settings, level 3", IDS_MENU_SETTINGS, 3, false, false, {}, {}, "8012 8013 8014 | 8015"},
        {"settings of a command-line meter", IDS_MENU_SETTINGS, 3, false, true, {}, {}, "-8012 8013 8014 | 8015"},
        {"tools, level 0 with plug-in", IDS_MENU_TOOLS, 0, true, false, {}, {}, "8017 -8018 -8019 8020 >1124"},
        {"tools, level 2", IDS_MENU_TOOLS, 2, true, false, {}, {}, "8017 8018 -8019 8020 >1124"},
        {"tools, level 3 without plug-in", IDS_MENU_TOOLS, 3, false, false, {}, {}, "8017 8018 8019 8020 >1124"},
        {"tools, level 3 with plug-in", IDS_MENU_TOOLS, 3, true, false, {}, {}, "8017 8018 8019 8020 8021 >1124"},
        {"no workflows", IDS_MENU_WORKFLOWS, 0, false, false, {}, {}, "-7999"},
        {"workflows", IDS_MENU_WORKFLOWS, 0, false, false, {}, {"W1", "W2"}, "8200:W1 8201:W2"},
        {"help", IDS_MENU_HELP, 0, false, false, {}, {}, "8022 8023 8024"},
    };
    for (const sCase& c : cases) {
        sMenuContext context;
        context.userLevel = c.level;
        context.vectorParamLoaded = c.plugin;
        context.commandLineMeter = c.commandLineMeter;
        context.templates = [&c](int group) { return c.templates[group]; };
        context.workflows = [&c] { return c.workflows; };
        EXPECT_EQ(Describe(BuildMenuContents(c.menu, context)), QString::fromLatin1(c.contents)) << c.what;
    }
}

TEST(MenuModel, TemplateCommandsCarryTheirGroupAndListsAreAskedOnlyWhereShown)
{
    QList<int> asked;
    sMenuContext context;
    context.templates = [&asked](int group) {
        asked << group;
        QStringList names;
        for (int i = 0; i < 150; ++i)
            names << QString::number(i);
        return names;
    };
    // "Protokolle" asks only whether predefined templates exist.
    BuildMenuContents(IDS_MENU_PROTOCOLS, context);
    // Exact equality also rules out a second query of the same group.
    EXPECT_EQ(asked, QList<int>{1});

    // Each list keeps to its hundred command ids, and a command knows its group.
    const std::vector<sMenuItem> items = BuildMenuContents(IDS_MENU_TEST_CERTIFICATES, context);
    // 150 names are offered, but the ids run from 8100 to 8199, so 100 items remain. A wrong size
    // has to end the test here, as back() on an empty vector is undefined.
    ASSERT_EQ(items.size(), 100u);
    EXPECT_EQ(items.back().command, 8199);
    EXPECT_EQ(items.back().group, 2);
    EXPECT_EQ(BuildMenuContents(IDS_MENU_PREDEFINED_REPORTS, context).front().group, 1);
}

} // namespace

/*
 * Builds a menu bar whose drop-down menus exist from the start but stay empty until they open. A
 * menu's aboutToShow signal runs Fill, which asks the context callback for the current state, gets
 * item records from BuildMenuContents and makes actions of them. Submenus are created the same
 * way, so a nested menu fills itself when it opens in turn. Chosen commands and clicks on the
 * corner icon both leave through the command signal.
 */
#include "gui/mainwindow/MyMenu.h"

#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "gui/mainwindow/MenuCommands.h"
#include "gui/mainwindow/MenuStyle.h"
#include "gui/ui/draw/ScreenDC.h"

#include <QMouseEvent>

namespace {

constexpr const char* MENU_ID_PROPERTY = "menuId";

// The image item at the bar's right end.
class CNewWindowIcon : public QWidget
{
public:
    explicit CNewWindowIcon(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(CMyMenu::ICON_SIZE, CMyMenu::ICON_SIZE);
        // paintEvent fills the whole rectangle, so Qt need not clear it first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    std::function<void()> clicked;
    // The bar places its corner widget by its size hint: without one it lands beyond the
    // bar's right edge, unseen and unclickable.
    QSize sizeHint() const override { return QSize(CMyMenu::ICON_SIZE, CMyMenu::ICON_SIZE); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        CScreenDC dc(this, true);
        dc.FillSolidRect(rect(), CMenuStyle::CLR_MENU);
        dc.DrawPng(CMyMenu::ICON_OFFSET, CMyMenu::ICON_OFFSET, IDP_NEW_WINDOW);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Letting go outside the icon cancels the click, as with a button.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && clicked)
            clicked();
    }
};

} // namespace

CMyMenu::CMyMenu(std::function<sMenuContext()> context, QWidget* parent)
    : QMenuBar(parent), m_context(std::move(context)), m_icon(new CNewWindowIcon(this))
{
    setStyle(CMenuStyle::Instance());
    // Keeps the bar inside the window. In a platform's global menu bar neither this style nor the
    // corner icon would show.
    setNativeMenuBar(false);
    for (unsigned id : MenuBarMenus())
        addMenu(AddSubmenu(this, id, LoadLangString(id)));
    // The cast holds because the constructor's initialiser list creates m_icon as a
    // CNewWindowIcon.
    static_cast<CNewWindowIcon*>(m_icon)->clicked = [this] { emit command(CMD_NEW_WINDOW_ICON, -1); };
    setCornerWidget(m_icon, Qt::TopRightCorner);
}

QMenu* CMyMenu::AddSubmenu(QWidget* parent, unsigned menuId, const QString& text)
{
    auto* menu = new QMenu(text, parent);
    // A style set on the bar is not passed on to its child widgets, so each menu needs it set.
    menu->setStyle(CMenuStyle::Instance());
    menu->setProperty(MENU_ID_PROPERTY, menuId);
    connect(menu, &QMenu::aboutToShow, this, [this, menu, menuId] { Fill(menu, menuId); });
    return menu;
}

QMenu* CMyMenu::GetMenu(unsigned menuId) const
{
    // Searches the bar's own actions, so a nested submenu's id gives null.
    for (QAction* action : actions()) {
        if (QMenu* menu = action->menu(); menu && menu->property(MENU_ID_PROPERTY).toUInt() == menuId)
            return menu;
    }
    return nullptr;
}

void CMyMenu::Retranslate()
{
    for (unsigned id : MenuBarMenus()) {
        if (QMenu* menu = GetMenu(id))
            menu->setTitle(LoadLangString(id));
    }
}

void CMyMenu::Fill(QMenu* menu, unsigned menuId)
{
    // clear() does not delete the submenus, which are children of this menu. They have to be
    // collected before the loop below adds new ones under the same parent, or the new ones would
    // be deleted as well.
    menu->clear();
    // Submenus of the last opening go with their actions.
    for (QMenu* old : menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
    for (const sMenuItem& item : BuildMenuContents(menuId, m_context())) {
        // A display name wins over the text id; template and workflow rows carry text id 0.
        const QString text = item.text.isEmpty() ? LoadLangString(item.textId) : item.text;
        switch (item.kind) {
        case EMenuItemKind::Separator:
            menu->addSeparator();
            break;
        case EMenuItemKind::Submenu:
            menu->addMenu(AddSubmenu(menu, item.textId, text));
            break;
        case EMenuItemKind::Command: {
            QAction* action = menu->addAction(text);
            action->setData(item.command);
            action->setEnabled(item.enabled);
            // Id and group are captured by value, because the item records are gone by the time
            // the action is triggered.
            connect(action, &QAction::triggered, this,
                    [this, id = item.command, group = item.group] { emit command(id, group); });
            break;
        }
        }
    }
}

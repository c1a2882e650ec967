/*
 * Paints and sizes the items of the menus that carry this style and leaves the rest to a Fusion
 * base style. Qt takes the geometry from sizeFromContents and pixelMetric, then paints through
 * drawControl and drawPrimitive. The two sides have to agree: the width reserved for an item is
 * the text plus the same margin and arrow column that DrawItem uses.
 */
#include "gui/mainwindow/MenuStyle.h"

#include "core/ui/images/PngCache.h"
#include "core/ui/images/PngIds.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/UiStyle.h"

#include <QStyleFactory>
#include <QStyleOptionMenuItem>

// The proxy takes ownership of the Fusion style. Naming a base keeps the parts not overridden here
// independent of the platform's default style.
CMenuStyle::CMenuStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

CMenuStyle* CMenuStyle::Instance()
{
    // Created on first use and never deleted: setStyle does not take ownership, and menus of
    // several frames point to this one object.
    static CMenuStyle* style = new CMenuStyle;
    return style;
}

void CMenuStyle::DrawItem(const QStyleOptionMenuItem& item, QPainter* painter, bool submenuArrow) const
{
    CScreenDC dc(painter, item.rect, false);
    COLORREF back = CLR_MENU, text = CLR_TEXT;
    // Disabled is tested before selected, so a greyed item under the cursor gets no highlight.
    if (!(item.state & State_Enabled)) {
        text = CLR_DISABLED;
    } else if (item.state & State_Selected) {
        back = CLR_HIGHLIGHT;
        text = CLR_HIGHLIGHT_TEXT;
    }
    dc.FillSolidRect(item.rect, back);
    if (item.menuItemType == QStyleOptionMenuItem::Separator) {
        // A line one pixel high, inset by TEXT_LEFT on both sides: in an item 200 wide it starts
        // at 10 and is 180 long.
        dc.FillSolidRect(QRect(item.rect.left() + TEXT_LEFT, item.rect.center().y(), item.rect.width() - 2 * TEXT_LEFT, 1),
                         CLR_SEPARATOR);
        return;
    }
    // Tinted with the text colour, so the arrow follows the item into its highlighted or disabled
    // look.
    if (submenuArrow)
        DrawPngTinted(*painter, item.rect.left() + item.rect.width() - ARROW_WIDTH, item.rect.top(), IDP_SUBMENU_ARROW,
                      text);
    dc.SelectStyle(MENU_STYLE);
    dc.SetTextColor(text);
    // DT_NOPREFIX draws an ampersand as a character instead of taking it for a mnemonic mark.
    DrawText(dc, item.rect.adjusted(TEXT_LEFT, 0, 0, 0), DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | DT_NOPREFIX,
             item.text);
}

void CMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    switch (element) {
    case CE_MenuBarItem:
    case CE_MenuItem:
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            // QMenuBar passes its titles as normal items, so they get no arrow although they open
            // menus.
            DrawItem(*item, painter, item->menuItemType == QStyleOptionMenuItem::SubMenu);
            return;
        }
        break;
    // Without these cases the base style would paint the space around the items in its own
    // colours.
    case CE_MenuBarEmptyArea:
    case CE_MenuEmptyArea:
    case CE_MenuHMargin:
    case CE_MenuVMargin:
        painter->fillRect(option->rect, ToQColor(CLR_MENU));
        return;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void CMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    // Panel and frame get the same flat fill, so no border shows around a menu.
    switch (element) {
    case PE_PanelMenuBar:
    case PE_PanelMenu:
    case PE_FrameMenu:
        painter->fillRect(option->rect, ToQColor(CLR_MENU));
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

QSize CMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                   const QWidget* widget) const
{
    if (type == CT_MenuItem || type == CT_MenuBarItem) {
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            if (item->menuItemType == QStyleOptionMenuItem::Separator)
                return QSize(size.width(), SEPARATOR_HEIGHT);
            // Items of a drop-down menu keep the column of the submenu arrow free.
            const int arrow = type == CT_MenuItem ? ARROW_WIDTH : 0;
            // A text 80 wide gives 80 + 10 + 20 = 110 in a drop-down menu and 90 on the bar.
            return QSize(MeasureText(item->text, MENU_STYLE).width() + TEXT_LEFT + arrow, ITEM_HEIGHT);
        }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int CMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    // Zero margins, spacing and frames let the items lie edge to edge, without strips of
    // background between them.
    switch (metric) {
    case PM_MenuBarItemSpacing:
    case PM_MenuBarHMargin:
    case PM_MenuBarVMargin:
    case PM_MenuBarPanelWidth:
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_MenuPanelWidth:
    case PM_MenuDesktopFrameWidth:
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

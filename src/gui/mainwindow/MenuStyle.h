#pragma once
// The look of the main frame's menu bar and drop-down menus: dark items with white text,
// a light highlight, grey disabled items and a tinted arrow on submenu headers. Set on the
// frame's bar and menus only, so other menus keep the program's normal look.
#include "core/platform/Colour.h"

#include <QProxyStyle>

class QStyleOptionMenuItem;

class CMenuStyle : public QProxyStyle
{
    Q_OBJECT
public:
    static constexpr COLORREF CLR_MENU = 0x483F33;
    static constexpr COLORREF CLR_HIGHLIGHT = 0xEBEBEB;
    static constexpr COLORREF CLR_HIGHLIGHT_TEXT = 0x483F33;
    static constexpr COLORREF CLR_DISABLED = 0xD4D4D4;
    static constexpr COLORREF CLR_TEXT = 0xFFFFFF;
    // Separators stand in for the column breaks of the menus.
    static constexpr COLORREF CLR_SEPARATOR = 0x6E665C;
    static constexpr int ITEM_HEIGHT = 20;
    static constexpr int TEXT_LEFT = 10;
    static constexpr int ARROW_WIDTH = 20;
    static constexpr int SEPARATOR_HEIGHT = 5;
    static constexpr int MENU_STYLE = 4;

    // The one instance for all frames.
    static CMenuStyle* Instance();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;

private:
    CMenuStyle();
    void DrawItem(const QStyleOptionMenuItem& item, QPainter* painter, bool submenuArrow) const;
};

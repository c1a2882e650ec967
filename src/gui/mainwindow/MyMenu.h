#pragma once
// The main frame's menu bar: five drop-down menus whose contents are built anew each time
// one opens, and at the right end an icon that opens a new window.
#include "gui/mainwindow/MenuModel.h"

#include <QMenuBar>
#include <functional>

class CMyMenu : public QMenuBar
{
    Q_OBJECT
public:
    static constexpr int ICON_SIZE = 20;
    // The icon's picture is drawn this far up and left of the item's corner.
    static constexpr int ICON_OFFSET = -6;

    // context: asked each time a menu opens.
    CMyMenu(std::function<sMenuContext()> context, QWidget* parent);

    // The drop-down menu with that text id, or null.
    QMenu* GetMenu(unsigned menuId) const;
    // The bar's texts in the language now loaded; the menus take it when they open next.
    void Retranslate();
    QWidget* GetNewWindowIcon() const { return m_icon; }

signals:
    // A menu command was chosen; group is the report-template group of 8100-8199, else -1.
    void command(int id, int group);

private:
    QMenu* AddSubmenu(QWidget* parent, unsigned menuId, const QString& text);
    void Fill(QMenu* menu, unsigned menuId);

    std::function<sMenuContext()> m_context;
    QWidget* m_icon;
};

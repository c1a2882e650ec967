#pragma once
// The small tooltip object of widgets and dialogs: tools for rectangles of the owner
// (given in content coordinates, placed where the owner is scrolled to when set) or for
// whole control windows.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <map>

class QWidget;

class CToolTipViewer : public QObject
{
public:
    explicit CToolTipViewer(QWidget* owner);

    // Where the owner is scrolled to; tool rectangles are moved by minus this when set.
    void SetScrollSource(std::function<QPoint()> source) { m_scroll = std::move(source); }

    void SetToolRect(int id, const QString& text, const QRect& rect);
    void SetToolWindow(QWidget* control, const QString& text);
    void RemoveTool(int id);

    // The text of the rectangle tool under a point of the owner, empty when none.
    QString TextAt(const QPoint& pos) const;
    QRect GetToolRect(int id) const;
    bool HasTool(int id) const { return m_tools.count(id) != 0; }

    static constexpr int kMaxTipWidth = 800;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct sTool
    {
        QString text;
        QRect rect;
    };
    QWidget* m_owner;
    std::function<QPoint()> m_scroll;
    std::map<int, sTool> m_tools;
};

// A plain text as a tooltip that wraps at the tooltip's maximum width and keeps its line
// breaks; text that looks like markup is shown as it stands.
QString ToolTipHtml(const QString& text, int maxWidth = CToolTipViewer::kMaxTipWidth);

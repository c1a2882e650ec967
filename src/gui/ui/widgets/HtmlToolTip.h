#pragma once
// A rich-text tooltip over a widget (or a rectangle of it). Before it shows, and whenever
// the pointer moves while it is shown, it asks its owner for the text of the point under
// the pointer; an empty text shows nothing. The text is HTML (bold, tables) with two
// additions: "<right>...</right>" right-aligns a table cell's content, and a line break
// starts a new line. Refresh lets a shown tip follow live values.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <functional>
#include <map>

class CTipWindow;
class QWidget;

class CHtmlToolTip : public QObject
{
    Q_OBJECT
public:
    // The text for a point of the owner.
    using TextSource = std::function<QString(const QPoint& ownerPoint)>;

    static constexpr int kDefaultDelay = 500;       // ms before the tip shows
    static constexpr int kMaxWidth = 800;
    static constexpr QPoint kPointerOffset{2, 20};   // the tip's corner from the pointer

    explicit CHtmlToolTip(QWidget* owner);

    void SetTextSource(TextSource source) { m_source = std::move(source); }
    // The part of the owner the tip serves; empty (the default) is the whole owner.
    void SetToolRect(const QRect& rect) { m_toolRect = rect; }
    QRect GetToolRect() const { return m_toolRect; }
    void SetInitialDelay(int ms) { m_delay.setInterval(ms); }
    // A style for one element, e.g. ("td", "font-size: 10pt; color: #483F33;").
    void SetCssStyle(const QString& element, const QString& css);

    bool IsVisible() const;
    // A shown tip asks for its text again; an empty one hides it.
    void Refresh();
    void Hide();
    // The text of the shown tip, as the owner gave it.
    QString GetText() const { return m_text; }
    CTipWindow* Window() const { return m_window; }

    // The owner's text as the rich text the tip renders.
    static QString ToRichText(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool InTool(const QPoint& p) const;
    void ShowAt(const QPoint& ownerPoint);
    QString TextAt(const QPoint& ownerPoint) const;

    QPointer<QWidget> m_owner;
    CTipWindow* m_window;
    TextSource m_source;
    QRect m_toolRect;
    QTimer m_delay;
    QPoint m_pointer; // the last pointer position over the owner
    QString m_text;
    std::map<QString, QString> m_styles;
};

#pragma once
// A tip window of the program's own: a plain or rich text in the tooltip colours, wrapped
// at a maximum width and otherwise as narrow as its text. It lets every mouse event pass
// to what lies below it and stays until its owner hides it: no time-out, no hiding on a
// click. It hides itself when its owner is hidden or its owner's window is deactivated.
#include "gui/ui/widgets/TipDocument.h"

#include <QPointer>
#include <QWidget>

class CTipWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPadding = 4;

    explicit CTipWindow(QWidget* owner);

    void SetMaxWidth(int width);
    void SetPlainText(const QString& text);
    void SetHtml(const QString& html);
    // Style rules for the rich text, e.g. "td { color: #483F33; }".
    void SetStyleRules(const QString& css);
    const QTextDocument& Document() const { return m_doc; }
    // Shows the tip with its top-left corner at a screen point, kept on that screen.
    void ShowAt(const QPoint& globalTopLeft);

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Relayout();
    // The size the current text needs, known before the window is shown.
    QSize TipSize() const;

    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_ownerWindow;
    CTipDocument m_doc;
    QString m_text;
    bool m_rich = false;
    int m_maxWidth = 0; // 0: as wide as the text
};

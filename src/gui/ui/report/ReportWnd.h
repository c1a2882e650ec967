#pragma once
// A plain resizable window that shows a read-only text: the program's generic way of
// showing a long result. Text written before the window exists is kept and shown when it
// opens; fonts, bold runs, margins and tab stops shape tabular text.
#include "core/platform/Format.h"

#include <QDialog>
#include <QFont>
#include <QTextCharFormat>

class QTextEdit;

class CReportWnd : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kEditId = 1956;
    static constexpr int kMinWidth = 100, kMinHeight = 40;
    static constexpr int kMaxTabStops = 32;

    CReportWnd();
    ~CReportWnd() override;

    // cx and cy in dialog units. Modal: the caller then runs DoModal. Modeless: the window
    // opens at once; returns whether it did.
    bool Open(QWidget* parent, bool modal, int cx, int cy);
    int DoModal();
    void SetTitle(const QString& title);
    // Lines wider than the window wrap at its edge (before it opens); by default they run on
    // behind a horizontal scroll bar, which tabular text needs.
    void SetWrapped(bool wrapped) { m_wrapped = wrapped; }
    template <typename... Args>
    void Printf(QStringView format, const Args&... args)
    {
        Write(Sprintf(format, args...));
    }
    void Write(const QString& text);
    void Clear();
    void ScrollToTop();
    // These act on the window's text and need the window to exist.
    bool SetTextFont(const QFont& font);
    bool SetBold(bool on);
    bool SetMargins(int left, int right);
    bool SetTabStops(int count, const float* values);

    bool IsOpen() const { return m_edit != nullptr; }
    QString GetText() const;
    QTextEdit* Edit() const { return m_edit; }

    // A tab stop of value v lies at trunc(v x 562) twips (just under a centimetre per unit).
    static int TabStopTwips(float value);

protected:
    bool OnInitDialog();
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QTextEdit* m_edit = nullptr;
    QTextCharFormat m_normal;
    QTextCharFormat m_bold;
    QString m_pendingTitle;
    QString m_pendingText;
    bool m_modal = false;
    bool m_wrapped = false;
};

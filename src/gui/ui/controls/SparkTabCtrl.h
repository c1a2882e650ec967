#pragma once
// The program's tab control with pages: the owner-drawn tab strip over a flat page area in
// the window colour, one page (usually a CDlgChild) shown at a time. A change of tab made
// by the user can be refused before it happens, as a dialog does while its shown page holds
// wrong input; changes made by the program are not asked about.
#include <QWidget>

class CSparkColorTab;
class QStackedWidget;

class CSparkTabCtrl : public QWidget
{
    Q_OBJECT
public:
    explicit CSparkTabCtrl(QWidget* parent = nullptr);

    // Adds a page under a tab with the title; the control owns it. Returns its index. The
    // first page added is shown.
    int AddPage(QWidget* page, const QString& title);
    int GetPageCount() const;
    QWidget* GetPage(int index) const;
    QString GetPageTitle(int index) const;
    void SetPageTitle(int index, const QString& title);
    // The shown page, -1 without pages.
    int GetCurSel() const { return m_shown; }
    // Shows a page without asking; false for an index out of range.
    bool SetCurSel(int index);
    CSparkColorTab* TabStrip() const { return m_strip; }

signals:
    // The user chose another tab: clear allow to keep the shown page.
    void selChanging(int from, int to, bool* allow);
    // The user's choice is shown.
    void selChanged(int index);

private:
    void Show(int index);
    void StripChanged(int index);

    CSparkColorTab* m_strip;
    QStackedWidget* m_pages;
    int m_shown = -1;
    bool m_quiet = false; // the program itself moves the strip
};

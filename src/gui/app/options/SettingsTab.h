#pragma once
// The tab control of the options dialog; it owns the one page.
#include <QTabWidget>

class CDlgUsr;

class CSettingsTab : public QTabWidget
{
    Q_OBJECT
public:
    static constexpr int IDC_TAB = 1000;
    explicit CSettingsTab(QWidget* parent = nullptr);
    CDlgUsr* Page() const { return m_page; }

private:
    CDlgUsr* m_page;
};

#pragma once
// Screen 0, "Übersicht Anlage": the site's name, client and location above the site
// content table.
#include "gui/mainwindow/screens/Screen.h"

class CWidgetSiteContent;

class CScreenSite : public CScreen
{
    Q_OBJECT
public:
    static constexpr int IDC_SITE_CONTENT = 1399;

    explicit CScreenSite(QWidget* parent = nullptr);

    void RecalcLayout() override;
    CWidgetSiteContent* GetContent() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* e) override;
    bool OnAppMessage(CAppEvent& message) override;

private:
    CWidgetSiteContent* m_content;
};

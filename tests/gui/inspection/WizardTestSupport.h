#pragma once
// The inspection wizard's pages in tests: a meter of catalogue version 150 with a made-up
// history, a site of the test's own (the site file the presets go to), folders for reports
// and logs, the user's presets emptied before and after, and modal dialogs answered by a
// script (support/ModalScript.h).
#include "core/inspection/AgaPresets.h"
#include "core/inspection/InspectionSettings.h"
#include "core/tables/LogTestSupport.h"
#include "support/ModalScript.h"

#include <QDialog>
#include <QDir>
#include <memory>

class WizardTest : public LogTest
{
protected:
    static constexpr const char* SITE = "Testanlage";

    void SetUp() override
    {
        LogTest::SetUp();
        m_previousUserData = theApp.GetUserDataDir();
        ASSERT_TRUE(theApp.SetUserDataDir(Path("documents")));
        theApp.SetSiteName(QString::fromLatin1(SITE));
        AgaPresets().RemoveUserPresets();
        ASSERT_TRUE(QDir().mkpath(Path("reports")));
        m_settings = std::make_unique<CInspectionSettings>(&m_meter);
    }
    void TearDown() override
    {
        m_settings.reset();
        AgaPresets().RemoveUserPresets();
        theApp.SetSiteName(QString());
        theApp.SetUserDataDir(m_previousUserData);
        LogTest::TearDown();
    }

    QString SiteFile() const { return Path(QString::fromLatin1(SITE) + QStringLiteral(".xml")); }

    std::unique_ptr<CInspectionSettings> m_settings;
    QString m_previousUserData;
};

#pragma once
// Value-list tests: the catalogue of the build, a settings and a program folder of the test's
// own, meters of the site without links, and a store emptied after every test.
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "core/tables/lists/ValueListStore.h"
#include "core/util/Xml.h"
#include "support/MeterTestSupport.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QWidget>

// A window of the application's lists that notes each value-list message with what the
// store held when it came.
class CListMessages : public QWidget
{
public:
    struct sSeen
    {
        unsigned message;
        std::uintptr_t wParam;
        std::intptr_t lParam;
        std::size_t listCount;
    };

    CListMessages() { theApp.AddToolWindow(this); }
    ~CListMessages() override { theApp.RemoveToolWindow(this); }
    std::vector<sSeen> seen;

protected:
    bool event(QEvent* e) override
    {
        const unsigned message = CAppEvent::MessageOf(e);
        if (message == WM_APP_VALUE_LIST_REPLACED || message == WM_APP_VALUE_LISTS_CHANGED) {
            const auto* app = static_cast<CAppEvent*>(e);
            seen.push_back({message, app->wParam(), app->lParam(), GetValueLists().size()});
            return true;
        }
        return QWidget::event(e);
    }
};

class ListsTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        theApp.SetProgramDir(m_dir.path());
        theApp.SetSiteName("Nord");
        theApp.Settings().defaultList.clear();
        theApp.SetLanguage(LANG_DE);
    }

    void TearDown() override
    {
        while (GetValueListWindowCount() > 0)
            ReleaseValueLists();
        ClearSiteValueLists();
        while (!theApp.GetMeters().empty())
            theApp.RemoveUsm(theApp.GetMeters().back());
        m_meters.clear();
        theApp.SetSiteName({});
        theApp.SetProgramDir({});
        MeterTest::TearDown();
    }

    // Meters of the site that never connect.
    void AddMeters(int count)
    {
        for (int i = 0; i < count; ++i) {
            sUsmSettings settings;
            settings.ipAddress = QStringLiteral("10.0.0.%1").arg(i + 1);
            m_meters.push_back(theApp.AddUsm(settings, QStringLiteral("M%1").arg(i + 1), 0, 0, false));
        }
    }

    void Write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray Read(const QString& name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The site's lists as the site file holds them.
    void ReadSite(const QByteArray& usrlist, bool expectComplete = true)
    {
        Write("site.xml", "<site>" + usrlist + "</site>");
        XmlNodeOwner root(XmlLoadFile(Path("site.xml"), nullptr, false));
        ASSERT_TRUE(root);
        EXPECT_EQ(ReadSiteValueLists(XmlFindChild(root.get(), "usrlist"), Path("site.xml")), expectComplete);
    }

    static const Cusewert* Def(const char* macro)
    {
        return s_catalogue->FindByMacro(nullptr, QString::fromLatin1(macro));
    }

    // The macros of a list's entries, each with its meter: "sel", "all" or the meter's name.
    static QStringList Describe(const sValueList& list)
    {
        QStringList out;
        for (const CListEntry& e : list.entries)
            out << e.definition->macro + u'@' + e.GetUsmText();
        return out;
    }

    std::vector<CUSM*> m_meters;
};

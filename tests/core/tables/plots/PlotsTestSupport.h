#pragma once
// Plot-definition tests: the catalogue of the build, a settings and a program folder of the
// test's own, meters of the site without links, and a store emptied after every test.
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "core/tables/plots/PlotListStore.h"
#include "core/util/Xml.h"
#include "support/MeterTestSupport.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QWidget>

// A window of the application's lists that notes each plot message with what the store
// held when it came.
class CPlotMessages : public QWidget
{
public:
    struct sSeen
    {
        unsigned message;
        std::uintptr_t wParam;
        std::intptr_t lParam;
        std::size_t plotCount;
    };

    CPlotMessages() { theApp.AddToolWindow(this); }
    ~CPlotMessages() override { theApp.RemoveToolWindow(this); }
    std::vector<sSeen> seen;

protected:
    bool event(QEvent* e) override
    {
        const unsigned message = CAppEvent::MessageOf(e);
        if (message == WM_APP_PLOT_REPLACED || message == WM_APP_PLOTS_CHANGED) {
            const auto* app = static_cast<CAppEvent*>(e);
            seen.push_back({message, app->wParam(), app->lParam(), GetPlotLists().size()});
            return true;
        }
        return QWidget::event(e);
    }
};

class PlotsTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        theApp.SetProgramDir(m_dir.path());
        theApp.SetSiteName("Nord");
        theApp.Settings().defaultPlot.clear();
        theApp.SetLanguage(LANG_DE);
    }

    void TearDown() override
    {
        while (GetPlotListWindowCount() > 0)
            ReleasePlotLists();
        ClearSitePlotLists();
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

    // Definitions read from a root element written out as text.
    PlotListArray Parse(const QByteArray& xml, int* skipped = nullptr)
    {
        PlotListArray out;
        Write("t.xml", xml);
        XmlNodeOwner root(XmlLoadFile(Path("t.xml"), nullptr, false));
        EXPECT_TRUE(root);
        ReadPlotListsXml(root.get(), out, PLOT_USER, skipped);
        return out;
    }

    static const Cusewert* Def(const char* macro) { return s_catalogue->FindByMacro(nullptr, QString::fromLatin1(macro)); }

    // Each curve as macro@meter.
    static QStringList Describe(const sPlotList& plot)
    {
        QStringList out;
        for (const CPlotEntry& c : plot.curves)
            out << c.definition->macro + u'@' + c.GetUsmText();
        return out;
    }

    std::vector<CUSM*> m_meters;
};

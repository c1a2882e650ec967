#pragma once
// Tests of the value lists and the plot definitions: the catalogue of the build, a settings
// and a program folder of the test's own, meters of the site without links, files written
// and read there, and a window that notes the store's messages.
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "core/util/Xml.h"
#include "support/ExpertPass.h"
#include "support/MeterTestSupport.h"
#include "support/QtPrinters.h"
#include "support/TestApp.h"

#include <QFile>
#include <utility>
#include <vector>

// A user's file that a crash, a full disk or another program damaged, each way a file gets
// damaged: cut off, one byte that is no UTF-8, a Latin-1 letter, garbage, nothing at all.
// The good file's first title must hold "Mine".
inline std::vector<std::pair<const char*, QByteArray>> DamagedCopies(const QByteArray& good)
{
    QByteArray invalid = good, latin1 = good, garbage;
    invalid.replace("Mine", "Mi\xFFne");
    latin1.replace("Mine", "M\xE4ine");
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 37 + 11) % 251);
    return {{"cut off", good.chopped(20)}, {"0xFF", invalid}, {"Latin-1", latin1}, {"4 KB garbage", garbage},
            {"empty", QByteArray()}};
}

// A window (a listener in core tests) that notes each message of one store (a replacement
// announced, the set changed) with how many definitions the store held when it came.
template <unsigned Replaced, unsigned Changed, class Array, const Array& (*All)()>
class TStoreMessages : public CBroadcastListener
{
public:
    struct sSeen
    {
        unsigned message;
        std::uintptr_t wParam;
        std::intptr_t lParam;
        std::size_t count;
    };

    TStoreMessages() { theApp.AddToolWindow(this); }
    ~TStoreMessages() override { theApp.RemoveToolWindow(this); }
    std::vector<sSeen> seen;

protected:
    bool event(QEvent* e) override
    {
        const unsigned message = CAppEvent::MessageOf(e);
        if (message == Replaced || message == Changed) {
            const auto* app = static_cast<CAppEvent*>(e);
            seen.push_back({message, app->wParam(), app->lParam(), All().size()});
            return true;
        }
        return CBroadcastListener::event(e);
    }
};

class DefinitionsTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        theApp.SetProgramDir(m_dir.path());
        theApp.SetSiteName("Nord");
        theApp.SetLanguage(LANG_DE);
    }

    void TearDown() override
    {
        while (!theApp.GetMeters().empty())
            theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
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
            m_meters.push_back(theApp.AddUsm(ExpertPass<EAct::SiteMeters>(),
                                             settings, QStringLiteral("M%1").arg(i + 1), 0, 0, false));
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

    static const Cusewert* Def(const char* macro)
    {
        return s_catalogue->FindByMacro(nullptr, QString::fromLatin1(macro));
    }

    // The macro of each entry or curve with its meter: "sel", "all" or the meter's name.
    template <class Entry>
    static QStringList Describe(const std::vector<Entry>& entries)
    {
        QStringList out;
        for (const Entry& e : entries)
            out << e.definition->macro + u'@' + e.GetUsmText();
        return out;
    }

    std::vector<CUSM*> m_meters;
};

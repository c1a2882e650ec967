#pragma once
// Values-grid tests: the build's catalogue, German texts, meters of the site without links
// and a user level that each test sets and that returns to Monitor afterwards.
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/tables/lists/ValueList.h"
#include "gui/tables/grid/GridValues.h"
#include "support/ExpertPass.h"
#include "support/MeterTestSupport.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>

class GridTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        theApp.SetLanguage(LANG_DE);
        theApp.SetSiteName("Nord");
        theApp.Settings() = sProgramSettings();
    }

    void TearDown() override
    {
        theApp.SetUser(0, {});
        while (!theApp.GetMeters().empty())
            theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
        theApp.SetSiteName({});
        theApp.Settings() = sProgramSettings();
        MeterTest::TearDown();
    }

    // A meter of the site with a catalogue version and no link.
    CUSM* AddMeter(const QString& name, int version)
    {
        sUsmSettings settings;
        settings.ipAddress = QStringLiteral("10.0.0.1");
        CUSM* meter = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), settings, name, 0, 0, false);
        meter->SetMatrixVersion(version);
        return meter;
    }

    static const Cusewert* Def(const char* macro) { return s_catalogue->FindByMacro(nullptr, QString::fromLatin1(macro)); }

    static sValueList List(std::vector<CListEntry> entries, const QString& title = QStringLiteral("T"))
    {
        sValueList list;
        list.title = title;
        list.entries = std::move(entries);
        for (const CListEntry& e : list.entries)
            if (e.which == ALL_USM && list.scope != SCOPE_CHOSEN)
                list.scope = SCOPE_ALL;
            else if (e.which == FIXED_USM)
                list.scope = SCOPE_CHOSEN;
        return list;
    }

    static sValueList Selected(std::initializer_list<const char*> macros)
    {
        std::vector<CListEntry> entries;
        for (const char* macro : macros)
            entries.emplace_back(SELECTED_USM, Def(macro));
        return List(std::move(entries));
    }

    // The grid row of a value, -1 when it has none.
    static int RowOf(const CGridValues& grid, const char* macro, const CUSM* meter = nullptr)
    {
        for (int row = 1; row < grid.GetRowCount(); ++row)
            if (grid.GetRowDefinition(row)->macro == QLatin1String(macro) && (!meter || grid.GetRowUsm(row) == meter))
                return row;
        return -1;
    }

    // Starts editing the value cell of the row, types the text and ends the edit.
    static bool TypeInto(CGridValues& grid, int row, const QString& text)
    {
        // The editor of an earlier edit goes first: the new one is the only one to find.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!grid.EditCell(row, VGC_VALUE))
            return false;
        auto* editor = grid.viewport()->findChild<QLineEdit*>();
        if (!editor)
            return false;
        editor->setText(text);
        grid.EndEditing();
        return true;
    }

    QByteArray History() const
    {
        QFile file(theApp.GetHistoryPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

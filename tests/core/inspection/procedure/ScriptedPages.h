#pragma once
// The inspection's pages without windows: each page runs a script on the settings and
// returns its result; the report's hooks are caught.
#include "core/inspection/InspectionSettings.h"
#include "core/inspection/procedure/InspectionProcedure.h"

#include <QStringList>
#include <functional>

class CScriptedPages : public CInspectionPages
{
public:
    using Page = std::function<int(CInspectionSettings&)>;

    Page start = [](CInspectionSettings&) { return PAGE_CONTINUE; };
    Page gas = [](CInspectionSettings&) { return PAGE_CONTINUE; };
    std::function<bool(CInspectionSettings&)> readEnd = [](CInspectionSettings&) { return true; };
    int starts = 0, gases = 0, readEnds = 0;
    QStringList opened; // the reports the viewer would have shown
    QStringList errors; // the report's error boxes
    std::function<void(const QString&)> onOpen;

    int ShowStartPage(CInspectionSettings& settings) override
    {
        ++starts;
        return start(settings);
    }
    int ShowGasInputPage(CInspectionSettings& settings) override
    {
        ++gases;
        return gas(settings);
    }
    bool ShowReadEndPage(CInspectionSettings& settings) override
    {
        ++readEnds;
        return readEnd(settings);
    }
    sInspectionReportHooks ReportHooks() override
    {
        return {{}, [this](const QString& e) { errors << e; }, [this](const QString& path) {
                    opened << path;
                    if (onOpen)
                        onOpen(path);
                }};
    }
    QObject* Owner() override { return nullptr; }
};

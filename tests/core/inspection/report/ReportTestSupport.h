#pragma once
// Writing inspection reports in tests: logs of a meter of catalogue version 150 with values
// the test chooses, settings with limits that floating point holds exactly, the report's
// hooks caught, and every primitive of both pages recorded for the layout's own numbers.
#include "core/inspection/InspectionSettings.h"
#include "core/inspection/gas/GasComposition.h"
#include "core/inspection/gas/SpeedOfSound.h"
#include "core/inspection/report/PdfInspectionReport.h"
#include "core/tables/log/LogData.h"
#include "core/tables/LogTestSupport.h"

#include <QDir>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

// The primitives of a written report, page by page.
class CPrimitives
{
public:
    struct sEntry
    {
        int page;
        sPdfPrimitive p;
    };

    std::function<void(int, const sPdfPrimitive&)> Observer()
    {
        return [this](int page, const sPdfPrimitive& p) { all.push_back({page, p}); };
    }

    std::vector<sPdfPrimitive> Of(int page, EPdfPrimitive kind) const
    {
        std::vector<sPdfPrimitive> out;
        for (const sEntry& e : all) {
            if (e.page == page && e.p.kind == kind)
                out.push_back(e.p);
        }
        return out;
    }

    // The first text of the page equal to text.
    std::optional<sPdfPrimitive> Text(int page, const QString& text) const
    {
        for (const sEntry& e : all) {
            if (e.page == page && e.p.kind == EPdfPrimitive::Text && e.p.text == text)
                return e.p;
        }
        return std::nullopt;
    }

    // The texts whose top-left corner lies in the box.
    std::vector<sPdfPrimitive> TextsIn(int page, double x1, double y1, double x2, double y2) const
    {
        std::vector<sPdfPrimitive> out;
        for (const sPdfPrimitive& p : Of(page, EPdfPrimitive::Text)) {
            if (p.x1 >= x1 - EPS && p.x1 <= x2 + EPS && p.y1 >= y1 - EPS && p.y1 <= y2 + EPS)
                out.push_back(p);
        }
        return out;
    }

    // The fill of a rectangle with exactly these corners; none when nothing fills it.
    std::optional<COLORREF> FillOf(int page, double x1, double y1, double x2, double y2) const
    {
        std::optional<COLORREF> fill;
        for (const sPdfPrimitive& p : Of(page, EPdfPrimitive::Rect)) {
            if (p.filled && Near(p.x1, x1) && Near(p.y1, y1) && Near(p.x2, x2) && Near(p.y2, y2))
                fill = p.colour;
        }
        return fill;
    }

    bool HasLine(int page, double x1, double y1, double x2, double y2, COLORREF colour, bool dashed = false) const
    {
        for (const sPdfPrimitive& p : Of(page, EPdfPrimitive::Line)) {
            const bool ends = (Near(p.x1, x1) && Near(p.y1, y1) && Near(p.x2, x2) && Near(p.y2, y2))
                              || (Near(p.x1, x2) && Near(p.y1, y2) && Near(p.x2, x1) && Near(p.y2, y1));
            if (ends && p.colour == colour && p.dashed == dashed)
                return true;
        }
        return false;
    }

    static bool Near(double a, double b) { return std::fabs(a - b) < EPS; }
    static constexpr double EPS = 1e-6;

    std::vector<sEntry> all;
};

// A cell of a table: its fill, its text and the text's colour.
struct sCellSeen
{
    std::optional<COLORREF> fill;
    QString text;
    COLORREF textColour = 0;
};

class ReportTest : public LogTest
{
protected:
    // Warning and alarm limits in the order of EInspectionLimit.
    static constexpr double WARNINGS[INSPECTION_LIMITS] = {1, 90, 0.5, 0.5, 0.5, 2, 2, 20, 2, 5, 0.0625, 0.0625};
    static constexpr double ALARMS[INSPECTION_LIMITS] = {2, 80, 1, 1, 1, 4, 4, 10, 4, 10, 0.125, 0.125};

    void SetUp() override
    {
        LogTest::SetUp();
        m_settings = std::make_unique<CInspectionSettings>(&m_meter);
        for (int k = 0; k < INSPECTION_LIMITS; ++k) {
            m_settings->warning[k] = WARNINGS[k];
            m_settings->alarm[k] = ALARMS[k];
        }
        m_settings->profile_factor_target = 1;
        m_settings->symmetry_target = 1;
        m_settings->ref_mode = REF_MODE_NONE;
        m_settings->refgas = QStringLiteral("Prüfgas 7");
        m_settings->gcCal.cell[0] = {QStringLiteral("1"), QStringLiteral("0,998"), QStringLiteral("1,000")};
        m_settings->pCal.cell[4] = {QStringLiteral("5"), QStringLiteral("40,02"), QStringLiteral("40,00")};
        m_gas[GAS_C1] = 90.672;
        m_gas[GAS_TOTAL] = 100;
        m_calc.composition = &m_gas;
        m_calc.pressure = 40;
        m_calc.pressureText = QStringLiteral("Eingabe");
        m_calc.temperature = 10;
        m_calc.temperatureText = QStringLiteral("Eingabe");
        m_calc.sourceText = QStringLiteral("berechnet");
        m_calc.speedOfSound = 400;
    }

    // The values of a healthy meter: everything within its limits.
    static double Healthy(int slot, int age)
    {
        if (slot >= SLOT_VB_R1 && slot < SLOT_VB_R1 + 4)
            return slot < SLOT_VB_R1 + 2 ? 1000.0 - age : 0.0; // volume counts up, no disturbed volume
        switch (slot) {
        case SLOT_VWK: return 5;
        case SLOT_CM: return 400;
        case SLOT_PROFILFAKTOR: case SLOT_SYMMETRIE: return 1;
        case SLOT_PERFORMANCE: return 100;
        case SLOT_MESSWERKNR: return 4711;
        case SLOT_DRUCK: return 40;
        default: break;
        }
        if (slot >= SLOT_VK0 && slot < SLOT_VK0 + 6) return 5;
        if (slot >= SLOT_C0 && slot < SLOT_C0 + 6) return 400;
        if (slot >= SLOT_G0 && slot < SLOT_G0 + 6) return 100;
        if (slot >= SLOT_AGCUP0 && slot < SLOT_AGCUP0 + 12) return 60;
        if (slot >= SLOT_SNRUP0 && slot < SLOT_SNRUP0 + 12) return 30;
        if (slot >= SLOT_VEZ0 && slot < SLOT_VEZ0 + 3) return 5;
        if (slot >= SLOT_VEX0 && slot < SLOT_VEX0 + 3) return 0.25;
        if (slot >= SLOT_DRALLWINKEL0 && slot < SLOT_DRALLWINKEL0 + 3) return 0.5;
        if (slot >= SLOT_TURBULENZ0 && slot < SLOT_TURBULENZ0 + 6) return 2;
        return PlainSample(slot, age);
    }

    // A log of `samples` seconds: the healthy values with these slots held at their value.
    std::unique_ptr<CLogData> MakeLog(const std::map<int, double>& held = {}, int samples = 10)
    {
        Clock::Advance(samples * 1000);
        FillHistory(samples, [&](int slot, int age) {
            const auto it = held.find(slot);
            return it != held.end() ? it->second : Healthy(slot, age);
        });
        return CLogData::CreateFromUsm(&m_meter, samples);
    }

    void MakeThreePath() { m_meter.SetPathMask(QStringLiteral("11100000")); }

    // Writes the report of the log; the primitives are in m_seen.
    bool Write(const CLogData& log, const CLogData* reference = nullptr, const QString& name = "report.pdf")
    {
        m_seen.all.clear();
        m_errors.clear();
        m_opened.clear();
        m_path = Path(name);
        CPdfInspectionReport report(&m_meter, log, reference, *m_settings, m_calc, m_context);
        report.SetObserver(m_seen.Observer());
        sInspectionReportHooks hooks;
        hooks.waitCursor = [this](bool busy) { m_busy << busy; };
        hooks.showError = [this](const QString& message) { m_errors << message; };
        hooks.openPdf = [this](const QString& path) { m_opened << path; };
        report.SetHooks(hooks);
        const bool written = report.Write(m_path);
        m_referenceAvailable = report.IsReferenceAvailable();
        return written;
    }

    sCellSeen Cell(int page, double x1, double y1, double x2, double y2) const
    {
        sCellSeen cell;
        cell.fill = m_seen.FillOf(page, x1, y1, x2, y2);
        const auto texts = m_seen.TextsIn(page, x1, y1, x2, y2);
        if (!texts.empty()) {
            cell.text = texts.back().text;
            cell.textColour = texts.back().colour;
        }
        return cell;
    }

    // The fill of a section's status cell whose bottom is at y.
    std::optional<COLORREF> Status(double bottom) const { return m_seen.FillOf(1, 13, bottom - 6.2, 29, bottom); }

    std::unique_ptr<CInspectionSettings> m_settings;
    sGasComposition m_gas;
    sAga10Input m_calc;
    sInspectionReportContext m_context{QStringLiteral("Station Nord"), {}, QStringLiteral("OK"), 0x00BD84};
    CPrimitives m_seen;
    QString m_path;
    QStringList m_errors, m_opened;
    QList<bool> m_busy;
    bool m_referenceAvailable = false;
};

/*
 * Turns a fitted curve or the grid's point texts into the parameters for one flow direction of a
 * meter. They gather in a local list, and the first one that cannot be added ends the work, so the
 * caller gets a complete list or keeps the old one. The meter's catalogue shapes the list: it
 * decides whether the calibration unit goes in and which interpolation text is used.
 */
#include "core/config/curvecorr/CurveCopyList.h"

#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/Format.h"

namespace {

const QString CALIB_UNIT = QStringLiteral("CalibUnitFlow");
const QString METHOD = QStringLiteral("QKLKorr");
const QString POLYNOMIAL = QStringLiteral("POLYNOM");
const QString INTERPOLATION = QStringLiteral("Lin. Interpolation");
const QString INTERPOLATION_LONG = QStringLiteral("Lineare Interpolation");
// An interpolation point the grid does not fill.
const QString NO_POINT = QStringLiteral("0.");
// Indexed by ECurveTerm, so the order must stay the same as there; %d takes the direction, as in
// PKm2_R1.
const QStringView COEFFICIENT_MACROS[TERM_COUNT] = {u"PKm2_R%d", u"PKm1_R%d", u"PK0_R%d", u"PK1_R%d", u"PK2_R%d"};

// A number typed under any language, as the meter's texts write it.
QString WithPoint(QString text)
{
    // A comma counts as a decimal separator, not as a thousands separator: "1,25" goes out as
    // "1.25".
    text.replace(u',', u'.');
    return text;
}

} // namespace

QString InterpolationMethodText(const Cusewert* method, const CCatalogueMeter* meter)
{
    if (!method)
        return {};
    if (method->FindEnumValue(meter, INTERPOLATION) >= 0)
        return INTERPOLATION;
    if (method->FindEnumValue(meter, INTERPOLATION_LONG) >= 0)
        return INTERPOLATION_LONG;
    return {};
}

bool BuildCurveCopyList(CUSM* meter, const CCurveCorrection& curve, int direction,
                        const std::vector<sCurveGridRow>& rows, CParProtCore::ParList& list, QString& refusal)
{
    refusal.clear();
    CMatrixCatalogue* catalogue = MeterCatalogue();
    if (!catalogue)
        return false;
    CParProtCore::ParList built;
    const auto add = [&](const QString& macro, const QString& text) {
        return CParProtCore::AddParameter(built, meter, macro, text, &refusal);
    };
    const bool calibUnit = catalogue->FindByMacro(meter, CALIB_UNIT) != nullptr;
    if (calibUnit && !add(CALIB_UNIT, curve.inputAcfh ? QStringLiteral("acfh") : QStringLiteral("m3/h")))
        return false;
    if (calibUnit && curve.interpolation) {
        const QString method = InterpolationMethodText(catalogue->FindByMacro(meter, METHOD), meter);
        if (method.isEmpty() || !add(METHOD, method))
            return false;
        // All twelve slots are filled, so that no point of an earlier, longer curve stays in the
        // list's range: with three rows, slots 3 to 11 get "0.". Rows after the twelfth are
        // ignored. Slots count from 0, so direction 1 runs from LI_Flow_R10 to LI_Flow_R111.
        for (int i = 0; i < CCurveCorrection::MAX_INTERPOLATION_POINTS; ++i) {
            const auto row = static_cast<std::size_t>(i);
            const QString flow = row < rows.size() && !rows[row].flow.isEmpty() ? WithPoint(rows[row].flow) : NO_POINT;
            const QString error = row < rows.size() && !rows[row].error.isEmpty() ? WithPoint(rows[row].error) : NO_POINT;
            if (!add(Sprintf(u"LI_Flow_R%d%d", direction, i), flow) || !add(Sprintf(u"LI_Error_R%d%d", direction, i), error))
                return false;
        }
    } else {
        if (!add(METHOD, POLYNOMIAL))
            return false;
        for (int t = 0; t < TERM_COUNT; ++t) {
            // Six significant digits: 0.00123456789 goes out as 1.23457e-03. A term that took no
            // part in the fit is written too, with its coefficient 0.
            if (!add(Sprintf(COEFFICIENT_MACROS[t], direction), SprintfC(u"%.5e", curve.coefficients[static_cast<std::size_t>(t)])))
                return false;
        }
    }
    list = std::move(built);
    return true;
}

// The parameters a curve correction writes into a meter, in their order, for meters with
// and without a calibration unit.
#include "core/config/curvecorr/CurveCopyList.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/RuntimeLocale.h"
#include "support/MeterTestSupport.h"

#include <cmath>
#include <memory>

namespace {

// Flattening a list to "macro=value" strings lets one comparison check the parameters, their
// values and their order together.
class CurveCopyListTest : public MeterTest
{
protected:
    // The tests pass a temporary meter that is destroyed before they read the list, so the
    // definitions the entries point to must outlive the meter.
    std::unique_ptr<CUSM> Meter(int version)
    {
        auto meter = std::make_unique<CUSM>(QStringLiteral("M%1").arg(version), 1, SERIAL_CONFIRMED);
        meter->SetMatrixVersion(version);
        return meter;
    }

    static QStringList Entries(const CParProtCore::ParList& list)
    {
        QStringList entries;
        for (const CParProtCore::sParWert& p : list)
            entries << p.def->macro + u'=' + p.value;
        return entries;
    }

    // The coefficients run from a-2 to a2, so 75 must arrive in PKm1 and -0.225 in PK0. The terms
    // are left at their defaults.
    static CCurveCorrection Polynomial()
    {
        CCurveCorrection curve;
        curve.coefficients = {0, 75, -0.225, -2.5e-4, 0};
        return curve;
    }
};

TEST_F(CurveCopyListTest, PolynomialWithAndWithoutCalibrationUnit)
{
    // Coefficients go out with a point even under German.
    SelectRuntimeLocale(0);
    CParProtCore::ParList list;
    QString refusal;
    // The number after the curve is the direction and becomes the suffix R1 or R2. A polynomial
    // needs no grid rows, and its zero coefficients are written too.
    ASSERT_TRUE(BuildCurveCopyList(Meter(150).get(), Polynomial(), 1, {}, list, refusal));
    EXPECT_EQ(Entries(list), QStringList({"CalibUnitFlow=m3/h", "QKLKorr=POLYNOM", "PKm2_R1=0.00000e+00",
                                          "PKm1_R1=7.50000e+01", "PK0_R1=-2.25000e-01", "PK1_R1=-2.50000e-04",
                                          "PK2_R1=0.00000e+00"}));
    CCurveCorrection acfh = Polynomial();
    // Asking for acfh adds no unit entry on this meter, and the coefficients go out with the same
    // numbers as before.
    acfh.inputAcfh = true;
    // The list still holds the seven entries of the first call; six are expected now, so a
    // successful build replaces the content instead of appending.
    ASSERT_TRUE(BuildCurveCopyList(Meter(145).get(), acfh, 2, {}, list, refusal));
    EXPECT_EQ(Entries(list), QStringList({"QKLKorr=POLYNOM", "PKm2_R2=0.00000e+00", "PKm1_R2=7.50000e+01",
                                          "PK0_R2=-2.25000e-01", "PK1_R2=-2.50000e-04", "PK2_R2=0.00000e+00"}));
}

TEST_F(CurveCopyListTest, InterpolationFillsTwelvePointPairs)
{
    CCurveCorrection curve;
    curve.interpolation = true;
    curve.inputAcfh = true;
    // Rows carry the text as typed: a comma or a point is accepted as decimal sign, and an empty
    // error becomes "0.". The curve's own points stay empty, so the values can only come from
    // these rows.
    const std::vector<sCurveGridRow> rows = {{"3531,47", "-0,5"}, {"17657.3", "0.2"}, {"35314.7", ""}};
    CParProtCore::ParList list;
    QString refusal;
    ASSERT_TRUE(BuildCurveCopyList(Meter(150).get(), curve, 2, rows, list, refusal));
    QStringList expected = {"CalibUnitFlow=acfh", "QKLKorr=Lin. Interpolation", "LI_Flow_R20=3531.47",
                            "LI_Error_R20=-0.5", "LI_Flow_R21=17657.3", "LI_Error_R21=0.2", "LI_Flow_R22=35314.7",
                            "LI_Error_R22=0."};
    // Pairs without a row are written as zero, so the list covers all twelve. The index counts
    // from 0 and follows the direction digit directly, which makes the last flow LI_Flow_R211.
    for (int i = 3; i < 12; ++i)
        expected << QStringLiteral("LI_Flow_R2%1=0.").arg(i) << QStringLiteral("LI_Error_R2%1=0.").arg(i);
    EXPECT_EQ(Entries(list), expected);
    // Unit and method, then twelve pairs of flow and error: 2 + 2 * 12 = 26.
    ASSERT_EQ(list.size(), 26u);
}

TEST_F(CurveCopyListTest, AnythingThatDoesNotConvertWritesNothing)
{
    SelectRuntimeLocale(0);
    CCurveCorrection curve;
    curve.interpolation = true;
    CParProtCore::ParList list;
    QString refusal;
    // This success fills the list with seven entries, which the refused builds below must leave
    // alone.
    ASSERT_TRUE(BuildCurveCopyList(Meter(150).get(), Polynomial(), 1, {}, list, refusal));
    EXPECT_EQ(refusal, QString());
    EXPECT_FALSE(BuildCurveCopyList(Meter(150).get(), curve, 1, {{"viel", "0.1"}}, list, refusal));
    EXPECT_EQ(list.size(), 7u); // the earlier list stays
    // The message counts grid points from 1 while the macro counts from 0, so point 1 of direction
    // 1 is LI_Flow_R10.
    EXPECT_EQ(refusal, QString::fromUtf8("Stützstelle 1 Durchfluss Richtung 1 (LI_Flow_R10): neuer Wert viel – nicht gesendet: keine Dezimalzahl"));
    // Numbers the meter's floats cannot hold, typed or fitted, are named with their reason.
    EXPECT_FALSE(BuildCurveCopyList(Meter(150).get(), curve, 1, {{"100", "1e39"}}, list, refusal));
    // 1e39 is a valid double but lies above the largest float, about 3.4e38, so parsing alone
    // would let it through.
    EXPECT_TRUE(refusal.contains(QString::fromUtf8("neuer Wert 1e39 – nicht gesendet: zu groß für den USM")))
        << refusal.toStdString();
    CCurveCorrection unfit = Polynomial();
    // Index 2 is the constant term, which is why the refusal names PK0_R1.
    unfit.coefficients[2] = std::nan("");
    EXPECT_FALSE(BuildCurveCopyList(Meter(150).get(), unfit, 1, {}, list, refusal));
    EXPECT_TRUE(refusal.contains(QString::fromUtf8("(PK0_R1): neuer Wert nan – nicht gesendet: keine Zahl (NaN)")))
        << refusal.toStdString();
    EXPECT_EQ(list.size(), 7u);
}

} // namespace

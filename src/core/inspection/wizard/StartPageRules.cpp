/*
 * Builds two texts for the start page from plain values: the caption of the continue button and
 * the list of AGA 10 status texts. Both load their words in the current language and keep no
 * state.
 */
#include "core/inspection/wizard/StartPageRules.h"
#include "core/inspection/InspectionSettings.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/InspectionReportTextIds.h"
#include "core/util/textids/InspectionWizardTextIds.h"
#include "core/util/textids/UsmSettingsTextIds.h"

#include <QStringList>

namespace {

struct sStatusBit
{
    unsigned bit;
    unsigned textId;
};

// The bits the meter's AGA 10 calculation reports, in the order they are listed.
constexpr sStatusBit AGA10_STATUS_BITS[] = {
    {0x0001, IDS_WIZ_STATUS_COMPONENTS}, {0x0002, IDS_TIMEOUT},    {0x0004, IDS_REPORT_PRESSURE},
    {0x0008, IDS_REPORT_TEMPERATURE},    {0x0010, IDS_WIZ_STATUS_SIMULATION}, {0x0100, IDS_WIZ_STATUS_CALCULATION},
};

} // namespace

QString StartPageContinueCaption(int sosSource, int logMode)
{
    if (sosSource == SOS_SOURCE_PROGRAM)
        return LoadLangString(IDS_WIZ_AGA10_VALUES) + QStringLiteral("...");
    return LangExclamation(LoadLangString(logMode == LOG_MODE_NEW ? IDS_WIZ_RUN_INSPECTION : IDS_WIZ_MAKE_REPORT));
}

QString Aga10StatusBitsText(unsigned status, const QString& formattedStatus)
{
    QStringList texts;
    // Collects the bits that have a text, so a new table row needs no second change. Status 0x0005
    // lists components and pressure; 0x0021 contains the unlisted 0x0020, so the formatted value
    // replaces the whole list.
    unsigned known = 0;
    for (const sStatusBit& b : AGA10_STATUS_BITS) {
        known |= b.bit;
        if (status & b.bit)
            texts << LoadLangString(b.textId);
    }
    if (status & ~known)
        return formattedStatus;
    return texts.join(QLatin1Char(','));
}

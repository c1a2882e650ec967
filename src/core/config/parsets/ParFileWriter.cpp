// Writing a meter's parameter set as a parameter file.
#include "core/config/parsets/ParFileFormat.h"
#include "core/config/parsets/ParProtCore.h"

#include "core/meter/catalogue/Usewert.h"
#include "core/meter/catalogue/UsmWerte.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/MbRegisterSet.h"
#include "core/platform/Clock.h"
#include "core/platform/Format.h"
#include "core/util/BoxLines.h"
#include "core/util/LangStrings.h"
#include "core/util/TimeUtils.h"
#include "core/util/textids/ListsTextIds.h"
#include "core/util/textids/ParsetsTextIds.h"


namespace {

const QString MISSING = QStringLiteral("???");
const QString CRLF = QStringLiteral("\r\n");

} // namespace

QStringList ParFileHeader()
{
    QStringList header;
    for (const unsigned id : {IDS_COLUMN_COORDINATE, IDS_COLUMN_NAME, IDS_COLUMN_VALUE, IDS_COLUMN_UNIT, IDS_TIP_MACRO,
                              IDS_PARFILE_HEX, IDS_PARFILE_EXACT})
        header << LoadLangString(id);
    return header;
}

QString CParProtCore::FileRow(const Cusewert* def)
{
    const CMbRegisterSet set(id, meter->GetMaster());
    std::uint16_t regs[kMaxRegisterCount] = {};
    const Cusewert* variant = def->ReadRegisters(meter, &set, regs);
    QString value = MISSING, hex = MISSING, exact = MISSING;
    if (variant) {
        variant->FormatRaw(value, regs, true);
        variant->FormatHexRegisters(hex, regs);
        // The exact column holds an enumeration's index: the text depends on the language.
        if (variant->type == TYPE_MENUE)
            exact = QString::number(regs[0]);
        else
            variant->FormatForParFile(exact, regs, true);
    }
    return QStringList{def->GetCoordinate(), def->GetDisplayText(meter), value, def->GetUnit(meter, &set), def->macro,
                       hex, exact}
        .join(m_separator);
}

// Every value must convert back from the text the file will hold, or a meter could not
// take the file again.
bool CParProtCore::IsPlausible(const QString& fileName, bool parametersOnly)
{
    const CMbRegisterSet set(id, meter->GetMaster());
    QStringList failures;
    for (const Cusewert* def : Definitions(parametersOnly)) {
        QString text;
        Cusewert::ReadText(def, text, meter, &set, nullptr, true);
        std::uint16_t regs[kMaxRegisterCount] = {};
        if (!def->ParseToRegisters(meter, text, regs, true))
            failures << Sprintf(u"%s %s %s %s", def->GetCoordinate(), def->macro, def->GetDisplayText(meter), text);
    }
    if (failures.isEmpty())
        return true;
    // Values that went with the link are no fault of the meter's numbers.
    if (CheckLink(fileName))
        Warn(Sprintf(LoadLangString(IDS_PARFILE_INVALID_NUMBERS), fileName) + CRLF + ListForBox(failures));
    return false;
}

bool CParProtCore::WriteParameterFile(const QString& fileName, bool parametersOnly)
{
    QString text;
    return ParameterFileText(fileName, parametersOnly, text) && Save(fileName, text);
}

bool CParProtCore::ParameterFileText(const QString& fileName, bool parametersOnly, QString& text)
{
    if (!meter)
        return false;
    // The check comes first, so that a refused file leaves the one there untouched.
    if (!unattended && !IsPlausible(fileName, parametersOnly))
        return false;
    const CUSMWerte* version = meter->GetUsmWerte();
    text = Sprintf(u"%s %s\r\n", QString(PARFILE_TAG), FormatTime(Clock::NowSecs(), true, false));
    text += SprintfC(u"%s %d\r\n", QString(PARFILE_VERSION_LINE), version ? version->versionNumber : meter->GetVersionNumber());
    text += ParFileHeader().join(m_separator) + CRLF;
    for (const Cusewert* def : Definitions(parametersOnly))
        text += FileRow(def) + CRLF;
    return true;
}

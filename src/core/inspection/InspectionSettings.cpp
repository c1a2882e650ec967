#include "core/inspection/InspectionSettings.h"
#include "core/app/AppCore.h"
#include "core/inspection/AgaPresets.h"
#include "core/inspection/IspFileChanges.h"
#include "core/inspection/gas/SpeedOfSound.h"
#include "core/meter/usm/Usm.h"
#include "core/util/FileUtils.h"
#include "core/util/Xml.h"
#include "core/util/textids/InspectionTextIds.h"

#include <QFileInfo>
#include <cmath>
#include <tuple>
#include <type_traits>
#include <variant>

const std::array<sInspectionLimitNames, INSPECTION_LIMITS> INSPECTION_LIMIT_NAMES = {{
    {"abw_ipvr_ref_warning", "abw_ipvr_ref_alarm"},
    {"performance_min_warning", "performance_min_alarm"},
    {"abw_sos_avg_warning", "abw_sos_avg_alarm"},
    {"diff_sos_ref_warning", "diff_sos_ref_alarm"},
    {"abw_sos_aga_warning", "abw_sos_aga_alarm"},
    {"abw_agc_warning_db", "abw_agc_alarm_db"},
    {"abw_agc_ref_warning_db", "abw_agc_ref_alarm_db"},
    {"snr_min_warning", "snr_min_alarm"},
    {"swirl_max_warning", "swirl_max_alarm"},
    {"turbulence_max_warning", "turbulence_max_alarm"},
    {"abw_profile_factor_warning", "abw_profile_factor_alarm"},
    {"abw_symmetry_warning", "abw_symmetry_alarm"},
}};

namespace {

using CIS = CInspectionSettings;
using FieldPointer = std::variant<int CIS::*, double CIS::*, bool CIS::*, QString CIS::*>;

struct sField
{
    const char* element;
    FieldPointer member;
};

// The plain fields ahead of the limits, between the limits and the gas, and after it.
const sField HEAD_FIELDS[] = {
    {"log_duration", &CIS::log_duration},
    {"log_mode", &CIS::log_mode},
    {"org_data", &CIS::org_data},
    {"ref_file", &CIS::ref_file},
    {"ref_mode", &CIS::ref_mode},
    {"aga10_sos_source", &CIS::aga10_sos_source},
    {"aga10_sos_manual", &CIS::aga10_sos_manual},
    {"show_aga_input", &CIS::show_aga_input},
};
const sField MIDDLE_FIELDS[] = {
    {"profile_factor_target", &CIS::profile_factor_target},
    {"symmetry_target", &CIS::symmetry_target},
    {"pressure", &CIS::pressure},
    {"pamb", &CIS::pamb},
    {"temperature", &CIS::temperature},
};
const sField TAIL_FIELDS[] = {
    {"pt_source", &CIS::pt_source},
    {"pressure_unit", &CIS::pressure_unit},
    {"temperature_unit", &CIS::temperature_unit},
    {"aga10mod", &CIS::aga10mod},
    {"normalization_method", &CIS::normalization_method},
};

const char* const ROOT = "isp";
const char* const PDF_DIR = "pdf_dir";
const char* const LOG_DIR = "log_dir";
const char* const GAS = "gu";
const char* const SPLIT_SHARES = "c6_split_4";
const char* const SPLIT_C6 = "c6";
const char* const SPLIT_C7 = "c7";
const char* const SPLIT_MODE = "c6_split";
const char* const SHOW_CALIBRATION = "show_calibration";
const char* const REFERENCE_GAS = "refgas";
const char* const GC_CALIBRATION = "gcCal";
const char* const PRESSURE_CALIBRATION = "pCal";
const char* const TEMPERATURE_CALIBRATION = "tCal";
const QString PDF_EXTENSION = QStringLiteral(".pdf");
const QString LOG_EXTENSION = QStringLiteral(".log.csv");

// A number that is infinite or undefined is as unreadable as text.
bool ReadDouble(const xmlNode* element, const char* name, double& value)
{
    double read = 0;
    if (!XmlGetChildDouble(element, name, read) || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

void ReadField(const xmlNode* element, const sField& field, CIS& settings)
{
    std::visit(
        [&](auto pointer) {
            auto& target = settings.*pointer;
            using T = std::decay_t<decltype(target)>;
            if constexpr (std::is_same_v<T, int>)
                XmlGetChildInt(element, field.element, target);
            else if constexpr (std::is_same_v<T, double>)
                ReadDouble(element, field.element, target);
            else if constexpr (std::is_same_v<T, bool>)
                XmlGetChildBool(element, field.element, target);
            else
                XmlGetChildText(element, field.element, target);
        },
        field.member);
}

void WriteField(xmlNode* element, const sField& field, const CIS& settings)
{
    std::visit(
        [&](auto pointer) {
            const auto& value = settings.*pointer;
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, int>)
                XmlAddChildInt(element, field.element, value);
            else if constexpr (std::is_same_v<T, double>)
                XmlAddChildDouble(element, field.element, value);
            else if constexpr (std::is_same_v<T, bool>)
                XmlAddChildBool(element, field.element, value);
            else
                XmlAddChildText(element, field.element, value);
        },
        field.member);
}

template <std::size_t N>
void ReadFields(const xmlNode* element, const sField (&fields)[N], CIS& settings)
{
    for (const sField& field : fields)
        ReadField(element, field, settings);
}

template <std::size_t N>
void WriteFields(xmlNode* element, const sField (&fields)[N], const CIS& settings)
{
    for (const sField& field : fields)
        WriteField(element, field, settings);
}

// A folder from the file; an empty one means the user-data folder.
void ReadFolder(const xmlNode* element, const char* name, QString& folder)
{
    if (XmlGetChildText(element, name, folder) && folder.isEmpty())
        folder = AppCore()->GetUserDataDir();
}

} // namespace

CInspectionSettings::CInspectionSettings(const CUSM* meter) : usm(meter)
{
    const sUsmLimits limits = meter ? meter->GetLimits() : sUsmLimits{};
    pdf_dir = log_dir = AppCore()->GetUserDataDir();
    const std::pair<double, double> defaults[INSPECTION_LIMITS] = {
        {5.0, 10.0},
        {limits.performanceMinWarning, limits.performanceMinAlarm},
        {limits.sosDeviationWarning, limits.sosDeviationAlarm},
        {5.0, 10.0},
        {5.0, 10.0},
        {10.0, 20.0},
        {10.0, 20.0},
        {limits.snrMinWarning, limits.snrMinAlarm},
        {limits.swirlMaxWarning, limits.swirlMaxAlarm},
        {limits.turbulenceMaxWarning, limits.turbulenceMaxAlarm},
        {limits.profileFactorDeviationWarning, limits.profileFactorDeviationAlarm},
        {limits.symmetryDeviationWarning, limits.symmetryDeviationAlarm},
    };
    for (std::size_t i = 0; i < warning.size(); ++i)
        std::tie(warning[i], alarm[i]) = defaults[i];
    profile_factor_target = limits.profileFactorTarget;
    symmetry_target = limits.symmetryTarget;
    gu = BuiltInPresetComposition(IDS_PRESET_AMARILLO);
    sGasComposition::Normalize(gu, normalization_method, gu_normalized);
    MakeFilePaths();
    m_read = CSharedXmlElements::ElementsOf(XmlNodeOwner(WriteXml(ROOT)).get());
}

void CInspectionSettings::MakeFilePaths()
{
    const QString name = usm ? usm->GetName() : QString();
    m_pdfName = AppCore()->MakeNewFileName({}, name, {}, PDF_EXTENSION, pdf_dir);
    m_logName = AppCore()->MakeNewFileName({}, name, {}, LOG_EXTENSION, log_dir);
    pdf_file = m_pdfName.Path();
    log_file = m_logName.Path();
}

QString CInspectionSettings::GetFilePath() const
{
    return usm ? MeterFilePath(MeterFilesOf(*usm), EMeterFile::InspectionSettings) : QString();
}

sMeterFilesOf CInspectionSettings::FilesOf() const
{
    return usm ? MeterFilesOf(*usm) : sMeterFilesOf{};
}

void CInspectionSettings::Load()
{
    const QString file = GetFilePath();
    m_fileDamaged = false;
    m_damageReason.clear();
    m_otherNumber.reset();
    const sMeterFile read = ReadMeterFile(FilesOf(), EMeterFile::InspectionSettings);
    if (read.owner == EMeterFileOwner::Other)
        m_otherNumber = read.number;
    else if (read.root && XmlCompareName(read.root.get(), ROOT) == 0)
        ReadXml(read.root.get());
    else
        m_fileDamaged = QFileInfo::exists(file);
    m_damageReason = read.xmlRefusal;
    m_read = CSharedXmlElements::ElementsOf(XmlNodeOwner(WriteXml(ROOT)).get());
}

QString CInspectionSettings::OtherMetersFileText() const
{
    return m_otherNumber ? ::OtherMetersFileText(FilesOf(), EMeterFile::InspectionSettings, GetFilePath(), *m_otherNumber)
                         : QString();
}

void CInspectionSettings::ReadXml(const xmlNode* isp)
{
    ReadFolder(isp, PDF_DIR, pdf_dir);
    ReadFolder(isp, LOG_DIR, log_dir);
    MakeFilePaths();
    ReadFields(isp, HEAD_FIELDS, *this);
    for (std::size_t i = 0; i < INSPECTION_LIMIT_NAMES.size(); ++i)
        ReadDouble(isp, INSPECTION_LIMIT_NAMES[i].warning, warning[i]);
    for (std::size_t i = 0; i < INSPECTION_LIMIT_NAMES.size(); ++i)
        ReadDouble(isp, INSPECTION_LIMIT_NAMES[i].alarm, alarm[i]);
    ReadFields(isp, MIDDLE_FIELDS, *this);
    gu.ReadXml(isp, GAS);
    ReadFields(isp, TAIL_FIELDS, *this);
    // One rule for the name and the calculation: anything but ISO 20765 is AGA 10.
    if (!IsIso20765Method(aga10mod))
        aga10mod = SOS_METHOD_AGA10;
    if (const xmlNode* shares = XmlFindChild(isp, SPLIT_SHARES)) {
        ReadDouble(shares, SPLIT_C6, c6_split_c6);
        ReadDouble(shares, SPLIT_C7, c6_split_c7);
    }
    XmlGetChildInt(isp, SPLIT_MODE, c6_split);
    XmlGetChildBool(isp, SHOW_CALIBRATION, show_calibration);
    XmlGetChildText(isp, REFERENCE_GAS, refgas);
    gcCal.ReadXml(isp, GC_CALIBRATION);
    pCal.ReadXml(isp, PRESSURE_CALIBRATION);
    tCal.ReadXml(isp, TEMPERATURE_CALIBRATION);
    sGasComposition::Normalize(gu, normalization_method, gu_normalized);
}

xmlNode* CInspectionSettings::WriteXml(const char* name) const
{
    xmlNode* isp = XmlNewElement(name);
    XmlAddChildText(isp, PDF_DIR, pdf_dir);
    XmlAddChildText(isp, LOG_DIR, log_dir);
    WriteFields(isp, HEAD_FIELDS, *this);
    for (std::size_t i = 0; i < INSPECTION_LIMIT_NAMES.size(); ++i)
        XmlAddChildDouble(isp, INSPECTION_LIMIT_NAMES[i].warning, warning[i]);
    for (std::size_t i = 0; i < INSPECTION_LIMIT_NAMES.size(); ++i)
        XmlAddChildDouble(isp, INSPECTION_LIMIT_NAMES[i].alarm, alarm[i]);
    WriteFields(isp, MIDDLE_FIELDS, *this);
    gu.WriteXml(isp, GAS);
    WriteFields(isp, TAIL_FIELDS, *this);
    xmlNode* shares = XmlAddChild(isp, SPLIT_SHARES);
    XmlAddChildDouble(shares, SPLIT_C6, c6_split_c6);
    XmlAddChildDouble(shares, SPLIT_C7, c6_split_c7);
    XmlAddChildInt(isp, SPLIT_MODE, c6_split);
    XmlAddChildBool(isp, SHOW_CALIBRATION, show_calibration);
    XmlAddChildText(isp, REFERENCE_GAS, refgas);
    gcCal.WriteXml(isp, GC_CALIBRATION);
    pCal.WriteXml(isp, PRESSURE_CALIBRATION);
    tCal.WriteXml(isp, TEMPERATURE_CALIBRATION);
    return isp;
}

bool CInspectionSettings::Save(QString* error)
{
    const QString file = GetFilePath();
    if (file.isEmpty())
        return false;
    // A file that does not read is kept aside under the lock, as the disk holds it then
    // (WriteMeterFile), not by what the load found: another program may have written it whole.
    XmlNodeOwner current(WriteXml(ROOT));
    CSharedXmlElements::Elements now = CSharedXmlElements::ElementsOf(current.get());
    const sMeterFilesOf of = FilesOf();
    CIspFileChanges changes(m_read, std::move(current), of);
    const sMeterFileWrite write = WriteMeterFile(of, EMeterFile::InspectionSettings, changes);
    changes.TellKeptAside(file);
    m_otherNumber = write.other;
    if (!write.written) {
        if (error)
            *error = write.error;
        return false;
    }
    m_read = std::move(now);
    return true;
}

QString CInspectionSettings::KeepDamagedFile()
{
    const QString file = GetFilePath();
    if (!m_fileDamaged || !QFileInfo::exists(file)) {
        m_fileDamaged = false;
        return {};
    }
    const QString aside = ::KeepDamagedFile(file);
    m_fileDamaged = aside.isEmpty();
    return aside;
}

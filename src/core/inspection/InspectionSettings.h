#pragma once
// Everything a speed-of-sound inspection of one meter needs besides the recorded data:
// where the report and the log go, how the log is obtained, the reference, the source of
// the gas speed of sound, the warning and alarm limits, the gas with its units and
// options, and the calibration tables of the report. Made per inspection with defaults
// from the meter, then overwritten field by field from the meter's file
// "<meter>_isp.xml" in the settings folder, where that file is the meter's
// (core/meter/usm/MeterFiles.h). Members are named like the file's elements.
#include "core/inspection/CalibrationTable.h"
#include "core/inspection/gas/GasComposition.h"

#include "core/meter/usm/MeterFiles.h"
#include "core/util/NewFile.h"
#include "core/util/Xml.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class CUSM;

// The 12 limits of the evaluation, each with a warning and an alarm value.
enum EInspectionLimit : int {
    LIMIT_IPVR_REF,            // velocity ratio within a plane against the reference, max, %
    LIMIT_PERFORMANCE_MIN,     // %
    LIMIT_SOS_AVG,             // speed-of-sound deviation from the mean, max, %
    LIMIT_SOS_REF,             // speed-of-sound difference against the reference, max, %
    LIMIT_SOS_AGA,             // speed-of-sound deviation from the calculated value, max, %
    LIMIT_AGC,                 // AGC deviation from the mean, max, dB
    LIMIT_AGC_REF,             // AGC deviation against the reference, max, dB
    LIMIT_SNR_MIN,             // dB
    LIMIT_SWIRL_MAX,           // °
    LIMIT_TURBULENCE_MAX,      // %
    LIMIT_PROFILE_FACTOR,      // profile factor deviation, max
    LIMIT_SYMMETRY,            // symmetry deviation, max
    INSPECTION_LIMITS
};

// Reference modes, log modes and origins, speed-of-sound and pressure/temperature sources.
constexpr int REF_MODE_NONE = 0, REF_MODE_DATABASE = 1, REF_MODE_LOG_FILE = 2;
constexpr int LOG_MODE_NEW = 0, LOG_MODE_EXISTING = 1;
constexpr int LOG_ORIGIN_CACHE = 0, LOG_ORIGIN_LIVE = 1;
constexpr int SOS_SOURCE_MANUAL = 0, SOS_SOURCE_PROGRAM = 1, SOS_SOURCE_METER = 2;
constexpr int PT_SOURCE_METER = 0, PT_SOURCE_TYPED = 1;

class CInspectionSettings
{
public:
    // The defaults for the meter (limits and targets from its settings).
    explicit CInspectionSettings(const CUSM* meter);

    // The meter's file in the settings folder (none without a meter).
    QString GetFilePath() const;
    // Reads the file when it is an XML file with the root "isp" and the meter's; anything
    // else leaves the defaults, silently. Never writes.
    void Load();
    void ReadXml(const xmlNode* isp);
    // A new element of that name with every stored field; the caller owns it.
    xmlNode* WriteXml(const char* name) const;
    // Writes the file (atomically) as a shared file of the meter (WriteMeterFile): only the
    // settings changed since the file was read go into it as the disk holds it
    // (core/inspection/IspFileChanges.h), with the meter's number. A file that does not read at
    // the save, under its lock, is kept aside first and the user told. False when it could not
    // be written (with the reason in error when given: also when it is another meter's), or
    // when that copy could not be made (the file is then left as it is).
    bool Save(QString* error = nullptr);
    // The meter body number of the file the last Load or Save met when it was another meter's:
    // its settings were not taken, and it is not written over.
    std::optional<std::uint32_t> GetOtherMetersNumber() const { return m_otherNumber; }
    // What the user is told of that file.
    QString OtherMetersFileText() const;
    // The file existed but was not a readable settings file, and is still there.
    bool WasFileDamaged() const { return m_fileDamaged; }
    // Why the file was not read, when it was refused unread (its size, say).
    const QString& GetDamageReason() const { return m_damageReason; }
    // Moves a file that did not load aside as "<file>.damaged" (numbered after earlier
    // copies); the copy's path, empty when there was nothing to move or it could not be
    // moved (it then stays damaged and is never written over).
    QString KeepDamagedFile();
    // The names proposed for the report and the new log: while pdf_file (log_file) carries
    // its proposal's name, the file is made as new when it is written (core/util/NewFile.h).
    const CNewFileName& PdfFileName() const { return m_pdfName; }
    const CNewFileName& LogFileName() const { return m_logName; }

    const CUSM* usm;
    QString pdf_file;          // the report to write, always with today's date, unique
    QString log_file;          // a new log, likewise
    QString ref_file;
    int ref_mode = REF_MODE_DATABASE;
    QString pdf_dir;
    QString log_dir;
    int log_duration = 10; // s
    int log_mode = LOG_MODE_NEW;
    int org_data = LOG_ORIGIN_CACHE;
    QString log_file_existing;
    int aga10_sos_source = SOS_SOURCE_PROGRAM;
    double aga10_sos_manual = 0;
    bool show_aga_input = true;
    std::array<double, INSPECTION_LIMITS> warning{};
    std::array<double, INSPECTION_LIMITS> alarm{};
    double profile_factor_target = 0;
    double symmetry_target = 0;
    double pressure = 40.0;
    double pamb = 1.013;
    double temperature = 10.0;
    sGasComposition gu;
    sGasComposition gu_normalized;
    int pt_source = PT_SOURCE_TYPED;
    int pressure_unit = 0;
    int temperature_unit = 0;
    int aga10mod = 0;
    int normalization_method = GAS_NORMALIZE_PRO_RATA;
    double c6_split_c6 = 0.5; // the custom C6+ shares
    double c6_split_c7 = 0.25;
    int c6_split = GAS_SPLIT_NONE;
    bool show_calibration = true;
    sCalibrationTable pCal;
    sCalibrationTable tCal;
    sCalibrationTable gcCal;
    QString refgas;

private:
    void MakeFilePaths();
    sMeterFilesOf FilesOf() const;

    bool m_fileDamaged = false;
    QString m_damageReason;
    std::optional<std::uint32_t> m_otherNumber;
    CNewFileName m_pdfName;
    CNewFileName m_logName;
    // Each element as the file gave it (the default where it had none), or as last saved.
    QMap<QByteArray, QByteArray> m_read;
};

// The element names of the limits, warning and alarm.
struct sInspectionLimitNames
{
    const char* warning;
    const char* alarm;
};
extern const std::array<sInspectionLimitNames, INSPECTION_LIMITS> INSPECTION_LIMIT_NAMES;

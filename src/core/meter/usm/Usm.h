#pragma once
// One meter of the loaded site: its name and serial number, the catalogue version of its
// firmware, its path set and limits, and the objects that talk to it and hold its data.
#include "core/meter/usm/UsmSettings.h"
#include "core/meter/values/ValuesInterfaces.h"
#include "core/meter/values/ValueSlots.h"

#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class CModbusMaster;
class CRawReader;
class CRefValues;
class CUsmValueStore;
class CUsmValueTable;
class Cusewert;
class CUSMWerte;

// Serial-number states.
enum ESerialState { SERIAL_UNCONFIRMED = 0, SERIAL_CONFIRMED = 1, SERIAL_MISMATCH = 2 };

// Answers to the question about an unexpected serial number.
enum ESerialAnswer { SERIAL_ANSWER_REPLACED = 0, SERIAL_ANSWER_REFUSED = 1 };

class CUSM : public CValuesMeter
{
public:
    // Asks whether the meter was replaced; SERIAL_ANSWER_REPLACED or _REFUSED. A question
    // closed without an answer counts as refused, which changes nothing stored.
    using SerialPrompt = std::function<int(CUSM* meter, std::uint32_t read)>;

    CUSM(const QString& name, std::uint32_t serialNumber, int serialState);
    ~CUSM() override;
    CUSM(const CUSM&) = delete;
    CUSM& operator=(const CUSM&) = delete;

    void Stop();

    // --- name and settings ---
    QString GetName() const override { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    std::uint32_t GetSerialNumber() const { return m_serialNumber; }
    void SetSerialNumber(std::uint32_t number) { m_serialNumber = number; }
    int GetSerialState() const { return m_serialState; }
    void SetSerialState(int state) { m_serialState = state; }
    bool IsSerialIgnored() const { return m_ignoreSerial; }
    void ApplySettings(const sUsmSettings& settings, bool restart = false);
    void GetSettings(sUsmSettings& settings) const;
    sUsmSettings GetSettings() const;
    const sUsmLimits& GetLimits() const override { return m_limits; }

    // --- identification (the value store calls these through CValuesMeter) ---
    void SetMatrixVersion(int version) override;
    void IdentifiedAgain() override;
    int GetVersionNumber() const { return m_versionNumber; }
    void CheckSerialNumber(std::uint32_t read) override;
    void SetPathMask(const QString& mask) override;
    QString GetPathMask() const { return m_pathMask; }
    std::uint16_t GetStatusWord() const { return m_statusWord; }
    void SetStatusWord(std::uint16_t word) override { m_statusWord = word; }
    bool IsByteOrderOk() const override { return m_byteOrderOk; }
    void SetByteOrderOk(bool ok) override { m_byteOrderOk = ok; }
    void CalibrationValueWritten() override { ++m_calibrationWrites; }
    // How many values under the calibration switch went out to the meter since it was made.
    std::uint64_t GetCalibrationWrites() const { return m_calibrationWrites; }
    // The question of CheckSerialNumber; tests and the settings dialogs install their own.
    static void SetSerialNumberPrompt(SerialPrompt prompt);

    // --- CCatalogueMeter ---
    std::uint32_t GetVersionBit() const override;
    CUSMWerte* GetUsmWerte() const override { return m_version; }
    bool IsCoordinateOnInactivePath(const QString& letters) const override;
    bool IsThreePath() const override { return m_threePath; }

    // --- paths ---
    bool IsPathActive(int path) const override;
    bool IsPathTextValid(const QString& text) const;

    // --- reference values ---
    bool CanUseRefValues(QString* reason) const;

    // --- values (forwarded to the value store) ---
    double GetValue(int slot, int age = 0) const;
    bool GetValueShort(int slot, std::int16_t* out, int age = 0) const;
    void GetValueText(QString& out, int slot, int age = 0) const;
    void FormatValue(QString& out, int slot, double value) const;
    void GetValueName(QString& out, int slot) const;
    const Cusewert* GetValueDefinition(int slot) const;
    void GetValueLabel(QString& out, int slot) const;
    void GetValueUnit(QString& out, int slot) const;
    void GetValueBaseUnit(QString& out, int slot) const;
    void GetValueCoordinate(QString& out, int slot) const;
    int GetSampleCount() const;
    void SetLogSource(CUsmValueTable* log, std::int64_t position);
    bool IsBelowCutOff() const;
    int NextActiveError(int* position, bool* warning, int* pathCode) const;
    bool NextActiveErrorText(int* position, QString* text, bool* warning, int* pathCode) const;
    void GetPathStatus(int path, int* errors, int* warnings) const;
    // Whether the path status rests on error words of the meter (live or replayed).
    bool IsErrorStatusKnown() const;
    bool IsErrorActive(int code) const;
    int CheckAgc(int path, bool up, QString* text, int direction) const;
    int GetAgcStatus(QString* text, int direction) const;

    // --- other ---
    int GetVersionBitIndex() const;
    // Whether the live meter's calibration switch is open (bit 15 of its status word), also
    // while a log is replayed through the meter.
    bool GetCalibrationSwitch() const;
    const Cusewert* FindByCoordinate(const QString& letters, int number) const;
    // No communication error, and the device was identified as the meter since the link
    // was last lost (any thread).
    bool IsDataValid() const override;

    // --- unit conversions between the meter's units and metric ---
    double GetValueMetric(int slot) const;
    double ToMetric(int slot, double value) const;
    double ToMeterUnit(int slot, double value) const;
    void GetMetricUnit(QString& out, int slot) const;
    double ConvertUnit(int slot, double value, const QString& unit) const;

    CModbusMaster* GetMaster() const override { return m_master.get(); }
    CUsmValueStore* GetValueStore() const { return m_store.get(); }
    CRefValues* GetRefValues() const { return m_refValues.get(); }
    void UpdateRefValues() override;
    // The raw-signal reader, created on the first request.
    CRawReader* CreateRawReader();

private:
    void AskSerialNumber(std::uint32_t read);
    void AnswerSerialNumber(std::uint32_t read, int answer);
    // Saves what a new meter body number or state changes; where the reference values of the
    // number before were kept aside (CRefValues::Exchanged), when they were.
    QString SaveAfterSerialChange(std::uint32_t oldNumber, bool stateChanged);
    QString BaseUnit(int slot) const;

    QString m_name;
    std::uint32_t m_serialNumber;
    bool m_ignoreSerial = false;
    int m_serialState;
    CUSMWerte* m_version = nullptr;
    int m_versionNumber = -1;
    std::uint16_t m_statusWord = 0;
    std::array<bool, USM_PATH_POSITIONS> m_pathActive{};
    sUsmLimits m_limits;
    bool m_byteOrderOk = true;
    std::atomic<std::uint64_t> m_calibrationWrites{0};
    std::unique_ptr<CModbusMaster> m_master;
    std::unique_ptr<CUsmValueStore> m_store;
    std::unique_ptr<CRefValues> m_refValues;
    std::unique_ptr<CRawReader> m_rawReader;
    QString m_pathMask;
    bool m_threePath = false;
    bool m_serialQuestionOpen = false;
    // Lets a question that was deferred past the meter's deletion find out.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The meter's index in the application's meter list; -1 when absent, 0 for none.
int GetUsmIndex(const CUSM* meter);

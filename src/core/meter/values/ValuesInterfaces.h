#pragma once
// What the value store, the value table and writing values need of their meter and of the
// application. The meter object and the application implement these, so the value store
// stays free of both.
#include "core/meter/catalogue/CatalogueInterfaces.h"

#include <QString>
#include <cstdint>

class CModbusMaster;
struct sUsmLimits;

class CValuesMeter : public CCatalogueMeter
{
public:
    virtual QString GetName() const = 0;
    virtual CModbusMaster* GetMaster() const = 0;
    virtual const sUsmLimits& GetLimits() const = 0;
    virtual bool IsPathActive(int path) const = 0;
    virtual bool IsDataValid() const = 0;

    // What the identification found; the meter checks and keeps it.
    virtual void SetMatrixVersion(int version) = 0;
    // Identified again after a lost link (after SetMatrixVersion).
    virtual void IdentifiedAgain() = 0;
    virtual void CheckSerialNumber(std::uint32_t read) = 0;
    virtual void SetPathMask(const QString& mask) = 0;
    virtual void SetStatusWord(std::uint16_t word) = 0;
    virtual bool IsByteOrderOk() const = 0;
    virtual void SetByteOrderOk(bool ok) = 0;
    // Once a second while the data are valid and the averaging window is full.
    virtual void UpdateRefValues() = 0;
    // A value under the calibration switch went out through the write gate: what was compared
    // with the meter's set before (the parameter check) no longer stands for it.
    virtual void CalibrationValueWritten() = 0;
};

class CValuesHost
{
public:
    virtual ~CValuesHost() = default;
    // The user-interface language as an index 0..4, -1 before the first is set.
    virtual int GetLanguage() const = 0;
    virtual QString GetSettingsDir() const = 0;
    // The error-text table of a language index.
    virtual QString GetErrorTablePath(int language) const = 0;
    // One line of the meter history.
    virtual void AddHistoryEntry(const QString& meterName, const QString& message) const = 0;
    // A write about to go out to the meter, with the history line it gets when its answer
    // never comes: kept, with the time and the operator of now, where a start after this
    // program was killed finds it. The mark ends it.
    virtual std::uint64_t BeginMeterWrite(const QString& meterName, const QString& unanswered) = 0;
    // The write's answer is in: line (none when the meter holds nothing of it) goes into the
    // meter history under the operator who sent the write, and what was kept goes.
    virtual void EndMeterWrite(std::uint64_t mark, const QString& meterName, const QString& line) = 0;
};

// The application registers itself while it exists; null before and after.
CValuesHost* ValuesHost();
void SetValuesHost(CValuesHost* host);

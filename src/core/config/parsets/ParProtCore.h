#pragma once
// A meter's parameter set: every value definition of its catalogue version that is not a
// mere display value. The object reads the set through the meter's ordinary cyclic reads
// (one registration set, complete when every registration has data), writes it as an HTML
// or PDF report or as a parameter file, and builds parameter lists for writing.
//
// This is the window-free half; CParProt (gui/config) adds the progress dialog and the
// report command. An object lives for one operation and is bound to one meter.
#include "core/meter/modbus/MbId.h"
#include "core/meter/values/HeldAsTyped.h"

#include <QChar>
#include <QString>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

class CPdfCanvas;
class CUSM;
class Cusewert;
class QObject;

// What a read and export writes: kind 0 HTML report, 1 PDF report, 2 parameter file.
enum EParExportKind { PAR_EXPORT_HTML = 0, PAR_EXPORT_PDF = 1, PAR_EXPORT_PARFILE = 2 };

class CParProtCore
{
public:
    // One parameter of a list: filled from a parameter file, compared, written to a meter.
    struct sParWert
    {
        const Cusewert* def = nullptr;  // its macro name identifies the parameter
        QString value;                  // as shown to people ("Wert")
        bool fileForm = false;          // value is in the files' form (ISO dates), as a file has it
        QString hex;                    // the registers as hexadecimal text; empty unless from a seven-column file
        QString exact;                  // full precision; empty as hex
        std::optional<CTypedRegisters> regs; // the image to write, register order, held as typed
        int line = 0;                   // line of the parameter file; 0 when built in memory
    };
    using ParList = std::vector<sParWert>;

    CParProtCore();
    virtual ~CParProtCore();
    CParProtCore(const CParProtCore&) = delete;
    CParProtCore& operator=(const CParProtCore&) = delete;

    QString imageBase;      // when set, relative pictures of a template are found here
    bool unattended = false; // the background check: no plausibility pass, no message boxes
    CUSM* meter = nullptr;
    CMbId id;                // the registrations through which the values are read

    // Binds the object to a meter and takes its name for warnings; a thread that reads for
    // the meter gets an object bound on the user-interface thread.
    void SetMeter(CUSM* usm);

    // Reads the whole set of the meter: parametersOnly takes only the values with a
    // protection kind; false takes every value. With a parent the progress dialog shows the
    // read (no time limit); without, it waits until every registration has data, the cancel
    // byte is set, or the time limit passes. On success the registrations stay in id for the
    // writers; the caller releases them. On failure they are released.
    bool ReadFromMeter(bool parametersOnly, const std::atomic<std::uint8_t>* cancel, QObject* parent);
    // Binds the meter (unless bound to it already), reads, and writes the file as one of
    // EParExportKind, then releases the registrations.
    // The writer's result; false when the read failed or the kind is unknown. A read that timed
    // out unattended is told to the user through the warning queue.
    bool ReadAndExport(CUSM* meter, int kind, const QString& fileName, bool parametersOnly,
                       const std::atomic<std::uint8_t>* cancel, QObject* parent);

    // Whether the values read may still be written: after a lost link the registrations keep
    // what was read, but the meter no longer vouches for it. When not, tells the user that
    // the link was lost and the file not made.
    bool CheckLink(const QString& fileName) const;

    // Appends one parameter built in memory: the macro's definition for the meter and the
    // text converted to registers. False, and nothing appended, when either fails or the meter
    // cannot hold the value as typed; refusal (when given) then names the value and why, except
    // for a macro the meter does not know.
    static bool AddParameter(ParList& list, CUSM* meter, const QString& macro, const QString& text,
                             QString* refusal = nullptr);

    // Writers of the set read into id. Each reports its own failure to the user and leaves a
    // file that was there untouched.
    bool WriteHtml(const QString& fileName, bool parametersOnly);
    bool WritePdf(const QString& fileName, bool parametersOnly);
    bool WriteParameterFile(const QString& fileName, bool parametersOnly);
    // The text of that file (without its byte-order mark); false, with the user told, when a
    // value would not read back (fileName names the file in the message).
    bool ParameterFileText(const QString& fileName, bool parametersOnly, QString& text);
    // The standard parameter line of PDF reports and templates at yMm (millimetres from the
    // top): coordinate, name, value and unit in the 3 mm font; then yMm moves on by 4 mm.
    void RenderStandardLine(CPdfCanvas& canvas, int font, const Cusewert* def, double& yMm);
    // Its texts (the value from the registrations in id; available tells whether they had
    // data for it) and its columns, font and advance.
    std::array<QString, 4> StandardLineTexts(const Cusewert* def, bool* available = nullptr);
    static constexpr std::array<double, 4> STANDARD_LINE_COLUMNS_MM = {30, 50, 110, 180};
    static constexpr double STANDARD_LINE_FONT_MM = 3;
    static constexpr double STANDARD_LINE_MM = 4;

    // How long a read without a window waits for its data at most: rounds of an interval
    // (200 x 100 ms). Tests set their own.
    static void SetPollTiming(int rounds, std::chrono::microseconds interval);

protected:
    // Waits with the progress dialog; true when every registration has data. Without windows
    // there is no dialog, and the read polls as without a parent.
    virtual bool WaitWithProgress(QObject* parent);

private:
    void RegisterSet(bool parametersOnly);
    bool Poll(const std::atomic<std::uint8_t>* cancel);
    // Whether a definition of the meter's version belongs to the set; the set's definitions
    // in catalogue order.
    bool IsInSet(const Cusewert* def, bool parametersOnly) const;
    std::vector<const Cusewert*> Definitions(bool parametersOnly) const;
    // A failure the user must hear of: a box, or the warning queue when unattended.
    void Warn(const QString& text) const;
    // Writes a whole file of the writers, telling the user of a failure.
    bool Save(const QString& fileName, const QString& text) const;
    bool IsPlausible(const QString& fileName, bool parametersOnly);
    QString FileRow(const Cusewert* def);

    QChar m_separator;       // the CSV separator when the object was made
    QString m_meterName;
};

// The report kind of a file name by its extension in any case: "csv" 2, "pdf" 1, anything
// else 0.
int ParReportKindOf(const QString& fileName);

#pragma once
// The one door every write of a user's value to a meter passes just before its request is
// queued: the values grid, the workflow pages and the raw-data screen (through CValueWrites),
// and the parameter writer for parameter files, the curve correction and the vector
// parametrisation. What was checked when a window opened or a file was read is asked again
// here: the user level the write needs, as it is now, and whether the meter holds the value as
// typed. A write that passes is kept in the write journal before it goes out, so that a
// program killed before the meter's answer leaves it for the next start to record.
#include "core/meter/modbus/MbResult.h"
#include "core/platform/PostTarget.h"
#include "core/util/UserLevel.h"

#include <QString>
#include <cstdint>

class CValuesMeter;
class Cusewert;

// One write of a user's value as its writer hands it over.
struct sUserWrite
{
    const Cusewert* def = nullptr;
    CValuesMeter* meter = nullptr;
    const std::uint16_t* registers = nullptr; // host order, as many as the meter's variant has
    QString text;                             // the value as typed: what the meter must hold
    bool forFiles = false;                    // text is in the files' form (ISO dates)
    int level = USER_LEVEL_CONFIGURATOR;      // the least user level the writer needs
    QString history;                          // its history line once acknowledged; empty: none
    PostHandle window = 0;                    // told with WM_APP_MODBUS_DONE and the cookie
    int cookie = 0;
};

// A write on its way: its request tells whether it went out, its mark keeps it in the
// journal until its answer is recorded.
struct sSentWrite
{
    CMbRecordRef request;
    std::uint64_t journal = 0;
};

// Whether the user logged in now has the level, asked as a writer starts; when not, reason is
// the window's sentence, naming both levels and that nothing was written.
bool MayWriteAtLevel(int level, QString* reason);

// Asks the level and the value now; when both hold, keeps the write in the journal (its line
// as it stands without the meter's answer) and queues its request. False, with the reason in
// the words of the write's failure, when not: nothing is sent and nothing kept.
bool SendUserWrite(const sUserWrite& write, sSentWrite& sent, QString* reason);

// The answer to a sent write is in, or will never be heard: line goes into the meter history
// (empty: none) and the write leaves the journal.
void RecordAnswer(sSentWrite& sent, const QString& meterName, const QString& line);

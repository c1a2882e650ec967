#pragma once
// The writes of one thing a user does (a value typed into the values grid, a workflow
// page's form): the meter's answer to each is heard, none is queued and forgotten. A write
// the meter acknowledged goes into the meter history; one that went out but got no answer
// goes there marked as not confirmed, since the meter may have taken it; one that never
// left, or that the meter refused, does not. Once every answer is in, one box names the
// values not written and why, with those kept back because the meter cannot hold their
// text. Lives on the user-interface thread and deletes itself when done, so a window that
// closes meanwhile loses no history line.
#include "core/meter/values/WriteGate.h"
#include "core/platform/PostTarget.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class CMbId;
class CValuesMeter;
class Cusewert;

class CValueWrites : public QObject
{
public:
    // The box goes over owner while it exists.
    static CValueWrites* Begin(QObject* owner);

    // Parses the text and queues its write through the gate (WriteGate.h); with record set the
    // history line (with the old value read through set, empty without one) waits for the
    // answer. False, with nothing sent and the box naming the reason, when the text is no
    // value of the type or the meter cannot hold it as typed (HeldAsTyped.h), or when the user
    // logged in may not write; false and nothing said for an empty field of a number.
    bool Write(const Cusewert* def, CValuesMeter* meter, const QString& text, CMbId* set, bool record, bool forFiles);
    // Queues a command word through the gate (SendCommandWrite); its history line names it in
    // the box too. False, with nothing sent, when the gate refuses it: the box names why.
    bool WriteCommand(sCommandWrite command);
    // No more writes: once every answer is in, answered is called (when given) and the box
    // comes, then the object goes.
    void End(std::function<void()> answered = {});

protected:
    bool event(QEvent* e) override;

private:
    struct sWrite
    {
        QString meter;        // the meter's name
        QString value;        // the value as the box names it
        QString history;      // the history line; empty without record
        QString failure;      // why it was not written; empty while waiting and once written
        sSentWrite sent;      // the request (whether it went out) and its journal mark
    };

    explicit CValueWrites(QObject* owner);
    void OnDone(std::uintptr_t code, std::intptr_t cookie);
    void Report();

    QPointer<QObject> m_owner;
    CPostTarget m_target;
    std::vector<sWrite> m_writes;
    std::function<void()> m_answered;
    int m_waiting = 0;
    bool m_ended = false;
};

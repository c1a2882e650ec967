#pragma once
// The meter's archive delete command: one traced write of the archive's number into register
// 40000 at unit address 2, through the write gate as the act of deleting an archive.
#include <QString>

class CValuesMeter;
class QObject;

// Deletes the meter's archive of the kind (one of the archive kinds): the gate asks the act
// and keeps the write in the journal; once the meter acknowledged it, the meter history names
// the archive. A refusal, or a write the meter did not take, is told in a box over owner.
// False when nothing was sent.
bool DeleteArchive(CValuesMeter* meter, int kind, QObject* owner);

// The question before the delete, naming the archive and the meter.
QString DeleteArchiveQuestion(const QString& meterName, int kind);

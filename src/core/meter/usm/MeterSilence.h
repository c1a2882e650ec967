#pragma once
// A read that waits on the meter says so while the meter does not answer, and that it goes
// on as soon as the meter answers again: such a read never ends by itself, and a progress
// that stands still without a word looks like a program that hangs. The meter counts as
// silent as its value store's last sample found the link, once a second.
#include <QString>

class CMbId;
class CUSM;

bool IsMeterSilent(const CUSM* meter);
// Whether such a read has what it waits for (any thread): every registration of the set
// holds the meter's current value, and the meter was identified anew after a lost link.
// Values read before the meter answered again, or while it is identified anew, are not
// taken for its own. A set without registrations is read at once.
bool IsReadComplete(const CUSM* meter, const CMbId& set);
// The read's text with that note: "<read>: the USM does not answer. The read goes on ...".
QString SilentMeterText(const QString& read);

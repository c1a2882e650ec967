#pragma once
// What the user is told about a settings file that the program could not take.
#include "core/util/IniShape.h"

#include <QString>

// Why the file was not taken, and what that means: the program runs with the default
// settings, and the copy kept aside (aside; empty when the file could not be moved and is
// left in place) holds the level passwords and named users that the file held. A file that
// could not be read at all (Unreadable, with its reason) is left in place and not written.
QString SettingsDamagedMessage(const QString& path, ESettingsDamage damage, const QString& aside,
                               const QString& unreadableReason = {});

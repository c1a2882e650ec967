#pragma once
// Values outside the program's own settings section (the machine-wide default language,
// the compatibility value) on a settings store the caller chooses: the user's or the
// system's QSettings. A subkey ("A\B\C" or "A/B/C") is a group path; characters of a value
// name that the store would read as separators are escaped.
#include <QSettings>
#include <QString>
#include <cstdint>

// True when the value exists and is a 32-bit unsigned number (stored as a number, or a
// text of decimal digits only).
bool ReadRegistryDword(QSettings& store, const QString& subkey, const QString& name, std::uint32_t& value);
// Writes a text value, creating the key; true when the store took it.
bool WriteRegistryString(QSettings& store, const QString& subkey, const QString& name, const QString& text);
// True when the value was deleted or did not exist; false when the key does not exist or
// the store cannot be written.
bool DeleteRegistryValue(QSettings& store, const QString& subkey, const QString& name);

#pragma once
// The program's settings store: texts, integers and byte blocks by section and key, kept
// per user in the native settings format below organisation "Xov" and the executable's
// base name. Sections are groups; reads never fail. The file is written only by Flush
// (and at the store's end), which says whether the write reached the disk.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QSettings;

// The section of the program's options (the level-password digests among them).
inline const QString SETTINGS_SECTION = QStringLiteral("Settings");

// The store's name for the program: the executable's base name ("quorvalent" when there is
// none).
QString IniNameOfProgram(const QString& programPath);

class CIni
{
public:
    // applicationName: the executable's base name (normally "quorvalent").
    explicit CIni(const QString& applicationName);
    virtual ~CIni();
    CIni(const CIni&) = delete;
    CIni& operator=(const CIni&) = delete;

    // The store always keeps its values in the user's settings; kept for callers.
    void SetUseRegistry(bool use) { m_useRegistry = use; }

    QString GetString(const QString& section, const QString& key, const QString& def) const;
    // The default also when the value is no integer.
    int GetInt(const QString& section, const QString& key, int def) const;
    // The bytes, or nothing when absent.
    std::optional<QByteArray> GetBinary(const QString& section, const QString& key) const;

    bool WriteString(const QString& section, const QString& key, const QString& text);
    bool WriteInt(const QString& section, const QString& key, int value);
    bool WriteBinary(const QString& section, const QString& key, const QByteArray& data);

    // Appends the names of the section's keys (an empty section: the default section).
    void GetKeyNames(QStringList& names, const QString& section = {}) const;
    void DeleteSectionKeys(const QString& section = {});

    // Writes buffered changes to the file now (for values that are stored at once). False,
    // with the reason in error when given, when the file could not be written whole; the
    // file as it was before is then put back.
    bool Flush(QString* error = nullptr);
    QString FileName() const;

private:
    QString Section(const QString& section) const;

    std::unique_ptr<QSettings> m_settings;
    QString m_defaultSection;
    bool m_useRegistry = false;
    bool m_changed = false; // written to since the last flush
};

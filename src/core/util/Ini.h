#pragma once
// The program's settings store: texts, integers and byte blocks by section and key, kept
// per user in the native settings format below organisation "Xov" and the executable's
// base name. Sections are groups; reads never fail. The file is written only by Flush
// (and at the store's end), which says whether the write reached the disk. A damaged file
// (core/util/IniShape.h) is not read and never written over, nor is one that cannot be read
// at all, nor anything but a regular file (core/util/SaveFile.h: MaySaveOver). Two programs of the user share
// the file (core/util/SharedFile.h): a flush writes this store's own changes since it last
// read or wrote a value, and a value it read and writes back unchanged is no change of its
// own, whatever another program saved meanwhile. A flush reads the file under its lock into
// a store made for that flush, puts the changes into it and writes it: what Qt remembers of
// the file never decides what is written (Qt removes only keys it read itself, and takes a
// file of the size and time it read for that one).
#include "core/util/IniShape.h"
#include "core/util/SharedFile.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <memory>
#include <optional>

class QSettings;

// The section of the program's options (the level-password digests among them).
inline const QString SETTINGS_SECTION = QStringLiteral("Settings");

// The kinds of side name (core/util/SideNames.h) the store gives the file for a moment: a
// second name through which a flush or a reload reads it anew and into which a flush writes
// the new file before it takes the file's place, and the probe that meets the cause of a
// failed write. Earlier versions kept the file as it was under "previous".
inline constexpr QStringView READ_SIDE_KIND = u"check";
inline constexpr QStringView PROBE_SIDE_KIND = u"probe";
inline constexpr QStringView PREVIOUS_SIDE_KIND = u"previous";

// The store's name for the program: the executable's base name ("quorvalent" when there is
// none).
QString IniNameOfProgram(const QString& programPath);

class CIni : private CSharedFileChanges
{
public:
    // applicationName: the executable's base name (normally "quorvalent").
    explicit CIni(const QString& applicationName);
    virtual ~CIni();
    CIni(const CIni&) = delete;
    CIni& operator=(const CIni&) = delete;

    // Takes what another program saved since the store last read the file: values read from
    // now on are those on the disk, whatever the file's size and time say (this store's own
    // changes not yet flushed still win).
    void Reload();

    // The store always keeps its values in the user's settings; kept for callers.
    void SetUseRegistry(bool use) { m_useRegistry = use; }

    QString GetString(const QString& section, const QString& key, const QString& def) const;
    // The default also when the value is no integer.
    int GetInt(const QString& section, const QString& key, int def) const;
    // The bytes, or nothing when absent.
    std::optional<QByteArray> GetBinary(const QString& section, const QString& key) const;

    // A value as the store last read it (Get) or wrote it changes nothing: no flush writes
    // the file for it, also where another program saved another value meanwhile; nor does
    // one that a Get gave as the default for a missing key, where the file holds that key by
    // then. A key the store never read changes nothing when the store holds that value.
    bool WriteString(const QString& section, const QString& key, const QString& text);
    bool WriteInt(const QString& section, const QString& key, int value);
    bool WriteBinary(const QString& section, const QString& key, const QByteArray& data);
    // Replaces the text only where the file still holds held when the flush writes it (or
    // where held is this store's own change not flushed yet), never a value another program
    // saved meanwhile.
    void ReplaceString(const QString& section, const QString& key, const QString& held, const QString& text);

    // A change of one key of a section: from, its text as the caller read it (nothing: the key
    // was missing); to, the text the change gives it (nothing: the key goes).
    struct sEntryChange
    {
        QString key;
        std::optional<QString> from;
        std::optional<QString> to;
    };
    // Changes of keys of the section that go into the file together (a rename: the old key
    // removed and the new one added), and only where the file still holds every key as its
    // from says when the flush writes them: none undoes what another program saved meanwhile.
    // Otherwise the flush leaves them all out and names the first key the file no longer holds
    // as it was in TakeLeftOut; where the file holds every to already, nothing is left to write
    // and nothing is named.
    void ChangeEntries(const QString& section, const QList<sEntryChange>& changes);
    // The changes of keys of the section (ChangeEntries) that flushes left out since the last
    // call, each with what another program did to its key (sLeftOutChange::entry: the key).
    QList<sLeftOutChange> TakeLeftOut(const QString& section);
    // Forgets the changes of the section's keys that no flush has written yet: no later
    // flush writes them.
    void DiscardChanges(const QString& section);

    // Appends the names of the section's keys (an empty section: the default section).
    void GetKeyNames(QStringList& names, const QString& section = {}) const;
    // Removes the section's keys that the store read or wrote; a key it never read (another
    // program's) stays.
    void DeleteSectionKeys(const QString& section = {});

    // Writes buffered changes to the file now (for values that are stored at once), under
    // the file's lock, into the file as the disk holds it (read anew, whatever its size and
    // time say). False, with the reason in error when given, when the file could not be read
    // or written whole, or would grow past SETTINGS_FILE_MAX_BYTES (the store would not read
    // it again); the file is then left as it was, and the next flush writes the changes
    // again. False without a reason while the file is damaged: it is never written over.
    bool Flush(QString* error = nullptr);
    QString FileName() const;

    // Whether the file was damaged when the store was made: its values were not read, the
    // store starts empty and keeps what is written in memory until KeepDamagedAside.
    bool IsDamaged() const { return m_damaged; }
    // Why the file was damaged when the store was made (None when it was not), also once it
    // was kept aside.
    ESettingsDamage Damage() const { return m_damage; }
    // Why a file that is Unreadable could not be read, in the program's language as it is now.
    QString UnreadableReason() const { return ReadRefusalReason(m_unread); }
    // Moves a damaged file aside (KeepDamagedFile); from then on the store writes a new file,
    // with what was written meanwhile. The copy's path; empty when the file could not be
    // moved (the store then stays damaged) or was not damaged. An Unreadable file stays where
    // it is, and the store damaged: it is no damaged file.
    QString KeepDamagedAside();
    // Why the organisation's own file was left out when the store last opened the file, in the
    // program's language as it is now; empty when it was read or is missing. The store writes
    // no line of it itself: it opens before the language of the settings is known.
    QString OrganisationFileNote() const;

private:
    // A change that goes into the file only where the file holds held (nothing: lacks the key).
    struct sConditional
    {
        std::optional<QString> held;
        QVariant value;
    };
    // ChangeEntries' changes, by full key.
    using EntryGroup = QList<sEntryChange>;

    QString Section(const QString& section) const;
    bool Write(const QString& section, const QString& key, const QVariant& value);
    // The value of the full key as this store sees it: its own change, else what it last read
    // of the file (or the organisation's); the store remembers it as read.
    QVariant Read(const QString& name) const;
    // The value of the full key in the program's own file as the store last read it.
    QVariant OwnValue(const QString& name) const;
    void Remove(const QString& name);
    // Forgets every change of the full key that no flush wrote yet.
    void Forget(const QString& name);
    // Judges the conditional changes and the entry groups against the file as the flush's
    // store holds it, and puts those that fit into m_writing.
    void JudgeAgainst(const QSettings& disk);

    bool HasChanges() const override;
    bool WriteInto(const QString& path, QString* error) override;
    void Written() override;

    QString m_applicationName;
    QString m_path;
    std::unique_ptr<QSettings> m_settings;
    // The file as the last reload read it anew, or as the last flush wrote it; null where Qt's
    // memory of the file is what the store last read (since it was made).
    std::unique_ptr<QSettings> m_disk;
    QString m_defaultSection;
    ESettingsDamage m_damage = ESettingsDamage::None;
    sReadRefusal m_unread;
    sReadRefusal m_organisationRefusal;
    bool m_damaged = false;
    bool m_useRegistry = false;
    // Each key as this store last read it or wrote it to the disk (nothing: it was missing).
    mutable QHash<QString, std::optional<QVariant>> m_known;
    // The keys written (with their values) or removed (nothing) since the last flush that
    // reached the disk: only these are this instance's to write. Qt is handed them only by
    // the flush, so that what it writes is these and nothing else.
    QMap<QString, std::optional<QVariant>> m_changes;
    // The defaults the store gave for keys the file lacked.
    mutable QHash<QString, QString> m_defaults;
    // Changes that the next flush writes only where the file still holds what they expect:
    // defaults written back unchanged (where the file still lacks the key) and replacements.
    QMap<QString, sConditional> m_conditional;
    // Changes that go in together where the file holds every key as it was (ChangeEntries).
    QList<EntryGroup> m_groups;
    // What the flush under way writes: the changes and the conditional ones that apply.
    QMap<QString, std::optional<QVariant>> m_writing;
};

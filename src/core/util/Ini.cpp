#include "core/util/Ini.h"

#include "core/platform/Format.h"
#include "core/util/ErrorText.h"
#include "core/util/FileTimeHook.h"
#include "core/util/FileUtils.h"
#include "core/util/IniLeftovers.h"
#include "core/util/IniShape.h"
#include "core/util/LangStrings.h"
#include "core/util/OwnerlessLock.h"
#include "core/util/ReadableFile.h"
#include "core/util/SaveFile.h"
#include "core/util/SideNames.h"
#include "core/util/textids/SettingsFileTextIds.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The probe for the cause of a failed write is a little larger than the file was.
constexpr qint64 PROBE_EXTRA_BYTES = 4096;

const QString ORGANISATION = QStringLiteral("Xov");

// The store writes only when told to (Flush, and its end): a write that the event loop
// started on its own could not be checked, and one that a full disk cut short would go
// unnoticed.
class CSettingsFile : public QSettings
{
public:
    using QSettings::QSettings;

protected:
    bool event(QEvent* e) override { return e->type() == QEvent::UpdateRequest || QSettings::event(e); }
};

// A copy of the file under the name, readable by its owner only.
bool CopyForReading(const QString& path, const QString& copy)
{
    CReadableFile from(path);
    if (!OpenFileToRead(from, SETTINGS_FILE_MAX_BYTES))
        return false;
    const QByteArray bytes = from.data();
    QFile to(copy);
    if (!to.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    const bool copied = to.write(bytes) == bytes.size() && to.flush();
    to.close();
    if (!copied)
        QFile::remove(copy);
    return copied;
}

// The file as the disk holds it now, under the side name: Qt answers for a file it knows
// from what it remembers as long as the file has the size and the time (to the millisecond,
// or the second on some file systems) that it read, also where another program wrote it
// since, and a store under a name of its own reads it anew. The name is a second name of the
// file, or a copy where the file system has none; without a file, an empty one readable by
// its owner only. Null, with errno of the second name, when neither could be made (no room
// for a copy); also, before Qt's reader could wait on a pipe or read a device, when what is
// there cannot be read.
std::unique_ptr<QSettings> OpenAnew(const QString& path, const QString& side)
{
    QFile::remove(side);
    if (!QFileInfo::exists(path)) {
        QFile empty(side);
        if (!empty.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return nullptr;
    } else if (link(QFile::encodeName(path).constData(), QFile::encodeName(side).constData()) != 0) {
        const int reason = errno;
        if (!CopyForReading(path, side)) {
            errno = reason;
            return nullptr;
        }
    }
    if (const sReadRefusal refusal = CheckFileToRead(side, SETTINGS_FILE_MAX_BYTES)) {
        QFile::remove(side);
        errno = refusal.error != 0 ? refusal.error : EINVAL;
        return nullptr;
    }
    return std::make_unique<CSettingsFile>(side, QSettings::IniFormat);
}

// The file read anew (OpenAnew) through a name that goes once it is read.
std::unique_ptr<QSettings> ReadAnew(const QString& path)
{
    const QString side = SideName(path, READ_SIDE_KIND);
    std::unique_ptr<QSettings> file = OpenAnew(path, side);
    QFile::remove(side);
    return file;
}

// Whether two values are the same as the file holds them: Qt reads numbers back as texts.
bool SameAsWritten(const QVariant& a, const QVariant& b)
{
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray)
        return a.typeId() == b.typeId() && a.toByteArray() == b.toByteArray();
    if (a.typeId() == QMetaType::QStringList || b.typeId() == QMetaType::QStringList)
        return a.toStringList() == b.toStringList();
    return a.isValid() == b.isValid() && a.toString() == b.toString();
}

// Whether the file read back holds the store's every key with its value, and nothing else.
bool HoldsAll(const QSettings& written, const QSettings& store)
{
    const QStringList keys = store.allKeys();
    return written.status() == QSettings::NoError && written.allKeys().size() == keys.size()
           && std::all_of(keys.cbegin(), keys.cend(),
                          [&](const QString& key) { return SameAsWritten(written.value(key), store.value(key)); });
}

// Qt keeps the cause of a failed write to itself: a checked save of as many bytes beside
// the file meets it again (a full disk, a quota, a file system mounted read-only).
QString WhyNotWritten(const QString& path)
{
    const QString probe = SideName(path, PROBE_SIDE_KIND);
    QString why;
    if (SaveWholeFile(probe, QByteArray(QFileInfo(path).size() + PROBE_EXTRA_BYTES, ' '), &why)) {
        QFile::remove(probe);
        why = FileErrorText(EIO);
    }
    return why;
}

// Why the file could not be read anew: its own reason, else the one that a write beside it
// meets (no room for a copy).
QString WhyNotRead(const QString& path)
{
    const sReadRefusal refusal = CheckFileToRead(path, SETTINGS_FILE_MAX_BYTES);
    if (refusal.kind == EReadRefusal::Missing || refusal.kind == EReadRefusal::Unreadable)
        return refusal.reason;
    return WhyNotWritten(path);
}

// The bytes Qt wrote of the flush's store under its side name, once they read back as the
// store holds them (Qt's write can leave an empty or cut file on a full disk and still report
// success) and stay within what the store reads again. Nothing, with why, otherwise.
std::optional<QByteArray> WrittenBytes(const QSettings& store, const QString& side, const QString& path, QString* why)
{
    CReadableFile file(side);
    sReadRefusal refusal;
    QByteArray bytes;
    if (store.status() == QSettings::NoError && OpenFileToRead(file, SETTINGS_FILE_MAX_BYTES, &refusal))
        bytes = file.data();
    if (refusal.kind == EReadRefusal::TooLarge) {
        *why = Sprintf(LoadLangString(IDS_SETTINGS_WOULD_BE_TOO_LARGE), int(SETTINGS_FILE_MAX_BYTES / (1024 * 1024)));
        return std::nullopt;
    }
    const std::unique_ptr<QSettings> back = file.isOpen() ? ReadAnew(side) : nullptr;
    if (!back || !HoldsAll(*back, store)) {
        *why = WhyNotWritten(path);
        return std::nullopt;
    }
    return bytes;
}

// The text the file holds at the key; nothing where it lacks the key.
std::optional<QString> TextAt(const QSettings& file, const QString& key)
{
    return file.contains(key) ? std::optional<QString>(file.value(key).toString()) : std::nullopt;
}

// QSettings treats '/' and '\' in keys as group separators; user names and folder kinds
// are free text, so those characters (and the escape itself) are percent-encoded.
QString EncodeKey(const QString& key)
{
    QString out;
    out.reserve(key.size());
    for (QChar c : key) {
        if (c == u'%' || c == u'/' || c == u'\\')
            out += u'%' + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            out += c;
    }
    return out;
}

QString DecodeKey(const QString& key)
{
    QString out;
    out.reserve(key.size());
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (key[i] == u'%' && i + 2 < key.size()) {
            bool ok = false;
            const int code = key.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 2;
                continue;
            }
        }
        out += key[i];
    }
    return out;
}

// The store's file, found without reading anything: Qt keeps the user's settings in the
// configuration folder, the organisation's own file there and the program's in its folder,
// named after the application. (A store of Qt's, made only to ask it for its file's name,
// would read the organisation's file at once.)
QString StoreFilePath(const QString& applicationName)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + ORGANISATION + u'/'
           + applicationName + QStringLiteral(".conf");
}

// The organisation's own file beside the program's folder.
QString OrganisationFilePath(const QString& path)
{
    return QFileInfo(path).path() + QStringLiteral(".conf");
}

// Qt's store reads the organisation's own file beside the program's folder too, at once and by
// its name, and gives its values where the program's file lacks a key. The door reads it
// first (its size alone does not tell a file of the system's that never ends): one that it
// refuses is left out, and the store reads the program's own file alone; why goes to refusal.
std::unique_ptr<QSettings> OpenStore(const QString& applicationName, const QString& path, sReadRefusal& refusal)
{
    refusal = {};
    if (!ReadFileInParts(OrganisationFilePath(path), SETTINGS_FILE_MAX_BYTES, [](QByteArrayView) {}, &refusal)
        && refusal.kind != EReadRefusal::Missing)
        return std::make_unique<CSettingsFile>(path, QSettings::IniFormat);
    refusal = {};
    return std::make_unique<CSettingsFile>(QSettings::NativeFormat, QSettings::UserScope, ORGANISATION,
                                           applicationName);
}

// A store without a file: its values live in memory only, and a write reaches no disk.
std::unique_ptr<QSettings> MemoryStore()
{
    return std::make_unique<CSettingsFile>(QString(), QSettings::IniFormat);
}

// The value the program's own file gives the key, without the organisation's file beside it.
QVariant Held(QSettings& settings, const QString& key)
{
    const bool fallbacks = settings.fallbacksEnabled();
    settings.setFallbacksEnabled(false);
    const QVariant held = settings.value(key);
    settings.setFallbacksEnabled(fallbacks);
    return held;
}

// Whether the value the program's own file holds is the value, as the store would write it.
bool Holds(const QVariant& held, const QVariant& value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return held.typeId() == QMetaType::QByteArray && held.toByteArray() == value.toByteArray();
    return held.isValid() && held.typeId() != QMetaType::QByteArray && held.toString() == value.toString();
}

// Whether two values are the same as the file holds them.
bool SameIniValue(const QVariant& a, const QVariant& b)
{
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray)
        return a.typeId() == b.typeId() && a.toByteArray() == b.toByteArray();
    return a.toString() == b.toString();
}

// The file's modification time in nanoseconds, -1 without a file.
qint64 ModifiedNs(const QString& path)
{
    struct stat info{};
    if (stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

// Qt takes a file of the size and the modification time (to the millisecond) it read for the
// one it read. This store reads the file anew where it must, but a store opened later, and a
// program of an earlier version on the same account, go by Qt's memory: each save leaves the
// file at least a millisecond younger than the one it replaced, also where the clock was set
// back; a whole second, or two, where the file system keeps no finer time (ext2 and ext3 with
// small inodes, FAT), which would drop the millisecond.
void MakeYoungerThan(const QString& path, qint64 previousNs)
{
    constexpr qint64 NS_PER_MS = 1000000;
    constexpr qint64 NS_PER_S = 1000000000;
    if (previousNs < 0)
        return;
    for (const qint64 step : {NS_PER_MS, NS_PER_S, 2 * NS_PER_S}) {
        const qint64 wanted = (previousNs / step + 1) * step;
        if (ModifiedNs(path) < wanted) {
            struct timespec times[2]{};
            times[0].tv_nsec = UTIME_OMIT;
            times[1].tv_sec = static_cast<time_t>(wanted / NS_PER_S);
            times[1].tv_nsec = static_cast<long>(wanted % NS_PER_S);
            utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
            AtFileTimeSet(path);
        }
        if (ModifiedNs(path) >= wanted)
            return;
    }
}

} // namespace

QString IniNameOfProgram(const QString& programPath)
{
    const QString base = QFileInfo(programPath).completeBaseName();
    return base.isEmpty() ? QStringLiteral("quorvalent") : base;
}

CIni::CIni(const QString& applicationName)
    : m_applicationName(applicationName), m_path(StoreFilePath(applicationName)), m_defaultSection(applicationName)
{
    // A damaged file is not read: its values would be taken as whole. Nor is one that cannot
    // be read at all, before Qt's reader would wait on a pipe or take a device's bytes.
    m_damage = SettingsFileDamageAt(m_path, &m_unread);
    if (m_damage == ESettingsDamage::None) {
        m_settings = OpenStore(applicationName, m_path, m_organisationRefusal);
        // Qt's reader refuses only a section name without its end.
        if (m_settings->status() == QSettings::FormatError)
            m_damage = ESettingsDamage::OpenSection;
    }
    m_damaged = m_damage != ESettingsDamage::None;
    if (m_damaged)
        m_settings = MemoryStore();
}

CIni::~CIni()
{
    Flush();
}

void CIni::Reload()
{
    if (m_damaged)
        return;
    // Whatever the file's size and time say; where it cannot be read, the store keeps what it
    // read before.
    std::unique_ptr<QSettings> disk = QFileInfo::exists(m_path) ? ReadAnew(m_path) : MemoryStore();
    if (disk && disk->status() != QSettings::AccessError)
        m_disk = std::move(disk);
}

QVariant CIni::OwnValue(const QString& name) const
{
    return m_disk ? m_disk->value(name) : Held(*m_settings, name);
}

QString CIni::Section(const QString& section) const
{
    return section.isEmpty() ? m_defaultSection : section;
}

QVariant CIni::Read(const QString& name) const
{
    const auto change = m_changes.constFind(name);
    if (change != m_changes.cend())
        return change->value_or(QVariant());
    // What the program's own file gave, without the organisation's file beside it.
    const QVariant own = OwnValue(name);
    m_known.insert(name, own.isValid() ? std::optional<QVariant>(own) : std::nullopt);
    if (own.isValid())
        return own;
    // Qt's memory of the program's own file may hold a key that the file read anew lacks: the
    // organisation's file gives the key only where Qt's memory lacks it too.
    return m_disk && Held(*m_settings, name).isValid() ? QVariant() : m_settings->value(name);
}

QString CIni::GetString(const QString& section, const QString& key, const QString& def) const
{
    const QString name = Section(section) + u'/' + EncodeKey(key);
    const QVariant v = Read(name);
    if (!v.isValid())
        m_defaults.insert(name, def);
    if (!v.isValid() || v.typeId() == QMetaType::QByteArray)
        return v.isValid() ? QString::fromUtf8(v.toByteArray()) : def;
    return v.toString();
}

int CIni::GetInt(const QString& section, const QString& key, int def) const
{
    const QString name = Section(section) + u'/' + EncodeKey(key);
    const QVariant v = Read(name);
    if (!v.isValid()) {
        m_defaults.insert(name, QString::number(def));
        return def;
    }
    bool ok = false;
    const int value = v.toString().trimmed().toInt(&ok);
    return ok ? value : def;
}

std::optional<QByteArray> CIni::GetBinary(const QString& section, const QString& key) const
{
    const QVariant v = Read(Section(section) + u'/' + EncodeKey(key));
    if (v.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return v.toByteArray();
}

bool CIni::WriteString(const QString& section, const QString& key, const QString& text)
{
    return Write(section, key, text);
}

bool CIni::WriteInt(const QString& section, const QString& key, int value)
{
    return Write(section, key, value);
}

bool CIni::WriteBinary(const QString& section, const QString& key, const QByteArray& data)
{
    return Write(section, key, data);
}

bool CIni::Write(const QString& section, const QString& key, const QVariant& value)
{
    const QString name = Section(section) + u'/' + EncodeKey(key);
    Forget(name);
    // Judged against what this store read or wrote, not against what Qt read since: another
    // program's value, which Qt took with the last flush, is not this store's to undo.
    const auto known = m_known.constFind(name);
    if (known != m_known.cend()) {
        if (known->has_value() && SameIniValue(**known, value))
            return m_settings->isWritable();
        // The default the store gave for a key the file lacked, written back as it was, is
        // no change of this instance: it fills the key in only if the file still lacks it
        // when it is written, and never replaces what another instance saved meanwhile.
        const auto handedOut = m_defaults.constFind(name);
        if (!known->has_value() && handedOut != m_defaults.cend() && value.typeId() != QMetaType::QByteArray
            && *handedOut == value.toString()) {
            m_conditional.insert(name, {std::nullopt, value});
            return m_settings->isWritable();
        }
    } else if (Holds(OwnValue(name), value)) {
        return m_settings->isWritable();
    }
    m_changes.insert(name, value);
    return m_settings->isWritable();
}

void CIni::ChangeEntries(const QString& section, const QList<sEntryChange>& changes)
{
    EntryGroup group;
    for (const sEntryChange& change : changes) {
        const QString name = Section(section) + u'/' + EncodeKey(change.key);
        Forget(name);
        group.append({name, change.from, change.to});
    }
    if (!group.isEmpty())
        m_groups.append(group);
}

QList<sLeftOutChange> CIni::TakeLeftOut(const QString& section)
{
    const QString prefix = Section(section) + u'/';
    QList<sLeftOutChange> leftOut = CSharedFileChanges::TakeLeftOut(
        [&prefix](const QString& name) { return name.startsWith(prefix) && name.indexOf(u'/', prefix.size()) < 0; });
    for (sLeftOutChange& change : leftOut)
        change.entry = DecodeKey(change.entry.mid(prefix.size()));
    return leftOut;
}

void CIni::DiscardChanges(const QString& section)
{
    const QString prefix = Section(section) + u'/';
    const auto inSection = [&prefix](const QString& name) { return name.startsWith(prefix); };
    m_changes.removeIf([&](const auto& change) { return inSection(change.key()); });
    m_conditional.removeIf([&](const auto& change) { return inSection(change.key()); });
    m_groups.removeIf([&](const EntryGroup& group) {
        return std::any_of(group.cbegin(), group.cend(), [&](const sEntryChange& change) { return inSection(change.key); });
    });
}

void CIni::Forget(const QString& name)
{
    m_conditional.remove(name);
    m_changes.remove(name);
    m_groups.removeIf([&name](const EntryGroup& group) {
        return std::any_of(group.cbegin(), group.cend(), [&name](const sEntryChange& change) { return change.key == name; });
    });
}

void CIni::ReplaceString(const QString& section, const QString& key, const QString& held, const QString& text)
{
    const QString name = Section(section) + u'/' + EncodeKey(key);
    // A value this store wrote and has not flushed yet is its own to replace.
    const auto change = m_changes.constFind(name);
    if (change != m_changes.cend() && change->has_value() && SameIniValue(**change, held)) {
        m_changes.insert(name, text);
        return;
    }
    Forget(name);
    m_conditional.insert(name, {held, text});
}

void CIni::GetKeyNames(QStringList& names, const QString& section) const
{
    QSettings& own = m_disk ? *m_disk : *m_settings;
    own.beginGroup(Section(section));
    QStringList keys = own.childKeys();
    own.endGroup();
    // With this store's own changes not yet flushed.
    const QString prefix = Section(section) + u'/';
    for (auto it = m_changes.cbegin(); it != m_changes.cend(); ++it) {
        if (!it.key().startsWith(prefix) || it.key().indexOf(u'/', prefix.size()) >= 0)
            continue;
        const QString key = it.key().mid(prefix.size());
        if (!it->has_value())
            keys.removeAll(key);
        else if (!keys.contains(key))
            keys << key;
    }
    for (const QString& key : keys)
        names << DecodeKey(key);
}

void CIni::Remove(const QString& name)
{
    Forget(name);
    // Only a value this store read or wrote is its own to remove.
    const auto known = m_known.constFind(name);
    if (known != m_known.cend() && known->has_value())
        m_changes.insert(name, std::nullopt);
}

void CIni::DeleteSectionKeys(const QString& section)
{
    // Collect first, then delete: removing while walking would skip keys.
    QStringList names;
    GetKeyNames(names, section);
    for (const QString& name : names)
        Remove(Section(section) + u'/' + EncodeKey(name));
}

bool CIni::Flush(QString* error)
{
    // Nothing to write: also the store's end after the program's last flush, which may come
    // when Qt's own state is already gone.
    if (!HasChanges())
        return true;
    // A damaged file that could not be kept aside is never written over.
    if (m_damaged)
        return false;
    // The file's lock, and a first file, need its folder.
    QDir().mkpath(QFileInfo(m_path).path());
    return WriteSharedFile(m_path, *this, error);
}

bool CIni::HasChanges() const
{
    return !m_changes.isEmpty() || !m_conditional.isEmpty() || !m_groups.isEmpty();
}

void CIni::JudgeAgainst(const QSettings& disk)
{
    m_writing = m_changes;
    // The conditional changes go where the file still holds what they expect; the others are
    // dropped, since another program has saved those keys meanwhile.
    for (auto it = m_conditional.begin(); it != m_conditional.end();) {
        if (Meanwhile(it->held, TextAt(disk, it.key())) == EMeanwhile::None) {
            m_writing.insert(it.key(), it->value);
            ++it;
        } else {
            it = m_conditional.erase(it);
        }
    }
    // A group goes in whole where the file holds every key as the group found it; one that
    // the file holds already, or that another program's save went against, is done with.
    for (auto group = m_groups.begin(); group != m_groups.end();) {
        std::vector<sEntryState<QString>> states;
        for (const sEntryChange& change : *group)
            states.push_back({change.key, change.from, change.to, TextAt(disk, change.key)});
        if (Fit(states) != EFit::Apply) {
            group = m_groups.erase(group);
            continue;
        }
        for (const sEntryChange& change : *group)
            m_writing.insert(change.key, change.to ? std::optional<QVariant>(*change.to) : std::nullopt);
        ++group;
    }
}

bool CIni::WriteInto(const QString& path, QString* error)
{
    // The store made for this flush: the file as the disk holds it now, read under the lock
    // through a name of its own, whatever its size and time say (without a file, every key is
    // missing). A file that cannot be read is not written over: what the other program saved
    // there would be lost.
    const QString side = SideName(path, READ_SIDE_KIND);
    std::unique_ptr<QSettings> store = OpenAnew(path, side);
    if (!store || store->status() == QSettings::AccessError) {
        QFile::remove(side);
        if (error)
            *error = WhyNotRead(path);
        return false;
    }
    JudgeAgainst(*store);
    if (m_writing.isEmpty()) {
        QFile::remove(side);
        return true;
    }
    // Other programs on this file let Qt write it under Qt's own lock, and wait in the open of
    // what is no lock file: such a thing at its name refuses the save, as at the shared lock's.
    if (const sReadRefusal refusal = CheckLockName(QtSettingsLockPath(path))) {
        QFile::remove(side);
        if (error)
            *error = LockRefusalText(QtSettingsLockPath(path), refusal);
        return false;
    }
    // Qt writes the side name under a lock of the side name's own, looked at here before the
    // store holds anything to write: a store that does writes it once more at its end.
    if (!FreeSideNameLock(side, error)) {
        QFile::remove(side);
        return false;
    }
    for (auto it = m_writing.cbegin(); it != m_writing.cend(); ++it) {
        if (it->has_value())
            store->setValue(it.key(), **it);
        else
            store->remove(it.key());
    }
    // What a killed save left beside the file goes with this one.
    RemoveSettingsLeftovers(path);
    // Qt writes the new file under the side name, in place of the second name of the old one;
    // it takes the file's place only once it reads back whole, through a checked save.
    store->sync();
    QString why;
    const std::optional<QByteArray> bytes = WrittenBytes(*store, side, path, &why);
    QFile::remove(side);
    const qint64 replaced = ModifiedNs(path);
    if (!bytes || !SaveWholeFile(path, *bytes, &why)) {
        if (error)
            *error = why;
        return false;
    }
    AtFileTimeSet(path);
    // The store may hold passwords: only its owner reads it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    MakeYoungerThan(path, replaced);
    // What the file holds now is what this store last read of it.
    m_disk = std::move(store);
    return true;
}

void CIni::Written()
{
    for (auto it = m_writing.cbegin(); it != m_writing.cend(); ++it)
        m_known.insert(it.key(), *it);
    m_writing.clear();
    m_changes.clear();
    m_conditional.clear();
    m_groups.clear();
}

QString CIni::KeepDamagedAside()
{
    if (!m_damaged || m_damage == ESettingsDamage::Unreadable)
        return {};
    const QString aside = KeepDamagedFile(m_path);
    if (aside.isEmpty())
        return {};
    // What was written meanwhile waits in the store's changes and goes to the new file, in
    // place of the one kept aside.
    m_settings = OpenStore(m_applicationName, m_path, m_organisationRefusal);
    m_disk.reset();
    m_damaged = false;
    return aside;
}

QString CIni::OrganisationFileNote() const
{
    if (!m_organisationRefusal)
        return {};
    sReadRefusal refusal = m_organisationRefusal;
    refusal.reason = ReadRefusalReason(refusal);
    return ReadRefusalMessage(OrganisationFilePath(m_path), refusal);
}

QString CIni::FileName() const
{
    return m_path;
}

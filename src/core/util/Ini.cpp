#include "core/util/Ini.h"

#include "core/util/ErrorText.h"
#include "core/util/FileUtils.h"
#include "core/util/IniLeftovers.h"
#include "core/util/IniShape.h"
#include "core/util/OwnerlessLock.h"
#include "core/util/ReadableFile.h"
#include "core/util/SaveFile.h"
#include "core/util/SideNames.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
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

// The file as the disk holds it now, read through a name of its own: Qt answers for a file it
// knows from what it remembers as long as the file has the size and the time (to the
// millisecond, or the second on some file systems) that it read, also where another program
// wrote it since. The name is a second name of the file, or a copy where the file system has
// none; it goes once read. Null, with errno of the second name, when neither could be made
// (no file, no room for a copy).
std::unique_ptr<QSettings> ReadAnew(const QString& path)
{
    const QString probe = SideName(path, u"check");
    QFile::remove(probe);
    if (link(QFile::encodeName(path).constData(), QFile::encodeName(probe).constData()) != 0) {
        const int reason = errno;
        if (!CopyForReading(path, probe)) {
            errno = reason;
            return nullptr;
        }
    }
    // Qt's reader would wait on a pipe that took the file's place meanwhile, or read a device.
    if (const sReadRefusal refusal = CheckFileToRead(probe, SETTINGS_FILE_MAX_BYTES)) {
        QFile::remove(probe);
        errno = refusal.error != 0 ? refusal.error : EINVAL;
        return nullptr;
    }
    auto file = std::make_unique<CSettingsFile>(probe, QSettings::IniFormat);
    QFile::remove(probe);
    return file;
}

// Reads the file on the disk anew (ReadAnew); false when it could not be.
bool ReadFromDisk(const QString& path, const std::function<void(const QSettings&)>& read)
{
    const std::unique_ptr<QSettings> file = ReadAnew(path);
    if (!file)
        return false;
    read(*file);
    return true;
}

// Whether the file on the disk holds this store's changes: each written key with its value,
// each removed key no more. Qt's own write can put an empty or cut file in place of the old
// one on a full disk and still report success. Only the store's own changes count: the
// other keys are what another instance may have saved meanwhile, which Qt's write keeps.
bool HoldsChanges(const QString& path, const QMap<QString, std::optional<QVariant>>& changes)
{
    bool same = true;
    const bool read = ReadFromDisk(path, [&](const QSettings& written) {
        same = written.status() == QSettings::NoError;
        for (auto it = changes.cbegin(); same && it != changes.cend(); ++it) {
            const QVariant got = written.value(it.key());
            if (!it->has_value())
                same = !got.isValid();
            else
                same = (*it)->typeId() == QMetaType::QByteArray ? got.toByteArray() == (*it)->toByteArray()
                                                               : got.isValid() && got.toString() == (*it)->toString();
        }
    });
    // Where the file could not be read anew (no room for a copy where the file system has no
    // second names), it is judged by its size; a read-only file system took no write at all.
    if (!read)
        return errno != EROFS
               && (QFileInfo(path).size() > 0
                   || std::none_of(changes.cbegin(), changes.cend(), [](const auto& value) { return value.has_value(); }));
    return same;
}

// Qt keeps the cause of a failed write to itself: a checked save of as many bytes beside
// the file meets it again (a full disk, a quota, a file system mounted read-only).
QString WhyNotWritten(const QString& path)
{
    const QString probe = SideName(path, u"probe");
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

bool SameFile(const QString& a, const QString& b)
{
    struct stat first{}, second{};
    return stat(QFile::encodeName(a).constData(), &first) == 0 && stat(QFile::encodeName(b).constData(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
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

// The store's file, found without reading it: Qt keeps it in the folder of the organisation's
// own file, named after the application.
QString StoreFilePath(const QString& applicationName)
{
    const QSettings organisation(QSettings::NativeFormat, QSettings::UserScope, ORGANISATION);
    return QFileInfo(organisation.fileName()).path() + u'/' + ORGANISATION + u'/' + applicationName
           + QStringLiteral(".conf");
}

std::unique_ptr<QSettings> OpenStore(const QString& applicationName)
{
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

// Makes Qt's memory of the program's own file what the disk holds (the file read anew). Qt
// writes what it remembers of the file with the changes put in, and reads the file again
// first only where its size or time differ from those it read: whether it reads or not, it
// then writes the disk's values with the changes.
void MatchMemoryToDisk(QSettings& memory, const QSettings& disk)
{
    const bool fallbacks = memory.fallbacksEnabled();
    memory.setFallbacksEnabled(false);
    for (const QString& key : memory.allKeys()) {
        if (!disk.contains(key))
            memory.remove(key);
    }
    for (const QString& key : disk.allKeys()) {
        const QVariant value = disk.value(key);
        if (memory.value(key) != value)
            memory.setValue(key, value);
    }
    memory.setFallbacksEnabled(fallbacks);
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
// one it read. This store reads the file anew where it must, but a program of an earlier
// version on the same account goes by Qt's memory: each save leaves the file at least a
// millisecond younger than the one it replaced, also where the clock was set back.
void MakeYoungerThan(const QString& path, qint64 previousNs)
{
    constexpr qint64 NS_PER_MS = 1000000;
    const qint64 wanted = (previousNs / NS_PER_MS + 1) * NS_PER_MS;
    if (previousNs < 0 || ModifiedNs(path) >= wanted)
        return;
    struct timespec times[2]{};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(wanted / 1000000000);
    times[1].tv_nsec = static_cast<long>(wanted % 1000000000);
    utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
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
        m_settings = OpenStore(applicationName);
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

bool CIni::Write(const QString& section, const QString& key, const QVariant& value, const QString& kept)
{
    const QString name = Section(section) + u'/' + EncodeKey(key);
    m_conditional.remove(name);
    m_changes.remove(name);
    m_keptBy.remove(name);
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
    if (!kept.isEmpty())
        m_keptBy.insert(name, kept);
    return m_settings->isWritable();
}

void CIni::WriteStringWhereKept(const QString& section, const QString& key, const QString& text, const QString& kept)
{
    Write(section, key, text, Section(section) + u'/' + EncodeKey(kept));
}

QStringList CIni::TakeRemovedMeanwhile(const QString& section)
{
    const QString prefix = Section(section) + u'/';
    QStringList keys;
    for (auto it = m_removedMeanwhile.begin(); it != m_removedMeanwhile.end();) {
        if (it->startsWith(prefix) && it->indexOf(u'/', prefix.size()) < 0) {
            keys << DecodeKey(it->mid(prefix.size()));
            it = m_removedMeanwhile.erase(it);
        } else {
            ++it;
        }
    }
    return keys;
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
    m_changes.remove(name);
    m_keptBy.remove(name);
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
    m_conditional.remove(name);
    m_changes.remove(name);
    m_keptBy.remove(name);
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
    return WriteSharedFile(m_path, *this, error);
}

bool CIni::HasChanges() const
{
    return !m_changes.isEmpty() || !m_conditional.isEmpty();
}

bool CIni::WriteInto(const QString& path, QString* error)
{
    // Qt's reader and its write both follow the file's name; neither may meet what took the
    // file's place since the start.
    if (!MaySaveOver(path, error))
        return false;
    // The file as the disk holds it now, whatever its size and time say (without a file,
    // every key is missing). A file that cannot be read is not written over: what the other
    // program saved there would be lost.
    const std::unique_ptr<QSettings> disk = QFileInfo::exists(path) ? ReadAnew(path) : MemoryStore();
    if (!disk || disk->status() == QSettings::AccessError) {
        if (error)
            *error = WhyNotRead(path);
        return false;
    }
    // A change to an entry that another program removed meanwhile does not bring it back.
    for (auto it = m_keptBy.begin(); it != m_keptBy.end();) {
        if (disk->contains(*it)) {
            ++it;
            continue;
        }
        m_changes.remove(it.key());
        if (!m_removedMeanwhile.contains(*it))
            m_removedMeanwhile << *it;
        it = m_keptBy.erase(it);
    }
    m_writing = m_changes;
    // The conditional changes go where the file still holds what they expect; the others are
    // dropped, since another program has saved those keys meanwhile.
    for (auto it = m_conditional.begin(); it != m_conditional.end();) {
        const QVariant held = disk->value(it.key());
        if (it->held ? held.isValid() && held.toString() == *it->held : !held.isValid()) {
            m_writing.insert(it.key(), it->value);
            ++it;
        } else {
            it = m_conditional.erase(it);
        }
    }
    if (m_writing.isEmpty())
        return true;
    // Qt's write takes its own lock and waits for it without end, also in the open of what is
    // no lock file: its name is looked at before Qt's memory takes any change, which Qt would
    // write when the store ends.
    if (const sReadRefusal refusal = CheckLockName(QtSettingsLockPath(path))) {
        if (error)
            *error = LockRefusalText(QtSettingsLockPath(path), refusal);
        return false;
    }
    MatchMemoryToDisk(*m_settings, *disk);
    m_disk.reset();
    const qint64 replaced = ModifiedNs(path);
    // A second name for the file as it is: a write that fails puts it back, and it costs no
    // room on a full disk.
    const QString previous = SideName(path, PREVIOUS_SIDE_KIND);
    const bool kept = link(QFile::encodeName(path).constData(), QFile::encodeName(previous).constData()) == 0;
    // Qt forgets its changes once it believes them written, also when the file that held
    // them was put back: they are handed to it again. Its write reads what another instance
    // saved meanwhile and puts these changes over it.
    for (auto it = m_writing.cbegin(); it != m_writing.cend(); ++it) {
        if (it->has_value())
            m_settings->setValue(it.key(), **it);
        else
            m_settings->remove(it.key());
    }
    // What a killed save left beside the file goes with this one: its copy of the file as it
    // was, and Qt's lock, which without its owner would hold the write for 30 s.
    RemoveSettingsLeftovers(path);
    m_settings->sync();
    // Judged by the disk alone: once a write failed, Qt's status stays an error also after
    // later writes that went through. No other program writes while this one holds the lock.
    const bool written = HoldsChanges(path, m_writing);
    // Put back only a file that Qt replaced: where it left the old one, both names still
    // lead to it, and a rename between them would do nothing.
    if (kept && !written && !SameFile(path, previous))
        rename(QFile::encodeName(previous).constData(), QFile::encodeName(path).constData());
    else
        QFile::remove(previous);
    if (!written && error)
        *error = WhyNotWritten(path);
    // The store may hold passwords: only its owner reads it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    if (written)
        MakeYoungerThan(path, replaced);
    return written;
}

void CIni::Written()
{
    for (auto it = m_writing.cbegin(); it != m_writing.cend(); ++it)
        m_known.insert(it.key(), *it);
    m_writing.clear();
    m_changes.clear();
    m_keptBy.clear();
    m_conditional.clear();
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
    m_settings = OpenStore(m_applicationName);
    m_disk.reset();
    m_damaged = false;
    return aside;
}

QString CIni::FileName() const
{
    return m_path;
}

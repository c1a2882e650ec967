#include "core/util/Ini.h"

#include "core/util/ErrorText.h"
#include "core/util/FileUtils.h"
#include "core/util/IniLeftovers.h"
#include "core/util/IniShape.h"
#include "core/util/SaveFile.h"
#include "core/util/SideNames.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

// Reads the file on the disk through a link of a name of its own, since Qt answers for a
// file it knows from what it remembers. False when no link could be made (no file, or a
// file system without second names).
bool ReadFromDisk(const QString& path, const std::function<void(const QSettings&)>& read)
{
    const QString probe = SideName(path, u"check");
    QFile::remove(probe);
    if (link(QFile::encodeName(path).constData(), QFile::encodeName(probe).constData()) != 0)
        return false;
    {
        const QSettings file(probe, QSettings::IniFormat);
        read(file);
    }
    QFile::remove(probe);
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
    // Where the file system has no second names, the file is judged by its size; a read-only
    // one took no write at all.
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

// Whether the program's own file holds the value already, as the store would write it.
bool Holds(QSettings& settings, const QString& key, const QVariant& value)
{
    const QVariant held = Held(settings, key);
    if (value.typeId() == QMetaType::QByteArray)
        return held.typeId() == QMetaType::QByteArray && held.toByteArray() == value.toByteArray();
    return held.isValid() && held.typeId() != QMetaType::QByteArray && held.toString() == value.toString();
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
    // A damaged file is not read: its values would be taken as whole.
    m_damage = SettingsFileDamageAt(m_path);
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

QString CIni::Section(const QString& section) const
{
    return section.isEmpty() ? m_defaultSection : section;
}

QString CIni::GetString(const QString& section, const QString& key, const QString& def) const
{
    const QString name = Section(section) + u'/' + EncodeKey(key);
    const QVariant v = m_settings->value(name);
    if (!v.isValid())
        m_defaults.insert(name, def);
    if (!v.isValid() || v.typeId() == QMetaType::QByteArray)
        return v.isValid() ? QString::fromUtf8(v.toByteArray()) : def;
    return v.toString();
}

int CIni::GetInt(const QString& section, const QString& key, int def) const
{
    const QString name = Section(section) + u'/' + EncodeKey(key);
    const QVariant v = m_settings->value(name);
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
    const QVariant v = m_settings->value(Section(section) + u'/' + EncodeKey(key));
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
    // A value the store holds already changes nothing, so the file is not written for it.
    const QString name = Section(section) + u'/' + EncodeKey(key);
    if (Holds(*m_settings, name, value))
        return m_settings->isWritable();
    // The default the store gave for a key the file lacked, written back as it was, is no
    // change of this instance: it fills the key in only if the file still lacks it when it
    // is written, and never replaces what another instance saved meanwhile.
    const auto handedOut = m_defaults.constFind(name);
    if (handedOut != m_defaults.cend() && value.typeId() != QMetaType::QByteArray && *handedOut == value.toString()
        && !Held(*m_settings, name).isValid()) {
        m_fillIns.insert(name, value);
        return m_settings->isWritable();
    }
    m_settings->setValue(name, value);
    m_fillIns.remove(name);
    m_changes.insert(name, value);
    return m_settings->isWritable();
}

void CIni::GetKeyNames(QStringList& names, const QString& section) const
{
    m_settings->beginGroup(Section(section));
    const QStringList keys = m_settings->childKeys();
    m_settings->endGroup();
    for (const QString& key : keys)
        names << DecodeKey(key);
}

void CIni::DeleteSectionKeys(const QString& section)
{
    // Collect first, then delete: removing while walking would skip keys.
    QStringList names;
    GetKeyNames(names, section);
    for (const QString& name : names) {
        const QString key = Section(section) + u'/' + EncodeKey(name);
        m_settings->remove(key);
        m_changes.insert(key, std::nullopt);
    }
}

bool CIni::Flush(QString* error)
{
    // Nothing to write: also the store's end after the program's last flush, which may come
    // when Qt's own state is already gone.
    if (m_changes.isEmpty() && m_fillIns.isEmpty())
        return true;
    // A damaged file that could not be kept aside is never written over.
    if (m_damaged)
        return false;
    const QString path = m_path;
    // Defaults written back unchanged go only where the file still lacks their keys.
    QStringList filled;
    ReadFromDisk(path, [this, &filled](const QSettings& file) {
        for (auto it = m_fillIns.cbegin(); it != m_fillIns.cend(); ++it) {
            if (file.contains(it.key()))
                filled << it.key();
        }
    });
    for (auto it = m_fillIns.cbegin(); it != m_fillIns.cend(); ++it) {
        if (!filled.contains(it.key()))
            m_changes.insert(it.key(), *it);
    }
    m_fillIns.clear();
    if (m_changes.isEmpty())
        return true;
    // A second name for the file as it is: a write that fails puts it back, and it costs no
    // room on a full disk.
    const QString previous = SideName(path, PREVIOUS_SIDE_KIND);
    const bool kept = link(QFile::encodeName(path).constData(), QFile::encodeName(previous).constData()) == 0;
    // Qt forgets its changes once it believes them written, also when the file that held
    // them was put back: they are handed to it again. Its write reads what another instance
    // saved meanwhile and puts these changes over it.
    for (auto it = m_changes.cbegin(); it != m_changes.cend(); ++it) {
        if (it->has_value())
            m_settings->setValue(it.key(), **it);
        else
            m_settings->remove(it.key());
    }
    // A lock that a kill left without its owner would hold the write for 30 s.
    RemoveUnreadableSettingsLock(path);
    m_settings->sync();
    // Judged by the disk alone: once a write failed, Qt's status stays an error also after
    // later writes that went through.
    const bool written = HoldsChanges(path, m_changes);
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
    // What did not reach the disk is written with the next flush.
    if (written)
        m_changes.clear();
    return written;
}

QString CIni::KeepDamagedAside()
{
    if (!m_damaged)
        return {};
    const QString aside = KeepDamagedFile(m_path);
    if (aside.isEmpty())
        return {};
    // What was written meanwhile goes to the new file, in place of the one kept aside.
    const std::unique_ptr<QSettings> memory = std::exchange(m_settings, OpenStore(m_applicationName));
    for (const QString& key : memory->allKeys())
        m_settings->setValue(key, memory->value(key));
    m_damaged = false;
    return aside;
}

QString CIni::FileName() const
{
    return m_path;
}

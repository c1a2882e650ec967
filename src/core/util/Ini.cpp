#include "core/util/Ini.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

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

} // namespace

QString IniNameOfProgram(const QString& programPath)
{
    const QString base = QFileInfo(programPath).completeBaseName();
    return base.isEmpty() ? QStringLiteral("quorvalent") : base;
}

CIni::CIni(const QString& applicationName)
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             QStringLiteral("Xov"), applicationName))
    , m_defaultSection(applicationName)
{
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
    const QVariant v = m_settings->value(Section(section) + u'/' + EncodeKey(key));
    if (!v.isValid() || v.typeId() == QMetaType::QByteArray)
        return v.isValid() ? QString::fromUtf8(v.toByteArray()) : def;
    return v.toString();
}

int CIni::GetInt(const QString& section, const QString& key, int def) const
{
    const QVariant v = m_settings->value(Section(section) + u'/' + EncodeKey(key));
    if (!v.isValid())
        return def;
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
    m_settings->setValue(Section(section) + u'/' + EncodeKey(key), text);
    return m_settings->isWritable();
}

bool CIni::WriteInt(const QString& section, const QString& key, int value)
{
    m_settings->setValue(Section(section) + u'/' + EncodeKey(key), value);
    return m_settings->isWritable();
}

bool CIni::WriteBinary(const QString& section, const QString& key, const QByteArray& data)
{
    m_settings->setValue(Section(section) + u'/' + EncodeKey(key), data);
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
    for (const QString& name : names)
        m_settings->remove(Section(section) + u'/' + EncodeKey(name));
}

void CIni::Flush()
{
    m_settings->sync();
    // The store may hold passwords: only its owner reads it.
    QFile::setPermissions(m_settings->fileName(), QFile::ReadOwner | QFile::WriteOwner);
}

QString CIni::FileName() const
{
    return m_settings->fileName();
}

/*
 * Reads, writes and deletes single values in a QSettings store that the caller passes in. Subkey
 * and name are joined into one slash-separated key by FullKey, so a value written under a subkey
 * with "\" is found again with "/". The two functions that change the store refuse one that is not
 * writable, and report success only after a sync.
 */
#include "core/util/Registry.h"

#include <algorithm>
#include <limits>

namespace {

QString GroupPath(const QString& subkey)
{
    // "\A\B\" becomes "A/B"; a subkey made of separators alone becomes empty, which stands for the
    // store's root.
    QString group = subkey;
    group.replace(u'\\', u'/');
    while (group.startsWith(u'/'))
        group.remove(0, 1);
    while (group.endsWith(u'/'))
        group.chop(1);
    return group;
}

QString EscapedName(const QString& name)
{
    QString escaped = name;
    // The percent sign goes first, or the later escapes would be escaped again: "a/b" must give
    // "a%2Fb", not "a%252Fb".
    escaped.replace(u'%', QLatin1String("%25"));
    escaped.replace(u'/', QLatin1String("%2F"));
    escaped.replace(u'\\', QLatin1String("%5C"));
    return escaped;
}

QString FullKey(const QString& subkey, const QString& name)
{
    const QString group = GroupPath(subkey);
    return group.isEmpty() ? EscapedName(name) : group + u'/' + EscapedName(name);
}

bool KeyExists(QSettings& store, const QString& subkey)
{
    const QString group = GroupPath(subkey);
    if (group.isEmpty())
        return true;
    store.beginGroup(group);
    // A group exists only through the values in it or below it.
    const bool exists = !store.allKeys().isEmpty();
    store.endGroup();
    return exists;
}

bool Committed(QSettings& store)
{
    // QSettings may keep a change in memory, so a failure to store it shows in the status only
    // after the sync.
    store.sync();
    return store.status() == QSettings::NoError;
}

} // namespace

bool ReadRegistryDword(QSettings& store, const QString& subkey, const QString& name, std::uint32_t& value)
{
    const QVariant stored = store.value(FullKey(subkey, name));
    if (!stored.isValid())
        return false;
    bool ok = false;
    qulonglong number = 0;
    switch (stored.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const qlonglong n = stored.toLongLong();
        // Negative numbers are taken by their 32-bit pattern: -1 reads as 4294967295.
        ok = n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::uint32_t>::max();
        number = static_cast<std::uint32_t>(n);
        break;
    }
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        number = stored.toULongLong();
        ok = number <= std::numeric_limits<std::uint32_t>::max();
        break;
    case QMetaType::QString: {
        const QString text = stored.toString();
        // isDigit also accepts digits of other scripts, hence the ASCII bound; a sign or a blank
        // refuses the text.
        ok = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
        number = ok ? text.toULongLong(&ok) : 0;
        ok = ok && number <= std::numeric_limits<std::uint32_t>::max();
        break;
    }
    default:
        break;
    }
    if (ok)
        value = static_cast<std::uint32_t>(number);
    return ok;
}

bool WriteRegistryString(QSettings& store, const QString& subkey, const QString& name, const QString& text)
{
    if (!store.isWritable())
        return false;
    store.setValue(FullKey(subkey, name), text);
    return Committed(store);
}

bool DeleteRegistryValue(QSettings& store, const QString& subkey, const QString& name)
{
    if (!KeyExists(store, subkey) || !store.isWritable())
        return false;
    store.remove(FullKey(subkey, name));
    return Committed(store);
}

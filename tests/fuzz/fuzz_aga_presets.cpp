// Reads arbitrary bytes as the site file's gas-preset element, writes the presets and
// reads them back: nothing may crash or leak, reading the written element again adds
// nothing, and the second writing equals the first.
#include "core/inspection/AgaPresets.h"
#include "core/app/SiteFileLimits.h"
#include "core/util/Xml.h"

#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

QString TempPath()
{
    return QDir::tempPath() + QStringLiteral("/fuzz_aga_presets_%1.xml").arg(getpid());
}

QByteArray Serialised(const CAgaPresetList& list)
{
    XmlNodeOwner holder(XmlNewElement("site"));
    xmlAddChild(holder.get(), list.WriteXml());
    return XmlNodeToString(holder.get());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString path = TempPath();
    static const bool cleanUp = std::atexit([] { QFile::remove(path); }) == 0;
    (void)cleanUp;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();

    XmlNodeOwner root(XmlLoadFile(path, SITE_FILE_XML_LIMITS, nullptr, false));
    if (!root)
        return 0;
    CAgaPresetList list;
    list.AddBuiltInPresets();
    list.ReadXml(root.get());
    const QByteArray first = Serialised(list);

    XmlNodeOwner written(list.WriteXml());
    CAgaPresetList copy;
    copy.ReadXml(written.get());
    const std::size_t count = copy.size();
    copy.ReadXml(written.get());
    if (copy.size() != count || Serialised(copy) != first)
        std::abort();
    return 0;
}

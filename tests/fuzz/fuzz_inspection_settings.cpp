// Loads arbitrary bytes as a meter's inspection settings file, writes the settings and
// reads them back: nothing may crash or leak, and what was written once reads back to the
// same file (every field survives its own file form).
#include "core/app/AppCore.h"
#include "core/inspection/InspectionSettings.h"
#include "core/meter/usm/MeterFiles.h"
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
    return QDir::tempPath() + QStringLiteral("/fuzz_inspection_settings_%1.xml").arg(getpid());
}

QByteArray Written(const CInspectionSettings& settings)
{
    XmlNodeOwner holder(XmlNewElement("holder"));
    xmlAddChild(holder.get(), settings.WriteXml("isp"));
    return XmlNodeToString(holder.get());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The settings take their folders from the application core.
    static CAppCore core;
    static const bool ready = core.SetUserDataDir(QDir::tempPath());
    static const QString path = TempPath();
    static const bool cleanUp = std::atexit([] { QFile::remove(path); }) == 0;
    (void)ready;
    (void)cleanUp;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();

    // As a load reads a meter's file (MeterFiles.h: its limits, its root "isp").
    CInspectionSettings settings(nullptr);
    const XmlNodeOwner read(XmlLoadFile(path, ISP_FILE_XML_LIMITS, nullptr, false));
    if (read && XmlCompareName(read.get(), "isp") == 0)
        settings.ReadXml(read.get());
    const QByteArray first = Written(settings);

    XmlNodeOwner root(settings.WriteXml("isp"));
    CInspectionSettings again(nullptr);
    again.ReadXml(root.get());
    if (Written(again) != first)
        std::abort();
    return 0;
}

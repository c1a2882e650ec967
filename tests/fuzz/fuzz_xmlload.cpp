// Loads arbitrary bytes as an XML file, reads every element and attribute through the
// typed readers and saves the tree again: nothing may crash, leak or fetch anything.
#include "core/app/SiteFileLimits.h"
#include "core/util/Xml.h"

#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

// The process id in the name keeps fuzzers running side by side from overwriting each other's
// files: process 4711 gets fuzz_xmlload_4711_in.xml.
QString TempPath(const char* name)
{
    return QDir::tempPath() + QStringLiteral("/fuzz_xmlload_%1_%2").arg(getpid()).arg(QLatin1String(name));
}

void Walk(const xmlNode* element, int depth)
{
    // The root is at depth 0, so elements down to depth 64 are read and deeper ones are skipped,
    // which bounds the recursion here however deep the input nests.
    if (depth > 64)
        return;
    QString text;
    int i = 0;
    unsigned u = 0;
    double d = 0;
    bool b = false;
    XmlGetChildText(element, nullptr, text);
    for (const xmlAttr* attr = element->properties; attr; attr = attr->next) {
        const char* name = reinterpret_cast<const char*>(attr->name);
        XmlGetAttr(element, name);
        XmlGetAttrInt(element, name, i);
        XmlGetAttrBool(element, name, b);
    }
    for (const xmlNode* child = element->children; child; child = child->next) {
        // Text and comments sit in the same child list; only elements go to the typed readers and
        // are walked further.
        if (child->type != XML_ELEMENT_NODE)
            continue;
        const char* name = reinterpret_cast<const char*>(child->name);
        XmlFindChild(element, name);
        XmlGetChildInt(element, name, i);
        XmlGetChildUInt(element, name, u);
        XmlGetChildDouble(element, name, d);
        XmlGetChildBool(element, name, b);
        Walk(child, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString input = TempPath("in.xml");
    static const QString output = TempPath("out.xml");
    // The static's initialiser registers the handler once per process. It must come after the two
    // paths: exit handlers and static destructors run in reverse order, so the handler still finds
    // both strings alive.
    static const bool cleanUp = std::atexit([] {
        QFile::remove(input);
        QFile::remove(output);
    }) == 0;
    (void)cleanUp;
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();

    xmlNode* root = XmlLoadFile(input, SITE_FILE_XML_LIMITS, nullptr, false);
    if (!root)
        return 0;
    Walk(root, 0);
    XmlNodeToString(root);
    // The ampersand makes the save go through the escaping of attribute values.
    XmlAddAttr(root, "fuzz", u"a&b");
    XmlAddChildDouble(root, "value", 1.5);
    XmlSaveFile(output, root);
    return 0;
}

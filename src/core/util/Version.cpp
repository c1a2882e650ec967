/*
 * Formats build-time constants as text on demand. An empty module name stands for the program
 * itself, and both version entries go through GetModuleVersionText, so they cannot differ.
 */
#include "core/util/Version.h"

#include "core/platform/Format.h"
#include "core/util/VersionInfo.h"

QString GetModuleVersionText(const QString& module)
{
    if (!module.isEmpty())
        return {};
    return SprintfC(u"%d.%d.%d.%d", QV_VERSION_MAJOR, QV_VERSION_MINOR, QV_VERSION_PATCH, QV_VERSION_TWEAK);
}

QString GetVersionInfoString(const QString& module, const QString& entry)
{
    if (!module.isEmpty())
        return {};
    // Entry names are compared case-sensitively, so "fileversion" counts as unknown.
    if (entry == u"LegalCopyright")
        return QStringLiteral(QV_COPYRIGHT);
    if (entry == u"ProductName")
        return QStringLiteral(QV_PRODUCT_NAME);
    if (entry == u"FileVersion" || entry == u"ProductVersion")
        return GetModuleVersionText();
    return {};
}

QString GetRevisionText()
{
    return QString::number(QV_REVISION);
}

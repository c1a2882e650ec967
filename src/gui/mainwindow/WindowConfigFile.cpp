/*
 * Loads the file through the XML reader under its limits and passes the tree to the caller only if
 * the root's name and version both match; a missing or unreadable version is refused too.
 */
#include "gui/mainwindow/WindowConfigFile.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UiTextIds.h"

#include <QWidget>

XmlNodeOwner LoadWindowConfig(QWidget* parent, const QString& path)
{
    XmlNodeOwner root(XmlLoadFile(path, WINDOW_CONFIG_XML_LIMITS, parent, true));
    if (!root)
        return {};
    int version = 0;
    if (XmlCompareName(root.get(), "winconf") != 0 || !XmlGetAttrInt(root.get(), "version", version)
        || version != WINDOW_CONFIG_VERSION) {
        ShowMessageBoxFor(parent, MB_OK | MB_ICONWARNING, LoadLangString(IDS_TVK_FOREIGN), path);
        return {};
    }
    return root;
}

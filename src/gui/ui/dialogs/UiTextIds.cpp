/*
 * Looks up the product's name, with Qt's display name as the fallback.
 */
#include "gui/ui/dialogs/UiTextIds.h"

#include "core/util/LangStrings.h"

#include <QGuiApplication>

QString ApplicationNameText()
{
    const QString name = LoadLangString(IDS_PRODUCT_NAME);
    return name.isEmpty() ? QGuiApplication::applicationDisplayName() : name;
}

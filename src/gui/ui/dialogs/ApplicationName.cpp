/*
 * Takes the product name from the language strings, or Qt's application display name when that
 * text is empty.
 */
#include "gui/ui/dialogs/ApplicationName.h"

#include "core/util/LangStrings.h"
#include "core/util/textids/UiTextIds.h"

#include <QGuiApplication>

QString ApplicationNameText()
{
    const QString name = LoadLangString(IDS_PRODUCT_NAME);
    return name.isEmpty() ? QGuiApplication::applicationDisplayName() : name;
}

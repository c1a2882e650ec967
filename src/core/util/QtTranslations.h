#pragma once
// Qt's own texts (standard dialogs, their buttons, context menus) in the program's language,
// from the catalogues the system installs for Qt, beside the program's own string tables.
#include <QString>

// Replaces the Qt catalogues in use by those of the language ("de", "ru", ...); with none
// installed for it Qt keeps its built-in English. Needs the application object.
void SelectQtTranslations(const QString& languageCode);

#pragma once
// Every visible text is looked up by its string id. German is compiled into the program;
// another language's table is loaded from its folder below "lang" and falls back to
// German for every id it lacks or leaves empty.
#include <QString>

// The text of the id in the loaded language, else German, else empty. Any thread.
QString LoadLangString(unsigned id);

// A question or exclamation of a text the tables hold without its mark, with the marks the
// language puts around it: "Änderungen verwerfen?", "¿Descartar los cambios?".
QString LangQuestion(const QString& text);
QString LangExclamation(const QString& text);

// Loads the language table from a folder of *.tsv files, replacing the loaded one.
// Returns false (and keeps German only) when the folder holds no table.
bool LoadLanguageTable(const QString& folder);

// Drops the loaded language table: German texts only.
void UnloadLanguageTable();

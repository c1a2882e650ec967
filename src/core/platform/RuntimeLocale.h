#pragma once
// The program-wide "runtime locale": decimal point, date and time forms and code page of
// the user-interface language. Chosen by the language setting, built on QLocale; the C
// library's locale is never touched.
#include <QChar>
#include <QLocale>

struct sRuntimeLocale
{
    int language;      // 0 German, 1 English, 2 Russian, 3 Polish, 4 Spanish; -1 before the first choice
    QLocale locale;    // dates, times, month names
    QChar decimalPoint;
    int codePage;      // the Windows "ANSI" code page of the language (1250, 1251, 1252)
};

// The record in force; safe to call from any thread.
const sRuntimeLocale& RuntimeLocale();

// Selects the record of a language index; any index outside 0..4 selects English.
void SelectRuntimeLocale(int language);

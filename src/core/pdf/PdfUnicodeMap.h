#pragma once
// The text map of a TrueType font embedded in UTF-8: the library writes one that readers
// refuse ("begincidrange" where a text map needs character ranges), so that they warn on
// every page and guess the text. Ours says what the font's codes are: the characters
// themselves (UTF-16, the basic plane).
#include <QByteArray>
#include <hpdf.h>

// The map's text: every two-byte code outside the surrogates stands for itself.
QByteArray PdfIdentityUnicodeMap();
// Puts that map in place of the font's own; false when the font has none to replace.
bool ReplacePdfUnicodeMap(HPDF_Font font);

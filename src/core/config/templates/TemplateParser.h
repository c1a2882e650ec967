#pragma once
// The report template language, one item per line:
//   "$(" keyword [":" letter "=" number ...] ")" rest
// Keywords are matched as prefixes in the order TEXT, JPG, FF, KK_IMG, KK_STARTTAB,
// KK_DOTAB; attributes are centimetres with either decimal separator. The rest of a TEXT
// line holds inline macros "$(" name [":" argument] ")", names matched as prefixes in the
// order KK, K, N, W, E, Z, U, S, D, A; a macro ends at the next ")".
#include <QString>
#include <QStringView>
#include <optional>

enum ETemplateKeyword { TPL_INVALID, TPL_TEXT, TPL_JPG, TPL_FF, TPL_KK_IMG, TPL_KK_STARTTAB, TPL_KK_DOTAB };

struct sTemplateAttributes
{
    // Centimetres as the line gives them (any number, "inf" and "nan" too); absent when the
    // line does not give them. y is measured from the page's bottom edge.
    std::optional<double> x, y, h, t;
};

struct sTemplateItem
{
    ETemplateKeyword keyword = TPL_INVALID;
    sTemplateAttributes attributes;
    QString rest;
};

// The item of a line. A line that does not begin with "$(", a keyword followed by anything
// but ")" or ":", or attributes without their ")" give TPL_INVALID.
sTemplateItem ParseTemplateLine(QStringView line);

enum ETemplateMacro { MACRO_NONE, MACRO_KK, MACRO_K, MACRO_N, MACRO_W, MACRO_E, MACRO_Z, MACRO_U, MACRO_S, MACRO_D, MACRO_A };

struct sTemplateMacro
{
    ETemplateMacro kind = MACRO_NONE;
    QString argument;   // everything between the name and the ")" (":" included)
    qsizetype end = 0;  // the position after the ")"
    bool closed = false;
};

// The macro that starts at pos, where the text holds "$(": kind MACRO_NONE when no name
// matches (the text is then plain), closed false when no ")" follows.
sTemplateMacro ScanTemplateMacro(QStringView text, qsizetype pos);

// The macro name or question of an argument: the text after its leading ':'; false when the
// argument does not start with one.
bool MacroArgumentName(const QString& argument, QString& name);

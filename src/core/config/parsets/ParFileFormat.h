#pragma once
// The tags and column heads of parameter files: the current seven-column form, the older
// five-column forms and the ANSI report form that earlier versions wrote.
#include <QLatin1StringView>
#include <QStringList>

inline constexpr QLatin1StringView PARFILE_TAG(QLatin1StringView("Quorvalent Configuration File v002"));
inline constexpr QLatin1StringView PARFILE_TAG_V1(QLatin1StringView("Quorvalent Configuration File v001"));
inline constexpr QLatin1StringView PARFILE_TAG_UNTAGGED(QLatin1StringView("Quorval Configuration File"));
inline constexpr QLatin1StringView PARFILE_VERSION_LINE(QLatin1StringView("MatrixVersion"));
// The first line of the ANSI form: the German or the English report title.
inline constexpr QLatin1StringView PARFILE_ANSI_TITLES[] = {QLatin1StringView("Parameterprotokoll"),
                                                            QLatin1StringView("Parameter Report")};

// Columns of the two row forms, and where the fields stand.
constexpr int PARFILE_COLUMNS = 7;
constexpr int PARFILE_COLUMNS_V1 = 5;
enum EParFileColumn { PARCOL_COORDINATE = 0, PARCOL_NAME, PARCOL_VALUE, PARCOL_UNIT, PARCOL_MACRO, PARCOL_HEX, PARCOL_EXACT };

// The column heads of the current form in the user-interface language.
QStringList ParFileHeader();

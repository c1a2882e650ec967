/*
 * Joins the leading lines of a list and counts the rest: 12 lines give ten and a count of 2,
 * exactly 10 give no count.
 */
#include "core/util/BoxLines.h"

#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UtilTextIds.h"

#include <algorithm>

QString ListForBox(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines.first(std::min<qsizetype>(lines.size(), BOX_LIST_LINES)))
        text += line + QStringLiteral("\r\n");
    if (lines.size() > BOX_LIST_LINES)
        text += Sprintf(LoadLangString(IDS_BOX_MORE_LINES), static_cast<int>(lines.size() - BOX_LIST_LINES));
    return text;
}

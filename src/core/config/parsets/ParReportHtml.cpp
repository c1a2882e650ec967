// The parameter report as an HTML page: one table per group of coordinate letters, with
// page breaks placed by an estimate of the printed height. Every text from the meter or
// the catalogue is escaped, so a value cannot add markup to the page.
#include "core/config/parsets/ParProtCore.h"

#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/MbRegisterSet.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/ListsTextIds.h"
#include "core/util/textids/ParsetsTextIds.h"

#include <algorithm>

namespace {

// The estimate of printed heights, in centimetres.
constexpr double ROW_CM = 0.8;
constexpr double FIRST_GROUP_EXTRA_CM = 2.6;
constexpr double GROUP_GAP_CM = 2;
constexpr double NEW_PAGE_EXTRA_CM = 4.6;
constexpr double PAGE_CM = 27.5;

const QString HEAD = QStringLiteral("<html><head>\r\n"
                                    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\r\n"
                                    "</head><body>\r\n");
const QString TABLE = QStringLiteral("<table width=80% cellpadding=3 cellspacing=0 border=1>\r\n"
                                     "<colgroup><col width=15%><col width=35%><col width=40%><col width=10%></colgroup>\r\n");
const QString GROUP_END = QStringLiteral("</table></p>\r\n");

// A cell's text, escaped; an empty one keeps its cell drawn.
QString Cell(const QString& text)
{
    return QStringLiteral("<td>") + (text.isEmpty() ? QStringLiteral("&nbsp;") : text.toHtmlEscaped())
         + QStringLiteral("</td>");
}

// Where the next group starts, and how much of the page is used: a group that would not
// fit starts a new page.
class CPageEstimate
{
public:
    QString Opening(int rows)
    {
        const double group = (rows + 1) * ROW_CM;
        if (m_used == 0) {
            m_used = group + FIRST_GROUP_EXTRA_CM;
            return QStringLiteral("<p>\r\n");
        }
        if (m_used + GROUP_GAP_CM + group > PAGE_CM) {
            m_used = group + NEW_PAGE_EXTRA_CM;
            return QStringLiteral("<p style=\"page-break-before: always;\">\r\n");
        }
        m_used += GROUP_GAP_CM + group;
        return QStringLiteral("<br><p>\r\n");
    }

private:
    double m_used = 0;
};

} // namespace

bool CParProtCore::WriteHtml(const QString& fileName, bool parametersOnly)
{
    if (!meter)
        return false;
    const CMbRegisterSet set(id, meter->GetMaster());
    const std::vector<const Cusewert*> defs = Definitions(parametersOnly);
    QString html = HEAD;
    CPageEstimate pages;
    QString group;
    bool open = false;
    for (const Cusewert* def : defs) {
        const QString letters = def->GetCoordPrefix(meter);
        if (!open || letters != group) {
            if (open)
                html += GROUP_END;
            const auto rows = std::count_if(defs.begin(), defs.end(),
                                            [&](const Cusewert* d) { return d->GetCoordPrefix(meter) == letters; });
            html += pages.Opening(static_cast<int>(rows));
            html += QStringLiteral("<h3>") + Sprintf(LoadLangString(IDS_PAR_REPORT_GROUP), def->GetMenuName(meter)).toHtmlEscaped()
                  + QStringLiteral("</h3>\r\n");
            html += TABLE;
            html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>\r\n")
                        .arg(LoadLangString(IDS_COLUMN_COORDINATE).toHtmlEscaped(),
                             LoadLangString(IDS_COLUMN_NAME).toHtmlEscaped(),
                             LoadLangString(IDS_COLUMN_VALUE).toHtmlEscaped(),
                             LoadLangString(IDS_COLUMN_UNIT).toHtmlEscaped());
            group = letters;
            open = true;
        }
        QString value;
        Cusewert::ReadText(def, value, meter, &set);
        html += QStringLiteral("<tr>") + Cell(def->GetCoordinate()) + Cell(def->GetDisplayText(meter)) + Cell(value)
              + Cell(def->GetUnit(meter, &set)) + QStringLiteral("</tr>\r\n");
    }
    if (open)
        html += GROUP_END;
    html += QStringLiteral("</body></html>");

    return Save(fileName, html);
}

/*
 * Turns the stop that ended a template run into the message for the user.
 */
#include "core/config/templates/TemplateStop.h"

#include "core/platform/Format.h"
#include "core/util/FileSizeLimit.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/TemplatesTextIds.h"

// The arguments follow the order of the placeholders in the loaded texts, so a changed text must
// keep that order. The page message names no line, and the file size message tells only the limit.
QString TemplateStopMessage(const CTemplateStop& stop)
{
    switch (stop.kind) {
    case TEMPLATE_CANCELLED: break;
    case TEMPLATE_LINE_TOO_LONG:
        return Sprintf(LoadLangString(IDS_TEMPLATE_LINE_TOO_LONG), stop.line, stop.size, stop.limit);
    case TEMPLATE_TOO_MANY_PAGES: return Sprintf(LoadLangString(IDS_TEMPLATE_TOO_MANY_PAGES), stop.size, stop.limit);
    case TEMPLATE_TEXT_TOO_LONG:
        return Sprintf(LoadLangString(IDS_TEMPLATE_TEXT_TOO_LONG), stop.line, stop.size, stop.limit);
    case TEMPLATE_TOO_LARGE:
        return Sprintf(LoadLangString(IDS_TEMPLATE_TOO_LARGE), stop.line, FileSizeText(stop.limit));
    }
    return {};
}

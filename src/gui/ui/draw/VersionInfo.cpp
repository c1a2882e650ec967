#include "gui/ui/draw/VersionInfo.h"

#include "core/platform/Format.h"
#include "core/util/Version.h"
#include "gui/ui/draw/Drawing.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/ScreenDC.h"

namespace {

QString& PluginRevision()
{
    static QString revision;
    return revision;
}

} // namespace

void SetPluginRevision(const QString& revision) { PluginRevision() = revision; }

QString FormatVersionLine(const sVersionTexts& t)
{
    if (!t.pluginRevision.isEmpty())
        return Sprintf(u"Version %s   Revision %s  VectorParam-Revision %s", t.version, t.revision, t.pluginRevision);
    return Sprintf(u"Version %s   Revision %s", t.version, t.revision);
}

void CScreenDC::DrawVersionInfo()
{
    SelectStyle(0);
    // The + 1 turns Qt's inclusive right and bottom into exclusive edges: a 400 x 300 rectangle at
    // (0, 0) gives 12, 276, 400, 300.
    DrawText(*this, RectLTRB(m_rect.left() + 12, m_rect.bottom() + 1 - 24, m_rect.right() + 1, m_rect.bottom() + 1),
             DT_SINGLELINE, GetVersionInfoString(QString(), QStringLiteral("LegalCopyright")));
    SelectStyle(14);
    DrawText(*this, GetVersionTextRect(), DT_SINGLELINE,
             FormatVersionLine({GetModuleVersionText(), GetRevisionText(), PluginRevision()}));
}

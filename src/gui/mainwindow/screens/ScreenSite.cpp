/*
 * Paints the site's heading and up to two right-aligned information lines above a table that fills
 * the main area. The texts are fetched from the application object at each paint and not kept, so
 * a change of language or site data needs no more than a repaint.
 */
#include "gui/mainwindow/screens/ScreenSite.h"
#include "core/app/AppCore.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UiTextIds.h"
#include "gui/mainwindow/screens/Screens.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/UiStyle.h"
#include "gui/ui/dialogs/DlgBase.h"
#include "gui/widgets/site/WidgetSiteContent.h"

namespace {

// The client and location lines share the title band (50 pixels) at the panel's right.
constexpr int TITLE_BAND = 50;
constexpr int INFO_STYLE = 0;

} // namespace

CScreenSite::CScreenSite(QWidget* parent)
    : CScreen(false, parent)
    , m_content(new CWidgetSiteContent(this))
{
    SetCtrlId(m_content, IDC_SITE_CONTENT);
}

void CScreenSite::RecalcLayout() { PlaceMainControl(m_content, 0, false); }

void CScreenSite::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    FillBackground(dc);
    const CAppCore* app = AppCore();
    // A meter started from the command line may have no site name: the heading is then the
    // screen's name alone, as in the window title.
    const QString site = app ? app->GetSiteName() : QString();
    const QString screen = LoadLangString(ScreenNameId(SCREEN_SITE));
    DrawMainPanel(dc, site.isEmpty() ? screen : Sprintf(u"%s - %s", site, screen), false, false);
    if (!app)
        return;
    dc.SelectStyle(INFO_STYLE);
    // Spreads two lines over the band with three equal gaps. With a text height of 13 the gap is
    // (50 - 26) / 3 = 8: the client line runs from 18 to 31 and the location line from 39 to 52,
    // in a band from 10 to 60.
    const int h = MeasureText(QStringLiteral("I"), INFO_STYLE).height();
    const int a = (TITLE_BAND - 2 * h) / 3;
    const int right = width() - 20;
    const unsigned format = DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX;
    if (!app->GetSiteClient().isEmpty()) {
        const QString text = Sprintf(u"%s: %s", LoadLangString(IDS_SITE_CLIENT), app->GetSiteClient());
        DrawText(dc, RectLTRB(0, a + 10, right, a + 10 + h), format, text);
    }
    const QString location = app->GetSiteLocation(), country = app->GetSiteCountry();
    // One of the two is enough for the line; the comma appears just when both are there. The line
    // keeps its lower place even if the client line is missing.
    if (!location.isEmpty() || !country.isEmpty()) {
        const QString comma = !location.isEmpty() && !country.isEmpty() ? QStringLiteral(",") : QString();
        const QString text =
            Sprintf(u"%s: %s%s %s", LoadLangString(IDS_SITE_LOCATION), location, comma, country);
        DrawText(dc, RectLTRB(0, h + 2 * a + 10, right, 2 * h + 2 * a + 10), format, text);
    }
}

bool CScreenSite::OnAppMessage(CAppEvent& message)
{
    // Other messages are reported as not handled.
    if (message.message() != WM_APP_LANGUAGE_CHANGED && message.message() != WM_APP_SITE_INFO_CHANGED)
        return false;
    update();
    return true;
}

/*
 * Fills the dialog from its constructor, through OnInitDialog, and leaves the drawing to
 * PaintAboutPicture, which the splash uses too.
 */
#include "gui/app/DlgAbout.h"

#include "core/platform/Format.h"
#include "core/ui/images/PngCache.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/Md5.h"
#include "core/util/textids/UsersTextIds.h"
#include "gui/app/DlgSplashScreen.h"
#include "gui/ui/draw/Drawing.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

CDlgAbout::CDlgAbout(QWidget* parent, const QString& programFile)
    : CDlgBase(IDD, parent)
    , m_md5(new CEditTrans(this))
    , m_programFile(programFile.isEmpty() ? QCoreApplication::applicationFilePath() : programFile)
{
    SetCtrlId(m_md5, IDC_MD5);
    // OnInitDialog uses both m_md5 and m_programFile, so they must be set by now.
    OnInitDialog();
}

CDlgAbout::~CDlgAbout()
{
    ReleasePng(IDP_ABOUT);
}

bool CDlgAbout::OnInitDialog()
{
    CDlgBase::OnInitDialog();
    setWindowTitle(LoadLangString(IDS_ABOUT_CAPTION));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(GetPngSize(IDP_ABOUT));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    m_md5->setTextMargins(0, 0, 0, 0);
    const QRect versionRect = GetVersionTextRect();
    // Shifted left by the edit's TEXT_INSET of 3: a version text starting at x = 20 gives an edit
    // at 17, whose digest starts at 20 again.
    m_md5->setGeometry(versionRect.left() - 3, versionRect.top() + 13, versionRect.width(), 20);
    CMd5 md5;
    // When the file can't be digested, the edit stays empty.
    m_md5->setText(md5.DigestFile(m_programFile) ? Sprintf(LoadLangString(IDS_ABOUT_MD5), md5.GetDigest())
                                                 : QString());
    m_md5->setCursorPosition(0);
    return true;
}

void CDlgAbout::paintEvent(QPaintEvent*)
{
    PaintAboutPicture(this);
}

void CDlgAbout::mousePressEvent(QMouseEvent* e)
{
    // Takes the focus from the edit, whose focusOutEvent then has its area repainted.
    setFocus();
    CDlgBase::mousePressEvent(e);
}

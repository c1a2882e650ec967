/*
 * Shows the about picture as a fixed-size window with the MD5 digest of a program file laid over
 * it in white, selectable text. The constructor creates the text field first, because OnInitDialog
 * then sizes the window to the picture, places the field by the version text and fills in the
 * digest. The dialog paints the picture, and the field adds just its text and a translucent
 * selection.
 */
#include "app/DlgAbout.h"

#include "app/DlgSplashScreen.h"
#include "app/core/LangStrings.h"
#include "app/core/UserStringIds.h"
#include "platform/Format.h"
#include "ui/draw/Drawing.h"
#include "ui/images/PngCache.h"
#include "ui/images/PngIds.h"
#include "ui/style/UiStyle.h"
#include "util/Md5.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

constexpr int TEXT_STYLE = 14;

} // namespace

CEditTrans::CEditTrans(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    setFrame(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setFont(GetStyleFont(TEXT_STYLE));
}

// The base class is not asked to paint, so no background covers the picture behind the text.
void CEditTrans::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(Qt::white);
    const QMargins margins = textMargins();
    painter.drawText(rect().adjusted(margins.left(), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     text());
    if (hasSelectedText()) {
        // The selection shows as inverted text so that it can be copied knowingly.
        const int start = fontMetrics().horizontalAdvance(text().left(selectionStart())) + margins.left();
        const int width = fontMetrics().horizontalAdvance(selectedText());
        painter.fillRect(QRect(start, 0, width, height()), QColor(255, 255, 255, 96));
    }
}

void CEditTrans::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // The field has no background of its own, so the parent repaints this area to clear what was
    // drawn there.
    if (parentWidget())
        parentWidget()->update(geometry());
}

CDlgAbout::CDlgAbout(QWidget* parent, const QString& programFile)
    : CDlgBase(IDD, parent)
    , m_md5(new CEditTrans(this))
    , m_programFile(programFile.isEmpty() ? QCoreApplication::applicationFilePath() : programFile)
{
    m_md5->setObjectName(QStringLiteral("ctrl%1").arg(IDC_MD5));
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
    // Qt no longer erases the window before painting, so PaintAboutPicture has to cover all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The size must be set before the centring below, which uses rect().
    setFixedSize(GetPngSize(IDP_ABOUT));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    m_md5->setTextMargins(0, 0, 0, 0);
    const QRect versionRect = GetVersionTextRect();
    m_md5->setGeometry(versionRect.left() - 3, versionRect.top() + 13, versionRect.width(), 20);
    CMd5 md5;
    m_md5->setText(md5.DigestFile(m_programFile) ? Sprintf(LoadLangString(IDS_ABOUT_MD5), md5.GetDigest())
                                                 : QString());
    // setText leaves the cursor at the end, which can scroll a long text. Position 0 keeps it
    // unscrolled, as paintEvent expects when it draws from the left margin.
    m_md5->setCursorPosition(0);
    return true;
}

void CDlgAbout::paintEvent(QPaintEvent*)
{
    PaintAboutPicture(this);
}

void CDlgAbout::mousePressEvent(QMouseEvent* e)
{
    // A click on the picture takes the focus from the digest field and so triggers its
    // focusOutEvent.
    setFocus();
    CDlgBase::mousePressEvent(e);
}

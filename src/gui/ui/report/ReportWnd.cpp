#include "gui/ui/report/ReportWnd.h"

#include "gui/ui/dialogs/ApplicationName.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QCloseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextFrame>
#include <cmath>

namespace {
constexpr int kTwipsPerPixel = 15; // 1440 twips per inch at 96 pixels per inch
}

CReportWnd::CReportWnd() { setWindowFlags(Qt::Window); }

CReportWnd::~CReportWnd() = default;

int CReportWnd::TabStopTwips(float value) { return static_cast<int>(std::trunc(value * 562)); }

bool CReportWnd::Open(QWidget* parent, bool modal, int cx, int cy)
{
    // A window that exists stays as it is, with its one edit and its text.
    if (m_edit) {
        show();
        raise();
        activateWindow();
        return true;
    }
    setParent(parent, Qt::Window);
    m_modal = modal;
    resize(GetDialogTemplateSize(this, QSize(cx, cy)));
    setMinimumSize(kMinWidth, kMinHeight);
    if (modal)
        return true;
    if (!OnInitDialog())
        return false;
    show();
    return true;
}

int CReportWnd::DoModal()
{
    if (!m_edit && !OnInitDialog())
        return QDialog::Rejected;
    if (parentWidget())
        setWindowModality(Qt::WindowModal);
    return RunModal(*this);
}

bool CReportWnd::OnInitDialog()
{
    setWindowTitle(m_pendingTitle.isEmpty() ? ApplicationNameText() : m_pendingTitle);
    m_edit = new QTextEdit(this);
    m_edit->setObjectName(QStringLiteral("ctrl%1").arg(kEditId));
    m_edit->setReadOnly(true);
    m_edit->setLineWrapMode(m_wrapped ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    // A path or a number run has no blank to wrap at.
    m_edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_edit->setGeometry(rect());
    if (!m_pendingText.isEmpty()) {
        m_edit->textCursor().insertText(m_pendingText);
        m_pendingText.clear();
    }
    // Once the window is open, after what its owner writes at once, the caret and the view
    // go to the start, as after any sizing: the window opens at the top of its text.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_edit)
                m_edit->moveCursor(QTextCursor::Start);
        },
        Qt::QueuedConnection);
    return true;
}

void CReportWnd::SetTitle(const QString& title)
{
    if (m_edit)
        setWindowTitle(title);
    else
        m_pendingTitle = title;
}

void CReportWnd::Write(const QString& text)
{
    if (!m_edit) {
        m_pendingText += text;
        return;
    }
    // Inserted at the caret, which moves behind it: consecutive calls append in order.
    QTextCursor cursor = m_edit->textCursor();
    cursor.insertText(text);
    m_edit->setTextCursor(cursor);
}

QString CReportWnd::GetText() const { return m_edit ? m_edit->toPlainText() : m_pendingText; }

void CReportWnd::Clear()
{
    if (!m_edit) {
        m_pendingText.clear();
        return;
    }
    m_edit->clear();
    m_edit->verticalScrollBar()->setValue(0);
}

void CReportWnd::ScrollToTop()
{
    if (!m_edit)
        return;
    m_edit->moveCursor(QTextCursor::Start);
    m_edit->verticalScrollBar()->setValue(0);
    m_edit->viewport()->update();
}

bool CReportWnd::SetTextFont(const QFont& font)
{
    if (!m_edit)
        return false;
    m_edit->setFont(font);
    m_edit->document()->setDefaultFont(font);
    m_normal = m_edit->currentCharFormat();
    m_normal.setFont(font);
    m_normal.setFontWeight(QFont::Normal);
    m_bold = m_normal;
    m_bold.setFontWeight(QFont::Bold);
    return true;
}

bool CReportWnd::SetBold(bool on)
{
    if (!m_edit)
        return false;
    // Without a font of its own the formats come from the text's current one. (An empty
    // format is valid too: only a set weight tells that they were made.)
    if (!m_bold.hasProperty(QTextFormat::FontWeight)) {
        m_normal = m_edit->currentCharFormat();
        m_normal.setFontWeight(QFont::Normal);
        m_bold = m_normal;
        m_bold.setFontWeight(QFont::Bold);
    }
    m_edit->setCurrentCharFormat(on ? m_bold : m_normal);
    return true;
}

bool CReportWnd::SetMargins(int left, int right)
{
    if (!m_edit)
        return false;
    QTextFrame* root = m_edit->document()->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    format.setLeftMargin(left);
    format.setRightMargin(right);
    root->setFrameFormat(format);
    return true;
}

bool CReportWnd::SetTabStops(int count, const float* values)
{
    if (!m_edit || count < 0 || count > kMaxTabStops || (count > 0 && !values))
        return false;
    QList<QTextOption::Tab> tabs;
    for (int i = 0; i < count; ++i)
        tabs << QTextOption::Tab(static_cast<qreal>(TabStopTwips(values[i])) / kTwipsPerPixel, QTextOption::LeftTab);
    QTextCursor cursor = m_edit->textCursor();
    QTextBlockFormat format = cursor.blockFormat();
    format.setTabPositions(tabs);
    cursor.setBlockFormat(format);
    m_edit->setTextCursor(cursor);
    return true;
}

void CReportWnd::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (!m_edit)
        return;
    m_edit->setGeometry(rect());
    // After a resize by the user further text goes in at the top; the window's first
    // sizing when it opens leaves the caret behind the text.
    if (e->oldSize().isValid())
        m_edit->moveCursor(QTextCursor::Start);
}

void CReportWnd::closeEvent(QCloseEvent* e)
{
    if (m_modal) {
        e->ignore();
        done(QDialog::Accepted);
        return;
    }
    // A modeless window is destroyed; the object stays with its owner, and what is written
    // from now on waits for the next opening, as before the first.
    QDialog::closeEvent(e);
    delete m_edit;
    m_edit = nullptr;
    m_normal = QTextCharFormat();
    m_bold = QTextCharFormat();
}

#include "gui/ui/dialogs/SparkMessageBox.h"

#include "core/platform/MessageBox.h"
#include "core/platform/ThreadHandOver.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/UiFrameworkTextIds.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/dialogs/ApplicationName.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/style/UiStyle.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// A box asked for by a worker thread. The worker waits on its own lock for the answer; the
// request travels as an event of its own, marked as handed over, so that every byte the
// window thread reads was written before it was posted.
struct sBoxRequest
{
    QPointer<QObject> owner;
    unsigned type = 0;
    QString text;
    std::mutex lock;
    std::condition_variable answered;
    bool done = false;
    int result = IDCANCEL;

    void Answer(int value)
    {
        std::lock_guard guard(lock);
        if (done)
            return;
        result = value;
        done = true;
        answered.notify_all();
    }
};

class CBoxRequestEvent : public QEvent
{
public:
    static QEvent::Type Kind()
    {
        static const auto kind = static_cast<QEvent::Type>(QEvent::registerEventType());
        return kind;
    }
    // The event shares the request: the worker may leave with the answer while the event is
    // still being deleted.
    explicit CBoxRequestEvent(std::shared_ptr<sBoxRequest> request) : QEvent(Kind()), m_request(std::move(request)) {}
    // An event dropped unhandled (the program ends) still releases the worker, as cancelled.
    ~CBoxRequestEvent() override { m_request->Answer(IDCANCEL); }
    sBoxRequest& Request() const { return *m_request; }

private:
    std::shared_ptr<sBoxRequest> m_request;
};

class CBoxRequestReceiver : public QObject
{
public:
    using QObject::QObject;
    bool event(QEvent* e) override
    {
        MarkTakenOver(e);
        if (e->type() != CBoxRequestEvent::Kind())
            return QObject::event(e);
        sBoxRequest& request = static_cast<CBoxRequestEvent*>(e)->Request();
        request.Answer(CSparkMessageBox::Run(qobject_cast<QWidget*>(request.owner.data()), request.type, request.text));
        return true;
    }
};

int AskFromWorker(QObject* receiver, QObject* owner, unsigned type, const QString& text)
{
    auto request = std::make_shared<sBoxRequest>();
    request->owner = owner;
    request->type = type;
    request->text = text;
    auto* event = new CBoxRequestEvent(request);
    PostHandedOver(receiver, event);
    std::unique_lock guard(request->lock);
    request->answered.wait(guard, [&request] { return request->done; });
    return request->result;
}

std::function<void(CSparkMessageBox&)>& ShowHook()
{
    static std::function<void(CSparkMessageBox&)> hook;
    return hook;
}

constexpr int kButtonWidth = 88, kButtonHeight = 26, kButtonGap = 8;
constexpr int kMaxTextWidth = 560;
// What a box needs beside its text, in height: the frame's title bar and edges and the
// layout's margins.
constexpr int kFrameAllowance = 80;

// Lets a word wider than a line wrap (a long path would otherwise be cut off): after the
// marks that part a path or file name, and within a part that is still too wide. Other
// words keep their usual breaks, so "343.21" or "m/s" never split.
QString BreakLongWords(const QString& text, const QFontMetrics& fm, int width)
{
    constexpr QChar kBreak(0x200B); // zero-width space: a place where a line may break
    QString out, word;
    const auto flush = [&] {
        if (fm.horizontalAdvance(word) <= width) {
            out += word;
        } else {
            int run = 0;
            for (QChar c : word) {
                const int w = fm.horizontalAdvance(c);
                if (run > 0 && run + w > width && !c.isLowSurrogate()) {
                    out += kBreak;
                    run = 0;
                }
                out += c;
                run += w;
                if (QStringView(u"/\\_.-").contains(c)) {
                    out += kBreak;
                    run = 0;
                }
            }
        }
        word.clear();
    };
    for (QChar c : text) {
        if (c.isSpace()) {
            flush();
            out += c;
        } else {
            word += c;
        }
    }
    flush();
    return out;
}

QStyle::StandardPixmap IconOf(unsigned type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return QStyle::SP_MessageBoxCritical;
    case MB_ICONQUESTION: return QStyle::SP_MessageBoxQuestion;
    case MB_ICONWARNING: return QStyle::SP_MessageBoxWarning;
    case MB_ICONINFORMATION: return QStyle::SP_MessageBoxInformation;
    default: return QStyle::SP_CustomBase;
    }
}

} // namespace

QList<int> CSparkMessageBox::ButtonIds(unsigned type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

QString CSparkMessageBox::ButtonText(int id)
{
    switch (id) {
    case IDOK: return LoadLangString(IDS_OK);
    case IDCANCEL: return LoadLangString(IDS_CANCEL);
    // The one box with Abort is that of a failed write in a sequence: Abort ends the
    // sequence, and must not read as the Cancel of the window behind it.
    case IDABORT: return LoadLangString(IDS_UI_STOP_WRITING);
    case IDRETRY: return LoadLangString(IDS_UI_RETRY);
    case IDIGNORE: return LoadLangString(IDS_UI_IGNORE);
    case IDYES: return LoadLangString(IDS_UI_YES);
    case IDNO: return LoadLangString(IDS_UI_NO);
    default: return QString();
    }
}

CSparkMessageBox::CSparkMessageBox(QWidget* owner, unsigned type, const QString& text)
    : QDialog(owner), m_owner(owner), m_type(type), m_text(text), m_label(new QLabel(this))
{
    setWindowTitle(ApplicationNameText());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_label->setObjectName(QStringLiteral("messageText"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setFont(GetStyleFont(0));
    m_label->setMaximumWidth(kMaxTextWidth);
    m_label->setText(BreakLongWords(text, m_label->fontMetrics(), kMaxTextWidth));
    // The box widens with its text up to the widest line it allows before lines wrap, so
    // that a path which fits one line is not broken in the middle.
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, m_label->fontMetrics().horizontalAdvance(line));
    m_label->setMinimumWidth(std::min(widest + 1, kMaxTextWidth));
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, ToQColor(CLR_TEXT));
    m_label->setPalette(pal);

    auto* top = new QHBoxLayout;
    if (IconOf(type) != QStyle::SP_CustomBase) {
        auto* icon = new QLabel(this);
        icon->setPixmap(style()->standardIcon(IconOf(type)).pixmap(32, 32));
        icon->setAlignment(Qt::AlignTop);
        top->addWidget(icon);
    }
    top->addWidget(TextArea(owner), 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addSpacing(kButtonHeight + 2 * kButtonGap);

    const QList<int> ids = ButtonIds(type);
    for (int id : ids) {
        auto* button = new CSparkButton(ButtonText(id), this);
        button->setProperty("buttonId", id);
        // A text wider than the usual button widens its button rather than being cut.
        const int textWidth = button->fontMetrics().horizontalAdvance(button->text()) + 2 * kButtonGap;
        button->setFixedSize(std::max(kButtonWidth, textWidth), kButtonHeight);
        connect(button, &QPushButton::clicked, this, [this, id] { done(id); });
        m_buttons.append(button);
    }
    // The Cancel button takes the focus; otherwise the default button of the type.
    CSparkButton* focus = GetButton(IDCANCEL);
    if (!focus) {
        const int def = static_cast<int>((type & MB_DEFMASK) >> 8);
        focus = m_buttons.value(qMin(def, static_cast<int>(m_buttons.size()) - 1));
    }
    if (focus) {
        focus->setDefault(true);
        focus->setFocus();
    }
    setMinimumWidth(ButtonsWidth() + kButtonGap + 40);
}

int CSparkMessageBox::ButtonsWidth() const
{
    int total = 0;
    for (const CSparkButton* b : m_buttons)
        total += b->width() + kButtonGap;
    return total - kButtonGap;
}

QWidget* CSparkMessageBox::TextArea(QWidget* owner)
{
    // A text taller than the screen leaves room for the buttons: it scrolls instead.
    const QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return m_label;
    const int room = screen->availableGeometry().height() - kButtonHeight - 2 * kButtonGap - kFrameAllowance;
    if (m_label->heightForWidth(m_label->minimumWidth()) <= room)
        return m_label;
    auto* area = new QScrollArea(this);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setWidget(m_label);
    // The box's own background shows through.
    area->viewport()->setAutoFillBackground(false);
    m_label->setAutoFillBackground(false);
    area->setFixedHeight(room);
    area->setMinimumWidth(m_label->minimumWidth() + area->verticalScrollBar()->sizeHint().width());
    return area;
}

QString CSparkMessageBox::GetText() const { return m_text; }

CSparkButton* CSparkMessageBox::GetButton(int id) const
{
    for (CSparkButton* b : m_buttons)
        if (b->property("buttonId").toInt() == id)
            return b;
    return nullptr;
}

void CSparkMessageBox::CentreButtons()
{
    int x = (width() - ButtonsWidth()) / 2;
    const int y = height() - kButtonHeight - kButtonGap - 4;
    for (CSparkButton* b : m_buttons) {
        b->move(x, y);
        x += b->width() + kButtonGap;
    }
}

void CSparkMessageBox::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    adjustSize();
    CentreButtons();
    if (CSparkButton* cancel = GetButton(IDCANCEL))
        cancel->setFocus();
}

void CSparkMessageBox::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    CentreButtons();
}

void CSparkMessageBox::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    dc.FillSolidRect(rect(), CLR_BACK);
}

void CSparkMessageBox::reject() { done(IDCANCEL); }

void CSparkMessageBox::SetShowHook(std::function<void(CSparkMessageBox&)> hook) { ShowHook() = std::move(hook); }

int CSparkMessageBox::Run(QWidget* owner, unsigned type, const QString& text)
{
    // A box without an owner belongs to the modal dialog that is open, if any: beside it,
    // the dialog would block the box, and the user's answer would go to the dialog instead.
    if (!owner)
        owner = QApplication::activeModalWidget();
    QPointer<CSparkMessageBox> box = new CSparkMessageBox(owner, type, text);
    // A box without an owner is no modal window, yet what asked waits for it all the same.
    const CModalWait wait(box);
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    int result = IDCANCEL;
    if (owner) {
        box->setWindowModality(Qt::WindowModal);
    } else {
        box->setWindowModality(Qt::NonModal);
    }
    QEventLoop loop;
    connect(box, &QDialog::finished, &loop, [&](int r) {
        result = r;
        loop.quit();
    });
    // An owner destroyed while its box is open takes the box along: the caller gets the
    // cancelling answer instead of waiting for ever.
    connect(box, &QObject::destroyed, &loop, &QEventLoop::quit);
    box->show();
    if (ShowHook())
        ShowHook()(*box);
    if (box && box->isVisible())
        loop.exec();
    delete box;
    return result;
}

void InstallSparkMessageBox()
{
    // One receiver per application, on the user-interface thread that installs the boxes.
    static QPointer<QObject> receiver;
    if (!receiver && QCoreApplication::instance())
        receiver = new CBoxRequestReceiver(QCoreApplication::instance());
    SetMessageBoxPresenter([](QObject* owner, unsigned type, const QString& text) {
        QCoreApplication* app = QCoreApplication::instance();
        if (app && QThread::currentThread() != app->thread()) {
            // Windows live on the user-interface thread: it shows the box, and the worker
            // waits for the answer. (So the user-interface thread must never wait for a
            // worker that may be asking.)
            return receiver ? AskFromWorker(receiver, owner, type, text) : IDCANCEL;
        }
        return CSparkMessageBox::Run(qobject_cast<QWidget*>(owner), type, text);
    });
}

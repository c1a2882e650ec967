// A test's hand inside the program, preloaded into it (LD_PRELOAD): what a user or a library
// does on the program's own user-interface thread once the main window is up (and the file
// QV_TEST_HAND_WHEN names exists, when it names one), chosen by QV_TEST_HAND. Only this
// library reads them.
//   menu=Tools/Workflows/Commissioning  opens the menus along the path, as a user does, and
//                                       chooses the last item; then reports the window that
//                                       came and when its browser pane shows a page
//   exit=3                              calls exit(3), as a library that gives up does
//   click=Auswählen                     clicks the button of that text in the first modal
//                                       window of the start that has one (the site selector),
//                                       before any main window shows; a name being typed
//                                       there is taken with Return first
// What it saw and did goes to the standard error, each line starting "hand:".
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

constexpr int POLL_MS = 50;

void Say(const QString& text)
{
    std::fprintf(stderr, "hand: %s\n", qUtf8Printable(text));
    std::fflush(stderr);
}

// Calls step every POLL_MS until it returns true.
void Poll(const std::function<bool()>& step)
{
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step] {
        if (!step())
            return;
        timer->stop();
        timer->deleteLater();
    });
    timer->start(POLL_MS);
}

QMainWindow* ShownMainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<QMainWindow*>(widget);
        if (window && window->isVisible() && window->menuWidget())
            return window;
    }
    return nullptr;
}

QMenu* Submenu(const QList<QAction*>& actions, const QString& title)
{
    for (QAction* action : actions) {
        if (action->menu() && action->text().remove(u'&') == title)
            return action->menu();
    }
    return nullptr;
}

// The menu bar's path down to its last item; the menus open as they do for a user, which
// fills those the program builds when they open.
bool ChooseFromMenu(QMainWindow* window, const QStringList& path)
{
    auto* bar = qobject_cast<QMenuBar*>(window->menuWidget());
    QList<QAction*> actions = bar ? bar->actions() : QList<QAction*>();
    QList<QMenu*> opened;
    for (qsizetype i = 0; i + 1 < path.size(); ++i) {
        QMenu* menu = Submenu(actions, path[i]);
        if (!menu) {
            Say(QStringLiteral("no menu %1").arg(path[i]));
            return false;
        }
        menu->popup(window->geometry().center());
        opened.prepend(menu);
        actions = menu->actions();
    }
    for (QMenu* menu : opened)
        menu->hide();
    for (QAction* action : actions) {
        if (action->text().remove(u'&') == path.last()) {
            Say(QStringLiteral("chose %1").arg(path.join(u'/')));
            action->trigger();
            return true;
        }
    }
    Say(QStringLiteral("no item %1").arg(path.last()));
    return false;
}

// A shown top-level window other than those listed.
QWidget* NewWindow(const QWidgetList& before)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->isWindow() && !qobject_cast<QMenu*>(widget) && !before.contains(widget))
            return widget;
    }
    return nullptr;
}

// Whether the window's browser pane shows more than its background.
bool PaneShowsAPage(QWidget* window)
{
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (!child->inherits("QWebEngineView") || !child->isVisible())
            continue;
        const QImage image = child->grab().toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != image.pixel(0, 0))
                    return true;
            }
        }
    }
    return false;
}

void ReportWhatCame(const QWidgetList& before)
{
    Poll([before] {
        QWidget* window = NewWindow(before);
        if (!window)
            return false;
        Say(QStringLiteral("window %1").arg(window->windowTitle()));
        Poll([window = QPointer<QWidget>(window)] {
            if (!window)
                return true;
            if (!PaneShowsAPage(window))
                return false;
            Say(QStringLiteral("page shown"));
            return true;
        });
        return true;
    });
}

// Clicks the button of the text in the modal window; false while there is none.
bool Click(const QString& text)
{
    QWidget* window = QApplication::activeModalWidget();
    if (!window || !window->isVisible())
        return false;
    // A name being typed (the site selector's first site) is taken first, with Return.
    for (QLineEdit* editor : window->findChildren<QLineEdit*>()) {
        if (!editor->isVisible())
            continue;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &press);
        return false;
    }
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->isVisible() && button->text().remove(u'&') == text) {
            Say(QStringLiteral("clicked %1").arg(text));
            button->click();
            return true;
        }
    }
    return false;
}

void Act(const QString& hand)
{
    const QString what = hand.section(u'=', 0, 0);
    const QString argument = hand.section(u'=', 1);
    if (what == QLatin1String("menu")) {
        const QWidgetList before = QApplication::topLevelWidgets();
        if (ChooseFromMenu(ShownMainWindow(), argument.split(u'/')))
            ReportWhatCame(before);
    } else if (what == QLatin1String("exit")) {
        Say(QStringLiteral("exit %1").arg(argument));
        std::exit(argument.toInt());
    }
}

// Called as the application object is made.
void StartHand()
{
    const QString hand = qEnvironmentVariable("QV_TEST_HAND");
    const QString when = qEnvironmentVariable("QV_TEST_HAND_WHEN");
    if (hand.isEmpty() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (hand.startsWith(QLatin1String("click="))) {
        Poll([text = hand.section(u'=', 1)] { return Click(text); });
        return;
    }
    Poll([hand, when] {
        if (!ShownMainWindow() || (!when.isEmpty() && !QFile::exists(when)))
            return false;
        Act(hand);
        return true;
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartHand)

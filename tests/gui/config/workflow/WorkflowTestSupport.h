#pragma once
// Workflow windows in the running program against the simulator: the program's start-up
// (site of two simulated meters), the help pane's document read through the isolated
// script world, and a local web server standing in for a remote page.
#include "core/config/workflow/WorkflowFile.h"
#include "core/meter/usm/Usm.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UiTextIds.h"
#include "gui/config/workflow/DlgWorkflow.h"
#include "gui/mainwindow/MyMenu.h"
#include "gui/mainwindow/ShotsFixture.h"
#include "gui/ui/browser/Browser.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebEngineScript>
#include <memory>
#include <optional>

// Serves one page to every request, on the loopback address.
class CLocalWebServer : public QTcpServer
{
public:
    explicit CLocalWebServer(const QByteArray& page) : m_page(page)
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_request += socket->readAll();
                    if (!m_request.contains("\r\n\r\n"))
                        return;
                    m_request.clear();
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                                  + QByteArray::number(m_page.size()) + "\r\nConnection: close\r\n\r\n" + m_page);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString Url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(serverPort()).arg(path); }

private:
    QByteArray m_page;
    QByteArray m_request;
};

class WorkflowProgram : public ProgramShots
{
protected:
    void SetUp() override
    {
        ProgramShots::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(WaitFor([] {
            return std::all_of(theApp.GetMeters().begin(), theApp.GetMeters().end(),
                               [](const CUSM* meter) { return meter->IsDataValid(); });
        })) << "the simulator's meters never answered";
    }

    void TearDown() override
    {
        for (CDlgWorkflow* window : Windows(false))
            delete window;
        ProgramShots::TearDown();
    }

    QString UserData(const QString& name) const { return theApp.GetUserDataDir() + '/' + name; }

    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }

    // The workflow windows on the screen (or all that still exist, closed ones included).
    static std::vector<CDlgWorkflow*> Windows(bool shownOnly = true)
    {
        std::vector<CDlgWorkflow*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<CDlgWorkflow*>(widget);
            if (window && (!shownOnly || window->isVisible()))
                windows.push_back(window);
        }
        return windows;
    }

    // The item of that title in the frame's "Workflows" menu (below "Tools") as it opens.
    QAction* WorkflowMenuItem(const QString& title)
    {
        QMenu* tools = m_frame->GetMenu()->GetMenu(IDS_MENU_TOOLS);
        if (!tools)
            return nullptr;
        emit tools->aboutToShow();
        for (QAction* entry : tools->actions()) {
            QMenu* workflows = entry->menu();
            if (!workflows || workflows->title() != LoadLangString(IDS_MENU_WORKFLOWS))
                continue;
            emit workflows->aboutToShow();
            for (QAction* action : workflows->actions())
                if (action->text() == title)
                    return action;
        }
        return nullptr;
    }

    // Opens the workflow of the menu's item; null when no window came.
    CDlgWorkflow* OpenFromMenu(const QString& title)
    {
        const std::vector<CDlgWorkflow*> before = Windows(false);
        QAction* item = WorkflowMenuItem(title);
        if (!item)
            return nullptr;
        item->trigger();
        std::vector<CDlgWorkflow*> added;
        for (CDlgWorkflow* window : Windows())
            if (std::find(before.begin(), before.end(), window) == before.end())
                added.push_back(window);
        if (added.size() != 1)
            return nullptr;
        // The window's layout settles once the event loop runs.
        CDlgWorkflow* window = added.front();
        EXPECT_TRUE(WaitFor([window] { return window->GetClient()->size() == window->size(); }));
        return window;
    }

    // The script's result in the page's isolated world, where the program's own script runs.
    static QVariant Js(CDlgWorkflow* window, const QString& script)
    {
        // Shared with the callback, which may come after a wait that gave up.
        auto result = std::make_shared<std::optional<QVariant>>();
        window->GetBrowser()->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                                    [result](const QVariant& v) { *result = v; });
        EXPECT_TRUE(WaitFor([result] { return result->has_value(); })) << script.toStdString();
        return result->value_or(QVariant());
    }
    static QString Text(CDlgWorkflow* window, const QString& selector)
    {
        return Js(window, QStringLiteral("(function(){var e=document.querySelector('%1');return e?e.textContent:'(none)';})()")
                              .arg(selector))
            .toString();
    }
    static QVariant Attribute(CDlgWorkflow* window, const QString& selector, const QString& name)
    {
        return Js(window, QStringLiteral("(function(){var e=document.querySelector('%1');return e?e.getAttribute('%2'):'(none)';})()")
                              .arg(selector, name));
    }
    // Sends a mouse event to the window's client, where the splitter lies.
    static void Mouse(CDlgWorkflow* window, QEvent::Type type, int y, Qt::MouseButtons buttons)
    {
        QWidget* client = window->GetClient();
        const QPointF at(300, y);
        QMouseEvent event(type, at, client->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(client, &event);
    }
    static void Drag(CDlgWorkflow* window, int from, int to)
    {
        Mouse(window, QEvent::MouseButtonPress, from, Qt::LeftButton);
        Mouse(window, QEvent::MouseMove, to, Qt::LeftButton);
        Mouse(window, QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    static void Click(CDlgWorkflow* window, const QString& selector)
    {
        Js(window, QStringLiteral("document.querySelector('%1').click(); true").arg(selector));
    }
    // A click of the mouse on the element, as a user makes it: the engine takes a script's
    // click for no gesture of the user and may hold back what it does.
    static void MouseClick(CDlgWorkflow* window, const QString& selector)
    {
        const QVariantList centre =
            Js(window, QStringLiteral("(function(){var r=document.querySelector('%1').getBoundingClientRect();"
                                      "return [r.left + r.width / 2, r.top + r.height / 2];})()")
                           .arg(selector))
                .toList();
        ASSERT_EQ(centre.size(), 2) << selector.toStdString();
        QWidget* view = window->GetBrowser()->focusProxy();
        ASSERT_NE(view, nullptr);
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(centre[0].toInt(), centre[1].toInt()));
    }
    // Waits until the shown page's elements are bound.
    static bool WaitForBindings(CDlgWorkflow* window)
    {
        return WaitFor([window] { return !window->GetBindings().Bindings().empty(); });
    }
    // A wait that gives up names what the element last read and what the pane showed then.
    static ::testing::AssertionResult WaitForText(CDlgWorkflow* window, const QString& selector,
                                                  const std::function<bool(const QString&)>& ok)
    {
        QString text;
        if (WaitFor([&] { return ok(text = Text(window, selector)); }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << selector.toStdString() << " read \"" << text.toStdString() << "\" on "
               << window->GetBrowser()->url().toString().left(80).toStdString() << " (screen "
               << window->GetCurrentScreen() << ", " << window->GetBindings().Bindings().size() << " bindings)";
    }

    // The window, with the help pane as the engine last drew it, saved to the gallery.
    void WindowShot(CDlgWorkflow* window, const QString& name)
    {
        QCoreApplication::processEvents();
        const QString path = Gallery().filePath(name + QStringLiteral(".png"));
        EXPECT_TRUE(window->grab().save(path)) << path.toStdString();
    }
};

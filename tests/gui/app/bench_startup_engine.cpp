// A peer of bench_startup: the bare window of bench_startup_hello in a program that links
// the browser engine and registers one URL scheme before the application object, as a
// program must that starts its engine with the window.
#include <QApplication>
#include <QLabel>
#include <QWebEngineUrlScheme>
#include <QWebEngineView>

int main(int argc, char** argv)
{
    QWebEngineUrlScheme scheme("peer");
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(scheme);
    QApplication app(argc, argv);
    // The widgets library of the engine stays linked as well.
    const QMetaObject& view = QWebEngineView::staticMetaObject;
    QLabel window(QString::fromLatin1(view.className()));
    window.setWindowTitle(QStringLiteral("engine window"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}

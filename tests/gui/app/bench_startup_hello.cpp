// The peer of bench_startup: a bare Qt widget window, started and shown.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("hello window"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}

// A peer of bench_startup: a bare Qt window with one label, started and shown.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Hello"));
    window.setWindowTitle(QStringLiteral("hello window"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}

// Renders the program's SVG picture sources to 8-bit RGBA PNG files at their own size.
// Usage: qv_pngrender <output folder> <file.svg>...
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <vector>

int main(int argc, char* argv[])
{
    // A build step needs no display.
    std::vector<char*> args(argv, argv + argc);
    char platform[] = "-platform";
    char offscreen[] = "offscreen";
    args.push_back(platform);
    args.push_back(offscreen);
    int count = static_cast<int>(args.size());
    QGuiApplication app(count, args.data());
    if (argc < 3) {
        std::fprintf(stderr, "usage: qv_pngrender <output folder> <file.svg>...\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        const QString source = QString::fromLocal8Bit(argv[i]);
        QSvgRenderer renderer(source);
        const QSize size = renderer.defaultSize();
        if (!renderer.isValid() || size.isEmpty()) {
            std::fprintf(stderr, "qv_pngrender: cannot read %s\n", argv[i]);
            ++failures;
            continue;
        }
        // ARGB32 keeps the alpha channel, so the file is always written as RGBA.
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter);
        }
        const QString target = out.filePath(QFileInfo(source).completeBaseName() + QStringLiteral(".png"));
        if (!image.save(target, "PNG")) {
            std::fprintf(stderr, "qv_pngrender: cannot write %s\n", qPrintable(target));
            ++failures;
        }
    }
    return failures ? 1 : 0;
}

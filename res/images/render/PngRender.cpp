// Renders the program's SVG picture sources at their own size: to 8-bit RGBA PNG files, or
// with --jpeg to JPEG files on white (pictures for documents).
// Usage: qv_pngrender [--jpeg] <output folder> <file.svg>...
#include <QByteArray>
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
    const bool jpeg = argc > 1 && QByteArray(argv[1]) == "--jpeg";
    const int first = jpeg ? 2 : 1;
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: qv_pngrender [--jpeg] <output folder> <file.svg>...\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[first]));
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    int failures = 0;
    for (int i = first + 1; i < argc; ++i) {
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
        image.fill(jpeg ? Qt::white : Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter);
        }
        const QString extension = jpeg ? QStringLiteral(".jpg") : QStringLiteral(".png");
        const QString target = out.filePath(QFileInfo(source).completeBaseName() + extension);
        if (!image.save(target, jpeg ? "JPEG" : "PNG")) {
            std::fprintf(stderr, "qv_pngrender: cannot write %s\n", qPrintable(target));
            ++failures;
        }
    }
    return failures ? 1 : 0;
}

// Build step for the program-folder data: turns a readable UTF-8 source into the code page
// the program reads, and scrambles catalogue version and overlay files; report templates
// become UTF-16LE after the byte-order mark FF FE (the code page is then ignored).
//   catgen scramble <code page> <source> <target>
//   catgen convert  <code page> <source> <target>
//   catgen utf16    <code page> <source> <target>
#include "core/meter/catalogue/Scramble.h"
#include "core/util/CodePage.h"

#include <QFile>
#include <QSaveFile>
#include <QStringEncoder>
#include <cstdio>

namespace {

int Write(const QByteArray& bytes, const char* path)
{
    QSaveFile target(QString::fromLocal8Bit(path));
    if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() || !target.commit()) {
        std::fprintf(stderr, "catgen: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: catgen scramble|convert|utf16 <code page> <source> <target>\n");
        return 2;
    }
    const QByteArray mode = argv[1];
    const int codePage = QByteArray(argv[2]).toInt();
    QFile source(QString::fromLocal8Bit(argv[3]));
    if ((mode != "scramble" && mode != "convert" && mode != "utf16") || !source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "catgen: cannot read %s\n", argv[3]);
        return 1;
    }
    const QString text = QString::fromUtf8(source.readAll());
    if (mode == "utf16")
        return Write(QByteArray("\xFF\xFE", 2) + QByteArray(QStringEncoder(QStringEncoder::Utf16LE).encode(text)), argv[4]);
    bool lacking = false;
    QByteArray bytes = WideToCodePage(text, codePage, '?', &lacking);
    // Every character must exist in the target code page; a '?' stand-in would go unnoticed.
    if (lacking || bytes.isEmpty() != text.isEmpty()) {
        std::fprintf(stderr, "catgen: %s does not fit code page %d\n", argv[3], codePage);
        return 1;
    }
    if (mode == "scramble")
        DescrambleVersionFile(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<size_t>(bytes.size()), kCatalogueKey);
    return Write(bytes, argv[4]);
}

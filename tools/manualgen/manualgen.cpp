// Writes the user manual as an A4 PDF from Markdown chapters, with Qt's own text layout and
// PDF writer, so the build needs no other document tool. Each chapter starts on a new page;
// pictures (paths relative to the chapter) are scaled down to the text width.
//
// Usage: manualgen OUT.pdf TITLE CHAPTER.md...
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The text width of an A4 page less the 2 cm margins on each side, in the document's
// units (pixels at 96 per inch).
constexpr double kTextWidth = (210.0 - 40.0) / 25.4 * 96.0;

bool Fail(const QString& text)
{
    std::fprintf(stderr, "manualgen: %s\n", qPrintable(text));
    return false;
}

// One chapter's Markdown with its pictures loaded and fitted into the text width.
bool AppendChapter(QTextDocument& manual, const QString& path, bool first)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("cannot read %1").arg(path));
    QTextDocument chapter;
    chapter.setDefaultFont(manual.defaultFont());
    chapter.setMarkdown(QString::fromUtf8(file.readAll()));

    // Formats change after the walk: a change splits the fragments being walked.
    struct sPicture
    {
        int position;
        int length;
        QTextImageFormat format;
    };
    std::vector<sPicture> pictures;
    const QString folder = QFileInfo(path).absolutePath();
    for (QTextBlock block = chapter.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            if (!format.isValid())
                continue;
            const QString source = folder + QLatin1Char('/') + format.name();
            const QImage image(source);
            if (image.isNull())
                return Fail(QStringLiteral("%1: cannot read picture %2").arg(path, source));
            // Screen pixels at their size on the screen, at most the text width.
            const double width = std::min(kTextWidth, double(image.width()));
            format.setName(source);
            format.setWidth(width);
            format.setHeight(width * image.height() / image.width());
            manual.addResource(QTextDocument::ImageResource, QUrl(source), image);
            pictures.push_back({fragment.position(), fragment.length(), format});
        }
    }
    for (const sPicture& picture : pictures) {
        QTextCursor cursor(&chapter);
        cursor.setPosition(picture.position);
        cursor.setPosition(picture.position + picture.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(picture.format);
    }

    QTextCursor end(&manual);
    end.movePosition(QTextCursor::End);
    if (!first) {
        end.insertBlock();
        QTextBlockFormat breakBefore = end.blockFormat();
        breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        end.setBlockFormat(breakBefore);
    }
    end.insertFragment(QTextDocumentFragment(&chapter));
    return true;
}

// The manual laid out on A4 pages, written beside OUT and renamed to it when complete.
bool WriteManual(const QString& out, const QString& title, const QStringList& chapters)
{
    QTextDocument manual;
    manual.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 10));
    for (qsizetype i = 0; i < chapters.size(); ++i)
        if (!AppendChapter(manual, chapters[i], i == 0))
            return false;
    // Tables with room around their texts and single rules between the cells.
    for (QTextFrame* frame : manual.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            QTextTableFormat format = table->format();
            format.setCellPadding(4);
            format.setCellSpacing(0);
            format.setBorderCollapse(true);
            table->setFormat(format);
        }
    }
    const QString part = out + QStringLiteral(".part");
    {
        QPdfWriter writer(part);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Quorvalent"));
        // The document's printing keeps 2 cm margins of its own and numbers the pages.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        manual.print(&writer);
    }
    QFile::remove(out);
    if (!QFile::rename(part, out))
        return Fail(QStringLiteral("cannot write %1").arg(out));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Fonts and layout need a platform; the build has no display.
    std::vector<char*> args(argv, argv + argc);
    char platform[] = "-platform";
    char offscreen[] = "offscreen";
    args.insert(args.begin() + 1, {platform, offscreen});
    int count = static_cast<int>(args.size());
    QGuiApplication app(count, args.data());
    const QStringList arguments = app.arguments();
    if (arguments.size() < 4) {
        Fail(QStringLiteral("usage: manualgen OUT.pdf TITLE CHAPTER.md..."));
        return 2;
    }
    return WriteManual(arguments[1], arguments[2], arguments.mid(3)) ? 0 : 1;
}

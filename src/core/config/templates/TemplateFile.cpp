#include "core/config/templates/TemplateFile.h"

#include "core/util/CodePage.h"
#include "core/util/FileUtils.h"
#include "core/util/TextFile.h"

#include <QFile>

bool ReadTemplateLines(const QString& path, QStringList& lines, sReadRefusal* refusal)
{
    CReadableFile file(path);
    if (!OpenFileToRead(file, TEMPLATE_FILE_MAX_BYTES, refusal))
        return false;
    ReadTemplateLines(file, lines);
    return true;
}

void ReadTemplateLines(QIODevice& device, QStringList& lines)
{
    QString text;
    if (ReadUtf16Bom(device))
        ReadUtf16File(device, text);
    else if (device.size() > 0)
        ReadTextFileCp(device, text, CP_ACP);
    lines = text.split(u'\n');
    // The last line feed ends the last line; it does not start another.
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
}

QStringList KeptTemplateLines(const QStringList& lines)
{
    QStringList kept;
    for (const QString& line : lines) {
        qsizetype end = line.size();
        while (end > 0 && line[end - 1].isSpace())
            --end;
        if (end > 0)
            kept.append(line.left(end));
    }
    return kept;
}

namespace {

bool WriteTemplate(const QString& path, const QStringList& lines, QString* error)
{
    QString text;
    for (const QString& line : lines)
        text += line + u'\n';
    return SaveUtf16File(path, text, error);
}

} // namespace

bool SaveTemplateFile(CActPass<EAct::ReportEditor>, const QString& path, const QStringList& lines, QString* error)
{
    return WriteTemplate(path, lines, error);
}

bool SaveTemporaryTemplate(const QStringList& lines, QString* path, QString* error)
{
    *path = MakeTempFileName(QStringLiteral("rpr"));
    return !path->isEmpty() && WriteTemplate(*path, lines, error);
}

#include "core/config/curvecorr/PointFile.h"

#include "core/platform/Format.h"
#include "core/util/CodePage.h"
#include "core/util/FileSizeLimit.h"
#include "core/util/LangStrings.h"
#include "core/util/Scan.h"
#include "core/util/TextFile.h"
#include "core/util/textids/CatalogueTextIds.h"
#include "core/util/textids/CurvecorrTextIds.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace {

enum EFlowUnit { UNIT_M3H, UNIT_ACFH, UNIT_INPUT };

struct sLineForm
{
    QStringView unit; // the literal after the flow; empty: none
    EFlowUnit kind;
};

// Tried in this order.
constexpr sLineForm LINE_FORMS[] = {{u"m3/h;", UNIT_M3H}, {u"acfh;", UNIT_ACFH}, {u";", UNIT_INPUT}};

// The first two bytes of UTF-16 without the mark the program writes: the big-endian mark, or
// a character of the ASCII range with its zero byte before or after it.
bool IsOtherUtf16(QByteArrayView head)
{
    if (head == QByteArrayView("\xFE\xFF"))
        return true;
    return head.size() == 2 && (head[0] == '\0') != (head[1] == '\0');
}

bool Acceptable(double value)
{
    return std::isfinite(value) && std::fabs(value) <= POINT_FILE_MAX_VALUE;
}

// "%lf unit%lf" with only white space left over.
bool ScanForm(QStringView line, const sLineForm& form, double& flow, double& error)
{
    CScanner scan(line);
    if (!scan.Double(flow))
        return false;
    if (form.kind != UNIT_INPUT)
        scan.SkipSpace();
    for (QChar c : form.unit) {
        if (!scan.Literal(c))
            return false;
    }
    if (!scan.Double(error))
        return false;
    scan.SkipSpace();
    return scan.AtEnd();
}

bool ParseLine(QStringView line, bool inputAcfh, sMp& point)
{
    for (const sLineForm& form : LINE_FORMS) {
        double flow = 0, error = 0;
        if (!ScanForm(line, form, flow, error))
            continue;
        const bool acfh = form.kind == UNIT_ACFH || (form.kind == UNIT_INPUT && inputAcfh);
        point = acfh ? PointFromAcfh(flow, error) : PointFromM3h(flow, error);
        return Acceptable(point.qm3h) && Acceptable(point.qacfh) && Acceptable(point.e);
    }
    return false;
}

} // namespace

EPointText LoadPointsText(QString text, bool inputAcfh, CMpArr& points)
{
    if (text.isEmpty())
        return EPointText::Empty;
    // The scanner reads the C form: either separator becomes the point.
    text.replace(u',', u'.');
    text.replace(u'\t', u';');
    CMpArr read;
    qsizetype start = 0;
    for (qsizetype end = text.indexOf(u'\n'); end >= 0; start = end + 1, end = text.indexOf(u'\n', start)) {
        QStringView line = QStringView(text).sliced(start, end - start);
        if (line.endsWith(u'\r'))
            line.chop(1);
        sMp point;
        if (!ParseLine(line, inputAcfh, point))
            return EPointText::Invalid;
        read.push_back(point);
    }
    // Every line the program writes ends with LF: a file that does not was cut, and the
    // points after the cut are missing.
    if (start < text.size())
        return EPointText::EndsInsideLine;
    SortByFlow(read);
    points = std::move(read);
    return EPointText::Read;
}

QString BuildPointFileText(const CMpArr& points, bool inputAcfh)
{
    QString text;
    for (const sMp& point : points)
        text += inputAcfh ? Sprintf(u"%g acfh;%g\n", point.qacfh, point.e) : Sprintf(u"%g m3/h;%g\n", point.qm3h, point.e);
    return text;
}

EPointText ReadPointFile(const QString& path, QString& text, sReadRefusal* refusal)
{
    CReadableFile file(path);
    sReadRefusal why;
    if (!OpenFileToRead(file, POINT_FILE_MAX_BYTES, &why)) {
        text.clear();
        if (refusal)
            *refusal = why;
        return why.kind == EReadRefusal::TooLarge ? EPointText::TooLarge : EPointText::Unreadable;
    }
    return ReadPointText(file, text);
}

EPointText ReadPointText(QIODevice& device, QString& text)
{
    text.clear();
    const qint64 size = device.size();
    if (size == 0)
        return EPointText::Read;
    if (size > POINT_FILE_MAX_BYTES)
        return EPointText::TooLarge;
    if (IsOtherUtf16(device.peek(2)))
        return EPointText::OtherEncoding;
    ETextRead read = ETextRead::Read;
    if (ReadUtf16Bom(device)) {
        // A cut inside a character leaves a lone byte, which reads as the replacement character.
        const bool halfCharacter = (device.size() - device.pos()) % 2 != 0;
        read = ReadUtf16File(device, text);
        if (halfCharacter)
            text += QChar(QChar::ReplacementCharacter);
    } else {
        read = ReadTextFileCp(device, text, CP_ACP);
    }
    if (read == ETextRead::Read)
        return EPointText::Read;
    text.clear();
    return read == ETextRead::Damaged ? EPointText::Damaged : EPointText::Unreadable;
}

QString RefusedPointFileMessage(EPointText result, const QString& path)
{
    switch (result) {
    case EPointText::Empty: return Sprintf(LoadLangString(IDS_KK_NO_POINTS), path);
    case EPointText::EndsInsideLine: return Sprintf(LoadLangString(IDS_KK_FILE_CUT), path);
    case EPointText::TooLarge: return FileTooLargeMessage(path, QFileInfo(path).size(), POINT_FILE_MAX_BYTES);
    case EPointText::OtherEncoding: return Sprintf(LoadLangString(IDS_KK_FILE_OTHER_ENCODING), path);
    case EPointText::Damaged: return Sprintf(LoadLangString(IDS_KK_FILE_DAMAGED), path);
    default: return Sprintf(LoadLangString(IDS_FILE_INVALID), path);
    }
}

bool SavePointFile(const QString& path, const QString& text, QString* error)
{
    return SaveUtf16File(path, text, error);
}

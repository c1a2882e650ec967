#include "core/config/curvecorr/PointFile.h"

#include "core/platform/Format.h"
#include "core/util/CodePage.h"
#include "core/util/Scan.h"
#include "core/util/TextFile.h"

#include <QFile>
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

bool ReadPointFile(const QString& path, QString& text)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && ReadPointText(file, text);
}

bool ReadPointText(QIODevice& device, QString& text)
{
    text.clear();
    if (device.size() == 0)
        return true;
    if (ReadUtf16Bom(device)) {
        // A cut inside a character leaves a lone byte, which reads as the replacement character.
        const bool halfCharacter = (device.size() - device.pos()) % 2 != 0;
        if (!ReadUtf16File(device, text))
            return false;
        if (halfCharacter)
            text += QChar(QChar::ReplacementCharacter);
        return true;
    }
    return ReadTextFileCp(device, text, CP_ACP);
}

bool SavePointFile(const QString& path, const QString& text, QString* error)
{
    return SaveUtf16File(path, text, error);
}

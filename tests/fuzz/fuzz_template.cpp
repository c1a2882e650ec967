// Reads arbitrary bytes as a report template and runs it on a sink that only checks what it
// is given: every line is an item or an invalid one, macros end or make their line invalid,
// questions are asked once, every position stays a number, what is drawn starts across
// the page and has a size the page can hold, no text is longer than the PDF library draws,
// and the pages drawn are the pages counted before the run.
#include "core/config/templates/TemplateFile.h"
#include "core/config/templates/TemplateRenderer.h"

#include <QBuffer>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class CCheckingSink : public CTemplateSink
{
public:
    qint64 pages = 1;
    int drawn = 0;

    void NewPage() override
    {
        ++pages;
        ++drawn;
    }
    void Text(double x, double y, double size, const QString& text) override
    {
        ++drawn;
        Check(x, y, size);
        if (size <= 0 || text.toUtf8().size() > CTemplateRenderer::MAX_TEXT_BYTES)
            std::abort();
    }
    bool ImageFile(const QString&, double x, double y, double height) override
    {
        ++drawn;
        Check(x, y, height);
        return false;
    }
    bool ProgramPicture(int, double x, double y, double height) override
    {
        ++drawn;
        Check(x, y, height);
        return true;
    }

private:
    static void Check(double x, double y, double size)
    {
        constexpr double CM = CTemplateRenderer::POINTS_PER_CM;
        if (!std::isfinite(y) || !(x >= 0 && x <= CTemplateRenderer::PAGE_WIDTH_CM * CM)
            || !(size >= 0 && size <= CTemplateRenderer::PAGE_HEIGHT_CM * CM))
            std::abort();
    }
};

class CValues : public CTemplateValues
{
public:
    ETemplateValue Text(ETemplateMacro, const QString& macro, QString& text) override
    {
        text = macro;
        return Found(macro);
    }
    ETemplateValue StandardLine(const QString& macro, std::array<QString, 4>& texts) override
    {
        texts = {macro, macro, macro, macro};
        return Found(macro);
    }

private:
    // A value without data is drawn too.
    static ETemplateValue Found(const QString& macro)
    {
        return macro == u"Cm" ? TPL_VALUE_FILLED : macro == u"Cx" ? TPL_VALUE_NO_DATA : TPL_VALUE_UNKNOWN;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QStringList lines;
    ReadTemplateLines(device, lines);
    const QStringList kept = KeptTemplateLines(lines);
    std::vector<CAskField> questions = CollectTemplateQuestions(kept);
    for (std::size_t i = 0; i < questions.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (questions[i].prompt == questions[j].prompt || questions[i].ctrlId <= questions[j].ctrlId)
                std::abort();
        }
    }
    CCheckingSink sink;
    CValues values;
    CTemplateRenderer renderer(sink, values, questions);
    try {
        renderer.Run(kept);
    } catch (const CTemplateStop& stop) {
        // Nothing cancels without a progress; a line too long and too many pages are found
        // before anything is drawn.
        const bool beforeDrawing = stop.kind == TEMPLATE_LINE_TOO_LONG || stop.kind == TEMPLATE_TOO_MANY_PAGES;
        if (stop.kind == TEMPLATE_CANCELLED || (beforeDrawing && sink.drawn != 0))
            std::abort();
        return 0;
    }
    if (!renderer.MissingValues().isEmpty() && !renderer.MissingValues().endsWith(u'\n'))
        std::abort();
    if (sink.pages != CTemplateRenderer::PageCount(kept, CTemplateRenderer::SAMPLE_ROWS))
        std::abort();
    return 0;
}

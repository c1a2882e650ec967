// Reads arbitrary bytes as a report template and runs it on a sink that only checks what it
// is given: every line is an item or an invalid one, macros end or make their line invalid,
// questions are asked once, every position stays a number, and what is drawn starts across
// the page and has a size the page can hold.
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
    void NewPage() override {}
    void Text(double x, double y, double size, const QString&) override
    {
        Check(x, y, size);
        if (size <= 0)
            std::abort();
    }
    bool ImageFile(const QString&, double x, double y, double height) override
    {
        Check(x, y, height);
        return false;
    }
    bool ProgramPicture(int, double x, double y, double height) override
    {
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
    renderer.Run(kept);
    if (!renderer.MissingValues().isEmpty() && !renderer.MissingValues().endsWith(u'\n'))
        std::abort();
    return 0;
}

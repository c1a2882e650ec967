#include "core/config/templates/TemplatePdf.h"

#include "core/config/templates/TemplateRenderer.h"
#include "core/pdf/PdfError.h"
#include "core/pdf/PdfOutput.h"

namespace {

const QString FONT_FACE = QStringLiteral("Arial");
// The size a new page's font starts with.
constexpr double PAGE_FONT_MM = 6;
constexpr COLORREF PICTURE_BACKGROUND = 0xFFFFFF;

} // namespace

CTemplatePdfSink::CTemplatePdfSink(CPdfDocument& document)
    : m_document(document), m_font(document.AddTrueTypeFont(FONT_FACE, false))
{
    OpenPage();
}

CTemplatePdfSink::~CTemplatePdfSink() = default;

void CTemplatePdfSink::OpenPage()
{
    m_canvas = std::make_unique<CPdfCanvas>(m_document, m_document.AppendStandardPage(PDF_PORTRAIT));
    m_canvas->SelectFont(m_font, PAGE_FONT_MM * PDF_POINTS_PER_MM);
}

void CTemplatePdfSink::Close()
{
    if (m_canvas)
        m_canvas->Close();
    m_canvas.reset();
}

void CTemplatePdfSink::NewPage()
{
    Close();
    OpenPage();
}

void CTemplatePdfSink::Text(double x, double y, double size, const QString& text)
{
    m_canvas->SelectFont(m_font, size);
    m_canvas->ShowText(x, y, 0, text);
}

void CTemplatePdfSink::Place(int image, double x, double y, double height)
{
    const sPdfImage& picture = m_document.Image(image);
    if (height <= 0)
        m_canvas->PlaceImage(image, x, y, picture.width, picture.height);
    else
        m_canvas->PlaceImage(image, x, y, picture.height > 0 ? height * picture.width / picture.height : 0, height);
}

bool CTemplatePdfSink::ImageFile(const QString& path, double x, double y, double height)
{
    int width = 0, pixels = 0;
    const int image = PdfAddImageFile(m_document, path, width, pixels);
    if (image == PDF_NO_IMAGE)
        return false;
    Place(image, x, y, height);
    return true;
}

bool CTemplatePdfSink::ProgramPicture(int pngId, double x, double y, double height)
{
    const int image = PdfAddPngResource(m_document, pngId, PICTURE_BACKGROUND);
    if (image == PDF_NO_IMAGE)
        return false;
    Place(image, x, y, height);
    return true;
}

sTemplatePdfResult WriteTemplatePdf(const QString& pdfPath, const sTemplatePdfInput& input, CTemplateValues& values)
{
    sTemplatePdfResult result;
    try {
        CPdfDocument document;
        CTemplatePdfSink sink(document);
        CTemplateRenderer renderer(sink, values, input.answers);
        renderer.curveWindow = input.curveWindow;
        renderer.imageFolder = input.imageFolder;
        renderer.Run(input.lines);
        sink.Close();
        PdfSaveToFile(document, pdfPath);
        result.missingValues = renderer.MissingValues();
        result.written = true;
    } catch (const CPdfError& e) {
        result.pdfError = e;
    }
    return result;
}

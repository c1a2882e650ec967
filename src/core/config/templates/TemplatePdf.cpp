/*
 * Renders a template into a PDF document in memory and saves it. WriteTemplatePdf joins the
 * document, the sink and a CTemplateRenderer; the renderer calls the sink for texts, pictures and
 * new pages, and the sink draws them on the canvas of the current page. Two maps let a repeated
 * picture reuse its image, and an estimated size ends a run that grows too large by an exception.
 * The last page must be closed before the document is saved.
 */
#include "core/config/templates/TemplatePdf.h"

#include "core/config/templates/TemplateRenderer.h"
#include "core/pdf/PdfError.h"
#include "core/pdf/PdfOutput.h"

#include <QFileInfo>

namespace {

const QString TEMPLATE_FONT_FACE = QStringLiteral("Arial");
// The size a new page's font starts with.
constexpr double PAGE_FONT_MM = 6;
constexpr COLORREF PICTURE_BACKGROUND = 0xFFFFFF;
// What the document grows by: a page's objects, a text's operators, and each character as
// the four hexadecimal digits of its glyph.
constexpr qint64 PAGE_BYTES = 512;
constexpr qint64 TEXT_BYTES = 64;
constexpr qint64 CHARACTER_BYTES = 4;
// A program picture's pixels: three bytes of colour each.
constexpr qint64 PIXEL_BYTES = 3;

} // namespace

// The font is added to the document once; every page's canvas selects it again through m_font.
CTemplatePdfSink::CTemplatePdfSink(CPdfDocument& document)
    : m_document(document), m_font(document.AddTrueTypeFont(TEMPLATE_FONT_FACE, false))
{
    OpenPage();
}

CTemplatePdfSink::~CTemplatePdfSink() = default;

void CTemplatePdfSink::Grow(qint64 bytes)
{
    // Checked before the sum is stored, so m_bytes never passes the limit; a sum equal to it is
    // still accepted.
    if (m_bytes + bytes > MAX_OUTPUT_BYTES)
        throw CTemplateStop(TEMPLATE_TOO_LARGE, m_bytes + bytes, MAX_OUTPUT_BYTES);
    m_bytes += bytes;
}

void CTemplatePdfSink::OpenPage()
{
    Grow(PAGE_BYTES);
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
    // OpenPage replaces m_canvas, so the old page has to be closed first.
    Close();
    OpenPage();
}

void CTemplatePdfSink::Text(double x, double y, double size, const QString& text)
{
    // Ten characters count as 64 + 4 * 10 = 104 bytes.
    Grow(TEXT_BYTES + CHARACTER_BYTES * text.size());
    m_canvas->SelectFont(m_font, size);
    m_canvas->ShowText(x, y, 0, text);
}

void CTemplatePdfSink::Place(int image, double x, double y, double height)
{
    // Without a height the pixels are taken as points, one for one. With one, the width keeps the
    // proportions: 720 x 540 pixels at height 300 become 400 wide. The product comes first and is
    // a double, so no integer division cuts it.
    const sPdfImage& picture = m_document.Image(image);
    if (height <= 0)
        m_canvas->PlaceImage(image, x, y, picture.width, picture.height);
    else
        m_canvas->PlaceImage(image, x, y, picture.height > 0 ? height * picture.width / picture.height : 0, height);
}

bool CTemplatePdfSink::ImageFile(const QString& path, double x, double y, double height)
{
    // One file however it is named; a name that names no file fails the same each time.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString key = canonical.isEmpty() ? path : canonical;
    auto it = m_files.find(key);
    if (it == m_files.end()) {
        // Counted before it is read: a picture that would make the report too large is not.
        Grow(PdfImageFileBytes(path));
        int width = 0, pixels = 0;
        // A failed load is stored as PDF_NO_IMAGE too, so the same name is not tried again.
        it = m_files.emplace(key, PdfAddImageFile(m_document, path, width, pixels)).first;
    }
    if (it->second == PDF_NO_IMAGE)
        return false;
    Place(it->second, x, y, height);
    return true;
}

bool CTemplatePdfSink::ProgramPicture(int pngId, double x, double y, double height)
{
    auto it = m_programPictures.find(pngId);
    if (it == m_programPictures.end()) {
        const int image = PdfAddPngResource(m_document, pngId, PICTURE_BACKGROUND);
        if (image != PDF_NO_IMAGE) {
            const sPdfImage& picture = m_document.Image(image);
            // Counted after embedding, because the size in pixels is known only then.
            Grow(qint64(picture.width) * picture.height * PIXEL_BYTES);
        }
        it = m_programPictures.emplace(pngId, image).first;
    }
    if (it->second == PDF_NO_IMAGE)
        return false;
    Place(it->second, x, y, height);
    return true;
}

sTemplatePdfResult WriteTemplatePdf(const QString& pdfPath, const sTemplatePdfInput& input, CTemplateValues& values)
{
    sTemplatePdfResult result;
    try {
        CPdfDocument document;
        // Declared after the document it refers to, so it is destroyed before it; the renderer in
        // turn goes before the sink.
        CTemplatePdfSink sink(document);
        CTemplateRenderer renderer(sink, values, input.answers);
        renderer.curveWindow = input.curveWindow;
        renderer.imageFolder = input.imageFolder;
        renderer.progress = input.progress;
        renderer.Run(input.lines);
        sink.Close();
        PdfSaveToFile(document, pdfPath);
        result.missingValues = renderer.MissingValues();
        // Set only after the save has returned, so any exception on the way leaves it false and
        // the missing values empty.
        result.written = true;
    } catch (const CPdfError& e) {
        result.pdfError = e;
    } catch (const CTemplateStop& stop) {
        result.stopped = TemplateStopMessage(stop);
        result.cancelled = stop.kind == TEMPLATE_CANCELLED;
    }
    return result;
}

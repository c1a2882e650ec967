/*
 * Owns one libharu document and hands out its pages, fonts and pictures as indexes into vectors
 * that only grow. Library errors take two steps: the callback notes the first one in m_error, and
 * Check or Checked, called after the library returns, clears it and throws. Pages, fonts and
 * pictures are added first, drawn with through a canvas, and Save then turns the whole into bytes.
 */
#include "core/pdf/PdfDocument.h"

#include "core/pdf/PdfError.h"
#include "core/pdf/PdfFontFile.h"
#include "core/pdf/PdfUnicodeMap.h"

CPdfDocument::CPdfDocument()
{
    m_doc = HPDF_New(&CPdfDocument::OnLibraryError, this);
    if (!m_doc)
        PdfKitErrorHandler(PdfLibraryErrorCode(HPDF_FAILD_TO_ALLOC_MEM));
    HPDF_SetCompressionMode(m_doc, HPDF_COMP_ALL);
    // Must come before a font is requested: AddTrueTypeFont asks for the "UTF-8" encoding that
    // this call makes known.
    HPDF_UseUTFEncodings(m_doc);
    Check();
}

CPdfDocument::~CPdfDocument()
{
    HPDF_Free(m_doc);
}

void CPdfDocument::OnLibraryError(HPDF_STATUS error, HPDF_STATUS, void* self)
{
    // Never throw through the C library: note the error, the wrapper raises it on return.
    auto* doc = static_cast<CPdfDocument*>(self);
    // The first error is kept, so one Check after several calls reports where the trouble began.
    if (doc->m_error == HPDF_OK)
        doc->m_error = error;
}

void CPdfDocument::Check()
{
    if (m_error != HPDF_OK)
        Fail();
}

void CPdfDocument::Fail()
{
    // Checked also comes here for a null result with no error noted; that is reported as an
    // invalid operation.
    const HPDF_STATUS error = m_error != HPDF_OK ? m_error : HPDF_INVALID_OPERATION;
    // Both records are cleared before the throw, otherwise the next Check would raise the same
    // error again.
    m_error = HPDF_OK;
    HPDF_ResetError(m_doc);
    PdfKitErrorHandler(PdfLibraryErrorCode(error));
}

int CPdfDocument::AppendStandardPage(EPdfOrientation orientation)
{
    HPDF_Page page = Checked(HPDF_AddPage(m_doc));
    const bool portrait = orientation == PDF_PORTRAIT;
    HPDF_Page_SetWidth(page, portrait ? PDF_A4_SHORT_SIDE : PDF_A4_LONG_SIDE);
    HPDF_Page_SetHeight(page, portrait ? PDF_A4_LONG_SIDE : PDF_A4_SHORT_SIDE);
    Check();
    // Stored only after the size was accepted, so a page that failed gets no index. The first page
    // is 0.
    m_pages.push_back(page);
    return GetPageCount() - 1;
}

HPDF_Page CPdfDocument::Page(int index) const
{
    if (index < 0 || index >= GetPageCount())
        PdfKitErrorHandler(PdfLibraryErrorCode(HPDF_INVALID_PAGE_INDEX));
    return m_pages[static_cast<std::size_t>(index)];
}

QSizeF CPdfDocument::GetPageSize(int page) const
{
    HPDF_Page p = Page(page);
    return QSizeF(HPDF_Page_GetWidth(p), HPDF_Page_GetHeight(p));
}

int CPdfDocument::AddTrueTypeFont(const QString& face, bool bold)
{
    // Face and weight are compared as passed, case included; a match skips the file search and the
    // loading.
    for (std::size_t i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i].face == face && m_fonts[i].bold == bold)
            return static_cast<int>(i);
    const sFontFile file = FindFontFile(face, bold);
    if (file.path.isEmpty())
        PdfKitErrorHandler(PdfLibraryErrorCode(HPDF_INVALID_FONT_NAME));
    // An index above 0 picks a face inside a collection file. The last argument embeds the font in
    // the PDF.
    const char* name = file.index > 0
                           ? HPDF_LoadTTFontFromFile2(m_doc, file.path.constData(), static_cast<HPDF_UINT>(file.index), HPDF_TRUE)
                           : HPDF_LoadTTFontFromFile(m_doc, file.path.constData(), HPDF_TRUE);
    Checked(name);
    HPDF_Font font = Checked(HPDF_GetFont(m_doc, name, "UTF-8"));
    ReplacePdfUnicodeMap(font);
    Check();
    m_fonts.push_back({face, bold, font});
    return static_cast<int>(m_fonts.size()) - 1;
}

HPDF_Font CPdfDocument::Font(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_fonts.size()))
        PdfKitErrorHandler(PdfLibraryErrorCode(HPDF_PAGE_INVALID_FONT));
    return m_fonts[static_cast<std::size_t>(index)].handle;
}

int CPdfDocument::AddImage(const sPdfImage& image)
{
    if (!image.handle)
        PdfKitErrorHandler(PdfLibraryErrorCode(HPDF_INVALID_IMAGE));
    m_images.push_back(image);
    return static_cast<int>(m_images.size()) - 1;
}

// The reference points into m_images and holds only until the next AddImage, which may move the
// elements.
const sPdfImage& CPdfDocument::Image(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_images.size()))
        PdfKitErrorHandler(PdfLibraryErrorCode(HPDF_INVALID_IMAGE));
    return m_images[static_cast<std::size_t>(index)];
}

QByteArray CPdfDocument::Save()
{
    HPDF_SaveToStream(m_doc);
    Check();
    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(HPDF_GetStreamSize(m_doc)));
    // Rewinds the stream so that reading starts at its first byte.
    HPDF_ResetStream(m_doc);
    qsizetype done = 0;
    while (done < bytes.size())
    {
        // Goes in as the bytes wanted and comes back as the bytes delivered.
        HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size() - done);
        const HPDF_STATUS status = HPDF_ReadFromStream(m_doc, reinterpret_cast<HPDF_BYTE*>(bytes.data() + done), &size);
        done += size;
        // Looked at after counting, so bytes that arrive together with the end are kept, and
        // before Check, which would raise the noted end as an error.
        if (status == HPDF_STREAM_EOF)
            break;
        Check();
        // Without this, a read that delivers nothing and reports nothing would loop forever.
        if (size == 0)
            break;
    }
    // Reaching the end is a library error by the library's own count; it is no failure here.
    m_error = HPDF_OK;
    HPDF_ResetError(m_doc);
    bytes.resize(done);
    return bytes;
}

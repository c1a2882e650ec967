#pragma once
// One PDF run: the library context and the document it writes (one object in libharu),
// with its A4 pages, its TrueType fonts and its pictures. Every library error is raised
// as CPdfError at the call that caused it; the destructor releases everything.
#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <hpdf.h>
#include <vector>

// Callers lay out in millimetres; the library draws in points.
constexpr double PDF_POINTS_PER_MM = 2.83465;
inline double PdfPoints(double mm) { return mm * PDF_POINTS_PER_MM; }
// The standard A4 page in points.
constexpr double PDF_A4_SHORT_SIDE = 595.0;
constexpr double PDF_A4_LONG_SIDE = 842.0;
// An image index that stands for "no picture"; drawing code skips it.
constexpr int PDF_NO_IMAGE = 9999;

enum EPdfOrientation { PDF_PORTRAIT = 0, PDF_LANDSCAPE = 1 };

// A picture loaded into a document, not yet given an index (the library's image object).
struct sPdfImage
{
    HPDF_Image handle = nullptr;
    int width = 0;
    int height = 0;
};

class CPdfDocument
{
public:
    CPdfDocument();
    ~CPdfDocument();
    CPdfDocument(const CPdfDocument&) = delete;
    CPdfDocument& operator=(const CPdfDocument&) = delete;

    // Appends an A4 page; returns its index.
    int AppendStandardPage(EPdfOrientation orientation);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    QSizeF GetPageSize(int page) const;

    // A TrueType font by face name, embedded; the same face and weight give the same index.
    int AddTrueTypeFont(const QString& face, bool bold);
    // Adds a loaded picture; returns its index.
    int AddImage(const sPdfImage& image);

    // The complete PDF file.
    QByteArray Save();

    // For the drawing handle and the image loaders.
    HPDF_Doc Handle() const { return m_doc; }
    HPDF_Page Page(int index) const;
    HPDF_Font Font(int index) const;
    const sPdfImage& Image(int index) const;
    // Raises the library's error when the last call failed.
    void Check();
    // Raises the library's error when a call returned null (or the error it recorded).
    template <typename T> T Checked(T result)
    {
        if (!result)
            Fail();
        Check();
        return result;
    }

private:
    struct sFont
    {
        QString face;
        bool bold;
        HPDF_Font handle;
    };

    [[noreturn]] void Fail();
    static void OnLibraryError(HPDF_STATUS error, HPDF_STATUS detail, void* self);

    HPDF_Doc m_doc = nullptr;
    HPDF_STATUS m_error = HPDF_OK;
    std::vector<HPDF_Page> m_pages;
    std::vector<sFont> m_fonts;
    std::vector<sPdfImage> m_images;
};

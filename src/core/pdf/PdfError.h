#pragma once
// Errors of a PDF run. Every failure, of the PDF library or of the program's own file
// handling, arrives at the writer as one error code: the level in the high 16 bits, the
// error number within the level in the low 16 bits. Writers catch CPdfError around the
// whole run and show its text.
#include <QByteArray>
#include <QString>
#include <exception>

enum EPdfErrorLevel : long
{
    PDF_LEVEL_GENERAL = 0,
    PDF_LEVEL_OBJECT = 1,
    PDF_LEVEL_FILE = 2,
    PDF_LEVEL_PAGE = 3,
    PDF_LEVEL_DOCUMENT = 4,
    PDF_LEVEL_SIGNATURE = 5,
};

constexpr long PdfErrorCode(long level, long number) { return (level << 16) | (number & 0xFFFF); }

// The program's own codes: a file to be read cannot be opened; the output cannot be created.
constexpr long PDF_ERR_OPEN_READ = PdfErrorCode(PDF_LEVEL_FILE, 3);  // 0x20003
constexpr long PDF_ERR_CREATE = PdfErrorCode(PDF_LEVEL_FILE, 4);     // 0x20004
// A picture whose first byte names no format the library reads (the library's "invalid image").
constexpr long PDF_ERR_IMAGE_KIND = PdfErrorCode(PDF_LEVEL_GENERAL, 0x1030);

class CPdfError : public std::exception
{
public:
    // The program's own file codes name the file and why it failed.
    explicit CPdfError(long code, QString path = {}, QString reason = {})
        : m_code(code), m_path(std::move(path)), m_reason(std::move(reason))
    {
    }
    long Code() const { return m_code; }
    const QString& Path() const { return m_path; }
    const QString& Reason() const { return m_reason; }
    const char* what() const noexcept override { return "PDF error"; }

private:
    long m_code;
    QString m_path;
    QString m_reason;
};

// Raise the code (with the file and the reason of a file code); they never return.
[[noreturn]] void PdfKitErrorHandler(long code);
[[noreturn]] void PdfFileError(long code, const QString& path, const QString& reason);

// The code of an error number of the PDF library (libharu), with its level.
long PdfLibraryErrorCode(unsigned long libraryError);

// A short text for an error in narrow characters (UTF-8): the level's name and the error's
// name in brackets, e.g. "general (invalid image)"; a file code names its file and the
// reason, e.g. "file (cannot create the file /tmp/r.pdf: No space left on device)".
QByteArray PdfErrorText(const CPdfError& error);

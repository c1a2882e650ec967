#pragma once
// What ends a template run before its last line: a report larger than the program writes,
// or the user's cancel. Thrown by the interpreter and its sink, caught around the run.
#include <QString>
#include <QtGlobal>
#include <exception>

enum ETemplateStop
{
    TEMPLATE_CANCELLED,      // the user cancelled
    TEMPLATE_LINE_TOO_LONG,  // a line of the template, in characters
    TEMPLATE_TOO_MANY_PAGES, // the report's pages
    TEMPLATE_TEXT_TOO_LONG,  // a text to draw, in bytes of UTF-8
    TEMPLATE_TOO_LARGE,      // the PDF file, in bytes
};

class CTemplateStop : public std::exception
{
public:
    CTemplateStop(ETemplateStop kind, qint64 size, qint64 limit) : kind(kind), size(size), limit(limit) {}
    const char* what() const noexcept override { return "template run stopped"; }

    ETemplateStop kind;
    qint64 size;  // how large it would be
    qint64 limit; // the largest the program takes
    int line = 0; // the template line (from 1, counting the kept lines); 0 for the whole template
};

// What the user is told, in the program's language; empty for a cancel.
QString TemplateStopMessage(const CTemplateStop& stop);

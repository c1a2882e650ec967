#pragma once
// What the template interpreter draws on, where it takes the meter's values, and the
// curve-correction window it may report on. Positions and sizes are points from the page's
// top-left corner, y downwards.
#include "core/config/templates/TemplateParser.h"

#include <QString>
#include <array>

class CTemplateSink
{
public:
    virtual ~CTemplateSink() = default;
    // Ends the page and starts the next.
    virtual void NewPage() = 0;
    // A text whose line's top-left corner is at x, y, in the font at the size.
    virtual void Text(double x, double y, double size, const QString& text) = 0;
    // A picture with its top-left corner at x, y: height 0 draws it at its size in pixels as
    // points, else at that height with its width in proportion. False when it cannot be loaded.
    virtual bool ImageFile(const QString& path, double x, double y, double height) = 0;
    // One of the program's own pictures, drawn the same way.
    virtual bool ProgramPicture(int pngId, double x, double y, double height) = 0;
};

// What a value macro found: its text, no such value in the meter's catalogue, or a value
// the meter gave no data for (the link was lost after the read, say).
enum ETemplateValue { TPL_VALUE_FILLED, TPL_VALUE_UNKNOWN, TPL_VALUE_NO_DATA };

// What a report draws in place of what it could not fill.
inline constexpr QStringView TEMPLATE_MARK = u"###";

class CTemplateValues
{
public:
    virtual ~CTemplateValues() = default;
    // The text a value macro (K, N, W, E or U) gives for a macro name.
    virtual ETemplateValue Text(ETemplateMacro kind, const QString& macro, QString& text) = 0;
    // Coordinate, name, value and unit of the standard parameter line; the texts are filled
    // unless the value is unknown. Without data the value, and a unit that another value
    // of the meter chooses, are TEMPLATE_MARK.
    virtual ETemplateValue StandardLine(const QString& macro, std::array<QString, 4>& texts) = 0;
};

// A curve-correction window as the report templates see it.
class CCurveReportSource
{
public:
    virtual ~CCurveReportSource() = default;
    // The text of a report item for a row of the points table.
    virtual QString GetReportItem(const QString& item, int row) const = 0;
    // The number of points read last.
    virtual int GetPointCount() const = 0;
    // Writes the chart as a PNG file of exactly that many pixels; false on failure.
    virtual bool ExportChartImage(const QString& path, int width, int height) = 0;
};

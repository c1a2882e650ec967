#pragma once
// The body data files of the test plug-in, a small text format of our own:
//
//   QVBODY 1
//   body 4711
//   diameter 200
//   unit mm
//   path 1 300.12 300.00 0.20     (number, measured length, nominal length, tolerance)
//
// One to six paths; the unit is that of the lengths. A file without the first line, or
// without a path, gives no rows.
#include <string>
#include <vector>

struct sBodyPath
{
    double measured = 0;
    double nominal = 0;
    double tolerance = 0;
};

struct sBodyData
{
    std::string body;
    int diameter = 0;
    std::u16string unit = u"mm";
    std::vector<sBodyPath> paths;
};

constexpr std::size_t BODY_MAX_PATHS = 6;

// False when the file cannot be read or is not a body data file with a path.
bool ReadBodyData(const char16_t* path, sBodyData& data);

// UTF-16 to UTF-8 and back, for file names and numbers.
std::string ToUtf8(const std::u16string& text);
std::u16string FromAscii(const std::string& text);

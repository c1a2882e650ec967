#include "BodyData.h"

#include <fstream>
#include <sstream>

std::string ToUtf8(const std::u16string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string FromAscii(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

bool ReadBodyData(const char16_t* path, sBodyData& data)
{
    if (!path)
        return false;
    std::ifstream file(ToUtf8(path));
    std::string line;
    if (!std::getline(file, line) || line.rfind("QVBODY 1", 0) != 0)
        return false;
    data = sBodyData();
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key == "body") {
            fields >> data.body;
        } else if (key == "diameter") {
            fields >> data.diameter;
        } else if (key == "unit") {
            std::string unit;
            fields >> unit;
            data.unit = FromAscii(unit);
        } else if (key == "path" && data.paths.size() < BODY_MAX_PATHS) {
            int number = 0;
            sBodyPath p;
            if (fields >> number >> p.measured >> p.nominal >> p.tolerance)
                data.paths.push_back(p);
        }
    }
    return !data.paths.empty();
}

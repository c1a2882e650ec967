#include "core/util/Regex.h"

#include <pcre2.h>

#include <memory>

namespace {

struct CodeFree
{
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataFree
{
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

PCRE2_SPTR16 Units(QStringView text)
{
    // An empty view may have no storage; PCRE2 wants a pointer all the same.
    static const char16_t empty[1] = {0};
    return reinterpret_cast<PCRE2_SPTR16>(text.isEmpty() ? empty : text.utf16());
}

} // namespace

bool RegexFullMatch(QStringView pattern, QStringView text, bool caseSensitive)
{
    // Anchored at both ends, so alternatives and backtracking still find a whole match.
    const uint32_t options = PCRE2_ANCHORED | PCRE2_ENDANCHORED | (caseSensitive ? 0u : PCRE2_CASELESS);
    int error = 0;
    PCRE2_SIZE offset = 0;
    const std::unique_ptr<pcre2_code, CodeFree> code(
        pcre2_compile(Units(pattern), static_cast<PCRE2_SIZE>(pattern.size()), options, &error, &offset, nullptr));
    if (!code)
        return false;
    const std::unique_ptr<pcre2_match_data, MatchDataFree> data(pcre2_match_data_create_from_pattern(code.get(), nullptr));
    if (!data)
        return false;
    const int result = pcre2_match(code.get(), Units(text), static_cast<PCRE2_SIZE>(text.size()), 0, 0, data.get(), nullptr);
    return result >= 0;
}

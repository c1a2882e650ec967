/*
 * Manages the text buffers that a plug-in fills and the user's edits change. The vector holds raw
 * pointers, so each row's buffers belong to exactly one CVectorRows: the constructor allocates
 * them, a move empties its source and Free deletes them. Text, SetText and Terminate rely on the
 * one fixed buffer length, while FlagModifiedRows and VectorRowStatusOf work on the texts alone.
 */
#include "core/config/vectorparam/VectorRows.h"

#include "core/util/LangStrings.h"
#include "core/util/textids/VectorparamTextIds.h"

#include <algorithm>
#include <utility>

QString VectorBufferText(const char16_t* buffer)
{
    const char16_t* end = std::find(buffer, buffer + VP_TEXT_LENGTH, u'\0');
    return QString::fromUtf16(buffer, end - buffer);
}

CVectorRows::CVectorRows(int count)
{
    m_rows.resize(static_cast<std::size_t>(std::max(0, count)));
    for (sVectorParamRow& row : m_rows) {
        // The parentheses after new zero the buffer, so an untouched field reads as empty.
        for (char16_t*& buffer : row.field)
            buffer = new char16_t[VP_TEXT_LENGTH]();
    }
}

CVectorRows::~CVectorRows()
{
    Free();
}

CVectorRows::CVectorRows(CVectorRows&& other) noexcept : m_rows(std::exchange(other.m_rows, {})) {}

CVectorRows& CVectorRows::operator=(CVectorRows&& other) noexcept
{
    if (this != &other) {
        // The old buffers have to go first: replacing the vector alone would lose its raw pointers
        // without deleting them.
        Free();
        m_rows = std::exchange(other.m_rows, {});
    }
    return *this;
}

void CVectorRows::Free()
{
    for (sVectorParamRow& row : m_rows) {
        for (char16_t* buffer : row.field)
            delete[] buffer;
    }
    m_rows.clear();
}

QString CVectorRows::Text(int row, int field) const
{
    if (row < 0 || row >= Count() || field < 0 || field >= VP_FIELD_COUNT)
        return {};
    return VectorBufferText(m_rows[static_cast<std::size_t>(row)].field[field]);
}

void CVectorRows::SetText(int row, int field, QStringView text)
{
    if (row < 0 || row >= Count() || field < 0 || field >= VP_FIELD_COUNT)
        return;
    char16_t* buffer = m_rows[static_cast<std::size_t>(row)].field[field];
    // With 40 characters per buffer a text of 50 is cut to 39, leaving the last place for the
    // terminator.
    const qsizetype length = std::min<qsizetype>(text.size(), VP_TEXT_LENGTH - 1);
    std::copy_n(text.utf16(), length, buffer);
    buffer[length] = u'\0';
}

void CVectorRows::Terminate()
{
    for (sVectorParamRow& row : m_rows) {
        for (char16_t* buffer : row.field)
            buffer[VP_TEXT_LENGTH - 1] = u'\0';
    }
}

bool FlagModifiedRows(const CVectorRows& calculated, CVectorRows& edited)
{
    const QString modified = LoadLangString(IDS_VP_MODIFIED_VALUE);
    const int count = std::min(calculated.Count(), edited.Count());
    bool anyDiffers = false;
    for (int row = 0; row < count; ++row) {
        // Values are compared as text, so "12.5" edited to "12.50" counts as modified. Going back
        // to "12.5" takes the branch below, where the program's own comment shows that the warning
        // was set here.
        if (edited.Text(row, VP_FIELD_VALUE) != calculated.Text(row, VP_FIELD_VALUE)) {
            anyDiffers = true;
            edited.SetText(row, VP_FIELD_STATUS, VP_STATUS_TEXT_WARNING);
            if (edited.Text(row, VP_FIELD_COMMENT).isEmpty())
                edited.SetText(row, VP_FIELD_COMMENT, modified);
        } else if (edited.Text(row, VP_FIELD_COMMENT) == modified) {
            edited.SetText(row, VP_FIELD_STATUS, calculated.Text(row, VP_FIELD_STATUS));
            edited.SetText(row, VP_FIELD_COMMENT, calculated.Text(row, VP_FIELD_COMMENT));
        }
    }
    return anyDiffers;
}

EVectorRowStatus VectorRowStatusOf(const QString& status)
{
    if (status.isEmpty())
        return VP_STATUS_NONE;
    if (status == VP_STATUS_TEXT_OK)
        return VP_STATUS_OK;
    if (status == VP_STATUS_TEXT_WARNING)
        return VP_STATUS_WARNING;
    return VP_STATUS_ERROR;
}

#pragma once
// Rows exchanged with the vector-parametrisation plug-in, owned by the program: each row
// holds nine separately allocated buffers of VP_TEXT_LENGTH characters, empty when made.
// Texts are read up to the first zero character and never beyond a buffer, and written
// cut to fit with their terminator.
#include "core/config/vectorparam/VectorParamPlugin.h"

#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

// The text of one buffer up to its first zero character, never beyond VP_TEXT_LENGTH.
QString VectorBufferText(const char16_t* buffer);

class CVectorRows
{
public:
    CVectorRows() = default;
    // count rows of empty buffers; a negative count gives none.
    explicit CVectorRows(int count);
    ~CVectorRows();
    CVectorRows(CVectorRows&& other) noexcept;
    CVectorRows& operator=(CVectorRows&& other) noexcept;
    CVectorRows(const CVectorRows&) = delete;
    CVectorRows& operator=(const CVectorRows&) = delete;

    int Count() const { return static_cast<int>(m_rows.size()); }
    // The rows for a plug-in call; null when there are none.
    sVectorParamRow* Data() { return m_rows.empty() ? nullptr : m_rows.data(); }

    // The field's text; empty for a row or field out of range.
    QString Text(int row, int field) const;
    // Sets the field, cut to VP_TEXT_LENGTH - 1 characters.
    void SetText(int row, int field, QStringView text);
    // Ends every buffer at its last character, whatever a plug-in wrote into it.
    void Terminate();

private:
    void Free();

    std::vector<sVectorParamRow> m_rows;
};

// Compares edited rows with the calculated ones, row by row: an edited value that differs
// marks the edited row "WARNING" with the comment "Modifizierter Wert" (when its comment is
// empty); a value equal again takes the calculated status and comment back when the edited
// comment is that text. True when any value differs.
bool FlagModifiedRows(const CVectorRows& calculated, CVectorRows& edited);

// The status kinds a row's status text stands for.
enum EVectorRowStatus { VP_STATUS_NONE, VP_STATUS_OK, VP_STATUS_WARNING, VP_STATUS_ERROR };
EVectorRowStatus VectorRowStatusOf(const QString& status);

// Status texts the program itself gives a row.
inline const QString VP_STATUS_TEXT_OK = QStringLiteral("OK");
inline const QString VP_STATUS_TEXT_WARNING = QStringLiteral("WARNING");

/*
 * Finds the questions in a template's lines and looks up their answers. Both functions identify a
 * question by its exact prompt text, through FindField.
 */
#include "core/config/templates/TemplateQuestions.h"

#include <algorithm>

namespace {

constexpr QStringView ASK = u"$(A:";

const CAskField* FindField(const std::vector<CAskField>& fields, const QString& prompt)
{
    // The result points into the vector and holds only until the vector changes.
    const auto it = std::find_if(fields.begin(), fields.end(), [&](const CAskField& f) { return f.prompt == prompt; });
    return it == fields.end() ? nullptr : &*it;
}

} // namespace

std::vector<CAskField> CollectTemplateQuestions(const QStringList& lines)
{
    std::vector<CAskField> fields;
    std::uint16_t next = CAskField::FIRST_CTRL_ID;
    for (const QString& line : lines) {
        // The search goes on right behind the opening, not behind the ")": "$(A:a$(A:b)" yields
        // the prompts "a$(A:b" and "b".
        for (qsizetype at = line.indexOf(ASK); at >= 0; at = line.indexOf(ASK, at + ASK.size())) {
            const qsizetype start = at + ASK.size();
            const qsizetype close = line.indexOf(u')', start);
            if (close < 0)
                break;
            const QString prompt = line.sliced(start, close - start);
            if (prompt.isEmpty())
                continue;
            // Taken before the duplicate check, so a repeat uses up an id: for the prompts X, X,
            // Y, Y gets 9002.
            const std::uint16_t id = next++;
            if (FindField(fields, prompt))
                continue;
            fields.push_back({prompt, QString(), id});
        }
    }
    return fields;
}

QString AnswerOf(const std::vector<CAskField>& fields, const QString& question)
{
    const CAskField* field = FindField(fields, question);
    if (!field)
        return question;
    // The blank keeps a line made of this macro alone from expanding to nothing, for which
    // RenderText would not move down.
    return field->answer.isEmpty() ? QStringLiteral(" ") : field->answer;
}

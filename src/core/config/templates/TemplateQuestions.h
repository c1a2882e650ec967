#pragma once
// The questions of a template: every "$(A:" in any line names one, up to the next ")".
// Each occurrence takes the next control id from 9000; a question asked before is asked
// once (the first keeps its id), and "$(A:)" is no question.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class CAskField
{
public:
    static constexpr std::uint16_t FIRST_CTRL_ID = 9000;

    QString prompt;
    QString answer;
    std::uint16_t ctrlId = 0;
};

std::vector<CAskField> CollectTemplateQuestions(const QStringList& lines);

// The text an "$(A:question)" macro gives: the answer, one blank for an empty answer, the
// question itself when it was not asked.
QString AnswerOf(const std::vector<CAskField>& fields, const QString& question);

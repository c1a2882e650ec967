#pragma once
// Catches every message box while it lives: records each box's owner, type and text and answers
// it (onBox when set, else the next queued answer, else the default answer). The presenter
// before it returns when it ends.
#include "core/platform/MessageBox.h"

#include <QList>
#include <QStringList>
#include <functional>

class CMessageBoxCapture
{
public:
    explicit CMessageBoxCapture(int defaultAnswer = IDOK) : answer(defaultAnswer)
    {
        m_previous = SetMessageBoxPresenter([this](QObject* owner, unsigned type, const QString& text) {
            owners << owner;
            types << type;
            texts << text;
            if (onBox)
                return onBox();
            return answers.isEmpty() ? answer : answers.takeFirst();
        });
    }
    ~CMessageBoxCapture() { SetMessageBoxPresenter(m_previous); }
    CMessageBoxCapture(const CMessageBoxCapture&) = delete;
    CMessageBoxCapture& operator=(const CMessageBoxCapture&) = delete;

    QStringList texts;          // every box's text, oldest first
    QList<unsigned> types;      // every box's MB_ type
    QList<QObject*> owners;     // every box's owner: a box without one blocks no window
    QList<int> answers;         // the answers of the next boxes, in order
    int answer;                 // the answer once the queue is empty
    std::function<int()> onBox; // when set, answers every box

private:
    MessageBoxPresenter m_previous;
};

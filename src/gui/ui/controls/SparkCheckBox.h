#pragma once
// A plain check box under the program's own class, in the default text style.
#include "gui/ui/style/UiStyle.h"

#include <QCheckBox>

class CSparkCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit CSparkCheckBox(const QString& text = QString(), QWidget* parent = nullptr) : QCheckBox(text, parent)
    {
        setFont(GetStyleFont(0));
    }
};

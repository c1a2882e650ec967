#include "gui/ui/style/ProgramLook.h"

#include "gui/ui/style/Palette.h"
#include "gui/ui/style/UiStyle.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

void ApplyProgramLook()
{
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QApplication::setFont(GetStyleFont(0));
    QPalette pal = QApplication::palette();
    pal.setColor(QPalette::Window, ToQColor(CLR_BACK));
    pal.setColor(QPalette::Button, ToQColor(CLR_BACK));
    pal.setColor(QPalette::WindowText, ToQColor(CLR_TEXT));
    pal.setColor(QPalette::Text, ToQColor(CLR_TEXT));
    pal.setColor(QPalette::ButtonText, ToQColor(CLR_TEXT));
    pal.setColor(QPalette::Base, ToQColor(CLR_WHITE));
    pal.setColor(QPalette::PlaceholderText, ToQColor(CLR_HINT));
    QApplication::setPalette(pal);
}

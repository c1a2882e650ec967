#include "gui/ui/style/ProgramLook.h"

#include "gui/ui/style/Palette.h"
#include "gui/ui/style/UiStyle.h"

#include <QAccessible>
#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

void SetEnabledTextColour(QPalette& palette, QPalette::ColorRole role, const QColor& colour)
{
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, role, colour);
}

void ApplyProgramLook()
{
    // The menu bars are the windows' own. Said before the first bar exists, the toolkit
    // does not look for a desktop-wide menu over the session bus either, which costs tens
    // of milliseconds of every start.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QApplication::setFont(GetStyleFont(0));
    QPalette pal = QApplication::palette();
    pal.setColor(QPalette::Window, ToQColor(CLR_BACK));
    pal.setColor(QPalette::Button, ToQColor(CLR_BACK));
    pal.setColor(QPalette::Base, ToQColor(CLR_WHITE));
    pal.setColor(QPalette::Disabled, QPalette::Base, ToQColor(CLR_READONLY));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        SetEnabledTextColour(pal, role, ToQColor(CLR_TEXT));
        pal.setColor(QPalette::Disabled, role, ToQColor(CLR_DISABLED_TEXT));
    }
    pal.setColor(QPalette::PlaceholderText, ToQColor(CLR_HINT));
    QApplication::setPalette(pal);
}

void PrepareProgramLook()
{
    for (int n = 0; n < UI_STYLE_COUNT; ++n)
        MeasureText(QStringLiteral("Ag"), n);
    // The menu bar asks the style for its extension button's picture, the first the toolkit reads.
    QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    // The first list of the window asks whether an assistive technology listens, which
    // connects the accessibility bridge to the session bus.
    QAccessible::isActive();
}

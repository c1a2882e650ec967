/*
 * Sets up a tree widget without frame or header, its text colour taken from the program's palette.
 */
#include "gui/ui/controls/SparkTree.h"

#include "gui/ui/style/Palette.h"
#include "gui/ui/style/ProgramLook.h"

#include <QHeaderView>

CSparkTree::CSparkTree(QWidget* parent) : QTreeWidget(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHeaderHidden(true);
    QPalette pal = palette();
    SetEnabledTextColour(pal, QPalette::Text, ToQColor(CLR_TEXT));
    setPalette(pal);
}

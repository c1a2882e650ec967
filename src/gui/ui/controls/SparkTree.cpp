#include "gui/ui/controls/SparkTree.h"

#include "gui/ui/style/Palette.h"

#include <QHeaderView>

CSparkTree::CSparkTree(QWidget* parent) : QTreeWidget(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHeaderHidden(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Text, ToQColor(CLR_TEXT));
    setPalette(pal);
}

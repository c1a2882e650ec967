/*
 * Loads pictures and style sheets only from qrc addresses; others come back empty.
 */
#include "gui/ui/widgets/TipDocument.h"

#include <QUrl>

QVariant CTipDocument::loadResource(int type, const QUrl& name)
{
    if (name.scheme() != QLatin1String("qrc"))
        return {};
    return QTextDocument::loadResource(type, name);
}

// Qt reads a label's text as rich text where it looks like it (a tag such as <img> on its first
// line) and then opens every picture and style sheet the text names by that name, unlooked at:
// a pipe holds the window for ever, a device takes all memory. A label shows what the program
// gives it, and that holds the names and texts of files, meters and the user (a typed port, a
// site file's meter name, a log's file name). So every label of the program shows its text as
// it stands, from the moment Qt would make a rich one. Qt's tooltips keep rich text: what the
// program shows there it escapes first (ToolTipHtml).
#include "core/platform/ThreadHandOver.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

namespace {

class CPlainLabels : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Also an event a worker posted, which this filter may see before its receiver does.
        MarkTakenOver(event);
        // A label takes its text control as a child the moment its text is read as rich,
        // before anything lays the text out.
        if (event->type() != QEvent::ChildAdded || !IsWidget(watched))
            return false;
        auto* label = qobject_cast<QLabel*>(static_cast<QWidget*>(watched));
        if (label && label->textFormat() == Qt::AutoText && !label->inherits("QTipLabel"))
            label->setTextFormat(Qt::PlainText);
        return false;
    }
};

// For every application of a process with the windows, as it is made.
void ShowLabelsPlain()
{
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new CPlainLabels(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(ShowLabelsPlain)

#pragma once
// The text of a tip window: rich text that shows only what it says. A tip's text may carry a
// file or meter name, and rich text would open any picture it names from the file system;
// here only the program's own resources are taken.
#include <QTextDocument>

class CTipDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

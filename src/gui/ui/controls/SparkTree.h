#pragma once
// The program's tree: flat, borderless, dark text; base of the value tree and site tree.
#include <QTreeWidget>

class CSparkTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CSparkTree(QWidget* parent = nullptr);
};

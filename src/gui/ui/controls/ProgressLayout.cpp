/*
 * Nests a row for the bar, an optional note and a row for the button in one vertical layout, which
 * makes the window the parent of all these widgets.
 */
#include "gui/ui/controls/ProgressLayout.h"

#include "gui/ui/controls/SparkProgressCtrl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

void LayOutProgress(QWidget* window, CSparkProgressCtrl* bar, QLabel* percent, QPushButton* cancel, QWidget* note)
{
    auto* row = new QHBoxLayout;
    // The stretch of 1 gives the bar all the width the percentage leaves.
    row->addWidget(bar, 1);
    row->addWidget(percent);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(window);
    layout->addLayout(row);
    if (note)
        layout->addWidget(note);
    layout->addLayout(buttons);
    // The percentage does not move the bar as it grows.
    percent->setMinimumWidth(window->fontMetrics().horizontalAdvance(QStringLiteral("100%")));
}

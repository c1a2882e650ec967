#pragma once
// The layout of the program's progress windows: the bar with its percentage beside it, a note
// below them where the window has one, and Cancel at the right below all.
class CSparkProgressCtrl;
class QLabel;
class QPushButton;
class QWidget;

void LayOutProgress(QWidget* window, CSparkProgressCtrl* bar, QLabel* percent, QPushButton* cancel,
                    QWidget* note = nullptr);

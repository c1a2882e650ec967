#pragma once
// What the stand-ins of functions not built yet show, so that a command never does
// nothing without a word.
class QWidget;

void ShowNotAvailableYet(QWidget* parent);

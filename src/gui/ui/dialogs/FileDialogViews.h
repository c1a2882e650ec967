#pragma once
// The views of the program's file dialogs keep to the dialog whatever names they show: the
// places at the left (the home folder's name among them) are never wider than their list,
// and the name column of the files takes what the others leave. A longer name ends in an
// ellipsis instead of bringing a horizontal scroll bar. Sizes and dates are written in the
// program's language.
class QFileDialog;

void KeepFileDialogViewsWithin(QFileDialog& dialog);

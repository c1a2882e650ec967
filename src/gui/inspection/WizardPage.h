#pragma once
// What the inspection wizard's pages share: labels with a control id in a text style, the
// section headings with their separator line, texts by control id, the pages' captions,
// and running a page modally over its owner's window only.
#include <QString>

#include <functional>

class CSparkStatic;
class QDialog;
class QHBoxLayout;
class QWidget;

constexpr int WIZARD_TIMER_MS = 1000;
constexpr int WIZARD_METER_STYLE = 5;    // the meter's name at the top of a page
constexpr int WIZARD_HEADING_STYLE = 13; // section headings

CSparkStatic* WizardLabel(QWidget* parent, int id, int style = 0);
constexpr int WIZARD_IDOK = 1, WIZARD_IDCANCEL = 2;

// The row of a page's OK (the default button, which runs onOk) and Cancel buttons, right
// aligned, with their texts.
QHBoxLayout* WizardOkCancel(QDialog* page, std::function<void()> onOk);
// A section heading: its label in the heading style, a separator line to the right.
QHBoxLayout* WizardHeading(QWidget* parent, int id);
// The text of a label or button found by its control id.
void SetCtrlText(QWidget* parent, int id, const QString& text);
QString GetCtrlText(QWidget* parent, int id);
// "Prüfung durchführen: <page>".
QString WizardCaption(unsigned pageTextId);
// Runs the page modally, blocking only the window it belongs to; returns its result.
int RunWizardPage(QDialog& page);

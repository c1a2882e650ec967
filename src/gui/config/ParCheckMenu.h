#pragma once
// The parameter check's popup menu of the status display: a new stored parameter file
// from the meter (Configurator and up) and a new check.
#include <QPoint>

class CParCheck;
class CUSM;
class QWidget;

constexpr int PARCHECK_CMD_NEW_REFERENCE = 334;
constexpr int PARCHECK_CMD_CHECK_AGAIN = 335;

// Shows the menu at the global position and carries out the chosen command.
void ShowParCheckMenu(QWidget* owner, CUSM* meter, CParCheck& check, const QPoint& globalPos);
// One command of the menu; afterwards the check starts again unless one runs.
void RunParCheckCommand(QWidget* owner, CUSM* meter, CParCheck& check, int command);

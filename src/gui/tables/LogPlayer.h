#pragma once
// The log player as the rest of the program reaches it: the main frame's Log Player
// command, closing it with the frames and at exit, and the player replaying a meter, whose
// replay time and log the trend widget reads (CDlgLogPlayer's static accessors).
#include "gui/tables/DlgLogPlayer.h"

class CUSM;
class QWidget;

// Asks for a recorded log and opens the player for the meter; nothing when a player is
// open already, there is no meter, or no log was chosen and read.
void OpenLogPlayer(QWidget* parent, CUSM* meter);
// Closes the log player window when one is open.
void CloseLogPlayer();
// The player replaying the meter, or null.
CDlgLogPlayer* FindLogPlayerForUsm(const CUSM* meter);

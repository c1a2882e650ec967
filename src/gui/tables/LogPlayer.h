#pragma once
// The log player as the rest of the program reaches it. Minimal until the player exists:
// there is never a player open, and opening one says that it is not available yet.
#include <cstdint>

class CDlgLogPlayer;
class CUSM;
class QWidget;

// Closes the log player window when one is open.
void CloseLogPlayer();
// Asks for a recorded log and opens the player for the meter, unless one is open already.
void OpenLogPlayer(QWidget* parent, CUSM* meter);
// The player replaying the meter, or null.
CDlgLogPlayer* FindLogPlayerForUsm(const CUSM* meter);

#pragma once
// The log player as the rest of the program reaches it. Minimal until the player exists:
// there is never a player open.
#include <cstdint>

class CDlgLogPlayer;
class CUSM;
class QWidget;

// Closes the log player window when one is open.
void CloseLogPlayer();
// The player replaying the meter, or null.
CDlgLogPlayer* FindLogPlayerForUsm(const CUSM* meter);

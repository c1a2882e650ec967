#pragma once
// A main frame's element of a window-configuration file: its placement, meter, selection
// and screen. Kept here until the frame writes and reads its element itself, with its
// screens' elements.
#include <libxml/tree.h>

class CMainFrame;

// Show commands of a placement.
constexpr int SHOW_NORMAL = 1;
constexpr int SHOW_MINIMIZED = 2;
constexpr int SHOW_MAXIMIZED = 3;

// Writes "left", "top", "right", "bottom", "show", "usm", "usmall" and "tab".
void WriteFrameElement(const CMainFrame& frame, xmlNode* element);
// Constructs a frame from the element (not yet shown); the show command is returned.
CMainFrame* CreateFrameFromElement(const xmlNode* element, int& showCommand);

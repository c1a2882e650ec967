#pragma once
// Text drawing with the classic DrawText flags, so callers keep the flags they were
// designed with. The text colour is the context's own, separate from the line pen.
#include <QRect>
#include <QString>

class CScreenDC;

constexpr unsigned DT_TOP = 0x0, DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4,
                   DT_BOTTOM = 0x8, DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40,
                   DT_NOPREFIX = 0x800, DT_INTERNAL = 0x1000, DT_EDITCONTROL = 0x2000,
                   DT_END_ELLIPSIS = 0x8000;
// Ours, beside the classic flags: an '&' marks the next letter as the mnemonic and is not drawn;
// the letter is underlined, as a push button's text has it.
constexpr unsigned DT_MNEMONIC = 0x01000000;

// The Qt alignment and text flags of a set of DrawText flags.
int DrawTextQtFlags(unsigned flags);

// Draws text in the context's font and text colour into rect; returns the height drawn.
int DrawText(CScreenDC& dc, const QRect& rect, unsigned flags, const QString& text);

// Draws a single line of text at an anchor point, aligned to it as the flags say
// (DT_LEFT / DT_CENTER / DT_RIGHT, DT_TOP / DT_BOTTOM), the way TextOut draws with a text
// alignment.
void DrawTextAt(CScreenDC& dc, int x, int y, unsigned flags, const QString& text);

// A rectangle given by its edges, right and bottom excluded.
inline QRect RectLTRB(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }

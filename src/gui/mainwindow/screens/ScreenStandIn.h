#pragma once
// A screen its form has not built yet. A form builds the screen it shows first and every
// other screen when that is first shown; until then the screen's stand-in does, while the
// frame is created, what building the screen did there that the user notices: the lists
// screen and the plots screen load the shared value lists and plot definitions (with the
// boxes about a damaged file and the report of a converted older file), and the raw-data
// screen looks up its two definitions for the frame's meter, so that the question about
// values the meter's catalogue version lacks names the same values. A stand-in keeps the
// store it loaded until it goes with the form, as the built screen would have kept it.
class CUSM;
class QWidget;

class CScreenStandIn
{
public:
    // screen: the screen's index; meter: the frame's meter; form: the owner of a report.
    CScreenStandIn(int screen, CUSM* meter, QWidget* form);
    ~CScreenStandIn();
    CScreenStandIn(const CScreenStandIn&) = delete;
    CScreenStandIn& operator=(const CScreenStandIn&) = delete;

private:
    int m_screen;
};

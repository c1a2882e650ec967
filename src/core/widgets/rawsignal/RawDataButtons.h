#pragma once
// Which commands the raw-data screen's title line offers in a state of its chart, from
// right to left: colours, image, import; export with live data and end of import with a
// file (neither while recording); the header display for experts; zoom reset while
// zoomed; with live data the autosave start, or its end while recording.
#include <vector>

struct sRawDataButtonState
{
    bool recording = false;
    bool liveData = false;
    bool fromFile = false;
    bool zoomed = false;
    int userLevel = 0;
};

// Picture ids of the buttons shown, rightmost first.
std::vector<int> RawDataTitleButtons(const sRawDataButtonState& state);

#pragma once
// The buttons under a pane of value lists or plot definitions, as its screen draws them:
// delete (626), new (692), and the default switch: 759 (the current one is the default),
// 760 (make it the default), or 0 without a current one.
struct sPaneButtons
{
    bool deleteEnabled = false;
    bool addEnabled = false;
    int defaultIcon = 0;
};

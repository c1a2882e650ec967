#pragma once
// The picture of the meter on the dashboard: which drawing and highlight pictures it uses,
// where the states, labels and leader lines of the electronics and of every path stand,
// the state of each transducer from the meter's error words, and the tooltip text of a
// transducer.
#include <QPoint>
#include <QString>
#include <QStringList>
#include <vector>

// The meter drawing and its highlights are drawn with their top-left corner here.
constexpr QPoint ELECTRONICS_DRAWING_ORIGIN{68, 48};
constexpr int ELECTRONICS_MAX_PATHS = 6;

// The drawing of a three-path or a six-path meter.
int MeterDrawingPng(bool threePath);

// A path's highlight pictures and the picture columns that split them: the first-direction
// part is columns 0..a, the second-direction part columns b..right edge.
struct sPathPicture
{
    int warningPng = 0;
    int errorPng = 0;
    int a = 0;
    int b = 0;
};
const sPathPicture& PathPicture(int path, bool threePath);
// The direction a picture column belongs to: 1 left of the middle of a..b, else 2.
int PictureDirection(int column, const sPathPicture& picture);

// The electronics' state icon, label and leader line.
constexpr QPoint ELECTRONICS_ICON{33, 80};
constexpr QPoint ELECTRONICS_LABEL{60, 82};
constexpr int ELECTRONICS_LEADER_Y = 86;
constexpr int ELECTRONICS_LEADER_END = 187;
constexpr int LEADER_GAP = 4; // between a label's end and its leader

// Where a path's icon, label and leader line stand in a panel of the given width. Left labels
// share one leader start, after the widest path label ("Pfad 8"); right ones move left together,
// their leaders shorter, as far as a label that wide needs to end inside the panel's margin.
struct sPathPlace
{
    bool right = false;
    QPoint icon;
    QPoint label;
    int leaderY = 0;
    int leaderFrom = 0;
    int leaderTo = 0;
};
sPathPlace PathPlace(int path, bool threePath, int widestLabelWidth, int panelWidth);
constexpr int ELECTRONICS_PANEL_MARGIN = 10; // like the caption's from the left edge

enum ETransducerState { TRANSDUCER_OK = 0, TRANSDUCER_WARNING = 1, TRANSDUCER_ERROR = 2 };
// Error word bits of a path that concern one direction (both directions, or just this one).
constexpr int PATH_BITS_FIRST = 0x60;
constexpr int PATH_BITS_SECOND = 0xA0;
// The state of one direction (1 or 2) from a path's error and warning words.
ETransducerState DirectionState(int errors, int warnings, int direction);
// The state of the electronics from its error and warning flags.
ETransducerState ElectronicsState(int errors, int warnings);
int TransducerStateIcon(ETransducerState state);

// Whether an active error with this path code concerns the electronics (path -1) or a
// path (0..) in a direction (1, 2).
bool ErrorConcerns(int pathCode, int path, int direction);

// One value line of a transducer tooltip, as the meter formats it.
struct sTipRow
{
    QString label;
    QString value;
    QString unit;
};
// The tooltip of a transducer: the bold title "Pfad n.d", a table of the value rows and the
// active errors under a bold heading; every text from the meter is HTML-escaped.
QString TransducerTipText(const QString& pathWord, int path, int direction, const std::vector<sTipRow>& rows,
                          const QString& errorsWord, const QStringList& errors);
// The tooltip of the electronics: only its active errors, empty when none.
QString ErrorsTipText(const QString& errorsWord, const QStringList& errors);

#pragma once
// The part of a long text a person reads in a window: laying out megabytes of text would
// hold the window for minutes.
#include <QString>

// The first maxLines lines of the text, each cut to maxLineChars characters with an
// ellipsis, and a last line saying how many lines were left out; the text itself when it
// has no more lines than that. A line ends at a line feed, which it keeps with a CR before it.
QString LeadingLines(const QString& text, int maxLines, int maxLineChars);

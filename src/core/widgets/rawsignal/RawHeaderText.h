#pragma once
// A path's signal-processing header as the text the header window shows: a bold title line
// ("Pfad n", "Up", "Down") and one line per field in the header's order, upstream and
// downstream values side by side, separated by tabs.
#include <QString>
#include <cstdint>

struct sRawHeaderText
{
    QString title;   // shown bold
    QString body;    // the fields, then an empty line
};

// header: RAW_HEADER_SIZE bytes; path 0..7.
sRawHeaderText FormatHeaderText(const std::uint8_t* header, int path);

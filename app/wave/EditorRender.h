#pragma once
// --render: one editor instance offscreen, at a given size, on a file,
// painted exactly as its window shows it, saved as PNG (or drawn as PDF or
// SVG vectors by the editor's painter). Nothing is written beside the file.
#include "wave/CommandLine.h"

#include <QImage>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What a render showed, for checking it without reading pixels.
struct SRenderInfo
{
    std::int64_t visibleStart = 0, visibleEnd = 0, timeLine = 0;
    std::vector<std::pair<std::string, std::string>> values; // row name, value column text
};

// The picture of the editor for the line's first file; null when it cannot be made.
// With vectorPath (.pdf or .svg) the same view is also written there as vectors.
QImage PwRenderEditorImage(const CCommandLine& line, QString* error = nullptr, SRenderInfo* info = nullptr,
                           const QString& vectorPath = QString());
bool PwRenderEditor(const CCommandLine& line);
// The names chosen by blank-separated patterns (* and ?, ignoring case) as
// the design browser's filter chooses them (a bare word anywhere in the
// leaf name, with or without its bus range), or spelling out a whole path;
// all of them for an empty pattern.
std::vector<std::string> PwMatchSignalNames(const std::vector<std::string>& names, const QString& pattern);

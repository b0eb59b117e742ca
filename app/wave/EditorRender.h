#pragma once
// --render: one editor instance offscreen, at a given size, on a file,
// painted exactly as its window shows it, saved as PNG. Nothing is written
// beside the file.
#include "wave/CommandLine.h"

#include <QImage>

#include <string>
#include <vector>

// The picture of the editor for the line's first file; null when it cannot be made.
QImage PwRenderEditorImage(const CCommandLine& line, QString* error = nullptr);
bool PwRenderEditor(const CCommandLine& line);
// The names that match a shell pattern (* and ?), ignoring case, against
// the full name or its last part; all of them for an empty pattern.
std::vector<std::string> PwMatchSignalNames(const std::vector<std::string>& names, const QString& pattern);

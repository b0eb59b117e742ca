#pragma once
// --render: one editor instance offscreen, at a given size, on a file,
// painted exactly as its window shows it, saved as PNG.
#include "wave/CommandLine.h"

#include <QImage>

// The picture of the editor for the line's first file; null when it cannot be made.
QImage PwRenderEditorImage(const CCommandLine& line, QString* error = nullptr);
bool PwRenderEditor(const CCommandLine& line);

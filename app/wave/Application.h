#pragma once
// What pellivar-wave does with its command line, once Qt runs.
#include "wave/CommandLine.h"

class CMainWindow;
class QString;

// Opens the window (and the files), or makes the picture asked for; returns the exit code.
int PwRunWave(const CCommandLine& line);
// The main window as it would appear on screen, saved as PNG.
bool PwSaveScreenshot(CMainWindow& window, const QString& path);
// Version line printed by --version.
QString PwVersionText();

// The display tests' editor: the shared test editor with its panes shown in
// an offscreen tab, plus helpers to read pixels.
#pragma once

#include "editor/TestEditor.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "display/WaveWindow.h"

class DisplayEditor : public TestEditor
{
  public:
    explicit DisplayEditor(int width = 1000, int height = 400) : TestEditor(width, height, true) {}
};

using ScriptedDisplayUi = ScriptedTestUi;

// 0x00RRGGBB of a pixel, or 0xFFFFFFFF outside the image.
unsigned PixelAt(const QImage& img, int x, int y);
bool IsDark(unsigned rgb);
// Counts dark pixels in the rectangle.
int DarkCount(const QImage& img, int x0, int y0, int x1, int y1);

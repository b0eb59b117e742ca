/*
 * Reads single pixels of a rendered image and counts the dark ones, so display tests can tell
 * whether something was drawn.
 */
#include "DisplayFixture.h"

unsigned PixelAt(const QImage& img, int x, int y)
{
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return 0xFFFFFFFF;
    // Dropping alpha keeps real pixels distinct from the outside marker.
    return img.pixel(x, y) & 0xFFFFFF;
}

bool IsDark(unsigned rgb)
{
    if (rgb == 0xFFFFFFFF)
        return false;
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return r + g + b < 200;
}

int DarkCount(const QImage& img, int x0, int y0, int x1, int y1)
{
    // The right and bottom edges are excluded.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += IsDark(PixelAt(img, x, y)) ? 1 : 0;
    return n;
}

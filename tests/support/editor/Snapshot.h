// Picture snapshots: a rendered scene against tests/data/snapshots/NAME.png.
// Our rasteriser is exact, so every pixel outside the text areas must match;
// inside them glyph rendering may differ a little between font builds.
#pragma once

#include <QImage>
#include <QRect>

#include <string>
#include <vector>

namespace PwTest {

struct SSnapshotDiff
{
    bool sizeDiffers = false;
    long outside = 0;     // differing pixels outside the text areas
    long inside = 0;      // differing pixels inside them
    long insideTotal = 0; // pixels inside them
    QImage picture;       // the expected scene faded, differences in red (orange in text)
    bool Matches() const;
};

// Up to this share of the text areas' pixels may differ.
inline constexpr double kTextTolerance = 0.03;

SSnapshotDiff DiffSnapshot(const QImage& expected, const QImage& actual, const std::vector<QRect>& textAreas);

// "" when actual matches the snapshot NAME. Otherwise writes NAME.new.png and
// NAME.diff.png into the build's snapshot folder (scripts/accept-snapshots
// takes them from there) and answers what differs; on a match it removes
// pictures left there by an earlier failure.
std::string CompareSnapshot(const QImage& actual, const std::string& name,
                            const std::vector<QRect>& textAreas);

// The folder of failed pictures.
std::string SnapshotOutputDir();

} // namespace PwTest

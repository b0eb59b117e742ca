/*
 * Compares a rendered picture with a stored one pixel by pixel and turns the result into a
 * message, empty on a match. CompareSnapshot loads the stored picture, has DiffSnapshot count
 * differences separately for text and the rest, and lets Matches judge the counts. On failure the
 * pictures are written to the build tree, so the stored one is never overwritten here.
 */
#include "editor/Snapshot.h"

#include <QDir>
#include <QFile>
#include <QPainter>

namespace PwTest {

bool SSnapshotDiff::Matches() const
{
    // Of 1000 text pixels, 29 may differ but 31 may not. Without text areas both sides are 0, so
    // the outside count alone decides.
    return !sizeDiffers && outside == 0 &&
           static_cast<double>(inside) <= kTextTolerance * static_cast<double>(insideTotal);
}

SSnapshotDiff DiffSnapshot(const QImage& expectedIn, const QImage& actualIn,
                           const std::vector<QRect>& textAreas)
{
    SSnapshotDiff d;
    // One shared 32-bit format lets the loop read both scan lines as QRgb values.
    const QImage expected = expectedIn.convertToFormat(QImage::Format_RGB32);
    const QImage actual = actualIn.convertToFormat(QImage::Format_RGB32);
    // Returning here keeps the loop from indexing past the smaller picture; the counts stay 0, so
    // Matches must test the size flag.
    if (expected.size() != actual.size()) {
        d.sizeDiffers = true;
        d.picture = actual;
        return d;
    }
    d.picture = QImage(expected.size(), QImage::Format_RGB32);
    for (int y = 0; y < expected.height(); ++y) {
        const auto* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(d.picture.scanLine(y));
        for (int x = 0; x < expected.width(); ++x) {
            bool text = false;
            for (const QRect& r : textAreas)
                text = text || r.contains(x, y);
            // Counted once per pixel even where text areas overlap, and whether or not it differs,
            // since the tolerance is a share of this total.
            d.insideTotal += text ? 1 : 0;
            const bool same = (e[x] & 0xFFFFFF) == (a[x] & 0xFFFFFF);
            if (same) {
                // Squeezes brightness into 160 to 255 (black gives 160, white 255), so the
                // coloured differences stand out.
                const int grey = 160 + qGray(e[x]) * 95 / 255;
                out[x] = qRgb(grey, grey, grey);
            } else if (text) {
                ++d.inside;
                out[x] = qRgb(255, 160, 0);
            } else {
                ++d.outside;
                out[x] = qRgb(255, 0, 0);
            }
        }
    }
    return d;
}

std::string SnapshotOutputDir()
{
    return std::string(PW_BINARY_DIR) + "/test-snapshots";
}

std::string CompareSnapshot(const QImage& actual, const std::string& name,
                            const std::vector<QRect>& textAreas)
{
    const QString dir = QString::fromStdString(SnapshotOutputDir());
    const QString base = dir + "/" + QString::fromStdString(name);
    const QString golden = QString(PW_TEST_DATA) + "/snapshots/" + QString::fromStdString(name) + ".png";
    const QImage expected(golden);
    SSnapshotDiff d;
    // A null image means the file is absent or could not be decoded; both end as "no snapshot".
    if (!expected.isNull()) {
        d = DiffSnapshot(expected, actual, textAreas);
        if (d.Matches()) {
            QFile::remove(base + ".new.png");
            QFile::remove(base + ".diff.png");
            return {};
        }
    }
    // Saving an image does not create folders, so this comes first.
    QDir().mkpath(dir);
    actual.save(base + ".new.png");
    std::string why;
    if (expected.isNull()) {
        why = "no snapshot " + golden.toStdString();
    } else if (d.sizeDiffers) {
        why = "size differs from the snapshot";
    } else {
        d.picture.save(base + ".diff.png");
        why = std::to_string(d.outside) + " pixel(s) differ outside text and " + std::to_string(d.inside) +
              " of " + std::to_string(d.insideTotal) + " inside; see " + (base + ".diff.png").toStdString();
    }
    return name + ": " + why + "; the new picture is " + (base + ".new.png").toStdString() +
           " (scripts/accept-snapshots takes it after you have looked at it)";
}

} // namespace PwTest

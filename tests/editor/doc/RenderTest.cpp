// The assembled editor window, rendered offscreen: a result file opened with
// its companion list shows its rows in all three panes.
#include "EditorFixture.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include "display/WaveWindow.h"
#include "editing/WaveNameView.h"

namespace {

// Pixels in the rectangle that differ from its top left pixel.
int inkIn(const QImage& img, const QRect& r)
{
    const QRgb bg = img.pixel(r.topLeft());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixel(x, y) != bg)
                ++n;
    return n;
}

} // namespace

TEST(Render, ResultFileWithCompanionListShowsRows)
{
    ScriptedUi ui;
    TempDir dir;
    const std::string vcd = dir.file("counter.vcd");
    std::filesystem::copy_file(std::string(PW_TEST_DATA) + "/vcd/counter.vcd", vcd);
    writeAll(dir.file("counter.sig"),
             ".numSignalGroups 4\n"
             ".signalName \"/tb/clk\"\n.signalRow 0\n.signalMode READ\n.signalType LOGIC\n.signalEnd\n"
             ".signalName \"/tb/rst\"\n.signalRow 1\n.signalMode READ\n.signalType LOGIC\n.signalEnd\n"
             ".signalName \"/tb/q<7:0>\"\n.signalRow 2\n.signalMode READ\n.signalType LOGIC\n"
             ".signalRadix HEX\n.signalEnd\n"
             ".signalName \"/tb/carry\"\n.signalRow 3\n.signalMode READ\n.signalType LOGIC\n.signalEnd\n");
    Editor e(true);
    ASSERT_NE(e.root, nullptr);
    e.tab->show();
    QApplication::processEvents();
    ASSERT_EQ(e.manager.openDocument(vcd), 1);
    e.manager.onZoomToFit();
    QApplication::processEvents();

    QImage img = e.tab->grab().toImage();
    const std::string out = std::string(PW_BINARY_DIR) + "/test-editor-doc-render.png";
    img.save(QString::fromStdString(out));

    // Something is drawn where the rows are, in the names and in the waves.
    CWaveNameView* names = e.impl()->getNameView();
    CWaveWindow* waves = e.impl()->getWaveWindow();
    ASSERT_NE(names, nullptr);
    ASSERT_NE(waves, nullptr);
    const QPoint n0 = names->GetWidget()->mapTo(e.tab.get(), QPoint(0, 0));
    const QPoint w0 = waves->GetWidget()->mapTo(e.tab.get(), QPoint(0, 0));
    EXPECT_GT(inkIn(img, QRect(n0 + QPoint(2, 2), QSize(60, 100))), 20) << out;
    EXPECT_GT(inkIn(img, QRect(w0 + QPoint(2, 2), QSize(200, 100))), 50) << out;
}

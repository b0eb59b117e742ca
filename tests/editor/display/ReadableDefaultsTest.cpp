// A dump opens readable: numbers in the radix a designer expects and a value
// column that holds every value of its rows.
#include "DisplayFixture.h"

#include <QDir>

#include <fstream>

#include "base/Globals.h"
#include "base/WaveController.h"
#include "display/WaveOptionDialog.h"
#include "display/WaveSignalValue.h"

namespace {

// Opens a small generated VCD dump in a DisplayEditor and reads back what rows, the value column
// and the status panes show for it. The generated dump has an integer, an 8-bit bus, a single bit
// and a real, each with one value at time 0 and another at 100, so moving the time line across 100
// changes the shown text. Rows are created only after the dump is open, because each is looked up
// under the group's current data name. The last test opens an existing fixture instead, to check
// the panes for its time unit.
std::string WriteDump()
{
    const std::string dir = std::string(PW_BINARY_DIR) + "/test-display";
    QDir().mkpath(QString::fromStdString(dir));
    const std::string path = dir + "/radixes.vcd";
    // The stream is a local, so its destructor flushes and closes the file before the caller can
    // open the returned path.
    std::ofstream out(path);
    // The codes !, ", # and $ tie each change to its variable. Vector and real changes need a
    // space before the code, the one-bit 0# has none. b0 is enough for a wide variable, since VCD
    // extends a leading 0 to the left.
    out << "$timescale 1ns $end\n$scope module t $end\n"
           "$var integer 32 ! count $end\n$var wire 8 \" bus $end\n$var wire 1 # bit $end\n"
           "$var real 64 $ level $end\n$upscope $end\n$enddefinitions $end\n"
           "#0\nb0 !\nb0 \"\n0#\nr0.5 $\n"
           // -2000000000 as 32 bits
           "#100\nb10001000110010100110110000000000 !\nb11111111 \"\n1#\nr-1.25 $\n";
    return path;
}

} // namespace

TEST(ReadableDefaults, IntegersDecimalSignedBusesHex)
{
    DisplayEditor ed(1000, 300);
    ASSERT_TRUE(ed.doc()->open(WriteDump()));
    CWaveGroup* g = ed.group();
    const std::string data = g->GetCurrentDataName();
    CWaveSignal* count = g->createSignalInRow("/t/count", -1, 0, data);
    CWaveSignal* bus = g->createSignalInRow("/t/bus", -1, 0, data);
    CWaveSignal* bit = g->createSignalInRow("/t/bit", -1, 0, data);
    CWaveSignal* level = g->createSignalInRow("/t/level", -1, 0, data);
    ASSERT_TRUE(count && bus && bit && level);
    EXPECT_EQ(count->GetSignal()->GetRadix(), NSim::eRadixDecimal);
    EXPECT_EQ(bus->GetSignal()->GetRadix(), NSim::eRadixHex);
    CWaveWindow* w = ed.window();
    w->SetVisibleRange(0, 200);
    w->MoveTimeLine(150);
    // The top bit of the 32 is set: read unsigned, the same bits would give 2294967296, which is
    // 4294967296 - 2000000000.
    EXPECT_EQ(count->GetValueText(false), "-2000000000");
    EXPECT_EQ(bus->GetValueText(false), "FF");
    EXPECT_EQ(level->GetValueText(false), "-1.25");
    // Signed even when the document shows other decimals unsigned.
    g->SetSignedData(false);
    EXPECT_EQ(count->GetValueText(false), "-2000000000");
}

TEST(ReadableDefaults, ValueColumnHoldsTheWidestValueAtEveryTime)
{
    for (bool radix : {false, true}) {
        DisplayEditor ed(1000, 300);
        ed.impl()->getGlobals()->getOptions()->showRadix = radix;
        ASSERT_TRUE(ed.doc()->open(WriteDump()));
        CWaveGroup* g = ed.group();
        CWaveSignal* count = g->createSignalInRow("/t/count", -1, 0, g->GetCurrentDataName());
        ASSERT_NE(count, nullptr);
        CWaveWindow* w = ed.window();
        w->SetVisibleRange(0, 200);
        w->MoveTimeLine(0); // "0" here; the widest value comes later
        ed.doc()->updateAllViews(nullptr, NWave::EUpdateHint::RedrawAllFit);
        QApplication::processEvents();
        CWaveSignalValue* values = ed.impl()->getValueView();
        CRect client;
        // The width is taken while the line still stands at 0, so a column sized to the current
        // text "0" would be too narrow for the eleven characters of -2000000000 measured below.
        values->GetClientRect(&client);
        w->MoveTimeLine(150);
        CRect text;
        w->MeasureText(count->GetValueText(radix), text);
        EXPECT_GE(client.Width(), text.Width() + 2) << "radix " << radix;
        // The column follows the line: its text is the value at the line.
        const QImage before = ed.editorImage();
        // 50 lies before the change at 100, so the row reads 0 again and the picture has to
        // differ.
        w->MoveTimeLine(50);
        QApplication::processEvents();
        EXPECT_NE(ed.editorImage(), before) << "the value changed back to 0";
    }
}

TEST(ReadableDefaults, PanesFollowTheDumpsUnit)
{
    DisplayEditor ed(1000, 300);
    EXPECT_EQ(ed.impl()->getController()->statusText(3), "10 ns") << "a new document counts in ns";
    ASSERT_TRUE(ed.doc()->open(std::string(PW_TEST_DATA) + "/vcd/fsm.vcd"));
    EXPECT_EQ(ed.impl()->getController()->statusText(5), "fs");
    EXPECT_EQ(ed.impl()->getController()->statusText(3), "10 fs") << "the grid is 10 units of the dump";
    EXPECT_EQ(ed.impl()->getController()->statusText(1), "0");
}

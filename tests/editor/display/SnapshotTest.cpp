// Image snapshots: scripted scenes rendered offscreen and compared with the
// checked-in pictures, exactly outside text. A failed comparison writes
// NAME.new.png and NAME.diff.png beside the build; scripts/accept-snapshots
// takes the new picture after a person has looked at the difference.
#include "editor/Snapshot.h"
#include "DisplayFixture.h"

#include "base/Globals.h"
#include "display/WaveOptionDialog.h"

namespace {

// The scene of the stimulus-shapes snapshot; without the "en" row when asked.
void StimulusScene(DisplayEditor& ed, bool withEnable = true)
{
    // The slants are set explicitly, so the sloped edges in the picture don't depend on the option
    // defaults; a change here needs a newly accepted stimulus-shapes picture.
    NWave::SWaveOptions* o = ed.impl()->getGlobals()->getOptions();
    o->waveSlant = 2;
    o->busSlant = 3;
    CWaveSignal* clk = ed.add("clk");
    for (int t = 0; t < 1000; t += 50)
        clk->GetSignal()->AddEvent(t, (t / 50) % 2 ? '0' : '1');
    CWaveSignal* en = ed.add("en");
    en->GetSignal()->AddEvent(0, '0');
    en->GetSignal()->AddEvent(120, '1');
    // Repeats the '1' of 120, so the scene holds an event that changes no state.
    en->GetSignal()->AddEvent(300, '1');
    en->GetSignal()->AddEvent(420, 'Z');
    en->GetSignal()->AddEvent(600, 'X');
    en->GetSignal()->AddEvent(760, '0');
    CWaveSignal* bus = ed.add("data<7:0>");
    bus->GetSignal()->SetRadix(2);
    bus->GetSignal()->AddEvent(0, std::string("00000000"));
    bus->GetSignal()->AddEvent(150, std::string("10100101"));
    bus->GetSignal()->AddEvent(330, std::string("xxxxxxxx"));
    bus->GetSignal()->AddEvent(480, NSim::StateCode('i'));
    // This value and the next start 6 time units apart. With 1000 units spread over less than 900
    // pixels, that leaves about five pixels for the first of them.
    bus->GetSignal()->AddEvent(640, std::string("11110000"));
    bus->GetSignal()->AddEvent(646, std::string("00001111"));
    CWaveSignal* dense = ed.add("dense");
    dense->GetSignal()->AddEvent(0, '0');
    // One event per time unit, 200 in a row: more events than pixels, between two long quiet
    // stretches.
    for (int t = 500; t < 700; ++t)
        dense->GetSignal()->AddEvent(t, (t % 2) ? '0' : '1');
    dense->GetSignal()->AddEvent(700, '1');
    // Rows count from 0 in the order they were added: clk 0, en 1, data 2, dense 3. Adding a row
    // before en would make this remove the wrong one.
    if (!withEnable)
        ed.group()->removeFromRow(1);
    ed.group()->resetSlants();
    // The range comes before the time line, because moving the line to a time outside the visible
    // range would re-centre the view. Both 250 and the marker at 800 lie inside 0..1000.
    ed.window()->SetVisibleRange(0, 1000);
    ed.window()->MoveTimeLine(250);
    ed.window()->AddMarker(800, false);
    ed.doc()->updateAllViews(nullptr, NWave::EUpdateHint::RedrawAllFit);
}

// Gives a null image when the picture can't be loaded, so callers test isNull() before comparing.
QImage Golden(const std::string& name)
{
    return QImage(QString(PW_TEST_DATA) + "/snapshots/" + QString::fromStdString(name) + ".png");
}

} // namespace

TEST(Snapshot, StimulusShapes)
{
    DisplayEditor ed(900, 260);
    StimulusScene(ed);
    EXPECT_EQ(PwTest::CompareSnapshot(ed.editorImage(), "stimulus-shapes", ed.textAreas()), "");
}

TEST(Snapshot, CounterVcd)
{
    DisplayEditor ed(1000, 240);
    // The example's companion list names the rows.
    ASSERT_TRUE(ed.doc()->open(std::string(PW_SOURCE_DIR) + "/examples/counter.vcd"));
    // Row index 3 exists only if at least four rows were made, so a list that didn't load stops
    // the test here and not as a puzzling picture difference.
    ASSERT_NE(ed.group()->rowHead(3), nullptr);
    ed.window()->SetVisibleRange(0, 100000);
    ed.window()->MoveTimeLine(47000);
    ed.doc()->updateAllViews(nullptr, NWave::EUpdateHint::RedrawAllFit);
    EXPECT_EQ(PwTest::CompareSnapshot(ed.editorImage(), "counter-vcd", ed.textAreas()), "");
}

// Tests the comparison itself: two scenes that must differ from the stored picture, then the
// untouched scene, which must match. The editor size has to stay the 900 by 260 of StimulusShapes,
// since both use the same picture.
TEST(Snapshot, ComparisonSeesAMissingWaveformAndAMarkerOfAnotherColour)
{
    const QImage golden = Golden("stimulus-shapes");
    ASSERT_FALSE(golden.isNull());
    {
        DisplayEditor ed(900, 260);
        StimulusScene(ed, false);
        const PwTest::SSnapshotDiff d = PwTest::DiffSnapshot(golden, ed.editorImage(), ed.textAreas());
        EXPECT_FALSE(d.Matches());
        EXPECT_GT(d.outside, 100) << "the waveform of en is gone";
    }
    DisplayEditor ed(900, 260);
    StimulusScene(ed);
    // In this format a pixel can be set to a plain colour value. The mask below drops the alpha
    // byte before the colour is compared.
    QImage recoloured = ed.editorImage().convertToFormat(QImage::Format_RGB32);
    long blue = 0;
    for (int y = 0; y < recoloured.height(); ++y)
        for (int x = 0; x < recoloured.width(); ++x)
            if ((recoloured.pixel(x, y) & 0xFFFFFF) == 0x0000FF) {
                // Blue goes from 255 to 254, the smallest step one channel can take, so even a
                // tolerance of one would hide it.
                recoloured.setPixel(x, y, qRgb(0, 0, 254));
                ++blue;
            }
    // Without this, a scene with no blue at all would satisfy the count below as 0 == 0.
    ASSERT_GT(blue, 100) << "the marker line is drawn in blue";
    const PwTest::SSnapshotDiff d = PwTest::DiffSnapshot(golden, recoloured, ed.textAreas());
    EXPECT_FALSE(d.Matches());
    // Equality proves two things: each recoloured pixel is counted, and nothing else outside the
    // text areas differs.
    EXPECT_EQ(d.outside, blue);
    // Untouched, the same scene matches.
    EXPECT_TRUE(PwTest::DiffSnapshot(golden, ed.editorImage(), ed.textAreas()).Matches());
}

// Image snapshots: scripted scenes rendered offscreen and compared with the
// checked-in pictures within a tolerance. New or changed pictures are written
// beside the build; scripts/accept-snapshots copies them over after a person
// has looked at them.
#include "DisplayFixture.h"

#include <QDir>
#include <QFile>

#include "base/Globals.h"
#include "display/WaveOptionDialog.h"

namespace {

// Share of pixels that differ clearly (any channel by more than 64).
double DiffShare(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 1.0;
    long diff = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 64 || std::abs(qGreen(p) - qGreen(q)) > 64 ||
                std::abs(qBlue(p) - qBlue(q)) > 64)
                ++diff;
        }
    return static_cast<double>(diff) / (a.width() * a.height());
}

void ExpectSnapshot(const QImage& actual, const std::string& name)
{
    const QString dir = QString(PW_BINARY_DIR) + "/test-display/snapshots";
    QDir().mkpath(dir);
    const QString out = dir + "/" + QString::fromStdString(name) + ".png";
    actual.save(out);
    const QString golden = QString(PW_TEST_DATA) + "/snapshots/" + QString::fromStdString(name) + ".png";
    QImage expected(golden);
    ASSERT_FALSE(expected.isNull()) << "no snapshot " << golden.toStdString() << "; look at "
                                    << out.toStdString() << " and run scripts/accept-snapshots";
    EXPECT_LT(DiffShare(actual.convertToFormat(QImage::Format_RGB32),
                        expected.convertToFormat(QImage::Format_RGB32)),
              0.005)
        << name << " differs; see " << out.toStdString();
}

} // namespace

TEST(Snapshot, StimulusShapes)
{
    DisplayEditor ed(900, 260);
    NWave::SWaveOptions* o = ed.impl()->getGlobals()->getOptions();
    o->waveSlant = 2;
    o->busSlant = 3;
    CWaveSignal* clk = ed.add("clk");
    for (int t = 0; t < 1000; t += 50)
        clk->GetSignal()->AddEvent(t, (t / 50) % 2 ? '0' : '1');
    CWaveSignal* en = ed.add("en");
    en->GetSignal()->AddEvent(0, '0');
    en->GetSignal()->AddEvent(120, '1');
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
    bus->GetSignal()->AddEvent(640, std::string("11110000"));
    bus->GetSignal()->AddEvent(646, std::string("00001111"));
    CWaveSignal* dense = ed.add("dense");
    dense->GetSignal()->AddEvent(0, '0');
    for (int t = 500; t < 700; ++t)
        dense->GetSignal()->AddEvent(t, (t % 2) ? '0' : '1');
    dense->GetSignal()->AddEvent(700, '1');
    ed.group()->resetSlants();
    ed.window()->SetVisibleRange(0, 1000);
    ed.window()->MoveTimeLine(250);
    ed.window()->AddMarker(800, false);
    ed.doc()->updateAllViews(nullptr, -3);
    ExpectSnapshot(ed.editorImage(), "stimulus-shapes");
}

TEST(Snapshot, CounterVcd)
{
    DisplayEditor ed(1000, 240);
    // The example's companion list names the rows.
    ASSERT_TRUE(ed.doc()->open(std::string(PW_SOURCE_DIR) + "/examples/counter.vcd"));
    ASSERT_NE(ed.group()->rowHead(3), nullptr);
    ed.window()->SetVisibleRange(0, 100000);
    ed.window()->MoveTimeLine(47000);
    ed.doc()->updateAllViews(nullptr, -3);
    ExpectSnapshot(ed.editorImage(), "counter-vcd");
}

// Unknown and floating values of result signals stand out: red boxes for
// x/u/w/- on one bit and on buses, the middle level in its own colour for z;
// stimulus signals and paper keep the plain black-and-white shapes.
#include "DisplayFixture.h"

#include <QDir>
#include <QPainter>

#include <cstring>
#include <fstream>

#include "display/WaveSegmentPaint.h"
#include "nsim/core/StateTable.h"

namespace {

namespace Seg = NWave::Segment;

// COLORREF is 0x00BBGGRR, the surface 0x00RRGGBB.
unsigned Rgb(COLORREF c)
{
    // Swaps the outer bytes and leaves green in place: 0x000000FF, red as a COLORREF, becomes
    // 0xFF0000, the order PixelAt() is compared in.
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

std::string WriteDump()
{
    const std::string dir = std::string(PW_BINARY_DIR) + "/test-display";
    QDir().mkpath(QString::fromStdString(dir));
    const std::string path = dir + "/unknowns.vcd";
    std::ofstream out(path);
    // Three signals in scope t. bit is x until 500, 1 until 1000, then 0; bus is 1x01 until 500,
    // 1010 until 700, then all z; tri is z until 500, then 0. The sampling ranges in the tests
    // below sit between these times, so a changed time here must be followed there.
    out << "$timescale 1ns $end\n$scope module t $end\n"
           "$var wire 1 ! bit $end\n$var wire 4 \" bus $end\n$var wire 1 # tri $end\n"
           "$upscope $end\n$enddefinitions $end\n"
           "#0\nx!\nb1x01 \"\nz#\n#500\n1!\nb1010 \"\n0#\n#700\nbzzzz \"\n#1000\n0!\n";
    // The stream's destructor flushes and closes the file on return, so the caller can open it at
    // once.
    return path;
}

// The right and bottom bounds are excluded: y0 = top and y1 = top + 1 scans a single pixel row.
// The match is exact, so blended pixels at the edge of a line don't count.
int CountColour(const QImage& img, int x0, int y0, int x1, int y1, unsigned rgb)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += PixelAt(img, x, y) == rgb ? 1 : 0;
    return n;
}

} // namespace

TEST(UnknownValues, ResultTablesMarkUnknownsAndFloats)
{
    using namespace NSim;
    // Unknown and floating codes give the same shape in both tables; '1' and '0' differ, being
    // levels on one bit but a plain value on a bus.
    struct Case
    {
        unsigned code;
        EWaveShape bit, bus;
    } cases[] = {
        {'X', eWaveUnknown, eWaveUnknown}, {'U', eWaveUnknown, eWaveUnknown},
        {'W', eWaveUnknown, eWaveUnknown}, {'-', eWaveUnknown, eWaveUnknown},
        {'Z', eWaveHighZ, eWaveHighZ},     {'1', eWaveHigh, eWaveValue},
        {'0', eWaveLow, eWaveValue},       {20000, eWaveValue, eWaveValue},
        {'N', eWaveNothing, eWaveNothing},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CStateTable::ResultSingleBit().GetStateWave(c.code), c.bit) << c.code;
        EXPECT_EQ(CStateTable::ResultBus().GetStateWave(c.code), c.bus) << c.code;
    }
    // Stimulus tables keep the edge tool's shapes.
    EXPECT_EQ(CStateTable::SingleBit().GetStateWave('X'), eWaveHatched);
    // The same 'Z' that is eWaveHighZ in the result tables is the plain middle level here, which
    // is what keeps stimulus rows uncoloured.
    EXPECT_EQ(CStateTable::SingleBit().GetStateWave('Z'), eWaveMiddle);
    // Paper gets patterns, never colours.
    EXPECT_EQ(Seg::ForPrinting(eWaveUnknown), eWaveHatched);
    EXPECT_EQ(Seg::ForPrinting(eWaveHighZ), eWaveMiddle);

    // One unknown bit makes the whole value unknown, but floating needs z in every bit. So "z01z"
    // counts as an ordinary value and gives back the code passed in, here 20001, just as "0101"
    // does.
    struct Bits
    {
        const char* bits;
        StateCode shown;
    } values[] = {{"1x01", State::Unknown}, {"u000", State::Unknown}, {"---1", State::Unknown},
                  {"zzzz", State::HighZ},   {"z01z", 20001},          {"0101", 20001}};
    for (const Bits& v : values)
        EXPECT_EQ(ClassifyValueBits(v.bits, std::strlen(v.bits), 20001), v.shown) << v.bits;
}

TEST(UnknownValues, ResultRowsDrawRedAndFloatingColours)
{
    DisplayEditor ed(1300, 300);
    ASSERT_TRUE(ed.doc()->open(WriteDump()));
    CWaveGroup* g = ed.group();
    CWaveSignal* bit = g->createSignalInRow("/t/bit", -1, 0, g->GetCurrentDataName());
    CWaveSignal* bus = g->createSignalInRow("/t/bus", -1, 0, g->GetCurrentDataName());
    CWaveSignal* tri = g->createSignalInRow("/t/tri", -1, 0, g->GetCurrentDataName());
    ASSERT_TRUE(bit && bus && tri);
    CWaveWindow* win = ed.window();
    // The new rows are laid out before the picture is taken, since the checks below read each
    // row's label top.
    g->refreshRows();
    win->SetVisibleRange(0, 1000);
    ed.doc()->updateAllViews(nullptr, NWave::EUpdateHint::RedrawAll);
    const QImage img = ed.waveImage();
    // TimeToX() and GetLabelTop() give canvas coordinates; subtracting the scroll position turns
    // them into pixels of the image.
    auto X = [&](NWave::WaveTime t) { return win->TimeToX(t) - win->GetScrollPosition().x; };
    auto top = [&](CWaveSignal* p) { return p->GetLabelTop() - win->GetScrollPosition().y; };
    const int h = 17;
    const unsigned red = Rgb(Seg::kUnknownLine), fill = Rgb(Seg::kUnknownFill), zc = Rgb(Seg::kHighZLine);

    // The one-bit x and the bus value with an x bit: red lines, light red inside.
    for (CWaveSignal* p : {bit, bus}) {
        // Samples one pixel row from 50 to 450, clear of the changes at 0 and 500. The line must
        // be red nearly throughout, with ten pixels allowed for gaps.
        EXPECT_GT(CountColour(img, X(50), top(p), X(450), top(p) + 1, red), X(450) - X(50) - 10)
            << p->GetName();
        // Starts and ends two pixels inside the shape, so the outline isn't part of the count.
        EXPECT_GT(CountColour(img, X(50), top(p) + 2, X(450), top(p) + h - 2, fill), 100) << p->GetName();
        // Known values after 500 are not red.
        EXPECT_EQ(CountColour(img, X(520), top(p) - 1, X(690), top(p) + h + 1, red), 0) << p->GetName();
    }
    // The floating bit and the all-z bus value: the middle level in its colour.
    const int midTri = top(tri) + h / 2;
    EXPECT_GT(CountColour(img, X(50), midTri, X(450), midTri + 1, zc), X(450) - X(50) - 10);
    const int midBus = top(bus) + h / 2;
    // The bus floats from 700 on; 720 to 980 keeps clear of that change and of the end of the
    // view.
    EXPECT_GT(CountColour(img, X(720), midBus, X(980), midBus + 1, zc), X(980) - X(720) - 10);
    // Looks for black in the three pixel rows around the upper bus line, where a normal value
    // would draw it.
    EXPECT_EQ(CountColour(img, X(720), top(bus) - 1, X(980), top(bus) + 2, 0), 0)
        << "no bus lines while floating";

    // A stimulus row with the same states stays black and white.
    CWaveSignal* stim = ed.add("s");
    stim->GetSignal()->AddEvent(0, 'X');
    stim->GetSignal()->AddEvent(500, 'Z');
    g->refreshRows();
    win->SetVisibleRange(0, 1000);
    ed.doc()->updateAllViews(nullptr, NWave::EUpdateHint::RedrawAll);
    // A second picture is needed because the stimulus row was added after the first was taken.
    const QImage img2 = ed.waveImage();
    // Scans the full width, so both states are covered, the X before 500 and the Z after it.
    EXPECT_EQ(CountColour(img2, 0, top(stim) - 2, img2.width(), top(stim) + h + 2, red), 0);
    EXPECT_EQ(CountColour(img2, 0, top(stim) - 2, img2.width(), top(stim) + h + 2, zc), 0);
    ed.save(img, "unknown-values.png");
}

TEST(UnknownValues, PaperKeepsBlackAndWhitePatterns)
{
    DisplayEditor ed(1300, 300);
    ASSERT_TRUE(ed.doc()->open(WriteDump()));
    CWaveGroup* g = ed.group();
    CWaveSignal* bit = g->createSignalInRow("/t/bit", -1, 0, g->GetCurrentDataName());
    CWaveSignal* tri = g->createSignalInRow("/t/tri", -1, 0, g->GetCurrentDataName());
    ASSERT_TRUE(bit && tri);
    CWaveWindow* win = ed.window();
    g->refreshRows();
    win->SetVisibleRange(0, 1000);
    // Drawn as a page is: through a painter that reports printing.
    QImage page(win->GetVisibleRightX() + 40, 200, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The block ends the painting before the page is read. The device context is declared
        // after the painter it uses, so it is destroyed first.
        QPainter painter(&page);
        // The rows draw in canvas coordinates. The shift puts the visible left edge at x = 0 and
        // the label top of the first row 10 pixels below the top of the page.
        painter.translate(-win->GetVisibleLeftX(), -(bit->GetLabelTop() - 10));
        CDC dc;
        dc.AttachPainter(&painter, true);
        for (CWaveSignal* p : {bit, tri})
            p->Draw(win, &dc, 0, 1000);
    }
    int coloured = 0, dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // Grey has equal channels, so a gap above 40 between neighbouring channels means
            // colour; smaller gaps pass as grey. Pure red, for instance, differs by 255 between
            // red and green.
            coloured += (std::abs(c.red() - c.green()) > 40 || std::abs(c.green() - c.blue()) > 40) ? 1 : 0;
            dark += c.lightness() < 100 ? 1 : 0;
        }
    EXPECT_EQ(coloured, 0) << "no red or blue on paper";
    // Guards the check above, which an empty white page would also pass.
    EXPECT_GT(dark, 400) << "the hatched unknown and the lines are there";
}

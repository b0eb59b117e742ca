/*
 * Renders a dump to an image in memory and checks which signals a pattern picks, how large the
 * picture is and how many rows it shows, and what is said when nothing can be rendered. Each
 * render starts from renderLine, which parses the options as the program would; its output name is
 * only there to complete them. inkedRows reads the finished image back as a number of rows, so two
 * renders can be compared without a reference picture.
 */
#include "wave/EditorRender.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {
const QString kCounter = QString(PW_TEST_DATA) + "/vcd/counter.vcd";

CCommandLine renderLine(QStringList extra)
{
    QStringList args{"--render", "unused.png"};
    args << extra;
    return CCommandLine::Parse(args);
}

// Rows of the names column that hold ink (text), scanning its left strip.
int inkedRows(const QImage& image)
{
    // A row is counted where ink begins after a blank line: ink at y 70 to 78 and again at 90 to
    // 98 gives 2. Rows that touch without a blank line between them count as one.
    int rows = 0;
    bool inRow = false;
    for (int y = 60; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 8; x < 60 && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < 100;
        if (ink && !inRow)
            ++rows;
        inRow = ink;
    }
    return rows;
}
} // namespace

TEST(Render, SignalPatternsMatchFullNamesOrTheirLastPart)
{
    const std::vector<std::string> names{"/tb/clk", "/tb/dut/clk", "/tb/dut/q<7:0>", "/tb/rst"};
    EXPECT_EQ(PwMatchSignalNames(names, ""), names);
    EXPECT_EQ(PwMatchSignalNames(names, "CLK"), (std::vector<std::string>{"/tb/clk", "/tb/dut/clk"}));
    EXPECT_EQ(PwMatchSignalNames(names, "tb/dut/*"),
              (std::vector<std::string>{"/tb/dut/clk", "/tb/dut/q<7:0>"}));
    // The question mark stands for the single character 7 here.
    EXPECT_EQ(PwMatchSignalNames(names, "q<?:0>"), (std::vector<std::string>{"/tb/dut/q<7:0>"}));
    EXPECT_TRUE(PwMatchSignalNames(names, "nothing*").empty());
}

TEST(Render, MakesAPictureOfTheAskedSizeWithTheChosenSignals)
{
    QImage all = PwRenderEditorImage(renderLine({"--size", "640x360", kCounter}));
    ASSERT_FALSE(all.isNull());
    EXPECT_EQ(all.size(), QSize(640, 360));
    QImage clocks = PwRenderEditorImage(renderLine({"--size", "640x360", "--signals", "clk", kCounter}));
    ASSERT_FALSE(clocks.isNull());
    EXPECT_GT(inkedRows(all), inkedRows(clocks));
    EXPECT_GE(inkedRows(clocks), 1);
    // Rendering writes nothing beside the dump.
    EXPECT_FALSE(QFileInfo::exists(QString(PW_TEST_DATA) + "/vcd/counter.sig"));
}

TEST(Render, ExplainsWhatItCannotRender)
{
    QString error;
    EXPECT_TRUE(PwRenderEditorImage(renderLine({"/no/such.vcd"}), &error).isNull());
    EXPECT_TRUE(error.contains("/no/such.vcd"));
    // The same error string is used again, so the new reason has to replace or follow the old one.
    EXPECT_TRUE(PwRenderEditorImage(renderLine({"--signals", "nomatch", kCounter}), &error).isNull());
    EXPECT_TRUE(error.contains("nomatch"));
}

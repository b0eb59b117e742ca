// --render: which rows, which range and which values the picture shows.
#include "wave/EditorRender.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

CCommandLine renderLine(QStringList extra)
{
    QStringList args{"--render", "unused.png", "--size", "800x300"};
    args << extra;
    return CCommandLine::Parse(args);
}

std::string valueOf(const SRenderInfo& info, const std::string& name)
{
    for (const auto& [n, v] : info.values)
        if (n == name)
            return v;
    return "<no row>";
}

} // namespace

TEST(RenderChoices, PatternsChooseAsTheBrowserFilterDoes)
{
    const std::vector<std::string> names{"/tb/s12", "/tb/s13<3:0>", "/tb/s2", "/alu_tb/x", "/tb/dut/q<7:0>"};
    struct Case
    {
        const char* pattern;
        std::vector<std::string> chosen;
    } cases[] = {
        {"s12", {"/tb/s12"}},                   // a bare word anywhere in the leaf
        {"s1?", {"/tb/s12", "/tb/s13<3:0>"}},   // buses by their name without the range
        {"alu", {}},                            // scopes are not leaves
        {"s2 q", {"/tb/s2", "/tb/dut/q<7:0>"}}, // several patterns
        {"tb/dut/*", {"/tb/dut/q<7:0>"}},       // a whole path
        {"/alu_tb/x", {"/alu_tb/x"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PwMatchSignalNames(names, c.pattern), c.chosen) << c.pattern;
}

TEST(RenderChoices, CompanionListShowsTheDataRangeAndRangeSetsTheValues)
{
    // A copy of the example with its companion signal list.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString vcd = dir.filePath("counter.vcd");
    ASSERT_TRUE(QFile::copy(QString(PW_SOURCE_DIR) + "/examples/counter.vcd", vcd));
    ASSERT_TRUE(QFile::copy(QString(PW_SOURCE_DIR) + "/examples/counter.sig", dir.filePath("counter.sig")));

    SRenderInfo info;
    ASSERT_FALSE(PwRenderEditorImage(renderLine({vcd}), nullptr, &info).isNull());
    EXPECT_EQ(info.visibleStart, 0);
    EXPECT_GE(info.visibleEnd, 3012000) << "the whole run, not the default 0..11000";
    EXPECT_EQ(valueOf(info, "/tb/clk"), "0") << "the list's rows are shown";

    // At 100 ns the counter has left reset: the values are those there.
    SRenderInfo at;
    ASSERT_FALSE(PwRenderEditorImage(renderLine({"--range", "1000000:2000000", vcd}), nullptr, &at).isNull());
    EXPECT_EQ(at.visibleStart, 1000000);
    EXPECT_EQ(at.timeLine, 1000000);
    SRenderInfo zero;
    ASSERT_FALSE(PwRenderEditorImage(renderLine({vcd}), nullptr, &zero).isNull());
    EXPECT_NE(valueOf(at, "/tb/q<7:0>"), valueOf(zero, "/tb/q<7:0>"));
}

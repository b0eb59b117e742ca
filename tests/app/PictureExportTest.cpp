// --render to SVG and PDF: the editor's own painter draws vectors, with the
// names, values and ruler labels as text.
#include "wave/EditorRender.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// The pictures stay in the build directory after a run, which is why the tests remove an old one
// before they render.
QString outPath(const QString& name)
{
    return QString(PW_BINARY_DIR) + "/picture-" + name;
}

// The texts of an SVG's <text> elements.
QStringList svgTexts(const QString& path)
{
    // A file that cannot be opened gives an empty list, which the caller rejects before it looks
    // for names.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString svg = QString::fromUtf8(f.readAll());
    QStringList out;
    // The lazy capture leaves blanks at both ends to the \s* parts, so "<text x='1'> clk </text>"
    // yields "clk". An element with another tag inside it does not match.
    static const QRegularExpression re(QStringLiteral("<text[^>]*>\\s*([^<]*?)\\s*</text>"));
    // Bus names hold angle brackets, which SVG must escape: "data&lt;3:0&gt;" has to become
    // "data<3:0>" again before it can equal a row's name.
    for (auto it = re.globalMatch(svg); it.hasNext();)
        out << it.next().captured(1).replace("&lt;", "<").replace("&gt;", ">");
    return out;
}

TEST(PictureExport, SvgOfEveryFixtureHoldsNamesAndRulerLabelsAsText)
{
    for (const char* stem : {"fsm", "alu", "counter", "shifter_golden"}) {
        SCOPED_TRACE(stem);
        const QString vcd = QString(PW_TEST_DATA) + "/vcd/" + stem + ".vcd";
        const QString svg = outPath(QString(stem) + ".svg");
        // Without this, a picture left by an earlier run could satisfy the checks even if nothing
        // was written now.
        QFile::remove(svg);
        CCommandLine line = CCommandLine::Parse({"--render", svg, "--size", "900x400", vcd});
        ASSERT_TRUE(line.error.isEmpty()) << line.error.toStdString();
        ASSERT_TRUE(PwRenderEditor(line));
        const QStringList texts = svgTexts(svg);
        ASSERT_FALSE(texts.isEmpty());
        // Every row's name, and ruler labels with their unit.
        SRenderInfo shown;
        // The expected names come from a second render of the same dump at the same size, which
        // fills shown. The SVG is thus held against the rows the editor reports, not a list kept
        // by hand.
        PwRenderEditorImage(CCommandLine::Parse({"--render", "x.png", "--size", "900x400", vcd}), nullptr,
                            &shown);
        ASSERT_FALSE(shown.values.empty());
        for (const auto& [name, value] : shown.values)
            EXPECT_TRUE(texts.contains(QString::fromStdString(name)))
                << name << " not in " << texts.join('|').toStdString();
        // The anchors make the whole text a number and a unit, such as "100 ns", so a signal name
        // that merely contains a digit does not count.
        EXPECT_TRUE(texts.filter(QRegularExpression("^[0-9.]+ (fs|ps|ns|us|ms|s)$")).size() >= 2)
            << texts.join('|').toStdString();
    }
}

TEST(PictureExport, PdfPageCarriesTheSameTexts)
{
    const QString vcd = QString(PW_TEST_DATA) + "/vcd/fsm.vcd";
    const QString pdf = outPath("fsm.pdf");
    QFile::remove(pdf);
    ASSERT_TRUE(PwRenderEditor(CCommandLine::Parse({"--render", pdf, "--size", "900x400", vcd})));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));
    f.close();
    // The header check above runs on every machine; only the text check below depends on the tool
    // being installed.
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext is not installed (scripts/install-deps installs poppler-utils)";
    const std::string txt = (pdf + ".txt").toStdString();
    ASSERT_EQ(std::system(("pdftotext '" + pdf.toStdString() + "' '" + txt + "'").c_str()), 0);
    std::ifstream in(txt);
    std::stringstream ss;
    ss << in.rdbuf();
    for (const char* want : {"/fsm_tb/clk", "/fsm_tb/data<3:0>", "100 ns"})
        EXPECT_NE(ss.str().find(want), std::string::npos) << want;
}

TEST(PictureExport, UnknownFormatIsRefusedWithItsReason)
{
    const QString vcd = QString(PW_TEST_DATA) + "/vcd/fsm.vcd";
    QString error;
    // The command line itself names a PNG, so the refusal can only come from the path in the last
    // argument, whose suffix is bmpx.
    const QImage img = PwRenderEditorImage(CCommandLine::Parse({"--render", "x.png", vcd}), &error, nullptr,
                                           outPath("fsm.bmpx"));
    EXPECT_TRUE(img.isNull());
    EXPECT_TRUE(error.contains("unknown picture format")) << error.toStdString();
}

} // namespace

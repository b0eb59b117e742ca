// Printing: the range dialog's fields and checks, the pages of a real print
// job, the selection and view put back afterwards, and the picture copy.
#include "DisplayFixture.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPrinter>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "display/PrintRangeDlg.h"
#include "display/WavePrinting.h"
#include "platform/wnd/Print.h"

namespace {

using Dlg = CPrintRangeDlg;

// A few stimulus rows over 0..3000 ns.
struct PrintEditor : DisplayEditor
{
    // The print settings are reached through NWave::Print and not through an editor, so they are
    // reset here to keep one test's range and page count out of the next.
    PrintEditor()
    {
        NWave::Print::ResetSettings();
        for (const char* n : {"clk", "data<3:0>", "en", "rst"}) {
            CWaveSignal* p = add(n);
            NSim::CSignal* s = p->GetSignal();
            // The bus takes strings of four states, the single bits a state code that flips every
            // 500: '0' at 0, '1' at 500 and '0' again at 3000. That last event makes 3000 the end
            // of the data.
            if (s->GetBitWidth() > 1) {
                s->AddEvent(0, "0000");
                s->AddEvent(1200, "1010");
            } else {
                for (int t = 0; t <= 3000; t += 500)
                    s->AddEvent(t, NSim::StateCode((t / 500) % 2 ? '1' : '0'));
            }
        }
        window()->SetVisibleRange(0, 3000);
        manager.onViewRedrawAll(); // the columns fit what they show
        QApplication::processEvents();
        // The range is set a second time because refitting the columns can change the width of the
        // waveform pane, and the tests count on exactly 0 to 3000.
        window()->SetVisibleRange(0, 3000);
        QApplication::processEvents();
    }
    // Row indices count from 0 in the order the rows were added, so "en" is 2.
    std::vector<std::uint16_t> selected()
    {
        std::vector<std::uint16_t> rows;
        group()->selectedRowIndices(rows);
        return rows;
    }
};

// Prints into a PDF file for the length of a test.
struct PdfPrinter
{
    // A file left by an earlier run is removed first, or its pages could be counted for a job that
    // printed nothing. The handler stands in for the system's print dialog and returns true to go
    // ahead. It captures this, so the object has to stay where it is while the handler is set.
    explicit PdfPrinter(const std::string& name) : path(std::string(PW_BINARY_DIR) + "/" + name)
    {
        std::filesystem::remove(path);
        SetPrintDialogHandler([this](QPrinter& printer, CPrintInfo&) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(path));
            return true;
        });
    }
    // The handler refers to this object's path and must not outlive it.
    ~PdfPrinter() { SetPrintDialogHandler({}); }
    // Counts the page objects in the raw bytes of the PDF. The newline in the pattern keeps the
    // page tree's "/Type /Pages" from being counted too. A file that cannot be opened gives 0.
    int pages() const
    {
        QFile f(QString::fromStdString(path));
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return static_cast<int>(f.readAll().count("/Type /Page\n"));
    }
    std::string path;
};

TEST(PrintRange, DefaultsAndFieldsThatRecomputeEachOther)
{
    PrintEditor ed;
    ScriptedDisplayUi ui;
    ui.ExpectDialog("Print Waveforms", [&](CDialogScript& d) {
        // No printer: a 1000 x 700 page, so 1000 pixels' worth of time from
        // the visible start, on the ruler's steps.
        const double tpp = ed.window()->GetTimePerPixel();
        // Adding 0.5 before the cast rounds to the nearest unit. The end may fall short of this
        // because it is put on a ruler step, hence the check between half of it and all of it.
        const long want = static_cast<long>(1000 * tpp + 0.5);
        long end = std::stol(d.GetText(Dlg::IDC_END));
        EXPECT_EQ(d.GetText(Dlg::IDC_START), "0");
        EXPECT_LE(end, want);
        EXPECT_GT(end, want / 2);
        EXPECT_EQ(d.GetText(Dlg::IDC_PER_ROW), "1");
        EXPECT_EQ(d.GetText(Dlg::IDC_DATA_END), "3000");

        // Pages per row 3 over 0..3000: a page range of 1000.
        d.SetText(Dlg::IDC_START, "0");
        d.SetText(Dlg::IDC_END, "3000");
        d.SetText(Dlg::IDC_PER_ROW, "3");
        // Moving the focus makes the pages-per-row box lose it, and that is when the dialog works
        // on the typed text: 3000 / 3 = 1000. SetText alone does not recompute the other fields.
        d.Focus(Dlg::IDC_RANGE);
        EXPECT_EQ(d.GetText(Dlg::IDC_RANGE), "1000");
        EXPECT_EQ(d.GetText(Dlg::IDC_END), "3000");
        EXPECT_EQ(d.GetText(Dlg::IDC_TOTAL), "3");
        EXPECT_TRUE(d.IsChecked(Dlg::IDC_ENTIRE));

        // A page range below 10 is refused and the old text comes back.
        d.SetText(Dlg::IDC_RANGE, "5");
        // The focus has to leave the range box for its check to run. The same holds for the start
        // and pages-per-row boxes below.
        d.Focus(Dlg::IDC_START);
        EXPECT_EQ(d.GetText(Dlg::IDC_RANGE), "1000");

        // An unreadable time too.
        d.SetText(Dlg::IDC_START, "soon");
        d.Focus(Dlg::IDC_END);
        EXPECT_EQ(d.GetText(Dlg::IDC_START), "0");

        // Pages per row that are no number.
        d.SetText(Dlg::IDC_PER_ROW, "many");
        d.Focus(Dlg::IDC_START);
        EXPECT_EQ(d.GetText(Dlg::IDC_PER_ROW), "3");

        // The end before the start moves the start back by a page range.
        d.SetText(Dlg::IDC_END, "500");
        d.Focus(Dlg::IDC_START);
        EXPECT_EQ(d.GetText(Dlg::IDC_START), "0");
        EXPECT_EQ(d.GetText(Dlg::IDC_RANGE), "500");

        // Checking the entire range takes the data's range.
        EXPECT_FALSE(d.IsChecked(Dlg::IDC_ENTIRE));
        // An end of 500 no longer covers the data's 0 to 3000, so the box was cleared and this
        // click sets it again.
        d.Click(Dlg::IDC_ENTIRE);
        EXPECT_EQ(d.GetText(Dlg::IDC_START), "0");
        EXPECT_EQ(d.GetText(Dlg::IDC_END), "3000");
        EXPECT_EQ(d.GetText(Dlg::IDC_RANGE), "3000");
        EXPECT_TRUE(d.IsChecked(Dlg::IDC_ENTIRE));

        // All signals: 4 rows fit on one page.
        d.Click(Dlg::IDC_ALL);
        // The range is now 3000 for a span of 3000, so one page across and one page down.
        EXPECT_EQ(d.GetText(Dlg::IDC_TOTAL), "1");
        d.PressCancel();
    });
    // The script above runs only when PrintSetup opens the dialog, so these answers are still
    // queued in time. They stand in the order in which the script provokes them: range, time,
    // pages per row.
    ui.ExpectMessageBox("Page range must be >= 10", IDOK);
    ui.ExpectMessageBox("Invalid time value", IDOK);
    ui.ExpectMessageBox("Please enter an integer.", IDOK);
    EXPECT_FALSE(ed.window()->PrintSetup());
    EXPECT_TRUE(ui.Verify());
}

TEST(PrintRange, RefusalsAndTheManyPagesQuestion)
{
    PrintEditor ed;
    ScriptedDisplayUi ui;
    // Selected signals with nothing selected.
    ui.ExpectDialog("Print Waveforms", [](CDialogScript& d) {
        // A new editor has no selected row, so OK with this choice brings up the message and
        // PrintSetup returns false.
        d.Click(Dlg::IDC_SELECTED);
        d.PressOK();
    });
    ui.ExpectMessageBox("No signals are currently selected.\nSelect signals to be printed or use different "
                        "option for signals to be printed.",
                        IDOK);
    EXPECT_FALSE(ed.window()->PrintSetup());

    // Enter in a field leaves no field: an unreadable time is refused with
    // the dialog open, and a changed one is worked on before OK takes it.
    ui.ExpectDialog("Print Waveforms", [&ui](CDialogScript& d) {
        d.Click(Dlg::IDC_IN_VIEW);
        d.SetText(Dlg::IDC_START, "soon");
        // The box is announced just before the key that raises it, since Enter checks the text
        // while the focus is still in the field.
        ui.ExpectMessageBox("Invalid time value", IDOK);
        d.Dialog().DialogKey(true, nullptr);
        EXPECT_TRUE(d.IsOpen());
        EXPECT_EQ(d.GetText(Dlg::IDC_START), "0");
        d.SetText(Dlg::IDC_START, "0");
        d.SetText(Dlg::IDC_END, "3000");
        d.SetText(Dlg::IDC_PER_ROW, "3");
        // The 3 was typed but never left, so Enter itself has to work it out before the dialog
        // closes.
        d.Dialog().DialogKey(true, nullptr);
    });
    ASSERT_TRUE(ed.window()->PrintSetup());
    // 3000 / 3 gives three pages across, and the four rows need one page down.
    EXPECT_EQ(NWave::Print::TotalPages(), 3) << "the pages per row were worked on";
    // Cancel from a bad text just cancels.
    ui.ExpectDialog("Print Waveforms", [](CDialogScript& d) {
        // A range of 5 would bring the "must be >= 10" message if the box were left in the usual
        // way. No message box is announced here, because Cancel must not raise one.
        d.SetText(Dlg::IDC_RANGE, "5");
        d.PressCancel();
    });
    EXPECT_FALSE(ed.window()->PrintSetup());

    // 50 pages ask, and Cancel stops; 49 do not ask.
    for (const char* pages : {"50", "49"}) {
        // The rows fit on one page down, so the total equals the pages per row. Both counts leave
        // a page range above the minimum of 10: 3000 / 50 = 60 and 3000 / 49 is about 61.
        ui.ExpectDialog("Print Waveforms", [pages](CDialogScript& d) {
            d.Click(Dlg::IDC_IN_VIEW);
            d.SetText(Dlg::IDC_START, "0");
            d.SetText(Dlg::IDC_END, "3000");
            d.SetText(Dlg::IDC_PER_ROW, pages);
            d.Focus(Dlg::IDC_START);
            EXPECT_EQ(d.GetText(Dlg::IDC_TOTAL), pages);
            d.PressOK();
        });
        if (std::string(pages) == "50")
            ui.ExpectMessageBox("This job will print out 50 pages. Do you want to continue ?", IDCANCEL);
        // The question is answered with Cancel for 50, so PrintSetup returns false. For 49 it
        // returns true without asking.
        EXPECT_EQ(ed.window()->PrintSetup(), std::string(pages) == "49") << pages;
    }
    EXPECT_TRUE(ui.Verify());
}

TEST(Printing, PagesOfAllSignalsThenTheScreenAndSelectionAsBefore)
{
    PrintEditor ed;
    // Two of the four rows are selected, so neither an empty selection nor a full one left by the
    // job could pass for the restored one.
    ed.group()->rowHead(1)->Select(true);
    ed.group()->rowHead(3)->Select(true);
    const auto before = ed.selected();
    // Taken after the selection, so the comparison at the end covers how the selected rows look as
    // well.
    const QImage screen = ed.waveImage();
    NWave::WaveTime vs = 0, ve = 0;
    ed.window()->GetVisibleRange(vs, ve);

    // The handler must be in place before onFilePrint runs, which asks it for the printer after
    // the range dialog.
    PdfPrinter pdf("print-all-signals.pdf");
    ScriptedDisplayUi ui;
    ui.ExpectDialog("Print Waveforms", [](CDialogScript& d) {
        d.Click(Dlg::IDC_ALL);
        d.SetText(Dlg::IDC_START, "0");
        d.SetText(Dlg::IDC_END, "3000");
        d.SetText(Dlg::IDC_PER_ROW, "2");
        d.Focus(Dlg::IDC_START);
        d.PressOK();
    });
    ed.manager.onFilePrint();
    EXPECT_TRUE(ui.Verify());
    // Two pages of 1500 each cover 0 to 3000.
    EXPECT_EQ(pdf.pages(), 2);
    EXPECT_EQ(ed.selected(), before);
    NWave::WaveTime as = 0, ae = 0;
    ed.window()->GetVisibleRange(as, ae);
    EXPECT_EQ(as, vs);
    EXPECT_EQ(ae, ve);
    // -1 means that no page count is set up.
    EXPECT_EQ(NWave::Print::TotalPages(), -1) << "the next print starts from the view again";
    EXPECT_EQ(ed.waveImage(), screen) << "the screen is drawn as before";

    // The page shows names, values, waveforms and the ruler as text.
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext is not installed (scripts/install-deps installs poppler-utils)";
    // The text check comes last, so a machine without the tool still runs the checks above before
    // the skip ends the test.
    const std::string txt = pdf.path + ".txt";
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdf.path + "' '" + txt + "'").c_str()), 0);
    std::ifstream in(txt);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    for (const char* want : {"clk", "data<3:0>", "en", "rst", "ns"})
        EXPECT_NE(text.find(want), std::string::npos) << want << " missing from\n" << text;
}

TEST(Printing, SelectedSignalsPrintOnlyThoseAndKeepThem)
{
    PrintEditor ed;
    ed.group()->rowHead(2)->Select(true);
    PdfPrinter pdf("print-selected.pdf");
    ScriptedDisplayUi ui;
    ui.ExpectDialog("Print Waveforms", [](CDialogScript& d) {
        d.Click(Dlg::IDC_SELECTED);
        d.PressOK();
    });
    ed.manager.onFilePrint();
    EXPECT_TRUE(ui.Verify());
    // Range and pages per row stay at the dialog's defaults, which put everything on one page.
    EXPECT_EQ(pdf.pages(), 1);
    EXPECT_EQ(ed.selected(), (std::vector<std::uint16_t>{2}));
}

TEST(Clipboard, CopyPutsThePictureThereAndSelectsNothing)
{
    PrintEditor ed;
    ed.group()->rowHead(0)->Select(true);
    // Emptied first, so a picture from before cannot pass for the copy.
    QGuiApplication::clipboard()->clear();
    ScriptedDisplayUi ui;
    ui.ExpectDialog("Print Waveforms", [](CDialogScript& d) { d.PressOK(); });
    ed.manager.onCopyToClipboard();
    EXPECT_TRUE(ui.Verify());
    // Unlike printing, which puts the selection back, a copy that went through leaves it empty.
    EXPECT_TRUE(ed.selected().empty());
    const QImage img = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(img.isNull());
    const CSize size = ed.window()->PictureSize();
    EXPECT_EQ(img.width(), size.cx);
    EXPECT_EQ(img.height(), size.cy);
    // The right size alone would also fit a blank picture, so some dark pixels are required.
    EXPECT_GT(DarkCount(img, 0, 0, img.width(), img.height()), 200);

    // A cancelled setup copies nothing and leaves the selection alone.
    ed.group()->rowHead(1)->Select(true);
    // The picture of the first copy is still there and would hide whether the cancelled one wrote
    // anything.
    QGuiApplication::clipboard()->clear();
    ui.ExpectDialog("Print Waveforms", [](CDialogScript& d) { d.PressCancel(); });
    ed.manager.onCopyToClipboard();
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
    EXPECT_EQ(ed.selected(), (std::vector<std::uint16_t>{1}));
}

} // namespace

namespace {

// A real dump printed over several pages: every page carries the names,
// values and ruler.
TEST(Printing, EveryPageOfARealDumpShowsNamesValuesAndRuler)
{
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext is not installed (scripts/install-deps installs poppler-utils)";
    // PrintEditor does this in its constructor, but a plain DisplayEditor is used here.
    NWave::Print::ResetSettings();
    DisplayEditor ed;
    ASSERT_TRUE(ed.manager.openDocument(std::string(PW_TEST_DATA) + "/vcd/fsm.vcd"));
    ed.manager.showSignals(ed.manager.dataSignalNames());
    QApplication::processEvents();
    PdfPrinter pdf("print-fsm.pdf");
    ScriptedDisplayUi ui;
    ui.ExpectDialog("Print Waveforms", [](CDialogScript& d) {
        d.Click(Dlg::IDC_ALL);
        d.SetText(Dlg::IDC_START, "0");
        // 400 over three pages gives about 133 a page, well above the minimum page range of 10.
        d.SetText(Dlg::IDC_END, "400");
        d.SetText(Dlg::IDC_PER_ROW, "3");
        d.Focus(Dlg::IDC_START);
        d.PressOK();
    });
    ed.manager.onFilePrint();
    EXPECT_TRUE(ui.Verify());
    // An assertion, because the loop below extracts pages 1 to 3 and makes no sense without them.
    ASSERT_EQ(pdf.pages(), 3);
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        // Each page is extracted alone, with -f and -l both set to it, into a file of its own. A
        // name missing from one page is then not hidden by its presence on another.
        const std::string txt = pdf.path + "." + std::to_string(page) + ".txt";
        ASSERT_EQ(std::system(("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" +
                               pdf.path + "' '" + txt + "'")
                                  .c_str()),
                  0);
        std::ifstream in(txt);
        std::stringstream ss;
        ss << in.rdbuf();
        // The space in " fs" matters: a bare "fs" would already be found in "/fsm_tb" and prove
        // nothing about the time unit.
        for (const char* want :
             {"/fsm_tb/clk", "/fsm_tb/data<3:0>", "/fsm_tb/i", " fs"} /* the dump counts in fs */)
            EXPECT_NE(ss.str().find(want), std::string::npos) << want << " missing from\n" << ss.str();
    }
}

} // namespace

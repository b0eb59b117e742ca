// The generator dialogs driven as a person would: typed fields are filtered,
// the buttons relabel and rewrite, and OK refuses with the first failing
// check's message in the feature's caption.
#include "GenFixture.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

#include "generators/StimGenClockDialogs.h"
#include "generators/StimGenCustomDialog.h"
#include "generators/StimGenSequenceDialogs.h"
#include "generators/StimGenTriggerDialog.h"
#include "generators/StimGenValueDialogs.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Edit.h"
#include "resources/GeneratorResources.h"

namespace {

// One run of the clock dialog: the texts typed into fields 197, 198 and 199, whether the invert
// button is clicked, and the message OK must answer with.
struct SClockCase
{
    const char* first;
    const char* second;
    const char* period;
    int inverted;
    const char* refusal; // "" accepted
};

TEST(GeneratorDialogs, ClockChecksInOrderWithTheInvertedWording)
{
    GenEditor ed;
    // The rows fix the order of the checks: empty fields first, then each edge against the period,
    // then the edges against each other. In 120/50/100 the first edge is past the period and also
    // after the second, and the period message wins. Inverting swaps the names, not the fields, so
    // with 150 in the second field the complaint is about the rising edge.
    const SClockCase cases[] = {
        {"", "50", "100", 0, "No Time Value Entered for Clock Rising Edge"},
        {"", "50", "100", 1, "No Time Value Entered for Clock Falling Edge"},
        {"0", "", "100", 0, "No Time Value Entered for Clock Falling Edge"},
        {"0", "50", "", 0, "No Time Value Entered for Clock Period"},
        {"120", "50", "100", 0, "Clock Rising Edge must be <= Clock Period"},
        {"0", "150", "100", 1, "Clock Rising Edge must be <= Clock Period"},
        {"0", "0", "100", 0, "Clock Rising Edge must be < Clock Falling Edge"},
        {"0", "0", "100", 1, "Clock Falling Edge must be < Clock Rising Edge"},
        {"0", "100", "100", 0, ""}, // the second edge may equal the period
    };
    for (const SClockCase& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "/" + c.second + "/" + c.period + " inv " +
                     std::to_string(c.inverted));
        // Driver and dialog are new for each case, so box 0 below is this case's own and no text
        // is left from the case before.
        ScriptedGenUi ui;
        CStimGenClockDialog dlg(ed.manager.impl(), nullptr);
        // Starting uninverted makes a single click on 200 enough to invert.
        dlg.inverted = 0;
        // The script is only stored here; it runs inside DoModal, once the dialog is up.
        ui.ExpectDialog("Clock Generator", [&](CDialogScript& d) {
            if (c.inverted)
                d.Click(200);
            EXPECT_EQ(d.GetText(221), c.inverted ? "Falling" : "Rising");
            EXPECT_EQ(d.GetText(222), c.inverted ? "Rising" : "Falling");
            d.SetText(197, c.first);
            d.SetText(198, c.second);
            d.SetText(199, c.period);
            if (*c.refusal) {
                // The expected box has to be announced before OK is pressed, since it comes up and
                // is answered within that call.
                ui.ExpectMessageBox(c.refusal, IDOK);
                d.PressOK();
                EXPECT_TRUE(d.IsOpen());
                EXPECT_EQ(d.GetText(197), c.first) << "a refusal keeps the input";
                // A refused OK leaves the dialog open, so the script must cancel to let DoModal
                // return. That is why refused cases expect IDCANCEL.
                d.PressCancel();
            } else {
                d.PressOK();
            }
        });
        EXPECT_EQ(dlg.DoModal(), *c.refusal ? IDCANCEL : IDOK);
        ASSERT_TRUE(ui.Verify());
        if (*c.refusal) {
            EXPECT_EQ(ui.MessageBoxes().at(0).caption, "Stimulus Generation");
            EXPECT_EQ(ui.MessageBoxes().at(0).type & MB_ICONMASK, MB_ICONERROR);
        }
    }
}

TEST(GeneratorDialogs, ClockPeriodOffTheGlobalCycleOnlyInforms)
{
    GenEditor ed;
    ScriptedGenUi ui;
    CStimGenClockDialog dlg(ed.manager.impl(), nullptr);
    ui.ExpectDialog("Clock Generator", [&](CDialogScript& d) {
        d.SetText(197, "0");
        d.SetText(198, "20");
        d.SetText(199, "40");
        // The accepted case of the test before, with a period of 100, brings no box; 40 does. The
        // box is information only: OK still closes the dialog and the period is kept as typed.
        ui.ExpectMessageBox("Clock Period does not match Global Cycle Time", IDOK);
        d.PressOK();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(ui.MessageBoxes().at(0).type & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_EQ(dlg.period, "40");
}

// One edge list and what each of the two dialogs says to it; an empty string means accepted.
struct SEdgeCase
{
    const char* edges;
    const char* clockRefusal;
    const char* pulseRefusal;
};

TEST(GeneratorDialogs, EdgeListsOfCompoundClockAndPulse)
{
    GenEditor ed;
    // Equal neighbours pass ("10 10 20"), a falling step does not, and zero does not count as
    // positive. The pulse dialog has no period, so "50 120" is refused by the clock alone, whose
    // period is 100; a last edge of exactly 100 is still accepted.
    const SEdgeCase cases[] = {
        {"", "No Time Values Entered for Clock Edges", "No Time Values Entered for Pulse Edges"},
        {"10 10 20", "", ""},
        {"10 5", "Clock Edge Times Must be Increasing", "Pulse Edge Times Must be Increasing"},
        {"0 10", "Clock Edge Times Must be Positive", "Pulse Edge Times Must be Positive"},
        {"50 100", "", ""},
        {"50 120", "Clock Edge Time must be <= Clock Period", ""},
    };
    for (const SEdgeCase& c : cases) {
        SCOPED_TRACE(c.edges);
        for (int pulse = 0; pulse < 2; ++pulse) {
            ScriptedGenUi ui;
            const char* refusal = pulse ? c.pulseRefusal : c.clockRefusal;
            const int field = pulse ? 167 : 203;
            // One script serves both dialogs. It reads the field number and the message from the
            // enclosing loop, which is still in the same pass when DoModal runs it. Field 204, the
            // period, is filled for the compound clock only.
            auto script = [&](CDialogScript& d) {
                d.SetText(field, c.edges);
                if (!pulse)
                    d.SetText(204, "100");
                if (*refusal) {
                    ui.ExpectMessageBox(refusal, IDOK);
                    d.PressOK();
                    EXPECT_TRUE(d.IsOpen());
                    d.PressCancel();
                } else {
                    d.PressOK();
                }
            };
            INT_PTR r;
            if (pulse) {
                CStimGenPulseDialog dlg(ed.manager.impl(), nullptr);
                ui.ExpectDialog("Pulse Generator", script);
                r = dlg.DoModal();
            } else {
                CStimGenClockCmpdDialog dlg(ed.manager.impl(), nullptr);
                ui.ExpectDialog("Compound Clock Generator", script);
                r = dlg.DoModal();
            }
            EXPECT_EQ(r, *refusal ? IDCANCEL : IDOK) << (pulse ? "pulse" : "compound");
            EXPECT_TRUE(ui.Verify());
        }
    }
}

TEST(GeneratorDialogs, TypingIsFilteredAndTheCaretStaysWhereItWas)
{
    GenEditor ed;
    ScriptedGenUi ui;
    CStimGenRandomDialog dlg(ed.manager.impl(), nullptr);
    dlg.cycles = "16";
    ui.ExpectDialog("Random Generator", [&](CDialogScript& d) {
        EXPECT_TRUE(d.IsVisible(192));
        // Cycles already holds 16, yet the text says 0: the dialog opens with the stored count and
        // works it out anew when a field changes.
        EXPECT_EQ(d.GetText(192), "Number of Stimulus Vectors: 0");
        auto* edit = dynamic_cast<CEdit*>(d.Dialog().GetDlgItem(190));
        ASSERT_TRUE(edit && edit->LineEdit());
        d.Focus(190);
        // Puts the caret between the 1 and the 6. The refused "q" must leave it there, so that the
        // "0" typed next gives 106; a caret thrown to the end would give 160.
        edit->SetSel(1, 1);
        // The keys go to the Qt line edit itself, so they take the same way as real typing.
        QTest::keyClicks(edit->LineEdit(), "q");
        EXPECT_EQ(d.GetText(190), "16") << "a letter is no decimal digit";
        int s = -1, e = -1;
        edit->GetSel(s, e);
        EXPECT_EQ(s, 1);
        QTest::keyClicks(edit->LineEdit(), "0");
        EXPECT_EQ(d.GetText(190), "106");
        EXPECT_EQ(d.GetText(192), "Number of Stimulus Vectors: 106") << "the count follows Cycles";
        d.PressOK();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.cycles, "106");
    EXPECT_EQ(dlg.vectorCount, 106u);
}

TEST(GeneratorDialogs, RangeRadixButtonCyclesBackToTheStart)
{
    GenEditor ed;
    ScriptedGenUi ui;
    CStimGenRangeDialog dlg(ed.manager.impl(), nullptr);
    // The values are texts in the radix of their own field. Start opens in binary, so 1100 is
    // twelve.
    dlg.start = "1100";
    dlg.stop = "1111";
    dlg.increment = "1";
    dlg.cycleTime = "10";
    dlg.repeatCount = "1";
    dlg.offset = "0";
    dlg.signalName = dlg.signalNameList = "d<3:0>";
    ui.ExpectDialog("Range Generator", [&](CDialogScript& d) {
        EXPECT_EQ(d.GetText(215), "bin");
        const char* radix[] = {"oct", "dec", "hex", "bin"};
        const char* text[] = {"14", "12", "C", "1100"};
        // Each click rewrites the same twelve in the next radix: 14 octal, 12 decimal, C
        // hexadecimal and then 1100 again. The fourth click closes the circle, which is why
        // startRadix is "bin" at the end.
        for (int k = 0; k < 4; ++k) {
            d.Click(215);
            EXPECT_EQ(d.GetText(215), radix[k]);
            EXPECT_EQ(d.GetText(174), text[k]);
        }
        EXPECT_EQ(d.GetText(175), "1111") << "the other fields keep their radix";
        // Button 217 belongs to the increment. One click takes it from binary to octal, where 2 is
        // a valid digit, and it stays there: incrementRadix comes back as "oct".
        d.Click(217);
        d.SetText(176, "2");
        EXPECT_EQ(d.GetText(178), "Number of Stimulus Vectors: 2") << "12, 14 (16 would pass 15)";
        // An empty start is refused but the dialog stays open, so the script can type the value
        // again. It does so in binary, the radix the four clicks returned to.
        d.SetText(174, "");
        ui.ExpectMessageBox("No Value Entered for Range Start", IDOK);
        d.PressOK();
        d.SetText(174, "1100");
        d.PressOK();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.startRadix, "bin");
    EXPECT_EQ(dlg.incrementRadix, "oct");
}

TEST(GeneratorDialogs, FixedValueLettersRadixAndIoState)
{
    GenEditor ed;
    CWaveSignal* io = ed.add("io");
    // The dialog finds the signal by its name, and this direction is what makes it show the IO
    // state controls. It has to be set before the dialog opens.
    io->GetSignal()->SetDirection(2);
    ed.add("plain");
    {
        ScriptedGenUi ui;
        CStimGenFixedDialog dlg(ed.manager.impl(), nullptr);
        dlg.signalName = "plain";
        dlg.value = "5";
        dlg.valueRadix = "hex";
        dlg.cycles = "1";
        ui.ExpectDialog("Fixed Value Generator", [&](CDialogScript& d) {
            EXPECT_FALSE(d.IsVisible(183)) << "IO states only for bidirectional signals";
            EXPECT_EQ(d.GetText(216), "hex");
            d.SetText(181, "x");
            EXPECT_EQ(d.GetText(181), "X");
            // Hex is the last radix, so this click wraps round to binary. X stands for no number
            // and is carried over unconverted, while the 101 typed next is converted to 5 by the
            // following click.
            d.Click(216);
            EXPECT_EQ(d.GetText(216), "bin");
            EXPECT_EQ(d.GetText(181), "X") << "the radix button leaves X alone";
            d.SetText(181, "101");
            d.Click(216);
            EXPECT_EQ(d.GetText(181), "5") << "bin 101 in oct";
            // Two refusals in a row, for an empty field and for zero, each with its own message,
            // then a good value. The count equals the cycles, one vector for each.
            d.SetText(182, "");
            ui.ExpectMessageBox("No Value Entered for Number of Cycles", IDOK);
            d.PressOK();
            d.SetText(182, "0");
            ui.ExpectMessageBox("Number of Cycles must be > 0", IDOK);
            d.PressOK();
            d.SetText(182, "3");
            EXPECT_EQ(d.GetText(186), "Number of Stimulus Vectors: 3");
            d.PressOK();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // The value is stored as the text shown, together with its radix: "5" is octal here, not
        // the hexadecimal it came in with.
        EXPECT_EQ(dlg.value, "5");
        EXPECT_EQ(dlg.valueRadix, "oct");
    }
    {
        ScriptedGenUi ui;
        CStimGenFixedDialog dlg(ed.manager.impl(), nullptr);
        dlg.signalName = "io";
        dlg.value = "Z";
        dlg.cycles = "1";
        ui.ExpectDialog("Fixed Value Generator", [&](CDialogScript& d) {
            EXPECT_TRUE(d.IsVisible(183));
            EXPECT_TRUE(d.IsChecked(184)) << "a Z value opens as output";
            // Switches to the other IO state so that a value can be typed, then back with 184. The
            // 7 must not survive that second switch.
            d.Click(183);
            d.SetText(181, "7");
            d.Click(184);
            d.PressOK();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.value, "Z") << "output state drives Z whatever was typed";
        EXPECT_EQ(dlg.ioState, 1);
    }
}

TEST(GeneratorDialogs, RandomNeedsAtLeastOneCycle)
{
    // No cycles made a region without vectors that ran to the end of time.
    GenEditor ed;
    ScriptedGenUi ui;
    CStimGenRandomDialog dlg(ed.manager.impl(), nullptr);
    dlg.signalName = "r<3:0>";
    dlg.cycles = "4";
    dlg.cycleTime = "10";
    dlg.offset = "0";
    ui.ExpectDialog("Random Generator", [&](CDialogScript& d) {
        // The empty field has a message of its own; "0" and "-2" share the other. The dialog stays
        // open throughout, so one run collects all three boxes, and the final "2" shows that a
        // refusal does not block a later OK.
        for (const char* refused : {"", "0", "-2"}) {
            d.SetText(190, refused);
            ui.ExpectMessageBox(
                *refused ? "Number of Cycles must be > 0" : "No Value Entered for Number of Cycles", IDOK);
            d.PressOK();
        }
        d.SetText(190, "2");
        EXPECT_EQ(d.GetText(192), "Number of Stimulus Vectors: 2");
        d.PressOK();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.cycles, "2");
    ASSERT_EQ(ui.MessageBoxes().size(), 3u);
    EXPECT_EQ(ui.MessageBoxes()[1].caption, "Stimulus Generation");
}

TEST(GeneratorDialogs, CountersCountWithATemporaryGenerator)
{
    GenEditor ed;
    ScriptedGenUi ui;
    CStimGenBinaryCounterDialog dlg(ed.manager.impl(), nullptr);
    dlg.signalName = dlg.signalNameList = "d<2:0>";
    dlg.increment = "1";
    dlg.cycleTime = "10";
    dlg.repeatCount = "1";
    dlg.offset = "0";
    // The opening text shows this stored count, so it is set to what the other fields give: three
    // bits counted in ones are 8 values, run once.
    dlg.vectorCount = 8;
    ui.ExpectDialog("Binary Counter Generator", [&](CDialogScript& d) {
        EXPECT_EQ(d.GetText(249), "Number of Stimulus Vectors: 8");
        // Three runs of 8 values are 24 vectors. With the increment of 2 set below, a run has only
        // 4 values, so the count falls to 12.
        d.SetText(425, "3");
        EXPECT_EQ(d.GetText(249), "Number of Stimulus Vectors: 24");
        d.SetText(248, "2");
        EXPECT_EQ(d.GetText(249), "Number of Stimulus Vectors: 12") << "0 2 4 6, three times";
        d.PressOK();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.vectorCount, 12u);
}

TEST(GeneratorDialogs, TriggerButtonsAndNamesGoInAtTheCaret)
{
    GenEditor ed;
    ed.add("req");
    ed.add("ack");
    ScriptedGenUi ui;
    CStimGenTriggerDialog dlg(ed.manager.impl(), nullptr);
    dlg.expression = "a";
    ui.ExpectDialog("Trigger Generator", [&](CDialogScript& d) {
        EXPECT_EQ(d.Items(331), (std::vector<std::string>{"ack", "req"})) << "sorted";
        auto* edit = dynamic_cast<CEdit*>(d.Dialog().GetDlgItem(330));
        ASSERT_TRUE(edit);
        // Sets the caret behind the "a". Each insert then leaves it behind the new text, so the
        // pieces line up: "a*" from button 337, "a*req" from the list and "a*reqH'" from button
        // 336.
        edit->SetSel(1, 1);
        d.Click(337);
        d.Select(331, "req");
        d.Click(336);
        EXPECT_EQ(d.GetText(330), "a*reqH'");
        d.PressOK();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.expression, "a*reqH'");
}

TEST(GeneratorDialogs, CustomChecksNamesAndCodeAndImportsProcedures)
{
    GenEditor ed;
    ed.add("a");
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directory.
    const std::string dir = std::string(PW_BINARY_DIR) + "/test-gen-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const std::string lib = dir + "/lib.tcl";
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the dialog reads it.
    std::ofstream(lib) << "proc ramp {sig n} {\n  drive $sig $n\n}\n";
    // Both names are static and outlive any dialog. They are cleared here so that an earlier test
    // cannot fill them, and again at the end because the directory they point into is removed.
    CStimGenCustomDialog::s_importFile.clear();
    CStimGenCustomDialog::s_initFile.clear();
    ScriptedGenUi ui;
    CStimGenCustomDialog dlg(ed.manager.impl(), nullptr);
    dlg.cycleTime = "10";
    dlg.startTime = 0;
    dlg.stopTime = 100;
    dlg.signalList = "a nope";
    ui.ExpectDialog("Custom Generator", [&](CDialogScript& d) {
        ui.ExpectMessageBox("Signal Name does not Exist - nope", IDOK);
        // The names are checked when the focus leaves the list, so field 353 is entered and then
        // left for 350. Of "a nope" only the second is unknown.
        d.Focus(353);
        d.Focus(350);
        EXPECT_EQ(ui.MessageBoxes().back().type & MB_ICONMASK, 0u) << "a plain box";
        d.SetText(353, "a");
        // The bracket is never closed, so Tcl cannot parse the line. The box is expected without a
        // text because the wording is Tcl's; the test only looks for "line" in it.
        d.SetText(126, "drive a [");
        ui.ExpectMessageBox(IDOK); // Tcl's own error text
        d.PressOK();
        EXPECT_TRUE(d.IsOpen());
        EXPECT_NE(LastBox(ui).find("line"), std::string::npos) << LastBox(ui);
        ui.ExpectFileDialog(lib);
        d.Click(355);
        ASSERT_EQ(d.ItemCount(359), 1);
        d.Select(359, 0);
        // Emptied so that what button 360 inserts can be compared as a whole: a call made of the
        // procedure's name and arguments, then its source as comment lines. The file's plain line
        // feeds arrive as CR LF, the line ends of the edit field.
        d.SetText(126, "");
        d.Click(360);
        EXPECT_EQ(d.GetText(126), "ramp  sig n\r\n# proc ramp {sig n} {\r\n#   drive $sig $n\r\n# }\r\n");
        // The line calls the file's procedure: the file is run first.
        EXPECT_EQ(d.GetText(354), lib);
        d.SetText(126, "ramp a 1");
        ui.ExpectMessageBox("TCL code checked: no errors", IDOK);
        d.Click(348);
        // The span runs from 0 to 100 in cycles of 10, hence 10 vectors, though the code drives a
        // single value.
        EXPECT_EQ(d.GetText(361), "Number of Stimulus Vectors: 10");
        d.PressOK();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.sourceCode, "ramp a 1");
    EXPECT_EQ(CStimGenCustomDialog::s_importFile, lib) << "kept for the next dialog";
    EXPECT_EQ(CStimGenCustomDialog::s_initFile, lib);
    CStimGenCustomDialog::s_importFile.clear();
    CStimGenCustomDialog::s_initFile.clear();
    std::filesystem::remove_all(dir);
}

// A span that ends at or before its start (only a stored document holds
// one) would place a region to the end of time: OK is refused, nothing typed
// is lost.
TEST(GeneratorDialogs, CustomRefusesASpanThatEndsBeforeItStarts)
{
    GenEditor ed;
    ed.add("a");
    // An empty span, a reversed one and the extreme pair. The difference of the last does not fit
    // into a long, so a check that subtracts the two would overflow where a plain comparison
    // holds.
    struct
    {
        long start, stop;
    } spans[] = {
        {200, 200}, {300, 100}, {std::numeric_limits<long>::max(), std::numeric_limits<long>::min()}};
    for (const auto& span : spans) {
        SCOPED_TRACE(std::to_string(span.start) + ".." + std::to_string(span.stop));
        ScriptedGenUi ui;
        CStimGenCustomDialog dlg(ed.manager.impl(), nullptr);
        dlg.cycleTime = "10";
        dlg.startTime = span.start;
        dlg.stopTime = span.stop;
        dlg.signalList = "a";
        dlg.sourceCode = "drive a 1 0";
        // Names and code are valid here, so the span is the only thing OK can object to. The
        // message quotes both times, which tells the three cases apart.
        ui.ExpectDialog("Custom Generator", [&](CDialogScript& d) {
            EXPECT_EQ(d.GetText(361), "Number of Stimulus Vectors: 0");
            ui.ExpectMessageBox("Stop Time must be > Start Time (Start Time " + std::to_string(span.start) +
                                    ", Stop Time " + std::to_string(span.stop) + ")",
                                IDOK);
            d.PressOK();
            EXPECT_TRUE(d.IsOpen());
            EXPECT_EQ(ui.MessageBoxes().back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
            EXPECT_EQ(d.GetText(126), "drive a 1 0");
            d.PressCancel();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}

TEST(GeneratorDialogs, CustomImportsCodeOfADocumentAndBrowsesTheInitFile)
{
    GenEditor ed;
    ed.add("q<1:0>");
    const std::string doc = std::string(PW_TEST_DATA) + "/toc/every_generator.toc";
    // Set before the dialog is made, as the procedure list is filled from this file when it opens.
    CStimGenCustomDialog::s_importFile = doc;
    CStimGenCustomDialog::s_initFile.clear();
    ScriptedGenUi ui;
    CStimGenCustomDialog dlg(ed.manager.impl(), nullptr);
    dlg.cycleTime = "10";
    dlg.stopTime = 40;
    dlg.signalList = "q<1:0>";
    // Code that is already there must be kept: the import goes behind it, after a blank line.
    dlg.sourceCode = "# mine";
    ui.ExpectDialog("Custom Generator", [&](CDialogScript& d) {
        EXPECT_EQ(d.Items(359), (std::vector<std::string>{"count"})) << "the import file is read at once";
        d.DoubleClick(359, 0);
        EXPECT_EQ(d.GetText(346), "count") << "a document's code brings its label";
        // Looking for the text at position 0 only makes this a test of how the code begins; the
        // rest of the imported code is left open.
        EXPECT_EQ(d.GetText(126).rfind("# mine\r\n\r\nfor {set i 0}", 0), 0u) << d.GetText(126);
        ui.ExpectFileDialog(doc);
        d.Click(352);
        EXPECT_EQ(d.GetText(354), doc);
        // Cancelled on purpose: the init file name must be set even though the dialog's own values
        // are thrown away.
        d.PressCancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(ui.FileDialogs().size(), 1u);
    EXPECT_EQ(ui.FileDialogs()[0].defaultExt, "tcl");
    EXPECT_EQ(CStimGenCustomDialog::s_initFile, doc) << "browsing sets the class-wide name at once";
    CStimGenCustomDialog::s_importFile.clear();
    CStimGenCustomDialog::s_initFile.clear();
}

} // namespace

TEST(GeneratorDialogs, EveryDialogShowsTheLabelAboveTheSignalName)
{
    // No editor is created in this test, so the templates are registered by hand before they are
    // looked up. The check reads the templates themselves and opens no dialog.
    NWave::RegisterGeneratorResources();
    for (UINT id : {133u, 134u, 135u, 136u, 137u, 138u, 163u, 164u, 165u, 166u, 167u, 215u, 216u}) {
        const CDialogTemplate* t = AfxFindDialogTemplate(id);
        ASSERT_NE(t, nullptr) << id;
        SCOPED_TRACE(t->caption);
        // The -1 marks an item not found. Without the two asserts after the loop, a template that
        // lacks the label would pass the comparison, as -1 lies above any name.
        int label = -1, name = -1;
        for (const CDialogItemTemplate& item : t->items) {
            if (item.text == "Generator Label")
                label = item.y;
            else if (item.text == "Signal Name" || item.text == "Signal Name List")
                name = item.y;
        }
        ASSERT_GE(label, 0);
        ASSERT_GE(name, 0);
        EXPECT_LT(label, name);
    }
}

// The clock types open on the times one comes to set (the label is named
// already), selected so that typing replaces them; Enter is OK.
TEST(GeneratorDialogs, ClockTypesOpenOnTheirEdgesWithOkTheDefault)
{
    GenEditor ed;
    // Shared by the three dialogs: the given field must have the focus with its whole text
    // selected, and OK must be the default button, whose id is in the low word of GetDefID. It
    // cancels at the end so that DoModal returns.
    auto check = [](CDialogScript& d, int field, const char* text) {
        auto* edit = dynamic_cast<CEdit*>(d.Dialog().GetDlgItem(field));
        ASSERT_TRUE(edit && edit->LineEdit());
        EXPECT_EQ(d.Dialog().GetDialogWindow()->focusWidget(), edit->LineEdit());
        EXPECT_EQ(edit->LineEdit()->selectedText().toStdString(), text);
        EXPECT_EQ(LOWORD(d.Dialog().GetDefID()), IDOK);
        d.PressCancel();
    };
    // One driver serves all three dialogs in turn; each is announced right before its own DoModal,
    // so the scripts cannot be mixed up.
    ScriptedGenUi ui;
    CStimGenClockDialog clock(ed.manager.impl(), nullptr);
    clock.firstEdge = "0";
    ui.ExpectDialog("Clock Generator", [&](CDialogScript& d) { check(d, 197, "0"); });
    clock.DoModal();
    CStimGenClockCmpdDialog compound(ed.manager.impl(), nullptr);
    compound.edgeTimes = "5 15";
    ui.ExpectDialog("Compound Clock Generator", [&](CDialogScript& d) { check(d, 203, "5 15"); });
    compound.DoModal();
    CStimGenPulseDialog pulse(ed.manager.impl(), nullptr);
    pulse.edgeTimes = "10 30";
    ui.ExpectDialog("Pulse Generator", [&](CDialogScript& d) { check(d, 167, "10 30"); });
    pulse.DoModal();
    EXPECT_TRUE(ui.Verify());
}

// The signal name is disabled but must still be read: its text is drawn in a
// grey well apart from the dialog's face.
TEST(GeneratorDialogs, TheDisabledSignalNameCanBeRead)
{
    GenEditor ed;
    ScriptedGenUi ui;
    CStimGenClockDialog dlg(ed.manager.impl(), nullptr);
    dlg.signalName = "clk_main";
    ui.ExpectDialog("Clock Generator", [&](CDialogScript& d) {
        auto* edit = dynamic_cast<CEdit*>(d.Dialog().GetDlgItem(196));
        ASSERT_TRUE(edit && edit->LineEdit());
        EXPECT_FALSE(edit->LineEdit()->isEnabled());
        // Renders the field as it is painted in its disabled state, so the test judges the real
        // colours and not a palette entry.
        const QImage img = edit->LineEdit()->grab().toImage();
        // Starts at white and keeps the darkest grey found. The margin of 4 pixels on each side
        // leaves out the frame, which could be dark enough to pass for text. If the name were
        // drawn in pale grey, nothing inside would fall below 150.
        int darkest = 255;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 4; x < img.width() - 4; ++x) // inside the frame
                if (y > 3 && y < img.height() - 3)
                    darkest = std::min(darkest, qGray(img.pixel(x, y)));
        EXPECT_LT(darkest, 150) << "the name is drawn too pale to read";
        d.PressCancel();
    });
    dlg.DoModal();
    EXPECT_TRUE(ui.Verify());
}

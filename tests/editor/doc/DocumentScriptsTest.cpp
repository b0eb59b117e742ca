// Opening a document whose generator scripts run long: they run off the GUI
// thread under a progress dialog with Cancel, and one message says which
// generators were stopped and why. Quick scripts show nothing.
#include "EditorFixture.h"

#include <QApplication>

#include <chrono>
#include <thread>

#include "document/WaveScriptProgressDlg.h"
#include "nsim/gen/StimGen.h"
#include "nsim/gen/StimGenSet.h"
#include "platform/ui/Dialog.h"

namespace {

// A document with one custom generator per signal running code.
std::string documentWith(const TempDir& dir, const std::string& name, int count, const std::string& code)
{
    Editor e;
    NSim::CStimGenSet* set = e.group()->GetGeneratorSet();
    for (int i = 0; i < count; ++i) {
        const std::string s = "s" + std::to_string(i);
        e.add(s, i);
        const int id = set->addDefaultGenerator(0, NSim::eStimGenCustom, s, s);
        auto* g = static_cast<NSim::CCustomStimGen*>(set->getGenerator(id));
        set->deleteTCLCodeString(g->getTCLSourceCodeIndex());
        g->setTCLSourceCodeIndex(set->addTCLCodeString(code + " ;# " + s));
        g->setGeneratorName("Gen" + std::to_string(i));
        g->setStartTime(0);
        g->setStopTime(1000);
        g->setCycleTime(10);
    }
    const std::string path = dir.file(name);
    EXPECT_EQ(e.doc()->writeToc(path), 1);
    return path;
}

} // namespace

TEST(DocumentScripts, LongScriptsRunUnderProgressAndCancelStopsThem)
{
    ScriptedUi ui;
    TempDir dir;
    const std::string path = documentWith(dir, "loops.toc", 30, "while 1 {}");

    std::string shownText;
    ui.ExpectDialog("Running Generators", [&](CDialogScript& s) {
        // The GUI thread is free: the dialog updates while the first runs.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (s.GetText(CWaveScriptProgressDlg::IDC_WHAT).empty() &&
               std::chrono::steady_clock::now() < until)
            QApplication::processEvents();
        shownText = s.GetText(CWaveScriptProgressDlg::IDC_WHAT);
        s.Click(IDCANCEL);
        while (!s.Dialog().IsModalEnded() &&
               std::chrono::steady_clock::now() < until + std::chrono::seconds(3)) {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    ui.ExpectMessageBox(IDOK);
    Editor back(true);
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(back.manager.openDocument(path), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
    EXPECT_EQ(shownText, "Running generator \"Gen0\" on s0 (1 of 30)");
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    const std::string& box = ui.MessageBoxes()[0].text;
    // One line per reason, naming the first generators it stopped.
    EXPECT_NE(box.find("\n\"Gen0\" on s0: stopped: the run was cancelled\n"), std::string::npos) << box;
    EXPECT_NE(
        box.find("\n\"Gen1\" on s1, \"Gen2\" on s2, \"Gen3\" on s3 and 26 more: not run: the opening of the "
                 "document was cancelled"),
        std::string::npos)
        << box;
    EXPECT_TRUE(ui.Verify());

    // The stopped runs are kept: painting does not start them again.
    const auto paintBegan = std::chrono::steady_clock::now();
    back.doc()->updateAllViews(nullptr, CWaveDoc::HintRedrawAll);
    QApplication::processEvents();
    EXPECT_LT(std::chrono::steady_clock::now() - paintBegan, std::chrono::seconds(1));
}

TEST(DocumentScripts, QuickScriptsShowNothing)
{
    ScriptedUi ui;
    TempDir dir;
    const std::string path = documentWith(dir, "quick.toc", 5, "while {[next]} { drive [signals] 1 }");
    Editor back(true);
    ASSERT_EQ(back.manager.openDocument(path), 1);
    EXPECT_TRUE(ui.MessageBoxes().empty());
    EXPECT_TRUE(ui.Verify());
}

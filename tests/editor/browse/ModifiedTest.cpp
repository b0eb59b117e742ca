// Result signals added to the view are part of the saved document: adding
// them through the browser or by name leaves it modified.
#include "../doc/EditorFixture.h"

#include "base/DialogWrapper.h"
#include "document/WaveSignalBrowseDlg.h"
#include "platform/ui/ListBox.h"
#include "resources/BrowseStrings.h"

namespace {

const std::string kDump = std::string(PW_TEST_DATA) + "/vcd/counter.vcd";

} // namespace

TEST(AddingResultSignals, MarksTheDocumentModified)
{
    using D = CWaveSignalBrowseDlg;
    // Both ways of adding run the same checks, each with a fresh editor, so a flag set by the
    // first cannot carry over to the second.
    for (const bool browser : {true, false}) {
        SCOPED_TRACE(browser ? "browser" : "by name");
        Editor e(true);
        ScriptedUi ui;
        ASSERT_EQ(e.doc()->connectDataFile(kDump, 0, 0), 1);
        // Cleared after the data file is connected, so that whatever sets the flag later comes
        // from adding the signal.
        e.hostDoc.SetModifiedFlag(FALSE);
        if (browser) {
            ui.ExpectDialog(NWave::BrowseStr::kCaption, [](CDialogScript& d) {
                // Selecting /tb fills the available list. Without this step there would be no row
                // 0 to pick.
                d.Select(D::IDC_HIERARCHY, 1);
                auto* list = static_cast<CListBox*>(d.Dialog().GetDlgItem(D::IDC_AVAILABLE));
                list->SetSel(0, TRUE);
                d.Click(D::IDC_ADD_SELECTED);
                d.Click(D::IDC_BROWSE_OK);
            });
            NWave::CDialogWrapper<D> dlg(e.impl(), nullptr);
            dlg->DoModal();
            ASSERT_TRUE(ui.Verify());
        } else {
            e.manager.addSignals({"/tb/clk"});
        }
        // Fatal, because the next line dereferences the row head.
        ASSERT_NE(e.group()->rowHead(0), nullptr);
        EXPECT_TRUE(e.group()->rowHead(0)->GetSignal()->IsSimResultSignal());
        EXPECT_TRUE(e.hostDoc.IsModified());
    }
}

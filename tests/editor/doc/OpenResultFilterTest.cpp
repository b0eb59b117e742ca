// Open Result File offers the kind of data the document shows first.
#include "EditorFixture.h"

#include "host/WaveManager.h"

TEST(OpenResultFilter, VcdDocumentOffersVcdFilesFirst)
{
    ScriptedUi ui;
    Editor e;
    ASSERT_EQ(e.manager.openDocument(std::string(PW_TEST_DATA) + "/vcd/counter.vcd"), 1);
    ui.ExpectFileDialogCancel();
    e.manager.onOpenResultFile();
    ASSERT_EQ(ui.FileDialogs().size(), 1u);
    const CFileDialogRequest& r = ui.FileDialogs()[0];
    ASSERT_GE(r.filterIndex, 1u);
    ASSERT_LE(r.filterIndex, r.filters.size());
    EXPECT_EQ(r.filters[r.filterIndex - 1].second, "*.vcd");
    EXPECT_EQ(r.defaultExt, "vcd");

    // A document without data keeps the first kind.
    Editor empty;
    ui.ExpectFileDialogCancel();
    empty.manager.onOpenResultFile();
    ASSERT_EQ(ui.FileDialogs().size(), 2u);
    EXPECT_EQ(ui.FileDialogs()[1].filterIndex, 1u);
    EXPECT_TRUE(ui.Verify());
}

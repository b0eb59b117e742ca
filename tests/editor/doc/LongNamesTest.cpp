// A name of any length (a deeply nested dump gives names of hundreds of
// thousands of characters) widens the names column only to half the row,
// so the waveforms stay in view.
#include "EditorFixture.h"

#include "base/WaveView.h"
#include "editing/WaveNameView.h"

TEST(LongNames, TheNamesColumnLeavesTheWaveformsHalfTheRow)
{
    ScriptedUi ui;
    Editor e(true);
    std::string name;
    for (int i = 0; i < 5000; ++i)
        name += "/s";
    e.manager.addSignals({name + "/leaf"});
    CWaveNameView* names = e.impl()->getNameView();
    ASSERT_GT(names->NamesWidth(), 900);
    CRect client, row;
    names->GetClientRect(&client);
    names->GetParent()->GetClientRect(&row);
    EXPECT_LE(client.Width(), row.Width() / 2 + 40);
    EXPECT_GE(client.Width(), 120);
}

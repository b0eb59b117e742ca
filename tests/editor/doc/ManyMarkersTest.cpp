// A document with 200 000 time markers, written in any order, opens with
// its markers in time order (equal times in file order) without a scan of
// the list per marker.
#include "EditorFixture.h"

#include "display/WaveMarkerSet.h"
#include "display/WaveTimeLine.h"
#include "display/WaveWindow.h"

TEST(ManyMarkers, ReadInAnyOrderAndSortedOnce)
{
    ScriptedUi ui;
    TempDir dir;
    constexpr int kCount = 200000;
    std::string text = ".tocBody 1\n.tocEnd\n";
    text.reserve(static_cast<std::size_t>(kCount) * 32);
    // Falling times, and every hundredth time twice (labels tell them apart).
    for (int i = kCount; i > 0; --i) {
        const int t = (i / 2) * 10;
        text += ".timeMarker  " + std::to_string(t) + " LABEL m" + std::to_string(i) + "\n";
    }
    const std::string path = dir.file("markers.toc");
    writeAll(path, text);

    Editor e(true);
    ASSERT_EQ(e.manager.openDocument(path), 1);
    CWaveMarkerSet* set = e.impl()->getWaveWindow()->GetMarkerSet();
    ASSERT_EQ(set->Size(), static_cast<std::size_t>(kCount));
    const auto& markers = set->Markers();
    for (std::size_t i = 1; i < markers.size(); ++i)
        ASSERT_LE(markers[i - 1]->GetTime(), markers[i]->GetTime()) << i;
    // Time 10 came from i = 3 then i = 2: file order kept.
    EXPECT_EQ(markers[1]->GetLabel(), "m3");
    EXPECT_EQ(markers[2]->GetLabel(), "m2");
    EXPECT_EQ(set->Next(15)->GetTime(), 20);
    EXPECT_EQ(set->Previous(15)->GetTime(), 10);
    // What is drawn is looked up, not scanned: the markers in a time range.
    const auto inView = set->Between(15, 30);
    ASSERT_EQ(inView.size(), 4u);
    EXPECT_EQ(inView.front()->GetTime(), 20);
    EXPECT_EQ(inView.back()->GetTime(), 30);
    EXPECT_TRUE(set->Between(2000000, 3000000).empty());
}

// The ruler's popup menu acts on what is under the right click, and offers
// only what it can do there.
#include "DisplayFixture.h"

#include "display/WaveMarkerSet.h"
#include "display/WaveRuler.h"
#include "display/WaveTimeLine.h"

TEST(RulerMenu, ActsOnTheMarkerUnderThePointerOnly)
{
    DisplayEditor ed(1000, 300);
    ScriptedDisplayUi ui;
    CWaveWindow* w = ed.window();
    CWaveRuler* r = ed.impl()->getRuler();
    w->SetVisibleRange(0, 1000);
    w->AddMarker(200, false);
    CWaveTimeMarker* far = w->AddMarker(600, false);
    ASSERT_EQ(w->GetMarkerSet()->GetCurrent(), far);
    const int below = r->GetBaseline() + 2, above = r->GetBaseline() - 6;
    auto rx = [&](int t) { return r->RulerXOfCanvasX(w->TimeToX(t)); };
    auto enabled = [&](const char* text) {
        for (const auto& i : ui.PopupMenus().back().items)
            if (i.text.find(text) != std::string::npos)
                return i.enabled;
        ADD_FAILURE() << "no item " << text;
        return false;
    };

    // Beside nothing: neither command can do anything, and the current
    // marker far away is left alone.
    ui.ExpectPopupMenu(0u);
    r->OnRButtonDown(0, CPoint(rx(400), below));
    EXPECT_FALSE(enabled("Delete Marker"));
    EXPECT_FALSE(enabled("Properties"));
    EXPECT_EQ(w->GetMarkerSet()->GetCurrent(), far);

    // On the time line: its properties, nothing to delete.
    ui.ExpectPopupMenu(0u);
    r->OnRButtonDown(0, CPoint(rx(0), above));
    EXPECT_FALSE(enabled("Delete Marker"));
    EXPECT_TRUE(enabled("Properties"));

    // On a marker: that one goes.
    ui.ExpectPopupMenu("Delete Marker");
    r->OnRButtonDown(0, CPoint(rx(200), below));
    EXPECT_TRUE(enabled("Delete Marker"));
    EXPECT_EQ(w->FindTimeLineOrMarker(200, true), nullptr);
    EXPECT_EQ(w->FindTimeLineOrMarker(600, true), far);
    EXPECT_TRUE(ui.Verify());
}

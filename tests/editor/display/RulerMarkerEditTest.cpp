// Changing a marker from the ruler (its menu, its dialog, a drag) changes the
// document: markers are saved with it.
#include "DisplayFixture.h"

#include "base/WaveAccessor.h"
#include "display/WaveMarkerDlg.h"
#include "display/WaveMarkerSet.h"
#include "display/WaveRuler.h"
#include "display/WaveTimeLine.h"

namespace {

struct RulerEditor
{
    DisplayEditor ed{900, 300};
    ScriptedDisplayUi ui;
    CWaveWindow* w = ed.window();
    CWaveRuler* ruler = ed.accessor()->getRuler();
    CWaveTimeMarker* marker = nullptr;

    RulerEditor()
    {
        w->SetVisibleRange(0, 1000);
        marker = w->AddMarker(400, true);
        ed.editorImage();
        // Cleared as the last step, so nothing done during setup can leave the flag set and hide a
        // missing change later.
        ed.hostDoc.SetModifiedFlag(FALSE);
    }
    // A point on the marker's tab, below the ruler's baseline.
    CPoint tab(NWave::WaveTime t) const
    {
        // Halfway between the baseline and the band's bottom: with a baseline of 20 and a bottom
        // of 30, y is 25.
        return CPoint(ruler->RulerXOfCanvasX(w->TimeToX(t)),
                      (ruler->GetBaseline() + ruler->GetBand().bottom) / 2);
    }
};

} // namespace

TEST(RulerMarkers, MenuDeleteAndPropertiesMarkTheDocumentModified)
{
    {
        RulerEditor r;
        r.ui.ExpectPopupMenu(CWaveRuler::ID_RULER_DELETE_MARKER);
        r.ruler->OnRButtonDown(0, r.tab(400));
        // The marker pointer of this editor is not used past this point, as the set is now empty;
        // the next block builds a new editor.
        EXPECT_EQ(r.w->GetMarkerSet()->Size(), 0u);
        EXPECT_TRUE(r.ed.hostDoc.IsModified());
        EXPECT_TRUE(r.ui.Verify());
    }
    {
        RulerEditor r;
        r.ui.ExpectPopupMenu(CWaveRuler::ID_RULER_PROPERTIES);
        r.ui.ExpectDialog("Marker Properties", [](CDialogScript& s) {
            s.SetText(CWaveMarkerDlg::IDC_LABEL, "start");
            s.PressOK();
        });
        r.ruler->OnRButtonDown(0, r.tab(400));
        EXPECT_TRUE(r.ed.hostDoc.IsModified());
        EXPECT_TRUE(r.ui.Verify());
    }
    {
        // Cancelled: nothing changed.
        RulerEditor r;
        r.ui.ExpectDialog("Marker Properties", [](CDialogScript& s) { s.PressCancel(); });
        r.ruler->OnLButtonDblClk(0, r.tab(400));
        // The same editor goes on to the accepted dialog, so the flag must still be clear here for
        // the later check to prove anything.
        EXPECT_FALSE(r.ed.hostDoc.IsModified());
        r.ui.ExpectDialog("Marker Properties", [](CDialogScript& s) {
            s.SetText(CWaveMarkerDlg::IDC_TIME, "600");
            s.PressOK();
        });
        r.ruler->OnLButtonDblClk(0, r.tab(400));
        EXPECT_EQ(r.marker->GetTime(), 600);
        EXPECT_TRUE(r.ed.hostDoc.IsModified());
        EXPECT_TRUE(r.ui.Verify());
    }
}

TEST(RulerMarkers, DraggingAMarkerMarksTheDocumentOnlyWhenItMoved)
{
    RulerEditor r;
    r.ruler->OnLButtonDown(0, r.tab(400));
    r.ruler->OnLButtonUp(0, r.tab(400));
    EXPECT_EQ(r.marker->GetTime(), 400);
    EXPECT_FALSE(r.ed.hostDoc.IsModified());
    r.ruler->OnLButtonDown(0, r.tab(400));
    r.ruler->OnMouseMove(MK_LBUTTON, r.tab(700));
    r.ruler->OnLButtonUp(0, r.tab(700));
    // Checks only that the marker left 400, not that it landed exactly on 700.
    EXPECT_NE(r.marker->GetTime(), 400);
    EXPECT_TRUE(r.ed.hostDoc.IsModified());
}

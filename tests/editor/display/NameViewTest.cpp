// Selection in the names column by click, Ctrl, Shift and rubber band.
#include "DisplayFixture.h"

#include "display/WaveSignalValue.h"
#include "document/WaveSignalLabel.h"
#include "editing/WaveNameView.h"
#include "platform/wnd/Messages.h"

namespace {

// Keeps the signals in the order they were added, so an index into rows is also the row number on
// screen. The editor is owned here; rows and view are plain pointers obtained from it.
class NameViewTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ed = std::make_unique<DisplayEditor>(800, 400);
        for (const char* n : {"a", "b", "c", "d", "e"})
            rows.push_back(ed->add(n));
        // Rows are refreshed after the signals are added, then the views are updated and the
        // editor is drawn, before a test reads label positions or pixels.
        ed->group()->refreshRows();
        view = ed->impl()->getNameView();
        ASSERT_NE(view, nullptr);
        ed->doc()->updateAllViews(nullptr, NWave::EUpdateHint::RedrawAll);
        ed->editorImage();
    }
    CPoint NameOf(int row)
    {
        CWaveSignal* p = rows[row];
        return CPoint(p->GetLabelPos().x + 2, p->GetLabelTop() + 4);
    }
    void Click(CPoint p, UINT flags = 0)
    {
        // As in Windows mouse messages, the button flag is set on the press and absent on the
        // release.
        view->OnLButtonDown(flags | MK_LBUTTON, p);
        view->OnLButtonUp(flags, p);
    }
    std::string Selected()
    {
        // Names come in row order, not click order: d clicked before b still gives "bd".
        std::string s;
        for (CWaveSignal* p : rows)
            s += p->IsSelected() ? p->GetName() : "";
        return s;
    }

    std::unique_ptr<DisplayEditor> ed;
    std::vector<CWaveSignal*> rows;
    CWaveNameView* view = nullptr;
};

} // namespace

TEST_F(NameViewTest, ClickCtrlShift)
{
    Click(NameOf(1));
    EXPECT_EQ(Selected(), "b");
    Click(NameOf(3), MK_CONTROL);
    EXPECT_EQ(Selected(), "bd");
    Click(NameOf(1), MK_CONTROL);
    EXPECT_EQ(Selected(), "d") << "Ctrl toggles";
    // Shift selects from the anchor row (the last plain or Ctrl click).
    Click(NameOf(3));
    // The plain click put the anchor on row 3, so Shift on row 0 selects rows 0 to 3.
    Click(NameOf(0), MK_SHIFT);
    EXPECT_EQ(Selected(), "abcd");
    EXPECT_EQ(view->GetAnchorRow(), 3) << "Shift+click keeps the anchor";
    // A plain click on a selected name keeps only that one.
    Click(NameOf(2));
    EXPECT_EQ(Selected(), "c");
    // A click on no name drops the selection.
    Click(CPoint(NameOf(4).x, NameOf(4).y + 200));
    EXPECT_EQ(Selected(), "");
}

// The band runs from row 1 to row 3 and turns b, c and d on. Ctrl keeps a, selected before, which
// gives "abcd". The band must be empty after the release.
TEST_F(NameViewTest, RubberBandTogglesOverlappedRows)
{
    Click(NameOf(0));
    const CPoint from(2, NameOf(1).y); // left of the names: no name there
    const CPoint to(6, NameOf(3).y);
    view->OnLButtonDown(MK_LBUTTON | MK_CONTROL, from);
    view->OnMouseMove(MK_LBUTTON, to);
    view->OnLButtonUp(MK_CONTROL, to);
    EXPECT_EQ(Selected(), "abcd");
    EXPECT_TRUE(view->GetRubberBand().IsRectNull());
}

TEST_F(NameViewTest, NamesAreDrawnOnTheirRows)
{
    QImage img = view->Surface();
    for (CWaveSignal* p : rows) {
        CRect box;
        p->GetLabel()->GetBBox(box);
        // Adds dark pixels to those with a blue part below 0x90, so coloured names count too. A
        // pixel may count twice, which does no harm to a test for more than 3.
        EXPECT_GT(
            DarkCount(img, box.left, box.top, box.right, box.bottom) +
                [&] {
                    int n = 0;
                    for (int y = box.top; y < box.bottom; ++y)
                        for (int x = box.left; x < box.right; ++x)
                            n += (PixelAt(img, x, y) & 0xFF) < 0x90;
                    return n;
                }(),
            3)
            << p->GetName();
    }
}

TEST_F(NameViewTest, WheelScrollsAllThreePanes)
{
    // The extra rows make the list taller than the pane, so there is something to scroll.
    for (int i = 0; i < 40; ++i)
        ed->add("more" + std::to_string(i));
    ed->group()->refreshRows();
    view->OnMouseWheel(0, -120, CPoint(0, 0));
    view->OnMouseWheel(0, -120, CPoint(0, 0));
    const int y = view->GetScrollPosition().y;
    // Without this check, three panes that all stayed at 0 would pass.
    EXPECT_GT(y, 0);
    EXPECT_EQ(ed->window()->GetScrollPosition().y, y);
    EXPECT_EQ(ed->impl()->getValueView()->GetScrollPosition().y, y);
}

// The text annotation tool through the window: a click places a free
// annotation and a press on an edge an attached one, each opened for typing;
// what is placed is one undo entry, survives a save, and follows its edge.
// Zooming to the selection shows the selected objects' span.
#include "EditFixture.h"

#include "editing/WaveEditing.h"
#include "editing/WaveToolAnnotate.h"
#include "nsimui/EditLabel.h"
#include "nsimui/InPlaceEdit.h"
#include "platform/wnd/CmdTarget.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <unistd.h>

#include <filesystem>

namespace {

// A fresh directory, removed at the end.
struct TempDir
{
    TempDir() : path(std::filesystem::temp_directory_path() / ("pw-annotate-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string file(const std::string& name) const { return (path / name).string(); }
    std::filesystem::path path;
};

void Type(const std::string& text)
{
    ASSERT_TRUE(NSim::CEditLabel::IsEditActive());
    NSim::InPlaceEdit::SetText(text);
    NSim::CEditLabel::FinishEdit(0, 0);
}

CRect Box(const CWaveLabel* l)
{
    CRect r;
    l->GetBBox(r);
    return r;
}

class CEnableProbe : public CCmdUI
{
  public:
    void Enable(BOOL on) override { enabled = on != 0; }
    bool enabled = false;
};

} // namespace

TEST(AnnotateTool, PlacesFreeAndAttachedAnnotationsAndOpensThemForTyping)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a", "0:0 100:1 300:0");
    CWaveSignal* b = e.add("b", "0:1");
    e.show(0, 400);
    CWaveWindow* w = e.window();
    const QImage plain = e.surface();
    e.manager.onAddText();
    ASSERT_EQ(w->GetCurrentTool()->GetToolCode(), CWaveWindow::ToolAnnotate);
    CWaveLabelsContainer& notes = e.group()->annotations();

    // A click away from any edge: a free box at the click, typed into at once.
    const int sy = w->GetScrollPosition().y;
    e.click(e.x(200), e.y(b));
    ASSERT_EQ(notes.Count(), 1u);
    Type("free words");
    CWaveLabel* free = notes.Label(0);
    EXPECT_EQ(free->GetText(), "free words");
    EXPECT_EQ(free->signal, nullptr);
    EXPECT_EQ(free->anchorTime, 0);
    EXPECT_NEAR(free->time, 200, w->GetTimePerPixel() + 1);
    EXPECT_EQ(Box(free).top, e.y(b) + sy);
    // The click's box took the size of the words.
    EXPECT_LT(Box(free).Width(), CWaveToolAnnotate::kClickWidth);
    EXPECT_TRUE(e.hostDoc.IsModified());
    EXPECT_EQ(w->GetCurrentTool()->GetToolCode(), CWaveWindow::ToolAnnotate);

    // A press 3 pixels beside an edge, dragged out to a box down and to the
    // left: attached to it.
    e.drag(e.x(100) + 3, e.y(a), e.x(100) - 77, e.y(a) + 30);
    ASSERT_EQ(notes.Count(), 2u);
    Type("rises");
    CWaveLabel* edge = notes.Label(1);
    EXPECT_EQ(edge->GetText(), "rises");
    EXPECT_EQ(edge->signal, a);
    EXPECT_EQ(edge->anchorTime, 100);
    ASSERT_TRUE(edge->HasAnchor());
    int top, bottom;
    a->GetWaveExtent(top, bottom);
    EXPECT_EQ(edge->GetAnchor(), CPoint(w->TimeToX(100), (top + bottom) / 2));
    // The drawn box, normalised; big enough for its words, it keeps its size.
    EXPECT_EQ(Box(edge).Width(), 80);
    EXPECT_EQ(Box(edge).Height(), 30);
    EXPECT_EQ(Box(edge).top, e.y(a) + sy);
    EXPECT_NEAR(edge->time, w->XToTime(w->TimeToX(100) - 77), 1);

    // Both are drawn, and a fresh paint draws the same picture (nothing of
    // the rubber box or its anchor line is left behind).
    const QImage shown = e.surface();
    EXPECT_NE(shown, plain);
    w->Invalidate(TRUE);
    EXPECT_EQ(e.surface(), shown);
    e.save(shown, "annotate_tool.png");

    // Each placed annotation is one entry: undo takes it away with its words.
    ASSERT_TRUE(e.undo()->Undo());
    ASSERT_EQ(notes.Count(), 1u);
    EXPECT_EQ(notes.Label(0)->GetText(), "free words");
    ASSERT_TRUE(e.undo()->Redo());
    ASSERT_EQ(notes.Count(), 2u);
    EXPECT_EQ(notes.Label(1)->GetText(), "rises");
    EXPECT_EQ(notes.Label(1)->anchorTime, 100);

    // Placed and left without words, it is not kept and leaves no entry.
    const std::size_t entries = e.undo()->GetCount();
    e.click(e.x(250), e.y(b) + 5);
    ASSERT_EQ(notes.Count(), 3u);
    Type("  ");
    EXPECT_EQ(notes.Count(), 2u);
    EXPECT_EQ(e.undo()->GetCount(), entries);

    // Escape while typing into a new one takes it away again.
    e.click(e.x(250), e.y(b) + 5);
    ASSERT_EQ(notes.Count(), 3u);
    QWidget* editBox = nullptr;
    for (QWidget* c : w->GetWidget()->findChildren<QWidget*>())
        if (c->isVisible() && (qobject_cast<QPlainTextEdit*>(c) || qobject_cast<QLineEdit*>(c)))
            editBox = c;
    ASSERT_NE(editBox, nullptr);
    QTest::keyClicks(editBox, "gone");
    QTest::keyClick(editBox, Qt::Key_Escape);
    EXPECT_FALSE(NSim::CEditLabel::IsEditActive());
    EXPECT_EQ(notes.Count(), 2u);
    EXPECT_EQ(e.undo()->GetCount(), entries);

    // A press on an annotation opens it for typing, and places nothing.
    const CRect box = Box(notes.Label(0));
    const CPoint sp = w->GetScrollPosition();
    e.click(box.left + 5 - sp.x, box.top + 5 - sp.y);
    EXPECT_EQ(notes.Count(), 2u);
    Type("free words, edited");
    EXPECT_EQ(notes.Label(0)->GetText(), "free words, edited");
    ASSERT_TRUE(e.undo()->Undo());
    EXPECT_EQ(notes.Label(0)->GetText(), "free words");

    // A double click places one annotation and keeps it open for typing.
    ASSERT_EQ(w->GetCurrentTool()->GetToolCode(), CWaveWindow::ToolAnnotate);
    e.doubleClick(e.x(330), e.y(b) + 20);
    ASSERT_EQ(notes.Count(), 3u);
    Type("twice");
    EXPECT_EQ(notes.Label(2)->GetText(), "twice");
}

TEST(AnnotateTool, AttachedAnnotationFollowsItsEdgeAndSurvivesASave)
{
    ScriptedEditUi ui;
    TempDir dir;
    const std::string path = dir.file("notes.toc");
    {
        EditEditor e;
        CWaveSignal* a = e.add("a", "0:0 100:1 300:0");
        e.show(0, 400);
        e.manager.onAddText();
        e.drag(e.x(100) - 2, e.y(a), e.x(100) - 64, e.y(a) + 40);
        Type("edge");
        e.manager.onAddText(); // the tool again: back to selecting
        ASSERT_EQ(e.window()->GetCurrentTool()->GetToolCode(), CWaveWindow::ToolSelect);
        CWaveLabelsContainer& notes = e.group()->annotations();
        ASSERT_EQ(notes.Count(), 1u);
        const long offset = notes.Label(0)->time - 100;

        // The edge dragged by the select tool takes its annotation along.
        e.drag(e.x(100), e.y(a), e.x(150), e.y(a));
        ASSERT_EQ(EditEditor::events(a), "0:0 150:1 300:0");
        EXPECT_EQ(notes.Label(0)->anchorTime, 150);
        EXPECT_EQ(notes.Label(0)->time, 150 + offset);
        EXPECT_EQ(notes.GetSelectCount(), 0);
        const QImage dragged = e.surface();
        e.window()->Invalidate(TRUE);
        EXPECT_EQ(e.surface(), dragged);

        e.hostDoc.SetPathName(path, FALSE);
        e.manager.onSaveDocument();
    }
    EditEditor back;
    ASSERT_EQ(back.manager.openDocument(path), 1);
    CWaveLabelsContainer& notes = back.group()->annotations();
    ASSERT_EQ(notes.Count(), 1u);
    const CWaveLabel* l = notes.Label(0);
    EXPECT_EQ(l->GetText(), "edge");
    EXPECT_EQ(l->anchorTime, 150);
    ASSERT_NE(l->signal, nullptr);
    EXPECT_EQ(l->signal->GetName(), "a");
    EXPECT_EQ(Box(l).Width(), 62);
    EXPECT_EQ(Box(l).Height(), 40);
}

TEST(AnnotateTool, RubberBandSelectsAnnotationsAndZoomShowsTheSelection)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a", "0:0 100:1 300:0");
    e.group()->AddTextAnnotation("note", 600, 200, 60, 20);
    e.show(0, 1000);
    CWaveWindow* w = e.window();
    CEnableProbe probe;
    e.manager.onZoomToSelectionUpdateUI(&probe);
    EXPECT_FALSE(probe.enabled) << "nothing selected";

    // An edge: the view shows it with some room either side.
    e.click(e.x(300), e.y(a));
    ASSERT_EQ(e.marks()->GetCount(), 1u);
    e.manager.onZoomToSelectionUpdateUI(&probe);
    EXPECT_TRUE(probe.enabled);
    e.manager.onZoomToSelection();
    EXPECT_LE(w->GetVisibleStart(), 300);
    EXPECT_GE(w->GetVisibleEnd(), 300);
    EXPECT_LT(w->GetVisibleEnd() - w->GetVisibleStart(), 100);

    // A rubber band over the annotation selects it (and nothing else).
    e.show(0, 1000);
    const CPoint sp = w->GetScrollPosition();
    const int x0 = e.x(550), x1 = e.x(700);
    e.drag(x0, 190 - sp.y, x1, 230 - sp.y);
    CWaveLabelsContainer& notes = e.group()->annotations();
    EXPECT_EQ(notes.GetSelectCount(), 1);
    EXPECT_EQ(e.marks()->GetCount(), 0u);
    e.manager.onZoomToSelectionUpdateUI(&probe);
    EXPECT_TRUE(probe.enabled);
    e.manager.onZoomToSelection();
    EXPECT_LE(w->GetVisibleStart(), 600);
    EXPECT_GE(w->GetVisibleEnd(), notes.Label(0)->time + 50);
    EXPECT_LT(w->GetVisibleEnd() - w->GetVisibleStart(), 400);

    // A right press on it opens no menu (the scripted driver refuses any).
    w->OnRButtonDown(0, CPoint(e.x(notes.Label(0)->time) + 5, 205 - sp.y));
    EXPECT_EQ(notes.GetSelectCount(), 0);

    // Deleted and back: the window's Delete takes the selected annotation.
    e.show(0, 1000);
    e.drag(x0, 190 - sp.y, x1, 230 - sp.y);
    ASSERT_EQ(notes.GetSelectCount(), 1);
    e.command(CWaveWindow::ID_EDIT_DELETE);
    EXPECT_EQ(notes.Count(), 0u);
    ASSERT_TRUE(e.undo()->Undo());
    ASSERT_EQ(notes.Count(), 1u);
    EXPECT_EQ(notes.Label(0)->GetText(), "note");
}

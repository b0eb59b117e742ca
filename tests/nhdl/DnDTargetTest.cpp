/*
 * Sends synthetic Qt drag events to widgets registered with a recording drop target and checks
 * what its handlers receive. dragAndDrop plays enter, move and drop through
 * QApplication::sendEvent, which returns only after delivery, so the target's recorded fields can
 * be read right after the call. The tests cover signal paths, plain text, file URLs, a scroll
 * area's viewport, revocation and a widget destroyed before its target. Qt needs a QApplication to
 * exist before a QWidget is built.
 */
#include "nhdl/DnDTarget.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollArea>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A names column: takes signal paths, optionally files too.
class NamesTarget : public NHdl::DnDTarget
{
  public:
    bool acceptFiles = false;
    std::vector<std::string> droppedPaths, droppedFiles;
    QPoint where;
    int leaves = 0;

    // Counts the call, then hands on to the base version so that its own leave handling still
    // runs.
    void DragLeave() override
    {
        ++leaves;
        DnDTarget::DragLeave();
    }

  protected:
    // Answers from the current flag, so a test can change the policy between two drags without
    // registering again.
    bool AcceptsFiles() const override { return acceptFiles; }
    // Overwrites the record of the previous drop, so a test that expects no drop has to start from
    // an empty vector.
    bool OnDropPaths(const std::vector<std::string>& paths, QPoint pt) override
    {
        droppedPaths = paths;
        where = pt;
        return true;
    }
    bool OnDropFiles(const std::vector<std::string>& files, QPoint pt) override
    {
        droppedFiles = files;
        where = pt;
        return true;
    }
};

struct DragResult
{
    bool enterAccepted, moveAccepted, dropAccepted;
    Qt::DropAction dropAction;
};

// The position moves one pixel per step: starting at (10, 20), the move is at (11, 21) and the
// drop at (12, 22), so the recorded point shows which event it came from. The drop is sent even
// when the enter was refused, so a refused drop is the drop handling's own decision. The mime data
// stays with the caller and must outlive the call.
DragResult dragAndDrop(QWidget* w, const QMimeData* mime, QPoint at)
{
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    QDragMoveEvent move(at + QPoint(1, 1), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QDropEvent drop(QPointF(at + QPoint(2, 2)), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
    return {enter.isAccepted(), move.isAccepted(), drop.isAccepted(), drop.dropAction()};
}

} // namespace

TEST(DnDTarget, DropOfSignalPathsReachesTheHandler)
{
    QWidget w;
    w.resize(200, 100);
    NamesTarget target;
    ASSERT_TRUE(target.RegisterDragDrop(&w));
    EXPECT_TRUE(w.acceptDrops());
    EXPECT_EQ(target.GetDropWidget(), &w);

    std::unique_ptr<QMimeData> mime(NHdl::makeHierPathMimeData({"top.cpu.data[7:0]", "/top/clk"}));
    const DragResult r = dragAndDrop(&w, mime.get(), QPoint(10, 20));
    EXPECT_TRUE(r.enterAccepted);
    EXPECT_TRUE(r.moveAccepted);
    EXPECT_TRUE(r.dropAccepted);
    EXPECT_EQ(r.dropAction, Qt::CopyAction);
    EXPECT_EQ(target.droppedPaths, (std::vector<std::string>{"top.cpu.data[7:0]", "/top/clk"}));
    EXPECT_EQ(target.where, QPoint(12, 22));
}

TEST(DnDTarget, PlainTextLinesAndFilesAsTheTargetWants)
{
    QWidget w;
    NamesTarget target;
    target.RegisterDragDrop(&w);

    QMimeData text;
    // The blank line vanishes, and carriage returns and outer spaces are trimmed, which leaves two
    // paths.
    text.setText("top.a\r\n\r\n  top.b  \n");
    EXPECT_TRUE(dragAndDrop(&w, &text, QPoint(1, 1)).dropAccepted);
    EXPECT_EQ(target.droppedPaths, (std::vector<std::string>{"top.a", "top.b"}));

    // Files are refused unless the target takes them.
    QMimeData files;
    // One local file and one remote URL: with files accepted, the drop succeeds and only the local
    // path is passed on.
    files.setUrls({QUrl::fromLocalFile("/w/run.vcd"), QUrl("https://example.org/x.vcd")});
    DragResult r = dragAndDrop(&w, &files, QPoint(1, 1));
    EXPECT_FALSE(r.enterAccepted);
    EXPECT_FALSE(r.dropAccepted);
    EXPECT_TRUE(target.droppedFiles.empty());

    target.acceptFiles = true;
    r = dragAndDrop(&w, &files, QPoint(1, 1));
    EXPECT_TRUE(r.enterAccepted);
    EXPECT_TRUE(r.dropAccepted);
    EXPECT_EQ(target.droppedFiles, (std::vector<std::string>{"/w/run.vcd"}));

    QMimeData nothing;
    EXPECT_FALSE(dragAndDrop(&w, &nothing, QPoint(1, 1)).enterAccepted);
}

TEST(DnDTarget, LeaveRevokeAndScrollAreaViewport)
{
    QScrollArea area;
    area.resize(200, 150);
    // The frame moves the viewport away from the area's own origin; without it, the coordinate
    // check below would pass even if nothing were mapped.
    area.setFrameShape(QFrame::Box);
    area.setLineWidth(3);
    NamesTarget target;
    target.RegisterDragDrop(&area);

    std::unique_ptr<QMimeData> mime(NHdl::makeHierPathMimeData({"/top/q"}));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragLeaveEvent leave;
    QApplication::sendEvent(area.viewport(), &leave);
    EXPECT_EQ(target.leaves, 1);

    // Drops on the viewport arrive in the registered widget's coordinates.
    dragAndDrop(area.viewport(), mime.get(), QPoint(5, 5));
    EXPECT_EQ(target.droppedPaths, (std::vector<std::string>{"/top/q"}));
    // The drop lands at (5, 5) plus (2, 2) in the viewport, and the mapping then adds the
    // viewport's offset.
    EXPECT_EQ(target.where, area.viewport()->mapTo(&area, QPoint(7, 7)));

    target.droppedPaths.clear();
    target.RevokeDragDrop();
    EXPECT_FALSE(area.acceptDrops());
    EXPECT_EQ(target.GetDropWidget(), nullptr);
    dragAndDrop(&area, mime.get(), QPoint(5, 5));
    EXPECT_TRUE(target.droppedPaths.empty());
}

TEST(DnDTarget, WidgetMayDieFirstAndReferencesAreCounted)
{
    NamesTarget target;
    {
        // The inner scope destroys the widget while it is still registered; the target must then
        // report no widget, and revoking must cope with that.
        QWidget w;
        target.RegisterDragDrop(&w);
    }
    EXPECT_EQ(target.GetDropWidget(), nullptr);
    target.RevokeDragDrop();
    EXPECT_FALSE(target.RegisterDragDrop(nullptr));

    EXPECT_EQ(target.AddRef(), 1u);
    EXPECT_EQ(target.AddRef(), 2u);
    EXPECT_EQ(target.Release(), 1u);
    EXPECT_EQ(target.Release(), 0u);
    // A release at zero stays at zero instead of wrapping the unsigned count. The target is on the
    // stack, so reaching zero must not delete it either.
    EXPECT_EQ(target.Release(), 0u);
}

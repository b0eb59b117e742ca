// The data library first: its names must not meet Qt's keyword macros.
#include "document/WaveGroup.h"

#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "editing/WaveNameView.h"
#include "host/WaveManager.h"
#include "host/WaveManagerImpl.h"
#include "nhdl/DnDTarget.h"
#include "nsim/store/SdsFile.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "platform/wnd/Document.h"
#include "wave/DesignBrowser.h"
#include "wave/DesignBrowserModel.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Model = CDesignBrowserModel;

// Returns the file object even when opening fails. The failure is recorded with EXPECT because
// ASSERT returns without a value and so cannot stand in a function that returns one; the test then
// goes on with a file that did not load.
std::unique_ptr<NSim::CSdsFile> openVcd(const std::string& name)
{
    auto f = std::make_unique<NSim::CSdsFile>();
    const std::string path = std::string(PW_TEST_DATA) + "/vcd/" + name;
    EXPECT_TRUE(f->Open(path)) << f->GetError();
    return f;
}

// Accepts an index in any column: the sibling in the wanted column of the same row is what gets
// read.
QString nameAt(const Model& m, const QModelIndex& i, int column = Model::NameColumn)
{
    return m.data(i.siblingAtColumn(column)).toString();
}

QStringList childNames(Model& m, const QModelIndex& parent)
{
    // The model creates rows on demand, so a row count taken before fetching can be 0 for a scope
    // that does have signals.
    if (m.canFetchMore(parent))
        m.fetchMore(parent);
    QStringList out;
    for (int r = 0; r < m.rowCount(parent); ++r)
        out << nameAt(m, m.index(r, 0, parent));
    return out;
}

// Every signal the model shows, depth first, fetching on the way.
QStringList shownSignals(Model& m, const QModelIndex& parent = {})
{
    if (m.canFetchMore(parent))
        m.fetchMore(parent);
    QStringList out;
    for (int r = 0; r < m.rowCount(parent); ++r) {
        const QModelIndex c = m.index(r, 0, parent);
        // Scopes stand before signals at each level, so the signals deepest in the tree come out
        // first: /TOP/top/u_alu/clk precedes /TOP/top/clk, and /TOP/clk comes last. The expected
        // lists below depend on this order.
        if (m.kindOf(c) == Model::SignalNode)
            out << m.data(c, Model::PathRole).toString();
        else
            out << shownSignals(m, c);
    }
    return out;
}

// What a mouse sends: press, release, double click, release.
void doubleClick(QTreeView* tree, const QModelIndex& at)
{
    // The rectangle is in viewport coordinates and is usable only for a row that is laid out under
    // expanded parents. A row outside the visible part has to be scrolled to first, or the click
    // lands outside the viewport.
    const QPoint pt = tree->visualRect(at).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, pt);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, pt);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, pt);
}

// Two result files in one dock, shown on screen for each test. The files are declared before the
// dock and are therefore destroyed after it, which matters because the dock is given plain
// pointers. The order passed to setFiles sets the file numbers used below: 0 is alu.vcd, 1 is
// fsm.vcd.
struct AluFsm : ::testing::Test
{
    std::unique_ptr<NSim::CSdsFile> alu = openVcd("alu.vcd");
    std::unique_ptr<NSim::CSdsFile> fsm = openVcd("fsm.vcd");
    CDesignBrowser dock;
    // Has to follow the dock, since members are initialised in the order of their declaration.
    Model& model = *dock.model();

    void SetUp() override
    {
        dock.setFiles({alu.get(), fsm.get()});
        dock.resize(360, 520);
        dock.show();
        // Row rectangles and mouse events need a window that has been laid out. ASSERT in SetUp
        // also keeps the test body from running when the window does not appear.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock));
    }

    // Finds a row by file number and full path, including the range of a bus. A path that is not
    // found records a failure and yields an invalid index, so the test carries on with that index.
    QModelIndex at(int file, const char* path)
    {
        const QModelIndex i = model.find(file, QString::fromLatin1(path));
        EXPECT_TRUE(i.isValid()) << path;
        return i;
    }

    void select(const std::vector<QModelIndex>& rows)
    {
        dock.tree()->selectionModel()->clear();
        for (const QModelIndex& i : rows)
            dock.tree()->selectionModel()->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Enter goes to the widget that has a current row, so the last row given becomes current.
        // NoUpdate leaves the selection built above untouched; the default for a current index
        // would replace it.
        if (!rows.empty())
            dock.tree()->selectionModel()->setCurrentIndex(rows.back(), QItemSelectionModel::NoUpdate);
    }
};

// Checks what the model shows without a filter: row order, names, types and the rows opened at
// first. The second file's tree has one visible scope although its simulator wrote more.
TEST_F(AluFsm, ShowsScopesBeforeSignalsWithRangesAndTypes)
{
    EXPECT_EQ(childNames(model, {}), QStringList({"alu.vcd", "fsm.vcd"}));
    const QModelIndex aluFile = model.index(0, 0);
    EXPECT_EQ(model.kindOf(aluFile), Model::FileNode);
    EXPECT_EQ(childNames(model, aluFile), QStringList({"TOP"}));
    EXPECT_EQ(childNames(model, at(0, "/TOP")), QStringList({"top", "clk"}));
    EXPECT_EQ(childNames(model, at(0, "/TOP/top")),
              QStringList({"u_alu", "a<15:0>", "b<15:0>", "clk", "cyc<31:0>", "op<1:0>", "rst_n", "y<15:0>",
                           "zero"}));
    EXPECT_EQ(childNames(model, at(0, "/TOP/top/u_alu")).size(), 9);
    // Simulator scopes without variables (GHDL's packages) are not shown.
    EXPECT_EQ(childNames(model, model.index(1, 0)), QStringList({"fsm_tb"}));
    EXPECT_EQ(childNames(model, at(1, "/fsm_tb")),
              QStringList({"clk", "data<3:0>", "cnt<3:0>", "z", "b", "i"}));

    const QModelIndex y = at(0, "/TOP/top/y<15:0>");
    EXPECT_EQ(model.kindOf(y), Model::SignalNode);
    // The name carries the range as <15:0>, while the type column gives it in the declared form
    // [15:0].
    EXPECT_EQ(nameAt(model, y, Model::TypeColumn), "wire [15:0]");
    EXPECT_EQ(nameAt(model, at(0, "/TOP/top/zero"), Model::TypeColumn), "wire");
    EXPECT_EQ(nameAt(model, at(1, "/fsm_tb/i"), Model::TypeColumn), "integer 32 bits");
    EXPECT_EQ(nameAt(model, at(0, "/TOP/top"), Model::TypeColumn), "scope");
    EXPECT_FALSE(model.data(y, Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(model.hasChildren(y));
    // One signal in TOP, eight in top, nine in u_alu and six in fsm_tb make 24. Scopes are not
    // counted.
    EXPECT_EQ(model.signalCount(), 24u);

    // The default view opens the chain of lone scopes.
    EXPECT_TRUE(dock.tree()->isExpanded(at(0, "/TOP/top/u_alu")));
    EXPECT_TRUE(dock.tree()->isExpanded(at(1, "/fsm_tb")));

    dock.clearFiles();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(dock.findChild<QLabel*>("DesignBrowserStatus")->text(), "No result file");
}

TEST_F(AluFsm, FilterKeepsMatchingSignalsAndTheirScopes)
{
    struct Case
    {
        const char* pattern;
        QStringList shown;
    };
    // A pattern with a wildcard has to cover the whole name, with or without its range: "?" finds
    // W<31:0> because W alone fits. A word without wildcards may match anywhere inside, and spaces
    // separate patterns of which one has to match. Results are listed in depth-first order, not by
    // pattern.
    const std::vector<Case> cases = {
        {"opq", {"/TOP/top/u_alu/opq<1:0>"}},
        {"OPQ", {"/TOP/top/u_alu/opq<1:0>"}}, // case ignored
        {"*_n", {"/TOP/top/u_alu/rst_n", "/TOP/top/rst_n"}},
        {"d*a", {"/fsm_tb/data<3:0>"}}, // the range may be left off
        {"d*a<3:0>", {"/fsm_tb/data<3:0>"}},
        {"?",
         {"/TOP/top/u_alu/W<31:0>", "/TOP/top/u_alu/a<15:0>", "/TOP/top/u_alu/b<15:0>",
          "/TOP/top/u_alu/y<15:0>", "/TOP/top/a<15:0>", "/TOP/top/b<15:0>", "/TOP/top/y<15:0>", "/fsm_tb/z",
          "/fsm_tb/b", "/fsm_tb/i"}},
        {"c?k", {"/TOP/top/u_alu/clk", "/TOP/top/clk", "/TOP/clk", "/fsm_tb/clk"}},
        {"zero cnt", {"/TOP/top/u_alu/zero", "/TOP/top/zero", "/fsm_tb/cnt<3:0>"}}, // alternatives
        {"*op*", {"/TOP/top/u_alu/op<1:0>", "/TOP/top/u_alu/opq<1:0>", "/TOP/top/op<1:0>"}},
        {"cyc<31", {"/TOP/top/cyc<31:0>"}}, // a bare word matches inside
        {"nothing*", {}},
    };
    for (const Case& c : cases) {
        // Typing is imitated by setting the text. No events are processed before the checks, so
        // the filter has to be applied inside this call.
        dock.filterEdit()->setText(QString::fromLatin1(c.pattern));
        EXPECT_EQ(shownSignals(model), c.shown) << c.pattern;
        EXPECT_EQ(model.matchCount(), static_cast<std::size_t>(c.shown.size())) << c.pattern;
    }

    // Only scopes on the way to a match remain, and a few matches are opened.
    dock.setFilter("opq");
    EXPECT_EQ(childNames(model, at(0, "/TOP")), QStringList({"top"}));
    EXPECT_EQ(childNames(model, at(0, "/TOP/top")), QStringList({"u_alu"}));
    // No signal in fsm.vcd contains "opq", so its row must not offer anything to open.
    EXPECT_FALSE(model.hasChildren(model.index(1, 0)));
    EXPECT_TRUE(dock.tree()->isExpanded(at(0, "/TOP/top/u_alu")));
    EXPECT_EQ(dock.findChild<QLabel*>("DesignBrowserStatus")->text(), "1 of 24 signals");

    dock.setFilter("");
    EXPECT_EQ(shownSignals(model).size(), 24);
}

TEST(DesignBrowserMatch, Wildcards)
{
    struct Case
    {
        const char* pattern;
        const char* text;
        bool match;
    };
    // "axxbxxcd" fails because the d is left over once the pattern ends. "*a*a" on "aaaa" needs a
    // matcher that backs up: taking the earliest a for each letter uses two and leaves "aa", so
    // the second star has to grow until the last a falls on the end. A star may also stand for
    // nothing, while a question mark needs a character.
    for (const Case& c : std::vector<Case>{{"a*b*c", "AxxBxxC", true},
                                           {"a*b*c", "axxbxxcd", false},
                                           {"*a*a", "aaaa", true},
                                           {"??", "ab", true},
                                           {"??", "abc", false},
                                           {"*", "", true},
                                           {"a?", "a", false},
                                           {"x*y*z", "xyyyyyyz", true}})
        EXPECT_EQ(Model::wildcardMatch(c.pattern, c.text), c.match) << c.pattern << " ~ " << c.text;
}

// Follows the path from mouse and keyboard to the addSignalsRequested signal, which carries the
// names to add. takeFirst empties the spy after each check, so every expected count is 1 and not a
// running total.
TEST_F(AluFsm, DoubleClickAndEnterAskForWaveNames)
{
    QSignalSpy spy(&dock, &CDesignBrowser::addSignalsRequested);
    QTreeView* tree = dock.tree();

    const QModelIndex y = at(0, "/TOP/top/y<15:0>");
    tree->scrollTo(y);
    doubleClick(tree, y);
    // The press and release sent before the double click must not ask by themselves: one gesture,
    // one request.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst().at(0).toStringList(), QStringList({"/TOP/top/y<15:0>"}));

    // A scope gives its own signals, not those of its sub-scopes, and stays as it was.
    const QModelIndex top = at(0, "/TOP");
    // A tree view opens or closes a row on double click by default. The state is noted here and
    // compared afterwards to show that the dock keeps it.
    const bool open = tree->isExpanded(top);
    doubleClick(tree, top);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst().at(0).toStringList(), QStringList({"/TOP/clk"}));
    EXPECT_EQ(tree->isExpanded(top), open);

    // Enter adds the whole selection in tree order, each signal once.
    select({at(1, "/fsm_tb/data<3:0>"), at(0, "/TOP/top/u_alu/opq<1:0>"), at(0, "/TOP"), at(0, "/TOP/clk")});
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Return);
    ASSERT_EQ(spy.count(), 1);
    // Four selected rows give three names, because /TOP stands for its own /TOP/clk, which is
    // selected as well. The rows were selected in a different order. /TOP/clk comes first since
    // the /TOP row lies above the others, although the clk row itself lies below u_alu.
    EXPECT_EQ(spy.takeFirst().at(0).toStringList(),
              QStringList({"/TOP/clk", "/TOP/top/u_alu/opq<1:0>", "/fsm_tb/data<3:0>"}));

    // Under a filter a scope adds only what is shown.
    dock.setFilter("c*");
    select({at(0, "/TOP/top")});
    EXPECT_TRUE(dock.addSelected());
    ASSERT_EQ(spy.count(), 1);
    // u_alu has a matching clk too, but without sub-scopes only the scope's own matches count.
    EXPECT_EQ(spy.takeFirst().at(0).toStringList(), QStringList({"/TOP/top/clk", "/TOP/top/cyc<31:0>"}));

    select({});
    // With nothing selected the call reports false and sends no request, not a request with an
    // empty list.
    EXPECT_FALSE(dock.addSelected());
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(AluFsm, ContextMenuAddsWithSubScopesAndCopiesPaths)
{
    CScriptedUiDriver ui([](const std::string& m) { ADD_FAILURE() << m; });
    QSignalSpy spy(&dock, &CDesignBrowser::addSignalsRequested);
    QTreeView* tree = dock.tree();
    dock.setFilter("clk op*");
    const QModelIndex top = at(0, "/TOP/top");
    select({top});

    // The choice has to be queued before the menu opens: showContextMenu shows the menu and
    // carries out the choice before it returns, as the checks right after it rely on.
    ui.ExpectPopupMenu("Add Including Sub-scopes");
    dock.showContextMenu(tree->visualRect(top).center());
    ASSERT_EQ(ui.PopupMenus().size(), 1u);
    const auto& items = ui.PopupMenus()[0].items;
    ASSERT_EQ(items.size(), 4u);
    // Entry 1 is the one that adds with sub-scopes; it is enabled for a scope and disabled for the
    // signal further down.
    EXPECT_TRUE(items[1].enabled);
    ASSERT_EQ(spy.count(), 1);
    // The filter still applies inside the sub-scope. The pattern op* covers both op and opq there,
    // and the signals of u_alu precede those of top.
    EXPECT_EQ(spy.takeFirst().at(0).toStringList(),
              QStringList({"/TOP/top/u_alu/clk", "/TOP/top/u_alu/op<1:0>", "/TOP/top/u_alu/opq<1:0>",
                           "/TOP/top/clk", "/TOP/top/op<1:0>"}));

    // A right click on a signal outside the selection takes that signal;
    // adding below scopes makes no sense for it.
    const QModelIndex clk = at(1, "/fsm_tb/clk");
    ui.ExpectPopupMenu("Copy Paths");
    dock.showContextMenu(tree->visualRect(clk).center());
    EXPECT_FALSE(ui.PopupMenus()[1].items[1].enabled);
    // Each copied path ends with a line break, the last one included.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "/fsm_tb/clk\n");
    EXPECT_EQ(spy.count(), 0);
    // Both queued choices were used, so both menus really opened.
    EXPECT_EQ(ui.Pending(), 0u);
}

TEST_F(AluFsm, DragCarriesHierarchicalPathsForTheDropTarget)
{
    // The second row lies inside the third, to check that a signal covered twice is sent once. One
    // signal from the first file and the six of fsm_tb make seven lines.
    const QModelIndexList rows = {at(0, "/TOP/top/u_alu/W<31:0>"), at(1, "/fsm_tb/cnt<3:0>"),
                                  at(1, "/fsm_tb")};
    EXPECT_TRUE(model.flags(rows[0]) & Qt::ItemIsDragEnabled);
    // mimeData hands a new object to its caller, who has to delete it.
    std::unique_ptr<QMimeData> mime(model.mimeData(rows));
    ASSERT_TRUE(mime);
    const QString mimeType = QString::fromLatin1(NHdl::kHierPathMimeType);
    ASSERT_TRUE(mime->hasFormat(mimeType));
    const QStringList lines = QString::fromUtf8(mime->data(mimeType)).split('\n', Qt::SkipEmptyParts);
    // In tree order, the scope's own signals once each.
    EXPECT_EQ(lines, QStringList({"/TOP/top/u_alu/W<31:0>", "/fsm_tb/clk", "/fsm_tb/data<3:0>",
                                  "/fsm_tb/cnt<3:0>", "/fsm_tb/z", "/fsm_tb/b", "/fsm_tb/i"}));
    EXPECT_EQ(mime->text().split('\n', Qt::SkipEmptyParts), lines);

    // The names column's drop target reads exactly what a double click adds.
    const NHdl::DropData drop = NHdl::dropDataFromMime(mime.get());
    // The same rows are selected in the dock to compare the two ways of adding. Both must give the
    // same names in the same order, or a drop would insert other rows than Enter does.
    select({rows[0], rows[1], rows[2]});
    const QStringList names = dock.selectedWaveNames();
    QStringList dropped;
    for (const std::string& p : drop.paths)
        dropped << QString::fromStdString(p);
    EXPECT_EQ(dropped, names);
}

// Checks that the number of nodes follows the scopes and not the signals, and that filtering and
// adding keep to that. The dump is generated: 100 blocks of 1000 one-bit signals.
TEST(DesignBrowserLarge, HundredThousandSignalsStayLazy)
{
    // top / b0..b99 / s<block>_<n>, 1000 signals a block.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("wide.vcd");
    {
        std::string text = "$timescale 1ns $end\n$scope module top $end\n";
        int id = 0;
        // Writes a number in base 94 with the printable characters from '!' on, lowest digit
        // first, so each signal gets its own short VCD code. 0 gives "!", and 94 gives "!"
        // followed by a double quote. The loop tests at its end so that 0 still yields one
        // character.
        const auto code = [](int n) {
            std::string s;
            do {
                s.push_back(static_cast<char>('!' + n % 94));
                n /= 94;
            } while (n);
            return s;
        };
        for (int b = 0; b < 100; ++b) {
            text += "$scope module b" + std::to_string(b) + " $end\n";
            for (int n = 0; n < 1000; ++n)
                text += "$var wire 1 " + code(id++) + " s" + std::to_string(b) + "_" + std::to_string(n) +
                        " $end\n";
            text += "$upscope $end\n";
        }
        // Only the signal with code "!", the first one declared, gets values: 0 at time 0 and 1 at
        // time 10. The tree needs just the declarations.
        text += "$upscope $end\n$enddefinitions $end\n#0\n0!\n#10\n1!\n";
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.data(), static_cast<qint64>(text.size()));
    }
    // Declared before the dock so that it outlives the pointer the dock is given.
    NSim::CSdsFile file;
    ASSERT_TRUE(file.Open(path.toStdString())) << file.GetError();

    CDesignBrowser dock;
    dock.setFiles({&file});
    Model& m = *dock.model();
    EXPECT_EQ(m.signalCount(), 100000u);
    // The root, the file, "top" and its 100 blocks: no signal has a node.
    EXPECT_EQ(m.nodeCount(), 103u);
    const QModelIndex top = m.find(0, "/top");
    EXPECT_EQ(m.rowCount(top), 100);
    const QModelIndex b7 = m.index(7, 0, top);
    // A block that is not fetched has children but no rows yet. The view needs the first answer to
    // offer the row for opening, and opening is what leads to the fetch.
    EXPECT_TRUE(m.hasChildren(b7));
    EXPECT_EQ(m.rowCount(b7), 0); // not fetched yet
    m.fetchMore(b7);
    EXPECT_EQ(m.rowCount(b7), 1000);
    // Fetching 1000 signals adds rows but no nodes.
    EXPECT_EQ(m.nodeCount(), 103u);

    // Many matches: nothing more is made, the blocks stay closed.
    dock.setFilter("s*_99?");
    // The question mark stands for exactly one character, so s0_990 to s0_999 match and s0_99 does
    // not: 10 in each of 100 blocks.
    EXPECT_EQ(m.matchCount(), 1000u);
    EXPECT_EQ(m.nodeCount(), 103u);
    EXPECT_EQ(m.rowCount(m.find(0, "/top")), 100);
    EXPECT_FALSE(dock.tree()->isExpanded(m.find(0, "/top/b3")));

    // Few matches: only the scopes on the way are made, and opened.
    dock.setFilter("s42_7*");
    // One signal ends in 7, ten in 70 to 79 and a hundred in 700 to 799, 111 together. The four
    // nodes are the root, the file, top and b42.
    EXPECT_EQ(m.matchCount(), 111u);
    EXPECT_EQ(m.nodeCount(), 4u);
    // Looked up again after the filter has changed: the model now has other nodes, so an index
    // taken earlier, such as b7, must not be used any more.
    const QModelIndex b42 = m.find(0, "/top/b42");
    EXPECT_TRUE(dock.tree()->isExpanded(b42));
    EXPECT_EQ(m.rowCount(b42), 111);
    EXPECT_EQ(m.data(m.index(0, 0, b42), Model::PathRole).toString(), "/top/b42/s42_7");

    // Adding everything below the top stops at the waveform's row count.
    dock.setFilter("");
    QSignalSpy spy(&dock, &CDesignBrowser::addSignalsRequested);
    dock.tree()->selectionModel()->select(m.find(0, "/top"),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(dock.addSelected(true));
    ASSERT_EQ(spy.count(), 1);
    const QStringList names = spy.takeFirst().at(0).toStringList();
    // Blocks b0 and b1 give 2000 names and the remaining 48 come from b2, so the last one is
    // s2_47. The names are cut before the request is sent.
    ASSERT_EQ(names.size(), 2048);
    EXPECT_EQ(names.front(), "/top/b0/s0_0");
    EXPECT_EQ(names.back(), "/top/b2/s2_47");
    EXPECT_EQ(dock.findChild<QLabel*>("DesignBrowserStatus")->text(),
              "Added the first 2048 of 100000 signals");
    EXPECT_EQ(m.nodeCount(), 103u);
}

// An editor with its panes beside the dock, fed the way the main window
// feeds it: the document's result files in, the dock's names to addSignals.
struct BrowserAndEditor
{
    // Member order matters here. The dock is declared last and so destroyed first, while the
    // manager, whose document holds the result files the dock points to, is still there.
    QTemporaryDir dir;
    CDocument hostDoc;
    QWidget tab;
    NWave::CWaveManager manager;
    CDesignBrowser dock;

    CWaveGroup* group() { return manager.impl()->getDocument()->group(); }

    // Runs the steps in the order they depend on each other: document, view, file, and then the
    // dock, since the list of result files is filled by opening. Returns false at the first step
    // that fails.
    bool open(const std::string& name)
    {
        // Adding writes the companion list beside the dump: use a copy.
        const QString copy = dir.filePath(QString::fromStdString(name));
        if (!QFile::copy(QString(PW_TEST_DATA) + "/vcd/" + QString::fromStdString(name), copy))
            return false;
        manager.setDocument(&hostDoc);
        tab.resize(900, 400);
        if (!manager.createView(&tab))
            return false;
        tab.show();
        if (manager.openDocument(copy.toStdString()) != 1)
            return false;
        std::vector<const NSim::CSdsFile*> files(group()->GetDataBases().begin(),
                                                 group()->GetDataBases().end());
        dock.setFiles(files);
        // The lambda keeps a pointer to this object, so the struct must stay where it was built.
        // The connection ends with the dock, which is a member.
        QObject::connect(&dock, &CDesignBrowser::addSignalsRequested, [this](const QStringList& names) {
            std::vector<std::string> v;
            for (const QString& n : names)
                v.push_back(n.toStdString());
            manager.addSignals(v);
        });
        QApplication::processEvents();
        return true;
    }

    std::vector<std::string> shownNames()
    {
        std::vector<std::string> out;
        // A free row yields an empty name instead of being skipped, so a position in the result
        // equals the row number.
        for (int r = 0; r <= group()->lastUsedRow(); ++r)
            out.push_back(group()->rowHead(r) ? group()->rowHead(r)->GetName() : "");
        return out;
    }
};

// Adds a whole file through the dock and compares the rows with the file's own list of variables.
// SCOPED_TRACE names the dump in each failure message, as the same checks run for all of them.
TEST(BrowserAndEditorTest, EverySignalOfEachSampleDumpIsAddedFromItsFile)
{
    // Escaped identifiers, aliases, reals and events, nine-valued states, CRLF
    // lines, GHDL's and Verilator's scopes.
    for (const char* name : {"escaped_names.vcd", "aliases.vcd", "events_reals.vcd", "nine_valued.vcd",
                             "crlf.vcd", "fsm.vcd", "alu.vcd", "shifter_golden.vcd"}) {
        SCOPED_TRACE(name);
        BrowserAndEditor s;
        ASSERT_TRUE(s.open(name));
        const NSim::CSdsFile* file = s.group()->GetCurrentDataBase();
        ASSERT_NE(file, nullptr);
        s.group()->clearAll(); // whatever a companion list showed
        s.dock.tree()->selectionModel()->select(s.dock.model()->index(0, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        ASSERT_TRUE(s.dock.addSelected(true));

        std::vector<std::string> want;
        for (const NSim::SdsVariable& v : file->GetVariables())
            want.push_back(v.name);
        std::vector<std::string> got = s.shownNames();
        for (int r = 0; r <= s.group()->lastUsedRow(); ++r) {
            NSim::CSignal* sig = s.group()->rowHead(r)->GetSignal();
            EXPECT_TRUE(sig->IsSimResultSignal()) << sig->GetName();
            // Ties each row to the file it was taken from; equal names alone would not show that.
            EXPECT_EQ(sig->GetDataName(), file->GetFileName()) << sig->GetName();
        }
        // The tree lists scopes first while the file has its own order, so both lists are sorted
        // before comparing. Removing repeated names with unique needs sorted input as well.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        // A name declared twice is one signal.
        want.erase(std::unique(want.begin(), want.end()), want.end());
        EXPECT_EQ(got, want);
        if (std::string(name) == "escaped_names.vcd") {
            // An escaped identifier may contain a dot and brackets. The name has to arrive whole,
            // without being split into a scope or read as a range.
            EXPECT_NE(std::find(got.begin(), got.end(), "/top/bus.ctrl[3]"), got.end());
            // For a person to look at.
            s.manager.onZoomToFit();
            QApplication::processEvents();
            EXPECT_TRUE(s.tab.grab().save(QString::fromLatin1(PW_BINARY_DIR) + "/design_browser_added.png"));
        }
    }
}

// Sends the drag events straight to the names column, with the data the tree would supply, and
// checks the row at which the signals arrive.
TEST(BrowserAndEditorTest, DraggingOntoTheNamesColumnInsertsAtTheDropRow)
{
    BrowserAndEditor s;
    ASSERT_TRUE(s.open("counter.vcd"));
    // Opening found no companion list: start from two rows.
    s.manager.addSignals({"/tb/clk", "/tb/carry"});
    ASSERT_EQ(s.shownNames(), (std::vector<std::string>{"/tb/clk", "/tb/carry"}));

    Model& model = *s.dock.model();
    const QModelIndexList rows = {model.find(0, "/tb/rst"), model.find(0, "/tb/dut/q<7:0>")};
    ASSERT_TRUE(rows[0].isValid() && rows[1].isValid());
    std::unique_ptr<QMimeData> mime(model.mimeData(rows));

    CWaveNameView* names = s.manager.impl()->getNameView();
    CWaveSignal* carry = s.group()->rowHead(1);
    // The label position counts from the top of the scrolled content, so the scroll offset is
    // taken off to get widget coordinates. The 4 moves the point inside carry's row, and the
    // dropped signals go in before that row.
    const QPoint at(20, carry->GetLabelTop() + 4 - names->GetScrollPosition().y);
    // The enter event comes first, as in a real drag, where a target that does not accept it gets
    // no drop. The events only borrow the mime data, which must live until both are handled.
    QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(names->GetWidget(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(names->GetWidget(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    // In the tree's order: the sub-scope's signal first.
    EXPECT_EQ(s.shownNames(),
              (std::vector<std::string>{"/tb/clk", "/tb/dut/q<7:0>", "/tb/rst", "/tb/carry"}));
    EXPECT_TRUE(s.group()->rowHead(1)->GetSignal()->IsSimResultSignal());
}

// The cap is the rows left, not all rows: a waveform that already shows
// signals takes only what still fits, and a full one takes nothing.
TEST(BrowserAndEditorTest, AddingStopsAtTheRowsLeft)
{
    BrowserAndEditor s;
    ASSERT_TRUE(s.open("counter.vcd"));
    // The dock gets a function and not a number, so it can ask again for each request. The second
    // request below depends on this: by then the first one has filled the waveform.
    s.dock.setRowsInUse([&s] { return s.manager.rowsInUse(); });
    s.group()->clearAll();
    // Leaves exactly three rows free: with 2048 rows, 2045 are filled by hand.
    const int kept = NWave::CWaveManager::kRowCount - 3;
    for (int r = 0; r < kept; ++r)
        ASSERT_NE(s.group()->createSignalInRow("s" + std::to_string(r), r, CWaveGroup::KindEditable, "-d"),
                  nullptr);
    ASSERT_EQ(s.manager.rowsInUse(), kept);
    QLabel* status = s.dock.findChild<QLabel*>("DesignBrowserStatus");
    s.dock.tree()->selectionModel()->select(s.dock.model()->index(0, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const int offered = static_cast<int>(s.dock.selectedWaveNames(true).size());
    // With three signals or fewer everything would fit and the limit would not be tested.
    ASSERT_GT(offered, 3);
    ASSERT_TRUE(s.dock.addSelected(true));
    EXPECT_EQ(s.manager.rowsInUse(), NWave::CWaveManager::kRowCount);
    EXPECT_EQ(status->text().toStdString(), "Added the first 3 of " + std::to_string(offered) + " signals");
    // Row numbers start at 0, so this is the first row after those filled by hand.
    EXPECT_TRUE(s.group()->rowHead(kept)->GetSignal()->IsSimResultSignal());

    EXPECT_FALSE(s.dock.addSelected(true)) << "a full waveform takes nothing";
    EXPECT_EQ(status->text(), "No signal added: the waveform's 2048 rows are all in use");
}

// Saves two pictures of the dock for a person to look at. The test fails when no picture can be
// made or saved; how it looks is not compared.
TEST_F(AluFsm, RendersToPng)
{
    dock.setFilter("");
    dock.tree()->setCurrentIndex(at(0, "/TOP/top/u_alu/opq<1:0>"));
    select({at(0, "/TOP/top/u_alu/opq<1:0>"), at(0, "/TOP/top/u_alu/y<15:0>")});
    // Lets the pending layout and paint events run, so that the picture shows the new selection.
    QApplication::processEvents();
    const QImage shot = dock.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromLatin1(PW_BINARY_DIR) + "/design_browser.png"));
    dock.setFilter("c*");
    QApplication::processEvents();
    EXPECT_TRUE(
        dock.grab().toImage().save(QString::fromLatin1(PW_BINARY_DIR) + "/design_browser_filter.png"));
}

} // namespace

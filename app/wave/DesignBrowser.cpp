// Before any Qt header: the data library names parameters "signals".
#include "host/WaveManager.h"
#include "nsim/store/SdsFile.h"

#include "wave/DesignBrowser.h"

#include "platform/ui/Menu.h"
#include "wave/DesignBrowserModel.h"

#include <QAbstractItemView>

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Expanding everything the filter kept is only kind while it is a handful.
constexpr std::size_t kExpandAllMatches = 500;
// Chains of lone scopes ("TOP" -> "tb" -> "dut") open by themselves this deep.
constexpr int kLoneScopeDepth = 6;
// More names than the waveform has rows cannot be shown anyway.
constexpr int kMaxNames = NWave::CWaveManager::kRowCount;

} // namespace

// Builds the widgets first and the connections last. The order matters for the tree: setModel
// gives the view a new selection model, so the selectionChanged connection further down has to
// come after it or it would listen to the wrong one.
CDesignBrowser::CDesignBrowser(QWidget* parent) : QDockWidget(tr("Design Browser"), parent)
{
    // QMainWindow saves and restores dock positions by object name, so a changed name would lose a
    // stored layout.
    setObjectName(QStringLiteral("DesignBrowser"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    m_filter = new QLineEdit(body);
    m_filter->setObjectName(QStringLiteral("DesignBrowserFilter"));
    m_filter->setPlaceholderText(tr("Filter signals (* ?)"));
    m_filter->setClearButtonEnabled(true);
    m_filter->setToolTip(tr("Wildcards * and ?, case ignored; blanks separate alternatives"));
    // Sends the box's key presses through eventFilter below, which takes Down and Enter out of it.
    m_filter->installEventFilter(this);
    layout->addWidget(m_filter);

    m_model = new CDesignBrowserModel(this);
    m_tree = new QTreeView(body);
    m_tree->setObjectName(QStringLiteral("DesignBrowserTree"));
    m_tree->setModel(m_model);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setDragEnabled(true);
    // Rows can be dragged out, but nothing can be dropped into the tree; what a drag carries comes
    // from the model's mimeData.
    m_tree->setDragDropMode(QAbstractItemView::DragOnly);
    m_tree->setDefaultDropAction(Qt::CopyAction);
    m_tree->setUniformRowHeights(true);     // keeps huge scopes cheap to lay out
    m_tree->setExpandsOnDoubleClick(false); // double click adds; the arrow expands
    m_tree->setAllColumnsShowFocus(true);
    // Names are never cut: a deep one scrolls sideways instead (the header
    // measures only rows near the visible ones, so this stays cheap).
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(m_tree, 1);

    auto* row = new QHBoxLayout;
    m_status = new QLabel(body);
    m_status->setObjectName(QStringLiteral("DesignBrowserStatus"));
    row->addWidget(m_status, 1);
    m_add = new QPushButton(tr("&Add"), body);
    m_add->setObjectName(QStringLiteral("DesignBrowserAdd"));
    m_add->setToolTip(tr("Add the selected signals to the waveform"));
    m_add->setEnabled(false);
    row->addWidget(m_add);
    layout->addLayout(row);
    setWidget(body);

    // A double click and Enter both arrive as activation.
    connect(m_tree, &QAbstractItemView::activated, this, &CDesignBrowser::activated);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QWidget::customContextMenuRequested, this, &CDesignBrowser::showContextMenu);
    // The widget context limits the shortcut to the tree having the focus itself, so the copy key
    // in the filter box still copies the typed text.
    auto* copy = new QShortcut(QKeySequence::Copy, m_tree, nullptr, nullptr, Qt::WidgetShortcut);
    connect(copy, &QShortcut::activated, this, [this] { copySelectedPaths(); });
    connect(m_add, &QPushButton::clicked, this, [this] { addSelected(); });
    connect(m_filter, &QLineEdit::textChanged, this, &CDesignBrowser::applyFilter);
    connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_add->setEnabled(m_tree->selectionModel()->hasSelection()); });
    // A reset empties the selection without a selectionChanged signal, so the button has to be
    // switched off here or it would stay enabled with nothing selected.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_add->setEnabled(false); });
    updateStatus();
}

CDesignBrowser::~CDesignBrowser() = default;

// The model reset collapses the tree and may change the counts, so expansion and status text are
// redone after it, in that order.
void CDesignBrowser::setFiles(const std::vector<const NSim::CSdsFile*>& files)
{
    m_model->setFiles(files);
    expandDefault();
    updateStatus();
}

// Applies the filter once in either case. QLineEdit sends textChanged just for a real change, so
// when the text is the same the filter has to be run by hand.
void CDesignBrowser::setFilter(const QString& patterns)
{
    if (m_filter->text() == patterns)
        applyFilter();
    else
        m_filter->setText(patterns); // applies through textChanged
}

// Answers from the model, which holds the text last applied, and not from the box.
QString CDesignBrowser::filter() const
{
    return m_model->filter();
}

// Runs on each edit of the filter box. The model is reset, so whatever the user had opened is
// closed again and expandDefault decides anew what is open.
void CDesignBrowser::applyFilter()
{
    m_model->setFilter(m_filter->text());
    expandDefault();
    updateStatus();
}

// Picks what is open after a reset. With a filter and few enough matches, every kept scope is
// opened; otherwise each file is opened down its chain of lone scopes. With the limit of 500, 500
// matches still open fully and 501 do not.
void CDesignBrowser::expandDefault()
{
    const int files = m_model->rowCount();
    if (m_model->filtering() && m_model->matchCount() <= kExpandAllMatches) {
        // Show every match: open each kept scope, depth first.
        std::vector<QModelIndex> todo;
        for (int i = 0; i < files; ++i)
            todo.push_back(m_model->index(i, 0));
        while (!todo.empty()) {
            const QModelIndex at = todo.back();
            todo.pop_back();
            // rowCount reports 0 for a scope that was not fetched, so without this the loop below
            // would find no sub-scopes and stop at the file rows.
            if (m_model->canFetchMore(at))
                m_model->fetchMore(at);
            m_tree->expand(at);
            const int rows = m_model->rowCount(at);
            for (int r = 0; r < rows; ++r) {
                const QModelIndex c = m_model->index(r, 0, at);
                // Signals have nothing below them; files and scopes go on the stack and are opened
                // in a later round.
                if (m_model->kindOf(c) != CDesignBrowserModel::SignalNode)
                    todo.push_back(c);
            }
        }
        return;
    }
    for (int i = 0; i < files; ++i) {
        QModelIndex at = m_model->index(i, 0);
        // The file row itself uses up the first of the six steps, so at most five nested scopes
        // open below it. For a file holding TOP, tb and dut in one chain, with two scopes inside
        // dut, all four rows open and the walk ends at dut.
        for (int depth = 0; at.isValid() && depth < kLoneScopeDepth; ++depth) {
            if (m_model->canFetchMore(at))
                m_model->fetchMore(at);
            m_tree->expand(at);
            QModelIndex lone;
            int scopes = 0;
            const int rows = m_model->rowCount(at);
            // A second scope already ends the chain, so the scan need not look further. Scopes
            // come before signals, so two of them are found in rows 0 and 1.
            for (int r = 0; r < rows && scopes < 2; ++r) {
                const QModelIndex c = m_model->index(r, 0, at);
                if (m_model->kindOf(c) == CDesignBrowserModel::ScopeNode) {
                    lone = c;
                    ++scopes;
                }
            }
            // With no sub-scope or several there is no single way down; the invalid index ends the
            // loop, and the scope just opened stays open.
            at = scopes == 1 ? lone : QModelIndex();
        }
    }
}

// Also replaces any message that request left in the label, since it runs after each change of
// files or filter.
void CDesignBrowser::updateStatus()
{
    if (m_model->files().empty())
        m_status->setText(tr("No result file"));
    else if (m_model->filtering())
        m_status->setText(tr("%1 of %2 signals").arg(m_model->matchCount()).arg(m_model->signalCount()));
    else
        m_status->setText(tr("%1 signals").arg(m_model->signalCount()));
}

// Drops empty names and later repeats; the first occurrence keeps its place, so the order given by
// the caller survives.
QStringList CDesignBrowser::waveNames(const std::vector<std::string>& paths) const
{
    // The data library's own names: the editor finds them as they stand,
    // and converting them would break escaped identifiers ("\\bus.ctrl[3]").
    QStringList out;
    for (const std::string& p : paths)
        if (!p.empty())
            out << QString::fromStdString(p);
    out.removeDuplicates();
    return out;
}

QStringList CDesignBrowser::selectedWaveNames(bool withSubScopes) const
{
    // selectedRows gives one index per selected row, but in the order of selection, hence the
    // sorting into tree order before the names are taken.
    const QModelIndexList rows = m_tree->selectionModel()->selectedRows(CDesignBrowserModel::NameColumn);
    return waveNames(m_model->signalPaths(CDesignBrowserModel::inTreeOrder(rows), withSubScopes));
}

bool CDesignBrowser::addSelected(bool withSubScopes)
{
    return request(selectedWaveNames(withSubScopes));
}

// Both the button and activation end here. Returns false, with no signal sent, when there are no
// names or no rows left. With 3 rows left and 5 names, the first 3 are sent and the status says 3
// of 5.
bool CDesignBrowser::request(QStringList names)
{
    if (names.isEmpty())
        return false;
    // Rows already shown count: the waveform takes only what is left.
    const int room = std::max(0, kMaxNames - (m_rowsInUse ? m_rowsInUse() : 0));
    if (room == 0) {
        m_status->setText(tr("No signal added: the waveform's %1 rows are all in use").arg(kMaxNames));
        return false;
    }
    if (names.size() > room) {
        // The text has to be set before the erase, because it reports how many names were asked
        // for.
        m_status->setText(tr("Added the first %1 of %2 signals").arg(room).arg(names.size()));
        names.erase(names.begin() + room, names.end());
    }
    emit addSignalsRequested(names);
    return true;
}

// A selected file or scope contributes its own shown signals, not those of its sub-scopes. When
// that yields no path the clipboard keeps its content and the result is false.
bool CDesignBrowser::copySelectedPaths()
{
    const QModelIndexList rows = m_tree->selectionModel()->selectedRows(CDesignBrowserModel::NameColumn);
    const std::vector<std::string> paths = m_model->signalPaths(CDesignBrowserModel::inTreeOrder(rows));
    if (paths.empty())
        return false;
    QString text;
    for (const std::string& p : paths)
        text += QString::fromStdString(p) + QLatin1Char('\n');
    QGuiApplication::clipboard()->setText(text);
    return true;
}

void CDesignBrowser::showContextMenu(const QPoint& pos)
{
    // A right click outside the selection selects the row under it first.
    const QModelIndex at = m_tree->indexAt(pos);
    // A click on empty space gives an invalid index and leaves the selection as it is, so the menu
    // then acts on the existing one.
    if (at.isValid() && !m_tree->selectionModel()->isSelected(at))
        m_tree->selectionModel()->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const bool any = m_tree->selectionModel()->hasSelection();
    bool scopes = false;
    // File rows count as scopes here, since they too can have sub-scopes to include.
    for (const QModelIndex& i : m_tree->selectionModel()->selectedRows())
        scopes = scopes || m_model->kindOf(i) != CDesignBrowserModel::SignalNode;
    const UINT off = MF_STRING | MF_GRAYED;
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(any ? MF_STRING : off, CmdAdd, "&Add");
    menu.AppendMenu(scopes ? MF_STRING : off, CmdAddWithSubScopes, "Add &Including Sub-scopes");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(any ? MF_STRING : off, CmdCopyPaths, "&Copy Paths");
    const QPoint global = m_tree->viewport()->mapToGlobal(pos);
    // TPM_RETURNCMD hands back the chosen command as the result. A menu closed without a choice
    // gives 0, which differs from the command numbers starting at 1 and ends in the default
    // branch.
    switch (static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD, global.x(), global.y(), nullptr))) {
    case CmdAdd:
        addSelected(false);
        break;
    case CmdAddWithSubScopes:
        addSelected(true);
        break;
    case CmdCopyPaths:
        copySelectedPaths();
        break;
    default:
        break;
    }
}

void CDesignBrowser::activated(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // Activation can come from the type column, whose indexes signalPaths skips, so the row's name
    // cell is used instead.
    const QModelIndex name = index.siblingAtColumn(CDesignBrowserModel::NameColumn);
    // Activating inside the selection adds all of it, elsewhere just that row.
    if (m_tree->selectionModel()->isSelected(name)) {
        addSelected(false);
        return;
    }
    // For a file or scope row this is its own shown signals; if it has none, request gets an empty
    // list and does nothing.
    request(waveNames(m_model->signalPaths({name})));
}

bool CDesignBrowser::eventFilter(QObject* watched, QEvent* event)
{
    // Down or Enter in the filter box moves on to the tree, as in a search field.
    if (watched == m_filter && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad.
        if (key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_tree->setFocus(Qt::ShortcutFocusReason);
            // After a model reset there is no current row, and arrow keys need one to start from;
            // an existing current row is kept.
            if (!m_tree->currentIndex().isValid() && m_model->rowCount() > 0)
                m_tree->setCurrentIndex(m_model->index(0, 0));
            // The key is used up here, so the line edit does not handle it as well.
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

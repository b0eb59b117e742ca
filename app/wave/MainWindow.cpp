// The data library first: its names must not meet Qt's keyword macros.
#include "nsim/store/SdsFile.h"

#include "wave/MainWindow.h"

#include "host/WaveManager.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/wnd/Memory.h"
#include "platform/wnd/View.h"
#include "wave/ActionCmdUI.h"
#include "wave/DesignBrowser.h"
#include "wave/DocumentTab.h"
#include "wave/InitialSignals.h"
#include "wave/LogViewer.h"
#include "wave/ShellCommands.h"
#include "wave/ToolIcons.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

#include <filesystem>

namespace {
// Indexed by pane number, 0 to 5, like the two arrays below it; the names become the labels'
// object names, so a label can be found by name.
const char* const kPaneNames[6] = {"Prompt", "Time", "Delta", "Grid", "Cycle", "Units"};
// Minimum widths in pixels. The 0 for the prompt is not applied: that pane takes the space the
// others leave.
const int kPaneWidths[6] = {0, 110, 110, 80, 80, 60};
// What each pane shows, for its tool tip.
const char* const kPaneTips[6] = {
    "Prompt: what the current tool or command does",
    "Time: where the time line is",
    "Delta: time from the current marker to the time line, or the span of the selected edges",
    "Grid: the grid size edges snap to",
    "Cycle: the cycle time of the document",
    "Resolution: the document's time resolution, the unit of a time typed as a bare number",
};

// The ruler and the time panes pick a readable unit for what they show; the
// units pane gives the resolution that bare numbers are counted in, and says
// so, lest "ps" under a ruler in ns read as the ruler's unit.
QString PaneShown(int pane, const std::string& text)
{
    // An empty text stays empty, so a window without a document shows a blank units pane rather
    // than a bare "Resolution: ". With "ps" in pane 5 the result is "Resolution: ps"; in pane 1
    // the text passes through unchanged.
    QString t = QString::fromStdString(text);
    if (pane == 5 && !t.isEmpty())
        return "Resolution: " + t;
    return t;
}

QString menuText(const std::string& text)
{
    return QString::fromStdString(text);
}
} // namespace

CMainWindow::CMainWindow() : CMainWindow(Options{}) {}

// The build order matters. The browser must exist before buildMenus asks for its toggle action,
// buildActions must fill m_actions before the menus and tool bars look ids up in it, and
// buildMenus must create the recent-files submenu before rebuildRecentMenu can fill it.
CMainWindow::CMainWindow(const Options& options) : m_options(options)
{
    setWindowTitle("Pellivar Wave");
    setAcceptDrops(true);
    resize(1100, 700);

    m_tabs = new QTabWidget(this);
    m_tabs->setDocumentMode(true);
    m_tabs->setTabsClosable(true);
    m_tabs->setMovable(true);
    setCentralWidget(m_tabs);
    // Qt also emits this when the first tab is added and when the current tab is removed, so
    // tabChanged has to cope with a tab whose editor is not attached yet and with no tab at all.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int) { tabChanged(); });
    connect(m_tabs, &QTabWidget::tabCloseRequested, this, [this](int i) { CloseTab(i); });

    if (m_options.rememberRecent)
        m_recent = QSettings("Pellivar", "Pellivar Wave").value("recentFiles").toStringList();

    m_browser = new CDesignBrowser(this);
    m_browser->setObjectName("DesignBrowser");
    addDockWidget(Qt::LeftDockWidgetArea, m_browser);
    // A callback rather than a value: it looks up the active tab at each call, so the answer
    // follows tab switches. It gives 0 without an editor.
    m_browser->setRowsInUse([this] {
        CDocumentTab* tab = ActiveTab();
        return tab && tab->HasEditor() ? tab->Manager()->rowsInUse() : 0;
    });
    connect(m_browser, &CDesignBrowser::addSignalsRequested, this, [this](const QStringList& names) {
        CDocumentTab* tab = ActiveTab();
        if (!tab || !tab->HasEditor() || names.isEmpty())
            return;
        std::vector<std::string> v;
        for (const QString& n : names)
            v.push_back(n.toStdString());
        tab->Manager()->addSignals(v);
        UpdateCommandUI();
    });

    registerHostCommands();
    buildActions();
    buildMenus();
    buildToolBars();
    buildStatusBar();
    rebuildRecentMenu();

    // Tool bar buttons follow their commands' state while the window is idle.
    m_idle = new QTimer(this);
    // Four updates a second catch changes that no command here announces, such as a new selection
    // made with the mouse.
    m_idle->setInterval(250);
    connect(m_idle, &QTimer::timeout, this, [this]() {
        if (isVisible())
            UpdateCommandUI();
    });
    m_idle->start();
    UpdateCommandUI();
}

// Documents are taken down here by hand. Left to the members' own destructors, the editors would
// go only after this body, with the callbacks still pointing into a half-destroyed window.
CMainWindow::~CMainWindow()
{
    m_idle->stop();
    m_browser->clearFiles();
    m_browserFiles.clear();
    // Editors go while their tab pages still exist.
    while (!m_docs.empty()) {
        m_tabs->removeTab(0);
        // The document leaves m_docs before it is destroyed, so Tab and ActiveTab no longer find
        // it, and a status text it sends while closing is dropped by the check in onStatusText.
        std::unique_ptr<CDocumentTab> doc = std::move(m_docs.front());
        m_docs.erase(m_docs.begin());
        QWidget* page = doc->Page();
        doc.reset();
        delete page;
    }
}

// --- commands ------------------------------------------------------------------------

void CMainWindow::registerHostCommands()
{
    using namespace PwCmd;
    // Two conditions, because a tab can exist without an editor: when Options turns editors off,
    // or when attaching one failed. Closing needs just a tab; saving and printing need the editor.
    auto needTab = [this](CCmdUI* ui) { ui->Enable(ActiveTab() != nullptr); };
    auto needEditor = [this](CCmdUI* ui) { ui->Enable(ActiveTab() && ActiveTab()->HasEditor()); };
    OnCommandId(FileNew, [this]() { NewDocument(); });
    OnCommandId(FileOpen, [this]() {
        CFileDialog dlg(
            TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT,
            "Wave Documents (*.toc;*.vcd;*.wav;*.vec)|*.toc;*.vcd;*.wav;*.vec|TOC Files (*.toc)|*.toc|"
            "Verilog Files (*.vcd)|*.vcd|All Files (*.*)|*||",
            nullptr);
        if (dlg.DoModal() != IDOK)
            return;
        // With multiple selection the dialog can return several paths; OpenFiles gives every one
        // its turn, even after a failure.
        QStringList paths;
        for (const auto& p : dlg.GetPathNames())
            paths << QString::fromStdString(p);
        OpenFiles(paths);
    });
    OnCommandId(FileOpenResult, [this]() { openResultFile(); });
    OnUpdateCommandId(FileOpenResult, needEditor);
    OnCommandId(FileSave, [this]() { SaveActive(); });
    OnUpdateCommandId(FileSave, needEditor);
    OnCommandId(FileSaveAs, [this]() { SaveActiveAs(); });
    OnUpdateCommandId(FileSaveAs, needEditor);
    // With no tabs the current index is -1, for which CloseTab finds no document and returns
    // false.
    OnCommandId(FileClose, [this]() { CloseTab(m_tabs->currentIndex()); });
    OnUpdateCommandId(FileClose, needTab);
    // The lambda is copied into both print handlers below, since this local is gone when they run.
    auto print = [this](bool preview) {
        CDocumentTab* tab = ActiveTab();
        if (!tab || !tab->HasEditor())
            return;
        if (preview)
            tab->Manager()->onFilePrintPreview();
        else
            tab->Manager()->onFilePrint();
    };
    OnCommandId(FilePrint, [print]() { print(false); });
    OnUpdateCommandId(FilePrint, needEditor);
    OnCommandId(FilePrintPreview, [print]() { print(true); });
    OnUpdateCommandId(FilePrintPreview, needEditor);
    // One handler serves every recent-file slot: the id's distance from FileMru1 is the position
    // in m_recent, so FileMru1 + 2 opens the third entry. The size check covers slots that have no
    // file behind them.
    OnCommandRange(FileMru1, FileMru1 + kMruCount - 1, [this](UINT id) {
        int i = static_cast<int>(id - FileMru1);
        if (i < m_recent.size())
            OpenFile(m_recent[i]);
    });
    OnCommandId(AppExit, [this]() { close(); });
    OnCommandId(AppAbout, [this]() { aboutBox(); });
    OnCommandId(ViewToolBar, [this]() {
        // The first bar in name order, "Analysis", decides for all: if it is visible every bar is
        // hidden, otherwise every bar is shown, whatever state the others were in.
        bool show = !m_toolBars.begin()->second->isVisible();
        for (auto& [name, bar] : m_toolBars)
            bar->setVisible(show);
    });
    OnUpdateCommandId(ViewToolBar, [this](CCmdUI* ui) {
        // isHidden asks about the bar's own state, so the check mark is right even before the main
        // window itself is shown.
        ui->SetCheck(!m_toolBars.empty() && !m_toolBars.begin()->second->isHidden());
    });
    OnCommandId(ViewStatusBar, [this]() { statusBar()->setVisible(statusBar()->isHidden()); });
    OnUpdateCommandId(ViewStatusBar, [this](CCmdUI* ui) { ui->SetCheck(!statusBar()->isHidden()); });
}

// The prompt carries two texts in one string, separated by a newline: a sentence for the status
// bar and a short name for the tool tip. The action is stored under its id, which menus, tool
// bars, RunCommand and the state updates all use to find it, so an id must be made once.
QAction* CMainWindow::makeAction(UINT id, const QString& text, const QString& prompt, const QString& shortcut)
{
    auto* a = new QAction(text, this);
    a->setData(id);
    std::string p = prompt.toStdString();
    a->setStatusTip(QString::fromStdString(PromptStatusText(p)));
    a->setToolTip(QString::fromStdString(PromptToolTip(p)));
    if (!shortcut.isEmpty())
        a->setShortcut(QKeySequence(shortcut));
    QIcon icon = PwCommandIcon(id);
    if (!icon.isNull())
        a->setIcon(icon);
    // Menu items, tool buttons, shortcuts and RunCommand all end up here, so work needed around
    // every command belongs in this handler.
    connect(a, &QAction::triggered, this, [this, id]() {
        // The browser lets go of files these may close before they run.
        if (id == PwCmd::FileOpenResult || id == PwCmd::BrowseSignal || id == PwCmd::ToolsSimcomp) {
            // The keys are cleared together with the browser. If they stayed, RefreshBrowser below
            // would find the same list as before, return early and leave the browser empty.
            m_browser->clearFiles();
            m_browserFiles.clear();
        }
        OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
        // A command may have connected or closed result files.
        RefreshBrowser();
        UpdateCommandUI();
    });
    m_actions[id] = a;
    return a;
}

// Every id placed in a menu or tool bar must be made here, either in the list or through
// EditorCommands: the builders look ids up with at(), which throws for an id that is missing.
void CMainWindow::buildActions()
{
    using namespace PwCmd;
    makeAction(FileNew, "&New", "Create a new wave document\nNew", "Ctrl+N");
    makeAction(FileOpen, "&Open...", "Open wave documents and simulation results\nOpen", "Ctrl+O");
    makeAction(FileOpenResult, "Open &Result File...",
               "Connect a simulation result file to this document\nOpen Result File", "");
    makeAction(FileSave, "&Save", "Save the active document\nSave", "Ctrl+S");
    makeAction(FileSaveAs, "Save &As...", "Save the active document under a new name\nSave As",
               "Ctrl+Shift+S");
    makeAction(FileClose, "&Close", "Close the active document\nClose", "Ctrl+W");
    makeAction(FilePrint, "&Print...", "Print the waveforms\nPrint", "Ctrl+P");
    makeAction(FilePrintPreview, "Print Previe&w", "Show the pages as they will print\nPrint Preview", "");
    makeAction(AppExit, "E&xit", "Quit the application; asks to save documents\nExit", "Ctrl+Q");
    makeAction(AppAbout, "&About Pellivar Wave...", "Show the program's version\nAbout", "");
    makeAction(ViewToolBar, "&Tool Bar", "Show or hide the tool bars\nToggle Tool Bar", "");
    makeAction(ViewStatusBar, "Status B&ar", "Show or hide the status bar\nToggle Status Bar", "");
    // The recent-file actions are made once with placeholder texts "&1", "&2" and so on;
    // rebuildRecentMenu later gives them their paths and puts the used ones in the submenu.
    for (int i = 0; i < kMruCount; ++i)
        makeAction(FileMru1 + static_cast<UINT>(i), QString("&%1").arg(i + 1), "Open this document\nOpen",
                   "");
    for (const auto& c : EditorCommands())
        makeAction(c.id, menuText(c.menuText), QString::fromStdString(c.prompt),
                   QString::fromStdString(c.shortcut));
    // setShortcuts replaces whatever shortcut the command table gave Redo, so both key sequences
    // must be listed.
    m_actions.at(EditRedo)->setShortcuts({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")});
}

void CMainWindow::buildMenus()
{
    using namespace PwCmd;
    // Menus are stored under their title without the ampersand, so Menu("File") finds "&File".
    // Refreshing on aboutToShow means an opening menu does not show states left from the last
    // timer tick.
    auto menu = [this](const QString& title) {
        QMenu* m = menuBar()->addMenu(title);
        connect(m, &QMenu::aboutToShow, this, [this]() { UpdateCommandUI(); });
        QString key = title;
        key.remove('&');
        m_menus[key] = m;
        return m;
    };
    // An id of 0 stands for a separator, so 0 cannot be used as a command id. The tool bar builder
    // follows the same convention.
    auto add = [this](QMenu* m, std::initializer_list<UINT> ids) {
        for (UINT id : ids) {
            if (id == 0)
                m->addSeparator();
            else
                m->addAction(m_actions.at(id));
        }
    };
    QMenu* file = menu("&File");
    // The closing 0 draws the separator above the recent-files submenu, which is added next.
    add(file, {FileNew, FileOpen, FileOpenResult, FileSave, FileSaveAs, FileClose, 0, OpenSignalList,
               SaveSignalList, 0, FileExportPicture, FileExportTestbench, 0, FilePrint, FilePrintPreview, 0});
    m_recentMenu = file->addMenu("Recent &Files");
    file->addSeparator();
    add(file, {AppExit});
    add(menu("&Edit"), {EditUndo, EditRedo, 0, CopyToClipboard, 0, AddSignal, AddExpression, BrowseSignal, 0,
                        SignalProperties, SignalBundle, SignalUnbundle, SignalGroup, SignalUngroup,
                        SignalShiftUp, SignalDelete, SignalClearAll});
    QMenu* view = menu("&View");
    add(view, {ZoomIn, ZoomOut, ZoomToFit, ZoomSelection, ZoomPrevious, 0, PreviousChange, NextChange, 0,
               ViewRedrawAll, 0, ViewToolBar, ViewStatusBar});
    // This action belongs to the dock widget, which keeps its check mark in step by itself. It is
    // not in m_actions, so UpdateCommandUI leaves it alone and RunCommand cannot reach it.
    QAction* browser = m_browser->toggleViewAction();
    browser->setText("&Design Browser");
    browser->setStatusTip("Show or hide the hierarchy of the connected result files");
    view->addAction(browser);
    add(menu("&Tools"), {SelectObjects, AddEdge, AddText, AddDelay, TimeMeasure, AddTimeMarker, 0,
                         ToolsSimcomp, ToolsTraceback});
    add(menu("&Generators"),
        {GeneratorsClock, GeneratorsCompoundClock, GeneratorsPulse, GeneratorsRange, GeneratorsFixed,
         GeneratorsRandom, GeneratorsOneHot, GeneratorsZeroHot, GeneratorsJohnson, GeneratorsGrayCount,
         GeneratorsBinCount, GeneratorsTrigger, GeneratorsCustom});
    add(menu("&Help"), {AppAbout});
}

void CMainWindow::buildToolBars()
{
    using namespace PwCmd;
    // The bars hold the same QAction objects as the menus, so one change of enabled or checked
    // state shows in both places.
    auto bar = [this](const QString& name, std::initializer_list<UINT> ids) {
        QToolBar* t = addToolBar(name);
        t->setObjectName(name);
        t->setIconSize(QSize(20, 20));
        for (UINT id : ids) {
            if (id == 0)
                t->addSeparator();
            else
                t->addAction(m_actions.at(id));
        }
        m_toolBars[name] = t;
    };
    bar("Standard", {FileNew, FileOpen, FileSave, 0, CopyToClipboard, FilePrint});
    bar("Tools", {SelectObjects, AddEdge, AddText, AddDelay, TimeMeasure, AddTimeMarker, 0, AddSignal,
                  BrowseSignal, AddExpression});
    bar("View",
        {ZoomIn, ZoomOut, ZoomToFit, ZoomSelection, ZoomPrevious, PreviousChange, NextChange, ViewRedrawAll});
    bar("Generators",
        {GeneratorsClock, GeneratorsCompoundClock, GeneratorsPulse, GeneratorsRange, GeneratorsFixed,
         GeneratorsRandom, GeneratorsOneHot, GeneratorsZeroHot, GeneratorsJohnson, GeneratorsGrayCount,
         GeneratorsBinCount, GeneratorsTrigger, GeneratorsCustom});
    bar("Analysis", {ToolsSimcomp, ToolsTraceback});
}

void CMainWindow::buildStatusBar()
{
    QStatusBar* sb = statusBar();
    // The prompt is an ordinary status bar widget with stretch, so Qt covers it while a status tip
    // is shown. The other five are permanent widgets at the right and stay readable meanwhile.
    for (int i = 0; i < 6; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(kPaneNames[i]);
        l->setToolTip(kPaneTips[i]);
        if (i == 0) {
            l->setText("Ready");
            sb->addWidget(l, 1);
        } else {
            l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            l->setMinimumWidth(kPaneWidths[i]);
            l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            sb->addPermanentWidget(l);
        }
        m_panes[i] = l;
    }
}

// When the active tab handles an id, the host's handler for that id does not run. The handlers
// from registerHostCommands therefore serve ids the tab turns down, and every id when no tab is
// open.
BOOL CMainWindow::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    if (CDocumentTab* tab = ActiveTab())
        if (tab->OnCmdMsg(id, code, extra, handlerInfo))
            return TRUE;
    return CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo);
}

// States are refreshed first, because those from the last tick may be up to 250 ms old. False
// means the id is unknown or the command disabled; true means it was triggered, not that it
// succeeded.
bool CMainWindow::RunCommand(UINT id)
{
    UpdateCommandUI();
    QAction* a = Action(id);
    if (!a || !a->isEnabled())
        return false;
    a->trigger();
    return true;
}

void CMainWindow::UpdateCommandUI()
{
    for (auto& [id, action] : m_actions) {
        // Recent-file slots have no update handler to consult; whether they appear is settled by
        // rebuildRecentMenu.
        if (id >= PwCmd::FileMru1 && id < PwCmd::FileMru1 + PwCmd::kMruCount)
            continue;
        // What a handler leaves untouched shows as the menu table has it: enabled.
        action->setEnabled(true);
        CActionCmdUI ui(id, action);
        ui.DoUpdate(this, TRUE);
        // A disabled checkable command whose handler said nothing about the check would otherwise
        // keep an old mark, for example from a tab that has since been closed.
        if (!ui.m_checkChanged && action->isCheckable() && !action->isEnabled())
            action->setChecked(false);
    }
}

QAction* CMainWindow::Action(UINT id) const
{
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

QMenu* CMainWindow::Menu(const QString& title) const
{
    // The title is looked up without its ampersand; a title that is not there gives null.
    auto it = m_menus.find(title);
    return it == m_menus.end() ? nullptr : it->second;
}

QToolBar* CMainWindow::ToolBar(const QString& name) const
{
    auto it = m_toolBars.find(name);
    return it == m_toolBars.end() ? nullptr : it->second;
}

QString CMainWindow::PaneText(int pane) const
{
    // A pane number outside 0 to 5 gives an empty string.
    return pane >= 0 && pane < 6 ? m_panes[pane]->text() : QString();
}

// --- documents -------------------------------------------------------------------------

int CMainWindow::TabCount() const
{
    return static_cast<int>(m_docs.size());
}

int CMainWindow::indexOf(const CDocumentTab* tab) const
{
    // Returns -1 for null and for a document whose page is not, or no longer, in the tab widget.
    return tab ? m_tabs->indexOf(tab->Page()) : -1;
}

// Documents are matched by page, not by position, because tabs can be dragged while m_docs keeps
// its creation order. With A, B, C open and C dragged to the front, Tab(0) is C although m_docs[0]
// is A. An index out of range yields a null page, which matches no document.
CDocumentTab* CMainWindow::Tab(int index) const
{
    QWidget* page = m_tabs->widget(index);
    for (const auto& d : m_docs)
        if (d->Page() == page)
            return d.get();
    return nullptr;
}

CDocumentTab* CMainWindow::ActiveTab() const
{
    return Tab(m_tabs->currentIndex());
}

void CMainWindow::SetActiveTab(int index)
{
    m_tabs->setCurrentIndex(index);
}

// Returns the new tab even when no editor could be attached, so callers must check HasEditor
// before using Manager.
CDocumentTab* CMainWindow::NewDocument()
{
    // The page has no parent until addTab takes it in. CloseTab and the destructor delete it,
    // after the document that uses it.
    auto* page = new QWidget;
    auto doc = std::make_unique<CDocumentTab>(page);
    CDocumentTab* tab = doc.get();
    // The document must be in m_docs before addTab: adding the first tab makes it current at once,
    // and tabChanged then looks the document up by its page.
    m_docs.push_back(std::move(doc));
    tab->Document().onChanged = [this, tab]() { refreshTabCaption(tab); };
    // Texts from background tabs are dropped here without loss, since showPanes reads all six
    // panes again when such a tab comes to the front. The callbacks are set before AttachEditor,
    // so texts sent while the editor is being created arrive too.
    tab->onStatusText = [this, tab](int pane, const std::string& text) {
        if (tab == ActiveTab() && pane >= 0 && pane < 6)
            m_panes[pane]->setText(PaneShown(pane, text));
    };
    tab->onShowFile = [this](const std::string& path) {
        return CLogViewer::Show(QString::fromStdString(path), this) ? 1 : 0;
    };
    int index = m_tabs->addTab(page, "(New)");
    if (m_options.attachEditors && !tab->AttachEditor())
        AfxMessageBox("The editor could not create its windows for this document.", MB_ICONSTOP);
    refreshTabCaption(tab);
    m_tabs->setCurrentIndex(index);
    // For the first tab, tabChanged ran inside addTab, before the editor was attached, and
    // setCurrentIndex above changes nothing. Without this call the editor commands would stay
    // disabled until the next refresh.
    UpdateCommandUI();
    return tab;
}

bool CMainWindow::OpenFiles(const QStringList& paths)
{
    bool all = true;
    // OpenFile stands on the left so that it runs for every path. The other way round, the first
    // failure would make && skip the remaining files.
    for (const QString& p : paths)
        all = OpenFile(p) && all;
    return all;
}

// Loads into the active tab when it is pristine, otherwise into a new one. Returns true also when
// the file was already open and its tab was merely brought forward.
bool CMainWindow::OpenFile(const QString& path)
{
    QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        AfxMessageBox("Unable to open file:\n\n" + path.toStdString(), MB_ICONSTOP);
        // A file that is gone also leaves the recent list, so its menu entry does not fail again.
        m_recent.removeAll(path);
        rebuildRecentMenu();
        return false;
    }
    // The absolute path is what the recent list and the editor receive, so an entry still works
    // from another working directory.
    QString full = info.absoluteFilePath();
    // A document already open is shown, not opened twice.
    for (int i = 0; i < m_tabs->count(); ++i)
        if (CDocumentTab* t = Tab(i); t && QFileInfo(QString::fromStdString(t->PathName())) == info) {
            m_tabs->setCurrentIndex(i);
            return true;
        }
    CDocumentTab* tab = ActiveTab();
    bool reused = tab && tab->HasEditor() && tab->IsPristine();
    if (!reused)
        tab = NewDocument();
    if (!tab->HasEditor())
        return false;
    if (reused) {
        // The browser may be listing files of the tab about to be reused, so it lets go before
        // loading. A new tab needs no such step: switching to it has already refreshed the
        // browser.
        m_browser->clearFiles();
        m_browserFiles.clear();
    }
    layOutForOpen(tab);
    // A big dump reads for seconds on this thread: say so, and paint the
    // window first so that the file dialog leaves no ghost on it meanwhile.
    m_panes[0]->setText("Opening " + info.fileName() + "...");
    if (isVisible()) {
        // Leaving out user input keeps a click or key press from starting another command in the
        // middle of this one; the 50 ms limit keeps a busy event queue from delaying the load.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        // repaint draws immediately. An update() would wait for the event loop, which the load is
        // about to hold up.
        repaint();
    }
    int ok = tab->Manager()->openDocument(full.toStdString());
    // Replaces the "Opening" text with the document's own panes, after success and failure alike.
    showPanes(ActiveTab());
    if (!ok) {
        // Only a tab made for this file is closed again; a reused one was there before and stays.
        if (!reused)
            CloseTab(indexOf(tab));
        return false;
    }
    // A document keeps the range it was saved with.
    if (info.suffix().compare("toc", Qt::CaseInsensitive) != 0)
        showFirstPicture(tab);
    // Result files leave the host path to the editor; the tab still shows the file.
    if (tab->PathName().empty())
        tab->Document().CDocument::SetPathName(full.toStdString(), FALSE);
    refreshTabCaption(tab);
    addRecent(full);
    RefreshBrowser();
    UpdateCommandUI();
    return true;
}

void CMainWindow::showFirstPicture(CDocumentTab* tab)
{
    // A dump opens showing its whole run: the editor only ever widens the
    // range to the data, so a short dump would sit in a pixel of a new tab's
    // default range. Without a signal list the first picture would be
    // empty: the top scope's signals are shown (showing zooms to fit).
    NWave::CWaveManager* mgr = tab->Manager();
    // An empty list covers two cases, a document that already has rows and a file that offers no
    // initial signals. Both go to the plain zoom below.
    const std::vector<std::string> first =
        mgr->hasRows() ? std::vector<std::string>() : PwInitialSignals(mgr->dataSignalNames());
    if (!first.empty())
        mgr->showSignals(first);
    else
        mgr->onZoomToFit();
}

void CMainWindow::layOutForOpen(CDocumentTab* tab)
{
    // Opening fits the data to the waveform pane's width at that moment and
    // later size changes keep the scale, so the pane must have its final
    // size first: a window that was never shown would fit to a stand-in width.
    m_tabs->setCurrentIndex(indexOf(tab));
    if (!isVisible())
        show();
    // A null receiver means pending layout requests of all widgets are delivered now, rather than
    // when control returns to the event loop, which would be after the load has measured the pane.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Success is judged by the modified flag after the save: a document still modified was not saved,
// because the save failed or was cancelled. CloseTab relies on this to keep such a tab open.
bool CMainWindow::SaveActive()
{
    CDocumentTab* tab = ActiveTab();
    if (!tab || !tab->HasEditor())
        return false;
    tab->Manager()->onSaveDocument();
    refreshTabCaption(tab);
    if (tab->IsModified())
        return false;
    if (!tab->PathName().empty())
        addRecent(QString::fromStdString(tab->PathName()));
    return true;
}

bool CMainWindow::SaveActiveAs()
{
    CDocumentTab* tab = ActiveTab();
    if (!tab || !tab->HasEditor())
        return false;
    // Without a path the editor's save asks for one, with its own rules.
    std::string old = tab->PathName();
    // Path and modified flag are noted before anything changes, so that cancelling puts both back:
    // a modified "a.toc" is again "a.toc" and modified.
    bool wasModified = tab->IsModified();
    tab->Document().CDocument::SetPathName("", FALSE);
    tab->Manager()->onSaveDocument();
    // Still no path means no name was chosen.
    if (tab->PathName().empty()) {
        tab->Document().CDocument::SetPathName(old, FALSE);
        tab->Document().CDocument::SetModifiedFlag(wasModified);
        refreshTabCaption(tab);
        return false;
    }
    refreshTabCaption(tab);
    addRecent(QString::fromStdString(tab->PathName()));
    // A path can be set although writing did not complete, so the modified flag has the last word.
    return !tab->IsModified();
}

// Closing runs in a fixed order: ask and save, release the browser, remove the tab, destroy the
// document, then its page. False also results from an index with no document or a save that did
// not go through.
bool CMainWindow::CloseTab(int index)
{
    CDocumentTab* tab = Tab(index);
    if (!tab)
        return false;
    if (tab->HasEditor() && tab->IsModified()) {
        // SaveActive works on the current tab, so this one must be brought forward first; the user
        // also sees which document the question is about.
        m_tabs->setCurrentIndex(index);
        std::string name = tab->Caption();
        // Takes the modified mark off the name: "test.toc *" has 10 characters and becomes the 8
        // of "test.toc". The size check keeps a caption of just " *" from turning empty.
        if (name.size() > 2 && name.compare(name.size() - 2, 2, " *") == 0)
            name.resize(name.size() - 2);
        int answer = AfxMessageBox("Save changes to " + name + "?", MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return false;
        // Yes followed by a failed or cancelled save stops the close, so the changes are not lost.
        // No goes straight on.
        if (answer == IDYES && !SaveActive())
            return false;
    }
    // The browser holds pointers to the active document's files, so it must drop them before the
    // document goes. Files of a background tab are not in it.
    if (tab == ActiveTab()) {
        m_browser->clearFiles();
        m_browserFiles.clear();
    }
    // removeTab does not delete the page; the cleanup below does. If another tab becomes current,
    // tabChanged runs from here already.
    m_tabs->removeTab(index);
    for (auto it = m_docs.begin(); it != m_docs.end(); ++it)
        if (it->get() == tab) {
            std::unique_ptr<CDocumentTab> doc = std::move(*it);
            m_docs.erase(it);
            // A closed dump frees hundreds of MB: it goes back to the system,
            // and the loader's heap pad and trim threshold (set while loads
            // may tune the process) apply again for the next load.
            const std::size_t loaderKeeps = NSim::ProcessTuningForLoadsAllowed() ? NSim::kLoadHeapKeep : 0;
            // The document and its page are destroyed inside the callback, so their memory is
            // already freed when the function gets to returning it.
            AfxRunReturningMemory(
                [&] {
                    QWidget* page = doc->Page();
                    doc.reset();
                    delete page;
                },
                loaderKeeps, loaderKeeps);
            // The erase above invalidated the iterator, so the loop must not go round again.
            break;
        }
    // Closing a background tab may not change the current one, and then no signal comes; this call
    // brings title, panes and commands up to date in every case.
    tabChanged();
    return true;
}

// Closes from the last tab to the first and stops at the first refusal. With three tabs and a
// cancel on the middle one, the third is already closed and the first two stay.
bool CMainWindow::CloseAll()
{
    while (m_tabs->count() > 0)
        if (!CloseTab(m_tabs->count() - 1))
            return false;
    return true;
}

void CMainWindow::RefreshBrowser()
{
    std::vector<const NSim::CSdsFile*> files;
    CDocumentTab* tab = ActiveTab();
    if (tab && tab->HasEditor())
        files = tab->Manager()->dataFiles();
    // The pointers serve purely as keys for comparison. As this runs after every command, an
    // unchanged list must not rebuild the browser. A new file could get the address of a closed
    // one, which is another reason to clear m_browserFiles with each clearFiles.
    std::vector<const void*> keys(files.begin(), files.end());
    if (keys == m_browserFiles)
        return;
    m_browserFiles = keys;
    m_browser->setFiles(files);
}

void CMainWindow::tabChanged()
{
    CDocumentTab* tab = ActiveTab();
    // The manager can be null here: the tab may have no editor, or not yet have one while
    // NewDocument is adding it.
    if (tab && tab->Manager())
        tab->Manager()->activate();
    RefreshBrowser();
    showPanes(tab);
    setWindowTitle(tab ? QString::fromStdString(tab->Caption()) + " - Pellivar Wave"
                       : QString("Pellivar Wave"));
    UpdateCommandUI();
}

void CMainWindow::showPanes(CDocumentTab* tab)
{
    // Without a tab the prompt reads "Ready" and the other panes are blank.
    for (int i = 0; i < 6; ++i)
        m_panes[i]->setText(tab ? PaneShown(i, tab->PaneText(i)) : (i == 0 ? QString("Ready") : QString()));
}

void CMainWindow::refreshTabCaption(CDocumentTab* tab)
{
    // The callback that leads here is set before the page is added, so a change reported that
    // early finds no tab and is ignored.
    int i = indexOf(tab);
    if (i < 0)
        return;
    m_tabs->setTabText(i, QString::fromStdString(tab->Caption()));
    m_tabs->setTabToolTip(i, QString::fromStdString(tab->PathName()));
    if (tab == ActiveTab())
        setWindowTitle(QString::fromStdString(tab->Caption()) + " - Pellivar Wave");
}

void CMainWindow::addRecent(const QString& path)
{
    // Removing before prepending moves a known file to the front instead of listing it twice: a,
    // b, c with c opened again becomes c, a, b. The comparison is on the exact text.
    m_recent.removeAll(path);
    m_recent.prepend(path);
    while (m_recent.size() > PwCmd::kMruCount)
        m_recent.removeLast();
    if (m_options.rememberRecent)
        QSettings("Pellivar", "Pellivar Wave").setValue("recentFiles", m_recent);
    rebuildRecentMenu();
}

void CMainWindow::rebuildRecentMenu()
{
    if (!m_recentMenu)
        return;
    // clear() deletes actions the menu itself owns; these belong to the window, so they survive
    // and can be added again.
    m_recentMenu->clear();
    for (int i = 0; i < m_recent.size() && i < PwCmd::kMruCount; ++i) {
        QAction* a = m_actions.at(PwCmd::FileMru1 + static_cast<UINT>(i));
        // Numbers start at 1 while slots start at 0, and the digit after the ampersand is the
        // access key: slot 0 reads "&1" and then the path.
        a->setText(QString("&%1 %2").arg(i + 1).arg(m_recent[i]));
        m_recentMenu->addAction(a);
    }
    m_recentMenu->setEnabled(!m_recent.isEmpty());
}

void CMainWindow::aboutBox()
{
    AfxMessageBox(std::string("Pellivar Wave ") + PW_VERSION +
                      "\n\nWaveform viewer and stimulus waveform editor for digital design.",
                  MB_ICONINFORMATION);
}

void CMainWindow::openResultFile()
{
    CDocumentTab* tab = ActiveTab();
    if (!tab || !tab->HasEditor())
        return;
    // A tab with no signals yet shows the file as File > Open would.
    const bool empty = !tab->Manager()->hasRows();
    // The flag was taken before this call because loading can itself add rows. After a cancelled
    // or failed open the picture is left as it was.
    if (tab->Manager()->onOpenResultFile() && empty)
        showFirstPicture(tab);
    // A tab with no document file of its own shows the result file, as when
    // the file is opened directly (the editor leaves the host path empty).
    const std::vector<const NSim::CSdsFile*> files = tab->Manager()->dataFiles();
    // The last file in the list gives the name; a document that already has a path keeps it.
    if (tab->PathName().empty() && !files.empty())
        tab->Document().CDocument::SetPathName(files.back()->GetFileName(), FALSE);
    refreshTabCaption(tab);
    RefreshBrowser();
}

// Ignoring the event keeps the window open after a cancel, though tabs closed before that are
// gone. AppExit comes through here as well, since it calls close().
void CMainWindow::closeEvent(QCloseEvent* e)
{
    if (CloseAll())
        e->accept();
    else
        e->ignore();
}

void CMainWindow::dragEnterEvent(QDragEnterEvent* e)
{
    // Any URL is accepted while dragging; dropEvent sorts out which ones are local files.
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void CMainWindow::dropEvent(QDropEvent* e)
{
    QStringList paths;
    for (const QUrl& u : e->mimeData()->urls())
        if (u.isLocalFile())
            paths << u.toLocalFile();
    if (paths.isEmpty())
        return;
    // Accepted only once a local file is found, so a drop of web links alone opens nothing.
    e->acceptProposedAction();
    OpenFiles(paths);
}

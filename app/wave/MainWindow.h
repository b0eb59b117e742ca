#pragma once
// The host window: tabbed documents, one editor instance per tab, the
// menus and tool bars of every command (each routed by command id and kept
// enabled/checked through the command update handlers) and a status bar
// with the panes the editor writes.
#include "platform/wnd/CmdTarget.h"

#include <QMainWindow>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QTimer;
class QToolBar;
class CDocumentTab;
class CDesignBrowser;

class CMainWindow : public QMainWindow, public CCmdTarget
{
    Q_OBJECT
  public:
    struct Options
    {
        bool attachEditors = true;  // false: tabs without an editor (the bare shell)
        bool rememberRecent = true; // keep the recent-file list in the user's settings
    };

    CMainWindow();
    explicit CMainWindow(const Options& options);
    ~CMainWindow() override;

    // --- documents --------------------------------------------------------------
    CDocumentTab* NewDocument();
    // Opens each file in a tab; false when any failed.
    bool OpenFiles(const QStringList& paths);
    bool OpenFile(const QString& path);
    bool SaveActive();
    bool SaveActiveAs();
    // Asks about unsaved changes; false when the person cancelled.
    bool CloseTab(int index);
    bool CloseAll();
    int TabCount() const;
    CDocumentTab* ActiveTab() const;
    CDocumentTab* Tab(int index) const;
    void SetActiveTab(int index);
    QTabWidget* Tabs() const { return m_tabs; }
    const QStringList& RecentFiles() const { return m_recent; }

    // --- commands ------------------------------------------------------------------
    // Runs a command as its menu item would (only when it is enabled).
    bool RunCommand(UINT id);
    // Brings every action's enabled/checked state up to date.
    void UpdateCommandUI();
    QAction* Action(UINT id) const;
    QMenu* Menu(const QString& title) const;
    QToolBar* ToolBar(const QString& name) const;
    CDesignBrowser* Browser() const { return m_browser; }
    // Shows the active document's result files in the design browser.
    void RefreshBrowser();
    // The text of a status pane (0 prompt, 1 time, 2 delta, 3 grid, 4 cycle, 5 units).
    QString PaneText(int pane) const;

    // Host commands first go to the active document's editor.
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

  protected:
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

  private:
    void buildActions();
    void buildMenus();
    void buildToolBars();
    void buildStatusBar();
    void registerHostCommands();
    QAction* makeAction(UINT id, const QString& text, const QString& prompt, const QString& shortcut);
    void tabChanged();
    void refreshTabCaption(CDocumentTab* tab);
    void showPanes(CDocumentTab* tab);
    void addRecent(const QString& path);
    void rebuildRecentMenu();
    void aboutBox();
    void openResultFile();
    // After a result file came into a tab without signals: the top scope's
    // signals when it brought no signal list, over the whole run.
    void showFirstPicture(CDocumentTab* tab);
    void layOutForOpen(CDocumentTab* tab);
    int indexOf(const CDocumentTab* tab) const;

    Options m_options;
    QTabWidget* m_tabs = nullptr;
    std::vector<std::unique_ptr<CDocumentTab>> m_docs;
    std::map<UINT, QAction*> m_actions;
    std::map<QString, QMenu*> m_menus;
    std::map<QString, QToolBar*> m_toolBars;
    QMenu* m_recentMenu = nullptr;
    CDesignBrowser* m_browser = nullptr;
    std::vector<const void*> m_browserFiles;
    QLabel* m_panes[6] = {};
    QTimer* m_idle = nullptr;
    QStringList m_recent;
};

#pragma once
// The design browser dock: the hierarchy of the result files connected to
// the active document, a name filter, and the ways a person adds signals
// (double click, Enter, the Add button, or dragging onto the names column).
// It knows nothing of the editor: it asks for signals through
// addSignalsRequested, and the main window hands it the files to show.
#include <QDockWidget>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
class CDesignBrowserModel;

namespace NSim {
class CSdsFile;
}

class CDesignBrowser : public QDockWidget
{
    Q_OBJECT
  public:
    explicit CDesignBrowser(QWidget* parent = nullptr);
    ~CDesignBrowser() override;

    // Shows these files (a document's connected result files, in order).
    // They must outlive the next setFiles or clearFiles: call either when
    // the document connects or closes data, or another tab becomes active.
    void setFiles(const std::vector<const NSim::CSdsFile*>& files);
    void clearFiles() { setFiles({}); }

    void setFilter(const QString& patterns); // as if typed into the filter box
    QString filter() const;

    // Wave names of the selection (signals; a file or scope adds its own
    // shown signals, or with withSubScopes all shown below it): the names
    // the result files give their signals, each once, in tree order.
    QStringList selectedWaveNames(bool withSubScopes = false) const;
    // Emits addSignalsRequested for the selection, at most as many names as
    // the waveform has rows left; false when there is nothing to add.
    bool addSelected(bool withSubScopes = false);
    // How many rows the waveform the names go to already uses (none unset).
    void setRowsInUse(std::function<int()> rowsInUse) { m_rowsInUse = std::move(rowsInUse); }
    // The selection's hierarchical paths, one a line, onto the clipboard.
    bool copySelectedPaths();

    // The tree's context menu at pos (viewport coordinates), shown through
    // the UI driver; commands of the menu:
    enum : unsigned
    {
        CmdAdd = 1,
        CmdAddWithSubScopes = 2,
        CmdCopyPaths = 3
    };
    void showContextMenu(const QPoint& pos);

    QTreeView* tree() const { return m_tree; }
    QLineEdit* filterEdit() const { return m_filter; }
    CDesignBrowserModel* model() const { return m_model; }

  signals:
    // Names ready for NWave::CWaveManager::addSignals.
    void addSignalsRequested(const QStringList& waveNames);

  private:
    void activated(const QModelIndex& index);
    bool request(QStringList names);
    void applyFilter();
    void expandDefault();
    void updateStatus();
    QStringList waveNames(const std::vector<std::string>& paths) const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    CDesignBrowserModel* m_model = nullptr;
    QTreeView* m_tree = nullptr;
    QLineEdit* m_filter = nullptr;
    QLabel* m_status = nullptr;
    std::function<int()> m_rowsInUse;
    QPushButton* m_add = nullptr;
};

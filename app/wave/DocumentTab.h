#pragma once
// One tab of the host window: one editor instance with its host document,
// its panes inside the tab page, the command routing to the instance and
// the last texts of its status panes.
#include "platform/wnd/CmdTarget.h"
#include "wave/ShellDocument.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

class QWidget;
namespace NWave {
class CWaveManager;
}

class CDocumentTab : public CCmdTarget
{
  public:
    static constexpr int kPaneCount = 6; // prompt, time, delta, grid, cycle, units

    explicit CDocumentTab(QWidget* page);
    ~CDocumentTab() override;

    // Makes the editor instance and its panes in the page; false when the
    // panes could not be made (the tab then stays without an editor).
    bool AttachEditor();
    bool HasEditor() const { return m_manager != nullptr; }
    NWave::CWaveManager* Manager() const { return m_manager.get(); }

    QWidget* Page() const { return m_page; }
    CShellDocument& Document() { return m_document; }
    // What the tab shows: the file name (or the editor's title), "*" when modified.
    std::string Caption() const;
    std::string PathName() const { return m_document.GetPathName(); }
    bool IsModified() { return m_document.IsModified() != FALSE; }
    // An untouched new document, which opening a file may replace.
    bool IsPristine();

    const std::string& PaneText(int pane) const { return m_panes[static_cast<size_t>(pane)]; }
    std::function<void(int pane, const std::string& text)> onStatusText;
    // The editor asks the host to show a file (the comparison log); 0 when it could not.
    std::function<int(const std::string& path)> onShowFile;

    // Editor commands go to the instance; without one nothing handles them.
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

  private:
    QWidget* m_page;
    CShellDocument m_document;
    std::unique_ptr<NWave::CWaveManager> m_manager;
    std::array<std::string, kPaneCount> m_panes;
};

/*
 * Ties one editor instance to a tab page and a host document. AttachEditor builds the instance,
 * wires its callbacks to the tab and puts its view into the page's layout; from then on OnCmdMsg
 * sends editor commands to it. Until that has succeeded, commands fall through to CCmdTarget and
 * the tab has just its document and pane texts.
 */
#include "wave/DocumentTab.h"

#include "host/WaveManager.h"
#include "wave/ShellCommands.h"

#include <QVBoxLayout>
#include <QWidget>

#include <filesystem>

CDocumentTab::CDocumentTab(QWidget* page) : m_page(page)
{
    m_panes[0] = "Ready";
}

CDocumentTab::~CDocumentTab()
{
    // The instance goes before its host document.
    m_manager.reset();
}

bool CDocumentTab::AttachEditor()
{
    if (m_manager)
        return true;
    auto manager = std::make_unique<NWave::CWaveManager>();
    // The callback holds this, so the tab must stay at its address while the manager lives. Pane
    // numbers outside 0 to 5 are dropped before they can index the array.
    manager->setStatusTextCallback([this](int pane, const std::string& text) {
        if (pane < 0 || pane >= kPaneCount)
            return;
        m_panes[static_cast<size_t>(pane)] = text;
        if (onStatusText)
            onStatusText(pane, text);
    });
    manager->setShowFileCallback([this](const std::string& path, const std::string&, int) {
        return onShowFile ? onShowFile(path) : 0;
    });
    manager->setDocument(&m_document);
    manager->newDocument();
    QWidget* root = manager->createView(m_page);
    if (!root)
        return false;
    if (!m_page->layout()) {
        auto* layout = new QVBoxLayout(m_page);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // The view is added only if the layout does not hold it yet.
    if (m_page->layout()->indexOf(root) < 0)
        m_page->layout()->addWidget(root);
    // Stored last, so a failed view leaves m_manager null and a later call starts afresh.
    m_manager = std::move(manager);
    return true;
}

std::string CDocumentTab::Caption() const
{
    std::string path = m_document.GetPathName();
    std::string name = path.empty() ? m_document.GetTitle() : std::filesystem::path(path).filename().string();
    if (name.empty())
        name = "(New)";
    if (const_cast<CShellDocument&>(m_document).IsModified())
        name += " *";
    return name;
}

bool CDocumentTab::IsPristine()
{
    return m_document.GetPathName().empty() && !m_document.IsModified() &&
           (m_document.GetTitle().empty() || m_document.GetTitle() == "(New)");
}

BOOL CDocumentTab::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    const CEditorCommand* cmd = FindEditorCommand(id);
    if (!cmd || !m_manager)
        return CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo);
    if (code == CN_COMMAND) {
        // A non-null handlerInfo only asks whether a handler exists, so the command must not run
        // then.
        if (!handlerInfo)
            ((*m_manager).*(cmd->run))();
        return TRUE;
    }
    if (code == CN_UPDATE_COMMAND_UI) {
        auto* ui = static_cast<CCmdUI*>(extra);
        // A command without an update function stays enabled.
        if (cmd->update)
            ((*m_manager).*(cmd->update))(ui);
        else
            ui->Enable(TRUE);
        return TRUE;
    }
    return FALSE;
}

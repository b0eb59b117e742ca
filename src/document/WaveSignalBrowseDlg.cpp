/*
 * Lets the user walk the scope tree of the current result file, gather full signal names in a list
 * and add them as rows of the document's group. The current scope is held twice, as the tree node
 * m_node and as the text scopePath, and the two have to move together. A change of scope refills
 * the available list from the node, then SetupPortBoxes narrows it by port kind, so the refill has
 * to come first. The gathered names touch the document only on OK. A separate function replaces a
 * result signal by an editable copy.
 */
#include "document/WaveSignalBrowseDlg.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <unordered_set>
#include <vector>

#include "base/Globals.h"
#include "base/WaveAccessor.h"
#include "document/SignalFactory.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "nhdl/PathUtil.h"
#include "nsim/core/HandleMap.h"
#include "nsim/core/SdsApi.h"
#include "nsim/core/Signal.h"
#include "nsim/store/SdsBrowseNode.h"
#include "nsim/store/SdsFile.h"
#include "nsim/util/FileUtil.h"
#include "nsim/util/PortFile.h"
#include "nsim/util/StringUtil.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/wnd/Cursor.h"
#include "resources/BrowseResources.h"
#include "resources/BrowseStrings.h"

namespace S = NWave::BrowseStr;
using NSim::SdsBrowseNode;

namespace {

// Limit for the hierarchy and available lists; adding a whole hierarchy is limited by kMaxSignals
// instead.
constexpr std::size_t kMaxLines = 32000;
constexpr int kHierarchyFlags = 37; // scopes of expanded nodes as tree lines
constexpr int kAvailableFlags = 82; // the node's own signals, leaf names
constexpr int kHierarchyAddFlags = 2;

std::string Lower(std::string s)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The port file the browser filters with: beside the result file, same stem.
std::string PortFileOf(const std::string& dataFile)
{
    return NSim::buildFileName(dataFile, "prt");
}

} // namespace

CWaveSignalBrowseDlg::CWaveSignalBrowseDlg(IWaveAccessor* accessor, CWnd* parent)
    : CDialog(IDD, parent), m_accessor(accessor)
{
    NWave::RegisterBrowseResources();
    // With a null accessor document stays null, and Group() and Tree() then return null, so their
    // callers have to test the result.
    document = accessor ? accessor->getDocument() : nullptr;
}

CWaveGroup* CWaveSignalBrowseDlg::Group() const
{
    return document ? document->group() : nullptr;
}

// Looked up anew on each call because the current data base can change while the dialog is open.
// Null without a document, a group or a current data base.
SdsBrowseNode* CWaveSignalBrowseDlg::Tree() const
{
    CWaveGroup* g = Group();
    NSim::CSdsFile* db = g ? g->GetCurrentDataBase() : nullptr;
    return db ? db->GetSignalTree() : nullptr;
}

BOOL CWaveSignalBrowseDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDefID(IDC_BROWSE_OK);
    OnNotification(IDC_DATA_FILE, CBN_SELCHANGE, &CWaveSignalBrowseDlg::OnDataFile);
    OnNotification(IDC_OPEN_FILE, BN_CLICKED, &CWaveSignalBrowseDlg::OnOpenFile);
    OnNotification(IDC_CLOSE_FILE, BN_CLICKED, &CWaveSignalBrowseDlg::OnCloseFile);
    OnNotification(IDC_HIERARCHY, LBN_SELCHANGE, &CWaveSignalBrowseDlg::OnHierarchySelect);
    OnNotification(IDC_HIERARCHY, LBN_DBLCLK, &CWaveSignalBrowseDlg::OnHierarchyDoubleClick);
    OnNotification(IDC_ADD_SELECTED, BN_CLICKED, &CWaveSignalBrowseDlg::OnAddSelected);
    OnNotification(IDC_ADD_AVAILABLE, BN_CLICKED, &CWaveSignalBrowseDlg::OnAddAvailable);
    OnNotification(IDC_ADD_HIERARCHY, BN_CLICKED, &CWaveSignalBrowseDlg::OnAddHierarchy);
    OnNotification(IDC_REMOVE, BN_CLICKED, &CWaveSignalBrowseDlg::OnRemove);
    OnNotification(IDC_REMOVE_ALL, BN_CLICKED, &CWaveSignalBrowseDlg::OnRemoveAll);
    // A double click moves a name across, as the buttons beside the lists do.
    OnNotification(IDC_AVAILABLE, LBN_DBLCLK, &CWaveSignalBrowseDlg::OnAddSelected);
    OnNotification(IDC_SELECTED, LBN_DBLCLK, &CWaveSignalBrowseDlg::OnRemove);
    OnNotification(IDC_AVAILABLE, LBN_SELCHANGE, &CWaveSignalBrowseDlg::UpdateButtons);
    OnNotification(IDC_SELECTED, LBN_SELCHANGE, &CWaveSignalBrowseDlg::UpdateButtons);
    OnNotification(IDC_BROWSE_OK, BN_CLICKED, &CWaveSignalBrowseDlg::OnOK);
    // OnOK uses this flag to tell Enter typed in the filter from a press of the button; a click on
    // the button takes the focus out of the filter first.
    OnNotification(IDC_FILTER, EN_SETFOCUS, [this] { m_inFilter = true; });
    OnNotification(IDC_FILTER, EN_KILLFOCUS, [this] { m_inFilter = false; });
    for (int id : {IDC_INPUTS, IDC_OUTPUTS, IDC_INOUTS, IDC_NETS})
        OnNotification(id, BN_CLICKED, &CWaveSignalBrowseDlg::OnPortKind);

    FillDataFiles();
    RebuildHierarchy(true);
    // All four kinds start ticked, which ApplyPortFilter treats as no filtering. The boxes have to
    // be ticked before SetupPortBoxes, because the filter reads the controls themselves.
    inputs = outputs = inouts = nets = 1;
    for (int id : {IDC_INPUTS, IDC_OUTPUTS, IDC_INOUTS, IDC_NETS})
        CheckDlgButton(id, 1);
    SetupPortBoxes();
    // With no result file there is nothing to walk: start where one is opened.
    auto* hier = static_cast<CListBox*>(GetDlgItem(IDC_HIERARCHY));
    GotoDlgCtrl(GetDlgItem(hier && hier->GetCount() > 0 ? IDC_HIERARCHY : IDC_OPEN_FILE));
    // FALSE because the focus was set just above; TRUE would have the dialog manager set its
    // default focus over it.
    return FALSE;
}

// RefreshAvailable matches against the filter member, not the edit control, so newly typed text
// counts only after UpdateData(TRUE) has come through here.
void CWaveSignalBrowseDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FILTER, filter);
    DDX_Check(pDX, IDC_INPUTS, inputs);
    DDX_Check(pDX, IDC_OUTPUTS, outputs);
    DDX_Check(pDX, IDC_INOUTS, inouts);
    DDX_Check(pDX, IDC_NETS, nets);
}

// --- data files --------------------------------------------------------------

void CWaveSignalBrowseDlg::FillDataFiles()
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_DATA_FILE));
    if (!combo)
        return;
    combo->ResetContent();
    for (int h : NSim::g_dataMap.Handles())
        if (const NSim::CSdsFile* db = NSim::getDataBase(h))
            combo->AddString(db->GetFileName().c_str());
    CWaveGroup* g = Group();
    const std::string current = g ? g->GetCurrentDataName() : std::string();
    // The first entry is chosen when the group's current data name is empty or not in the list; an
    // empty list gets -1, no selection.
    int sel = 0;
    for (int i = 0; i < combo->GetCount(); ++i) {
        CString text;
        combo->GetLBText(i, text);
        if (!current.empty() && text == current)
            sel = i;
    }
    combo->SetCurSel(combo->GetCount() ? sel : -1);
}

void CWaveSignalBrowseDlg::OnDataFile()
{
    CWaveGroup* g = Group();
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_DATA_FILE));
    if (!g || !combo || combo->GetCurSel() < 0)
        return;
    CString chosen;
    combo->GetLBText(combo->GetCurSel(), chosen);
    // The combo box holds only file names, so the data base is found again by name and the first
    // match is connected.
    for (int h : NSim::g_dataMap.Handles()) {
        const NSim::CSdsFile* db = NSim::getDataBase(h);
        if (db && db->GetFileName() == chosen) {
            CWaitCursor wait;
            g->ConnectData(db->GetFileName());
            break;
        }
    }
    RebuildHierarchy(true);
    SetupPortBoxes();
}

void CWaveSignalBrowseDlg::OnOpenFile()
{
    if (!document)
        return;
    document->openDataFile();
    // Whatever openDataFile did, the rebuild below starts from the root and empties the selected
    // list.
    FillDataFiles();
    RebuildHierarchy(true);
    SetupPortBoxes();
}

void CWaveSignalBrowseDlg::OnCloseFile()
{
    if (!document)
        return;
    // The tree goes with the file: drop every pointer into it first.
    m_node = nullptr;
    document->closeDataFile();
    FillDataFiles();
    RebuildHierarchy(true);
    SetupPortBoxes();
}

// --- hierarchy and available lists ----------------------------------------------

void CWaveSignalBrowseDlg::RebuildHierarchy(bool reset)
{
    auto* hier = static_cast<CListBox*>(GetDlgItem(IDC_HIERARCHY));
    auto* selected = static_cast<CListBox*>(GetDlgItem(IDC_SELECTED));
    if (!hier || !selected)
        return;
    // A reset starts over: the gathered names, the current node and the scope path all go. Without
    // it they stay and only the tree lines are refilled, as after a node was opened or closed.
    if (reset) {
        selected->ResetContent();
        FitExtent(IDC_SELECTED);
    }
    // The refill loses the scroll position, so the top line is kept and put back at the end.
    const int top = hier->GetTopIndex();
    hier->ResetContent();
    if (reset) {
        m_node = nullptr;
        scopePath.clear();
    }
    if (SdsBrowseNode* tree = Tree()) {
        if (reset) {
            tree->SetExpanded(1, 0);
            m_node = tree;
            scopePath = tree->GetName();
        }
        std::vector<std::string> lines;
        tree->GetDisplayList(lines, "", kHierarchyFlags, kMaxLines);
        // Trailing blanks only: the indent is the tree's shape.
        for (const std::string& line : lines) {
            const std::string shown = NSim::stripString(line, ' ', 2);
            // A line with nothing left after stripping is shown as "+"; SelectedLevel turns "+"
            // back into an empty level.
            hier->AddString(shown.empty() ? "+" : shown.c_str());
        }
    }
    // After a reset without a tree m_node is null, and this leaves the available list empty.
    RefreshAvailable(m_node);
    FitExtent(IDC_HIERARCHY);
    hier->SetTopIndex(top);
    // The current node after a reset is the root, the first line.
    if (reset && hier->GetCount() > 0)
        hier->SetCurSel(0);
}

// Fills the available list with those signals of the node whose names pass the text filter. A null
// node keeps the current one, so a changed filter can be applied without looking the node up
// again. Port kinds are not considered here; callers run SetupPortBoxes afterwards for that.
void CWaveSignalBrowseDlg::RefreshAvailable(SdsBrowseNode* node)
{
    auto* avail = static_cast<CListBox*>(GetDlgItem(IDC_AVAILABLE));
    if (!avail)
        return;
    if (node)
        m_node = node;
    avail->ResetContent();
    if (m_node) {
        std::vector<std::string> names;
        m_node->GetDisplayList(names, "", kAvailableFlags, kMaxLines);
        for (const std::string& n : names)
            if (NSim::compareFilter(filter, n))
                avail->AddString(n.c_str());
    }
    FitExtent(IDC_AVAILABLE);
}

// Gets the level back from the text of the selected hierarchy line. Only what follows the last
// inner blank is kept, so a line "+ cpu" gives "cpu". False means that no line is selected; true
// with an empty level is the line shown as "+". Callers use the result both as the path for
// FindNode and as the start of scopePath.
bool CWaveSignalBrowseDlg::SelectedLevel(std::string& level) const
{
    auto* hier = static_cast<CListBox*>(GetDlgItem(IDC_HIERARCHY));
    if (!hier || hier->GetCurSel() < 0)
        return false;
    CString line;
    hier->GetText(hier->GetCurSel(), line);
    level = NSim::stripString(line, ' ', 3);
    const std::size_t blank = level.find_last_of(' ');
    if (blank != std::string::npos)
        level = level.substr(blank + 1);
    if (level == "+")
        level.clear();
    return true;
}

void CWaveSignalBrowseDlg::OnHierarchySelect()
{
    std::string level;
    SdsBrowseNode* tree = Tree();
    if (!tree || !SelectedLevel(level))
        return;
    UpdateData(TRUE);
    SdsBrowseNode* node = tree->FindNode(level, 1, 1);
    if (!node)
        return;
    RefreshAvailable(node);
    // scopePath is put directly before leaf names, so it has to end with the delimiter unless the
    // level is the root. With "." as delimiter, the level "top.cpu" gives "top.cpu." and the
    // signal "clk" becomes "top.cpu.clk".
    scopePath = level == tree->GetName() ? level : level + SdsBrowseNode::GetScopeDelimiter();
    SetupPortBoxes();
}

void CWaveSignalBrowseDlg::OnHierarchyDoubleClick()
{
    std::string level;
    SdsBrowseNode* tree = Tree();
    auto* hier = static_cast<CListBox*>(GetDlgItem(IDC_HIERARCHY));
    if (!tree || !hier || !SelectedLevel(level))
        return;
    UpdateData(TRUE);
    SdsBrowseNode* node = tree->FindNode(level, 1, 1);
    if (!node)
        return;
    const bool expanded = node->IsExpanded();
    // An open node gets (false, true), a closed one (true, false); the state is read first because
    // both arguments depend on it.
    node->SetExpanded(!expanded, expanded);
    // Set before RebuildHierarchy, which without a reset refills the available list from m_node.
    m_node = node;
    const std::string& d = SdsBrowseNode::GetScopeDelimiter();
    // Nothing is appended to an empty level or to the bare delimiter: with "." they would become
    // "." and "..".
    scopePath = (level.empty() || level == d) ? level : level + d;
    // The refill drops the selection. The node keeps its index, since only lines below it come or
    // go.
    const int sel = hier->GetCurSel();
    RebuildHierarchy(false);
    hier->SetCurSel(sel);
    SetupPortBoxes();
}

// --- the selected list -------------------------------------------------------------

int CWaveSignalBrowseDlg::AddAllToSelected(const std::vector<std::string>& names)
{
    auto* selected = static_cast<CListBox*>(GetDlgItem(IDC_SELECTED));
    if (!selected)
        return 0;
    // One pass over the list, not one per name: a scope of a netlist adds
    // thousands of names at once.
    std::unordered_set<std::string> present;
    present.reserve(static_cast<std::size_t>(selected->GetCount()) + names.size());
    for (int i = 0; i < selected->GetCount(); ++i) {
        CString text;
        selected->GetText(i, text);
        present.insert(NSim::toLowerAscii(text));
    }
    int added = 0;
    // insert tells whether the lower-case key is new, so repeats within names are dropped as well
    // as names already listed. With "Top.Clk" in the list "top.clk" is not added; the spelling
    // that came first stays.
    for (const std::string& name : names)
        if (present.insert(NSim::toLowerAscii(name)).second) {
            selected->AddString(name.c_str());
            ++added;
        }
    return added;
}

void CWaveSignalBrowseDlg::OnAddSelected()
{
    auto* avail = static_cast<CListBox*>(GetDlgItem(IDC_AVAILABLE));
    if (!avail)
        return;
    const std::vector<int> picked = avail->GetSelectedIndices();
    if (picked.empty()) {
        MessageBox(S::kFirstSelect);
        return;
    }
    std::vector<std::string> names;
    for (int i : picked) {
        CString name;
        avail->GetText(i, name);
        // The available list shows leaf names. The selected list needs full ones, since it can mix
        // scopes and AddSelection creates the signals from its text alone.
        names.push_back(scopePath + name);
    }
    AddAllToSelected(names);
    FitExtent(IDC_SELECTED);
    UpdateButtons();
}

// Takes the lines as they are shown, so names held back by the text filter or the port kinds are
// not added.
void CWaveSignalBrowseDlg::OnAddAvailable()
{
    auto* avail = static_cast<CListBox*>(GetDlgItem(IDC_AVAILABLE));
    if (!avail)
        return;
    std::vector<std::string> names;
    for (int i = 0; i < avail->GetCount(); ++i) {
        CString name;
        avail->GetText(i, name);
        names.push_back(scopePath + name);
    }
    {
        CWaitCursor wait;
        AddAllToSelected(names);
    }
    FitExtent(IDC_SELECTED);
    UpdateButtons();
}

void CWaveSignalBrowseDlg::OnAddHierarchy()
{
    SdsBrowseNode* tree = Tree();
    auto* selected = static_cast<CListBox*>(GetDlgItem(IDC_SELECTED));
    SdsBrowseNode* node = tree ? tree->FindNode(scopePath, 1, 1) : nullptr;
    if (!node || !selected)
        return;
    // Names from the node down start with the node's own name; what comes
    // before it in the scope path makes them full names.
    std::string before;
    // For the path "top.cpu." and a node named "cpu" the match is at 4 and before becomes "top.".
    // Searching from the end matters when an outer scope has the same name: in "cpu.cpu." the
    // first match would lose the outer scope.
    const std::size_t at = scopePath.rfind(node->GetName());
    if (at != std::string::npos)
        before = scopePath.substr(0, at);
    std::vector<std::string> names;
    {
        CWaitCursor wait;
        node->GetDisplayList(names, before, kHierarchyAddFlags, kMaxSignals);
        AddAllToSelected(names);
    }
    FitExtent(IDC_SELECTED);
    UpdateButtons();
    // kMaxSignals was the limit given to GetDisplayList, so a list of that length counts as cut
    // off, even if the scope holds exactly that many. The names are counted before duplicates are
    // dropped.
    if (names.size() >= static_cast<std::size_t>(kMaxSignals)) {
        char text[256];
        std::snprintf(text, sizeof text, S::kMaximumFormat, S::kMaximumReached, kMaxSignals);
        MessageBox(text);
    }
}

void CWaveSignalBrowseDlg::OnRemove()
{
    auto* selected = static_cast<CListBox*>(GetDlgItem(IDC_SELECTED));
    if (!selected)
        return;
    std::vector<int> picked = selected->GetSelectedIndices();
    std::sort(picked.rbegin(), picked.rend());
    for (int i : picked)
        selected->DeleteString(static_cast<UINT>(i));
    FitExtent(IDC_SELECTED);
    UpdateButtons();
}

void CWaveSignalBrowseDlg::OnRemoveAll()
{
    if (auto* selected = static_cast<CListBox*>(GetDlgItem(IDC_SELECTED)))
        selected->ResetContent();
    FitExtent(IDC_SELECTED);
    UpdateButtons();
}

// Sets the horizontal scroll width of a list from its widest text. A list box does not work this
// out by itself, so call this after its contents change.
void CWaveSignalBrowseDlg::FitExtent(int id)
{
    auto* list = static_cast<CListBox*>(GetDlgItem(id));
    if (!list)
        return;
    CClientDC dc(list);
    // Measured in the list's own font, since a fresh device context starts with the system font.
    // The previous font is selected back before dc is destroyed.
    CFont* old = list->GetFont() ? dc.SelectObject(list->GetFont()) : nullptr;
    int widest = 0;
    for (int i = 0; i < list->GetCount(); ++i) {
        CString text;
        list->GetText(i, text);
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(text).cx));
    }
    if (old)
        dc.SelectObject(old);
    NWave::CGlobals* globals = m_accessor ? m_accessor->getGlobals() : nullptr;
    const int extent = widest - 2 * (globals ? globals->getCharacterWidth() : 0);
    // An empty list measures 0, which the subtraction can make negative; it is then set to 0.
    list->SetHorizontalExtent(extent > 0 ? extent : 0);
}

// --- port kinds --------------------------------------------------------------------

void CWaveSignalBrowseDlg::EnablePortBoxes(bool enable)
{
    for (int id : {IDC_INPUTS, IDC_OUTPUTS, IDC_INOUTS, IDC_NETS})
        if (CWnd* box = GetDlgItem(id))
            box->EnableWindow(enable);
}

// The filter runs first because it can shorten the available list, whose count UpdateButtons
// reads.
void CWaveSignalBrowseDlg::SetupPortBoxes()
{
    SetupPortFilter();
    UpdateButtons();
}

void CWaveSignalBrowseDlg::UpdateButtons()
{
    auto count = [this](int id) {
        auto* list = static_cast<CListBox*>(GetDlgItem(id));
        return list ? list->GetCount() : 0;
    };
    auto enable = [this](int id, bool on) {
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(on);
    };
    // Add Selected stays offered while there are names to pick: pressed
    // with none picked it says how to pick them.
    const bool available = count(IDC_AVAILABLE) > 0;
    enable(IDC_ADD_SELECTED, available);
    enable(IDC_ADD_AVAILABLE, available);
    SdsBrowseNode* tree = Tree();
    // The same lookup as in OnAddHierarchy, so the button is offered only when that would find a
    // node.
    enable(IDC_ADD_HIERARCHY, tree && tree->FindNode(scopePath, 1, 1));
    auto* selected = static_cast<CListBox*>(GetDlgItem(IDC_SELECTED));
    enable(IDC_REMOVE, selected && !selected->GetSelectedIndices().empty());
    enable(IDC_REMOVE_ALL, count(IDC_SELECTED) > 0);
}

// Decides whether the port kinds apply to the current file. They do only if it is the file held as
// the browse compare name in the globals, which is set here when a port file lies beside it.
// Otherwise the boxes are disabled and the available list stays as it was filled.
void CWaveSignalBrowseDlg::SetupPortFilter()
{
    CWaveGroup* g = Group();
    NSim::CSdsFile* db = g ? g->GetCurrentDataBase() : nullptr;
    NWave::CGlobals* globals = m_accessor ? m_accessor->getGlobals() : nullptr;
    // Closing needs a file to close.
    if (CWnd* close = GetDlgItem(IDC_CLOSE_FILE))
        close->EnableWindow(db != nullptr);
    if (!db || !globals) {
        EnablePortBoxes(false);
        return;
    }
    // A port file beside the result file makes it the file the port
    // filter is for.
    const std::string& file = db->GetFileName();
    if (fileExists(PortFileOf(file), kFileRegular | kFileReadable))
        globals->setBrowseCompareName(file);
    const std::string compare = globals->getBrowseCompareName();
    if (compare.empty() ||
        compareFileName(NSim::qvConvertTCLFileName(file), NSim::qvConvertTCLFileName(compare)) != 0) {
        EnablePortBoxes(false);
        return;
    }
    EnablePortBoxes(fileExists(file, 0));
    ApplyPortFilter();
}

void CWaveSignalBrowseDlg::OnPortKind()
{
    UpdateData(TRUE);
    // ApplyPortFilter can only take names away, so the list is refilled from the node first;
    // without that, ticking a box again would not bring its names back.
    RefreshAvailable();
    SetupPortBoxes();
}

// Narrows the lines now in the available list to the ticked kinds by looking up each full name in
// the port file's lists. A return before the list is cleared leaves it unfiltered.
void CWaveSignalBrowseDlg::ApplyPortFilter()
{
    CWaveGroup* g = Group();
    auto* avail = static_cast<CListBox*>(GetDlgItem(IDC_AVAILABLE));
    if (!g || !g->GetCurrentDataBase() || !avail)
        return;
    inputs = IsDlgButtonChecked(IDC_INPUTS) ? 1 : 0;
    outputs = IsDlgButtonChecked(IDC_OUTPUTS) ? 1 : 0;
    inouts = IsDlgButtonChecked(IDC_INOUTS) ? 1 : 0;
    nets = IsDlgButtonChecked(IDC_NETS) ? 1 : 0;
    const int ticked = inputs + outputs + inouts + nets;
    // No box ticked and all four ticked both mean no filtering, and the port file is not read.
    if (ticked == 0 || ticked == 4)
        return;

    const std::string portFile = PortFileOf(g->GetCurrentDataBase()->GetFileName());
    static const char* const kFailures[] = {S::kNoInputPorts, S::kNoOutputPorts, S::kNoBidirPorts};
    static const char* const kKinds[] = {"input", "output", "bidir"};
    std::set<std::string> ports[3]; // lower case: port names compare ignoring case
    // d is the direction asked of qvGetPortNameList and also the index into ports, kFailures,
    // kKinds and wanted, so the order input, output, bidir has to be the same in all of them. One
    // list that can't be read ends the filtering with a message.
    for (int d = 0; d < 3; ++d) {
        std::vector<std::string> names;
        if (!NSim::qvGetPortNameList(portFile, names, d)) {
            MessageBox(std::string(kFailures[d]) + portFile);
            return;
        }
        for (std::string& n : names)
            ports[d].insert(Lower(std::move(n)));
    }

    std::vector<std::string> shown;
    // Copied out because the list box is cleared and refilled from these names below.
    for (int i = 0; i < avail->GetCount(); ++i) {
        CString n;
        avail->GetText(i, n);
        shown.push_back(n);
    }
    // The level must hold at least one port, or the filter has nothing to go by.
    auto kindOf = [&](const std::string& name) {
        // 0 to 2 is a port kind, 3 a net, that is, a name in none of the port lists. A name in
        // more than one list takes the first.
        const std::string key = Lower(scopePath + name);
        for (int d = 0; d < 3; ++d)
            if (ports[d].count(key))
                return d;
        return 3;
    };
    // Tested before none_of, which is true for an empty range and would bring up the message for a
    // level that shows no signals.
    if (shown.empty())
        return;
    if (std::none_of(shown.begin(), shown.end(), [&](const std::string& n) { return kindOf(n) != 3; })) {
        MessageBox(S::kNoPortsAtLevel);
        return;
    }
    const int wanted[4] = {inputs, outputs, inouts, nets};
    avail->ResetContent();
    for (const std::string& n : shown) {
        const int kind = kindOf(n);
        if (!wanted[kind])
            continue;
        avail->AddString(n.c_str());
        // Kept under the full name for AddSelection, which turns the kind into the signal's
        // direction. Entries outlast a change of scope, because the selected list can hold names
        // from several scopes. Nets get none.
        if (kind < 3)
            m_portKinds[scopePath + n] = kKinds[kind];
    }
    FitExtent(IDC_AVAILABLE);
}

// --- OK ----------------------------------------------------------------------------

void CWaveSignalBrowseDlg::OnOK()
{
    // Enter in the filter applies it.
    if (m_inFilter) {
        UpdateData(TRUE);
        // Applying the filter keeps the dialog open, and the names gathered so far stay.
        RefreshAvailable();
        SetupPortBoxes();
        return;
    }
    AddSelection();
}

// Creates one row for each name in the selected list, in list order, then closes the dialog and
// has the views updated.
void CWaveSignalBrowseDlg::AddSelection()
{
    CWaveGroup* g = Group();
    auto* selected = static_cast<CListBox*>(GetDlgItem(IDC_SELECTED));
    NSim::CSdsFile* db = g ? g->GetCurrentDataBase() : nullptr;
    // Without a result file there is nothing to add: OK just closes.
    if (!db || !selected) {
        EndDialog(IDOK);
        return;
    }
    {
        CWaitCursor wait;
        const int flags = db->GetKind() == 1 ? CWaveGroup::KindDataBaseKind1 : 0;
        std::vector<std::uint16_t> rows;
        g->selectedRowIndices(rows);
        // New rows start right below the lowest selected row: with rows 3 and 7 selected the first
        // goes to 8. Without a selection they start at the free row the group finds.
        int row = rows.empty() ? g->findFreeRow() : *std::max_element(rows.begin(), rows.end()) + 1;
        // The signals come from the current data base: bind them to it by name.
        const std::string dataName = db->GetFileName();
        int added = 0;
        for (int i = 0; i < selected->GetCount(); ++i) {
            CString name;
            selected->GetText(i, name);
            // The first signal that can't be made ends the loop: the ones before it stay, the
            // names after it are not tried.
            CWaveSignal* p = g->createSignalInRow(name, row, flags, dataName);
            if (!p)
                break;
            ++row;
            ++added;
            // Names that never went through the port filter have no entry here, and their
            // direction is not touched.
            if (auto it = m_portKinds.find(name); it != m_portKinds.end()) {
                int direction = 0;
                if (NSim::sdsStringToDirection(it->second, direction))
                    p->GetSignal()->SetDirection(direction);
            }
        }
        g->SetTimeRange(0, 0);
        // Result signals shown are part of the document: it has changed.
        if (added && document)
            document->setModified(true);
    }
    // EndDialog only marks the modal loop to end, so the rest of the method still runs. The views
    // are updated even when no signal was added.
    EndDialog(IDOK);
    if (document) {
        document->updateAllViews(nullptr, CWaveDoc::HintBrowserClosed);
        document->updateAllViews(nullptr, CWaveDoc::HintRedrawAll);
    }
    m_portKinds.clear();
}

// --- importing a result signal ---------------------------------------------------------

int CWaveSignalBrowseDlg::importAsStimulus(CWaveSignal* painter, CWaveGroup* group, CWaveGroup::Time t0,
                                           CWaveGroup::Time t1)
{
    // Replaces a result signal by an editable one in the same row, with the events of t0 to t1.
    // Returns 1 when that was done and 0 when nothing changed: a null argument, a signal that is
    // not a simulation result, or a new signal that could not be made.
    NSim::CSignal* source = painter ? painter->GetSignal() : nullptr;
    if (!source || !group || !source->IsSimResultSignal())
        return 0;
    CWaitCursor wait;
    const int flags = source->IsEnumerated() ? (CWaveGroup::KindEditable | CWaveGroup::KindEnumerated)
                                             : CWaveGroup::KindEditable;
    // The new signal goes into the row while the source is still there, because the events, the
    // direction and the mnemonic table are copied from the source below.
    const int row = painter->GetRow();
    NSim::CSignal* made = group->AddSignalInRow(source->GetSignalList(), flags, row, "-d");
    if (!made)
        return 0;
    made->CopyEvents(source, t0, t1, -1, 1);
    made->SetDirection(source->GetDirection());
    if (!source->GetMnemonicTableName().empty())
        made->SetMnemonicTable(source->GetMnemonicTableName());
    // The copied events can stop short of t1. With the last one at 80 and t1 at 100 it is extended
    // by 20; a negative last time is left alone.
    const NSim::SimTime last = made->GetLastEventTime();
    if (last >= 0 && last < t1)
        made->ExtendEvent(last, t1 - last);
    std::string name;
    // Each part loses its scope and the parts are joined with single blanks: the parts "top.a" and
    // "top.b" give "a b".
    for (const std::string& part : NWave::splitNames(source->GetName()))
        name += (name.empty() ? "" : " ") + NSim::stripScope(part);
    // The new name had to be built before this, since it is read from the source. The caller's
    // painter pointer must not be used afterwards either.
    group->removeSignal(source); // deletes the source and its painter
    // Renamed through its painter if it has one, so that the painter's own SetName takes part;
    // otherwise the signal is renamed directly.
    if (CWaveSignal* p = group->painterOfSignal(made))
        p->SetName(name);
    else
        made->SetName(name);
    // The signal was created with the source's signal list, so the list is replaced by the names
    // without scopes.
    made->SetSignalList(name);
    return 1;
}

// "Signal Browser": picks a connected result file, walks its hierarchy,
// filters a scope's signals by name (and by port kind when a port file lies
// beside the result file), collects a selection and adds it to the rows.
#pragma once

#include "document/WaveGroup.h"
#include "platform/ui/Dialog.h"

#include <map>
#include <string>
#include <vector>

class CWaveDoc;
class CWaveSignal;
class IWaveAccessor;
namespace NSim {
class CSdsFile;
class SdsBrowseNode;
} // namespace NSim

class CWaveSignalBrowseDlg : public CDialog
{
  public:
    enum
    {
        IDD = 227,
        IDC_DATA_FILE = 255,
        IDC_OPEN_FILE = 7,
        IDC_CLOSE_FILE = 6,
        IDC_HIERARCHY = 110,
        IDC_FILTER = 111,
        IDC_AVAILABLE = 112,
        IDC_SELECTED = 109,
        IDC_ADD_SELECTED = 4,
        IDC_ADD_AVAILABLE = 5,
        IDC_ADD_HIERARCHY = 10,
        IDC_REMOVE = 8,
        IDC_REMOVE_ALL = 9,
        IDC_INPUTS = 406,
        IDC_OUTPUTS = 407,
        IDC_INOUTS = 408,
        IDC_NETS = 410,
        IDC_BROWSE_OK = 389,
    };
    static constexpr int kMaxSignals = 2048;

    explicit CWaveSignalBrowseDlg(IWaveAccessor* accessor = nullptr, CWnd* parent = nullptr);

    std::string filter = "*";
    std::string scopePath;
    int inputs = 1, outputs = 1, inouts = 1, nets = 1;
    CWaveDoc* document = nullptr;

    // Turns a result signal into an editable stimulus signal holding its
    // events of [t0, t1], in the source's row; the source's row goes. 1 when
    // done, 0 for a signal that is not a result signal.
    static int importAsStimulus(CWaveSignal* painter, CWaveGroup* group, CWaveGroup::Time t0,
                                CWaveGroup::Time t1);

  protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

  private:
    CWaveGroup* Group() const;
    NSim::SdsBrowseNode* Tree() const;
    void FillDataFiles();
    void OnDataFile();
    void OnOpenFile();
    void OnCloseFile();
    void OnHierarchySelect();
    void OnHierarchyDoubleClick();
    void OnAddSelected();
    void OnAddAvailable();
    void OnAddHierarchy();
    void OnRemove();
    void OnRemoveAll();
    void OnPortKind();
    void RebuildHierarchy(bool reset);
    void RefreshAvailable(NSim::SdsBrowseNode* node = nullptr);
    // The hierarchy line chosen, blanks taken off; false without one.
    bool SelectedLevel(std::string& level) const;
    // The port-kind boxes and the list buttons, after the lists changed.
    void SetupPortBoxes();
    void SetupPortFilter();
    // Each list button is offered only while it has something to act on.
    void UpdateButtons();
    void EnablePortBoxes(bool enable);
    void ApplyPortFilter();
    // Adds the names not in the list yet (case ignored); how many it added.
    int AddAllToSelected(const std::vector<std::string>& names);
    void FitExtent(int id);
    void AddSelection();

    IWaveAccessor* m_accessor;
    NSim::SdsBrowseNode* m_node = nullptr;
    bool m_inFilter = false;
    // Signal name -> "input", "output" or "bidir" of the port filter.
    std::map<std::string, std::string> m_portKinds;
};

// "Running Generators": while a document opens, its custom generator scripts
// run on a worker thread; this shows which one runs and how far the batch
// is, and Cancel stops the run in progress and the ones after it. The dialog
// ends by itself when the batch has finished.
#pragma once

#include "platform/ui/Dialog.h"

class IWaveAccessor;

namespace NSim {
class CScriptBatch;
}

class CWaveScriptProgressDlg : public CDialog
{
  public:
    enum
    {
        IDD = 9610,
        IDC_WHAT = 9611,
        IDC_BAR = 9612,
    };

    CWaveScriptProgressDlg(IWaveAccessor* accessor, CWnd* parent = nullptr);

    NSim::CScriptBatch* batch = nullptr; // set before DoModal; not owned

  protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR id) override;

  private:
    void Refresh();

    [[maybe_unused]] IWaveAccessor* m_accessor; // the instance, for what the dialog may need of it
};

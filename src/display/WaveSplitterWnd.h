// The editor's static splitter: never scrolls its panes on the wheel (each
// pane decides).
#pragma once

#include "platform/wnd/SplitterWnd.h"

class CWaveSplitterWnd : public CSplitterWnd
{
  public:
    CWaveSplitterWnd() = default;
    ~CWaveSplitterWnd() override = default;

  protected:
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
};

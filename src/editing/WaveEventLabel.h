// The in-place editor of one bus or enumerated value: typed over the value
// region, stored on Enter, and with Tab (Shift+Tab) stored and moved to the
// next (previous) value, so a run of values is typed in one go.
#pragma once

#include <string>

#include "document/WaveLabels.h"

class CWaveWindow;

class CWaveEventLabel : public CWaveLabel
{
  public:
    explicit CWaveEventLabel(IWaveAccessor* accessor);

    void Attach(CWaveSignal* painter, long at);
    void Detach() { signal = nullptr; }
    // Starts editing at the attached time with the value's text.
    void StartEdit(CWaveWindow* window, const std::string& text);
    void OnEditDone(unsigned nChar, unsigned nFlags) override;

  private:
    void EndEditing(CWaveWindow* window);
};

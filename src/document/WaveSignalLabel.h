// One signal name in the names column; its box fixes the row's vertical
// position.
#pragma once

#include "nsimui/EditLabel.h"

class CWaveSignal;
class IWaveAccessor;

class CWaveSignalLabel : public NSim::CEditLabel
{
  public:
    explicit CWaveSignalLabel(IWaveAccessor* owner = nullptr) : m_owner(owner) {}

    void SetSignal(CWaveSignal* s) { m_signal = s; }
    CWaveSignal* GetSignal() const { return m_signal; }
    IWaveAccessor* GetOwner() const { return m_owner; }

    // Inverts a small box left of the name.
    void DrawSelectMark(CDC* dc) override;
    // The typed name renames the signal; blanks only give the old name back.
    void OnEditDone(unsigned nChar, unsigned nFlags) override;

  private:
    CWaveSignal* m_signal = nullptr;
    IWaveAccessor* m_owner;
};

/*
 * Declares a progress bar control that holds its own range, position and step and shows them
 * through an inner QProgressBar.
 */
#pragma once
// Progress bar.
#include "platform/ui/ControlWnd.h"

class QProgressBar;

class CProgressCtrl : public CControlWnd
{
  public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    // Each returns the previous position.
    int SetPos(int pos);
    int GetPos() const;
    int OffsetPos(int delta);
    // Gives back the previous step, not a position.
    int SetStep(int step);
    int StepIt();

    // Null before CreateInner() has run and after another control has adopted the bar.
    QProgressBar* Bar() const { return m_bar; }

  protected:
    QWidget* CreateInner(QWidget* container) override;
    void AdoptInner(CControlWnd& from) override;

  private:
    QProgressBar* m_bar = nullptr;
    int m_lower = 0, m_upper = 100, m_pos = 0, m_step = 10;
};

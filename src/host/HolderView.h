// Top pane of the outer splitter: holds the ruler bar and forwards commands
// raised inside it to the host window.
#pragma once

#include "platform/wnd/View.h"

class CWaveRuler;

class CHolderView : public CView
{
  public:
    CHolderView();
    ~CHolderView() override;

    void setRuler(CWaveRuler* ruler);
    CWaveRuler* getRuler() const { return m_ruler; }
    void setParentWindow(CWnd* parent) { m_hostParent = parent; }
    CWnd* getParentWindow() const { return m_hostParent; }

    void OnDraw(CDC* dc) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  private:
    void fitRuler();

    CWaveRuler* m_ruler = nullptr;
    CWnd* m_hostParent = nullptr;
};

// Assembles the instance's windows: an outer static splitter (ruler holder on
// top) and an inner one with the names, values and waveform panes. Not a
// window itself; it owns the windows.
#pragma once

#include <memory>

class CDocument;
class CWnd;
class CView;
class CScrollView;
class CSplitterWnd;
class CHolderView;
class CWaveNameView;
class CWaveWindow;
class CWaveSignalValue;
class CWaveRuler;
class IWaveAccessor;
class QWidget;
struct CCreateContext;

namespace NHdl {
class HdlProject;
}

class CWaveView
{
  public:
    explicit CWaveView(IWaveAccessor* accessor);
    virtual ~CWaveView();
    CWaveView(const CWaveView&) = delete;
    CWaveView& operator=(const CWaveView&) = delete;

    // Builds the splitters and panes; returns the waveform pane or null.
    CView* create(CWnd* parent, CCreateContext* ctx);

    CWnd* getParent() const { return m_parent; }
    CSplitterWnd* outerSplitter() const { return m_outer; }
    CSplitterWnd* innerSplitter() const { return m_inner; }
    CHolderView* getHolderView() const { return m_holder; }
    CWaveNameView* getNameView() const { return m_nameView; }
    // The names column as a scrolling pane, for the panes below it that
    // keep it in step (null before the panes exist).
    CScrollView* namesColumn() const;
    CWaveWindow* getWaveWindow() const { return m_waveWindow; }
    CWaveSignalValue* getValueView() const { return m_valueView; }
    CWaveRuler* getRuler() const { return m_ruler; }

    // Column 0 gets the extra name width and at least 80 pixels.
    void setColumnWidth(int column, int width);
    // Scrolls the three inner panes together by 20 pixels.
    void wheelScroll(int delta);
    // Hands a vertical scroll code of the waveform pane to the inner splitter.
    void verticalScroll(unsigned int code);
    std::shared_ptr<NHdl::HdlProject> projectReference() const;
    // Makes the panes views of the host document (its updates reach them).
    void attachDocument(CDocument* doc);

  private:
    void destroyWindows();
    CView* fail();

    IWaveAccessor* m_accessor;
    CSplitterWnd* m_outer = nullptr;
    CSplitterWnd* m_inner = nullptr;
    CWnd* m_parent = nullptr;
    CHolderView* m_holder = nullptr;
    CWaveNameView* m_nameView = nullptr;
    CWaveWindow* m_waveWindow = nullptr;
    CWaveSignalValue* m_valueView = nullptr;
    CWaveRuler* m_ruler = nullptr;
    std::shared_ptr<NHdl::HdlProject> m_hdlProject;
};

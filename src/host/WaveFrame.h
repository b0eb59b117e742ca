// Target of the tool commands: switches the waveform window's tool.
#pragma once

class CCmdUI;
class IWaveAccessor;

class CWaveFrame
{
  public:
    explicit CWaveFrame(IWaveAccessor* accessor);
    virtual ~CWaveFrame();
    CWaveFrame(const CWaveFrame&) = delete;
    CWaveFrame& operator=(const CWaveFrame&) = delete;

    // Tool codes.
    enum : int
    {
        ToolAddEdge = 1,
        ToolAddSignal = 4,
        ToolSelect = 6,
        ToolText = 8,
        ToolDelay = 9,
        ToolMeasure = 12,
        ToolMarker = 13
    };

    void onAddEdge();
    void onAddEdgeUpdateUI(CCmdUI* cmdUI);
    void onAddDelay();
    void onAddDelayUpdateUI(CCmdUI* cmdUI);
    void onAddText();
    void onAddTextUpdateUI(CCmdUI* cmdUI);
    void onTimeMeasure();
    void onTimeMeasureUpdateUI(CCmdUI* cmdUI);
    void onAddTimeMarker();
    void onAddTimeMarkerUpdateUI(CCmdUI* cmdUI);
    void onSelectObjects();
    void onSelectObjectsUpdateUI(CCmdUI* cmdUI);
    void onAddSignalUpdateUI(CCmdUI* cmdUI);
    // The shared handler of the always-enabled commands.
    static void enableUpdateUI(CCmdUI* cmdUI);

    // Back to select when the tool of this kind is current, else that tool.
    void toggleTool(int kind);
    // Refreshes the data, the ruler, the time and every view.
    void refreshData();

  private:
    void checkTool(CCmdUI* cmdUI, int kind);
    IWaveAccessor* m_accessor;
};

// The waveform window's side of the document's view link.
#pragma once

#include "document/WaveViewLink.h"

class CWaveWindow;

// Holds no state of its own beyond the window it was built for. CWaveWindow registers its link
// with the document in OnInitialUpdate and withdraws it in its destructor.
class CWaveViewLink : public IWaveViewLink
{
  public:
    explicit CWaveViewLink(CWaveWindow* window) : m_window(window) {}

    CWnd* DialogParent() override;
    CRect VisibleArea() const override;
    void VisibleRange(Time& start, Time& end) const override;
    void DataConnected(const std::string& resolution, Time rulerDivisor) override;
    void SetTimeUnits(const std::string& units) override;
    void ExtendToData() override;
    void ZoomToFit() override;
    void RefreshTimeLine() override;
    void Repaint() override;
    void ClearSelection() override;
    void SetTool(int code) override;
    std::vector<NWave::SMarkerRecord> Markers() const override;
    bool AddMarker(Time time, const std::string& kindText, const std::string& label) override;
    void DeleteMarkers() override;
    Time TimeLineTime() const override;
    std::string FormatTime(double t) const override;
    bool TopEdgeMark(CWaveSignal*& painter, Time& time) const override;

  private:
    // Not owned, and used without a null test, so the window must exist for as long as the
    // document can call the link.
    CWaveWindow* m_window;
};

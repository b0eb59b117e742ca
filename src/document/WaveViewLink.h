// The waveform window as the document and the group see it. The document
// never includes a pane: the window registers this link with the document
// when it is set up and takes it back when it goes. Through it the document
// asks what only the view knows (the visible rows and range, the time
// markers) and says what the view must do after a load. Repaints still go to
// every view as update hints (CWaveDoc::updateAllViews). Without a window
// there is no link and the callers skip these steps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/TimeText.h"
#include "platform/gfx/Geometry.h"

class CWnd;
class CWaveSignal;

namespace NWave {

// A time marker as the signal list and TOC records see it.
struct SMarkerRecord
{
    std::int32_t time = 0;
    int kind = 0; // 0 none, 1 time, 2 label
    std::string label;
};

} // namespace NWave

class IWaveViewLink
{
  public:
    using Time = std::int32_t;

    virtual ~IWaveViewLink() = default;

    // The window, as owner of the document's dialogs.
    virtual CWnd* DialogParent() = 0;
    // The visible part of the canvas in logical pixels (which rows show).
    virtual CRect VisibleArea() const = 0;
    virtual void VisibleRange(Time& start, Time& end) const = 0;

    // After data was connected: the resolution's units, the visible range
    // handed to the group, the ruler's divisor.
    virtual void DataConnected(const std::string& resolution, Time rulerDivisor) = 0;
    virtual void SetTimeUnits(const std::string& units) = 0;
    virtual void ExtendToData() = 0;
    virtual void ZoomToFit() = 0;
    // The current-time line shown again at its time (after the units changed).
    virtual void RefreshTimeLine() = 0;
    virtual void Repaint() = 0;
    virtual void ClearSelection() = 0;
    virtual void SetTool(int code) = 0;

    virtual std::vector<NWave::SMarkerRecord> Markers() const = 0;
    // kindText "NULL", "TIME" or "LABEL"; false when no marker could be made.
    virtual bool AddMarker(Time time, const std::string& kindText, const std::string& label) = 0;
    virtual void DeleteMarkers() = 0;

    // The current-time line's time.
    virtual Time TimeLineTime() const { return 0; }
    // A time as the view shows it (with its unit when the view does so).
    virtual std::string FormatTime(double t) const { return NWave::TimeToText(t); }
    // The marked edge on the topmost row, earliest first: its painter and
    // start time; false when no edge is marked.
    virtual bool TopEdgeMark(CWaveSignal*& painter, Time& time) const
    {
        (void)painter;
        (void)time;
        return false;
    }
};

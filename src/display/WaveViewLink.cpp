/*
 * Lets the document read and drive one waveform window through an abstract link. Calls are
 * forwarded to m_window, and work on the time line, markers, group, ruler and edit hooks goes
 * through the object the window hands out. Those objects are tested for null before use, so a
 * missing one gives an empty, zero or false answer, or no action. The window stays the owner of
 * the state; nothing is cached here.
 */
#include "document/WaveGroup.h" // before Qt headers: Qt defines "signals"

#include "display/WaveViewLink.h"

#include "base/WaveAccessor.h"
#include "display/TimeAxis.h"
#include "display/WaveEditHooks.h"
#include "display/WaveMarkerSet.h"
#include "display/WaveRuler.h"
#include "display/WaveTimeLine.h"
#include "display/WaveWindow.h"

CWnd* CWaveViewLink::DialogParent()
{
    return m_window;
}

CRect CWaveViewLink::VisibleArea() const
{
    CRect area;
    m_window->GetVisibleArea(area);
    return area;
}

void CWaveViewLink::VisibleRange(Time& start, Time& end) const
{
    m_window->GetVisibleRange(start, end);
}

void CWaveViewLink::DataConnected(const std::string& resolution, Time rulerDivisor)
{
    m_window->SetTimeUnits(resolution);
    Time start = 0, end = 0;
    m_window->GetVisibleRange(start, end);
    // The group is given the range the window already shows; connecting data does not move the
    // view here.
    if (CWaveGroup* g = m_window->GetGroup())
        g->SetTimeRange(start, end);
    IWaveAccessor* a = m_window->GetAccessor();
    if (CWaveRuler* r = a ? a->getRuler() : nullptr)
        r->SetDivisor(rulerDivisor);
}

void CWaveViewLink::SetTimeUnits(const std::string& units)
{
    m_window->SetTimeUnits(units);
}

void CWaveViewLink::ExtendToData()
{
    m_window->ExtendToData();
}

void CWaveViewLink::ZoomToFit()
{
    m_window->Zoom(NWave::kZoomFit, 2.0);
}

void CWaveViewLink::RefreshTimeLine()
{
    // Sets the time the line already has, so that SetTime's other effects run again while the time
    // stays put.
    if (CWaveMainTimeLine* tl = m_window->GetMainTimeLine())
        tl->SetTime(tl->GetTime());
}

void CWaveViewLink::Repaint()
{
    m_window->Invalidate(TRUE);
}

void CWaveViewLink::ClearSelection()
{
    m_window->ClearSelection(nullptr);
}

void CWaveViewLink::SetTool(int code)
{
    m_window->SetTool(code);
}

std::vector<NWave::SMarkerRecord> CWaveViewLink::Markers() const
{
    std::vector<NWave::SMarkerRecord> out;
    if (CWaveMarkerSet* set = m_window->GetMarkerSet())
        for (CWaveTimeMarker* m : set->Markers())
            out.push_back({m->GetTime(), m->GetDisplayMode(), m->GetLabel()});
    return out;
}

bool CWaveViewLink::AddMarker(Time time, const std::string& kindText, const std::string& label)
{
    // Not drawn here, because the mode and label are set only afterwards.
    CWaveTimeMarker* m = m_window->AddMarker(time, false);
    if (!m)
        return false;
    // The numbers are CWaveTimeLine's display modes: "NULL" gives 0, "LABEL" gives 2, and every
    // other word, an empty one included, gives 1, the time.
    const int kind = kindText == "NULL" ? 0 : kindText == "LABEL" ? 2 : 1;
    m->SetDisplayMode(kind);
    m->SetLabel(label);
    return true;
}

void CWaveViewLink::DeleteMarkers()
{
    if (CWaveMarkerSet* markers = m_window->GetMarkerSet())
        markers->DeleteAll();
}

std::string CWaveViewLink::FormatTime(double t) const
{
    return m_window->FormatTime(t);
}

CWaveViewLink::Time CWaveViewLink::TimeLineTime() const
{
    CWaveMainTimeLine* line = m_window->GetMainTimeLine();
    return line ? line->GetTime() : 0;
}

bool CWaveViewLink::TopEdgeMark(CWaveSignal*& painter, Time& time) const
{
    IWaveEditHooks* hooks = m_window->GetEditHooks();
    return hooks && hooks->GetTopMark(painter, time);
}

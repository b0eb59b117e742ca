// Data library headers first: they use names that Qt defines as macros.
#include "document/WaveGroup.h"

#include "editing/WaveToolMeasure.h"

#include "display/WaveWindow.h"
#include "document/WaveDelaysContainer.h"
#include "editing/WaveMeasure.h"

// Reuses the delay tool's press and move handling, but creates a CWaveMeasure and stores it in the
// window's measurements instead of the group's delays.
CWaveDelay* CWaveToolMeasure::MakeDelay(Time t, CWaveSignal* signal)
{
    return new CWaveMeasure(m_accessor, t, signal, t, nullptr);
}

COLORREF CWaveToolMeasure::RubberColour() const
{
    CWaveWindow* w = Window();
    CWavevDelaysContainer* m = w ? w->GetMeasurements() : nullptr;
    return m ? m->ArrowColour() : CWaveToolDelay::RubberColour();
}

// Unlike the base version, this keeps the tool current, records no undo and leaves the document's
// modified flag alone.
void CWaveToolMeasure::OnLButtonUp(UINT, CPoint* point, Time time, CDC* dc)
{
    m_busy = false;
    CWaveWindow* w = Window();
    if (!m_delay || !w)
        return;
    CWaveDelay* d = TakeRubber(dc);
    CWavevDelaysContainer* measurements = w->GetMeasurements();
    if (!measurements || !Finish(d, *point, time)) {
        delete d;
        return;
    }
    measurements->Insert(d);
    w->InvalidateObject(d);
}

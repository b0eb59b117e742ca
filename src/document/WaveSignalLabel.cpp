#include "document/WaveSignalLabel.h"

#include "document/WaveSignal.h"
#include "platform/gfx/DC.h"

void CWaveSignalLabel::DrawSelectMark(CDC* dc)
{
    if (!dc || !m_signal)
        return;
    const int h = m_signal->GetHeight() / 2;
    const int x = m_pos.x;
    const int top = m_signal->GetLabelTop() - 6;
    CRect r(x - h, top + 5, x - 2, top + 5 + h);
    if (r.Width() > 0 && r.Height() > 0)
        dc->InvertRect(&r);
}

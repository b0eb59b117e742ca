/*
 * Draws the measurement's arrow with centred text, and highlights a selected one except in print.
 */
#include "editing/WaveMeasure.h"

#include "platform/gfx/DC.h"

void CWaveMeasure::Draw(CDC* dc, BOOL flag)
{
    if (!dc)
        return;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextAlign(TA_CENTER);
    DrawArrow(dc, GetText());
    if (flag && IsSelected() && !dc->IsPrinting())
        DrawHighlight(dc);
}

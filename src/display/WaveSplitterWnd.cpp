/*
 * Reports each wheel message as unhandled by returning FALSE.
 */
#include "display/WaveSplitterWnd.h"

BOOL CWaveSplitterWnd::OnMouseWheel(UINT, short, CPoint)
{
    return FALSE;
}

/*
 * Opens a multi-line edit box over a text annotation and, when the edit ends, writes changed text
 * back, marks the document modified and repaints the window.
 */
#include "document/WaveGroup.h" // before Qt headers

#include "editing/WaveAnnotationEditor.h"

#include "base/WaveAccessor.h"
#include "display/DisplayAccess.h"
#include "display/WaveWindow.h"
#include "document/WaveDoc.h"
#include "platform/gfx/DC.h"

CWaveAnnotationEditor::CWaveAnnotationEditor(IWaveAccessor* accessor) : CWaveLabel(accessor)
{
    SetMultiLine(true);
}

void CWaveAnnotationEditor::Start(CWaveWindow* window, SWaveAnnotation* target, const CRect& box)
{
    if (!window || !target)
        return;
    m_target = target;
    SetFont(NWave::Display::Font(m_accessor));
    SetText(target->text);
    SetBBox(box);
    CClientDC dc(window);
    window->OnPrepareDC(&dc);
    Edit(window, &dc, box.TopLeft());
}

void CWaveAnnotationEditor::OnEditDone(unsigned, unsigned)
{
    // Cleared first, so a second call for the same edit finds no target and writes nothing.
    SWaveAnnotation* target = std::exchange(m_target, nullptr);
    CWaveDoc* doc = m_accessor ? m_accessor->getDocument() : nullptr;
    CWaveGroup* g = doc ? doc->group() : nullptr;
    // The annotation may have gone while the box was open.
    if (!g || !target || !g->annotations().contains(target) || target->text == GetText())
        return;
    // Must come before the assignment below, while the annotation still holds its old text.
    if (g->undo().recording())
        g->undo().recordLabelEditBefore();
    target->text = GetText();
    doc->setModified(true);
    if (CWaveWindow* w = m_accessor->getWaveWindow())
        w->Invalidate(TRUE);
}

// Typing a text annotation's words in place: the box opens over the
// annotation and the text goes back into it when the edit ends.
#pragma once

#include "editing/WaveLabel.h"

struct SWaveAnnotation;
class CWaveWindow;

class CWaveAnnotationEditor : public CWaveLabel
{
  public:
    explicit CWaveAnnotationEditor(IWaveAccessor* accessor);

    void Start(CWaveWindow* window, SWaveAnnotation* target, const CRect& box);
    void OnEditDone(unsigned nChar, unsigned nFlags) override;
    void Forget() { m_target = nullptr; }

  private:
    SWaveAnnotation* m_target = nullptr;
};

// Creating a generator on the selected signal, editing one through its
// type's dialog, and editing the generator region under the mouse.
#pragma once

#include "document/WaveGeneratorEditor.h"

class CWaveDoc;
class CWaveGroup;
class IWaveAccessor;

class CWaveGenPlacement : public IWaveGeneratorEditor
{
  public:
    explicit CWaveGenPlacement(IWaveAccessor* accessor) : m_accessor(accessor) {}

    bool CreateGenerator(int type) override;
    bool EditGenerator(NSim::CStimGen* gen, int readOnly) override;
    bool EditGeneratorAt(CWaveSignal* painter, long time) override;

  private:
    CWaveDoc* Doc() const;
    CWaveGroup* Group() const;
    // Places generator id on the row at time t, with undo.
    void Place(CWaveSignal* painter, int id, long t);
    // After OK: the type's fields into gen.
    template <class Dialog, class Fill, class Store>
    bool RunDialog(NSim::CStimGen* gen, int readOnly, Fill fill, Store store);

    IWaveAccessor* m_accessor;
};

// What the document asks of generator placement and editing. The document
// owns one, installed by the editor instance, so that the document's
// generator commands do not reach up to the dialogs themselves.
#pragma once

class CWaveSignal;
namespace NSim {
class CStimGen;
}

class IWaveGeneratorEditor
{
  public:
    virtual ~IWaveGeneratorEditor() = default;
    // Creates a generator of type (0..12) on the first selected row.
    virtual bool CreateGenerator(int type) = 0;
    // Runs the type's dialog on gen and writes the fields back.
    virtual bool EditGenerator(NSim::CStimGen* gen, int readOnly) = 0;
    // The properties of the generator region of painter's signal in effect at time;
    // false when there is none or nothing changed.
    virtual bool EditGeneratorAt(CWaveSignal* painter, long time) = 0;
};

// Per-instance accessor: every object of an editor instance receives it when
// it is made and asks it for its siblings. There are no global pointers to
// instance objects.
//
// Namespaces: CWaveManager, CGlobals, CDialogWrapper and the published
// interface classes live in NWave; every other editor class (the document,
// the group, the panes, the painter, ...) is in the global namespace.
#pragma once

class CWaveController;
class CWaveView;
class CWaveRuler;
class CWaveDoc;
class CWaveFrame;
class CWaveNameView;
class CWaveWindow;
class CWaveSignalValue;
class CHolderView;

namespace NWave {
class CGlobals;
}

class IWaveAccessor
{
  public:
    virtual CWaveController* getController() = 0;
    virtual CWaveView* getView() = 0;
    virtual CWaveRuler* getRuler() = 0;
    virtual CWaveDoc* getDocument() = 0;
    virtual CWaveFrame* getFrame() = 0;
    virtual NWave::CGlobals* getGlobals() = 0;
    // The pane getters answer null until the views exist.
    virtual CWaveNameView* getNameView() = 0;
    virtual CWaveWindow* getWaveWindow() = 0;
    virtual CWaveSignalValue* getValueView() = 0;
    virtual CHolderView* getHolderView() = 0;
    virtual ~IWaveAccessor() = default;
};

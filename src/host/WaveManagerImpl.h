// The implementation object of one editor instance: makes and owns the
// instance's objects and is their accessor.
#pragma once

#include <memory>

#include "base/WaveAccessor.h"
#include "host/WaveManager.h"

class CWnd;
struct CCreateContext;

namespace NWave {

class CUpdate;

// Hidden: only the facade itself is exported.
class __attribute__((visibility("hidden"))) CWaveManager::CImpl : public IWaveAccessor
{
  public:
    CImpl();
    ~CImpl() override;
    CImpl(const CImpl&) = delete;
    CImpl& operator=(const CImpl&) = delete;

    CWaveController* getController() override { return controller; }
    CWaveView* getView() override { return view; }
    CWaveRuler* getRuler() override;
    CWaveDoc* getDocument() override { return document; }
    CWaveFrame* getFrame() override { return frame; }
    CGlobals* getGlobals() override { return globals; }
    CWaveNameView* getNameView() override;
    CWaveWindow* getWaveWindow() override;
    CWaveSignalValue* getValueView() override;
    CHolderView* getHolderView() override;

    // The root window made inside a Qt host widget (see createView(QWidget*)).
    CWnd* hostRoot() const { return root.get(); }
    QWidget* createInWidget(QWidget* parent);

    CWaveController* controller = nullptr;
    CWaveDoc* document = nullptr;
    CWaveFrame* frame = nullptr;
    CWaveView* view = nullptr;
    CGlobals* globals = nullptr;
    CUpdate* updateListener = nullptr;

  private:
    std::unique_ptr<CWnd> root;
};

} // namespace NWave

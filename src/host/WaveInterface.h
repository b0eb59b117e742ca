// The interface the editor publishes to other host components under
// "IWaveInterface": through it they tell every open editor instance that the
// data behind it may have changed.
#pragma once

#include <vector>

#include "nhdl/InterfaceManager.h"

class IWaveAccessor;

namespace NWave {

inline constexpr const char* kWaveInterfaceName = "IWaveInterface";

class IInternalInterface
{
  public:
    virtual ~IInternalInterface() = default;
};

class IUpdate : public IInternalInterface
{
  public:
    virtual void update() = 0;
};

class IInterface : public Qorv::Interface, public IUpdate
{
  public:
    virtual void addListener(IUpdate* listener) = 0;
    virtual void removeListener(IUpdate* listener) = 0;
    // Calls update() of every listener (over a copy of the list).
    void notifyListeners() { update(); }
};

class CInterface : public IInterface
{
  public:
    std::string getDescription() const override { return {}; }
    void addListener(IUpdate* listener) override;
    void removeListener(IUpdate* listener) override;
    void update() override;
    std::size_t listenerCount() const { return m_listeners.size(); }

  private:
    std::vector<IUpdate*> m_listeners;
};

// One per editor instance: refreshes that instance's data and display.
class CUpdate : public IUpdate
{
  public:
    explicit CUpdate(IWaveAccessor* accessor) : m_accessor(accessor) {}
    void update() override;

  private:
    IWaveAccessor* m_accessor;
};

class CInterfaceFactory : public Qorv::InterfaceFactory
{
  public:
    CInterfaceFactory();
    ~CInterfaceFactory() override;
    Qorv::Interface* createInterface() override;
    void release(Qorv::Interface* object) override;
};

// The published object as the editor's own code reaches it (through the
// registered factory).
IInterface* acquireWaveInterface();
void releaseWaveInterface(IInterface* object);

} // namespace NWave

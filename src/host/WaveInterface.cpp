#include "host/WaveInterface.h"
#include "document/WaveGroup.h" // before Qt headers: Qt defines "signals"

#include <algorithm>
#include <mutex>

#include "base/WaveAccessor.h"
#include "display/WaveWindow.h"

namespace NWave {

void CInterface::addListener(IUpdate* listener)
{
    m_listeners.push_back(listener);
}

void CInterface::removeListener(IUpdate* listener)
{
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it != m_listeners.end())
        m_listeners.erase(it);
}

void CInterface::update()
{
    // Walk a copy: listeners may come and go while being told.
    std::vector<IUpdate*> copy;
    copy.reserve(m_listeners.size());
    for (IUpdate* l : m_listeners)
        if (dynamic_cast<IUpdate*>(static_cast<IInternalInterface*>(l)))
            copy.push_back(l);
    for (IUpdate* l : copy)
        l->update();
}

void CUpdate::update()
{
    CWaveWindow* window = m_accessor ? m_accessor->getWaveWindow() : nullptr;
    if (!window)
        return;
    CWaveGroup* group = window->GetGroup();
    if (!group)
        return;
    // Connected data is read whole when it is connected, so there is nothing
    // to re-read; the range reset below picks up the data's extent.
    group->SetTimeRange(0, 0);
    window->Relayout();
}

namespace {
std::once_flag g_once;
CInterface* g_interface = nullptr;
} // namespace

CInterfaceFactory::CInterfaceFactory()
{
    Qorv::InterfaceManager::instance().registerInterface(kWaveInterfaceName, this);
}

CInterfaceFactory::~CInterfaceFactory()
{
    Qorv::InterfaceManager::instance().unRegisterInterface(kWaveInterfaceName);
}

Qorv::Interface* CInterfaceFactory::createInterface()
{
    // Made once, never deleted: other components may hold it until exit.
    std::call_once(g_once, [] { g_interface = new CInterface; });
    return g_interface;
}

void CInterfaceFactory::release(Qorv::Interface*) {}

IInterface* acquireWaveInterface()
{
    Qorv::InterfaceFactory* f = Qorv::InterfaceManager::instance().findFactory(kWaveInterfaceName);
    return f ? dynamic_cast<IInterface*>(f->createInterface()) : nullptr;
}

void releaseWaveInterface(IInterface* object)
{
    if (Qorv::InterfaceFactory* f = Qorv::InterfaceManager::instance().findFactory(kWaveInterfaceName))
        f->release(object);
}

} // namespace NWave

/*
 * Maps names to factories and forwards creation and release of interfaces to them. The map holds
 * plain pointers and owns nothing, so a factory must be unregistered before it is destroyed.
 */
#include "nhdl/InterfaceManager.h"

namespace Qorv {

InterfaceFactory::~InterfaceFactory() = default;

InterfaceManager& InterfaceManager::instance()
{
    // Never destroyed: factories that are static objects of other libraries
    // unregister from their destructors, in whatever order those run.
    static InterfaceManager* manager = new InterfaceManager;
    return *manager;
}

bool InterfaceManager::registerInterface(const std::string& name, InterfaceFactory* factory)
{
    if (name.empty() || !factory)
        return false;
    // emplace leaves an existing entry alone, so the first factory under a name stays until it is
    // unregistered.
    return m_factories.emplace(name, factory).second;
}

bool InterfaceManager::unRegisterInterface(const std::string& name)
{
    return m_factories.erase(name) > 0;
}

bool InterfaceManager::isRegistered(const std::string& name) const
{
    return m_factories.count(name) > 0;
}

InterfaceFactory* InterfaceManager::findFactory(const std::string& name) const
{
    auto it = m_factories.find(name);
    return it == m_factories.end() ? nullptr : it->second;
}

std::vector<std::string> InterfaceManager::registeredNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, factory] : m_factories)
        names.push_back(name);
    return names;
}

Interface* InterfaceManager::createInterface(const std::string& name)
{
    InterfaceFactory* f = findFactory(name);
    return f ? f->createInterface() : nullptr;
}

void InterfaceManager::releaseInterface(const std::string& name, Interface* object)
{
    // The factory is looked up afresh, so it must still be registered under the name the object
    // was created with.
    if (InterfaceFactory* f = findFactory(name))
        f->release(object);
}

} // namespace Qorv

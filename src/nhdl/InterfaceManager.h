// The host's interface manager: components publish interfaces under a name
// through a factory; others look the factory up by that name.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Qorv {

class Interface
{
  public:
    // Identification text of the interface; empty unless an implementation says more.
    virtual std::string getDescription() const { return {}; }
    virtual ~Interface() = default;
};

class InterfaceFactory
{
  public:
    virtual ~InterfaceFactory();
    virtual Interface* createInterface() = 0;
    // Takes back an object obtained from createInterface.
    virtual void release(Interface* object) = 0;
};

class InterfaceManager
{
  public:
    // The process-wide manager; lives until the process ends, so factories
    // that are static objects may unregister from their destructors.
    static InterfaceManager& instance();

    // false when the name is empty, the factory null or the name already taken.
    bool registerInterface(const std::string& name, InterfaceFactory* factory);
    // false when the name was not registered.
    bool unRegisterInterface(const std::string& name);
    bool isRegistered(const std::string& name) const;
    InterfaceFactory* findFactory(const std::string& name) const;
    std::vector<std::string> registeredNames() const;

    // Shortcuts through the named factory; null/no-op when it is not registered.
    Interface* createInterface(const std::string& name);
    void releaseInterface(const std::string& name, Interface* object);

    InterfaceManager() = default;
    InterfaceManager(const InterfaceManager&) = delete;
    InterfaceManager& operator=(const InterfaceManager&) = delete;

  private:
    std::map<std::string, InterfaceFactory*> m_factories;
};

// Listener list with the notification rules interfaces need: duplicates
// allowed, removal takes the first equal entry, and notification walks a copy
// so listeners added or removed meanwhile do not disturb it. Not owning.
template <class T> class ListenerList
{
  public:
    void add(T* listener) { m_list.push_back(listener); }
    bool remove(T* listener)
    {
        auto it = std::find(m_list.begin(), m_list.end(), listener);
        if (it == m_list.end())
            return false;
        m_list.erase(it);
        return true;
    }
    std::vector<T*> snapshot() const { return m_list; }
    std::size_t size() const { return m_list.size(); }
    bool empty() const { return m_list.empty(); }
    template <class Fn> void notify(Fn&& fn) const
    {
        const std::vector<T*> copy = m_list;
        for (T* l : copy)
            fn(l);
    }

  private:
    std::vector<T*> m_list;
};

} // namespace Qorv

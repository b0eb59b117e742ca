// Int handles for objects that the free functions of the library take.
// Handles start at 1 and are never reused within a process, so a stale
// handle finds nothing rather than another object. Handle 0 is never given.
#pragma once

#include <map>
#include <vector>

namespace NSim {

class CHandleMap
{
  public:
    // The handle of p (the same one when p is already registered); 0 for null.
    int Set(void* p);
    void* Retrieve(int handle) const;
    template <class T> T* Get(int handle) const { return static_cast<T*>(Retrieve(handle)); }
    int Find(const void* p) const; // 0 when not registered
    void Remove(int handle);
    void RemovePointer(const void* p);
    std::vector<int> Handles() const; // ascending
    int Count() const { return static_cast<int>(m_objects.size()); }

  private:
    std::map<int, void*> m_objects;
    int m_next = 1;
};

// CSdsGroup*, CSignal* and CSdsFile* respectively.
extern CHandleMap g_groupMap;
extern CHandleMap g_signalMap;
extern CHandleMap g_dataMap;

} // namespace NSim

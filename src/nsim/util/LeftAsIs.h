// An allocator whose containers leave new elements as they are (resize()
// does not zero them): for buffers sized for the worst case and filled as
// they go, where zeroing first would double the memory written.
#pragma once

#include <memory>
#include <new>
#include <utility>

namespace NSim {

template <class T> struct LeftAsIs : std::allocator<T>
{
    template <class U> struct rebind
    {
        using other = LeftAsIs<U>;
    };
    LeftAsIs() = default;
    template <class U> LeftAsIs(const LeftAsIs<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... A> void construct(U* p, A&&... a)
    {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
};

} // namespace NSim

// An allocator whose containers leave new elements as they are (resize()
// does not zero them): for buffers sized for the worst case and filled as
// they go, where zeroing first would double the memory written.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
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

// A vector with such an allocator moves its elements one at a time when it
// grows (the library takes the memmove path for std::allocator only): for
// bytes, a byte a time. These move them in one copy instead.
// v's elements moved in one copy to room for cap elements (cap >= size).
template <class V> void MoveAsIs(V& v, std::size_t cap)
{
    using T = typename V::value_type;
    static_assert(std::is_trivially_copyable_v<T>);
    V w;
    if (cap) {
        w.reserve(cap);
        w.resize(v.size()); // (left as is: overwritten next)
        if (!v.empty())
            std::memcpy(w.data(), v.data(), v.size() * sizeof(T));
    }
    v.swap(w);
}

// Room for cap elements at least (reserve).
template <class V> void ReserveAsIs(V& v, std::size_t cap)
{
    if (cap <= v.capacity())
        return;
    if constexpr (std::is_same_v<typename V::allocator_type, std::allocator<typename V::value_type>>)
        v.reserve(cap); // (moved in one go already)
    else
        MoveAsIs(v, cap);
}

// Capacity cut to the size (shrink_to_fit).
template <class V> void ShrinkAsIs(V& v)
{
    if (v.capacity() == v.size())
        return;
    if constexpr (std::is_same_v<typename V::allocator_type, std::allocator<typename V::value_type>>)
        v.shrink_to_fit();
    else
        MoveAsIs(v, v.size());
}

} // namespace NSim

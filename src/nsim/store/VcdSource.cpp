// Where the reader's bytes come from: a file read piece by piece with pread,
// and the buffers that hold the pieces.
#include "nsim/store/VcdParts.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace NSim::VcdDetail {

void Source::Buffer::Release()
{
    if (mapped)
        ::munmap(data, cap);
    else
        delete[] data;
    data = nullptr;
    cap = 0;
    mapped = false;
}

void Source::Buffer::Reserve(std::size_t len)
{
    if (cap >= len)
        return;
    Release();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (len >= (2u << 20)) {
        const std::size_t huge = 2u << 20;
        const std::size_t size = (len + huge - 1) / huge * huge;
        void* m = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED)
            throw std::bad_alloc();
        ::madvise(m, size, MADV_HUGEPAGE);
        data = static_cast<char*>(m);
        cap = size;
        mapped = true;
        return;
    }
#endif
    data = new char[len];
    cap = len;
}

namespace {
constexpr std::size_t kHuge = 2u << 20;
// Smaller rooms are few pages anyway, and a huge page is cleared whole when
// first touched: a little file's read would clear megabytes it never uses.
constexpr std::size_t kHugeRoom = 4u << 20;
} // namespace

void* HugeRoomAlloc(std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= kHugeRoom) {
        const std::size_t size = (bytes + kHuge - 1) / kHuge * kHuge;
        void* m = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED)
            throw std::bad_alloc();
        ::madvise(m, size, MADV_HUGEPAGE);
        return m;
    }
#endif
    return ::operator new(bytes);
}

void HugeRoomFree(void* p, std::size_t bytes) noexcept
{
    if (!p)
        return;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= kHugeRoom) {
        ::munmap(p, (bytes + kHuge - 1) / kHuge * kHuge);
        return;
    }
#endif
    ::operator delete(p);
}

const char* Source::Get(std::size_t off, std::size_t len, Buffer& buf) const
{
    if (mem)
        return mem + off;
    buf.Reserve(len);
    std::size_t got = 0;
    while (got < len) {
        const ssize_t n = ::pread(fd, buf.data + got, len - got, static_cast<off_t>(off + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return nullptr;
        got += static_cast<std::size_t>(n);
    }
    return buf.data;
}

std::size_t Source::NextSplit(std::size_t from, SplitKind& kind) const
{
    Buffer buf;
    // A time line is rarely far: look in a small window first, then in ever
    // larger ones. What is looked at here is read again with the chunk it
    // ends, so little is read past the split.
    std::size_t window = 512;
    bool prevNl = false;
    std::size_t lastLine = 0; // start of the last line seen, 0: none
    const std::size_t limit = std::min(size, from + kMaxLine);
    for (std::size_t pos = from; pos < limit;) {
        const std::size_t len = std::min(window, limit - pos);
        const char* d = Get(pos, len, buf);
        if (!d)
            break;
        if (prevNl) {
            if (d[0] == '#') {
                kind = SplitKind::TimeLine;
                return pos;
            }
            lastLine = pos;
        }
        // From line end to line end (memchr: fast over long lines).
        for (const char* q = d; (q = static_cast<const char*>(std::memchr(q, '\n', len - (q - d))));) {
            ++q;
            if (q == d + len)
                break;
            if (*q == '#') {
                kind = SplitKind::TimeLine;
                return pos + static_cast<std::size_t>(q - d);
            }
            lastLine = pos + static_cast<std::size_t>(q - d);
        }
        prevNl = d[len - 1] == '\n';
        pos += len;
        window = std::min<std::size_t>(window * 2, 1u << 20);
    }
    if (limit == size) {
        kind = SplitKind::TimeLine;
        return size;
    }
    kind = lastLine ? SplitKind::LineStart : SplitKind::MidLine;
    return lastLine ? lastLine : limit;
}

// The room just reserved for the stores is mostly in the heap: there it is
// filled on huge pages where the system offers them (transparent huge pages
// on request), one fault per 2 MB instead of one per 4 KB page, which a
// virtual machine pays dearly for. Only a hint: nothing changes if refused.
void AdviseHugeHeap()
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Called for every piece; the heap's end tells whether there is anything new.
    static std::atomic<void*> advisedTo{nullptr};
    void* const top = ::sbrk(0);
    if (top == advisedTo.exchange(top, std::memory_order_relaxed))
        return;
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    std::string maps;
    char buf[16384];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        maps.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    const std::size_t at = maps.find("[heap]");
    if (at == std::string::npos)
        return;
    const std::size_t line = maps.rfind('\n', at);
    const char* p = maps.c_str() + (line == std::string::npos ? 0 : line + 1);
    char* q = nullptr;
    const std::uintptr_t lo = std::strtoull(p, &q, 16);
    if (!q || *q != '-')
        return;
    const std::uintptr_t hi = std::strtoull(q + 1, nullptr, 16);
    if (hi > lo)
        ::madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_HUGEPAGE);
#endif
}

} // namespace NSim::VcdDetail

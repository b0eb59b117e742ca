#include "nsim/store/ChangeStore.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace NSim {

namespace {

// Changes per block: a time look-up scans at most this many deltas.
constexpr std::size_t kBlock = 64;

constexpr char kCodeChar[16] = {'0', '1', 'x', 'z', 'u', 'w', 'l', 'h', '-', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};

struct CodeTable
{
    std::uint8_t code[256];
    constexpr CodeTable() : code()
    {
        for (int i = 0; i < 256; ++i)
            code[i] = 2;
        const char* lower = "01xzuwlh-";
        const char* upper = "01XZUWLH-";
        for (int i = 0; i < 9; ++i) {
            code[static_cast<unsigned char>(lower[i])] = static_cast<std::uint8_t>(i);
            code[static_cast<unsigned char>(upper[i])] = static_cast<std::uint8_t>(i);
        }
    }
};
constexpr CodeTable kCodes;

inline std::uint8_t CharCode(char c)
{
    return kCodes.code[static_cast<unsigned char>(c)];
}

inline void PutVarint(std::vector<std::uint8_t>& v, std::uint32_t x)
{
    while (x >= 0x80) {
        v.push_back(static_cast<std::uint8_t>(x | 0x80));
        x >>= 7;
    }
    v.push_back(static_cast<std::uint8_t>(x));
}

inline SimTime AddDelta(SimTime t, std::uint32_t d)
{
    return static_cast<SimTime>(static_cast<std::uint32_t>(t) + d);
}

inline std::uint32_t GetVarint(const std::uint8_t* p, std::size_t& off)
{
    std::uint32_t x = 0;
    int shift = 0;
    for (;;) {
        const std::uint8_t b = p[off++];
        x |= static_cast<std::uint32_t>(b & 0x7F) << shift;
        if (!(b & 0x80))
            return x;
        shift += 7;
    }
}

std::uint32_t StrideBits(EValueKind kind, std::uint32_t width, std::uint32_t bpb)
{
    if (kind == EValueKind::Event)
        return 0;
    if (kind == EValueKind::Real)
        return 64;
    const std::uint64_t bits = static_cast<std::uint64_t>(width) * bpb;
    if (bits <= 2)
        return 2;
    if (bits <= 4)
        return 4;
    return static_cast<std::uint32_t>((bits + 7) / 8 * 8);
}

} // namespace

struct Block
{
    std::size_t first;   // index of the block's first change
    std::size_t timeOff; // offset of its first delta in the time stream
    std::size_t valOff;  // byte offset of its first value
    SimTime base;        // time of its first change (no delta stored)
};

struct CChangeStore::Impl
{
    EValueKind kind = EValueKind::Logic;
    std::uint32_t width = 1;
    std::uint32_t bpb = 2;    // bits per value bit: 2 for 0 1 x z, 4 with the other five
    std::uint32_t stride = 2; // bits per value slot
    std::size_t count = 0;
    SimTime lastTime = 0;
    std::size_t lastTimeStart = 0; // offset where the last change's delta starts
    std::vector<Block> blocks;
    std::vector<std::uint8_t> times;
    std::vector<std::uint8_t> vals;
    std::vector<std::uint8_t> scratch; // the value being appended, encoded at bit 0

    std::size_t BlockOf(std::size_t i) const
    {
        auto it = std::upper_bound(blocks.begin(), blocks.end(), i,
                                   [](std::size_t v, const Block& b) { return v < b.first; });
        return static_cast<std::size_t>(it - blocks.begin()) - 1;
    }
    std::size_t BlockEnd(std::size_t b) const { return b + 1 < blocks.size() ? blocks[b + 1].first : count; }

    std::size_t SlotBytes() const { return stride >= 8 ? stride / 8 : 1; }
    std::size_t BlockValueBytes(std::size_t n) const { return (n * stride + 7) / 8; }

    // Bit position of slot k of block b.
    std::size_t SlotPos(std::size_t b, std::size_t k) const { return blocks[b].valOff * 8 + k * stride; }

    unsigned CodeAt(std::size_t pos, std::uint32_t bit) const
    {
        const std::size_t p = pos + static_cast<std::size_t>(bit) * bpb;
        return (vals[p >> 3] >> (p & 7)) & ((1u << bpb) - 1);
    }

    bool SlotEquals(std::size_t pos, const std::uint8_t* enc) const
    {
        if (stride == 0)
            return true;
        if (stride < 8) {
            const unsigned mask = (1u << stride) - 1;
            return ((vals[pos >> 3] >> (pos & 7)) & mask) == (enc[0] & mask);
        }
        return std::memcmp(vals.data() + pos / 8, enc, stride / 8) == 0;
    }

    void WriteSlot(std::size_t pos, const std::uint8_t* enc)
    {
        if (stride == 0)
            return;
        if (stride < 8) {
            const unsigned mask = ((1u << stride) - 1) << (pos & 7);
            std::uint8_t& b = vals[pos >> 3];
            b = static_cast<std::uint8_t>((b & ~mask) | ((enc[0] << (pos & 7)) & mask));
            return;
        }
        std::memcpy(vals.data() + pos / 8, enc, stride / 8);
    }

    void ReadSlot(std::size_t pos, std::uint8_t* enc) const
    {
        if (stride == 0)
            return;
        if (stride < 8) {
            enc[0] = static_cast<std::uint8_t>((vals[pos >> 3] >> (pos & 7)) & ((1u << stride) - 1));
            return;
        }
        std::memcpy(enc, vals.data() + pos / 8, stride / 8);
    }

    SimTime TimeOf(std::size_t i, std::size_t b) const
    {
        SimTime t = blocks[b].base;
        std::size_t off = blocks[b].timeOff;
        for (std::size_t k = blocks[b].first; k < i; ++k)
            t = AddDelta(t, GetVarint(times.data(), off));
        return t;
    }

    // Re-packs every value at four bits a bit once a value needs U W L H or -.
    void Widen()
    {
        if (kind != EValueKind::Logic || bpb == 4)
            return;
        const std::uint32_t oldStride = stride;
        std::vector<std::uint8_t> old;
        old.swap(vals);
        const std::uint32_t newStride = StrideBits(kind, width, 4);
        std::vector<std::uint8_t> next;
        std::size_t total = 0;
        for (std::size_t b = 0; b < blocks.size(); ++b)
            total += (( BlockEnd(b) - blocks[b].first) * newStride + 7) / 8;
        next.assign(total, 0);
        std::size_t off = 0;
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            const std::size_t n = BlockEnd(b) - blocks[b].first;
            const std::size_t oldOff = blocks[b].valOff;
            blocks[b].valOff = off;
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t src = oldOff * 8 + k * oldStride;
                const std::size_t dst = off * 8 + k * newStride;
                for (std::uint32_t j = 0; j < width; ++j) {
                    const std::size_t sp = src + j * 2;
                    const unsigned c = (old[sp >> 3] >> (sp & 7)) & 3u;
                    const std::size_t dp = dst + j * 4;
                    next[dp >> 3] = static_cast<std::uint8_t>(next[dp >> 3] | (c << (dp & 7)));
                }
            }
            off += (n * newStride + 7) / 8;
        }
        vals.swap(next);
        bpb = 4;
        stride = newStride;
        scratch.assign(SlotBytes(), 0);
    }

    void Encode(std::string_view bits)
    {
        const std::size_t len = bits.size();
        if (bpb == 2) {
            for (char c : bits)
                if (CharCode(c) > 3) {
                    Widen();
                    break;
                }
        }
        std::uint8_t pad = 0;
        if (len > 0) {
            const std::uint8_t first = CharCode(bits[0]);
            if (first == 2 || first == 3)
                pad = first;
        }
        std::fill(scratch.begin(), scratch.end(), 0);
        for (std::uint32_t j = 0; j < width; ++j) {
            const std::uint8_t c = j < len ? CharCode(bits[len - 1 - j]) : pad;
            const std::size_t p = static_cast<std::size_t>(j) * bpb;
            scratch[p >> 3] = static_cast<std::uint8_t>(scratch[p >> 3] | (c << (p & 7)));
        }
    }

    void Push(SimTime t)
    {
        if (count == 0 || count - blocks.back().first == kBlock) {
            blocks.push_back(Block{count, times.size(), vals.size(), t});
            lastTimeStart = times.size();
        } else {
            lastTimeStart = times.size();
            PutVarint(times, static_cast<std::uint32_t>(t) - static_cast<std::uint32_t>(lastTime));
        }
        const Block& b = blocks.back();
        const std::size_t k = count - b.first;
        vals.resize(b.valOff + BlockValueBytes(k + 1), 0);
        WriteSlot(b.valOff * 8 + k * stride, scratch.data());
        lastTime = t;
        ++count;
    }

    void Pop()
    {
        const std::size_t b = blocks.size() - 1;
        const std::size_t k = count - 1 - blocks[b].first;
        --count;
        if (k == 0) {
            times.resize(blocks[b].timeOff);
            vals.resize(blocks[b].valOff);
            blocks.pop_back();
        } else {
            std::size_t off = lastTimeStart;
            lastTime = static_cast<SimTime>(static_cast<std::uint32_t>(lastTime) - GetVarint(times.data(), off));
            times.resize(lastTimeStart);
            const std::vector<std::uint8_t> zero(SlotBytes(), 0);
            WriteSlot(blocks[b].valOff * 8 + k * stride, zero.data());
            vals.resize(blocks[b].valOff + BlockValueBytes(k));
            std::size_t s = times.size();
            if (k - 1 > 0) {
                s = times.size() - 1;
                while (s > blocks[b].timeOff && (times[s - 1] & 0x80))
                    --s;
            } else {
                s = blocks[b].timeOff;
            }
            lastTimeStart = s;
            return;
        }
        if (count == 0) {
            lastTime = 0;
            lastTimeStart = 0;
            return;
        }
        const std::size_t pb = blocks.size() - 1;
        const std::size_t n = count - blocks[pb].first;
        SimTime t = blocks[pb].base;
        std::size_t off = blocks[pb].timeOff;
        std::size_t start = off;
        for (std::size_t i = 1; i < n; ++i) {
            start = off;
            t = AddDelta(t, GetVarint(times.data(), off));
        }
        lastTime = t;
        lastTimeStart = start;
    }

    // The encoded value sits in scratch.
    void AppendScratch(SimTime t)
    {
        if (count > 0 && t < lastTime)
            t = lastTime;
        if (count == 0) {
            Push(t);
            return;
        }
        const std::size_t lb = blocks.size() - 1;
        const std::size_t lastPos = SlotPos(lb, count - 1 - blocks[lb].first);
        if (t == lastTime) {
            if (kind == EValueKind::Event)
                return;
            WriteSlot(lastPos, scratch.data());
            if (count >= 2) {
                const std::size_t pb = BlockOf(count - 2);
                if (SlotEquals(SlotPos(pb, count - 2 - blocks[pb].first), scratch.data()))
                    Pop();
            }
            return;
        }
        if (kind != EValueKind::Event && SlotEquals(lastPos, scratch.data()))
            return;
        Push(t);
    }
};

const CChangeStore::Impl* CChangeStore::EmptyImpl()
{
    static const Impl empty;
    return &empty;
}

#define IMPL (m_impl ? *m_impl : *EmptyImpl())

CChangeStore::CChangeStore(EValueKind kind, std::uint32_t width) : m_impl(new Impl)
{
    m_impl->kind = kind;
    m_impl->width = kind == EValueKind::Logic ? std::max<std::uint32_t>(width, 1) : (kind == EValueKind::Real ? 64 : 1);
    m_impl->bpb = 2;
    m_impl->stride = StrideBits(kind, m_impl->width, 2);
    m_impl->scratch.assign(m_impl->SlotBytes(), 0);
}

CChangeStore::~CChangeStore()
{
    delete m_impl;
}

CChangeStore::CChangeStore(CChangeStore&& other) noexcept : m_impl(other.m_impl)
{
    other.m_impl = nullptr;
}

CChangeStore& CChangeStore::operator=(CChangeStore&& other) noexcept
{
    std::swap(m_impl, other.m_impl);
    return *this;
}

EValueKind CChangeStore::Kind() const
{
    return IMPL.kind;
}

std::uint32_t CChangeStore::Width() const
{
    return IMPL.width;
}

std::size_t CChangeStore::Count() const
{
    return IMPL.count;
}

bool CChangeStore::IsFourState() const
{
    return IMPL.bpb == 2;
}

void CChangeStore::Append(SimTime t, std::string_view bits)
{
    if (!m_impl)
        return;
    Impl& im = *m_impl;
    if (im.kind == EValueKind::Real) {
        double v = 0;
        std::string s(bits);
        std::sscanf(s.c_str(), "%lf", &v);
        AppendReal(t, v);
        return;
    }
    if (im.kind == EValueKind::Logic)
        im.Encode(bits);
    im.AppendScratch(t);
}

void CChangeStore::AppendReal(SimTime t, double v)
{
    if (!m_impl || m_impl->kind != EValueKind::Real)
        return;
    std::memcpy(m_impl->scratch.data(), &v, sizeof v);
    m_impl->AppendScratch(t);
}

void CChangeStore::AppendStore(CChangeStore&& other)
{
    if (!m_impl || !other.m_impl || other.m_impl->count == 0)
        return;
    Impl& a = *m_impl;
    Impl& o = *other.m_impl;
    if (a.kind != o.kind || a.width != o.width)
        return;
    if (o.bpb > a.bpb)
        a.Widen();
    else if (a.bpb > o.bpb)
        o.Widen();

    // The first block goes through the append rules (it may repeat or replace
    // this store's last change); the rest is copied block by block.
    const std::size_t firstEnd = o.BlockEnd(0);
    {
        SimTime t = o.blocks[0].base;
        std::size_t off = o.blocks[0].timeOff;
        for (std::size_t i = 0; i < firstEnd; ++i) {
            if (i > 0)
                t = AddDelta(t, GetVarint(o.times.data(), off));
            o.ReadSlot(o.SlotPos(0, i), a.scratch.data());
            a.AppendScratch(t);
        }
    }
    if (o.blocks.size() > 1) {
        const Block& from = o.blocks[1];
        const std::size_t dIndex = a.count - from.first;
        const std::size_t dTime = a.times.size() - from.timeOff;
        const std::size_t dVal = a.vals.size() - from.valOff;
        a.blocks.reserve(a.blocks.size() + o.blocks.size() - 1);
        for (std::size_t b = 1; b < o.blocks.size(); ++b) {
            Block nb = o.blocks[b];
            nb.first += dIndex;
            nb.timeOff += dTime;
            nb.valOff += dVal;
            a.blocks.push_back(nb);
        }
        a.times.insert(a.times.end(), o.times.begin() + static_cast<std::ptrdiff_t>(from.timeOff), o.times.end());
        a.vals.insert(a.vals.end(), o.vals.begin() + static_cast<std::ptrdiff_t>(from.valOff), o.vals.end());
        a.count += o.count - from.first;
        a.lastTime = o.lastTime;
        a.lastTimeStart = o.lastTimeStart + dTime;
    }
    Impl fresh;
    fresh.kind = o.kind;
    fresh.width = o.width;
    fresh.bpb = 2;
    fresh.stride = StrideBits(o.kind, o.width, 2);
    fresh.scratch.assign(fresh.SlotBytes(), 0);
    o = std::move(fresh);
}

void CChangeStore::Seal()
{
    if (!m_impl)
        return;
    m_impl->blocks.shrink_to_fit();
    m_impl->times.shrink_to_fit();
    m_impl->vals.shrink_to_fit();
}

SimTime CChangeStore::TimeAt(std::size_t i) const
{
    const Impl& im = IMPL;
    if (i >= im.count)
        return im.count ? im.lastTime : 0;
    return im.TimeOf(i, im.BlockOf(i));
}

void CChangeStore::ValueAt(std::size_t i, std::string& out) const
{
    const Impl& im = IMPL;
    out.clear();
    if (i >= im.count)
        return;
    switch (im.kind) {
    case EValueKind::Event:
        out.push_back('1');
        return;
    case EValueKind::Real: {
        char buf[40];
        const int n = std::snprintf(buf, sizeof buf, "%.17g", RealAt(i));
        out.append(buf, static_cast<std::size_t>(n > 0 ? n : 0));
        return;
    }
    case EValueKind::Logic:
        break;
    }
    const std::size_t b = im.BlockOf(i);
    const std::size_t pos = im.SlotPos(b, i - im.blocks[b].first);
    out.resize(im.width);
    for (std::uint32_t j = 0; j < im.width; ++j)
        out[im.width - 1 - j] = kCodeChar[im.CodeAt(pos, j)];
}

double CChangeStore::RealAt(std::size_t i) const
{
    const Impl& im = IMPL;
    if (i >= im.count || im.kind != EValueKind::Real)
        return 0;
    const std::size_t b = im.BlockOf(i);
    double v;
    std::memcpy(&v, im.vals.data() + im.SlotPos(b, i - im.blocks[b].first) / 8, sizeof v);
    return v;
}

char CChangeStore::BitAt(std::size_t i, std::uint32_t bit) const
{
    const Impl& im = IMPL;
    if (i >= im.count)
        return 'x';
    if (im.kind == EValueKind::Event)
        return bit == 0 ? '1' : 'x';
    if (im.kind != EValueKind::Logic || bit >= im.width)
        return 'x';
    const std::size_t b = im.BlockOf(i);
    return kCodeChar[im.CodeAt(im.SlotPos(b, i - im.blocks[b].first), bit)];
}

SimTime CChangeStore::LastTime() const
{
    const Impl& im = IMPL;
    return im.count ? im.lastTime : 0;
}

std::size_t CChangeStore::LowerBound(SimTime t) const
{
    const Impl& im = IMPL;
    if (im.count == 0)
        return 0;
    auto it = std::partition_point(im.blocks.begin(), im.blocks.end(), [t](const Block& b) { return b.base < t; });
    const std::size_t bi = static_cast<std::size_t>(it - im.blocks.begin());
    if (bi == 0)
        return 0;
    const std::size_t b = bi - 1;
    const std::size_t end = im.BlockEnd(b);
    SimTime cur = im.blocks[b].base;
    std::size_t off = im.blocks[b].timeOff;
    for (std::size_t i = im.blocks[b].first + 1; i < end; ++i) {
        cur = AddDelta(cur, GetVarint(im.times.data(), off));
        if (cur >= t)
            return i;
    }
    return end;
}

std::size_t CChangeStore::IndexAt(SimTime t) const
{
    const Impl& im = IMPL;
    if (im.count == 0)
        return npos;
    auto it = std::partition_point(im.blocks.begin(), im.blocks.end(), [t](const Block& b) { return b.base <= t; });
    const std::size_t bi = static_cast<std::size_t>(it - im.blocks.begin());
    if (bi == 0)
        return npos;
    const std::size_t b = bi - 1;
    const std::size_t end = im.BlockEnd(b);
    SimTime cur = im.blocks[b].base;
    std::size_t off = im.blocks[b].timeOff;
    std::size_t i = im.blocks[b].first;
    for (; i + 1 < end; ++i) {
        std::size_t o2 = off;
        const SimTime next = AddDelta(cur, GetVarint(im.times.data(), o2));
        if (next > t)
            break;
        cur = next;
        off = o2;
    }
    return i;
}

std::size_t CChangeStore::MemoryBytes() const
{
    if (!m_impl)
        return sizeof(*this);
    const Impl& im = *m_impl;
    return sizeof(*this) + sizeof(Impl) + im.blocks.capacity() * sizeof(Block) + im.times.capacity() +
           im.vals.capacity() + im.scratch.capacity();
}

// --- Cursor ---------------------------------------------------------------

CChangeStore::Cursor::Cursor(const CChangeStore* store) : m_store(store) {}

void CChangeStore::Cursor::Seek(std::size_t index)
{
    m_valid = false;
    m_index = index;
    if (!m_store)
        return;
    const Impl& im = m_store->m_impl ? *m_store->m_impl : *EmptyImpl();
    if (index >= im.count) {
        m_index = im.count;
        return;
    }
    m_block = im.BlockOf(index);
    const Block& b = im.blocks[m_block];
    m_time = b.base;
    m_off = b.timeOff;
    for (std::size_t k = b.first; k < index; ++k)
        m_time = AddDelta(m_time, GetVarint(im.times.data(), m_off));
    m_valid = true;
}

void CChangeStore::Cursor::SeekTime(SimTime t)
{
    if (!m_store) {
        m_valid = false;
        return;
    }
    const std::size_t i = m_store->IndexAt(t);
    if (i == npos) {
        m_valid = false;
        m_index = 0;
        return;
    }
    Seek(i);
}

bool CChangeStore::Cursor::Valid() const
{
    return m_valid;
}

std::size_t CChangeStore::Cursor::Index() const
{
    return m_index;
}

SimTime CChangeStore::Cursor::Time() const
{
    return m_valid ? m_time : 0;
}

void CChangeStore::Cursor::Value(std::string& out) const
{
    out.clear();
    if (!m_valid)
        return;
    const Impl& im = *m_store->m_impl;
    if (im.kind != EValueKind::Logic) {
        m_store->ValueAt(m_index, out);
        return;
    }
    const std::size_t pos = im.SlotPos(m_block, m_index - im.blocks[m_block].first);
    out.resize(im.width);
    for (std::uint32_t j = 0; j < im.width; ++j)
        out[im.width - 1 - j] = kCodeChar[im.CodeAt(pos, j)];
}

double CChangeStore::Cursor::Real() const
{
    if (!m_valid)
        return 0;
    const Impl& im = *m_store->m_impl;
    if (im.kind != EValueKind::Real)
        return 0;
    double v;
    std::memcpy(&v, im.vals.data() + im.SlotPos(m_block, m_index - im.blocks[m_block].first) / 8, sizeof v);
    return v;
}

char CChangeStore::Cursor::Bit(std::uint32_t bit) const
{
    if (!m_valid)
        return 'x';
    const Impl& im = *m_store->m_impl;
    if (im.kind == EValueKind::Event)
        return bit == 0 ? '1' : 'x';
    if (im.kind != EValueKind::Logic || bit >= im.width)
        return 'x';
    return kCodeChar[im.CodeAt(im.SlotPos(m_block, m_index - im.blocks[m_block].first), bit)];
}

bool CChangeStore::Cursor::Next()
{
    if (!m_valid)
        return false;
    const Impl& im = *m_store->m_impl;
    if (m_index + 1 >= im.count) {
        m_index = im.count;
        m_valid = false;
        return false;
    }
    ++m_index;
    if (m_index == im.BlockEnd(m_block)) {
        ++m_block;
        m_time = im.blocks[m_block].base;
        m_off = im.blocks[m_block].timeOff;
    } else {
        m_time = AddDelta(m_time, GetVarint(im.times.data(), m_off));
    }
    return true;
}

bool CChangeStore::Cursor::Prev()
{
    if (!m_store)
        return false;
    const Impl& im = m_store->m_impl ? *m_store->m_impl : *EmptyImpl();
    if (!m_valid) {
        // Stepping back from past the end lands on the last change.
        if (m_index >= im.count && im.count > 0) {
            Seek(im.count - 1);
            return true;
        }
        return false;
    }
    if (m_index == 0) {
        m_valid = false;
        return false;
    }
    const Block& b = im.blocks[m_block];
    if (m_index == b.first) {
        Seek(m_index - 1); // one block scan, bounded by the block size
        return true;
    }
    std::size_t s = m_off - 1;
    while (s > b.timeOff && (im.times[s - 1] & 0x80))
        --s;
    std::size_t off = s;
    m_time = static_cast<SimTime>(static_cast<std::uint32_t>(m_time) - GetVarint(im.times.data(), off));
    m_off = s;
    --m_index;
    return true;
}

} // namespace NSim

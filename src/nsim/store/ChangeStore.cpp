#include "nsim/store/ChangeStore.h"

#include "nsim/util/Hot.h"
#include "nsim/util/LeftAsIs.h"
#include "nsim/util/NumberUtil.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace NSim {

namespace {

// Changes per block: a time look-up scans at most this many deltas.
constexpr std::size_t kBlock = 128;

constexpr char kCodeChar[16] = {'0', '1', 'x', 'z', 'u', 'w', 'l', 'h',
                                '-', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};

// Character -> state code; 0xFF for a character that is no state.
struct CodeTable
{
    std::uint8_t code[256];
    constexpr CodeTable() : code()
    {
        for (int i = 0; i < 256; ++i)
            code[i] = 0xFF;
        const char* lower = "01xzuwlh-";
        const char* upper = "01XZUWLH-";
        for (int i = 0; i < 9; ++i) {
            code[static_cast<unsigned char>(lower[i])] = static_cast<std::uint8_t>(i);
            code[static_cast<unsigned char>(upper[i])] = static_cast<std::uint8_t>(i);
        }
    }
};
constexpr CodeTable kCodes;

// Character -> state code | bits a value bit needs for it << 4; a character
// that is no state reads as x.
struct CodeNeedTable
{
    std::uint8_t v[256];
    constexpr CodeNeedTable() : v()
    {
        for (int i = 0; i < 256; ++i) {
            const unsigned code = kCodes.code[i] == 0xFF ? 2u : kCodes.code[i];
            const unsigned need = code <= 1 ? 1u : (code <= 3 ? 2u : 4u);
            v[i] = static_cast<std::uint8_t>(code | (need << 4));
        }
    }
};
constexpr CodeNeedTable kCodeNeed;

inline std::uint8_t RawCode(char c)
{
    return kCodes.code[static_cast<unsigned char>(c)];
}

// Streams the fast appends size for the worst case of a burst, write what
// they need and cut the rest. (A byte they move into is taken as empty; the
// general paths clear what they grow.)
using Bytes = std::vector<std::uint8_t, LeftAsIs<std::uint8_t>>;

// Grows a stream to n bytes by a quarter at a time, not the doubling of
// resize: the stores of a many-signal dump lie side by side in the heap, so
// their unused room is resident with their neighbours' pages.
template <class V> inline void GrowTo(V& v, std::size_t n)
{
    if (n > v.capacity())
        ReserveAsIs(v, std::max(n, v.capacity() + v.capacity() / 4));
    v.resize(n);
}

// An open block's deltas are whole 32-bit words (little-endian): written
// with one store, and read back without a branch when the block is packed.
inline void PutWord(Bytes& v, std::uint32_t x)
{
    const std::size_t at = v.size();
    GrowTo(v, at + 4);
    std::memcpy(v.data() + at, &x, sizeof x);
}

// A delta into room that has four bytes to spare past the end.
[[gnu::always_inline]] inline void PutDelta(std::uint8_t* T, std::size_t& tp, std::uint32_t d)
{
    std::memcpy(T + tp, &d, sizeof d);
    tp += 4;
}

inline std::uint32_t GetWord(const std::uint8_t* p, std::size_t& off)
{
    std::uint32_t x;
    std::memcpy(&x, p + off, sizeof x);
    off += 4;
    return x;
}

inline SimTime AddDelta(SimTime t, std::uint32_t d)
{
    return static_cast<SimTime>(static_cast<std::uint32_t>(t) + d);
}

// Eight characters that are all '0' or '1', most significant first, as one
// byte (the last character is bit 0); false for anything else.
inline bool Binary8(const unsigned char* s, std::uint8_t& out)
{
    std::uint64_t w;
    std::memcpy(&w, s, sizeof w);
    if ((w & 0xFEFEFEFEFEFEFEFEull) != 0x3030303030303030ull)
        return false;
    // Byte i (the character at s[i]) lands on bit 63 - i.
    out = static_cast<std::uint8_t>(((w & 0x0101010101010101ull) * 0x8040201008040201ull) >> 56);
    return true;
}

// Bits a value bit needs for a state code: 1 for 0 and 1, 2 with x and z, 4
// with u w l h and -.
inline std::uint32_t BitsFor(unsigned code)
{
    return code <= 1 ? 1 : (code <= 3 ? 2 : 4);
}

std::uint32_t StrideBits(EValueKind kind, std::uint32_t width, std::uint32_t bpb)
{
    if (kind == EValueKind::Event)
        return 0;
    if (kind == EValueKind::Real)
        return 64;
    const std::uint64_t bits = static_cast<std::uint64_t>(width) * bpb;
    if (bits <= 1)
        return 1;
    if (bits <= 2)
        return 2;
    if (bits <= 4)
        return 4;
    return static_cast<std::uint32_t>((bits + 7) / 8 * 8);
}

} // namespace

struct Block
{
    std::uint32_t first;       // index of the block's first change
    SimTime base;              // time of its first change (no delta stored)
    std::uint32_t step;        // packed: every delta is a multiple of it
    std::uint32_t timeOff;     // byte offset of its deltas in the time stream
    std::uint64_t valBit : 53; // bit offset of its first value (blocks joined
                               // from another store may start inside a byte)
    // Packing of this block's values: one x early in a dump then costs only
    // its own block, not the whole column.
    std::uint64_t bpb : 3;    // bits per value bit; 0: a closed block of 1-bit
                              // 0/1 values, which toggle from firstBit (no value bits)
    std::uint64_t packed : 1; // deltas as tw-bit fields (delta / step - 1), else words
    std::uint64_t tw : 6;
    std::uint64_t firstBit : 1;
};
static_assert(sizeof(Block) == 24);

// The block index grows by a quarter too: doubled, the indexes of a
// many-signal dump keep a third of their room unused at the peak.
struct BlockIndex : std::vector<Block>
{
    void push_back(const Block& b)
    {
        if (size() == capacity())
            reserve(capacity() < 8 ? capacity() * 2 + 2 : capacity() + capacity() / 4);
        std::vector<Block>::push_back(b);
    }
};

// Multiplicative inverse of an odd x modulo 2^32 (Newton's iteration):
// exact division and a divisibility test by one multiplication.
inline std::uint32_t InverseOdd(std::uint32_t x)
{
    std::uint32_t y = x; // right to 3 bits
    for (int i = 0; i < 4; ++i)
        y *= 2 - x * y;
    return y;
}

inline std::uint32_t Gcd(std::uint32_t a, std::uint32_t b)
{
    if (a == 0)
        return b;
    if (b == 0)
        return a;
    const int shift = __builtin_ctz(a | b);
    a >>= __builtin_ctz(a);
    do {
        b >>= __builtin_ctz(b);
        if (a > b)
            std::swap(a, b);
        b -= a;
    } while (b != 0);
    return a << shift;
}

// Up to 8 bytes at off as a little-endian word; bytes past size read as 0.
inline std::uint64_t Load64(const std::uint8_t* p, std::size_t off, std::size_t size)
{
    std::uint64_t w = 0;
    if (off + 8 <= size) [[likely]] {
        std::memcpy(&w, p + off, 8);
        return w;
    }
    for (std::size_t i = 0; off + i < size && i < 8; ++i)
        w |= static_cast<std::uint64_t>(p[off + i]) << (8 * i);
    return w;
}

// The delta of a packed block whose field starts at bit pos.
inline std::uint32_t PackedDelta(const std::uint8_t* p, std::size_t size, std::size_t pos, unsigned tw,
                                 std::uint32_t step)
{
    const std::uint64_t w = Load64(p, pos >> 3, size) >> (pos & 7);
    const std::uint32_t q = static_cast<std::uint32_t>(w & ((std::uint64_t{1} << tw) - 1));
    return (q + 1) * step;
}

// Copies one logic value of width bits from one packing to another; the
// destination bits must be clear.
inline void CopyCodes(const std::uint8_t* src, std::size_t sBit, std::uint32_t sBpb, std::uint8_t* dst,
                      std::size_t dBit, std::uint32_t dBpb, std::uint32_t width)
{
    const unsigned mask = (1u << sBpb) - 1;
    for (std::uint32_t j = 0; j < width; ++j) {
        const std::size_t sp = sBit + static_cast<std::size_t>(j) * sBpb;
        const unsigned c = (src[sp >> 3] >> (sp & 7)) & mask;
        const std::size_t dp = dBit + static_cast<std::size_t>(j) * dBpb;
        dst[dp >> 3] = static_cast<std::uint8_t>(dst[dp >> 3] | (c << (dp & 7)));
    }
}

// Laid out so that an append touches two cache lines of it: the counters,
// then the two streams it writes and the value being appended.
struct alignas(64) CChangeStore::Impl
{
    // (Three cache lines: chunk stores of a many-signal dump number in the
    // hundreds of thousands.)
    EValueKind kind = EValueKind::Logic;
    std::uint32_t width = 1;
    // Packing of the last block, the one appends go to.
    std::uint32_t bpb = 1;    // bits per value bit: 1 for 0 1, 2 with x z, 4 with the other five
    std::uint32_t stride = 1; // bits per value slot
    std::uint32_t maxBpb = 1; // the widest packing of any block
    bool lastPacked = false;  // the last block's deltas are packed (after Seal or a join)
    std::size_t count = 0;
    SimTime lastTime = 0;
    std::uint32_t bigBytes = 0;    // size of bigScratch
    std::size_t lastTimeStart = 0; // offset where the last change's delta starts
    // Kept beside the hot fields so that an append reads no block entry.
    std::size_t lastPos = 0;         // bit position of the last change's value
    std::size_t lastBlockFirst = 0;  // index of the first change of the last block
    std::size_t lastBlockValBit = 0; // and where its values start
    Bytes times;
    Bytes vals;
    // The value being appended, encoded at bit 0 (small values stay inline).
    std::uint8_t smallScratch[16] = {};
    BlockIndex blocks;
    std::unique_ptr<std::uint8_t[]> bigScratch; // (a vector would cost every store 16 bytes more)
    std::uint32_t strides[5] = {};              // slot bits at 1, 2 and 4 bits a bit

    std::uint32_t StrideOf(unsigned b) const { return strides[b]; }
    void SetStrides()
    {
        for (unsigned b : {1u, 2u, 4u})
            strides[b] = StrideBits(kind, width, b);
    }

    static Block MakeBlock(std::size_t first, SimTime base, std::size_t timeOff, std::size_t valBit,
                           unsigned b)
    {
        Block k{};
        k.first = static_cast<std::uint32_t>(first);
        k.base = base;
        k.step = 1;
        k.timeOff = static_cast<std::uint32_t>(timeOff);
        k.valBit = valBit;
        k.bpb = b & 7;
        k.packed = 0;
        k.tw = 0;
        k.firstBit = 0;
        return k;
    }

    // The deltas of one block, one after the other.
    struct DeltaWalk
    {
        const std::uint8_t* T;
        std::size_t size;
        std::size_t off; // byte (words) or bit (packed) of the next delta
        std::uint32_t step;
        unsigned tw;
        bool packed;
        std::uint32_t Next()
        {
            if (packed) {
                const std::uint32_t d = PackedDelta(T, size, off, tw, step);
                off += tw;
                return d;
            }
            return GetWord(T, off);
        }
    };
    DeltaWalk Walk(std::size_t b) const
    {
        const Block& k = blocks[b];
        return DeltaWalk{times.data(),
                         times.size(),
                         k.packed ? std::size_t{k.timeOff} * 8 : k.timeOff,
                         k.step,
                         static_cast<unsigned>(k.tw),
                         k.packed != 0};
    }

    // Packs n (>= 1) deltas into fields of the fewest bits that hold
    // delta / step - 1, step being their greatest common divisor (the
    // clock's half period on a clocked design), from out on: out needs room
    // for the n words (fields are never wider). Returns the bytes written,
    // or npos when the fields would need 32 bits. d is overwritten.
    [[gnu::always_inline]] static std::size_t PackDeltas(std::uint32_t* d, std::size_t n, std::uint8_t* out,
                                                         std::uint32_t& step, unsigned& twOut)
    {
        // Most deltas are multiples of the first ones' divisor: checked for
        // all of them without a branch, the divisor worked out delta by
        // delta only when that fails.
        // (Times strictly increase: no delta is 0.)
        std::uint32_t g = d[0];
        for (std::size_t i = 1; i < n && i < 4; ++i)
            g = Gcd(g, d[i]);
        unsigned sh = static_cast<unsigned>(__builtin_ctz(g));
        std::uint32_t odd = g >> sh, inv = InverseOdd(odd);
        const std::uint32_t lim = 0xFFFFFFFFu / odd;
        std::uint32_t bad = 0;
        for (std::size_t i = 0; i < n; ++i)
            bad |= static_cast<std::uint32_t>((d[i] & ((1u << sh) - 1)) != 0) |
                   static_cast<std::uint32_t>((d[i] >> sh) * inv > lim);
        if (bad) {
            g = d[0];
            for (std::size_t i = 1; i < n; ++i)
                g = Gcd(g, d[i]);
            sh = static_cast<unsigned>(__builtin_ctz(g));
            odd = g >> sh;
            inv = InverseOdd(odd);
        }
        std::uint32_t orq = 0;
        for (std::size_t i = 0; i < n; ++i) {
            d[i] = (d[i] >> sh) * inv - 1; // exact division
            orq |= d[i];
        }
        const unsigned tw = orq ? 32u - static_cast<unsigned>(__builtin_clz(orq)) : 0u;
        if (tw > 31)
            return CChangeStore::npos;
        // Fields into a 64-bit word, its low half stored at every field.
        std::size_t w = 0;
        std::uint64_t acc = 0;
        unsigned bits = 0;
        if (tw)
            for (std::size_t i = 0; i < n; ++i) {
                acc |= static_cast<std::uint64_t>(d[i]) << bits;
                bits += tw;
                const auto lo = static_cast<std::uint32_t>(acc);
                std::memcpy(out + w, &lo, sizeof lo);
                const bool full = bits >= 32;
                w += full ? 4 : 0;
                acc = full ? acc >> 32 : acc;
                bits -= full ? 32 : 0;
            }
        if (bits) {
            const auto lo = static_cast<std::uint32_t>(acc);
            std::memcpy(out + w, &lo, sizeof lo);
        }
        step = g;
        twOut = tw;
        return w + (bits + 7) / 8;
    }

    // Packs the n word deltas of block b that end at end (PackDeltas);
    // keeps the words when the fields would need 32 bits. Returns where its
    // deltas now end.
    std::size_t PackBlock(std::size_t b, std::size_t end, std::size_t n)
    {
        Block& k = blocks[b];
        if (k.packed)
            return end;
        if (n == 0) {
            k.packed = 1;
            k.tw = 0;
            k.step = 1;
            return k.timeOff;
        }
        std::uint32_t d[kBlock];
        std::size_t off = k.timeOff;
        for (std::size_t i = 0; i < n; ++i)
            d[i] = GetWord(times.data(), off);
        std::uint32_t step;
        unsigned tw;
        const std::size_t bytes = PackDeltas(d, n, times.data() + k.timeOff, step, tw);
        if (bytes == CChangeStore::npos)
            return end;
        k.packed = 1;
        k.tw = tw & 63;
        k.step = step;
        return k.timeOff + bytes;
    }

    // The last block's deltas as words again, so that it can take changes
    // (or lose its last one).
    void Reopen()
    {
        lastPacked = false;
        if (blocks.empty() || !blocks.back().packed)
            return;
        Block& k = blocks.back();
        const std::size_t n = count - k.first - 1;
        std::uint32_t d[kBlock];
        DeltaWalk w = Walk(blocks.size() - 1);
        for (std::size_t i = 0; i < n; ++i)
            d[i] = w.Next();
        times.resize(k.timeOff);
        lastTimeStart = k.timeOff;
        for (std::size_t i = 0; i < n; ++i) {
            lastTimeStart = times.size();
            PutWord(times, d[i]);
        }
        k.packed = 0;
        k.tw = 0;
        k.step = 1;
        if (k.bpb == 0) {
            const std::size_t vb = k.valBit, m = count - k.first;
            vals.resize((vb + 7) / 8);
            vals.resize((vb + m + 7) / 8, 0);
            for (std::size_t j = 0; j < m; ++j) {
                const std::size_t p = vb + j;
                const unsigned bit = (static_cast<unsigned>(k.firstBit) ^ static_cast<unsigned>(j)) & 1u;
                vals[p >> 3] =
                    static_cast<std::uint8_t>((vals[p >> 3] & ~(1u << (p & 7))) | (bit << (p & 7)));
            }
            k.bpb = 1;
        }
        Recache();
    }

    // A closed 1-bit block whose values are 0 and 1 only keeps no value
    // bits: one differs from the next, so they toggle. Its values must be
    // the last of vals (V; its used size is worked out from the block).
    // Returns where vals now end, in bytes.
    std::size_t ToggleBlock(std::size_t b, std::uint8_t* V)
    {
        Block& k = blocks[b];
        const std::size_t vb = k.valBit;
        if (kind != EValueKind::Logic || width != 1 || k.bpb != 1)
            return (vb + (BlockEnd(b) - k.first) * StrideOf(static_cast<unsigned>(k.bpb)) + 7) / 8;
        k.firstBit = (V[vb >> 3] >> (vb & 7)) & 1u;
        k.bpb = 0;
        if (vb & 7)
            V[vb >> 3] = static_cast<std::uint8_t>(V[vb >> 3] & ((1u << (vb & 7)) - 1));
        return (vb + 7) / 8;
    }

    // Packs the last block once no change is to come into it.
    void CloseLast()
    {
        if (blocks.empty() || blocks.back().packed)
            return;
        times.resize(PackBlock(blocks.size() - 1, times.size(), count - lastBlockFirst - 1));
        vals.resize(ToggleBlock(blocks.size() - 1, vals.data()));
        lastPacked = true;
    }

    // Room for a value at the widest packing, so that packing changes never move it.
    std::uint8_t* Scratch() { return bigScratch ? bigScratch.get() : smallScratch; }
    void ResetScratch()
    {
        const std::uint32_t most = StrideBits(kind, width, 4);
        const std::size_t bytes = most >= 8 ? most / 8 : 1;
        if (bytes > sizeof smallScratch) {
            bigScratch = std::make_unique<std::uint8_t[]>(bytes);
            bigBytes = static_cast<std::uint32_t>(bytes);
        }
    }
    // Empty again, keeping the memory (chunk stores are reused).
    void Clear()
    {
        count = 0;
        lastTime = 0;
        lastTimeStart = lastPos = lastBlockFirst = lastBlockValBit = 0;
        lastPacked = false;
        blocks.clear();
        times.clear();
        vals.clear();
        if (kind == EValueKind::Logic) {
            bpb = maxBpb = 1;
            stride = StrideBits(kind, width, 1);
        }
    }
    void Recache()
    {
        if (count == 0) {
            lastPos = lastBlockFirst = lastBlockValBit = 0;
            return;
        }
        lastBlockFirst = blocks.back().first;
        lastBlockValBit = blocks.back().valBit;
        // (A toggling block is reopened at 1 bit a bit before it takes a change.)
        bpb = std::max<std::uint32_t>(static_cast<std::uint32_t>(blocks.back().bpb), 1);
        stride = StrideOf(bpb);
        lastPos = lastBlockValBit + (count - 1 - lastBlockFirst) * stride;
    }

    std::size_t BlockOf(std::size_t i) const
    {
        auto it = std::upper_bound(blocks.begin(), blocks.end(), i,
                                   [](std::size_t v, const Block& b) { return v < b.first; });
        return static_cast<std::size_t>(it - blocks.begin()) - 1;
    }
    std::size_t BlockEnd(std::size_t b) const { return b + 1 < blocks.size() ? blocks[b + 1].first : count; }

    std::size_t SlotBytes() const { return stride >= 8 ? stride / 8 : 1; }

    // Bit position of slot k of block b.
    std::size_t SlotPos(std::size_t b, std::size_t k) const
    {
        return blocks[b].valBit + k * StrideOf(static_cast<unsigned>(blocks[b].bpb));
    }

    // Code of one bit of the value at pos in block b.
    unsigned CodeAt(std::size_t b, std::size_t pos, std::uint32_t bit) const
    {
        const unsigned w = static_cast<unsigned>(blocks[b].bpb);
        const std::size_t p = pos + static_cast<std::size_t>(bit) * w;
        return (vals[p >> 3] >> (p & 7)) & ((1u << w) - 1);
    }

    // Code of one bit of change k of block b.
    unsigned CodeOf(std::size_t b, std::size_t k, std::uint32_t bit) const
    {
        const Block& bl = blocks[b];
        if (bl.bpb == 0)
            return (static_cast<unsigned>(bl.firstBit) ^ static_cast<unsigned>(k)) & 1u;
        return CodeAt(b, SlotPos(b, k), bit);
    }

    // Whether change k of block b equals enc (at the last block's packing).
    bool SlotEqualsIn(std::size_t b, std::size_t k, const std::uint8_t* enc) const
    {
        if (blocks[b].bpb == bpb)
            return SlotEquals(SlotPos(b, k), enc);
        const unsigned mask = (1u << bpb) - 1;
        for (std::uint32_t j = 0; j < width; ++j) {
            const std::size_t q = static_cast<std::size_t>(j) * bpb;
            if (CodeOf(b, k, j) != ((enc[q >> 3] >> (q & 7)) & mask))
                return false;
        }
        return true;
    }

    // Bits a bit of the value in scratch needs.
    std::uint32_t ScratchNeed() const
    {
        if (kind != EValueKind::Logic || bpb == 1)
            return bpb;
        const std::uint8_t* enc = const_cast<Impl*>(this)->Scratch();
        const unsigned mask = (1u << bpb) - 1;
        std::uint32_t need = 1;
        for (std::uint32_t j = 0; j < width && need < bpb; ++j) {
            const std::size_t q = static_cast<std::size_t>(j) * bpb;
            need = std::max(need, BitsFor((enc[q >> 3] >> (q & 7)) & mask));
        }
        return need;
    }

    // Re-packs the value in scratch at fewer bits a bit (a new block starts).
    void NarrowScratch(std::uint32_t to)
    {
        std::uint8_t small[64];
        std::vector<std::uint8_t> big;
        const std::size_t bytes = SlotBytes();
        std::uint8_t* old = small;
        if (bytes > sizeof small) {
            big.resize(bytes);
            old = big.data();
        }
        std::uint8_t* enc = Scratch();
        std::memcpy(old, enc, bytes);
        const std::uint32_t ns = StrideBits(kind, width, to);
        std::memset(enc, 0, ns >= 8 ? ns / 8 : 1);
        CopyCodes(old, 0, bpb, enc, 0, to, width);
        bpb = to;
        stride = ns;
    }

    bool SlotEquals(std::size_t pos, const std::uint8_t* enc) const
    {
        if (stride == 0)
            return true;
        if (stride < 8) {
            const unsigned mask = (1u << stride) - 1;
            return ((vals[pos >> 3] >> (pos & 7)) & mask) == (enc[0] & mask);
        }
        const std::uint8_t* a = vals.data() + pos / 8;
        for (std::uint32_t i = 0; i < stride / 8; ++i)
            if (a[i] != enc[i])
                return false;
        return true;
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

    void ClearSlot(std::size_t pos)
    {
        if (stride == 0)
            return;
        if (stride < 8) {
            vals[pos >> 3] = static_cast<std::uint8_t>(vals[pos >> 3] & ~(((1u << stride) - 1) << (pos & 7)));
            return;
        }
        std::memset(vals.data() + pos / 8, 0, stride / 8);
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
        DeltaWalk w = Walk(b);
        for (std::size_t k = blocks[b].first; k < i; ++k)
            t = AddDelta(t, w.Next());
        return t;
    }

    // The last change of block b whose time is at most t (the block's
    // first change is).
    std::size_t LastAtOrBefore(std::size_t b, SimTime t) const
    {
        const Block& k = blocks[b];
        const std::size_t end = BlockEnd(b);
        std::size_t i = k.first;
        SimTime cur = k.base;
        if (k.packed) {
            const std::uint32_t step = k.step;
            const unsigned tw = static_cast<unsigned>(k.tw);
            if (tw == 0) // every delta the same (a clock)
                return std::min<std::size_t>(
                    i + (static_cast<std::uint32_t>(t) - static_cast<std::uint32_t>(cur)) / step, end - 1);
            const std::uint8_t* T = times.data();
            const std::size_t size = times.size();
            for (std::size_t pos = std::size_t{k.timeOff} * 8; i + 1 < end; ++i, pos += tw) {
                const SimTime next = AddDelta(cur, PackedDelta(T, size, pos, tw, step));
                if (next > t)
                    break;
                cur = next;
            }
            return i;
        }
        std::size_t off = k.timeOff;
        for (; i + 1 < end; ++i) {
            const SimTime next = AddDelta(cur, GetWord(times.data(), off));
            if (next > t)
                break;
            cur = next;
        }
        return i;
    }

    // Re-packs the last block's values at more bits a bit once a value
    // needs them; earlier blocks keep their packing.
    void Widen(std::uint32_t to)
    {
        if (kind != EValueKind::Logic || to <= bpb)
            return;
        if (lastPacked)
            Reopen();
        const std::uint32_t newStride = StrideBits(kind, width, to);
        maxBpb = std::max(maxBpb, to);
        if (count == 0) {
            bpb = to;
            stride = newStride;
            return;
        }
        const std::size_t n = count - lastBlockFirst;
        const std::size_t start = lastBlockValBit;
        const std::size_t sByte = start / 8;
        const std::size_t sh = start & 7;
        // A block of narrow values fits on the stack.
        std::uint8_t small[520];
        std::vector<std::uint8_t> big;
        const std::size_t oldBytes = vals.size() - sByte;
        std::uint8_t* old = small;
        if (oldBytes > sizeof small) {
            big.resize(oldBytes);
            old = big.data();
        }
        std::memcpy(old, vals.data() + sByte, oldBytes);
        vals.resize(sByte + (sh ? 1 : 0));
        if (sh)
            vals.back() = static_cast<std::uint8_t>(vals.back() & ((1u << sh) - 1));
        // A slot never straddles a byte, and slots of whole bytes are moved
        // as bytes: the block starts on a multiple of its stride (or of a
        // byte), which a joined block may not have done.
        const std::size_t al = newStride >= 8 ? 8 : newStride;
        const std::size_t dst = (start + al - 1) / al * al;
        vals.resize((dst + n * newStride + 7) / 8, 0);
        for (std::size_t k = 0; k < n; ++k)
            CopyCodes(old, sh + k * stride, bpb, vals.data(), dst + k * newStride, to, width);
        blocks.back().valBit = dst;
        bpb = to;
        stride = newStride;
        blocks.back().bpb = to & 7;
        Recache();
    }

    // Encodes bits into scratch. strict: false (nothing encoded) on a
    // character that is no state; otherwise such a character reads as x.
    bool Encode(const char* bits, std::size_t len, bool strict)
    {
        if (width == 1 && len == 1) {
            std::uint8_t c = RawCode(bits[0]);
            if (c == 0xFF) {
                if (strict)
                    return false;
                c = 2;
            }
            if (BitsFor(c) > bpb)
                Widen(BitsFor(c));
            Scratch()[0] = c;
            return true;
        }
        std::uint8_t pad = 0;
        if (len > 0) {
            const std::uint8_t first = RawCode(bits[0]);
            if (first == 2 || first == 3)
                pad = first;
        }
        // One pass for the usual values: those the current packing holds,
        // not longer than the width.
        if (bpb == 1 && pad == 0 && len > 0 && len <= width) {
            std::uint8_t* dst = Scratch();
            const unsigned char* src = reinterpret_cast<const unsigned char*>(bits) + len;
            unsigned flags = 0;
            std::size_t j = 0;
            for (; j + 8 <= len; j += 8, src -= 8) {
                std::uint8_t v8;
                if (Binary8(src - 8, v8)) {
                    dst[j >> 3] = v8;
                    continue;
                }
                unsigned v = 0;
                for (int k = 0; k < 8; ++k) {
                    const unsigned c = kCodes.code[src[-1 - k]];
                    flags |= c;
                    v |= (c & 1u) << k;
                }
                dst[j >> 3] = static_cast<std::uint8_t>(v);
            }
            if (flags <= 1) {
                unsigned acc = 0;
                for (; j < width; ++j) {
                    unsigned c = 0;
                    if (j < len) {
                        c = kCodes.code[*--src];
                        flags |= c;
                    }
                    acc |= (c & 1u) << (j & 7);
                    if ((j & 7) == 7) {
                        dst[j >> 3] = static_cast<std::uint8_t>(acc);
                        acc = 0;
                    }
                }
                if (width & 7)
                    dst[(width - 1) >> 3] = static_cast<std::uint8_t>(acc);
                if (flags <= 1)
                    return true;
            }
        } else if (bpb == 2 && len > 0 && len <= width) {
            std::uint8_t* dst = Scratch();
            const unsigned char* src = reinterpret_cast<const unsigned char*>(bits) + len;
            unsigned flags = 0;
            std::size_t j = 0;
            for (std::uint8_t v8; j + 8 <= len && Binary8(src - 8, v8); j += 8, src -= 8) {
                // Each bit to the low bit of its 2-bit field.
                unsigned x = v8;
                x = (x | (x << 4)) & 0x0F0Fu;
                x = (x | (x << 2)) & 0x3333u;
                x = (x | (x << 1)) & 0x5555u;
                dst[j >> 2] = static_cast<std::uint8_t>(x);
                dst[(j >> 2) + 1] = static_cast<std::uint8_t>(x >> 8);
            }
            for (; j + 4 <= len; j += 4, src -= 4) {
                const unsigned a = kCodes.code[src[-1]], b = kCodes.code[src[-2]];
                const unsigned c = kCodes.code[src[-3]], d = kCodes.code[src[-4]];
                flags |= a | b | c | d;
                dst[j >> 2] = static_cast<std::uint8_t>(a | (b << 2) | (c << 4) | (d << 6));
            }
            if (flags <= 3) {
                unsigned acc = 0;
                for (; j < width; ++j) {
                    unsigned c = pad;
                    if (j < len) {
                        c = kCodes.code[*--src];
                        flags |= c;
                    }
                    acc |= (c & 3u) << ((j & 3) * 2);
                    if ((j & 3) == 3) {
                        dst[j >> 2] = static_cast<std::uint8_t>(acc);
                        acc = 0;
                    }
                }
                if (width & 3)
                    dst[(width - 1) >> 2] = static_cast<std::uint8_t>(acc);
                if (flags <= 3)
                    return true;
            }
        }
        // Anything else: find the packing the kept bits need, then bit by bit.
        const std::size_t used = len < width ? len : width;
        std::uint32_t need = BitsFor(pad);
        for (std::size_t i = 0; i < len; ++i) {
            std::uint8_t c = RawCode(bits[i]);
            if (c == 0xFF) {
                if (strict)
                    return false;
                c = 2;
            }
            if (i >= len - used)
                need = std::max(need, BitsFor(c));
        }
        if (len < width)
            need = std::max(need, BitsFor(pad));
        if (need > bpb)
            Widen(need);
        std::uint8_t* dst = Scratch();
        std::memset(dst, 0, SlotBytes());
        for (std::uint32_t j = 0; j < width; ++j) {
            std::uint8_t c = pad;
            if (j < used) {
                c = RawCode(bits[len - 1 - j]);
                if (c == 0xFF)
                    c = 2;
            }
            const std::size_t p = static_cast<std::size_t>(j) * bpb;
            dst[p >> 3] = static_cast<std::uint8_t>(dst[p >> 3] | (c << (p & 7)));
        }
        return true;
    }

    // Encodes len binary digits held in v (digit 0 = LSB) into scratch at
    // the current packing, as Encode would their text.
    void EncodeBinary(std::uint64_t v, std::uint32_t len)
    {
        if (len > width)
            v &= (std::uint64_t{1} << width) - 1; // len <= 64, so width < 64 here
        std::uint8_t* dst = Scratch();
        const std::size_t bytes = SlotBytes();
        std::memset(dst, 0, bytes);
        if (bpb == 1) {
            for (std::size_t i = 0; i < bytes && i < 8; ++i)
                dst[i] = static_cast<std::uint8_t>(v >> (8 * i));
        } else if (bpb == 2) {
            for (std::size_t k = 0; k < 8 && 2 * k < bytes; ++k) {
                unsigned x = static_cast<std::uint8_t>(v >> (8 * k));
                x = (x | (x << 4)) & 0x0F0Fu;
                x = (x | (x << 2)) & 0x3333u;
                x = (x | (x << 1)) & 0x5555u;
                dst[2 * k] = static_cast<std::uint8_t>(x);
                if (2 * k + 1 < bytes)
                    dst[2 * k + 1] = static_cast<std::uint8_t>(x >> 8);
            }
        } else {
            const std::uint32_t n = width < 64 ? width : 64;
            for (std::uint32_t j = 0; j < n; ++j) {
                const std::size_t p = static_cast<std::size_t>(j) * bpb;
                dst[p >> 3] = static_cast<std::uint8_t>(dst[p >> 3] | (((v >> j) & 1u) << (p & 7)));
            }
        }
    }

    void Push(SimTime t)
    {
        if (count == 0 || count - lastBlockFirst == kBlock) {
            if (count > 0 && !blocks.back().packed) {
                times.resize(PackBlock(blocks.size() - 1, times.size(), kBlock - 1));
                vals.resize(ToggleBlock(blocks.size() - 1, vals.data()));
            }
            lastPacked = false;
            if (bpb > 1) {
                // A new block packs as tightly as its first value allows.
                const std::uint32_t need = ScratchNeed();
                if (need < bpb)
                    NarrowScratch(need);
            }
            blocks.push_back(MakeBlock(count, t, times.size(), vals.size() * 8, bpb));
            lastBlockFirst = count;
            lastBlockValBit = vals.size() * 8;
            lastTimeStart = times.size();
        } else {
            lastTimeStart = times.size();
            PutWord(times, static_cast<std::uint32_t>(t) - static_cast<std::uint32_t>(lastTime));
        }
        const std::size_t k = count - lastBlockFirst;
        lastPos = lastBlockValBit + k * stride;
        if (stride >= 8 && lastPos == vals.size() * 8) {
            // Whole-byte slots go on the end in one copy.
            const std::size_t at = vals.size();
            GrowTo(vals, at + stride / 8);
            std::memcpy(vals.data() + at, Scratch(), stride / 8);
        } else {
            const std::size_t need = (lastPos + stride + 7) / 8;
            if (const std::size_t at = vals.size(); at < need) {
                GrowTo(vals, need);
                std::memset(vals.data() + at, 0, need - at);
            }
            WriteSlot(lastPos, Scratch());
        }
        lastTime = t;
        ++count;
    }

    void Pop()
    {
        const std::size_t b = blocks.size() - 1;
        const std::size_t k = count - 1 - blocks[b].first;
        --count;
        if (k == 0) {
            ClearSlot(blocks[b].valBit);
            times.resize(blocks[b].timeOff);
            vals.resize((blocks[b].valBit + 7) / 8);
            blocks.pop_back();
        } else {
            std::size_t off = lastTimeStart;
            lastTime =
                static_cast<SimTime>(static_cast<std::uint32_t>(lastTime) - GetWord(times.data(), off));
            times.resize(lastTimeStart);
            ClearSlot(blocks[b].valBit + k * stride);
            vals.resize((blocks[b].valBit + k * stride + 7) / 8);
            lastTimeStart = k - 1 > 0 ? times.size() - 4 : std::size_t{blocks[b].timeOff};
            Recache();
            return;
        }
        Recache();
        if (count == 0) {
            lastTime = 0;
            lastTimeStart = 0;
            lastPacked = false;
            return;
        }
        Reopen(); // the block before may take changes again
        const std::size_t pb = blocks.size() - 1;
        const std::size_t n = count - blocks[pb].first;
        SimTime t = blocks[pb].base;
        std::size_t off = blocks[pb].timeOff;
        std::size_t start = off;
        for (std::size_t i = 1; i < n; ++i) {
            start = off;
            t = AddDelta(t, GetWord(times.data(), off));
        }
        lastTime = t;
        lastTimeStart = start;
    }

    // The encoded value sits in scratch.
    void AppendScratch(SimTime t)
    {
        if (count > 0 && t < lastTime)
            t = lastTime;
        if (lastPacked)
            Reopen();
        if (count == 0) {
            Push(t);
            return;
        }
        if (t == lastTime) {
            if (kind == EValueKind::Event)
                return;
            WriteSlot(lastPos, Scratch());
            if (count >= 2) {
                // The change before sits in the last block or ends the one before it.
                bool same;
                if (count - 2 >= lastBlockFirst) {
                    same = SlotEquals(lastBlockValBit + (count - 2 - lastBlockFirst) * stride, Scratch());
                } else {
                    const std::size_t pb = blocks.size() - 2;
                    same = SlotEqualsIn(pb, count - 2 - blocks[pb].first, Scratch());
                }
                if (same)
                    Pop();
            }
            return;
        }
        if (kind != EValueKind::Event && SlotEquals(lastPos, Scratch()))
            return;
        Push(t);
    }

    // A fast run's state back in the fields: the used sizes of the
    // streams, the count, and where the last change is.
    void EndRun(std::size_t tp, std::size_t vBytes, std::size_t cnt, std::size_t fill, std::size_t pos,
                std::size_t lts, SimTime lt)
    {
        times.resize(tp);
        vals.resize(vBytes);
        count = cnt;
        lastBlockFirst = cnt - fill;
        lastPos = pos;
        lastTimeStart = lts;
        lastTime = lt;
    }

    // Bits a value bit needs for the codes c[0..n), or-ed (1, 2 or 4; 3
    // reads as 2 and more).
    [[gnu::always_inline]] static unsigned NeedOf(const std::uint8_t* c, std::size_t n)
    {
        unsigned any = 0;
        for (std::size_t i = 0; i < n; ++i)
            any |= c[i];
        if (any <= 1)
            return 1;
        for (std::size_t i = 0; i < n; ++i)
            if (c[i] > 3)
                return 4;
        return 2;
    }

    // The code of the last change of a 1-bit store whose last block is open.
    unsigned LastCode() const { return (vals[lastPos >> 3] >> (lastPos & 7)) & ((1u << bpb) - 1); }

    // n changes of a 1-bit store into its open block, which has room for
    // them at its packing: deltas as words, codes at bpb bits.
    [[gnu::always_inline]] void PutOpenBits(const SimTime* at, const std::uint8_t* ac, std::size_t n)
    {
        if (n == 0)
            return;
        std::size_t tp = times.size();
        GrowTo(times, tp + 4 * n);
        std::uint8_t* const T = times.data();
        SimTime lt = lastTime;
        for (std::size_t j = 0; j < n; ++j) {
            const std::uint32_t d = static_cast<std::uint32_t>(at[j]) - static_cast<std::uint32_t>(lt);
            std::memcpy(T + tp, &d, sizeof d);
            tp += 4;
            lt = at[j];
        }
        lastTimeStart = tp - 4;
        lastTime = lt;
        const unsigned b = stride;
        const std::size_t pos = lastPos + b;
        GrowTo(vals, (lastPos + b * (n + 1) + 7) / 8);
        std::uint8_t* const V = vals.data();
        std::size_t byte = pos >> 3;
        unsigned sh = pos & 7;
        unsigned acc = V[byte] & ((1u << sh) - 1); // (a fresh byte when sh is 0)
        for (std::size_t j = 0; j < n; ++j) {
            acc |= static_cast<unsigned>(ac[j]) << sh;
            sh += b;
            if (sh == 8) {
                V[byte++] = static_cast<std::uint8_t>(acc);
                acc = 0;
                sh = 0;
            }
        }
        if (sh)
            V[byte] = static_cast<std::uint8_t>(acc);
        lastPos += b * n;
        count += n;
    }

    // A new open last block of a 1-bit store with the n (1..kBlock) changes,
    // packed as tightly as they allow; the block before is closed.
    [[gnu::always_inline]] void StartOpenBits(const SimTime* at, const std::uint8_t* ac, std::size_t n)
    {
        const unsigned need = NeedOf(ac, n);
        const std::size_t vb = vals.size() * 8;
        blocks.push_back(MakeBlock(count, at[0], times.size(), vb, need));
        lastPacked = false;
        bpb = stride = need;
        maxBpb = std::max(maxBpb, need);
        lastBlockFirst = count;
        lastBlockValBit = vb;
        vals.push_back(ac[0]);
        lastPos = vb;
        lastTime = at[0];
        lastTimeStart = times.size();
        ++count;
        PutOpenBits(at + 1, ac + 1, n - 1);
    }

    // A whole closed block of a 1-bit store made from kBlock changes at
    // once: packed deltas, and no value bits when they are all 0 or 1. The
    // block before is closed.
    [[gnu::always_inline]] void PutClosedBits(const SimTime* at, const std::uint8_t* ac)
    {
        const unsigned need = NeedOf(ac, kBlock);
        Block k = MakeBlock(count, at[0], times.size(), vals.size() * 8, need);
        std::uint32_t d[kBlock - 1];
        for (std::size_t j = 1; j < kBlock; ++j)
            d[j - 1] = static_cast<std::uint32_t>(at[j]) - static_cast<std::uint32_t>(at[j - 1]);
        const std::size_t tOff = times.size();
        GrowTo(times, tOff + 4 * (kBlock - 1));
        std::uint32_t step;
        unsigned tw;
        std::uint32_t words[kBlock - 1];
        std::memcpy(words, d, sizeof d);
        const std::size_t bytes = PackDeltas(d, kBlock - 1, times.data() + tOff, step, tw);
        if (bytes == CChangeStore::npos) {
            std::memcpy(times.data() + tOff, words, sizeof words); // kept as words
        } else {
            times.resize(tOff + bytes);
            k.packed = 1;
            k.tw = tw & 63;
            k.step = step;
        }
        if (need == 1) {
            k.bpb = 0;
            k.firstBit = ac[0] & 1u;
        } else {
            const std::size_t v0 = vals.size();
            const std::size_t per = 8 / need;
            GrowTo(vals, v0 + kBlock / per);
            std::uint8_t* const V = vals.data() + v0;
            for (std::size_t j = 0; j < kBlock; j += per) {
                unsigned acc = 0;
                for (std::size_t q = 0; q < per; ++q)
                    acc |= static_cast<unsigned>(ac[j + q]) << (q * need);
                V[j / per] = static_cast<std::uint8_t>(acc);
            }
        }
        maxBpb = std::max(maxBpb, need);
        blocks.push_back(k);
        count += kBlock;
    }

    // Accepted changes of a 1-bit store (each later than the one before,
    // the first later than the last change, each differing from the one
    // before) into its blocks: the open block is filled, whole blocks are
    // made closed at once, and the rest starts the next open block.
    [[gnu::always_inline]] void EmitBits(const SimTime* at, const std::uint8_t* ac, std::size_t m)
    {
        const std::size_t take = std::min(kBlock - (count - lastBlockFirst), m);
        if (take) {
            const unsigned need = NeedOf(ac, take);
            if (need > bpb)
                Widen(need);
            PutOpenBits(at, ac, take);
        }
        std::size_t i = take;
        if (i == m)
            return;
        CloseLast();
        for (; m - i > kBlock; i += kBlock)
            PutClosedBits(at + i, ac + i);
        StartOpenBits(at + i, ac + i, m - i);
    }

    // The readers' path for runs of scalar changes, a window at a time: the
    // changes that count are picked out first (a repeated value is none, a
    // second one at a time replaces the one before, or takes it away when
    // it goes back to the value before that), then go to the blocks. Stops
    // at a change at or before the store's last time, for the general
    // rules; returns how many changes it took.
    // Src gives change i's time (Time) and state code (Code).
    template <class Src> [[gnu::always_inline]] std::size_t FastBits(const Src& c, std::size_t n)
    {
        if (count == 0 || kind != EValueKind::Logic || width != 1 || n == 0)
            return 0;
        if (lastPacked)
            Reopen();
        constexpr std::size_t kWin = 512;
        SimTime at[kWin];
        std::uint8_t ac[kWin];
        std::size_t k = 0;
        while (k < n) {
            const std::size_t lim = std::min(n - k, kWin);
            const SimTime storeT = lastTime;
            const unsigned storeC = LastCode();
            SimTime lt = storeT;
            unsigned last = storeC;
            std::size_t m = 0, j = 0;
            bool stop = false;
            for (; j < lim; ++j) {
                const unsigned code = c.Code(k + j);
                if (code == last)
                    continue;
                const SimTime t = c.Time(k + j);
                if (t > lt) [[likely]] {
                    at[m] = t;
                    ac[m] = static_cast<std::uint8_t>(code);
                    ++m;
                    lt = t;
                    last = code;
                    continue;
                }
                // At the last time (or before it, taken as it).
                if (m == 0) {
                    stop = true;
                    break;
                }
                const unsigned before = m >= 2 ? ac[m - 2] : storeC;
                if (code == before) {
                    --m;
                    last = before;
                    lt = m ? at[m - 1] : storeT;
                } else {
                    ac[m - 1] = static_cast<std::uint8_t>(code);
                    last = code;
                }
            }
            if (m)
                EmitBits(at, ac, m);
            k += j;
            if (stop)
                break;
        }
        return k;
    }

    // Bits 0 and 1 of value bit j's code held in bit j of a and of b (0 1 x
    // z only); false when the last value holds another state.
    bool LastPlanes(std::uint64_t& a, std::uint64_t& b) const
    {
        if (count == 0 || kind != EValueKind::Logic || width > 64)
            return false;
        a = b = 0;
        const std::size_t bl = blocks.size() - 1;
        if (bpb == 2 && stride >= 8 && (lastPos & 7) == 0) {
            // Whole bytes: the codes' two planes taken apart a word at a time.
            std::uint64_t lo = 0, hi = 0;
            const std::size_t bytes = stride / 8;
            std::memcpy(&lo, vals.data() + lastPos / 8, std::min<std::size_t>(bytes, 8));
            if (bytes > 8)
                std::memcpy(&hi, vals.data() + lastPos / 8 + 8, bytes - 8);
            const std::uint64_t m = width >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1;
            a = (Gather(lo) | static_cast<std::uint64_t>(Gather(hi)) << 32) & m;
            b = (Gather(lo >> 1) | static_cast<std::uint64_t>(Gather(hi >> 1)) << 32) & m;
            // (No code past 3 at two bits a bit.)
            return true;
        }
        for (std::uint32_t j = 0; j < width; ++j) {
            const unsigned c = CodeAt(bl, lastPos, j);
            if (c > 3)
                return false;
            a |= static_cast<std::uint64_t>(c & 1u) << j;
            b |= static_cast<std::uint64_t>(c >> 1) << j;
        }
        return true;
    }

    // A value held as planes (kPackedPlanes, len <= 32 digits) by Encode's
    // rules: the low width digits kept, a shorter one padded with its x or z.
    void PlanesOf(std::uint64_t bits, std::uint32_t len, std::uint64_t mask, std::uint64_t& a,
                  std::uint64_t& b) const
    {
        a = bits & 0xFFFFFFFFu;
        b = bits >> 32;
        if (len == 0) {
            a = b = 0;
            return;
        }
        if (len < width && ((b >> (len - 1)) & 1u)) {
            const std::uint64_t fill = mask & ~((std::uint64_t{1} << len) - 1);
            b |= fill;
            a |= ((a >> (len - 1)) & 1u) ? fill : 0;
        }
        a &= mask;
        b &= mask;
    }

    // The planes of 1 to 8 characters of 0 1 x z (either case) at s, 8
    // bytes readable, a word at a time (no pad: len <= width); false for any
    // other character, left to the character loop.
    static bool InlinePlanes(const char* s, std::uint32_t len, std::uint64_t& a, std::uint64_t& b)
    {
        constexpr std::uint64_t k01 = 0x0101010101010101ull, k7f = 0x7F7F7F7F7F7F7F7Full;
        std::uint64_t w;
        std::memcpy(&w, s, sizeof w);
        const std::uint64_t keep = len >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * len)) - 1;
        const std::uint64_t l = w | 0x2020202020202020ull; // x and z in lower case
        // High bit of each byte that is zero.
        auto zero = [](std::uint64_t x) { return ~(((x & k7f) + k7f) | x | k7f); };
        const std::uint64_t ok = zero((w & 0xFEFEFEFEFEFEFEFEull) ^ 0x3030303030303030ull) |
                                 zero((l & 0xFDFDFDFDFDFDFDFDull) ^ (k01 * 0x78));
        if ((ok | ~(keep & (k01 * 0x80))) != ~std::uint64_t{0})
            return false;
        // 0 and 1 have bit 6 clear and the code's low bit in bit 0; x and z
        // have it set and the low bit in bit 1.
        const std::uint64_t hiState = (w >> 6) & k01 & keep;
        const std::uint64_t lowBit = ((w & ~(hiState * 0xFF)) | ((w >> 1) & (hiState * 0xFF))) & k01 & keep;
        // Byte i (character i) to bit 7 - i, then to bit len - 1 - i.
        const unsigned sh = 8 - len;
        a = ((lowBit * 0x8040201008040201ull) >> 56) >> sh;
        b = ((hiState * 0x8040201008040201ull) >> 56) >> sh;
        return true;
    }

    // A value's text as code planes (LastPlanes), by Encode's rules: the
    // low width digits kept, a shorter text padded with its x or z; false
    // when a kept digit (or the pad) is none of 0 1 x z.
    // inl: s is a change's 8 inline bytes (all readable).
    bool TextPlanes(const char* s, std::uint32_t len, bool inl, std::uint64_t& a, std::uint64_t& b) const
    {
        a = b = 0;
        if (len == 0)
            return true;
        const std::uint32_t used = len < width ? len : width;
        if (!inl || len > width || !InlinePlanes(s, len, a, b))
            for (std::uint32_t j = 0; j < used; ++j) {
                const unsigned c = kCodeNeed.v[static_cast<unsigned char>(s[len - 1 - j])] & 15u;
                if (c > 3)
                    return false;
                a |= static_cast<std::uint64_t>(c & 1u) << j;
                b |= static_cast<std::uint64_t>(c >> 1) << j;
            }
        if (used < width) {
            const unsigned pad = RawCode(s[0]);
            if (pad == 2 || pad == 3) {
                const std::uint64_t all = width >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1;
                const std::uint64_t fill = all & ~((std::uint64_t{1} << used) - 1);
                a |= pad == 3 ? fill : 0;
                b |= fill;
            }
        }
        return true;
    }

    // The low bits of 32 2-bit fields back to 32 bits (Spread undone).
    static std::uint32_t Gather(std::uint64_t x)
    {
        x &= 0x5555555555555555ull;
        x = (x | (x >> 1)) & 0x3333333333333333ull;
        x = (x | (x >> 2)) & 0x0F0F0F0F0F0F0F0Full;
        x = (x | (x >> 4)) & 0x00FF00FF00FF00FFull;
        x = (x | (x >> 8)) & 0x0000FFFF0000FFFFull;
        return static_cast<std::uint32_t>(x | (x >> 16));
    }

    // 32 bits to the low bits of 2-bit fields.
    static std::uint64_t Spread(std::uint32_t v)
    {
        std::uint64_t x = v;
        x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
        x = (x | (x << 8)) & 0x00FF00FF00FF00FFull;
        x = (x | (x << 4)) & 0x0F0F0F0F0F0F0F0Full;
        x = (x | (x << 2)) & 0x3333333333333333ull;
        x = (x | (x << 1)) & 0x5555555555555555ull;
        return x;
    }

    // The open block's fill slots (whole bytes, from a byte) at one bit a
    // bit re-packed at two, with room for the block and for left more
    // values of the burst at two. Returns where vals now start.
    std::uint8_t* WidenOpenBus(std::uint8_t* V, std::size_t fill, std::uint64_t mask, std::size_t left)
    {
        const std::size_t from = lastBlockValBit / 8;
        const std::size_t ob = StrideOf(1) / 8, nb = StrideOf(2) / 8;
        // The old slots aside (and 8 bytes to read past the last).
        std::uint8_t old[kBlock * 8 + 8];
        std::memcpy(old, V + from, fill * ob);
        std::memset(old + fill * ob, 0, 8);
        if (const std::size_t room = from + kBlock * nb + 32; room > vals.size()) {
            GrowTo(vals, room + left * nb);
            V = vals.data();
        }
        // Forward: what a slot's words write past it, the next one covers.
        for (std::size_t j = 0; j < fill; ++j) {
            std::uint64_t a;
            std::memcpy(&a, old + j * ob, sizeof a);
            a &= mask;
            const std::uint64_t lo = Spread(static_cast<std::uint32_t>(a));
            std::memcpy(V + from + j * nb, &lo, sizeof lo);
            if (nb > 8) {
                const std::uint64_t hi = Spread(static_cast<std::uint32_t>(a >> 32));
                std::memcpy(V + from + j * nb + 8, &hi, sizeof hi);
            }
        }
        blocks.back().bpb = 2;
        maxBpb = std::max<std::uint32_t>(maxBpb, 2);
        return V;
    }

    // The readers' path for runs of values (packed binary, or texts of 0 1 x
    // z) of a store of at most 64 bits, encoded straight into the packing
    // of the block they go to: a block takes 1 or 2 bits a bit by its first
    // value, as Push would. Stops, for the general rules, at a change at or
    // before the last time, at a value of other states, and at an x or z
    // that the open block must be widened for; returns how many it took.
    [[gnu::always_inline]] std::size_t FastBus(const CChangeStore::PackedChange* c, std::size_t n)
    {
        if (count == 0 || kind != EValueKind::Logic || width > 64 || n == 0 ||
            (bpb > 2 && count - lastBlockFirst != kBlock))
            return 0;
        if (lastPacked)
            Reopen();
        const std::uint64_t mask = width >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1;
        unsigned cb = bpb;       // packing of the block the last change is in
        std::size_t cs = stride; // and its stride
        const std::size_t tUsed = times.size();
        GrowTo(times, tUsed + n * 5);
        // Room at one bit a bit, and for the open block at its own packing: a
        // block that starts at two makes room for itself.
        const std::size_t st1 = StrideOf(1);
        GrowTo(vals,
               vals.size() + (n * st1 + 7) / 8 + (cs > st1 ? (kBlock * cs + 7) / 8 : 0) + n / kBlock + 32);
        std::uint8_t* const T = times.data();
        std::uint8_t* V = vals.data();
        std::size_t tp = tUsed, lts = lastTimeStart, cnt = count;
        std::size_t fill = count - lastBlockFirst;
        std::size_t pos = lastPos;
        SimTime lt = lastTime;
        std::uint64_t la = 0, lb = 0;
        bool haveLast = true; // false: the last value holds other states, so no value here repeats it
        if (cb != 1) {
            haveLast = LastPlanes(la, lb);
        } else if (cs < 8) {
            la = (V[pos >> 3] >> (pos & 7)) & ((1u << cs) - 1);
        } else {
            std::memcpy(&la, V + pos / 8, cs / 8);
        }
        la &= mask;
        std::size_t accAt = pos >> 3;
        unsigned acc = V[accAt];
        std::size_t k = 0;
        for (; k < n; ++k) {
            std::uint64_t a, b = 0;
            const std::uint32_t len = c[k].len;
            if (len & CChangeStore::kPackedBits) [[likely]] {
                a = c[k].bits & mask; // longer values keep their low digits, shorter ones pad with 0
            } else if (len & CChangeStore::kPackedPlanes) {
                PlanesOf(c[k].bits, len & ~CChangeStore::kPackedPlanes, mask, a, b);
            } else {
                const bool inl = (len & CChangeStore::kInlineText) != 0;
                if (!TextPlanes(inl ? c[k].inl : c[k].text,
                                inl ? std::min<std::uint32_t>(len & ~CChangeStore::kInlineText, 8) : len, inl,
                                a, b))
                    break;
            }
            if (haveLast && a == la && b == lb)
                continue;
            const SimTime t = c[k].t;
            if (t <= lt)
                break;
            if (fill == kBlock) {
                tp = PackBlock(blocks.size() - 1, tp, kBlock - 1);
                const std::size_t vEnd =
                    width == 1 && cb == 1 ? ToggleBlock(blocks.size() - 1, V) : (pos + cs + 7) / 8;
                cb = b ? 2 : 1;
                cs = StrideOf(cb);
                if (const std::size_t room = vEnd + (kBlock * cs + 7) / 8 + 32; room > vals.size()) {
                    GrowTo(vals, room + ((n - k) * cs + 7) / 8);
                    V = vals.data();
                }
                blocks.push_back(MakeBlock(cnt, t, tp, vEnd * 8, cb));
                maxBpb = std::max<std::uint32_t>(maxBpb, cb);
                lastBlockFirst = cnt;
                lastBlockValBit = vEnd * 8;
                lts = tp;
                fill = 0;
                pos = vEnd * 8;
            } else {
                if (b && cb == 1) {
                    // The open block goes to two bits a bit here, when its
                    // slots are whole bytes; else the general rules widen it.
                    if (cs < 8 || (lastBlockValBit & 7) != 0)
                        break;
                    V = WidenOpenBus(V, fill, mask, n - k);
                    cb = 2;
                    cs = StrideOf(2);
                    pos = lastBlockValBit + (fill - 1) * cs;
                }
                lts = tp;
                PutDelta(T, tp, static_cast<std::uint32_t>(t) - static_cast<std::uint32_t>(lt));
                pos += cs;
            }
            std::uint64_t lo = a;
            if (cb == 2)
                lo = Spread(static_cast<std::uint32_t>(a)) | Spread(static_cast<std::uint32_t>(b)) << 1;
            if (cs < 8) {
                if ((pos >> 3) != accAt) {
                    accAt = pos >> 3; // a byte not written yet
                    acc = 0;
                }
                const unsigned m = ((1u << cs) - 1) << (pos & 7);
                acc = (acc & ~m) | ((static_cast<unsigned>(lo) << (pos & 7)) & m);
                V[accAt] = static_cast<std::uint8_t>(acc);
            } else {
                // The slack holds what lies past the slot.
                std::memcpy(V + pos / 8, &lo, sizeof lo);
                if (cs > 64) {
                    // (Only a value past 32 bits at two bits a bit has a second word.)
                    const std::uint64_t hi = Spread(static_cast<std::uint32_t>(a >> 32)) |
                                             Spread(static_cast<std::uint32_t>(b >> 32)) << 1;
                    std::memcpy(V + pos / 8 + 8, &hi, sizeof hi);
                }
            }
            lt = t;
            la = a;
            lb = b;
            haveLast = true;
            ++fill;
            ++cnt;
        }
        EndRun(tp, (pos + cs + 7) / 8, cnt, fill, pos, lts, lt);
        bpb = cb;
        stride = static_cast<std::uint32_t>(cs);
        return k;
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
    static_assert(sizeof(Impl) <= 192);
    m_impl->kind = kind;
    m_impl->width =
        kind == EValueKind::Logic ? std::max<std::uint32_t>(width, 1) : (kind == EValueKind::Real ? 64 : 1);
    m_impl->bpb = 1;
    m_impl->stride = StrideBits(kind, m_impl->width, 1);
    m_impl->SetStrides();
    m_impl->ResetScratch();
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
    return IMPL.maxBpb <= 2;
}

void CChangeStore::Append(SimTime t, std::string_view bits)
{
    if (!m_impl)
        return;
    Impl& im = *m_impl;
    if (im.kind == EValueKind::Real) {
        double v = 0;
        parseReal(bits, v);
        AppendReal(t, v);
        return;
    }
    if (im.kind == EValueKind::Logic)
        im.Encode(bits.data(), bits.size(), false);
    im.AppendScratch(t);
}

[[gnu::flatten]] void CChangeStore::AppendTexts(const TextChange* changes, std::size_t n)
{
    if (!m_impl)
        return;
    Impl& im = *m_impl;
    switch (im.kind) {
    case EValueKind::Logic:
        for (std::size_t i = 0; i < n; ++i) {
            im.Encode(changes[i].text, changes[i].len, false);
            im.AppendScratch(changes[i].t);
        }
        break;
    case EValueKind::Event:
        for (std::size_t i = 0; i < n; ++i)
            im.AppendScratch(changes[i].t);
        break;
    case EValueKind::Real:
        for (std::size_t i = 0; i < n; ++i)
            Append(changes[i].t, std::string_view(changes[i].text, changes[i].len));
        break;
    }
}

[[gnu::flatten]] PW_HOT_CLONES void CChangeStore::AppendPacked(const PackedChange* changes, std::size_t n)
{
    if (!m_impl)
        return;
    Impl& im = *m_impl;
    const bool fast = im.kind == EValueKind::Logic && im.width <= 64;
    for (std::size_t i = 0; i < n; ++i) {
        if (fast && im.count > 0) {
            i += im.FastBus(changes + i, n - i);
            if (i == n)
                break;
        }
        const PackedChange& c = changes[i];
        if (!(c.len & kPackedBits)) {
            const bool inl = (c.len & kInlineText) != 0;
            const char* text = inl ? c.inl : c.text;
            std::uint32_t len = inl ? std::min<std::uint32_t>(c.len & ~kInlineText, 8) : c.len;
            char planes[32];
            if (c.len & kPackedPlanes) {
                // Back to its text, for the general rules.
                len = std::min<std::uint32_t>(c.len & ~kPackedPlanes, 32);
                for (std::uint32_t j = 0; j < len; ++j)
                    planes[len - 1 - j] = "01xz"[((c.bits >> j) & 1u) | ((c.bits >> (31 + j)) & 2u)];
                text = planes;
            }
            if (im.kind == EValueKind::Logic) {
                im.Encode(text, len, false);
                im.AppendScratch(c.t);
            } else if (im.kind == EValueKind::Event) {
                im.AppendScratch(c.t);
            } else {
                Append(c.t, std::string_view(text, len));
            }
            continue;
        }
        const std::uint32_t len = std::min<std::uint32_t>(c.len & ~kPackedBits, 64);
        if (im.kind == EValueKind::Logic) {
            im.EncodeBinary(c.bits, len);
            im.AppendScratch(c.t);
        } else if (im.kind == EValueKind::Event) {
            im.AppendScratch(c.t);
        } else {
            char text[64];
            for (std::uint32_t j = 0; j < len; ++j)
                text[len - 1 - j] = static_cast<char>('0' + ((c.bits >> j) & 1u));
            Append(c.t, std::string_view(text, len));
        }
    }
}

PW_HOT_CLONES void CChangeStore::AppendBits(const BitChange* changes, std::size_t n)
{
    if (!m_impl)
        return;
    Impl& im = *m_impl;
    if (im.kind != EValueKind::Logic || im.width != 1) {
        for (std::size_t i = 0; i < n; ++i)
            Append(changes[i].t, std::string_view(&changes[i].c, 1));
        return;
    }
    struct Src
    {
        const BitChange* c;
        unsigned Code(std::size_t i) const { return kCodeNeed.v[static_cast<unsigned char>(c[i].c)] & 15u; }
        SimTime Time(std::size_t i) const { return c[i].t; }
    };
    for (std::size_t i = 0; i < n;) {
        if (im.count > 0) {
            i += im.FastBits(Src{changes + i}, n - i);
            if (i == n)
                break;
        }
        // The first change, or one at or before the last time.
        Append(changes[i].t, std::string_view(&changes[i].c, 1));
        ++i;
    }
}

PW_HOT_CLONES void CChangeStore::AppendBitCodes(SimTime base, const std::uint32_t* entries, std::size_t n)
{
    if (!m_impl)
        return;
    Impl& im = *m_impl;
    auto timeOf = [base](std::uint32_t e) {
        return static_cast<SimTime>(static_cast<std::uint32_t>(base) + (e >> 4));
    };
    auto charOf = [](std::uint32_t e) { return kCodeChar[e & 15u]; };
    if (im.kind != EValueKind::Logic || im.width != 1) {
        for (std::size_t i = 0; i < n; ++i) {
            const char ch = charOf(entries[i]);
            Append(timeOf(entries[i]), std::string_view(&ch, 1));
        }
        return;
    }
    struct Src
    {
        const std::uint32_t* e;
        SimTime base;
        // (Codes past the states read as x, as kCodeChar has them.)
        unsigned Code(std::size_t i) const
        {
            const unsigned code = e[i] & 15u;
            return code > 8 ? 2u : code;
        }
        SimTime Time(std::size_t i) const
        {
            return static_cast<SimTime>(static_cast<std::uint32_t>(base) + (e[i] >> 4));
        }
    };
    for (std::size_t i = 0; i < n;) {
        if (im.count > 0) {
            i += im.FastBits(Src{entries + i, base}, n - i);
            if (i == n)
                break;
        }
        const char ch = charOf(entries[i]);
        Append(timeOf(entries[i]), std::string_view(&ch, 1));
        ++i;
    }
}

void CChangeStore::Prefetch(unsigned step) const
{
    const Impl* im = m_impl;
    if (!im)
        return;
    if (step == 0) {
        for (unsigned line = 0; line < sizeof(Impl); line += 64)
            __builtin_prefetch(reinterpret_cast<const char*>(im) + line);
        return;
    }
    if (im->count == 0)
        return;
    __builtin_prefetch(im->vals.data() + im->lastPos / 8, 1);
    __builtin_prefetch(&im->blocks.back(), 1);
    // The open block's deltas, which closing it packs, and where the next go.
    const std::size_t end = im->times.size();
    const std::size_t open = im->lastPacked ? 0 : std::min(end, 4 * (im->count - im->lastBlockFirst - 1));
    const auto hi = reinterpret_cast<std::uintptr_t>(im->times.data() + end);
    for (std::uintptr_t at = (hi - open) & ~std::uintptr_t{63}; at <= hi; at += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(at), 1);
}

void CChangeStore::AppendReal(SimTime t, double v)
{
    if (!m_impl || m_impl->kind != EValueKind::Real)
        return;
    std::memcpy(m_impl->Scratch(), &v, sizeof v);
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
    if (a.count == 0 && a.times.capacity() == 0 && a.blocks.capacity() == 0) {
        // Nothing to join to and no room taken: take the other's memory as
        // it stands.
        std::swap(m_impl, other.m_impl);
        other.m_impl->Clear();
        return;
    }
    // The other's first value in scratch, at this store's packing (widened
    // when it needs more).
    auto take = [&](std::size_t b, std::size_t k) {
        const unsigned obpb = static_cast<unsigned>(o.blocks[b].bpb);
        if (a.kind != EValueKind::Logic) {
            o.ReadSlot(o.SlotPos(b, k), a.Scratch()); // reals and events: one slot size throughout
        } else if (obpb == 0) {
            a.Scratch()[0] = static_cast<std::uint8_t>(o.CodeOf(b, k, 0));
        } else {
            const std::size_t pos = o.SlotPos(b, k);
            std::uint32_t need = 1;
            const unsigned mask = (1u << obpb) - 1;
            for (std::uint32_t j = 0; j < o.width && need < obpb; ++j) {
                const std::size_t p = pos + static_cast<std::size_t>(j) * obpb;
                need = std::max(need, BitsFor((o.vals[p >> 3] >> (p & 7)) & mask));
            }
            a.Widen(need);
            std::memset(a.Scratch(), 0, a.SlotBytes());
            CopyCodes(o.vals.data(), pos, obpb, a.Scratch(), 0, a.bpb, a.width);
        }
    };
    // The first change goes through the append rules (it may repeat or
    // replace this store's last change); the rest of the other's first
    // block change by change: each differs from the one before and comes
    // later. The blocks after it are copied as they stand, each at its own
    // packing.
    const Block& ob0 = o.blocks[0];
    if (a.lastPacked)
        a.Reopen(); // before the value is encoded at its packing
    take(0, 0);
    a.AppendScratch(ob0.base);
    a.maxBpb = std::max(a.maxBpb, o.maxBpb);
    const std::size_t n0 = o.BlockEnd(0);
    {
        SimTime t = ob0.base;
        Impl::DeltaWalk w = o.Walk(0);
        for (std::size_t i = 1; i < n0; ++i) {
            t = AddDelta(t, w.Next());
            take(0, i);
            a.Push(t);
        }
    }
    if (o.blocks.size() > 1) {
        a.CloseLast();
        const Block& ob1 = o.blocks[1];
        const std::size_t t0 = ob1.timeOff;
        const std::size_t v0 = ob1.valBit / 8;
        const std::size_t aT = a.times.size();
        const std::size_t aV = a.vals.size() * 8;
        const std::size_t aN = a.count;
        for (std::size_t b = 1; b < o.blocks.size(); ++b) {
            Block k = o.blocks[b];
            k.first = static_cast<std::uint32_t>(aN + (k.first - ob1.first));
            k.timeOff = static_cast<std::uint32_t>(aT + (k.timeOff - t0));
            k.valBit = aV + (k.valBit - v0 * 8);
            a.blocks.push_back(k);
        }
        a.times.insert(a.times.end(), o.times.begin() + static_cast<std::ptrdiff_t>(t0), o.times.end());
        a.vals.insert(a.vals.end(), o.vals.begin() + static_cast<std::ptrdiff_t>(v0), o.vals.end());
        a.count += o.count - ob1.first;
        a.lastTime = o.lastTime;
        a.lastPacked = a.blocks.back().packed != 0;
        a.lastTimeStart = a.lastPacked                           ? 0
                          : a.count - 1 == a.blocks.back().first ? std::size_t{a.blocks.back().timeOff}
                                                                 : aT + (o.lastTimeStart - t0);
        a.Recache();
    }
    o.Clear();
}

void CChangeStore::MatchPacking(const CChangeStore& other)
{
    // Each block keeps its own packing, so joining never re-packs: nothing
    // to prepare.
    (void)other;
}

void CChangeStore::Clear()
{
    if (m_impl)
        m_impl->Clear();
}

void CChangeStore::ReserveScaled(double factor)
{
    if (!m_impl || factor <= 1)
        return;
    Impl& im = *m_impl;
    im.blocks.reserve(static_cast<std::size_t>(static_cast<double>(im.blocks.size() + 1) * factor));
    ReserveAsIs(im.times, static_cast<std::size_t>(static_cast<double>(im.times.size() + 1) * factor));
    ReserveAsIs(im.vals, static_cast<std::size_t>(static_cast<double>(im.vals.size() + 1) * factor));
}

void CChangeStore::ReserveFor(const CChangeStore* const* parts, std::size_t n, double factor)
{
    if (!m_impl)
        return;
    Impl& im = *m_impl;
    std::size_t blocks = im.blocks.size(), times = im.times.size(), vals = im.vals.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!parts[i] || !parts[i]->m_impl)
            continue;
        const Impl& o = *parts[i]->m_impl;
        blocks += o.blocks.size() + 1;
        times += o.times.size();
        vals += o.vals.size() + 1;
    }
    factor = std::max(factor, 1.0);
    // Short of room: the whole of it times factor, and an eighth more at
    // least, so that a low guess does not bring a move per join.
    auto room = [factor](auto& v, std::size_t need) {
        if (v.capacity() >= need)
            return;
        const double scaled = static_cast<double>(need) * factor;
        ReserveAsIs(v, std::max(static_cast<std::size_t>(scaled), need + need / 8));
    };
    room(im.blocks, blocks);
    room(im.times, times);
    room(im.vals, vals);
}

void CChangeStore::Close()
{
    if (m_impl)
        m_impl->CloseLast();
}

void CChangeStore::Seal()
{
    if (!m_impl)
        return;
    m_impl->CloseLast();
    // A little slack is cheaper to keep than a copy of the whole column.
    auto trim = [](auto& v) {
        if (v.capacity() - v.size() > v.size() / 16 + 64)
            ShrinkAsIs(v);
    };
    trim(m_impl->blocks);
    trim(m_impl->times);
    trim(m_impl->vals);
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
        out += formatReal(RealAt(i), 17);
        return;
    }
    case EValueKind::Logic:
        break;
    }
    const std::size_t b = im.BlockOf(i);
    const std::size_t k = i - im.blocks[b].first;
    out.resize(im.width);
    for (std::uint32_t j = 0; j < im.width; ++j)
        out[im.width - 1 - j] = kCodeChar[im.CodeOf(b, k, j)];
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
    return kCodeChar[im.CodeOf(b, i - im.blocks[b].first, bit)];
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
    auto it =
        std::partition_point(im.blocks.begin(), im.blocks.end(), [t](const Block& b) { return b.base < t; });
    const std::size_t bi = static_cast<std::size_t>(it - im.blocks.begin());
    if (bi == 0)
        return 0;
    // The block's first change is before t (so t - 1 does not wrap): the
    // first at or after t follows the last one at or before t - 1.
    return im.LastAtOrBefore(bi - 1, t - 1) + 1;
}

std::size_t CChangeStore::IndexAt(SimTime t) const
{
    const Impl& im = IMPL;
    if (im.count == 0)
        return npos;
    auto it =
        std::partition_point(im.blocks.begin(), im.blocks.end(), [t](const Block& b) { return b.base <= t; });
    const std::size_t bi = static_cast<std::size_t>(it - im.blocks.begin());
    if (bi == 0)
        return npos;
    return im.LastAtOrBefore(bi - 1, t);
}

std::size_t CChangeStore::MemoryBytes() const
{
    if (!m_impl)
        return sizeof(*this);
    const Impl& im = *m_impl;
    return sizeof(*this) + sizeof(Impl) + im.blocks.capacity() * sizeof(Block) + im.times.capacity() +
           im.vals.capacity() + im.bigBytes;
}

CChangeStore::Footprint CChangeStore::Parts() const
{
    Footprint f;
    f.fixed = sizeof(*this);
    if (!m_impl)
        return f;
    const Impl& im = *m_impl;
    f.fixed += sizeof(Impl) + im.bigBytes;
    f.times = im.times.size();
    f.values = im.vals.size();
    f.index = im.blocks.size() * sizeof(Block);
    f.slack = im.times.capacity() - im.times.size() + im.vals.capacity() - im.vals.size() +
              (im.blocks.capacity() - im.blocks.size()) * sizeof(Block);
    return f;
}

// --- Cursor ---------------------------------------------------------------

CChangeStore::Cursor::Cursor(const CChangeStore* store) : m_store(store) {}

void CChangeStore::Cursor::EnterBlock(std::size_t block)
{
    const Impl& im = *m_store->m_impl;
    const Block& b = im.blocks[block];
    m_block = block;
    m_end = im.BlockEnd(block);
    m_time = b.base;
    m_packed = b.packed != 0;
    m_off = m_packed ? std::size_t{b.timeOff} * 8 : b.timeOff;
    m_step = b.step;
    m_tw = static_cast<std::uint8_t>(b.tw);
}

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
    EnterBlock(im.BlockOf(index));
    const std::size_t k = index - im.blocks[m_block].first;
    if (m_packed && m_tw == 0) {
        m_time = AddDelta(m_time, static_cast<std::uint32_t>(k) * m_step);
    } else if (m_packed) {
        for (std::size_t i = 0; i < k; ++i, m_off += m_tw)
            m_time = AddDelta(m_time, PackedDelta(im.times.data(), im.times.size(), m_off, m_tw, m_step));
    } else {
        for (std::size_t i = 0; i < k; ++i)
            m_time = AddDelta(m_time, GetWord(im.times.data(), m_off));
    }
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
    const std::size_t k = m_index - im.blocks[m_block].first;
    out.resize(im.width);
    for (std::uint32_t j = 0; j < im.width; ++j)
        out[im.width - 1 - j] = kCodeChar[im.CodeOf(m_block, k, j)];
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
    return kCodeChar[im.CodeOf(m_block, m_index - im.blocks[m_block].first, bit)];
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
    if (m_index == m_end) {
        EnterBlock(m_block + 1);
    } else if (m_packed) {
        // A clock's deltas are all the step: nothing to read.
        m_time = AddDelta(m_time,
                          m_tw ? PackedDelta(im.times.data(), im.times.size(), m_off, m_tw, m_step) : m_step);
        m_off += m_tw;
    } else {
        m_time = AddDelta(m_time, GetWord(im.times.data(), m_off));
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
    if (m_packed) {
        m_off -= m_tw;
        m_time = static_cast<SimTime>(static_cast<std::uint32_t>(m_time) -
                                      PackedDelta(im.times.data(), im.times.size(), m_off, m_tw, m_step));
    } else {
        const std::size_t s = m_off - 4;
        std::size_t off = s;
        m_time = static_cast<SimTime>(static_cast<std::uint32_t>(m_time) - GetWord(im.times.data(), off));
        m_off = s;
    }
    --m_index;
    return true;
}

namespace {

// nbits (at most 64) of the value stream from bit p on, bit p lowest; the
// stream ends at end.
inline std::uint64_t BitsAt(const std::uint8_t* v, const std::uint8_t* end, std::size_t p, unsigned nbits)
{
    const std::uint8_t* q = v + (p >> 3);
    const unsigned shift = p & 7;
    std::uint64_t x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        if (end - q >= 8) {
            std::memcpy(&x, q, sizeof x);
            x >>= shift;
            if (shift + nbits > 64)
                x |= static_cast<std::uint64_t>(q[8]) << (64 - shift);
            return nbits == 64 ? x : x & ((std::uint64_t{1} << nbits) - 1);
        }
    }
    const unsigned bytes = (shift + nbits + 7) >> 3; // at most 9
    for (unsigned i = 0; i < bytes && i < 8; ++i)
        x |= static_cast<std::uint64_t>(q[i]) << (8 * i);
    x >>= shift;
    if (bytes == 9)
        x |= static_cast<std::uint64_t>(q[8]) << (64 - shift);
    return nbits == 64 ? x : x & ((std::uint64_t{1} << nbits) - 1);
}

// Up to 16 codes at bpb bits each spread to 4 bits each.
inline std::uint64_t Nibbles(std::uint64_t x, std::uint32_t bpb)
{
    if (bpb == 1) {
        x = (x | (x << 24)) & 0x000000FF000000FFull;
        x = (x | (x << 12)) & 0x000F000F000F000Full;
        x = (x | (x << 6)) & 0x0303030303030303ull;
        return (x | (x << 3)) & 0x1111111111111111ull;
    }
    if (bpb == 2) {
        x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
        x = (x | (x << 8)) & 0x00FF00FF00FF00FFull;
        x = (x | (x << 4)) & 0x0F0F0F0F0F0F0F0Full;
        return (x | (x << 2)) & 0x3333333333333333ull;
    }
    // Codes 9 to 15 are no state; they read as x, as kCodeChar has them.
    const std::uint64_t ones = 0x1111111111111111ull;
    const std::uint64_t bad = (x >> 3) & (x | (x >> 1) | (x >> 2)) & ones;
    return (x & ~(bad * 15)) | (bad * 2);
}

// Asks for the line bytes past p (which may be past the end of its array:
// the address is only a hint).
inline void PrefetchAhead(const void* p, std::size_t bytes)
{
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(p) + bytes));
}

// The codes of n values of one block from bit pos on.
void ReadCodes(const std::uint8_t* vals, const std::uint8_t* end, std::size_t pos, std::uint32_t bpb,
               std::uint32_t stride, std::uint32_t width, std::size_t n, std::uint64_t* out)
{
    if (width == 1) {
        // A code is its own nibble; stride is bpb.
        const unsigned mask = (1u << bpb) - 1;
        for (std::size_t k = 0; k < n; ++k, pos += stride) {
            const unsigned c = (vals[pos >> 3] >> (pos & 7)) & mask;
            out[k] = c > 8 ? 2 : c;
        }
        return;
    }
    if (width <= 16) {
        for (std::size_t k = 0; k < n; ++k, pos += stride)
            out[k] = Nibbles(BitsAt(vals, end, pos, width * bpb), bpb);
        return;
    }
    const std::uint32_t words = CChangeStore::Cursor::CodeWords(width);
    for (std::size_t k = 0; k < n; ++k, pos += stride)
        for (std::uint32_t w = 0; w < words; ++w) {
            const std::uint32_t bits = std::min<std::uint32_t>(16, width - 16 * w);
            *out++ = Nibbles(BitsAt(vals, end, pos + std::size_t{16} * w * bpb, bits * bpb), bpb);
        }
}

} // namespace

std::size_t CChangeStore::Cursor::Read(SimTime* times, std::uint64_t* codes, std::size_t n)
{
    if (!m_valid || n == 0)
        return 0;
    const Impl& im = *m_store->m_impl;
    if (im.kind != EValueKind::Logic)
        return 0;
    const std::uint32_t words = CodeWords(im.width);
    const std::uint8_t* T = im.times.data();
    const std::size_t tSize = im.times.size();
    // The delta to the next change, the offset moved past it.
    auto next = [&] {
        if (!m_packed)
            return GetWord(T, m_off);
        const std::uint32_t d = m_tw ? PackedDelta(T, tSize, m_off, m_tw, m_step) : m_step;
        m_off += m_tw;
        return d;
    };
    std::size_t k = 0;
    // A block at a time: one packing, and deltas only.
    while (k < n) {
        const Block& b = im.blocks[m_block];
        const std::size_t take = std::min(n - k, m_end - m_index);
        // Readers stream many stores at once, too many for the processor to
        // see each stream: what the next calls read is asked for now.
        PrefetchAhead(T + (m_packed ? m_off / 8 : m_off), 256); // (a packed block's offset is in bits)
        PrefetchAhead(&b, 4 * sizeof b);
        SimTime t = m_time;
        times[k] = t;
        for (std::size_t j = 1; j < take; ++j) {
            t = AddDelta(t, next());
            times[k + j] = t;
        }
        const std::size_t first = m_index - b.first;
        if (b.bpb == 0) {
            for (std::size_t j = 0; j < take; ++j)
                codes[(k + j) * words] = (static_cast<unsigned>(b.firstBit) ^ (first + j)) & 1u;
        } else {
            const std::uint32_t stride = im.StrideOf(static_cast<unsigned>(b.bpb));
            PrefetchAhead(im.vals.data() + (b.valBit + first * stride) / 8, 256);
            ReadCodes(im.vals.data(), im.vals.data() + im.vals.size(), b.valBit + first * stride,
                      static_cast<std::uint32_t>(b.bpb), stride, im.width, take, codes + k * words);
        }
        k += take;
        m_index += take;
        if (m_index >= im.count) {
            m_index = im.count;
            m_valid = false;
            break;
        }
        if (m_index == m_end) {
            EnterBlock(m_block + 1);
        } else {
            m_time = AddDelta(t, next());
        }
    }
    return k;
}

} // namespace NSim

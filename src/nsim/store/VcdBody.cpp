// The body of a value change dump: time lines and value changes, parsed
// into per-signal change stores, a fast lane for the lines that make up
// nearly all of a dump and a full path for everything else.
#include "nsim/store/VcdParts.h"

#include "nsim/util/Hot.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include <sys/mman.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace NSim::VcdDetail {

namespace {

constexpr std::size_t kTextBlock = 64u << 10;

// Entries per signal's room at most (a power of two).
constexpr std::size_t kMaxStageCap = 256;

// A waiting 1-bit change keeps its time as the distance from its room's
// base in 28 bits; a room whose changes reach further goes to its store.
constexpr std::uint32_t kCodeSpan = 1u << 28;

// Character -> state code (0 1 x z u w l h - as 0 to 8; anything else x).
struct StateCodeTable
{
    std::uint8_t code[256];
    constexpr StateCodeTable() : code()
    {
        for (int i = 0; i < 256; ++i)
            code[i] = 2;
        const char* lower = "01xzuwlh-";
        const char* upper = "01XZUWLH-";
        for (std::uint8_t i = 0; i < 9; ++i) {
            code[static_cast<unsigned char>(lower[i])] = i;
            code[static_cast<unsigned char>(upper[i])] = i;
        }
    }
};
constexpr StateCodeTable kStateCode;

CChangeStore* Target(ChunkOut& c, const BodyCtx& ctx, std::uint32_t slot)
{
    CChangeStore* s = c.target[slot];
    if (s)
        return s;
    // Chunk stores are reused from chunk to chunk: their memory stays put.
    if (!c.owned[slot]) {
        const Slot& sl = ctx.h->slots[slot];
        c.owned[slot] = std::make_unique<CChangeStore>(sl.kind, sl.width);
    }
    c.touched.push_back(slot);
    return c.target[slot] = c.owned[slot].get();
}

void StagePrepare(ChunkOut& c, const Header& h, std::size_t bytes)
{
    const std::size_t nslots = h.slots.size();
    if (!c.stageAt.empty() || nslots == 0)
        return;
    if (c.keep) {
        // Every block starts out wanted: its next entry is taken for 0.
        c.stageCap = c.keepCap;
        c.stageAt.assign(nslots, 0);
        c.head.assign(nslots, ChunkOut::kNoSegment);
        c.tail.assign(nslots, ChunkOut::kNoSegment);
        // A change takes three bytes at least ("0!" and white space).
        const std::size_t changes = (c.keepChunkBytes + 1) / 3 + 1;
        const std::size_t others = nslots - h.bitSlots;
        c.blockBits.resize(h.bitSlots ? changes + h.bitSlots * c.stageCap : 0);
        c.blockVals.resize(others ? changes + others * c.stageCap : 0);
        c.nextBits = c.nextVals = 0;
        c.segments.clear();
        return;
    }
    // Up to bytes of waiting changes in all: the longer a burst, the less
    // often a store is touched. A power of two, so that where a signal's
    // room starts and ends shows in the low bits of its next entry.
    const std::size_t others = nslots - h.bitSlots;
    const std::size_t perEntry = h.bitSlots * sizeof(std::uint32_t) + others * sizeof(ChunkOut::Staged);
    const std::size_t budget = bytes / perEntry;
    std::size_t cap = kMaxStageCap;
    while (cap > budget)
        cap /= 2;
    c.stageCap = cap >= 4 ? static_cast<std::uint32_t>(cap) : 0;
    c.stage.resize(others * c.stageCap);
    c.stageBits.resize(h.bitSlots * c.stageCap);
    c.stageBase.resize(nslots);
    c.stageAt.resize(nslots);
    for (std::size_t s = 0; s < nslots; ++s)
        c.stageAt[s] = h.room[s] * c.stageCap;
}

inline void StageFlush(ChunkOut& c, const BodyCtx& ctx, std::uint32_t slot)
{
    if (c.stageAt.empty())
        return;
    const std::uint32_t first = ctx.h->room[slot] * c.stageCap;
    const std::uint32_t n = c.stageAt[slot] - first;
    if (n == 0)
        return;
    if (ctx.h->bitSlot[slot])
        Target(c, ctx, slot)->AppendBitCodes(c.stageBase[slot], &c.stageBits[first], n);
    else
        Target(c, ctx, slot)->AppendPacked(&c.stage[first], n);
    c.stageAt[slot] = first;
}

void ClearAhead(ChunkOut& c)
{
    for (std::uint32_t& a : c.ahead)
        a = ChunkOut::kNoSlot;
}

// A kept signal's block of entries [first, first + n) goes after its others.
void KeepSegment(ChunkOut& c, std::uint32_t slot, std::uint32_t first, std::uint32_t n)
{
    const auto i = static_cast<std::uint32_t>(c.segments.size());
    c.segments.push_back(ChunkOut::Segment{first, n, ChunkOut::kNoSegment});
    if (c.head[slot] == ChunkOut::kNoSegment)
        c.head[slot] = i;
    else
        c.segments[c.tail[slot]].next = i;
    c.tail[slot] = i;
}

// The chunk is parsed: every signal's blocks, part filled ones too, are
// copied into one run per signal, in slot order, and the rooms are free for
// the thread's next chunk. (The text long values point to stays until the
// chunk is reset.)
void KeepAll(ChunkOut& c, const Header& h)
{
    const std::uint32_t mask = c.stageCap - 1;
    const std::size_t nslots = h.slots.size();
    c.keptN.assign(nslots, 0);
    c.keptAt.resize(nslots);
    for (std::uint32_t s : c.staged) {
        const std::uint32_t at = c.stageAt[s];
        if (at & mask)
            KeepSegment(c, s, at - (at & mask), at & mask);
        c.stageAt[s] = 0;
        std::uint32_t n = 0;
        for (std::uint32_t i = c.head[s]; i != ChunkOut::kNoSegment; i = c.segments[i].next)
            n += c.segments[i].n;
        c.keptN[s] = n;
    }
    std::size_t bits = 0, vals = 0;
    for (std::size_t s = 0; s < nslots; ++s)
        (h.bitSlot[s] ? bits : vals) += c.keptN[s];
    // A 1-bit change takes one or two entries: room for two, cut to what
    // they take (the room is only touched as far as it is written).
    c.keptBits.resize(bits * 2);
    c.keptVals.resize(vals);
    std::uint32_t* const packed = c.keptBits.data();
    std::size_t bitAt = 0, valAt = 0;
    // Times count from the first 1-bit change parsed, about the earliest of
    // the chunk: a signal's first change then rarely needs the long form.
    c.keptBase = 0;
    for (std::uint32_t s : c.staged)
        if (h.bitSlot[s] && c.head[s] != ChunkOut::kNoSegment) {
            c.keptBase = static_cast<std::uint32_t>(c.blockBits[c.segments[c.head[s]].first].t);
            break;
        }
    for (std::size_t s = 0; s < nslots; ++s) {
        const bool bit = h.bitSlot[s] != 0;
        c.keptAt[s] = static_cast<std::uint32_t>(bit ? bitAt : valAt);
        if (!c.keptN[s])
            continue;
        std::uint32_t prev = c.keptBase;
        for (std::uint32_t i = c.head[s]; i != ChunkOut::kNoSegment;) {
            const ChunkOut::Segment& g = c.segments[i];
            if (bit) {
                // The signal's next block is far from this one (each block
                // was taken when it was wanted): fetched while this one is packed.
                if (g.next != ChunkOut::kNoSegment) {
                    const char* q = reinterpret_cast<const char*>(&c.blockBits[c.segments[g.next].first]);
                    __builtin_prefetch(q);
                    __builtin_prefetch(q + 64);
                }
                bitAt += PackKeptBits(&c.blockBits[g.first], g.n, prev, packed + bitAt);
            } else {
                // Short blocks: copied in line, a call each would cost more.
                std::copy_n(&c.blockVals[g.first], g.n, &c.keptVals[valAt]);
                valAt += g.n;
            }
            i = g.next;
        }
        if (bit)
            c.keptN[s] = static_cast<std::uint32_t>(bitAt - c.keptAt[s]);
        c.head[s] = ChunkOut::kNoSegment;
    }
    c.keptBits.resize(bitAt);
    c.staged.clear();
    c.segments.clear();
    c.nextBits = c.nextVals = 0;
}

void StageFlushAll(ChunkOut& c, const BodyCtx& ctx)
{
    if (c.keep) {
        KeepAll(c, *ctx.h);
        return;
    }
    for (std::uint32_t s : c.staged)
        StageFlush(c, ctx, s);
    c.staged.clear();
    ClearAhead(c);
    c.textUsed = 0;
    if (c.textBlocks.size() > 1) {
        c.textBlocks.resize(1);
        c.textCap = kTextBlock;
    }
}

// A long value's text, copied to where it outlives the piece it is in.
[[gnu::noinline]] const char* KeepText(ChunkOut& c, const char* text, std::size_t len)
{
    if (c.textUsed + len > c.textCap) {
        const std::size_t cap = std::max(kTextBlock, len);
        c.textBlocks.push_back(std::make_unique<char[]>(cap));
        c.textUsed = 0;
        c.textCap = cap;
    }
    char* at = c.textBlocks.back().get() + c.textUsed;
    std::memcpy(at, text, len);
    c.textUsed += len;
    return at;
}

// len (<= 64) characters that are all 0 or 1 as bits, the last character
// bit 0; false for anything else.
inline bool PackBinary(const char* text, std::size_t len, std::uint64_t& out)
{
    std::uint64_t v = 0;
    std::size_t j = 0;
    const char* src = text + len;
    for (; j + 8 <= len; j += 8, src -= 8) {
        std::uint64_t w;
        std::memcpy(&w, src - 8, sizeof w);
        if ((w & 0xFEFEFEFEFEFEFEFEull) != 0x3030303030303030ull)
            return false;
        // The character at src[-8 + i] lands on bit 7 - i of the byte.
        const std::uint64_t b = ((w & 0x0101010101010101ull) * 0x8040201008040201ull) >> 56;
        v |= b << j;
    }
    for (; j < len; ++j) {
        const unsigned c = static_cast<unsigned char>(*--src) - '0';
        if (c > 1)
            return false;
        v |= static_cast<std::uint64_t>(c) << j;
    }
    out = v;
    return true;
}

// The staging room as plain pointers, copied once per piece: the parser's
// byte stores would otherwise make the compiler reload them from the chunk
// for every change.
struct StageView
{
    ChunkOut::Staged* vals;
    CChangeStore::BitChange* bits; // kept changes
    std::uint32_t* codes;          // else
    SimTime* base;
    std::uint32_t* at;
    std::uint32_t mask; // entries per signal - 1
    std::uint32_t trig; // a room reaching a multiple of trig + 1 entries is looked at
    bool on;            // staging at all
    bool keep;
    const std::uint8_t* bitSlot;
};

StageView ViewOf(ChunkOut& c, const BodyCtx& ctx)
{
    StageView v{};
    v.at = c.stageAt.data();
    v.mask = v.trig = c.stageCap - 1;
    v.bitSlot = ctx.h->bitSlot.data();
    if (c.keep) {
        v.vals = c.blockVals.data();
        v.bits = c.blockBits.data();
        v.on = v.keep = true;
        return v;
    }
    v.vals = c.stage.data();
    v.codes = c.stageBits.data();
    v.base = c.stageBase.data();
    v.on = c.stageCap != 0;
    if (c.stageCap >= 16)
        v.trig = c.stageCap / 4 - 1;
    return v;
}

// The slot leaves the line of rooms to be fetched.
void Unahead(ChunkOut& c, std::uint32_t slot)
{
    for (std::uint32_t& a : c.ahead)
        if (a == slot)
            a = ChunkOut::kNoSlot;
}

// A room is three quarters full: the signal oldest in line goes to its
// store, the others are fetched one step further, and this one joins the
// line.
void StageAhead(ChunkOut& c, const BodyCtx& ctx, std::uint32_t slot)
{
    if (c.ahead[0] != ChunkOut::kNoSlot)
        StageFlush(c, ctx, c.ahead[0]);
    c.ahead[0] = c.ahead[1];
    if (c.ahead[0] != ChunkOut::kNoSlot)
        c.target[c.ahead[0]]->Prefetch(1);
    c.ahead[1] = c.ahead[2];
    if (c.ahead[1] != ChunkOut::kNoSlot)
        c.target[c.ahead[1]]->Prefetch(0);
    c.ahead[2] = slot;
    __builtin_prefetch(Target(c, ctx, slot));
    const std::uint32_t first = ctx.h->room[slot] * c.stageCap;
    if (ctx.h->bitSlot[slot]) {
        // The burst reads all of the room: its first lines were written
        // long ago and left the cache.
        const char* room = reinterpret_cast<const char*>(&c.stageBits[first]);
        const std::size_t bytes = (c.stageCap - c.stageCap / 4) * sizeof(std::uint32_t);
        for (std::size_t at = 0; at < bytes; at += 64)
            __builtin_prefetch(room + at);
        return;
    }
    const char* room = reinterpret_cast<const char*>(&c.stage[first]);
    __builtin_prefetch(room);
    __builtin_prefetch(room + 64);
}

[[gnu::noinline]] void StageFlushFull(ChunkOut& c, const BodyCtx& ctx, std::uint32_t slot)
{
    if (c.keep) {
        const std::uint32_t end = c.stageAt[slot];
        KeepSegment(c, slot, end - c.stageCap, c.stageCap);
        c.stageAt[slot] = 0;
        return;
    }
    const std::uint32_t fill = c.stageAt[slot] & (c.stageCap - 1);
    if (fill == 0) {
        // Full before its turn came.
        Unahead(c, slot);
        StageFlush(c, ctx, slot);
        return;
    }
    if (fill == c.stageCap - c.stageCap / 4)
        StageAhead(c, ctx, slot);
}

// Without staging, or a 1-bit signal given a longer value: straight to the
// store. Out of line and by value, so that the hot path keeps its values in
// registers.
[[gnu::noinline]] void AppendNow(ChunkOut& c, const BodyCtx& ctx, std::uint32_t slot, SimTime t,
                                 const char* text, std::size_t len)
{
    StageFlush(c, ctx, slot);
    Target(c, ctx, slot)->Append(t, std::string_view(text, len));
}

[[gnu::noinline]] void AppendBinaryNow(ChunkOut& c, const BodyCtx& ctx, std::uint32_t slot, SimTime t,
                                       std::size_t len, std::uint64_t bits)
{
    CChangeStore::PackedChange one;
    one.t = t;
    one.len = static_cast<std::uint32_t>(len);
    one.bits = bits;
    Target(c, ctx, slot)->AppendPacked(&one, 1);
}

[[gnu::noinline]] void AppendBitNow(ChunkOut& c, const BodyCtx& ctx, std::uint32_t slot, SimTime t, char ch)
{
    Target(c, ctx, slot)->Append(t, std::string_view(&ch, 1));
}

// By value and out of line: a reference would keep the slot in memory on
// the hot path.
// Kept changes: at 0 a signal wants a new block, taken from its room.
[[gnu::noinline]] std::uint32_t NoteStaged(ChunkOut& c, const BodyCtx& ctx, std::uint32_t slot,
                                           std::uint32_t at)
{
    if (!c.keep) {
        c.staged.push_back(slot);
        return at;
    }
    if (c.head[slot] == ChunkOut::kNoSegment)
        c.staged.push_back(slot);
    const bool bit = ctx.h->bitSlot[slot] != 0;
    std::uint32_t& next = bit ? c.nextBits : c.nextVals;
    const std::size_t size = bit ? c.blockBits.size() : c.blockVals.size();
    if (next + static_cast<std::size_t>(c.stageCap) > size)
        throw std::bad_alloc(); // (the rooms are sized for the chunk: never)
    at = next;
    next += c.stageCap;
    return at;
}

// The entry slot's next waiting change goes to (noting a signal whose room
// was empty).
[[gnu::always_inline]] inline std::uint32_t StageClaim(const StageView& v, ChunkOut& c, const BodyCtx& ctx,
                                                       std::uint32_t slot)
{
    const std::uint32_t at = v.at[slot];
    if ((at & v.mask) == 0) [[unlikely]]
        return NoteStaged(c, ctx, slot, at);
    return at;
}

// Entry at of slot is written: the signal's changes go to its store once
// its room is full.
[[gnu::always_inline]] inline void StageTaken(const StageView& v, ChunkOut& c, const BodyCtx& ctx,
                                              std::uint32_t slot, std::uint32_t at)
{
    v.at[slot] = at + 1;
    if (((at + 1) & v.trig) == 0)
        StageFlushFull(c, ctx, slot);
}

// A 1-bit room starts counting from t: it was empty, or its changes
// reached as far as their distance can (they go to the store first).
[[gnu::noinline]] std::uint32_t StageOpenCodes(ChunkOut& c, const BodyCtx& ctx, std::uint32_t slot, SimTime t)
{
    if (c.stageAt[slot] & (c.stageCap - 1)) {
        Unahead(c, slot);
        StageFlush(c, ctx, slot);
    }
    c.staged.push_back(slot);
    c.stageBase[slot] = t;
    return c.stageAt[slot];
}

// A checked value change of a logic or event signal.
// limit: how far text may be read past its end (null: not at all).
[[gnu::always_inline]] inline void StagePush(const StageView& v, ChunkOut& c, const BodyCtx& ctx,
                                             std::uint32_t slot, SimTime t, const char* text, std::size_t len,
                                             const char* limit = nullptr,
                                             const std::uint64_t* prepacked = nullptr)
{
    if (!v.on || v.bitSlot[slot]) {
        // A 1-bit signal given more than one character goes after what
        // waits; kept, as the one character it stands for (the last, or 0
        // for none).
        if (c.keep && v.bitSlot[slot]) {
            const std::uint32_t at = StageClaim(v, c, ctx, slot);
            v.bits[at] = CChangeStore::BitChange{t, len ? text[len - 1] : '0'};
            StageTaken(v, c, ctx, slot, at);
            return;
        }
        AppendNow(c, ctx, slot, t, text, len);
        return;
    }
    const std::uint32_t at = StageClaim(v, c, ctx, slot);
    ChunkOut::Staged& e = v.vals[at];
    e.t = t;
    std::uint64_t bits;
    if (prepacked) {
        e.len = static_cast<std::uint32_t>(len) | CChangeStore::kPackedBits;
        e.bits = *prepacked;
    } else if (len <= 64 && PackBinary(text, len, bits)) {
        // A binary value is packed while its text is at hand: the burst
        // would otherwise read it back from far away.
        e.len = static_cast<std::uint32_t>(len) | CChangeStore::kPackedBits;
        e.bits = bits;
    } else if (len <= sizeof e.inl) {
        // A short value travels with the change: the burst need not reach
        // back into the text.
        if (limit && limit - text >= 8)
            std::memcpy(e.inl, text, 8); // one move; only len bytes count
        else
            std::memcpy(e.inl, text, len);
        e.len = static_cast<std::uint32_t>(len) | CChangeStore::kInlineText;
    } else {
        e.len = static_cast<std::uint32_t>(len);
        e.text = KeepText(c, text, len);
    }
    StageTaken(v, c, ctx, slot, at);
}

// A packed value (len with kPackedBits or kPackedPlanes) of a logic signal
// wider than one bit.
[[gnu::always_inline]] inline void StagePushBinary(const StageView& v, ChunkOut& c, const BodyCtx& ctx,
                                                   std::uint32_t slot, SimTime t, std::size_t len,
                                                   std::uint64_t bits)
{
    if (!v.on) {
        AppendBinaryNow(c, ctx, slot, t, len, bits);
        return;
    }
    const std::uint32_t at = StageClaim(v, c, ctx, slot);
    __builtin_prefetch(&v.vals[at + 64 / sizeof(ChunkOut::Staged)], 1);
    ChunkOut::Staged& e = v.vals[at];
    e.t = t;
    e.len = static_cast<std::uint32_t>(len);
    e.bits = bits;
    StageTaken(v, c, ctx, slot, at);
}

// A scalar change of a 1-bit logic signal.
[[gnu::always_inline]] inline void StagePushBit(const StageView& v, ChunkOut& c, const BodyCtx& ctx,
                                                std::uint32_t slot, SimTime t, char ch)
{
    if (!v.on) {
        AppendBitNow(c, ctx, slot, t, ch);
        return;
    }
    // The signal's next line of room is fetched while its next change is
    // still thousands of lines away: written cold, it would stall the parse.
    if (v.keep) {
        const std::uint32_t at = StageClaim(v, c, ctx, slot);
        __builtin_prefetch(&v.bits[at + 64 / sizeof(CChangeStore::BitChange)], 1);
        v.bits[at] = CChangeStore::BitChange{t, ch};
        StageTaken(v, c, ctx, slot, at);
        return;
    }
    std::uint32_t at = v.at[slot];
    std::uint32_t d = static_cast<std::uint32_t>(t) - static_cast<std::uint32_t>(v.base[slot]);
    if ((at & v.mask) == 0 || d >= kCodeSpan) [[unlikely]] {
        at = StageOpenCodes(c, ctx, slot, t);
        d = 0;
    }
    __builtin_prefetch(&v.codes[at + 64 / sizeof(std::uint32_t)], 1);
    v.codes[at] = d << 4 | kStateCode.code[static_cast<unsigned char>(ch)];
    StageTaken(v, c, ctx, slot, at);
}

} // namespace

namespace {

// No block claimed, none kept.
void ClearBlocks(ChunkOut& c)
{
    for (std::uint32_t s : c.staged) {
        if (!c.stageAt.empty())
            c.stageAt[s] = 0;
        if (!c.head.empty())
            c.head[s] = ChunkOut::kNoSegment;
    }
    c.staged.clear();
    c.segments.clear();
    c.nextVals = c.nextBits = 0;
}

} // namespace

// Ready for the next chunk; stores keep their memory.
void ResetChunk(ChunkOut& c)
{
    if (c.keep)
        ClearBlocks(c);
    c.staged.clear();
    ClearAhead(c);
    for (std::uint32_t s : c.touched) {
        c.owned[s]->Clear();
        c.target[s] = nullptr;
    }
    c.touched.clear();
    c.textUsed = 0;
    if (c.textBlocks.size() > 1) {
        c.textBlocks.resize(1);
        c.textCap = kTextBlock;
    }
    if (c.keep) {
        c.keptBits.clear();
        c.keptVals.clear();
        std::fill(c.keptN.begin(), c.keptN.end(), 0u);
    }
    c.newlines = 0;
    c.anyTime = false;
    c.firstRaw = c.lastRaw = c.maxRaw = c.minRaw = 0;
    c.overflow = c.unsafeEnd = c.backwards = c.cutTail = false;
    c.damageCount = c.damageLine = c.tailLine = c.unknownCount = c.unknownLine = c.backLine = 0;
    c.damageMsg.clear();
    c.unknownId.clear();
}

namespace {
// Below this a room is a few pages anyway.
constexpr std::size_t kMappedRoom = 64u << 10;
constexpr std::size_t kPage = 4096;
// From here a room the parse writes all over costs more in address-cache
// misses than its huge pages' slack.
constexpr std::size_t kHugeKeptRoom = 4u << 20;
} // namespace

void* KeptRoomAlloc(std::size_t bytes, bool huge)
{
    if (bytes >= kMappedRoom) {
        const std::size_t size = (bytes + kPage - 1) / kPage * kPage;
        void* m = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED)
            throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        if (huge && bytes >= kHugeKeptRoom)
            ::madvise(m, size, MADV_HUGEPAGE);
#endif
        return m;
    }
    return ::operator new(bytes);
}

void KeptRoomFree(void* p, std::size_t bytes) noexcept
{
    if (!p)
        return;
    if (bytes >= kMappedRoom) {
        ::munmap(p, (bytes + kPage - 1) / kPage * kPage);
        return;
    }
    ::operator delete(p);
}

void KeepChanges(ChunkOut& c, const Header& h, std::size_t chunkBytes)
{
    const std::size_t nslots = h.slots.size();
    const std::size_t others = nslots - h.bitSlots;
    // Blocks short enough that the part-filled ones of every signal stay a
    // small part of a chunk (and of the cache).
    const std::size_t perEntry =
        h.bitSlots * sizeof(CChangeStore::BitChange) + others * sizeof(ChunkOut::Staged) + 1;
    std::size_t cap = 256;
    while (cap > 8 && cap * perEntry > (2u << 20))
        cap /= 2;
    c.keep = true;
    c.keepCap = static_cast<std::uint32_t>(cap);
    c.keepChunkBytes = chunkBytes;
    c.keptN.assign(nslots, 0);
    c.keptAt.assign(nslots, 0);
    // Room for the most changes a chunk can hold (three bytes each at
    // least): only what a chunk fills is ever touched, and the runs never move.
    const std::size_t most = (chunkBytes + 1) / 3 + 1;
    if (h.bitSlots)
        c.keptBits.reserve(most * 2);
    if (others)
        c.keptVals.reserve(most);
}

namespace {

// Pages of a kept room back to the system; they read as zeros when next
// written (rooms are written before they are read).
template <class V> void ReleasePages(V& v)
{
    const std::size_t bytes = v.capacity() * sizeof(typename V::value_type);
    if (v.data() && bytes >= kMappedRoom)
        ::madvise(v.data(), bytes / kPage * kPage, MADV_DONTNEED);
}

} // namespace

void ReleaseStage(StageBuffers& b)
{
    ReleasePages(b.blockBits);
    ReleasePages(b.blockVals);
}

void ReleaseKept(ChunkOut& c)
{
    ReleasePages(c.keptBits);
    ReleasePages(c.keptVals);
}

void SwapStage(ChunkOut& c, StageBuffers& b)
{
    std::swap(c.stageCap, b.cap);
    c.stage.swap(b.stage);
    c.stageAt.swap(b.at);
    c.staged.swap(b.staged);
    c.stageBits.swap(b.bits);
    c.segments.swap(b.segments);
    c.head.swap(b.head);
    c.tail.swap(b.tail);
    c.blockBits.swap(b.blockBits);
    c.blockVals.swap(b.blockVals);
    // (A chunk whose read failed left its blocks claimed.)
    if (c.keep)
        ClearBlocks(c);
}

namespace {

// Room the fast lane may read ahead without looking for the end: a short
// line, or 64 digits and a short identifier.
constexpr std::ptrdiff_t kFastRoom = 96;

// First characters the fast lane takes: 1 a scalar state, 2 a binary vector.
struct FastFirstTable
{
    std::uint8_t cls[256];
    constexpr FastFirstTable() : cls()
    {
        for (const char* v = "01xXzZuUwWlLhH-"; *v; ++v)
            cls[static_cast<unsigned char>(*v)] = 1;
        cls[static_cast<unsigned char>('b')] = 2;
        cls[static_cast<unsigned char>('B')] = 2;
    }
};
constexpr FastFirstTable kFastFirst;

// The run of 0 and 1 at q (at most 16 characters, q + 16 readable), its
// digits shifted into bits; returns its length.
[[gnu::always_inline]] inline unsigned BinaryRun16(const char* q, std::uint64_t& bits)
{
#ifdef __SSE2__
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    const unsigned bin = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_and_si128(x, _mm_set1_epi8(static_cast<char>(0xFE))), _mm_set1_epi8(0x30))));
    const unsigned ones = static_cast<unsigned>(_mm_movemask_epi8(_mm_slli_epi64(x, 7)));
    const unsigned n = bin == 0xFFFFu ? 16u : static_cast<unsigned>(__builtin_ctz(~bin));
    if (n) {
        const unsigned rev = (static_cast<unsigned>(kRev8.r[ones & 0xFF]) << 8) | kRev8.r[(ones >> 8) & 0xFF];
        bits = n == 16 ? (bits << 16) | rev : (bits << n) | (rev >> (16 - n));
    }
    return n;
#else
    unsigned n = 0;
    while (n < 16 && (q[n] == '0' || q[n] == '1')) {
        bits = (bits << 1) | static_cast<unsigned>(q[n] - '0');
        ++n;
    }
    return n;
#endif
}

#ifdef __SSE2__
// The 16 bytes of x in reverse order.
[[gnu::always_inline]] inline __m128i Reverse16(__m128i x)
{
    x = _mm_shuffle_epi32(x, 0x1B);
    x = _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xB1), 0xB1);
    return _mm_or_si128(_mm_slli_epi16(x, 8), _mm_srli_epi16(x, 8));
}
#endif

// Masks of the 32 characters at q, the last one bit 0 (character i is bit
// 31 - i): a value's digits then come out in place, with no bit reversal.
// bin: 0 or 1; xz: x X z Z; low, high: bits 0 and 1 of the character.
struct CharMasks
{
    std::uint32_t bin, xz, low, high;
};
[[gnu::always_inline]] inline CharMasks Masks32(const char* q)
{
    CharMasks m;
#ifdef __SSE2__
    const __m128i fe = _mm_set1_epi8(static_cast<char>(0xFE)), zero = _mm_set1_epi8(0x30);
    const __m128i dd = _mm_set1_epi8(static_cast<char>(0xDD)), ex = _mm_set1_epi8(0x58);
    // The second half, reversed, gives the low 16 bits.
    const __m128i r0 = Reverse16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 16)));
    const __m128i r1 = Reverse16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)));
    auto mask = [](__m128i lo, __m128i hi) {
        return static_cast<std::uint32_t>(_mm_movemask_epi8(lo)) |
               static_cast<std::uint32_t>(_mm_movemask_epi8(hi)) << 16;
    };
    m.bin = mask(_mm_cmpeq_epi8(_mm_and_si128(r0, fe), zero), _mm_cmpeq_epi8(_mm_and_si128(r1, fe), zero));
    // x X z Z: 0x58 but for bits 1 and 5.
    m.xz = mask(_mm_cmpeq_epi8(_mm_and_si128(r0, dd), ex), _mm_cmpeq_epi8(_mm_and_si128(r1, dd), ex));
    m.low = mask(_mm_slli_epi64(r0, 7), _mm_slli_epi64(r1, 7));
    m.high = mask(_mm_slli_epi64(r0, 6), _mm_slli_epi64(r1, 6));
#else
    m = CharMasks{0, 0, 0, 0};
    for (unsigned i = 0; i < 32; ++i) {
        const unsigned c = static_cast<unsigned char>(q[i]);
        const unsigned at = 31 - i;
        m.bin |= static_cast<std::uint32_t>((c & 0xFEu) == 0x30u) << at;
        m.xz |= static_cast<std::uint32_t>((c & 0xDDu) == 0x58u) << at;
        m.low |= (c & 1u) << at;
        m.high |= ((c >> 1) & 1u) << at;
    }
#endif
    return m;
}

// How many of the characters of masks whose bit 31 is the first are set
// before the first clear one (0 to 32).
inline unsigned LeadingRun(std::uint32_t set)
{
    return set == 0xFFFFFFFFu ? 32u : static_cast<unsigned>(__builtin_clz(~set));
}

// The run of 0 and 1 at q (q + 64 readable) when it is 1 to 64 digits
// long, its digits as bits (the last one bit 0): its length, 0 for none,
// 65 for a longer one. The characters are taken as 32-byte masks, not in
// a loop by length: a loop's exit would guess wrong on every other value.
[[gnu::always_inline]] inline unsigned BinaryRun64(const char* q, std::uint64_t& bits)
{
    const CharMasks m = Masks32(q);
    const unsigned n = LeadingRun(m.bin);
    if (n == 32) [[unlikely]] {
        const CharMasks m2 = Masks32(q + 32);
        const unsigned n2 = LeadingRun(m2.bin);
        if (n2 == 32 && static_cast<unsigned>(q[64] - '0') <= 1)
            return 65;
        // Character c at bit 63 - c.
        const std::uint64_t r = static_cast<std::uint64_t>(m.low) << 32 | m2.low;
        bits = r >> (32 - n2);
        return 32 + n2;
    }
    // Character c at bit 31 - c: the n digits are the top n bits. (0 digits give 0.)
    bits = static_cast<std::uint64_t>(m.low) >> (32 - n);
    return n;
}

// The run of 0 1 x z (either case) at q (q + 32 readable) when it is 1 to
// 32 characters long and a blank ends it, as planes (kPackedPlanes) in
// bits: its length, else 0.
[[gnu::always_inline]] inline unsigned StateRun32(const char* q, std::uint64_t& bits)
{
    const CharMasks m = Masks32(q);
    const unsigned n = LeadingRun(m.bin | m.xz);
    if (n == 0 || q[n] != ' ')
        return 0;
    // Code bit 0: a 0 or 1's own low bit, bit 1 of x (0) and z (1); bit 1: x or z.
    const std::uint64_t a = (m.low & m.bin) | (m.high & m.xz), b = m.xz;
    bits = a >> (32 - n) | (b >> (32 - n)) << 32;
    return n;
}

// The identifier of n characters at q (white space follows it); false when
// it is none the fast lane takes (longer, unknown, odd characters). entry as
// in IdMap::twoChar.
[[gnu::always_inline]] inline bool LineId(const char* q, std::size_t n, const std::int32_t* twoChar,
                                          const std::uint8_t* kinds, const std::int32_t* dense,
                                          std::uint64_t denseSize, std::int32_t& entry)
{
    std::uint32_t w;
    std::memcpy(&w, q, sizeof w);
    if (n <= 2) {
        // One character is looked up with what ends it, two by themselves.
        entry = twoChar[w & 0xFFFF];
        return entry >= 0 && static_cast<std::size_t>((entry >> 2) & 3) == n;
    }
    if (n != 3 || (((w - 0x21212121u) | w | (w + 0x01010101u)) & 0x808080u))
        return false;
    const std::uint64_t code = DenseCodeOfPrintable(q, 3);
    if (code >= denseSize)
        return false;
    const std::int32_t slot = dense[code];
    if (slot < 0 || slot >= (1 << 27))
        return false;
    entry = (slot << 4) | (3 << 2) | kinds[slot];
    return true;
}

// Bit i set when s[i] is a newline, for the 64 bytes at s.
[[gnu::always_inline]] inline std::uint64_t NewlineMask64(const char* s)
{
#ifdef __SSE2__
    const __m128i nl = _mm_set1_epi8('\n');
    auto part = [&](int at) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at));
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, nl))));
    };
    return part(0) | part(16) << 16 | part(32) << 32 | part(48) << 48;
#else
    std::uint64_t r = 0;
    for (int i = 0; i < 64; ++i)
        r |= static_cast<std::uint64_t>(s[i] == '\n') << i;
    return r;
#endif
}

} // namespace

// floorRaw: the latest time reached before this chunk; a time line below it
// leaves the time where it is.
namespace {

// The identifier tables the fast lane reads, as plain pointers.
struct FastIds
{
    const std::int32_t* twoChar;
    const std::uint8_t* kinds;
    const std::int32_t* dense;
    std::uint64_t denseSize;
};

// The value of a fast-lane vector line at q (at its b): up to 64 binary
// digits and one blank (the digits in bits, digits their count |
// kPackedBits), up to 32 of 0 1 x z (as planes, digits their count |
// kPackedPlanes), or up to eight states with others among them (text and
// tlen set). q is left at the identifier. False when the line is none of
// these.
[[gnu::always_inline]] inline bool FastVector(const char*& q, std::size_t& digits, std::uint64_t& bits,
                                              const char*& text, std::size_t& tlen)
{
    // b, up to 64 digits 0 and 1, then one blank.
    ++q;
    const char* const vs = q;
    digits = BinaryRun64(q, bits);
    if (digits - 1 < 64 && q[digits] == ' ') {
        q += digits + 1;
        digits |= CChangeStore::kPackedBits;
        return true;
    }
    // With x or z: as planes up to 32 characters, else (other states) as text.
    if (const unsigned n = StateRun32(q, bits)) {
        q += n + 1;
        digits = n | CChangeStore::kPackedPlanes;
        return true;
    }
    const char* t = vs;
    while (t - vs <= 8 && kClass.cls[static_cast<unsigned char>(*t)] == 2)
        ++t;
    if (t == vs || t - vs > 8 || *t != ' ')
        return false;
    text = vs;
    tlen = static_cast<std::size_t>(t - vs);
    q = t + 1;
    return true;
}

// The time of a time line's digits [d, de): at most nineteen (they always
// fit). False for anything else.
[[gnu::always_inline]] inline bool FastTime(const char* d, const char* de, std::uint64_t& raw)
{
    if (de <= d || de - d > 19)
        return false;
    std::uint64_t v = 0;
    for (; d < de; ++d) {
        const unsigned k = static_cast<unsigned>(*d - '0');
        if (k > 9)
            return false;
        v = v * 10 + k;
    }
    raw = v;
    return true;
}

// The lines that make up nearly all of a dump, from p, read without bounds
// checks: a scalar or a vector change with a short identifier, or a time
// line that goes forward (after the first one). Stops at anything else, or
// any doubt, for the full path to take from there; returns the lines read
// (p is past them). The lane keeps its own line count, so that nothing it
// touches per line lives in memory. Line ends come from a mask of the
// newlines of 64 bytes at a time, not from the end of what was read: the
// next line's start then waits on nothing this line looks up.
[[gnu::always_inline]] inline std::size_t FastLane(const char*& p, const char* e, SimTime& cur,
                                                   std::uint64_t& lastRaw, bool anyTime, const Scale& sc,
                                                   const FastIds& ids, const StageView& sv, ChunkOut& c,
                                                   const BodyCtx& ctx)
{
    std::size_t lines = 0;
    const char* base = p;
    std::uint64_t m = NewlineMask64(base);
    while (true) {
        while (m == 0) {
            base += 64;
            if (e - base < 64)
                break;
            m = NewlineMask64(base);
        }
        if (m == 0)
            break;
        const char* const le = base + __builtin_ctzll(m);
        const char* q = p;
        const char c0 = *q;
        const char* const ie = le - (le[-1] == '\r'); // where the line's last token ends (le > p here)
        if (c0 == '#') {
            std::uint64_t raw;
            if (!anyTime || !FastTime(q + 1, ie, raw) || raw < lastRaw || raw > sc.maxRaw)
                break;
            if (raw > c.maxRaw)
                c.maxRaw = raw;
            lastRaw = raw;
            cur = sc.Of(raw);
        } else {
            // One branch on the kind of line: scalars and vectors each take
            // their own copy of the rest.
            const unsigned cls = kFastFirst.cls[static_cast<unsigned char>(c0)];
            std::int32_t entry;
            auto id = [&] {
                return ie > q &&
                       LineId(q, static_cast<std::size_t>(ie - q), ids.twoChar, ids.kinds, ids.dense,
                              ids.denseSize, entry) &&
                       static_cast<unsigned>(entry & 3) == cls;
            };
            if (cls == 1) {
                ++q;
                if (!id())
                    break;
                StagePushBit(sv, c, ctx, static_cast<std::uint32_t>(entry) >> 4, cur, c0);
            } else {
                std::uint64_t bits = 0;
                std::size_t digits = 0, tlen = 0;
                const char* text = nullptr;
                if (cls != 2 || !FastVector(q, digits, bits, text, tlen) || !id())
                    break;
                const std::uint32_t slot = static_cast<std::uint32_t>(entry) >> 4;
                if (tlen == 0)
                    StagePushBinary(sv, c, ctx, slot, cur, digits, bits);
                else
                    StagePush(sv, c, ctx, slot, cur, text, tlen, e);
            }
        }
        m &= m - 1;
        p = le + 1;
        ++lines;
        if (e - p < kFastRoom)
            break;
    }
    return lines;
}

// A real number; one beyond the range of a double is read as +-inf, or as
// (+-)0 when too small. False when it is no number.
bool ReadReal(const char* s, const char* e, double& v)
{
    const auto r = std::from_chars(s, e, v);
    if (r.ptr != e)
        return false;
    if (r.ec == std::errc())
        return true;
    if (r.ec != std::errc::result_out_of_range)
        return false;
    // Its decimal magnitude tells which: digits before the point (less
    // leading zeros) or zeros after it, and the exponent.
    const bool negative = *s == '-';
    const char* q = s + (*s == '-' || *s == '+');
    long mag = 0;
    bool seenDigit = false;
    for (; q < e && *q >= '0' && *q <= '9'; ++q)
        if (seenDigit || *q != '0') {
            seenDigit = true;
            ++mag;
        }
    if (q < e && *q == '.') {
        for (++q; q < e && *q >= '0' && *q <= '9'; ++q) {
            if (seenDigit)
                continue;
            --mag;
            seenDigit = *q != '0';
        }
    }
    long exp = 0;
    if (q < e && (*q == 'e' || *q == 'E')) {
        ++q;
        const bool expNeg = q < e && *q == '-';
        q += q < e && (*q == '-' || *q == '+');
        for (; q < e && *q >= '0' && *q <= '9'; ++q)
            exp = std::min(exp * 10 + (*q - '0'), 1000000L);
        if (expNeg)
            exp = -exp;
    }
    const double big = mag + exp > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    v = negative ? -big : big;
    return true;
}

// True when [s, e) holds nothing, or only an $end: a last line that can be
// dropped without a word.
bool NothingOrEnd(const char* s, const char* e)
{
    while (s < e && IsWs(*s))
        ++s;
    while (e > s && IsWs(e[-1]))
        --e;
    return s == e || std::string_view(s, static_cast<std::size_t>(e - s)) == "$end";
}

} // namespace

PW_HOT_CLONES void ParseBody(const char* b, const char* e, bool atEof, const BodyCtx& ctx, ChunkOut& c,
                             std::uint64_t floorRaw, bool inComment, bool startsMidLine, bool endsMidLine,
                             bool flush)
{
    const char* p = b;
    if (startsMidLine) {
        // The rest of an over-long line: skipped.
        const void* q = std::memchr(p, '\n', static_cast<std::size_t>(e - p));
        p = q ? static_cast<const char*>(q) : e;
    }
    // A last line without its line end is incomplete, even when it reads
    // well: a cut identifier may name another signal. It is dropped.
    bool tailDropped = false;
    if ((atEof || endsMidLine) && p < e && e[-1] != '\n') {
        const char* last = static_cast<const char*>(::memrchr(p, '\n', static_cast<std::size_t>(e - p)));
        const char* ts = last ? last + 1 : p;
        // (All of a piece inside one over-long line was counted where it began.)
        tailDropped = !(startsMidLine && !last) && !NothingOrEnd(ts, e);
        e = ts;
    }
    std::size_t nl = 0;
    const Scale& sc = ctx.scale;
    // Changes before this piece's first time line happen at the time reached.
    SimTime cur = floorRaw > sc.maxRaw ? kEndOfTime : sc.Of(floorRaw);
    std::uint64_t lastRaw = floorRaw;
    bool anyTime = false;
    const IdMap& ids = ctx.h->ids;
    StagePrepare(c, *ctx.h, ctx.stageBytes);
    const StageView sv = ViewOf(c, ctx);
    const std::uint8_t* const bitSlot = ctx.h->bitSlot.data();
    const Slot* const slots = ctx.h->slots.data();

    // A damaged line is skipped; the first one is named.
    auto damage = [&](std::string msg) {
        if (c.damageCount++ == 0) {
            c.damageLine = nl;
            c.damageMsg = std::move(msg);
        }
        const void* q = std::memchr(p, '\n', static_cast<std::size_t>(e - p));
        p = q ? static_cast<const char*>(q) : e;
    };
    // The identifier after a vector or real value: on the same line.
    auto readSameLine = [&](const char*& s, const char*& t) {
        while (p < e && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\v' || *p == '\f'))
            ++p;
        s = p;
        while (p < e && !IsWs(*p))
            ++p;
        t = p;
    };
    auto readToken = [&](const char*& s, const char*& t) {
        while (p < e && IsWs(*p)) {
            if (*p == '\n')
                ++nl;
            ++p;
        }
        s = p;
        while (p < e && !IsWs(*p))
            ++p;
        t = p;
    };
    auto unknown = [&](const char* s, std::size_t n) {
        if (c.unknownCount++ == 0) {
            c.unknownLine = nl;
            c.unknownId = Excerpt(std::string_view(s, n));
        }
    };
    if (inComment) {
        // The previous piece ended inside a comment: skip to its end.
        const char *a, *z;
        while (true) {
            readToken(a, z);
            if (a == z) {
                c.unsafeEnd = !atEof;
                break;
            }
            if (std::string_view(a, static_cast<std::size_t>(z - a)) == "$end")
                break;
        }
    }
    const bool fastIds = !ids.twoChar.empty();
    const FastIds fast{ids.twoChar.data(), ids.kind.data(), ids.dense.data(),
                       ids.useDense ? ids.dense.size() : 0};
    while (true) {
        while (p < e && IsWs(*p)) {
            if (*p == '\n')
                ++nl;
            ++p;
        }
        if (p >= e)
            break;
        if (fastIds && e - p >= kFastRoom) {
            const std::size_t lines = FastLane(p, e, cur, lastRaw, anyTime, sc, fast, sv, c, ctx);
            nl += lines;
            if (lines)
                continue;
        }
        const char* ts = p;
        const char ch = *p;
        if (ch == '#') {
            ++p;
            std::uint64_t raw = 0;
            const char* ds = p;
            bool big = false;
            // Nineteen digits always fit: only longer times are checked
            // (a division a digit costs more than the rest of the line).
            const char* const safe = e - p > 19 ? p + 19 : e;
            while (p < safe && static_cast<unsigned>(*p - '0') < 10)
                raw = raw * 10 + static_cast<std::uint64_t>(*p++ - '0');
            while (p < e && static_cast<unsigned>(*p - '0') < 10) {
                const std::uint64_t d = static_cast<std::uint64_t>(*p - '0');
                if (raw > (~0ull - d) / 10)
                    big = true;
                else
                    raw = raw * 10 + d;
                ++p;
            }
            if (p == ds || (p < e && !IsWs(*p))) {
                while (p < e && !IsWs(*p))
                    ++p;
                damage("expected a time after '#', found '" +
                       Excerpt(std::string_view(ts, static_cast<std::size_t>(p - ts))) + "'");
                continue;
            }
            if (big) {
                damage("time '" + Excerpt(std::string_view(ts, static_cast<std::size_t>(p - ts))) +
                       "' is too large");
                continue;
            }
            if (!anyTime) {
                anyTime = true;
                c.firstRaw = raw;
                c.minRaw = raw;
            }
            c.minRaw = std::min(c.minRaw, raw);
            if (raw < lastRaw) {
                if (!c.backwards) {
                    c.backwards = true;
                    c.backLine = nl;
                }
                raw = lastRaw;
            }
            if (raw > c.maxRaw)
                c.maxRaw = raw;
            lastRaw = raw;
            if (raw > sc.maxRaw) {
                c.overflow = true;
                cur = kEndOfTime;
            } else {
                cur = sc.Of(raw);
            }
            continue;
        }
        if (IsLogicChar(ch)) {
            ++p;
            const char* is = p;
            const std::int32_t slot = ids.Scan(p, e);
            const std::size_t n = static_cast<std::size_t>(p - is);
            if (n == 0) {
                damage("a value change without an identifier");
                continue;
            }
            if (slot < 0) {
                unknown(is, n);
                continue;
            }
            if (bitSlot[static_cast<std::size_t>(slot)])
                StagePushBit(sv, c, ctx, static_cast<std::uint32_t>(slot), cur, ch);
            else if (slots[static_cast<std::size_t>(slot)].kind != EValueKind::Real)
                StagePush(sv, c, ctx, static_cast<std::uint32_t>(slot), cur, ts, 1, e);
            continue;
        }
        if (ch == 'b' || ch == 'B' || ch == 'r' || ch == 'R') {
            ++p;
            const char* vs = p;
            unsigned others = 0; // characters that are no state
            // Runs of 0 and 1 sixteen at a time, packed on the way; the rest
            // one by one.
            std::uint64_t packed = 0;
            std::size_t packedDigits = 0;
            while (e - p >= 16) {
                const unsigned n = BinaryRun16(p, packed);
                packedDigits += n;
                p += n;
                if (n < 16)
                    break;
            }
            const char* const fastEnd = p;
            for (unsigned k; p < e && (k = kClass.cls[static_cast<unsigned char>(*p)]) != 1; ++p)
                others |= k ^ 2u;
            const char* ve = p;
            // Packed whole when every digit went through the fast loop.
            const bool prepacked = ve == fastEnd && packedDigits == static_cast<std::size_t>(ve - vs) &&
                                   packedDigits > 0 && packedDigits <= 64;
            // The identifier, on the same line.
            while (p < e && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\v' || *p == '\f'))
                ++p;
            const char* is = p;
            const std::int32_t slot = ids.Scan(p, e);
            const char* ie = p;
            const std::size_t n = static_cast<std::size_t>(ie - is);
            if (n == 0) {
                damage("a value change without an identifier");
                continue;
            }
            const bool real = ch == 'r' || ch == 'R';
            std::string_view val(vs, static_cast<std::size_t>(ve - vs));
            double rv = 0;
            if (real) {
                if (!ReadReal(vs, ve, rv)) {
                    damage("expected a real number after 'r', found '" + Excerpt(val) + "'");
                    continue;
                }
            }
            const EValueKind kind = slot < 0 ? EValueKind::Logic : slots[static_cast<std::size_t>(slot)].kind;
            if (!real && others) {
                damage("expected a binary value after 'b', found '" + Excerpt(val) + "'");
                continue;
            }
            if (slot < 0) {
                unknown(is, n);
                continue;
            }
            switch (kind) {
            case EValueKind::Logic:
                if (!real)
                    StagePush(sv, c, ctx, static_cast<std::uint32_t>(slot), cur, val.data(), val.size(), e,
                              prepacked ? &packed : nullptr);
                break;
            case EValueKind::Real:
                if (real)
                    Target(c, ctx, static_cast<std::uint32_t>(slot))->AppendReal(cur, rv);
                break;
            case EValueKind::Event:
                StagePush(sv, c, ctx, static_cast<std::uint32_t>(slot), cur, "1", 1);
                break;
            }
            continue;
        }
        if (ch == 's' || ch == 'S') {
            // String values (a writer's extension): not shown, skipped.
            const char *a, *z;
            while (p < e && !IsWs(*p))
                ++p;
            readSameLine(a, z);
            continue;
        }
        if (ch == '$') {
            while (p < e && !IsWs(*p))
                ++p;
            std::string_view kw(ts, static_cast<std::size_t>(p - ts));
            if (kw == "$comment") {
                bool closed = false;
                const char *a, *z;
                while (true) {
                    readToken(a, z);
                    if (a == z)
                        break;
                    if (std::string_view(a, static_cast<std::size_t>(z - a)) == "$end") {
                        closed = true;
                        break;
                    }
                }
                if (!closed && !atEof)
                    c.unsafeEnd = true;
            }
            // $dumpvars, $dumpall, $dumpon, $dumpoff and $end only frame values.
            continue;
        }
        while (p < e && !IsWs(*p))
            ++p;
        damage("unexpected '" + Excerpt(std::string_view(ts, static_cast<std::size_t>(p - ts))) +
               "' where a time (#...) or a value change was expected");
    }
    if (flush)
        StageFlushAll(c, ctx);
    if (tailDropped) {
        if (atEof) {
            c.cutTail = true;
            c.tailLine = nl;
        } else {
            p = e;
            damage("a line longer than " + std::to_string(kMaxLine >> 20) + " MB");
        }
    }
    c.newlines = nl;
    c.anyTime = anyTime;
    c.lastRaw = lastRaw;
}

} // namespace NSim::VcdDetail

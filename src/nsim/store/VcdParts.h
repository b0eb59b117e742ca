// Pieces of the value change dump reader shared by its files: the tables of
// the text's characters, the identifier map, the header's result, the time
// scale, a chunk's output and the source of the body's bytes. Not for use
// outside the reader.
#pragma once

#include "nsim/store/VcdReader.h"
#include "nsim/util/LeftAsIs.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace NSim::VcdDetail {

using u128 = unsigned __int128;

// 1 white space, 2 a state character, 0 anything else.
struct ClassTable
{
    std::uint8_t cls[256];
    constexpr ClassTable() : cls()
    {
        for (const char* w = " \t\n\r\v\f"; *w; ++w)
            cls[static_cast<unsigned char>(*w)] = 1;
        for (const char* v = "01xXzZuUwWlLhH-"; *v; ++v)
            cls[static_cast<unsigned char>(*v)] = 2;
    }
};
constexpr ClassTable kClass;

struct WsTable
{
    bool ws[256];
    constexpr WsTable() : ws()
    {
        ws[static_cast<unsigned char>(' ')] = true;
        ws[static_cast<unsigned char>('\t')] = true;
        ws[static_cast<unsigned char>('\n')] = true;
        ws[static_cast<unsigned char>('\r')] = true;
        ws[static_cast<unsigned char>('\v')] = true;
        ws[static_cast<unsigned char>('\f')] = true;
    }
};
constexpr WsTable kWs;

inline bool IsWs(char c)
{
    return kWs.ws[static_cast<unsigned char>(c)];
}

inline bool IsLogicChar(char c)
{
    switch (c) {
    case '0':
    case '1':
    case 'x':
    case 'X':
    case 'z':
    case 'Z':
    case 'u':
    case 'U':
    case 'w':
    case 'W':
    case 'l':
    case 'L':
    case 'h':
    case 'H':
    case '-':
        return true;
    default:
        return false;
    }
}

// A token shown in a message: short and printable.
std::string Excerpt(std::string_view tok);

struct Slot
{
    EValueKind kind;
    std::uint32_t width;
};

// Identifier codes of up to four printable characters map to a dense index:
// codes of one character first, then two, three and four. The last
// character is the most significant digit: simulators count up from the
// first one, so a design's codes then fill one small stretch of the table
// (its look-ups stay in cache) instead of one entry in every 94 * 94.
inline constexpr std::uint64_t kNoCode = ~0ull;
inline constexpr std::uint64_t kDenseOffset[5] = {0, 0, 94, 94 + 94 * 94, 94 + 94 * 94 + 94 * 94 * 94};

// The dense code of n (1..4) characters that are all printable (33..126).
[[gnu::always_inline]] inline std::uint64_t DenseCodeOfPrintable(const char* s, std::size_t n)
{
    std::uint64_t v = 0;
    for (std::size_t i = n; i-- > 0;)
        v = v * 94 + (static_cast<unsigned char>(s[i]) - 33u);
    return kDenseOffset[n] + v;
}

// The dense code of any identifier; kNoCode when it has none.
[[gnu::always_inline]] inline std::uint64_t DenseCode(const char* s, std::size_t n)
{
    if (n == 0 || n > 4)
        return kNoCode;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned c = static_cast<unsigned char>(s[i]);
        if (c < 33 || c > 126)
            return kNoCode;
    }
    return DenseCodeOfPrintable(s, n);
}

// Bit order of a byte reversed.
struct Rev8Table
{
    std::uint8_t r[256];
    constexpr Rev8Table() : r()
    {
        for (unsigned i = 0; i < 256; ++i) {
            unsigned v = 0;
            for (unsigned b = 0; b < 8; ++b)
                v |= ((i >> b) & 1u) << (7 - b);
            r[i] = static_cast<std::uint8_t>(v);
        }
    }
};
constexpr Rev8Table kRev8;

// 0 white space, 1 a character of a dense identifier code, 2 anything else.
struct IdCharTable
{
    std::uint8_t cls[256];
    constexpr IdCharTable() : cls()
    {
        for (int i = 0; i < 256; ++i)
            cls[i] = (i >= 33 && i <= 126) ? 1 : 2;
        for (const char* w = " \t\n\r\v\f"; *w; ++w)
            cls[static_cast<unsigned char>(*w)] = 0;
    }
};
constexpr IdCharTable kIdChar;

struct IdMap
{
    std::vector<std::int32_t> dense; // -1: no such identifier
    // Identifiers of one or two characters by their first two bytes (the
    // first one the low byte; for one character, it and the white space
    // that ends it): the parser's fast lane finds them with one look-up.
    // An entry is slot << 4 | length << 2 | the slot's kind below.
    std::vector<std::int32_t> twoChar;
    // Per slot: 1 a 1-bit logic signal, 2 a wider logic signal, 0 anything else.
    std::vector<std::uint8_t> kind;
    std::unordered_map<std::string, std::uint32_t> other;
    bool useDense = false;

    [[gnu::always_inline]] std::int32_t Find(const char* s, std::size_t n) const
    {
        if (useDense) {
            const std::uint64_t c = DenseCode(s, n);
            if (c < dense.size())
                return dense[c];
            if (c != kNoCode)
                return -1;
        }
        auto it = other.find(std::string(s, n));
        return it == other.end() ? -1 : static_cast<std::int32_t>(it->second);
    }

    // Reads an identifier from p up to white space and finds it.
    [[gnu::always_inline]] std::int32_t Scan(const char*& p, const char* e) const
    {
        const char* s = p;
        unsigned k, cls = 0;
        for (; p < e && (k = kIdChar.cls[static_cast<unsigned char>(*p)]) != 0; ++p)
            cls |= k;
        const std::size_t n = static_cast<std::size_t>(p - s);
        if (useDense && cls == 1 && n <= 4) {
            const std::uint64_t c = DenseCodeOfPrintable(s, n);
            return c < dense.size() ? dense[c] : -1;
        }
        return Find(s, n);
    }
};

struct Header
{
    std::vector<Slot> slots;
    std::vector<std::uint8_t> bitSlot; // 1: a 1-bit logic signal, staged without its text
    // Per slot, its place among the slots of its staging room (1-bit ones or
    // the others): each room holds only its own kind.
    std::vector<std::uint32_t> room;
    std::size_t bitSlots = 0;
    IdMap ids;
    std::size_t bodyOffset = 0;
    std::size_t bodyLine = 1;
    std::uint64_t timescaleFs = 1000000; // 1 ns unless the file says otherwise
    bool complete = false;               // $enddefinitions seen
};

struct Scale
{
    std::uint64_t mul = 1;    // file units -> fs
    std::uint64_t div = 1;    // fs per resolution unit
    std::uint64_t maxRaw = 0; // largest raw time that fits
    std::uint64_t up = 1;     // mul / div when whole, else 0
    std::uint64_t down = 0;   // div / mul when whole (and up is 0), else 0

    void Ratios()
    {
        up = mul % div == 0 ? mul / div : 0;
        down = !up && div % mul == 0 ? div / mul : 0;
    }

    // raw (<= maxRaw) in resolution units; a whole ratio either way spares
    // the 128-bit division.
    SimTime Of(std::uint64_t raw) const
    {
        if (up)
            return static_cast<SimTime>(raw * up); // raw <= maxRaw: no overflow
        if (down)
            return static_cast<SimTime>(raw / down);
        return static_cast<SimTime>(static_cast<u128>(raw) * mul / div);
    }
};

// Leaves new elements as they are, and gives rooms of 4 MB and more pages of
// their own, huge ones where the system offers them: the parse writes all
// over a room at once (one spot per signal), and with small pages nearly
// every such write would miss the address cache.
void* HugeRoomAlloc(std::size_t bytes); // throws std::bad_alloc
void HugeRoomFree(void* p, std::size_t bytes) noexcept;
template <class T> struct HugeRoom : LeftAsIs<T>
{
    template <class U> struct rebind
    {
        using other = HugeRoom<U>;
    };
    HugeRoom() = default;
    template <class U> HugeRoom(const HugeRoom<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(HugeRoomAlloc(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { HugeRoomFree(p, n * sizeof(T)); }
};
// Rooms of the changes a many-thread read keeps until they are joined: pages
// of their own, given back to the system when freed, so that they leave the
// heap to the stores (which grow in it meanwhile) and what a wave keeps does
// not stay resident after it. Untouched pages cost nothing: rooms are sized
// for the worst case once and filled as far as each chunk needs. Huge: rooms
// of 4 MB and more that the parse writes all over get huge pages where the
// system offers them (as HugeRoom).
void* KeptRoomAlloc(std::size_t bytes, bool huge); // throws std::bad_alloc
void KeptRoomFree(void* p, std::size_t bytes) noexcept;
template <class T, bool Huge = false> struct KeptRoom : LeftAsIs<T>
{
    template <class U> struct rebind
    {
        using other = KeptRoom<U, Huge>;
    };
    KeptRoom() = default;
    template <class U> KeptRoom(const KeptRoom<U, Huge>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(KeptRoomAlloc(n * sizeof(T), Huge)); }
    void deallocate(T* p, std::size_t n) noexcept { KeptRoomFree(p, n * sizeof(T)); }
};
struct ChunkOut
{
    std::vector<CChangeStore*> target;                // per slot
    std::vector<std::unique_ptr<CChangeStore>> owned; // chunk-local stores
    unsigned maker = 0;                               // the thread that first parsed into them
    std::vector<std::uint32_t> touched;               // slots with a local store, first touch order
    std::size_t newlines = 0;
    bool anyTime = false;
    std::uint64_t firstRaw = 0, lastRaw = 0, maxRaw = 0, minRaw = 0;
    bool overflow = false;
    std::size_t damageCount = 0; // damaged lines skipped
    std::size_t damageLine = 0;  // local newlines before the first of them
    std::string damageMsg;       // what is wrong with it
    bool cutTail = false;        // the data ends inside a line, which was dropped
    std::size_t tailLine = 0;
    bool unsafeEnd = false; // ended inside a $comment: the split was not at a real time line
    std::size_t unknownCount = 0;
    std::size_t unknownLine = 0;
    std::string unknownId;
    bool backwards = false;
    std::size_t backLine = 0;
    // Changes wait a little per signal and go to its store in a burst, so
    // that a store's memory is touched once per burst, not once per change.
    // The rooms are written before they are read: not zeroed when made.
    using Staged = CChangeStore::PackedChange;
    using StageRoom = std::vector<Staged, HugeRoom<Staged>>;
    using BitRoom = std::vector<CChangeStore::BitChange, HugeRoom<CChangeStore::BitChange>>;
    // 1-bit changes waiting for their store: (t - the room's base) << 4 | state code.
    using CodeRoom = std::vector<std::uint32_t, HugeRoom<std::uint32_t>>;
    std::uint32_t stageCap = 0; // per signal, a power of two; 0: no staging
    StageRoom stage;
    // Per signal: where its next waiting change goes, in stage or stageBits
    // (signal s has the entries from s * stageCap on).
    std::vector<std::uint32_t> stageAt;
    std::vector<std::uint32_t> staged; // signals that may have waiting changes
    CodeRoom stageBits;                // the same for 1-bit signals, without text
    std::vector<SimTime> stageBase;    // per slot: the time its 1-bit room counts from
    // Copies of long values that wait: the text they came from is refilled
    // piece by piece. Emptied once nothing waits.
    std::vector<std::unique_ptr<char[]>> textBlocks;
    std::size_t textUsed = 0, textCap = 0;
    // Signals whose room is three quarters full, oldest first: each goes to
    // its store a few such events after it came, its store fetched step by
    // step meanwhile, so that the burst finds it in cache (not kept changes).
    static constexpr std::uint32_t kNoSlot = ~0u;
    std::uint32_t ahead[3] = {kNoSlot, kNoSlot, kNoSlot};

    // Kept changes (a read on many threads): instead of going to a store of
    // their own, a chunk's changes are kept, each signal's in one run
    // (keptAt, keptN into keptBits or keptVals by its kind), and the join
    // appends them to the whole stores one signal at a time. Reals go to
    // chunk stores all the same. While the chunk is parsed its changes wait
    // in blocks of stageCap entries, taken in turn from two rooms of the
    // thread (blockBits, blockVals) and chained per signal.
    bool keep = false;
    std::uint32_t keepCap = 0;                // entries per block
    std::size_t keepChunkBytes = 0;           // the longest chunk, which the rooms hold
    std::vector<std::uint32_t> keptAt, keptN; // per slot
    using BlockBits = std::vector<CChangeStore::BitChange, KeptRoom<CChangeStore::BitChange, true>>;
    using BlockVals = std::vector<Staged, KeptRoom<Staged, true>>;
    using KeptVals = std::vector<Staged, KeptRoom<Staged>>;
    // 1-bit changes kept as they wait to be joined: four bytes each, half
    // what they take while the chunk is parsed (see PackKeptBit).
    using KeptCodes = std::vector<std::uint32_t, KeptRoom<std::uint32_t>>;
    KeptCodes keptBits;
    std::uint32_t keptBase = 0; // the time the first kept 1-bit change of each signal counts from
    KeptVals keptVals;
    struct Segment
    {
        std::uint32_t first; // entry index in its room
        std::uint32_t n;
        std::uint32_t next; // the slot's next segment, kNoSegment: none
    };
    static constexpr std::uint32_t kNoSegment = ~0u;
    std::vector<Segment> segments;
    std::vector<std::uint32_t> head, tail; // per slot
    BlockBits blockBits;
    BlockVals blockVals;
    std::uint32_t nextVals = 0, nextBits = 0; // next free block of each room
};

// A kept 1-bit change is the time since the signal's change before it (in
// the same chunk; the first since the chunk's keptBase) above the code of
// its state. One that
// follows too late, or earlier, or whose state has no code, takes two
// entries: kKeptEscape with its state's character, then its time.
inline constexpr char kKeptStates[] = "01xzXZuUwWlLhH-";
inline constexpr std::uint32_t kKeptEscape = 15;
inline constexpr std::uint32_t kKeptMaxDelta = (1u << 28) - 1;

struct KeptCodeTable
{
    std::uint8_t code[256];
    constexpr KeptCodeTable() : code()
    {
        for (auto& c : code)
            c = kKeptEscape;
        for (std::uint8_t i = 0; kKeptStates[i]; ++i)
            code[static_cast<unsigned char>(kKeptStates[i])] = i;
    }
};
inline constexpr KeptCodeTable kKeptCode;

// Packs b after a change at prev (which it then becomes); returns the
// entries written at out (one or two).
inline std::size_t PackKeptBit(const CChangeStore::BitChange& b, std::uint32_t& prev, std::uint32_t* out)
{
    const auto t = static_cast<std::uint32_t>(b.t);
    const std::uint32_t d = t - prev, code = kKeptCode.code[static_cast<unsigned char>(b.c)];
    prev = t;
    if (d <= kKeptMaxDelta && code != kKeptEscape) {
        out[0] = d << 4 | code;
        return 1;
    }
    out[0] = static_cast<std::uint32_t>(static_cast<unsigned char>(b.c)) << 4 | kKeptEscape;
    out[1] = t;
    return 2;
}

static_assert(sizeof(CChangeStore::BitChange) == 8 && offsetof(CChangeStore::BitChange, c) == 4,
              "kept changes are packed four at a time from this layout");

// Packs the n changes at b (each as PackKeptBit does, the first after a
// change at prev); returns the entries written at out. Four at a time where
// they are all 0 or 1 and close: nearly all of a dump's.
inline std::size_t PackKeptBits(const CChangeStore::BitChange* b, std::size_t n, std::uint32_t& prev,
                                std::uint32_t* out)
{
    std::size_t w = 0, i = 0;
#ifdef __SSE2__
    for (; i + 4 <= n; i += 4) {
        const __m128 lo = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)));
        const __m128 hi = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + 2)));
        const __m128i t = _mm_castps_si128(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0)));
        const __m128i ch = _mm_and_si128(_mm_castps_si128(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1))),
                                         _mm_set1_epi32(0xFF));
        const __m128i before = _mm_or_si128(_mm_slli_si128(t, 4), _mm_cvtsi32_si128(static_cast<int>(prev)));
        const __m128i d = _mm_sub_epi32(t, before);
        const __m128i code = _mm_sub_epi32(ch, _mm_set1_epi32('0'));
        const __m128i wide = _mm_or_si128(_mm_srli_epi32(d, 28), _mm_srli_epi32(code, 1));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(wide, _mm_setzero_si128())) != 0xFFFF) {
            for (std::size_t j = i; j < i + 4; ++j)
                w += PackKeptBit(b[j], prev, out + w);
            continue;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + w), _mm_or_si128(_mm_slli_epi32(d, 4), code));
        w += 4;
        prev = static_cast<std::uint32_t>(b[i + 3].t);
    }
#endif
    for (; i < n; ++i)
        w += PackKeptBit(b[i], prev, out + w);
    return w;
}

// Unpacks the n entries of one signal's kept run at p into out, its times
// counted from base; returns how many changes it holds.
inline std::size_t UnpackKeptBits(const std::uint32_t* p, std::size_t n, std::uint32_t base,
                                  CChangeStore::BitChange* out)
{
    const std::uint32_t* const e = p + n;
    std::uint32_t t = base;
    std::size_t m = 0;
    while (p < e) {
#ifdef __SSE2__
        if (e - p >= 4) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i code = _mm_and_si128(x, _mm_set1_epi32(15));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(code, 1), _mm_setzero_si128())) == 0xFFFF) {
                __m128i d = _mm_srli_epi32(x, 4);
                d = _mm_add_epi32(d, _mm_slli_si128(d, 4));
                d = _mm_add_epi32(d, _mm_slli_si128(d, 8));
                const __m128i ts = _mm_add_epi32(d, _mm_set1_epi32(static_cast<int>(t)));
                const __m128i cs = _mm_add_epi32(code, _mm_set1_epi32('0'));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + m), _mm_unpacklo_epi32(ts, cs));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + m + 2), _mm_unpackhi_epi32(ts, cs));
                t = static_cast<std::uint32_t>(
                    _mm_cvtsi128_si32(_mm_shuffle_epi32(ts, _MM_SHUFFLE(3, 3, 3, 3))));
                p += 4;
                m += 4;
                continue;
            }
        }
#endif
        const std::uint32_t x = *p++;
        if ((x & 15) != kKeptEscape) {
            t += x >> 4;
            out[m++] = CChangeStore::BitChange{static_cast<SimTime>(t), kKeptStates[x & 15]};
        } else {
            t = *p++;
            out[m++] = CChangeStore::BitChange{static_cast<SimTime>(t), static_cast<char>(x >> 4)};
        }
    }
    return m;
}

struct BodyCtx
{
    const Header* h;
    Scale scale;
    // Room for the changes that wait per signal before they go to its store,
    // per thread: the longer the bursts, the fewer the cache misses on the
    // stores of a dump with many signals.
    std::size_t stageBytes = 4u << 20;
};

// Ready for the next chunk; stores keep their memory.
void ResetChunk(ChunkOut& c);

// Makes c keep its changes (see ChunkOut::keep), with room for a chunk of up
// to chunkBytes.
void KeepChanges(ChunkOut& c, const Header& h, std::size_t chunkBytes);

// A thread's staging room, lent to each chunk it parses.
struct StageBuffers
{
    std::uint32_t cap = 0;
    ChunkOut::StageRoom stage;
    std::vector<std::uint32_t> at;
    std::vector<std::uint32_t> staged;
    ChunkOut::CodeRoom bits;
    std::vector<ChunkOut::Segment> segments;
    std::vector<std::uint32_t> head, tail;
    ChunkOut::BlockBits blockBits;
    ChunkOut::BlockVals blockVals;
};
void SwapStage(ChunkOut& c, StageBuffers& b);
// Give the pages of a thread's rooms, or of a chunk's kept changes, back to
// the system until they are written again.
void ReleaseStage(StageBuffers& b);
void ReleaseKept(ChunkOut& c);

// Parses the body text [b, e) into c. atEof: the text ends where the file
// does. floorRaw: the latest time reached before this chunk; a time line
// below it leaves the time where it is. inComment: the previous piece ended
// inside a $comment.
// startsMidLine: the piece starts inside a line too long to be one (split
// there to bound memory; it was counted as damaged where it began);
// endsMidLine: it ends inside one.
// flush: what waits goes to the stores at the end (else a later piece of the
// same chunk goes on with it).
void ParseBody(const char* b, const char* e, bool atEof, const BodyCtx& ctx, ChunkOut& c,
               std::uint64_t floorRaw = 0, bool inComment = false, bool startsMidLine = false,
               bool endsMidLine = false, bool flush = true);

// No line of a dump is longer: a value of the widest vector and its
// identifier fit many times over. Pieces are split inside longer ones.
inline constexpr std::size_t kMaxLine = 64u << 20;

// Where the body comes from: text in memory, or a file read piece by piece
// with pread so that memory holds only the pieces being parsed.
struct Source
{
    const char* mem = nullptr;
    int fd = -1;
    std::size_t size = 0;

    // Room for one piece of the file. Big pieces get pages of their own,
    // huge ones where the system offers them: a piece is refilled for every
    // chunk, and 4 KB faults on 16 MB add up.
    struct Buffer
    {
        char* data = nullptr;
        std::size_t cap = 0;
        bool mapped = false;

        Buffer() = default;
        Buffer(const Buffer&) = delete;
        Buffer& operator=(const Buffer&) = delete;
        Buffer(Buffer&& o) noexcept : data(o.data), cap(o.cap), mapped(o.mapped)
        {
            o.data = nullptr;
            o.cap = 0;
        }
        Buffer& operator=(Buffer&& o) noexcept
        {
            std::swap(data, o.data);
            std::swap(cap, o.cap);
            std::swap(mapped, o.mapped);
            return *this;
        }
        ~Buffer() { Release(); }

        void Release();
        void Reserve(std::size_t len); // throws std::bad_alloc
    };

    // [off, off + len), or null when the file cannot be read.
    const char* Get(std::size_t off, std::size_t len, Buffer& buf) const;

    // Where the body may be split after from: the next line that starts
    // with '#' (its '#'), else, past kMaxLine bytes, the start of a line, or
    // failing that a point inside one. size if the body ends first.
    enum class SplitKind : std::uint8_t
    {
        TimeLine,
        LineStart,
        MidLine
    };
    std::size_t NextSplit(std::size_t from, SplitKind& kind) const;
};

// Reads the declarations up to $enddefinitions (or the end of the data),
// through a window of the source. False, with out.error set, when the data
// is no dump at all.
bool ParseHeader(const Source& src, const std::string& name, Header& h, VcdData& out);

// Marks the heap for huge pages (once per growth of it): the stores just
// reserved are filled with one fault per 2 MB instead of one per 4 KB page.
// Tunes the whole process: only done when the host asks for it.
void AdviseHugeHeap();

} // namespace NSim::VcdDetail

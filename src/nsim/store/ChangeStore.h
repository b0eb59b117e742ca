// Columnar, compressed value-change storage for one signal of a result file.
//
// Contract shared by the result-file readers (which fill it) and CSignal
// (which walks it). Times are delta-coded in blocks with a block index, values
// of scalars and small buses are packed, each block as tightly as its own
// values allow; one store may be shared by several signals (aliased VCD
// identifiers).
//
// Times in one store strictly increase: appending at the last change's time
// replaces that change, and a time before the last change is taken as the
// last change's time (a reader that sees time go backwards reports it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace NSim {

// Time in units of the data's resolution. 0x7FFFFFFF is the end of time.
using SimTime = std::int32_t;
inline constexpr SimTime kEndOfTime = 0x7FFFFFFF;

enum class EValueKind : std::uint8_t
{
    Logic, // width bits, each one of 0 1 x z u w l h - (lower case)
    Real,  // IEEE double
    Event  // VCD event: every trigger is a change, value is "1"
};

class CChangeStore
{
  public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    CChangeStore(EValueKind kind, std::uint32_t width);
    ~CChangeStore();
    CChangeStore(const CChangeStore&) = delete;
    CChangeStore& operator=(const CChangeStore&) = delete;
    CChangeStore(CChangeStore&&) noexcept;
    CChangeStore& operator=(CChangeStore&&) noexcept;

    EValueKind Kind() const;
    std::uint32_t Width() const;
    std::size_t Count() const;

    // Appending: times never decrease. A value is Width() characters of
    // 0 1 x z u w l h - (upper case accepted; any other character is stored
    // as x). A shorter value is extended on the left as a dump extends it (x
    // and z repeat, anything else pads with 0); a longer one keeps its
    // Width() least significant characters. Appending at the time of the last
    // change replaces it (the last value at one time counts); appending the
    // current value again is ignored except for Event kind.
    void Append(SimTime t, std::string_view bits);
    void AppendReal(SimTime t, double v);
    // Appends n changes as Append does, in one go (readers batch them).
    struct TextChange
    {
        SimTime t;
        std::uint32_t len;
        const char* text;
    };
    void AppendTexts(const TextChange* changes, std::size_t n);
    // Like AppendTexts, but a change may carry its value already packed:
    // when len has kPackedBits set, the value is (len & ~kPackedBits) <= 64
    // binary digits held in bits (digit 0 = LSB), as if given as that text;
    // with kInlineText set, the value is (len & ~kInlineText) <= 8
    // characters held in inl; with kPackedPlanes set, the value is
    // (len & ~kPackedPlanes) <= 32 characters of 0 1 x z held in bits, the
    // state code of digit j (0 1 2 3, digit 0 = LSB) in bit j (its low bit)
    // and bit 32 + j (its high bit). Readers pack while the text is still at hand.
    static constexpr std::uint32_t kPackedBits = 0x80000000u;
    static constexpr std::uint32_t kInlineText = 0x40000000u;
    static constexpr std::uint32_t kPackedPlanes = 0x20000000u;
    struct PackedChange
    {
        SimTime t;
        std::uint32_t len;
        union {
            const char* text;
            std::uint64_t bits;
            char inl[8];
        };
    };
    void AppendPacked(const PackedChange* changes, std::size_t n);
    // n changes of a 1-bit logic store, each one state character: the
    // readers' path for scalars, by the same rules as Append.
    struct BitChange
    {
        SimTime t;
        char c;
    };
    void AppendBits(const BitChange* changes, std::size_t n);
    // The same with each change in 32 bits: its time is base + (e >> 4),
    // its state code e & 15 (0 1 x z u w l h - as 0 to 8, as Cursor::Read
    // gives them; codes past 8 read as x). Half the room of a BitChange.
    void AppendBitCodes(SimTime base, const std::uint32_t* entries, std::size_t n);
    // Asks for what an append reads before it comes (a reader that knows
    // which store it fills next): step 0 the store's own fields, step 1
    // (once those are at hand) where the changes go.
    void Prefetch(unsigned step) const;
    // Appends every change of other (whose times are all >= this store's last);
    // used to join per-thread chunks in order. other is left empty.
    void AppendStore(CChangeStore&& other);
    // Kept for callers written when packing was per store: each block now
    // keeps its own packing, so joining never re-packs and this does nothing.
    void MatchPacking(const CChangeStore& other);
    // Releases growth slack once loading is done.
    void Seal();
    // Packs what is kept open for appends (as Seal does, but keeping the
    // room): for a chunk's store before it is measured and joined. Appending
    // afterwards still works.
    void Close();
    // Removes every change but keeps the memory for reuse.
    void Clear();
    // Makes room for factor times what the store holds now, for a reader
    // that knows about how much more is coming.
    void ReserveScaled(double factor);
    // Makes room for what the n parts hold on top of what the store holds,
    // times factor (at least 1), before they are joined to it: the columns
    // then move at most once.
    void ReserveFor(const CChangeStore* const* parts, std::size_t n, double factor);

    SimTime TimeAt(std::size_t i) const;
    void ValueAt(std::size_t i, std::string& out) const; // Width() chars, MSB first; a real as %.17g
    double RealAt(std::size_t i) const;                  // 0 unless Kind() is Real
    char BitAt(std::size_t i, std::uint32_t bit) const;  // bit 0 = LSB; 'x' outside the width
    SimTime LastTime() const;                            // 0 when empty

    // True while every stored value holds only 0 1 x z (at most two bits a bit).
    bool IsFourState() const;

    // O(log n) look-ups.
    std::size_t LowerBound(SimTime t) const; // first change with time >= t, Count() if none
    std::size_t IndexAt(SimTime t) const;    // last change with time <= t, npos if none

    std::size_t MemoryBytes() const;
    // What MemoryBytes counts, by part (for measuring the layout).
    struct Footprint
    {
        std::size_t times = 0; // the time stream, used bytes
        std::size_t values = 0;
        std::size_t index = 0; // block index
        std::size_t slack = 0; // room reserved past the used bytes
        std::size_t fixed = 0; // the store itself and its bookkeeping
    };
    Footprint Parts() const;

    // Stepping over changes in O(1) per step.
    class Cursor
    {
      public:
        explicit Cursor(const CChangeStore* store = nullptr);
        void Seek(std::size_t index); // O(log n) at most; index >= Count() makes it invalid
        // Seeks the change in force at t (last change with time <= t); invalid
        // when t is before the first change.
        void SeekTime(SimTime t);
        bool Valid() const; // index < Count()
        std::size_t Index() const;
        SimTime Time() const;
        void Value(std::string& out) const;
        double Real() const;
        char Bit(std::uint32_t bit) const;
        // Next past the last change and Prev before the first one make the
        // cursor invalid and return false; Seek makes it valid again.
        bool Next();
        bool Prev();
        // Reads a run of a logic store: the change at the cursor and those
        // after it, at most n, each as its time and its value's state codes,
        // CodeWords(Width()) words a change, 4 bits a bit from bit 0 up in
        // the low bits of each word (0 1 x z u w l h - as 0 to 8). The cursor
        // ends on the change after the last one read, invalid past the end.
        // Returns how many were read; 0 when invalid or not a logic store.
        // For readers that want many changes without a call per change.
        std::size_t Read(SimTime* times, std::uint64_t* codes, std::size_t n);
        static constexpr std::uint32_t CodeWords(std::uint32_t width) { return (width + 15) / 16; }

      private:
        void EnterBlock(std::size_t block); // at its first change
        const CChangeStore* m_store;
        std::size_t m_index = 0;
        SimTime m_time = 0;
        std::size_t m_block = 0; // block holding m_index
        std::size_t m_end = 0;   // index past the block's last change
        std::size_t m_off = 0;   // time-stream byte (bit when packed) just past m_index's delta
        std::uint32_t m_step = 1;
        std::uint8_t m_tw = 0;
        bool m_packed = false;
        bool m_valid = false;
    };

  private:
    struct Impl;
    static const Impl* EmptyImpl(); // what a moved-from store reads
    Impl* m_impl;
};

} // namespace NSim

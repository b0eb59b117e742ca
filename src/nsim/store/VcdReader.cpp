#include "nsim/store/VcdReader.h"

#include "nsim/store/VcdCrew.h"
#include "nsim/store/VcdParts.h"
#include "nsim/util/Units.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <unordered_map>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

namespace NSim {

namespace {

using namespace VcdDetail;

constexpr std::size_t kUnitCount = kTimeUnits.size();

std::string trimUnit(std::string_view text)
{
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    return std::string(text);
}

Scale MakeScale(std::uint64_t timescaleFs, std::size_t unit)
{
    Scale s;
    s.mul = timescaleFs;
    s.div = kTimeUnits[unit].fs;
    // Largest raw with raw * mul / div <= INT32_MAX.
    const u128 lim = (static_cast<u128>(0x7FFFFFFF) + 1) * s.div; // raw*mul < lim
    const u128 m = (lim - 1) / s.mul;
    s.maxRaw = m > ~0ull ? ~0ull : static_cast<std::uint64_t>(m);
    s.Ratios();
    return s;
}

// Chunks per thread in one wave: two, so that a thread held up (the
// machine is shared) leaves its second one to the others.
constexpr std::size_t kChunksPerThread = 2;
// Text a wave covers: what its chunks keep until they are joined is a
// bounded part of memory, whatever the file's size. (Waves wait on their
// slowest chunk: not much smaller.)
constexpr std::size_t kWaveBytes = 16u << 20;

// A store whose size at the first wave's rate comes to this much or more
// gets its room for the whole file at once.
constexpr double kReserveFrom = 64u << 10;

// The part of the body, at its end, read in smaller waves (see step), in a
// body of many waves (in a shorter one the extra waves cost more than their
// smaller peak is worth).
constexpr double kTailShare = 0.15;
constexpr std::size_t kTailFrom = 32 * kWaveBytes;

// The last "#digits" time line in [b, e): a good first guess of the
// largest time, so that rescaling rarely needs a second pass. A '#' at b
// counts only when b starts a line (startsLine).
bool TailTime(const char* b, const char* e, bool startsLine, std::uint64_t& time)
{
    for (const char* p = e; p > b;) {
        --p;
        if (*p == '#' && (p == b ? startsLine : p[-1] == '\n')) {
            std::uint64_t v = 0;
            const char* q = p + 1;
            while (q < e && static_cast<unsigned>(*q - '0') < 10 && v < (~0ull / 10 - 9))
                v = v * 10 + static_cast<std::uint64_t>(*q++ - '0');
            time = v;
            return true;
        }
    }
    return false;
}

// The guess from the file's last megabyte, looked at from its end in growing
// windows: the last time line is mostly near, and what is looked at here is
// read again with the body.
std::uint64_t TailGuess(const Source& src, std::size_t bodyOffset)
{
    const std::size_t most = std::min<std::size_t>(src.size - bodyOffset, 1u << 20);
    Source::Buffer buf;
    for (std::size_t len = std::min<std::size_t>(most, 4096);; len = std::min(len * 8, most)) {
        const char* d = src.Get(src.size - len, len, buf);
        if (!d)
            return 0;
        // The whole last megabyte took its first byte as a line start.
        std::uint64_t t = 0;
        if (TailTime(d, d + len, len == most, t))
            return t;
        if (len == most)
            return 0;
    }
}

std::size_t UnitFor(std::uint64_t timescaleFs, std::uint64_t maxRaw)
{
    // The unit of the timescale itself; 10 s and 100 s read in whole seconds.
    std::size_t u = 0;
    while (u + 1 < kUnitCount && kTimeUnits[u + 1].fs <= timescaleFs &&
           timescaleFs % kTimeUnits[u + 1].fs == 0)
        ++u;
    while (u + 1 < kUnitCount && MakeScale(timescaleFs, u).maxRaw < maxRaw)
        ++u;
    return u;
}

std::size_t NativeUnit(std::uint64_t timescaleFs)
{
    return UnitFor(timescaleFs, 0);
}

// The unit a resolution text asks for; kUnitCount for none (the file's own).
std::size_t WantedUnit(const std::string& resolution)
{
    std::size_t wanted = kUnitCount;
    for (std::size_t i = 0; i < kUnitCount && !resolution.empty(); ++i)
        if (trimUnit(kTimeUnits[i].text) == trimUnit(resolution))
            wanted = i;
    return wanted;
}

// A resolution asked for (the document's) is used when the times fit in it,
// else the finest coarser one that holds them.
std::size_t UnitAsked(std::uint64_t timescaleFs, std::size_t wanted, std::uint64_t maxRaw)
{
    if (wanted == kUnitCount)
        return UnitFor(timescaleFs, maxRaw);
    std::size_t u = wanted;
    while (u + 1 < kUnitCount && MakeScale(timescaleFs, u).maxRaw < maxRaw)
        ++u;
    return u;
}

struct BodyResult
{
    std::vector<std::shared_ptr<CChangeStore>> stores;
    bool overflow = false;
    std::uint64_t maxRaw = 0;
    bool unsafe = false;
    bool anyTime = false;
    std::uint64_t firstRaw = 0;
    std::uint64_t lastRaw = 0;
    std::vector<std::string> warnings;
    std::size_t damageCount = 0; // damaged lines skipped
    std::size_t damageLine = 0;  // the first of them
    std::string damageMsg;
    std::size_t tailLine = 0; // a last line cut short, 0: none
    // Told once for the whole body, however it was split.
    std::size_t unknownCount = 0; // changes of unknown identifiers
    std::size_t unknownLine = 0;  // the first of them
    std::string unknownId;
    std::size_t backLine = 0; // the first time line going back, 0: none
};

// The warnings that wait for the end of the body, each told once however
// the body was split: unknown identifiers, time going back, how many
// damaged lines were skipped, and a last line cut short.
void NoteBodyEnd(const std::string& name, BodyResult& r)
{
    if (r.unknownCount)
        r.warnings.push_back(
            name + ":" + std::to_string(r.unknownLine) + ": unknown identifier '" + r.unknownId + "'" +
            (r.unknownCount > 1
                 ? " (and " + std::to_string(r.unknownCount - 1) + " more changes of unknown identifiers)"
                 : "") +
            "; those changes were skipped");
    if (r.backLine)
        r.warnings.push_back(name + ":" + std::to_string(r.backLine) +
                             ": time goes backwards; those changes were kept at the latest time reached");
    if (r.damageCount)
        r.warnings.push_back(
            name + ":" + std::to_string(r.damageLine) + ": " + r.damageMsg + "; the line was skipped" +
            (r.damageCount > 1 ? " (" + std::to_string(r.damageCount) + " damaged lines were skipped in all)"
                               : "") +
            " and the rest of the file was read");
    if (r.tailLine)
        r.warnings.push_back(name + ":" + std::to_string(r.tailLine) +
                             ": the file ends in the middle of a value change (an unfinished run?); "
                             "everything before this line was read");
}

void NoteChunk(const ChunkOut& c, std::size_t lineBase, BodyResult& r, std::uint64_t& prevLast,
               bool& havePrev)
{
    if (c.unknownCount) {
        if (r.unknownCount == 0) {
            r.unknownLine = lineBase + c.unknownLine;
            r.unknownId = c.unknownId;
        }
        r.unknownCount += c.unknownCount;
    }
    if (c.backwards && r.backLine == 0)
        r.backLine = lineBase + c.backLine;
    if (c.anyTime) {
        if (!r.anyTime) {
            r.anyTime = true;
            r.firstRaw = c.firstRaw;
        }
        prevLast = std::max(prevLast, c.lastRaw);
        r.lastRaw = prevLast;
        havePrev = true;
    }
    r.maxRaw = std::max(r.maxRaw, c.maxRaw);
    r.overflow = r.overflow || c.overflow;
    if (c.damageCount) {
        if (r.damageCount == 0) {
            r.damageLine = lineBase + c.damageLine;
            r.damageMsg = c.damageMsg;
        }
        r.damageCount += c.damageCount;
    }
    if (c.cutTail)
        r.tailLine = lineBase + c.tailLine;
}

// Room for the changes waiting per signal (one thread's; shared by threads).
constexpr std::size_t kStageBytes = 48u << 20;

// Pieces a file's body is read in: a thread's buffer holds a piece, not its
// chunk, and stays in cache while the piece is parsed.
constexpr std::size_t kReadPiece = 128u << 10;

// Parses the next piece of a chunk into c, after the pieces before it.
void ParseMore(const char* b, const char* e, bool atEof, const BodyCtx& ctx, ChunkOut& c,
               std::uint64_t floorRaw, bool flush)
{
    const std::size_t newlines = c.newlines, unknowns = c.unknownCount, damages = c.damageCount;
    const bool anyTime = c.anyTime, backwards = c.backwards;
    const std::uint64_t firstRaw = c.firstRaw, minRaw = c.minRaw, lastRaw = c.lastRaw;
    const bool inComment = c.unsafeEnd;
    c.unsafeEnd = false;
    ParseBody(b, e, atEof, ctx, c, anyTime ? lastRaw : floorRaw, inComment, false, false, flush);
    // What ParseBody counts from its own start, counted from the chunk's.
    if (anyTime) {
        c.minRaw = c.anyTime ? std::min(minRaw, c.minRaw) : minRaw;
        c.firstRaw = firstRaw;
        c.anyTime = true;
    }
    if (!unknowns && c.unknownCount)
        c.unknownLine += newlines;
    if (!damages && c.damageCount)
        c.damageLine += newlines;
    if (!backwards && c.backwards)
        c.backLine += newlines;
    if (c.cutTail)
        c.tailLine += newlines;
    c.newlines += newlines;
}

// Parses the chunk [from, to) of the body (it starts at a time line and ends
// at one, or at the end of the file), read piece by piece, each piece ending
// at a line end. False when the file cannot be read.
bool ParseChunk(const Source& src, std::size_t from, std::size_t to, bool atEof, const BodyCtx& ctx,
                ChunkOut& c, Source::Buffer& buf, std::uint64_t floorRaw, std::size_t piece)
{
    if (src.mem) {
        ParseBody(src.mem + from, src.mem + to, atEof, ctx, c, floorRaw);
        return true;
    }
    bool first = true;
    for (std::size_t pos = from, want = piece; pos < to;) {
        const std::size_t len = std::min(want, to - pos);
        const char* d = src.Get(pos, len, buf);
        if (!d)
            return false;
        const bool lastPiece = pos + len == to;
        std::size_t use = len;
        if (!lastPiece) {
            const void* nl = ::memrchr(d, '\n', len);
            if (!nl) {
                want *= 4; // a long line: a bigger piece
                continue;
            }
            use = static_cast<std::size_t>(static_cast<const char*>(nl) - d) + 1;
        }
        // What waits goes on to the next piece: bursts then span the chunk.
        if (first)
            ParseBody(d, d + use, atEof && lastPiece, ctx, c, floorRaw, false, false, false, lastPiece);
        else
            ParseMore(d, d + use, atEof && lastPiece, ctx, c, floorRaw, lastPiece);
        first = false;
        pos += use;
        want = piece;
    }
    return true;
}

void ParseBodyAll(const Source& src, const Header& h, const Scale& scale, unsigned threads,
                  std::size_t chunkBytes, const std::string& name, bool sequential, bool tune, BodyResult& r)
{
    const std::size_t nslots = h.slots.size();
    r.stores.clear();
    r.stores.reserve(nslots);
    for (const Slot& s : h.slots)
        r.stores.push_back(std::make_shared<CChangeStore>(s.kind, s.width));

    const std::size_t body = h.bodyOffset;
    const std::size_t end = src.size;
    const std::size_t bodySize = end - body;
    std::uint64_t prevLast = 0;
    bool havePrev = false;
    if (bodySize == 0)
        return;

    // Pieces: one per few MB so that threads share the work and memory holds
    // only the pieces in flight.
    std::size_t chunkSize;
    if (chunkBytes > 0)
        chunkSize = chunkBytes;
    else if (threads <= 1)
        chunkSize = src.mem ? bodySize : (4u << 20);
    else
        chunkSize = std::clamp<std::size_t>(kWaveBytes / (threads * kChunksPerThread), 256u << 10, 8u << 20);
    // Split at time lines; a body without them is split at line starts, or
    // inside over-long lines, so that no piece grows without bound. Such
    // pieces are read in order: each needs the time and state the one
    // before it ends with.
    std::vector<std::size_t> starts{body};
    std::vector<Source::SplitKind> kinds{Source::SplitKind::TimeLine};
    // On many threads the chunks of the last part of the body are smaller,
    // down to half: what a wave keeps comes on top of stores that are then
    // nearly whole, so there it sets the peak.
    // (Tests splitting little files give their rooms back too.)
    const std::size_t tail = bodySize >= kTailFrom || chunkBytes
                                 ? static_cast<std::size_t>(static_cast<double>(bodySize) * kTailShare)
                                 : 0;
    auto step = [&](std::size_t at) {
        const std::size_t left = end - at;
        if (chunkBytes || threads <= 1 || left >= tail)
            return chunkSize;
        const double part = static_cast<double>(left) / static_cast<double>(tail);
        return std::max(chunkSize / 2, static_cast<std::size_t>(static_cast<double>(chunkSize) * part));
    };
    for (std::size_t pos = body + chunkSize; pos < end;) {
        Source::SplitKind kind;
        const std::size_t at = src.NextSplit(pos, kind);
        if (at >= end)
            break;
        starts.push_back(at);
        kinds.push_back(kind);
        sequential = sequential || kind != Source::SplitKind::TimeLine;
        pos = at + step(at);
    }
    const std::size_t nchunks = starts.size();
    // (Tests splitting little files split their pieces too.)
    const std::size_t piece = chunkBytes ? std::max<std::size_t>(chunkBytes / 4, 16) : kReadPiece;
    auto midLine = [&](std::size_t k) { return k < nchunks && kinds[k] == Source::SplitKind::MidLine; };
    auto chunkEnd = [&](std::size_t k) { return k + 1 < nchunks ? starts[k + 1] : end; };
    const std::string readError =
        name + ": the file could not be read to its end; everything before was read";

    if (sequential || threads <= 1 || nchunks == 1) {
        // In order, straight into the final stores.
        BodyCtx ctx{&h, scale, kStageBytes};
        Source::Buffer buf;
        std::size_t lineBase = h.bodyLine;
        bool inComment = false;
        ChunkOut c;
        c.target.resize(nslots);
        for (std::size_t i = 0; i < nslots; ++i)
            c.target[i] = r.stores[i].get();
        if (!src.mem && !sequential) {
            // One chunk read in pieces: what waits goes on from piece to
            // piece, so bursts stay long however many pieces there are.
            // Small pieces, also for a body of one chunk: the same few pages
            // throughout, in cache (fresh pages, huge ones most of all, cost
            // more to fault in than the extra reads).
            ResetChunk(c);
            if (!ParseChunk(src, body, end, true, ctx, c, buf, 0, chunkBytes ? chunkSize : kReadPiece)) {
                r.warnings.push_back(readError);
                return;
            }
            NoteChunk(c, lineBase, r, prevLast, havePrev);
            return;
        }
        for (std::size_t k = 0; k < nchunks; ++k) {
            if (tune && nchunks > 2)
                AdviseHugeHeap(); // the heap grew (by a large pad) while the last piece was read
            const char* d = src.Get(starts[k], chunkEnd(k) - starts[k], buf);
            if (!d) {
                r.warnings.push_back(readError);
                return;
            }
            ResetChunk(c);
            ParseBody(d, d + (chunkEnd(k) - starts[k]), k + 1 == nchunks, ctx, c, prevLast, inComment,
                      midLine(k), midLine(k + 1));
            inComment = c.unsafeEnd;
            NoteChunk(c, lineBase, r, prevLast, havePrev);
            lineBase += c.newlines;
            // (No room for the whole file at the first chunk's rate: its
            // changes at time 0 and its open blocks' unpacked deltas make the
            // guess high, and the heap's huge pages made all of it resident.
            // The stores grow in bounded steps instead.)
        }
        return;
    }

    // Waves of chunks. In a wave every thread parses chunks into chunk
    // stores, then every thread joins its share of the signals, each signal's
    // chunks in order: no step waits on a single thread. A wave's size bounds
    // the memory the chunk stores hold.
    // The threads share the room for waiting changes: a load's memory stays
    // the same on any number of cores.
    BodyCtx ctx{&h, scale, std::max<std::size_t>(4u << 20, kStageBytes / threads)};
    const std::size_t wave = std::min<std::size_t>(nchunks, threads * kChunksPerThread);
    std::size_t longest = 0;
    for (std::size_t k = 0; k < nchunks; ++k)
        longest = std::max(longest, chunkEnd(k) - starts[k]);
    std::vector<std::unique_ptr<ChunkOut>> outs(wave);
    for (auto& c : outs) {
        c = std::make_unique<ChunkOut>();
        c->target.assign(nslots, nullptr);
        c->owned.resize(nslots);
        KeepChanges(*c, h, longest);
    }
    std::vector<char> got(wave, 0);
    std::vector<Source::Buffer> bufs(threads);
    std::vector<StageBuffers> stages(threads);
    Crew crew(threads);
#ifdef __GLIBC__
    // Each thread's heap grows in a few big steps, not page by page: every
    // step changes the address space, and all threads wait on that. Small
    // bodies never grow the heaps that far.
    if (tune && nchunks > wave && bodySize > (32u << 20))
        crew.Run([](unsigned) {
            std::vector<void*> room;
            for (int i = 0; i < 16; ++i)
                room.push_back(std::malloc(512u << 10));
            for (void* q : room)
                std::free(q);
        });
#endif
    std::size_t lineBase = h.bodyLine;
    Source::Buffer serialBuf;
    for (std::size_t k0 = 0; k0 < nchunks; k0 += wave) {
        const std::size_t k1 = std::min(nchunks, k0 + wave);
        std::atomic<std::size_t> nextChunk{k0};
        const bool tailWave = end - chunkEnd(k1 - 1) < tail;
        crew.Run([&](unsigned w) {
            for (std::size_t k; (k = nextChunk.fetch_add(1, std::memory_order_relaxed)) < k1;) {
                ChunkOut& c = *outs[k - k0];
                ResetChunk(c);
                if (k < wave)
                    c.maker = w;
                SwapStage(c, stages[w]);
                got[k - k0] =
                    ParseChunk(src, starts[k], chunkEnd(k), k + 1 == nchunks, ctx, c, bufs[w], 0, piece);
                SwapStage(c, stages[w]);
            }
            // In the last part a thread's room goes back once its share of
            // the wave is parsed: the others' chunks and the join then
            // grow without it.
            if (tailWave)
                ReleaseStage(stages[w]);
        });
        if (k1 == nchunks) {
            // The last parse: its room goes before the last join.
            bufs.clear();
            stages.clear();
        }
        // In order: times across the splits, damage, messages.
        const std::size_t kEnd = k1;
        for (std::size_t k = k0; k < k1; ++k) {
            ChunkOut& c = *outs[k - k0];
            if (!got[k - k0] || c.unsafeEnd) {
                // A read failure, or a split inside a comment: the caller
                // reads the body again in order.
                r.unsafe = true;
                return;
            }
            // Time went back across the split, or the time line the chunk
            // starts with was damaged (its changes then need the time
            // reached before it): read it again from the latest time
            // reached so far.
            const bool back = c.anyTime && c.minRaw < prevLast;
            const bool noStart = c.damageCount && c.damageLine == 0;
            if (havePrev && (back || (noStart && prevLast > 0))) {
                ResetChunk(c);
                if (!ParseChunk(src, starts[k], chunkEnd(k), k + 1 == nchunks, ctx, c, serialBuf, prevLast,
                                piece)) {
                    r.unsafe = true;
                    return;
                }
                c.backwards = c.backwards || back;
            }
            NoteChunk(c, lineBase, r, prevLast, havePrev);
            lineBase += c.newlines;
        }
        const bool last = k1 == nchunks;
        // Room for the whole file at the rate so far (for a store joined
        // with chunk stores that is short of it, and at the first wave for
        // a big store), so that the stores move seldom: each move leaves its
        // old copy behind in the heap.
        const double grow =
            !last ? static_cast<double>(bodySize) / static_cast<double>(chunkEnd(kEnd - 1) - body) * 1.05 : 1;
        std::atomic<std::size_t> nextSlot{0};
        crew.Run([&](unsigned) {
            std::vector<const CChangeStore*> parts;
            std::vector<CChangeStore::BitChange> bits;
            // Runs of signals: each chunk's kept changes are then read as
            // they lie, one after the other.
            constexpr std::size_t kRun = 16;
            for (std::size_t s0; (s0 = nextSlot.fetch_add(kRun, std::memory_order_relaxed)) < nslots;)
                for (std::size_t s = s0; s < std::min(nslots, s0 + kRun); ++s) {
                    CChangeStore& dst = *r.stores[s];
                    parts.clear();
                    for (std::size_t k = k0; k < kEnd; ++k)
                        if (CChangeStore* part = outs[k - k0]->target[s]) {
                            // Packed first: the room is sized from what they
                            // keep, and their blocks are copied as they stand.
                            part->Close();
                            parts.push_back(part);
                        }
                    if (!parts.empty())
                        dst.ReserveFor(parts.data(), parts.size(), grow);
                    const bool bit = h.bitSlot[s] != 0;
                    for (std::size_t k = k0; k < kEnd; ++k) {
                        ChunkOut& c = *outs[k - k0];
                        // The kept changes, in order, one store at a time: it
                        // stays in cache for all of them. (A chunk's at a
                        // time: the store sizes its room by the burst.)
                        // The next chunk's run of the signal is fetched
                        // while this one is appended.
                        if (k + 1 < kEnd) {
                            const ChunkOut& d = *outs[k + 1 - k0];
                            if (d.keptN[s])
                                __builtin_prefetch(bit ? static_cast<const void*>(&d.keptBits[d.keptAt[s]])
                                                       : static_cast<const void*>(&d.keptVals[d.keptAt[s]]));
                        }
                        if (const std::uint32_t n = c.keptN[s]) {
                            if (bit) {
                                if (bits.size() < n)
                                    bits.resize(std::max<std::size_t>(n, bits.size() * 2));
                                dst.AppendBits(bits.data(), UnpackKeptBits(&c.keptBits[c.keptAt[s]], n,
                                                                           c.keptBase, bits.data()));
                            } else {
                                dst.AppendPacked(&c.keptVals[c.keptAt[s]], n);
                            }
                        }
                        if (c.target[s]) {
                            dst.AppendStore(std::move(*c.owned[s]));
                            // Joined for the last time: its room goes at once, so
                            // that the chunks' stores and the whole ones do not
                            // peak together.
                            if (last) {
                                c.owned[s].reset();
                                c.target[s] = nullptr;
                            }
                        }
                    }
                    // A store heading for many pages gets room for the whole
                    // file at the first wave's rate: moved as it grows, its
                    // old copies would stay resident in the heap. (Small ones
                    // grow in steps: their rooms share pages, so room they
                    // may never fill would be resident all the same.)
                    if (k0 == 0 && !last && parts.empty() &&
                        static_cast<double>(dst.MemoryBytes()) * grow >= kReserveFrom)
                        dst.ReserveScaled(grow);
                }
        });

        // Joined: in the last part the kept changes' pages go back, so
        // that the smaller waves there keep less.
        if (tailWave && !last)
            for (auto& c : outs)
                ReleaseKept(*c);
        if (last) {
            // The chunks' stores are freed by the threads that made them,
            // all at once: each thread's heap then sees only its own thread.
            crew.Run([&](unsigned w) {
                for (auto& c : outs)
                    if (c->maker == w) {
                        c->owned.clear();
                        ChunkOut::KeptVals().swap(c->keptVals);
                        ChunkOut::KeptCodes().swap(c->keptBits);
                        c->textBlocks.clear();
                    }
            });
#ifdef __GLIBC__
            // Their room goes back before the stores shed their slack: the
            // copies that makes then reuse it rather than add to it.
            if (tune)
                malloc_trim(0);
#endif
            std::atomic<std::size_t> nextSeal{0};
            crew.Run([&](unsigned) {
                for (std::size_t s; (s = nextSeal.fetch_add(1, std::memory_order_relaxed)) < nslots;)
                    r.stores[s]->Seal();
            });
        }
    }
}

bool ReadVcdSource(const Source& src, const Header& h, const std::string& name, unsigned threads,
                   std::size_t chunkBytes, bool tune, VcdData& out, const std::string& resolution)
{
#ifdef __GLIBC__
    // Store columns of a megabyte and more get pages of their own, which go
    // back to the system when a column moves or is freed; left to itself the
    // allocator raises this limit as columns grow, and their old copies stay
    // as holes in the heap.
    static std::once_flag tuned;
    if (tune)
        std::call_once(tuned, [] {
            mallopt(M_MMAP_THRESHOLD, 1 << 20);
            // Freed room is kept for the next chunk (malloc_trim returns it at the end).
            mallopt(M_TRIM_THRESHOLD, static_cast<int>(kLoadHeapKeep));
            // The heap grows in large steps, so that most of each step is still
            // untouched when it is marked for huge pages.
            mallopt(M_TOP_PAD, static_cast<int>(kLoadHeapKeep));
        });
#endif
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    // A first guess of the largest time from the file's end, so that
    // rescaling rarely needs a second pass.
    const std::uint64_t tail = TailGuess(src, h.bodyOffset);
    const std::size_t wanted = WantedUnit(resolution);
    const auto unitFor = [&](std::uint64_t maxRaw) { return UnitAsked(h.timescaleFs, wanted, maxRaw); };
    std::size_t unit = unitFor(tail);
    BodyResult r;
    for (int pass = 0; pass < 3; ++pass) {
        r = BodyResult{};
        ParseBodyAll(src, h, MakeScale(h.timescaleFs, unit), threads, chunkBytes, name, false, tune, r);
        if (r.unsafe) {
            r = BodyResult{};
            ParseBodyAll(src, h, MakeScale(h.timescaleFs, unit), 1, chunkBytes, name, true, tune, r);
        }
        if (!r.overflow)
            break;
        const std::size_t need = unitFor(r.maxRaw);
        if (need == unit)
            break; // even hours do not hold it: the latest times stay at the end of time
        unit = need;
    }
    NoteBodyEnd(name, r);
    out.resolution = kTimeUnits[unit].text;
    const Scale sc = MakeScale(h.timescaleFs, unit);
    out.basis = {true, h.timescaleFs, tail, r.maxRaw};
    // Another resolution may be had from this read only when its unit is
    // what the basis tells (a read cut short stopped before its largest time).
    if (VcdReadUnit(out.basis, resolution) != unit || r.overflow != (r.maxRaw > sc.maxRaw))
        out.basis.known = false;
    out.unitWarningsAt = out.warnings.size();
    for (auto& w : VcdUnitWarnings(name, out.timescale, out.basis, resolution, unit))
        out.warnings.push_back(std::move(w));
    if (r.overflow && !out.basis.known)
        out.warnings.push_back(name + ": times beyond the end of time were set to the end of time");
    out.unitWarningsCount = out.warnings.size() - out.unitWarningsAt;
    for (auto& w : r.warnings)
        out.warnings.push_back(std::move(w));

    auto toTime = [&](std::uint64_t raw) { return raw > sc.maxRaw ? kEndOfTime : sc.Of(raw); };
    out.start = r.anyTime ? toTime(r.firstRaw) : 0;
    out.end = r.anyTime ? toTime(r.lastRaw) : 0;
    for (auto& s : r.stores) {
        s->Seal();
        out.changeCount += s->Count();
        out.end = std::max(out.end, s->LastTime());
        // Values given before the first time line count from 0.
        if (s->Count() && s->TimeAt(0) < out.start)
            out.start = s->TimeAt(0);
    }
    out.storeCount = r.stores.size();
#ifdef __GLIBC__
    // Growing stores left freed blocks behind; give them back, so that what a
    // big file costs is what it keeps.
    if (tune && src.size - h.bodyOffset > (64u << 20))
        malloc_trim(0);
#endif
    std::unordered_map<std::string, std::size_t> slotOf;
    std::size_t nextSlot = 0;
    for (auto& v : out.vars) {
        auto [it, added] = slotOf.emplace(v.idCode, nextSlot);
        if (added)
            ++nextSlot;
        v.store = r.stores[it->second];
    }
    return true;
}

} // namespace

std::size_t VcdReadUnit(const VcdTimeBasis& basis, const std::string& resolution)
{
    // As the read goes: a first unit from the guess, another when the
    // largest time does not fit in it.
    const std::size_t wanted = WantedUnit(resolution);
    const std::size_t first = UnitAsked(basis.timescaleFs, wanted, basis.tailRaw);
    if (basis.maxRaw <= MakeScale(basis.timescaleFs, first).maxRaw)
        return first;
    return UnitAsked(basis.timescaleFs, wanted, basis.maxRaw);
}

std::vector<std::string> VcdUnitWarnings(const std::string& name, const std::string& timescale,
                                         const VcdTimeBasis& basis, const std::string& resolution,
                                         std::size_t unit)
{
    std::vector<std::string> out;
    if (unit >= kUnitCount)
        return out;
    const std::size_t wanted = WantedUnit(resolution);
    const std::size_t native = NativeUnit(basis.timescaleFs);
    const std::string res = trimUnit(kTimeUnits[unit].text);
    if (wanted != kUnitCount && unit > native && unit == wanted) {
        out.push_back(name + ": its times (timescale " + timescale +
                      ") were converted to the document's resolution, " + res +
                      "; times rounded down to whole " + res);
    } else if (wanted != kUnitCount && unit != wanted) {
        out.push_back(name + ": the times of this file do not fit in 32 bits at the document's resolution (" +
                      trimUnit(resolution) + "); it was read in units of " + res);
    } else if (wanted == kUnitCount && unit != native) {
        out.push_back(name + ": the times of this file do not fit in 32 bits at its timescale (" + timescale +
                      "); it was read in units of " + res + ", times rounded down to whole " + res);
    }
    if (basis.known && basis.maxRaw > MakeScale(basis.timescaleFs, unit).maxRaw)
        out.push_back(name + ": times beyond the end of time were set to the end of time");
    return out;
}

const std::vector<std::string>& ResolutionUnitTexts()
{
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        for (const auto& u : kTimeUnits)
            t.emplace_back(u.text);
        return t;
    }();
    return texts;
}

long double ResolutionUnitFs(std::size_t index)
{
    return index < kUnitCount ? static_cast<long double>(kTimeUnits[index].fs) : 0.0L;
}

namespace {

// Reads the header and the body; allocation failure anywhere becomes a
// plain error (nothing of the half-read file is kept).
bool ReadAll(const Source& src, const std::string& name, unsigned threads, VcdData& out,
             std::size_t chunkBytes, bool tune, const std::string& resolution)
{
    try {
        Header h;
        if (!ParseHeader(src, name, h, out))
            return false;
        return ReadVcdSource(src, h, name, threads, chunkBytes, tune, out, resolution);
    } catch (const std::bad_alloc&) {
        out = VcdData{};
        out.error = name + ": not enough memory to read this file";
        return false;
    } catch (const std::system_error& e) {
        // No threads could be started (the system's limits).
        out = VcdData{};
        out.error = name + ": cannot read this file: " + e.what();
        return false;
    }
}

} // namespace

bool ReadVcdBuffer(std::string_view text, const std::string& name, unsigned threads, VcdData& out,
                   std::size_t chunkBytes, const std::string& resolution, bool tuneProcess)
{
    out = VcdData{};
    Source src;
    src.mem = text.data();
    src.size = text.size();
    return ReadAll(src, name, threads, out, chunkBytes, tuneProcess, resolution);
}

namespace {

// Opens a result file for reading: never a FIFO, a device or a folder (it is
// looked at before it is opened, since opening a FIFO would wait for a
// writer), never blocking. -1 with the reason in error.
int OpenRegularFile(const std::string& path, std::size_t& size, std::string& error,
                    SdsFileStamp* stamp = nullptr)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        error = path + ": cannot open the file: " + std::strerror(errno);
        return -1;
    }
    const char* notRegular = ": not a regular file (a pipe or device cannot be read as a result file)";
    if (!S_ISREG(st.st_mode)) {
        error = path + (S_ISDIR(st.st_mode) ? ": is a folder, not a file" : notRegular);
        return -1;
    }
    // Non-blocking, should the path have changed in the meantime.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = path + ": cannot open the file: " + std::strerror(errno);
        return -1;
    }
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = path + notRegular;
        return -1;
    }
    size = static_cast<std::size_t>(st.st_size);
    if (stamp)
        *stamp = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                  static_cast<std::uint64_t>(st.st_size),
                  static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    if (size == 0) {
        ::close(fd);
        error = path + ":1: empty file, not a value change dump";
        return -1;
    }
    return fd;
}

struct Closer
{
    int fd;
    ~Closer() { ::close(fd); }
};

} // namespace

bool ReadVcdFile(const std::string& path, unsigned threads, VcdData& out, std::size_t chunkBytes,
                 const std::string& resolution, bool tuneProcess)
{
    out = VcdData{};
    Source src;
    SdsFileStamp stamp;
    src.fd = OpenRegularFile(path, src.size, out.error, &stamp);
    if (src.fd < 0)
        return false;
    Closer closer{src.fd};
    posix_fadvise(src.fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    const bool ok = ReadAll(src, path, threads, out, chunkBytes, tuneProcess, resolution);
    out.stamp = stamp;
    return ok;
}

bool ReadVcdHeader(const std::string& path, VcdData& out)
{
    out = VcdData{};
    Source src;
    src.fd = OpenRegularFile(path, src.size, out.error);
    if (src.fd < 0)
        return false;
    Closer closer{src.fd};
    try {
        Header h;
        if (!ParseHeader(src, path, h, out))
            return false;
        out.resolution = kTimeUnits[NativeUnit(h.timescaleFs)].text;
        return true;
    } catch (const std::bad_alloc&) {
        out = VcdData{};
        out.error = path + ": not enough memory to read this file";
        return false;
    }
}

} // namespace NSim

// Where a loaded dump's bytes go: per store and per stream, time deltas and
// their spread, distinct times of the file, widths and value states. A
// measuring aid for the change store's layout (not run by any test).
// usage: store_stats FILE.vcd [THREADS [peak|peaktuned]]
//   peak: only load (tuned: as the programs do) and print the resident and
//   peak memory and the stored bytes.
#include "nsim/store/VcdReader.h"
#include "nsim/util/ProcessMemory.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <atomic>
#include <set>
#include <thread>
#include <string>
#include <vector>

using namespace NSim;

namespace {

// Loads a dump and works out how many bytes its changes take, and would take under other time
// encodings. main collects each distinct store once, walks them all for time deltas and value
// states, builds a sorted table of the distinct times, and walks them again to express the same
// changes as steps through that table. The second walk depends on the table and so on the times
// gathered by the first. VarintLen and Log2Bucket supply the sizes and histogram keys. With a mode
// argument the program stops after printing load time and memory.
unsigned VarintLen(std::uint32_t d)
{
    // Seven payload bits per byte: 127 takes 1 byte, 128 and 1500 take 2, 16384 takes 3.
    unsigned n = 1;
    while (d >= 0x80) {
        d >>= 7;
        ++n;
    }
    return n;
}

unsigned Log2Bucket(std::uint64_t d)
{
    // Counts the significant bits: 0 gives 0, 1 gives 1, 2 and 3 give 2, 4 to 7 give 3. Bucket b
    // above 0 thus holds the values from 2^(b-1) to 2^b - 1.
    unsigned b = 0;
    while (d) {
        d >>= 1;
        ++b;
    }
    return b;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: store_stats FILE.vcd [THREADS]\n");
        return 2;
    }
    const unsigned threads = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1;
    const std::string mode = argc > 3 ? argv[3] : "";
    VcdData d;
    const auto t0 = std::chrono::steady_clock::now();
    // With PW_SAMPLE set, the resident memory every 50 ms while loading.
    std::atomic<bool> done{false};
    // Stays without a thread unless sampling is asked for, hence the joinable tests below. The
    // thread uses main's locals by reference, and destroying a joinable std::thread ends the
    // program, so both the failure and the success path set done and join.
    std::thread sampler;
    if (std::getenv("PW_SAMPLE"))
        sampler = std::thread([&] {
            while (!done) {
                const double at = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                // The status value is in kB, so dividing by 1024 prints MiB.
                std::fprintf(stderr, "%.2f %ld\n", at, NSim::ProcessStatusKb("VmRSS:") / 1024);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
    if (!ReadVcdFile(argv[1], threads, d, 0, {}, mode == "peaktuned")) {
        done = true;
        if (sampler.joinable())
            sampler.join();
        std::fprintf(stderr, "%s\n", d.error.c_str());
        return 1;
    }
    done = true;
    // May wait out the sampler's current 50 ms sleep.
    if (sampler.joinable())
        sampler.join();
    if (!mode.empty()) {
        std::size_t mem = 0;
        // Several variables can share one store, as aliases of a signal do; insert reports true
        // only the first time, so the shared memory is counted once.
        std::set<const CChangeStore*> once;
        for (const auto& v : d.vars)
            if (v.store && once.insert(v.store.get()).second)
                mem += v.store->MemoryBytes();
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("%s threads %u: load %.3f s, stored %zu bytes, rss %ld kB, peak %ld kB\n", argv[1], threads,
                    secs, mem, NSim::ProcessStatusKb("VmRSS:"), NSim::ProcessStatusKb("VmHWM:"));
        return 0;
    }
    std::set<const CChangeStore*> seen;
    std::vector<const CChangeStore*> stores;
    for (const auto& v : d.vars)
        if (v.store && seen.insert(v.store.get()).second)
            stores.push_back(v.store.get());

    CChangeStore::Footprint parts;
    std::size_t mem = 0, changes = 0, deltaBytes = 0, valueBits4 = 0, fourState = 0, empty = 0;
    std::size_t oneBit = 0, oneBitChanges = 0, oneBit2State = 0, oneBit2StateChanges = 0;
    std::size_t idxDeltaBytes = 0, idxDeltaNibbles = 0;
    std::map<unsigned, std::size_t> deltaLog, idxLog, countLog, widthHist;
    std::vector<SimTime> all;
    // Room for the file's change count up front, so that gathering the times need not regrow the
    // vector over and over.
    all.reserve(d.changeCount);
    for (const CChangeStore* s : stores) {
        mem += s->MemoryBytes();
        const CChangeStore::Footprint f = s->Parts();
        parts.times += f.times;
        parts.values += f.values;
        parts.index += f.index;
        parts.slack += f.slack;
        parts.fixed += f.fixed;
        const std::size_t n = s->Count();
        changes += n;
        ++countLog[Log2Bucket(n)];
        ++widthHist[s->Width()];
        if (n == 0)
            ++empty;
        CChangeStore::Cursor c(s);
        c.Seek(0);
        SimTime prev = 0;
        for (std::size_t i = 0; c.Valid(); c.Next(), ++i) {
            const SimTime t = c.Time();
            all.push_back(t);
            // The first change has no predecessor, so a store with n changes adds n - 1 deltas.
            if (i > 0) {
                const auto dt = static_cast<std::uint32_t>(t - prev);
                deltaBytes += VarintLen(dt);
                ++deltaLog[Log2Bucket(dt)];
            }
            prev = t;
        }
        if (s->Kind() == EValueKind::Logic)
            valueBits4 += n * s->Width() * (s->IsFourState() ? 2 : 4);
        if (s->IsFourState())
            ++fourState;
        if (s->Kind() == EValueKind::Logic && s->Width() == 1) {
            ++oneBit;
            oneBitChanges += n;
            // Holds until a value other than 0 or 1 turns up, which also ends the walk. A store
            // without changes therefore counts among the 0/1 stores.
            bool two = true;
            CChangeStore::Cursor v(s);
            for (v.Seek(0); v.Valid() && two; v.Next())
                two = v.Bit(0) == '0' || v.Bit(0) == '1';
            if (two) {
                ++oneBit2State;
                oneBit2StateChanges += n;
            }
        }
    }
    std::vector<SimTime> times = all;
    // unique removes only neighbouring duplicates, so the times have to be sorted first: 5, 0, 5
    // becomes 0, 5.
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    // The same changes as steps through one time table of the file.
    for (const CChangeStore* s : stores) {
        CChangeStore::Cursor c(s);
        c.Seek(0);
        std::size_t prev = 0;
        for (std::size_t i = 0; c.Valid(); c.Next(), ++i) {
            // The table holds the time of every change in these stores, so lower_bound lands on
            // the exact entry and the difference is its index.
            const auto idx =
                static_cast<std::size_t>(std::lower_bound(times.begin(), times.end(), c.Time()) - times.begin());
            if (i > 0) {
                // Steps in the table are often smaller than time deltas. With times 0, 500, 1000
                // and 1500, a store that changes at 0 and 1500 has a delta of 1500, a 2-byte
                // varint, but an index step of 3, which takes 1 byte.
                const std::size_t di = idx - prev;
                idxDeltaBytes += VarintLen(static_cast<std::uint32_t>(di));
                // Three payload bits per 4-bit group: steps up to 7 take one nibble, 8 to 63 take
                // two, and 64 takes three.
                unsigned nib = 1;
                for (std::size_t x = di; x >= 8; x >>= 3)
                    ++nib;
                idxDeltaNibbles += nib;
                ++idxLog[Log2Bucket(di)];
            }
            prev = idx;
        }
    }
    std::printf("file %s threads %u\n", argv[1], threads);
    std::printf("stores %zu (empty %zu, four-state or narrower %zu), changes %zu\n", stores.size(), empty,
                fourState, changes);
    // The divisor falls back to 1 so that a dump without changes does not divide by zero; the
    // other per-change figures do the same.
    std::printf("MemoryBytes total %zu (%.2f bytes/change)\n", mem, double(mem) / double(changes ? changes : 1));
    std::printf("parts: times %zu, values %zu, index %zu, slack %zu, fixed %zu\n", parts.times, parts.values,
                parts.index, parts.slack, parts.fixed);
    std::printf("time deltas as varints %zu bytes (%.2f/change)\n", deltaBytes,
                double(deltaBytes) / double(changes ? changes : 1));
    // The table size is an estimate at 4 bytes per entry, not memory that the stores use.
    std::printf("distinct times %zu (table of %zu bytes)\n", times.size(), times.size() * 4);
    // Two nibbles make a byte, hence the division by 2 in the last figure.
    std::printf("time-index deltas: varint %zu bytes (%.2f/change), 4-bit groups %zu nibbles (%.2f bytes/change)\n",
                idxDeltaBytes, double(idxDeltaBytes) / double(changes ? changes : 1), idxDeltaNibbles,
                double(idxDeltaNibbles) / 2 / double(changes ? changes : 1));
    std::printf("1-bit stores %zu with %zu changes; only 0/1: %zu stores, %zu changes\n", oneBit, oneBitChanges,
                oneBit2State, oneBit2StateChanges);
    std::printf("value bits at the widest packing (upper bound) %zu bytes\n", valueBits4 / 8);
    std::printf("log2 of time delta -> count:");
    // std::map iterates in key order, so each histogram prints its buckets from small to large.
    for (auto [k, v] : deltaLog)
        std::printf(" %u:%zu", k, v);
    std::printf("\nlog2 of time-index delta -> count:");
    for (auto [k, v] : idxLog)
        std::printf(" %u:%zu", k, v);
    std::printf("\nlog2 of changes per store -> stores:");
    for (auto [k, v] : countLog)
        std::printf(" %u:%zu", k, v);
    std::printf("\nwidth -> stores:");
    for (auto [k, v] : widthHist)
        std::printf(" %u:%zu", k, v);
    std::printf("\n");
    std::size_t oneBitValues = 0, oneBitBlocks = 0;
    for (const CChangeStore* st : stores)
        if (st->Width() == 1) {
            oneBitValues += st->Parts().values;
            oneBitBlocks += st->Parts().index / 24;
        }
    std::printf("1-bit stores: values %zu bytes in %zu blocks\n", oneBitValues, oneBitBlocks);
    // The ten stores that take the most.
    std::vector<const CChangeStore*> big = stores;
    // Sorts a copy, largest first, and leaves stores in the order of the variables.
    std::sort(big.begin(), big.end(),
              [](const CChangeStore* a, const CChangeStore* b) { return a->MemoryBytes() > b->MemoryBytes(); });
    for (std::size_t i = 0; i < big.size() && i < 10; ++i) {
        const CChangeStore::Footprint f = big[i]->Parts();
        std::string name;
        // The list holds only store pointers, so the name is looked up among the variables; for a
        // shared store the first variable's name is shown.
        for (const auto& v : d.vars)
            if (v.store.get() == big[i]) {
                name = v.name;
                break;
            }
        std::printf("  %s width %u changes %zu: times %zu values %zu index %zu\n", name.c_str(), big[i]->Width(),
                    big[i]->Count(), f.times, f.values, f.index);
    }
    return 0;
}

/*
 * Prints the stimulus of a document as text: its resolution, its time range, then each stimulus
 * signal with its value changes. The document is read into a group and its custom generators are
 * expanded before any signal is walked. Each signal is then stepped from event to event with a
 * cursor that the signal itself holds, so reading the value and moving on must alternate.
 */
#include "StimulusDump.h"

#include "nsim/core/Group.h"
#include "nsim/core/Signal.h"
#include "nsim/core/TocFile.h"
#include "nsim/gen/GenEvent.h"
#include "nsim/gen/StimGenSet.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace NCli {

namespace {

// The whole text has to be one number: "10x", an empty text, a negative or a time past kEndOfTime
// fails and leaves out untouched.
bool ParseTime(const std::string& text, NSim::SimTime& out)
{
    long v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end || v < 0 || v > NSim::kEndOfTime)
        return false;
    out = static_cast<NSim::SimTime>(v);
    return true;
}

// The value at the cursor: bits in lower case (v valid, i invalid, n no
// value), an enumerated name as it is.
std::string ValueText(const NSim::CSignal& s)
{
    std::string text = s.GetStateString(0);
    if (s.IsEnumerated())
        return text;
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

bool ParseRange(const std::string& text, SStimulusRange& out)
{
    const auto colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    // Filled apart from out, so a failed parse leaves the caller's range as it was. Start and end
    // may be equal.
    SStimulusRange r;
    r.given = true;
    if (!ParseTime(text.substr(0, colon), r.start) || !ParseTime(text.substr(colon + 1), r.end) ||
        r.end < r.start)
        return false;
    out = r;
    return true;
}

int DumpStimulus(const std::string& path, const SStimulusRange& range, std::FILE* out, std::FILE* err)
{
    NSim::CSdsGroup group;
    NSim::CTocFile toc(path);
    if (!toc.OpenData(path, "r")) {
        std::fprintf(err, "%s: cannot be opened\n", path.c_str());
        return 1;
    }
    if (!toc.ReadFile(&group)) {
        std::fprintf(err, "%s\n", toc.GetError().c_str());
        return 1;
    }
    toc.Close();
    if (NSim::CStimGenSet* set = group.GetGeneratorSet()) {
        std::string error;
        if (!set->expandCustomGenerators(error)) {
            std::fprintf(err, "%s: custom generator %s\n", path.c_str(), error.c_str());
            return 1;
        }
    }

    // Stimulus signals in row order; signals without a row after them.
    std::vector<NSim::CSignal*> signals;
    for (NSim::CSignal* s : group.GetSignals())
        if (!s->IsSimResultSignal() && !s->IsDerived() && !s->IsSignalSet() && !s->IsExpression())
            signals.push_back(s);
    // The unsigned cast turns a negative row into a very large number, so -1 sorts behind every
    // real row. The stable sort keeps the group's order among equal rows.
    std::stable_sort(signals.begin(), signals.end(), [](const NSim::CSignal* a, const NSim::CSignal* b) {
        const unsigned ra = static_cast<unsigned>(a->GetRow()), rb = static_cast<unsigned>(b->GetRow());
        return ra < rb;
    });

    NSim::SimTime start = range.start, end = range.end;
    if (!range.given)
        group.GetDataRange(start, end);
    std::fprintf(out, "resolution %s\n", group.GetResolution().c_str());
    std::fprintf(out, "range %d %d\n", static_cast<int>(start), static_cast<int>(end));
    for (NSim::CSignal* s : signals) {
        std::fprintf(out, "signal %s %u\n", s->GetName().c_str(), static_cast<unsigned>(s->GetBitWidth()));
        // Events come from the expanded generators during the walk; the mode is set to region
        // again after it.
        s->SetGenEventMode(NSim::eGenEventExpanded);
        NSim::SimTime t = s->SetTime(start);
        std::string last;
        bool first = true;
        // A change exactly at the end is still printed. The kEndOfTime test is needed as well,
        // because the range itself may reach that far.
        while (t <= end && t != NSim::kEndOfTime) {
            const std::string value = ValueText(*s);
            // The value in effect at the start counts as a change at the start.
            const NSim::SimTime at = std::max(t, start);
            // Events that repeat the value are dropped: 1 at 0, 1 at 50 and 0 at 100 print only
            // the lines for 0 and 100.
            if (first || value != last)
                std::fprintf(out, "%d %s\n", static_cast<int>(at), value.c_str());
            first = false;
            last = value;
            t = s->NextEvent(1);
        }
        s->SetGenEventMode(NSim::eGenEventRegion);
    }
    // The stream's error flag is sticky, so one test here covers all the prints above.
    return std::ferror(out) ? 1 : 0;
}

} // namespace NCli

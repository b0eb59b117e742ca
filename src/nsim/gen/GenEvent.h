// Shared vocabulary of stimulus generators: the expanded event, the type
// codes and the state-code range that marks a generator region on a signal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nsim/store/ChangeStore.h"

namespace NSim {

// One expanded generator event. value holds exactly the signal's width in
// characters, MSB first, in the change store's alphabet (0 1 x z u w l h -).
struct SGenEvent
{
    SimTime time = 0;
    std::string value;
    bool operator==(const SGenEvent&) const = default;
};

enum EStimGenType : int
{
    eStimGenClock = 0,
    eStimGenCompoundClock = 1,
    eStimGenPulse = 2,
    eStimGenRange = 3,
    eStimGenFixed = 4,
    eStimGenRandom = 5,
    eStimGenOneHot = 6,
    eStimGenZeroHot = 7,
    eStimGenJohnson = 8,
    eStimGenGray = 9,
    eStimGenBinary = 10,
    eStimGenTrigger = 11,
    eStimGenCustom = 12,
    eStimGenTypeCount = 13
};

// A signal event whose state code lies in this range stands for the
// generator of that id in the group's generator set.
inline constexpr int kGenIdFirst = 1000;
inline constexpr int kGenIdLast = 19999;
inline constexpr bool isGeneratorId(long state)
{
    return state >= kGenIdFirst && state <= kGenIdLast;
}

// How a signal's cursor presents a generator region (CSignal::SetGenEventMode).
enum EGenEventMode : int
{
    eGenEventRegion = 0,   // default: one event whose state is the id (drawn by the expand flag)
    eGenEventExpanded = 1, // the generator's expanded events replace the region (comparison, export)
    eGenEventPick = 2      // always the region as one event, even for expanded generators (edge picking)
};

// start + length, saturating at the end of time.
inline constexpr SimTime satAdd(SimTime a, std::int64_t b)
{
    std::int64_t s = static_cast<std::int64_t>(a) + b;
    if (s > kEndOfTime)
        return kEndOfTime;
    if (s < -static_cast<std::int64_t>(kEndOfTime))
        return -kEndOfTime;
    return static_cast<SimTime>(s);
}

// Type name for messages and the text form ("clock", "range", ...).
const char* stimGenTypeName(EStimGenType type);

} // namespace NSim

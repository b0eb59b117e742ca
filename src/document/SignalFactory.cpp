/*
 * Builds the signal object that fits a set of kind flags and splits member lists into names. The
 * two work together for bundles, where the names found in the bundle's text decide how many bits
 * it has.
 */
#include "document/SignalFactory.h"

#include "nsim/core/SignalSet.h"
#include "nsim/gen/SignalExpr.h"
#include "nsim/util/StringUtil.h"

#include <cstdlib>

namespace NWave {

NSim::CSignal* makeSignal(const std::string& name, int kindFlags)
{
    // The expression bit is tested first, so it wins if both bits are set. The caller gets a new
    // object.
    if (kindFlags & NSim::CSignal::eKindExpression)
        return new NSim::CSignalExpr(name, kindFlags);
    if (kindFlags & NSim::CSignal::eKindSignalSet)
        return new NSim::SdsSignalSet(name, name, kindFlags);
    auto* signal = new NSim::CSignal(name, kindFlags);
    // A bundle's name lists its members: it is as wide as they are together.
    std::vector<std::string> members = splitNames(name);
    if (members.size() > 1 && name.find(' ') != std::string::npos) {
        std::uint32_t width = 0;
        // For "a<7:0> b" the members count 8 and 1, which gives a width of 9.
        for (std::string m : members) {
            long msb = 0, lsb = 0;
            width +=
                NSim::parseBus(m, msb, lsb, '<') ? static_cast<std::uint32_t>(std::labs(msb - lsb) + 1) : 1;
        }
        signal->SetBitWidth(width);
    }
    return signal;
}

std::vector<std::string> splitNames(const std::string& text)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        // Separators in a row, or at either end, produce no empty names.
        if (c == ' ' || c == ',' || c == '\t') {
            if (!cur.empty())
                out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        out.push_back(cur);
    return out;
}

} // namespace NWave

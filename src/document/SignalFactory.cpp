#include "document/SignalFactory.h"

#include "nsim/core/SignalSet.h"
#include "nsim/gen/SignalExpr.h"

namespace NWave {

NSim::CSignal* makeSignal(const std::string& name, int kindFlags)
{
    if (kindFlags & NSim::CSignal::eKindExpression)
        return new NSim::CSignalExpr(name, kindFlags);
    if (kindFlags & NSim::CSignal::eKindSignalSet)
        return new NSim::SdsSignalSet(name, name, kindFlags);
    return new NSim::CSignal(name, kindFlags);
}

std::vector<std::string> splitNames(const std::string& text)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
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

// Any text must either compile or be refused with a message; whatever
// compiles must evaluate over any operand values without fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "nsim/gen/Expr.h"

using namespace NSim;

namespace {

// Picks an event list by the name's length alone, so a name gets the same answer every time it is
// opened. With the three lists loaded below, a three-letter name gets lists[0] and a five-letter
// one lists[2].
class CFixedSource : public IExprOperandSource
{
  public:
    std::vector<std::vector<SGenEvent>> lists;
    bool openOperand(const std::string& name, SimTime from, std::uint32_t& width,
                     std::unique_ptr<IExprCursor>& cursor) override
    {
        if (name.size() % 5 == 4)
            return false; // some operands are missing
        const auto& l = lists[name.size() % lists.size()];
        width = static_cast<std::uint32_t>(l.front().value.size());
        // The cursor is handed the list's address, so lists is filled before evaluation starts and
        // left alone during it.
        cursor = std::make_unique<CEventVectorCursor>(&l, from);
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CExpression e;
    std::string error;
    if (!e.compile(text, error)) {
        if (error.empty())
            __builtin_trap();
        return 0;
    }
    static const char alphabet[] = "01xzuwlh-XZ";
    std::vector<std::string> values;
    for (std::size_t i = 0; i < e.operandNames().size(); ++i) {
        std::string v;
        // The inclusive bound gives each value 1 to 9 characters: a size of 10 gives the first
        // operand 10 % 9 + 1 = 2.
        for (std::size_t b = 0; b <= (i + size) % 9; ++b)
            v += alphabet[(data[(i + b) % size] + b) % 11];
        values.push_back(v);
    }
    const std::string r = e.evaluate(values);
    if (r.empty())
        __builtin_trap();
    CFixedSource src;
    src.lists.push_back({{0, "0"}, {5, "1"}, {9, "x"}, {12, "z"}});
    src.lists.push_back({{0, "0101"}, {3, "1x10"}, {12, "zzzz"}});
    // Begins at 2 while evaluation begins at 0, so a stretch before an operand's first event is
    // tried too.
    src.lists.push_back({{2, "11"}});
    std::vector<SGenEvent> out;
    // The outcome is not looked at: even with an operand missing, out must hold an event.
    e.evaluateOver(src, 0, 100, out, error);
    if (out.empty())
        __builtin_trap();
    // Equal neighbouring times pass; only a step back in time traps.
    for (std::size_t i = 1; i < out.size(); ++i)
        if (out[i].time < out[i - 1].time)
            __builtin_trap();
    applyExprTransform(out, static_cast<SimTime>(size % 7), static_cast<SimTime>(size % 3));
    return 0;
}

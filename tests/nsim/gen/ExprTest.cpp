/*
 * Compiles expression texts and evaluates them in three settings: on single values, over event
 * lists that change in time, and inside a group where expression signals and trigger generators
 * read other signals. An expression asks an operand source for each signal by name and receives
 * its width and a cursor over its events. Results are turned into short time:value strings, so one
 * comparison covers both the edges and the values between them. Errors come back as text together
 * with a false, 0 or -1 result, and an expression that cannot be evaluated reads as unknown.
 */
#include "TimeCode.h"
#include <gtest/gtest.h>

#include <map>

#include "nsim/core/Group.h"
#include "nsim/gen/Expr.h"
#include "nsim/gen/SignalExpr.h"
#include "nsim/gen/StimGenSet.h"

using namespace NSim;

namespace {

// The values are matched to the operands by position, in the order in which the names appear in
// the text. A literal such as h'A takes no value.
std::string eval(const std::string& text, const std::vector<std::string>& values)
{
    CExpression e;
    std::string error;
    EXPECT_TRUE(e.compile(text, error)) << text << ": " << error;
    return e.evaluate(values);
}

std::string render(const std::vector<SGenEvent>& ev)
{
    return PwTest::TimeValues(ev);
}

// Operands from plain event lists.
class CMapSource : public IExprOperandSource
{
  public:
    // Maps a signal name to its width in bits and its events in time order.
    std::map<std::string, std::pair<std::uint32_t, std::vector<SGenEvent>>> signals;
    bool openOperand(const std::string& name, SimTime from, std::uint32_t& width,
                     std::unique_ptr<IExprCursor>& cursor) override
    {
        auto it = signals.find(name);
        // Returning false is how a missing signal is reported; evaluateOver turns it into the
        // "unknown signal" error.
        if (it == signals.end())
            return false;
        width = it->second.first;
        // The cursor receives a pointer into the map, so the entry has to stay in place while an
        // evaluation runs.
        cursor = std::make_unique<CEventVectorCursor>(&it->second.second, from);
        return true;
    }
};

} // namespace

// A 0 decides a product and a 1 decides a sum whatever the other operand is; otherwise an unknown
// or undriven input gives x. The rows without parentheses fix the precedence: a^b+c with all ones
// is (1^1)+1 = 1, while 1^(1+1) would give 0.
TEST(Expression, FourValuedLogicTable)
{
    struct
    {
        const char* expr;
        // A comma in a comparison forms a range, not a list. For "q = 3,5" the value 0100 is 4 and
        // lies inside, 0110 is 6 and lies outside, and 01x0 could be either of them, so the result
        // is x.
        std::vector<std::string> operands;
        const char* result;
    } cases[] = {
        {"a*b", {"1", "1"}, "1"},
        {"a*b", {"0", "x"}, "0"},
        {"a*b", {"1", "x"}, "x"},
        {"a*b", {"1", "z"}, "x"},
        {"a+b", {"x", "1"}, "1"},
        {"a+b", {"0", "u"}, "x"},
        {"a^b", {"1", "0"}, "1"},
        {"a^b", {"1", "x"}, "x"},
        {"!a", {"x"}, "x"},
        {"!a", {"0"}, "1"},
        {"a*b", {"h", "l"}, "0"},
        {"a+b*c", {"1", "0", "0"}, "1"},
        {"(a+b)*c", {"1", "0", "0"}, "0"},
        {"!a*b", {"0", "1"}, "1"},
        {"a^b+c", {"1", "1", "1"}, "1"},
        // buses: bitwise, narrower operand zero-extended
        {"q*h'C", {"1010"}, "1000"},
        {"!q", {"10x1"}, "01x0"},
        {"q+1", {"1000"}, "1001"},
        // comparison
        {"q = b'0", {"0"}, "1"},
        {"q = h'A", {"1010"}, "1"},
        {"q = h'A", {"1011"}, "0"},
        {"q = h'A", {"101x"}, "x"},
        {"q = h'A", {"001x"}, "0"}, // a known bit differs: false
        {"q = b'1-0-", {"1101"}, "1"},
        {"q = -", {"x1z0"}, "1"},
        {"q = Z", {"z"}, "1"},
        {"q = Z", {"0"}, "0"},
        {"q = X", {"x"}, "1"},
        {"q = 10", {"1010"}, "1"},
        {"q = 3,5", {"0100"}, "1"},
        {"q = 3,5", {"0110"}, "0"},
        {"q = 3,5", {"01x0"}, "x"},
        {"q = h'0,h'F", {"1111"}, "1"},
        // nine-valued states as the value column writes them
        {"q = b'LH", {"01"}, "1"},
        {"q = b'W1", {"x1"}, "x"},
        {"q = b'W1", {"w1"}, "1"},
        // the default expression of selected signals p (1) and q (0)
        {"p*(q = b'0)", {"1", "0"}, "1"},
        {"p*(q = b'0)", {"1", "1"}, "0"},
        {"p*(q = b'0)", {"x", "0"}, "x"},
        // names that look like literals are names when quoted or lower case
        {"\"X\"*x", {"1", "1"}, "1"},
        {"d<3:0> = U", {"uuuu"}, "1"},
        {"top.u1/sig[2] + 0", {"1"}, "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eval(c.expr, c.operands), c.result) << c.expr;
}

TEST(Expression, CompileErrorsSayWhereAndWhat)
{
    struct
    {
        const char* text;
        // The whole message is compared, so its wording is part of the contract. Columns count
        // from 1, and an error at the end points one past the last character: "a *" has three
        // characters and reports column 4.
        const char* error;
    } cases[] = {
        {"", "column 1: expected an operand, found the end of the expression"},
        {"a *", "column 4: expected a signal name, a value or \"(\", found the end of the expression"},
        {"(a + b", "column 7: expected \")\", found the end of the expression"},
        {"a b", "column 3: expected an operator or the end, found \"b\""},
        {"a = b = c", "column 7: comparisons do not chain, use parentheses"},
        {"a & b", "column 3: expected an operator or the end, found \"&\""},
        {"h'FG", "column 1: expected a signal name, a value or \"(\", found \"G\" in a hexadecimal value"},
        {"b'", "column 1: expected a signal name, a value or \"(\", found no digits after b'"},
        {"\"abc", "column 1: expected a signal name, a value or \"(\", found an unclosed quoted name"},
        {"a + 99999999999999999999999",
         "column 5: expected a signal name, a value or \"(\", found a number too large (over 64 bits)"},
        {")", "column 1: expected a signal name, a value or \"(\", found \")\""},
    };
    for (const auto& c : cases) {
        CExpression e;
        std::string error;
        EXPECT_FALSE(e.compile(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        // A failed compile must leave the object in the uncompiled state, so a caller cannot
        // evaluate half a result.
        EXPECT_FALSE(e.isCompiled());
    }
    CExpression deep;
    std::string error;
    // Deep nesting has to end in an error message instead of exhausting the stack. The long row of
    // ! below checks that prefix operators count towards the limit as well as parentheses.
    EXPECT_FALSE(deep.compile(std::string(5000, '(') + "a" + std::string(5000, ')'), error));
    EXPECT_NE(error.find("nested too deeply"), std::string::npos);
    EXPECT_FALSE(deep.compile(std::string(100000, '!') + "a", error));
}

TEST(Expression, EvaluatesOverChangesInTimeOrder)
{
    CMapSource src;
    src.signals["p"] = {1, {{0, "0"}, {10, "1"}, {30, "x"}, {40, "1"}}};
    src.signals["q"] = {2, {{0, "00"}, {10, "01"}, {20, "00"}, {50, "11"}}};
    CExpression e;
    std::string error;
    ASSERT_TRUE(e.compile("p*(q = b'0)", error)) << error;
    // A comparison yields one bit whatever the width of q, and p has one bit, so the product has
    // one bit too.
    EXPECT_EQ(e.resultWidth({1, 2}), 1u);
    std::vector<SGenEvent> out;
    ASSERT_TRUE(e.evaluateOver(src, 0, 100, out, error)) << error;
    // At 10 both operands change: p becomes 1 just as q leaves 00. The changes are taken together,
    // so the result stays 0 without a spurious 1. It rises at 20 when q returns to 00 and falls at
    // 50 when q becomes 11.
    EXPECT_EQ(render(out), "0:0 20:1 30:x 40:1 50:0");
    // A later range starts with the value in effect.
    ASSERT_TRUE(e.evaluateOver(src, 25, 45, out, error));
    // The value at 25 was set at 20, before the range, and is reported at the start of the range.
    // The change at 50 lies beyond the end and is left out.
    EXPECT_EQ(render(out), "25:1 30:x 40:1");
    // Bus result.
    ASSERT_TRUE(e.compile("!q", error));
    // The same object is compiled again for each text, and its earlier program and operands are
    // replaced.
    ASSERT_TRUE(e.evaluateOver(src, 0, 100, out, error));
    EXPECT_EQ(render(out), "0:11 10:10 20:11 50:00");
    // An operand that is gone gives a clear error and an unknown result.
    ASSERT_TRUE(e.compile("p + r", error));
    EXPECT_FALSE(e.evaluateOver(src, 5, 100, out, error));
    EXPECT_EQ(error, "unknown signal \"r\"");
    // Even when evaluation fails, the output is filled with one unknown value at the start of the
    // range, not left with the previous result.
    EXPECT_EQ(render(out), "5:x");
}

TEST(Expression, TransformDelaysEdges)
{
    const std::vector<SGenEvent> base = {{0, "0"}, {10, "1"}, {20, "0"}, {22, "1"}, {40, "0"}};
    struct
    {
        // The first delays changes to 1, the second changes to 0. With 10 and 1, the edges at 10,
        // 20 and 22 become due at 20, 21 and 32, so the short low pulse grows.
        SimTime rise, fall;
        std::vector<SGenEvent> in;
        const char* out;
    } cases[] = {
        {0, 0, base, "0:0 10:1 20:0 22:1 40:0"},
        {3, 1, base, "0:0 13:1 21:0 25:1 41:0"},
        {10, 1, base, "0:0 20:1 21:0 32:1 41:0"},
        {5, 1, {{0, "0"}, {10, "1"}, {12, "0"}}, "0:0"},           // fall due before the rise: gone
        {4, 4, {{0, "1"}, {10, "x"}, {12, "1"}}, "0:1 14:x 16:1"}, // other values take the smaller delay
        {-3, -1, base, "0:0 10:1 20:0 22:1 40:0"},                 // negative delays count as 0
    };
    for (const auto& c : cases) {
        // The transform edits its list in place, so it works on a copy. In the row with 5 and 1
        // the rise is due at 15 but the fall at 13, so the pulse vanishes and only the starting 0
        // remains.
        auto ev = c.in;
        applyExprTransform(ev, c.rise, c.fall);
        EXPECT_EQ(render(ev), c.out) << c.rise << "/" << c.fall;
    }
}

TEST(SignalExpression, ComputedFromTheGroupsSignals)
{
    CSdsGroup group;
    auto* p = new CSignal("p");
    auto* q = new CSignal("q<1:0>");
    ASSERT_TRUE(group.AdoptSignal(p, "-d"));
    ASSERT_TRUE(group.AdoptSignal(q, "-d"));
    p->AddEvent(0, "0");
    p->AddEvent(10, "1");
    p->AddEvent(40, "0");
    q->AddEvent(0, "00");
    q->AddEvent(20, "01");
    q->AddEvent(30, "00");
    // The range limits how far the expressions are computed; the events above end at 40, well
    // inside it.
    group.SetTimeRange(0, 100);

    auto* x = static_cast<CSignalExpr*>(group.AddSignalInRow("x", CSignal::eKindExpression, 2, "-d"));
    ASSERT_NE(x, nullptr);
    EXPECT_TRUE(x->IsDerived());
    EXPECT_TRUE(x->IsReadOnly());
    EXPECT_EQ(x->GetSignalType(), CSignal::eTypeExpression);
    // A rejected text returns 0 and leaves the reason in GetExprError. The column points to the
    // start of the faulty literal, the b, not to the end of the text.
    EXPECT_EQ(x->CreateExpression("p*(q<1:0> = b'"), 0);
    EXPECT_EQ(x->GetExprError(),
              "column 13: expected a signal name, a value or \"(\", found no digits after b'");
    ASSERT_EQ(x->CreateExpression("p*(q<1:0> = b'0)"), 1);
    x->SetExprTransform(2, 0);
    ASSERT_EQ(group.EvaluateExpressions(), 1);
    std::vector<CSignal::SEventView> ev;
    x->GetEvents(ev);
    const std::string got = PwTest::TimeCodes(ev);
    // Without the delay the result would rise at 10 and 30 and fall at 20 and 40. Only the rises
    // move by 2, to 12 and 32.
    EXPECT_EQ(got, "0:0 12:1 20:0 32:1 40:0 ");
    long r = 0, f = 0;
    x->GetExprTransform(r, f);
    EXPECT_EQ(r, 2);
    EXPECT_EQ(x->GetExpression(), "p*(q<1:0> = b'0)");

    // A bus expression has the operands' width.
    auto* y = static_cast<CSignalExpr*>(group.AddSignalInRow("y", CSignal::eKindExpression, 3, "-d"));
    ASSERT_EQ(y->CreateExpression("!q<1:0>"), 1);
    ASSERT_EQ(y->Evaluate(group), 1);
    EXPECT_EQ(y->GetBitWidth(), 2u);
    y->SetTime(25);
    std::string bits;
    ASSERT_TRUE(y->GetCursorBits(bits));
    // At time 25 the operand is 01, so inverting it bit by bit gives 10.
    EXPECT_EQ(bits, "10");

    // Removing an operand: the expression reads X and says why; no crash.
    group.RemoveFromGroup(q);
    // The expressions hold no live link to the removed signal. They look it up by name at each
    // evaluation, so they must be evaluated again before the loss shows.
    EXPECT_EQ(group.EvaluateExpressions(), 0);
    EXPECT_EQ(x->GetExprError(), "unknown signal \"q<1:0>\"");
    x->SetTime(50);
    EXPECT_EQ(x->GetState(), State::Unknown);
    // A blank expression is the state of a new signal and reads back as such.
    ASSERT_EQ(y->CreateExpression(""), 1);
    EXPECT_EQ(y->GetExpression(), "");
    // A blank text evaluates successfully and simply produces no events, unlike a missing operand,
    // which is an error.
    EXPECT_EQ(y->Evaluate(group), 1);
    EXPECT_EQ(y->EventCount(), 0);
    // An expression may not read itself.
    ASSERT_EQ(x->CreateExpression("x + p"), 1);
    EXPECT_EQ(x->Evaluate(group), 0);
}

TEST(SignalExpression, ReadsGeneratorRegionsExpanded)
{
    CSdsGroup group;
    auto* c = new CSignal("c");
    ASSERT_TRUE(group.AdoptSignal(c, "-d"));
    CStimGenSet* set = group.GetGeneratorSet();
    ASSERT_NE(set, nullptr);
    // With these arguments the clock is high for the first 5 units of each period of 10 and low
    // for the rest, as the inverted result below shows.
    const int id = set->addGenerator(new CClockStimGen("clk", "c", "c", 0, 0, 5, 10, false));
    c->AddEvent(0, static_cast<StateCode>(id));
    c->ExtendEvent(0, 40);
    // The range runs past the clock's region, which ends at 40, so the result also shows what
    // happens where the operand has no value: it reads X.
    group.SetTimeRange(0, 60);
    auto* x = static_cast<CSignalExpr*>(group.AddSignalInRow("nc", CSignal::eKindExpression, 1, "-d"));
    ASSERT_EQ(x->CreateExpression("!c"), 1);
    ASSERT_EQ(x->Evaluate(group), 1) << x->GetExprError();
    std::vector<CSignal::SEventView> ev;
    x->GetEvents(ev);
    const std::string got = PwTest::TimeCodes(ev);
    EXPECT_EQ(got, "0:0 5:1 10:0 15:1 20:0 25:1 30:0 35:1 40:X ");
    // Evaluation needs each edge of the clock, but it must get them without leaving the operand
    // switched to expanded mode, which would change how it is seen elsewhere.
    EXPECT_EQ(c->GetGenEventMode(), eGenEventRegion); // left as it was
}

TEST(TriggerGenerator, WaitsForItsCondition)
{
    CSdsGroup group;
    auto* req = new CSignal("req");
    ASSERT_TRUE(group.AdoptSignal(req, "-d"));
    req->AddEvent(0, "1");
    req->AddEvent(30, "0");
    req->AddEvent(70, "1");
    CStimGenSet* set = group.GetGeneratorSet();
    CGroupOperandSource source(group);
    set->setOperandSource(&source);
    auto* t = new CTriggerStimGen();
    t->setTriggerCondition("req");
    t->setTimeoutValue(500);
    // The offset delays the moment the wait begins and is not added to the trigger time: with edge
    // detection on, the edge at 70 is reported as 70.
    t->setTimeOffset(10);
    set->addGenerator(t);
    std::string error;
    EXPECT_EQ(t->findTriggerTime(0, error), 10); // already true when the wait begins
    t->setEdgeDetection(1);
    EXPECT_EQ(t->findTriggerTime(0, error), 70); // waits for the next rising edge
    t->setTriggerCondition("req = 0");
    // The wait begins at 40 + 10 = 50, when req is already 0. Edge detection is still on, so the
    // condition would have to become true again later, which it does not, and the wait ends at 50
    // + 500 = 550.
    EXPECT_EQ(t->findTriggerTime(40, error), 550); // never: times out
    t->setTriggerCondition("req *");
    EXPECT_FALSE(t->checkCondition(error));
    // A condition that does not compile gives -1, which cannot be mistaken for a time-out because
    // that returns an actual time.
    EXPECT_EQ(t->findTriggerTime(0, error), -1);
    EXPECT_EQ(error, "Trigger condition, column 6: expected a signal name, a value or \"(\", found the end "
                     "of the expression");
    EXPECT_EQ(t->getDuration(), 10 + 500);
    t->setDisplayWidth(40);
    // Once a display width is set, it replaces the timeout in the duration: 10 + 40 instead of 10
    // + 500.
    EXPECT_EQ(t->getDuration(), 50);
}

// A group hooks its generator set up to read its own signals: a trigger
// placed in a fresh group needs no wiring, sees signals added later (and
// generator-driven ones), and a renamed operand gives an error, not a crash.
TEST(TriggerGenerator, SeesTheGroupsSignalsWithoutWiring)
{
    CSdsGroup group;
    CStimGenSet* set = group.GetGeneratorSet();
    auto* t = new CTriggerStimGen();
    t->setTriggerCondition("req * (d<3:0> = h'5)");
    t->setTimeoutValue(1000);
    set->addGenerator(t);

    CSignal* req = group.AddSignalInRow("req", CSignal::eKindEditable, 0, "-d");
    const int clk = set->addGenerator(new CClockStimGen("c", "req", "req", 0, 0, 5, 10, false));
    // The clock drives req in periods of 10, high in the first half, so req is 1 from 40 to 45 and
    // the change of d at 42 falls inside that span.
    req->AddEvent(0, static_cast<StateCode>(clk));
    req->ExtendEvent(0, 200);
    CSignal* d = group.AddSignalInRow("d<3:0>", CSignal::eKindEditable, 1, "-d");
    d->AddEvent(0, "0000");
    d->AddEvent(42, "0101");
    d->AddEvent(300, "0000");

    std::string error;
    EXPECT_EQ(t->findTriggerTime(0, error), 42) << error;     // d turns 5 while the clock is high
    // d still holds 5 until 300, but req has no value after 200. The condition is then never true,
    // and the wait times out at 240 + 1000.
    EXPECT_EQ(t->findTriggerTime(240, error), 1240) << error; // the clock's region ended at 200

    // The condition keeps the old name as text, so after the rename the lookup fails and the
    // message names the operand that is missing.
    d->SetName("e<3:0>");
    EXPECT_EQ(t->findTriggerTime(0, error), -1);
    EXPECT_NE(error.find("d<3:0>"), std::string::npos) << error;
}

TEST(Expression, ChangeBudgetStopsWithUnknownTail)
{
    CMapSource src;
    src.signals["a"] = {1, {{0, "0"}, {10, "1"}, {20, "0"}, {30, "1"}, {40, "0"}}};
    CExpression e;
    std::string error;
    ASSERT_TRUE(e.compile("!a", error));
    std::vector<SGenEvent> out;
    // The last argument allows two operand changes. The value at 0 is not counted, so the changes
    // at 10 and 20 are used up and the one at 30 stops the evaluation. From there on the result is
    // x, not the last computed value.
    EXPECT_FALSE(e.evaluateOver(src, 0, 100, out, error, 2));
    EXPECT_EQ(render(out), "0:1 10:0 20:1 30:x");
    EXPECT_EQ(error, "the evaluation stopped at time 30 after 2 operand changes; narrow the time range");
}

TEST(SignalExpression, EndlessClockWithoutARangeStaysCheap)
{
    // No time range and all data at 0: only the value at 0 is computed,
    // not the clock's edges up to the end of time.
    CSdsGroup group;
    auto* c = new CSignal("c");
    ASSERT_TRUE(group.AdoptSignal(c, "-d"));
    const int id =
        group.GetGeneratorSet()->addGenerator(new CClockStimGen("clk", "c", "c", 0, 0, 1, 2, false));
    // The event is never extended and nothing follows it, so the clock's region has no end of its
    // own.
    c->AddEvent(0, static_cast<StateCode>(id));
    auto* x = static_cast<CSignalExpr*>(group.AddSignalInRow("x", CSignal::eKindExpression, 1, "-d"));
    ASSERT_EQ(x->CreateExpression("!c"), 1);
    ASSERT_EQ(x->Evaluate(group), 1);
    EXPECT_EQ(x->EventCount(), 1);
}

TEST(Expression, OneBitFastPathAgreesWithTheGeneralOne)
{
    const char* exprs[] = {"a*b+!c",   "a^b^c", "(a = b)*!(c = Z)", "a = b,c",
                           "!(a + -)", "a = X", "(a*1)+(b^0)*U"};
    // The nine states a bit can hold; a and b run through all of them, c only through four. That
    // makes 9 * 9 * 4 = 324 combinations for each expression.
    const char states[] = "01xzu-lhw";
    for (const char* text : exprs) {
        CExpression e;
        std::string error;
        ASSERT_TRUE(e.compile(text, error)) << error;
        for (char a : std::string(states))
            for (char b : std::string(states))
                for (char c : std::string("01xz")) {
                    // Each operand has one bit and a single event at 0, so the first output event
                    // holds the complete result and can be compared with a plain evaluation.
                    CMapSource src;
                    src.signals["a"] = {1, {{0, std::string(1, a)}}};
                    src.signals["b"] = {1, {{0, std::string(1, b)}}};
                    src.signals["c"] = {1, {{0, std::string(1, c)}}};
                    std::vector<SGenEvent> out;
                    ASSERT_TRUE(e.evaluateOver(src, 0, 10, out, error)) << error;
                    std::vector<std::string> vals;
                    // The values follow the expression's own operand list because some texts do
                    // not use all three names; "a = X" needs only one value.
                    for (const auto& n : e.operandNames())
                        vals.push_back(n == "a"   ? std::string(1, a)
                                       : n == "b" ? std::string(1, b)
                                                  : std::string(1, c));
                    // evaluateOver and evaluate must agree for each combination. A change to the
                    // logic of one has to be made in the other as well.
                    EXPECT_EQ(out[0].value, e.evaluate(vals))
                        << text << " a=" << a << " b=" << b << " c=" << c;
                }
    }
}

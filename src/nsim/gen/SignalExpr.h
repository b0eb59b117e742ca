// An expression signal: its events are computed from other signals of its
// group by an expression (see docs/expressions.md), never edited.
#pragma once

#include <memory>
#include <string>

#include "nsim/core/Signal.h"
#include "nsim/gen/Expr.h"

namespace NSim {

class CSdsGroup;

// Operands are the group's signals by name (exact, then ignoring case);
// stimulus signals are read with generator regions expanded.
class CGroupOperandSource : public IExprOperandSource
{
  public:
    explicit CGroupOperandSource(const CSdsGroup& group, const CSignal* self = nullptr);
    bool openOperand(const std::string& name, SimTime from, std::uint32_t& width,
                     std::unique_ptr<IExprCursor>& cursor) override;

  private:
    const CSdsGroup& m_group;
    const CSignal* m_self;
};

class CSignalExpr : public CSignal
{
  public:
    explicit CSignalExpr(const std::string& name, int kindFlags = eKindExpression);
    ~CSignalExpr() override;

    // Compiles text: 1 on success, 0 with GetExprError() saying where and
    // what was expected (the previous expression is kept then). A blank text
    // clears the expression (a new signal has none, and saves it so).
    int CreateExpression(const std::string& text) override;
    std::string GetExpression() const override { return m_expr.text(); }
    const std::string& GetExprError() const { return m_error; }
    const CExpression& GetCompiledExpression() const { return m_expr; }

    // Delays of rising and falling edges of a one-bit result (negative
    // values count as 0); ignored for wider results.
    void SetExprTransform(long rising, long falling) override;
    void GetExprTransform(long& rising, long& falling) const override;

    // Recomputes the events over the group's time range (the data range
    // when none is set). An operand the group lacks leaves the signal all X
    // from the range start, with the reason in GetExprError(), and returns 0;
    // so does a range with more than 20 million operand changes, from the
    // change where the evaluation stopped.
    int Evaluate(CSdsGroup& group) override;

    bool IsDerived() const override { return true; }
    int GetSignalType() const override { return eTypeExpression; }

  private:
    void StoreEvents(const std::vector<SGenEvent>& events);

    CExpression m_expr;
    std::string m_error;
    long m_rise = 0;
    long m_fall = 0;
};

} // namespace NSim

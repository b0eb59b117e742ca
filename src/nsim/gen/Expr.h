// The expression language of expression signals and trigger conditions:
// four-valued logic over the group's signals (see docs/expressions.md).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "nsim/gen/GenEvent.h"

namespace NSim {

// Walks one operand's changes in time order.
class IExprCursor
{
  public:
    virtual ~IExprCursor() = default;
    virtual bool valid() const = 0;
    virtual SimTime time() const = 0;
    // The value: the operand's width in characters, MSB first (either case).
    virtual void value(std::string& out) const = 0;
    virtual void next() = 0;
};

// Where operands come from (the group's signals).
class IExprOperandSource
{
  public:
    virtual ~IExprOperandSource() = default;
    // Opens the named signal with its cursor at the change in effect at from
    // (or its first change when none is); false when there is no such signal.
    virtual bool openOperand(const std::string& name, SimTime from, std::uint32_t& width,
                             std::unique_ptr<IExprCursor>& cursor) = 0;
};

// Cursor over a plain event vector (sorted by time).
class CEventVectorCursor : public IExprCursor
{
  public:
    explicit CEventVectorCursor(const std::vector<SGenEvent>* events, SimTime from = 0);
    bool valid() const override { return m_i < m_events->size(); }
    SimTime time() const override { return (*m_events)[m_i].time; }
    void value(std::string& out) const override { out = (*m_events)[m_i].value; }
    void next() override { ++m_i; }

  private:
    const std::vector<SGenEvent>* m_events;
    std::size_t m_i = 0;
};

// Cursor over a change store.
class CStoreExprCursor : public IExprCursor
{
  public:
    CStoreExprCursor(const CChangeStore* store, SimTime from);
    bool valid() const override { return m_cursor.Valid(); }
    SimTime time() const override { return m_cursor.Time(); }
    void value(std::string& out) const override { m_cursor.Value(out); }
    void next() override { m_cursor.Next(); }

  private:
    CChangeStore::Cursor m_cursor;
};

// A compiled expression.
class CExpression
{
  public:
    CExpression();
    ~CExpression();
    CExpression(const CExpression&);
    CExpression& operator=(const CExpression&);

    // Parses text; on failure error reads "column N: expected ..., found ..."
    // and the expression is left empty.
    bool compile(const std::string& text, std::string& error);
    bool isCompiled() const;
    const std::string& text() const { return m_text; }
    // Distinct operand names in order of first use.
    const std::vector<std::string>& operandNames() const;

    // Width of the result for the given operand widths (order of operandNames).
    std::uint32_t resultWidth(const std::vector<std::uint32_t>& widths) const;
    // Evaluates once for operand values (order of operandNames); result in
    // lower case 0 1 x z.
    std::string evaluate(const std::vector<std::string>& values) const;

    // Result changes over [from, to]: the value in effect at from first, then
    // one event per change of the result. Cost is linear in the operands'
    // changes in the range. An operand the source lacks gives false with an
    // error naming it, and out holds one all-x event at from.
    // With maxChanges (0: no limit) the walk stops after that many operand
    // changes: the result is x from there on and the error says where.
    bool evaluateOver(IExprOperandSource& source, SimTime from, SimTime to, std::vector<SGenEvent>& out,
                      std::string& error, std::size_t maxChanges = 0) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_text;
};

// Writes `to` in place of every operand named `from` (ignoring case, as the
// look-up does), quoted when it would not read back bare. False when no
// operand was renamed (text unchanged).
bool renameExprOperand(std::string& text, const std::string& from, const std::string& to);

// Delays rising edges (to 1) of a one-bit event list by rise and falling
// edges (to 0) by fall; other values by the smaller of the two. A change
// overtaken by a later one before it takes effect is dropped, so a pulse
// whose trailing edge is scheduled first vanishes. The first event keeps its
// time.
void applyExprTransform(std::vector<SGenEvent>& events, SimTime rise, SimTime fall);

} // namespace NSim

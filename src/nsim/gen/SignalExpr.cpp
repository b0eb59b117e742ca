#include "nsim/gen/SignalExpr.h"

#include <algorithm>

#include "nsim/core/Group.h"
#include "nsim/gen/GenUtil.h"

namespace NSim {

namespace {

// Enough for any range a window shows at a readable zoom; beyond it the
// expression reads x rather than stalling the editor.
constexpr std::size_t kMaxOperandChanges = 20'000'000;

// Walks a group signal with its own cursor, generator regions expanded; the
// signal's generator event mode is restored afterwards.
class CSignalExprCursor : public IExprCursor
{
  public:
    CSignalExprCursor(CSignal* s, SimTime from) : m_s(s), m_mode(s->GetGenEventMode())
    {
        m_s->SetGenEventMode(eGenEventExpanded);
        m_time = m_s->SetTime(from);
        if (m_time < 0)
            m_time = m_s->NextEvent(1);
        m_valid = m_time >= 0 && m_time < kEndOfTime;
    }
    ~CSignalExprCursor() override { m_s->SetGenEventMode(m_mode); }
    bool valid() const override { return m_valid; }
    SimTime time() const override { return m_time; }
    void value(std::string& out) const override
    {
        if (!m_s->GetCursorBits(out) || out.empty())
            out.assign(m_s->GetBitWidth(), 'x');
    }
    void next() override
    {
        m_time = m_s->NextEvent(1);
        m_valid = m_time >= 0 && m_time < kEndOfTime && m_s->GetState() != State::NoValue;
        if (!m_valid && m_time < kEndOfTime && m_time >= 0) {
            // A no-value gap inside the signal: its value is unknown there.
            m_valid = true;
        }
    }

  private:
    CSignal* m_s;
    int m_mode;
    SimTime m_time = 0;
    bool m_valid = false;
};

} // namespace

CGroupOperandSource::CGroupOperandSource(const CSdsGroup& group, const CSignal* self)
    : m_group(group), m_self(self)
{
}

bool CGroupOperandSource::openOperand(const std::string& name, SimTime from, std::uint32_t& width,
                                      std::unique_ptr<IExprCursor>& cursor)
{
    CSignal* s = m_group.FindSignal(name);
    if (!s || s == m_self)
        return false;
    width = std::max<std::uint32_t>(s->GetBitWidth(), 1);
    if (const CChangeStore* store = s->GetStore())
        cursor = std::make_unique<CStoreExprCursor>(store, from);
    else
        cursor = std::make_unique<CSignalExprCursor>(s, from);
    return true;
}

CSignalExpr::CSignalExpr(const std::string& name, int kindFlags) : CSignal(name, kindFlags | eKindExpression)
{
    SetReadOnly(true);
}

CSignalExpr::~CSignalExpr() = default;

int CSignalExpr::CreateExpression(const std::string& text)
{
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        // No expression yet: a signal without events, as it was made.
        m_expr = CExpression();
        m_error.clear();
        ClearEvents();
        return 1;
    }
    CExpression e;
    std::string error;
    if (!e.compile(text, error)) {
        m_error = error;
        return 0;
    }
    m_expr = e;
    m_error.clear();
    if (CSdsGroup* g = GetGroup())
        Evaluate(*g);
    return 1;
}

void CSignalExpr::SetExprTransform(long rising, long falling)
{
    m_rise = std::clamp<long>(rising, 0, kEndOfTime);
    m_fall = std::clamp<long>(falling, 0, kEndOfTime);
}

void CSignalExpr::GetExprTransform(long& rising, long& falling) const
{
    rising = m_rise;
    falling = m_fall;
}

void CSignalExpr::StoreEvents(const std::vector<SGenEvent>& events)
{
    ClearEvents();
    std::string v;
    for (const auto& e : events) {
        v = e.value;
        GenUtil::fitWidth(v, GetBitWidth());
        AppendEvent(e.time, 0, v);
    }
}

int CSignalExpr::Evaluate(CSdsGroup& group)
{
    if (!m_expr.isCompiled()) {
        ClearEvents();
        return 1;
    }
    // The editor's range; without one the data's (never the end of time:
    // an endless clock would have no end of changes).
    SimTime start = 0, end = 0;
    group.GetTimeRange(start, end);
    if (end <= start)
        group.GetDataRange(start, end);
    // The result's width follows the operands (a comparison is one bit).
    std::vector<std::uint32_t> widths;
    for (const auto& n : m_expr.operandNames()) {
        const CSignal* s = group.FindSignal(n);
        widths.push_back(s ? std::max<std::uint32_t>(s->GetBitWidth(), 1) : 1);
    }
    SetBitWidth(m_expr.resultWidth(widths));

    CGroupOperandSource source(group, this);
    std::vector<SGenEvent> events;
    std::string error;
    const bool ok = m_expr.evaluateOver(source, start, end, events, error, kMaxOperandChanges);
    if (!ok) {
        m_error = error;
        StoreEvents(events);
        return 0;
    }
    m_error.clear();
    if (GetBitWidth() == 1)
        applyExprTransform(events, static_cast<SimTime>(m_rise), static_cast<SimTime>(m_fall));
    StoreEvents(events);
    return 1;
}

} // namespace NSim

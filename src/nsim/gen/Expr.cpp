/*
 * Compiles an expression over signals into a small postfix program and runs it on strings of bit
 * characters. The parser emits each operation after its operands; a width calculation and two
 * interpreters, one for single characters and one for whole strings, then walk that program with a
 * stack. To evaluate over time, cursors deliver the changes of the operands in time order and an
 * event is written when the result differs from the last. A separate step shifts such events by
 * rise and fall delays. A new operation has to be added to the parser, the width calculation and
 * both interpreters alike.
 */
#include "nsim/gen/Expr.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

#include "nsim/gen/GenUtil.h"
#include "nsim/util/StringUtil.h"

namespace NSim {

// ---------------------------------------------------------------- cursors

CEventVectorCursor::CEventVectorCursor(const std::vector<SGenEvent>* events, SimTime from) : m_events(events)
{
    // Start on the event in effect at from.
    auto it = std::upper_bound(events->begin(), events->end(), from,
                               [](SimTime t, const SGenEvent& e) { return t < e.time; });
    // upper_bound finds the first event after from, so the one before it is in effect: events at
    // 0, 10 and 20 with from = 10 give 2 - 1 = 1. If every event is later, or there is none, the
    // index is 0. The vector must be sorted by time and outlive the cursor.
    m_i = it == events->begin() ? 0 : static_cast<std::size_t>(it - events->begin()) - 1;
}

CStoreExprCursor::CStoreExprCursor(const CChangeStore* store, SimTime from) : m_cursor(store)
{
    // The same rule for a store: when no index is found for from, the cursor starts at the first
    // change.
    std::size_t i = store->IndexAt(from);
    m_cursor.Seek(i == CChangeStore::npos ? 0 : i);
}

// ---------------------------------------------------------------- program

namespace {

// Operand and Literal push one value, Not replaces the top one, the two-sided operations turn two
// values into one, and InRange turns three into one.
enum class EOp : std::uint8_t
{
    Operand,
    Literal,
    Not,
    And,
    Or,
    Xor,
    Eq,
    InRange
};

struct SInstr
{
    EOp op;
    std::uint32_t arg = 0; // operand or literal index
};

// Bounds the parser's recursion, so a long run of "(" or "!" ends in a message instead of using up
// the call stack. A parenthesis adds one in parseCmp and one in parsePrimary, a "!" adds one, so
// about 200 nested parentheses pass.
constexpr int kMaxDepth = 400; // two per parenthesis level
constexpr std::size_t kMaxLiteralBits = 65536;
// Stack depth of the one-bit form; deeper programs take the general one.
constexpr std::size_t kMaxScalarStack = 256;

// Extension character of a value: its top bit when that is unknown-like.
inline char extChar(const std::string& v)
{
    if (v.empty())
        return '0';
    const char c = v[0];
    return (c == 'x' || c == 'z' || c == 'u' || c == '-' || c == 'w') ? c : '0';
}

// Widens on the left and never cuts: with w = 4, 01 becomes 0001 and x1 becomes xxx1. A top bit of
// 1 is still extended with 0, so values count as unsigned.
inline void extendTo(std::string& v, std::size_t w)
{
    if (v.size() < w)
        v.insert(0, w - v.size(), extChar(v));
}

// Bit classes for comparison: '0', '1', 'z', '-' (don't care), '?' unknown.
inline char cmpClass(char c)
{
    // Knows lower case only. x, u, w and every character not listed fall into '?'.
    switch (c) {
    case '0':
    case 'l':
        return '0';
    case '1':
    case 'h':
        return '1';
    case 'z':
        return 'z';
    case '-':
        return '-';
    default:
        return '?';
    }
}

// The logic level a bit drives: weak levels count as strong, the rest is x.
inline char logicOf(char c)
{
    // In logic z and '-' are therefore x, although a comparison gives each of them a meaning of
    // its own.
    const char k = cmpClass(c);
    return k == '0' || k == '1' ? k : 'x';
}

// Needed for operand values, which may arrive in upper case; the lexer has already lowered the
// literals.
inline void normalize(std::string& v)
{
    for (char& c : v)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// A recursive descent parser with one token of look-ahead. It writes into vectors owned by the
// caller and refers to the caller's text, so all of them must outlive it. An object is good for
// one pass, either parse or nameSpans, because both start at m_pos and neither sets it back.
class CParser
{
  public:
    CParser(const std::string& text, std::vector<SInstr>& prog, std::vector<std::string>& lits,
            std::vector<std::string>& names)
        : m_s(text), m_prog(prog), m_lits(lits), m_names(names)
    {
    }

    bool parse(std::string& error)
    {
        // Loads the look-ahead. From here on m_tok is the first token not used yet, and each parse
        // method leaves it that way.
        next();
        if (m_tok == ETok::End) {
            fail("an operand");
        } else {
            parseOr(0);
            // parseOr stops at the first token it cannot use. For "A B" that is B, and without
            // this test the rest of the text would be dropped silently.
            if (!m_failed && m_tok != ETok::End)
                fail("an operator or the end");
        }
        if (m_failed)
            error = m_error;
        return !m_failed;
    }

    // Every name token's place in the text: (start, length, name).
    struct SNameSpan
    {
        std::size_t start, length;
        std::string name;
    };
    // Only splits into tokens and checks no grammar, so names are also found in a text that does
    // not parse. A bad token ends the list early. The span of a quoted name includes its quotes,
    // the name itself does not.
    std::vector<SNameSpan> nameSpans()
    {
        std::vector<SNameSpan> out;
        for (next(); m_tok != ETok::End && m_tok != ETok::Bad; next())
            if (m_tok == ETok::Name)
                out.push_back({m_tokPos, m_pos - m_tokPos, m_name});
        return out;
    }

    // A name written bare reads back as that name (not a literal or a number).
    static bool bareName(const std::string& n)
    {
        // Has to agree with next(): a name may stand bare only if the lexer returns all of it as
        // one name. X1 qualifies; X alone and b'1 would be read as values, and a name with a blank
        // would fall apart.
        if (n.empty() || !nameStart(n[0]) || (n.size() > 1 && n[1] == '\''))
            return false;
        if (n.size() == 1 && std::strchr("XZU", n[0]) != nullptr)
            return false; // the one-bit literals
        return std::all_of(n.begin() + 1, n.end(), nameChar);
    }

  private:
    enum class ETok
    {
        End,
        Name,
        Literal,
        Op,
        Bad
    };

    void fail(const char* expected)
    {
        // The first error is kept, as later ones may only follow from it. Columns count from 1:
        // for "A +" the missing operand is reported at column 4.
        if (m_failed)
            return;
        m_failed = true;
        m_error = "column " + std::to_string(m_tokPos + 1) + ": expected " + expected + ", found " + found();
    }

    std::string found() const
    {
        switch (m_tok) {
        case ETok::End:
            return "the end of the expression";
        case ETok::Bad:
            return m_badWhat;
        case ETok::Op:
            return std::string("\"") + m_op + "\"";
        default:
            return "\"" + m_s.substr(m_tokPos, m_pos - m_tokPos) + "\"";
        }
    }

    static bool nameStart(char c)
    {
        return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '\\';
    }
    // Wide enough for paths and bit ranges such as top/u1.data[3:0] without quotes. None of the
    // operator characters may be added here, or A*B would become one name.
    static bool nameChar(char c)
    {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$' || c == ':' ||
               c == '/' || c == '[' || c == ']' || c == '<' || c == '>' || c == '\\';
    }

    void bad(const std::string& what)
    {
        // A bad token fits neither as operand nor as operator, so the parser stops at it and
        // found() reports the reason stored here.
        m_tok = ETok::Bad;
        m_badWhat = what;
    }

    void next()
    {
        while (m_pos < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[m_pos])))
            ++m_pos;
        m_tokPos = m_pos;
        if (m_pos >= m_s.size()) {
            m_tok = ETok::End;
            return;
        }
        const char c = m_s[m_pos];
        if (std::strchr("*+^!()=,", c) != nullptr) {
            m_tok = ETok::Op;
            m_op = c;
            ++m_pos;
            return;
        }
        // Must come before the test for names, because b'1 also begins with a letter. A name that
        // starts with one of these letters is not affected, as no quote follows it.
        if (m_pos + 1 < m_s.size() && m_s[m_pos + 1] == '\'' && std::strchr("bBhHoOdD", c) != nullptr) {
            lexBased(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
            return;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            lexDecimal();
            return;
        }
        // No operator but the don't-care bit. It extends to any width as itself, so A = - is 1
        // whatever A holds.
        if (c == '-') {
            ++m_pos;
            literal("-");
            return;
        }
        // These are values only in upper case and standing alone: x and X1 are names.
        if ((c == 'X' || c == 'Z' || c == 'U') && (m_pos + 1 >= m_s.size() || !nameChar(m_s[m_pos + 1]))) {
            ++m_pos;
            literal(std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(c)))));
            return;
        }
        if (c == '"') {
            const std::size_t close = m_s.find('"', m_pos + 1);
            // There are no escapes, so a name cannot contain a quote; renameExprOperand has to
            // refuse such a name for that reason.
            if (close == std::string::npos || close == m_pos + 1) {
                m_pos = m_s.size();
                bad(close == std::string::npos ? "an unclosed quoted name" : "an empty quoted name");
                return;
            }
            m_name = m_s.substr(m_pos + 1, close - m_pos - 1);
            m_pos = close + 1;
            m_tok = ETok::Name;
            return;
        }
        if (nameStart(c)) {
            std::size_t e = m_pos + 1;
            while (e < m_s.size() && nameChar(m_s[e]))
                ++e;
            m_name = m_s.substr(m_pos, e - m_pos);
            m_pos = e;
            m_tok = ETok::Name;
            return;
        }
        ++m_pos;
        bad(std::string("\"") + c + "\"");
    }

    void literal(std::string bits)
    {
        m_lit = std::move(bits);
        m_tok = ETok::Literal;
    }

    void lexDecimal()
    {
        std::size_t e = m_pos;
        while (e < m_s.size() && std::isdigit(static_cast<unsigned char>(m_s[e])))
            ++e;
        const std::string digits = m_s.substr(m_pos, e - m_pos);
        m_pos = e;
        decimalLiteral(digits);
    }

    // Gives the shortest binary form: 5 becomes 101, 007 becomes 111, and 0 becomes a single 0.
    // The width follows from the value and not from the number of digits written.
    void decimalLiteral(const std::string& digits)
    {
        // Before each step v is below 2^64, so v * 10 + 9 fits in 128 bits and the test after it
        // sees the exact value. 18446744073709551615 is the largest number that passes.
        unsigned __int128 v = 0;
        for (char d : digits) {
            v = v * 10 + static_cast<unsigned>(d - '0');
            if (v >> 64) {
                bad("a number too large (over 64 bits)");
                return;
            }
        }
        std::string bits;
        while (v) {
            bits.insert(bits.begin(), (v & 1) ? '1' : '0');
            v >>= 1;
        }
        if (bits.empty())
            bits = "0";
        literal(std::move(bits));
    }

    // One digit gives 1 bit after b', 3 after o' and 4 after h', so leading zeros count towards
    // the width: h'0F is 00001111, while plain 15 is 1111. Underscores are skipped. d' values go
    // through decimalLiteral and get the shortest form.
    void lexBased(char base)
    {
        m_pos += 2;
        std::size_t e = m_pos;
        // Wrong letters and digits are collected too, so that b'12 is reported as "2" in a binary
        // value instead of as a leftover token.
        while (e < m_s.size() &&
               (std::isalnum(static_cast<unsigned char>(m_s[e])) || m_s[e] == '_' || m_s[e] == '-'))
            ++e;
        const std::string digits = m_s.substr(m_pos, e - m_pos);
        m_pos = e;
        std::string bits;
        int nb = base == 'b' ? 1 : base == 'o' ? 3 : base == 'h' ? 4 : 0;
        if (nb == 0) {
            for (char d : digits)
                if (!std::isdigit(static_cast<unsigned char>(d)) && d != '_') {
                    bad("\"" + std::string(1, d) + "\" in a decimal value");
                    return;
                }
            std::string clean;
            for (char d : digits)
                if (d != '_')
                    clean += d;
            if (clean.empty()) {
                bad("no digits after d'");
                return;
            }
            decimalLiteral(clean);
            return;
        }
        for (char ch : digits) {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            if (c == '_')
                continue;
            // An unknown digit fills its whole place: h'x1 becomes xxxx0001. The weak levels w, l
            // and h are accepted in binary values only.
            if (c == 'x' || c == 'z' || c == 'u' || c == '-' ||
                (nb == 1 && (c == 'w' || c == 'l' || c == 'h'))) {
                bits.append(static_cast<std::size_t>(nb), c);
                continue;
            }
            int d = -1;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            // 1 << nb is the base, 2, 8 or 16. d is still -1 for a character that is no digit in
            // any of them.
            if (d < 0 || d >= (1 << nb)) {
                bad("\"" + std::string(1, ch) + "\" in a " +
                    (nb == 1   ? "binary"
                     : nb == 3 ? "octal"
                               : "hexadecimal") +
                    " value");
                return;
            }
            // Highest bit first: h'a gives d = 10 and appends 1010.
            for (int b = nb - 1; b >= 0; --b)
                bits.push_back(((d >> b) & 1) ? '1' : '0');
            if (bits.size() > kMaxLiteralBits) {
                bad("a value wider than 65536 bits");
                return;
            }
        }
        if (bits.empty()) {
            bad(std::string("no digits after ") + base + "'");
            return;
        }
        literal(std::move(bits));
    }

    void emit(EOp op, std::uint32_t arg = 0) { m_prog.push_back({op, arg}); }

    bool enter(int depth)
    {
        if (depth > kMaxDepth) {
            if (!m_failed) {
                m_failed = true;
                m_error = "column " + std::to_string(m_tokPos + 1) + ": expression nested too deeply";
            }
            return false;
        }
        return true;
    }

    bool isOp(char c) const { return m_tok == ETok::Op && m_op == c; }

    void parseOr(int depth)
    {
        if (!enter(depth))
            return;
        parseBinary(depth, 0);
    }
    // The left-associative levels, loosest first: + (or), ^ (xor), * (and);
    // comparisons bind tighter still.
    void parseBinary(int depth, std::size_t level)
    {
        struct SLevel
        {
            char op;
            EOp code;
        };
        static constexpr SLevel kLevels[] = {{'+', EOp::Or}, {'^', EOp::Xor}, {'*', EOp::And}};
        // The depth is passed on unchanged, since this recursion ends after the three levels; only
        // parentheses and "!" can nest without a bound of their own.
        auto operand = [&] {
            if (level + 1 < std::size(kLevels))
                parseBinary(depth, level + 1);
            else
                parseCmp(depth);
        };
        // Both operands are emitted before their operator, so A + B * C becomes A B C * +. The
        // loop takes further operators of the same level one after the other, which makes A + B +
        // C mean (A + B) + C.
        operand();
        while (!m_failed && isOp(kLevels[level].op)) {
            next();
            operand();
            emit(kLevels[level].code);
        }
    }
    // A = B becomes Eq. A = lo, hi becomes InRange, with the bounds pushed after A in that order,
    // as the interpreters expect. The sides are unary expressions, so A + B = C means A + (B = C).
    void parseCmp(int depth)
    {
        parseUnary(depth + 1);
        if (m_failed || !isOp('='))
            return;
        next();
        parseUnary(depth + 1);
        if (m_failed)
            return;
        if (isOp(',')) {
            next();
            parseUnary(depth + 1);
            emit(EOp::InRange);
        } else {
            emit(EOp::Eq);
        }
        // Without this test a second "=" would only be reported as an unexpected token, with no
        // hint at the parentheses.
        if (!m_failed && isOp('=')) {
            m_failed = true;
            m_error =
                "column " + std::to_string(m_tokPos + 1) + ": comparisons do not chain, use parentheses";
        }
    }
    // "!" applies to a primary or another "!", so !A = B means (!A) = B.
    void parseUnary(int depth)
    {
        if (!enter(depth))
            return;
        if (isOp('!')) {
            next();
            parseUnary(depth + 1);
            emit(EOp::Not);
            return;
        }
        parsePrimary(depth);
    }
    void parsePrimary(int depth)
    {
        if (m_failed)
            return;
        switch (m_tok) {
        case ETok::Name: {
            // A name used several times gets one index, so it is opened and loaded only once. The
            // search is exact: Clk and clk are two operands.
            auto it = std::find(m_names.begin(), m_names.end(), m_name);
            std::uint32_t idx = static_cast<std::uint32_t>(it - m_names.begin());
            if (it == m_names.end())
                m_names.push_back(m_name);
            emit(EOp::Operand, idx);
            next();
            return;
        }
        case ETok::Literal:
            m_lits.push_back(m_lit);
            emit(EOp::Literal, static_cast<std::uint32_t>(m_lits.size() - 1));
            next();
            return;
        case ETok::Op:
            if (m_op == '(') {
                // parseOr starts again at the loosest level, so any expression may stand in the
                // parentheses.
                next();
                parseOr(depth + 1);
                if (m_failed)
                    return;
                if (!isOp(')')) {
                    fail("\")\"");
                    return;
                }
                next();
                return;
            }
            [[fallthrough]];
        default:
            fail("a signal name, a value or \"(\"");
        }
    }

    const std::string& m_s;
    std::vector<SInstr>& m_prog;
    std::vector<std::string>& m_lits;
    std::vector<std::string>& m_names;
    std::size_t m_pos = 0;
    std::size_t m_tokPos = 0;
    ETok m_tok = ETok::End;
    char m_op = 0;
    std::string m_name, m_lit, m_badWhat, m_error;
    bool m_failed = false;
};

} // namespace

// The compiled form. The interpreters do not check the stack: they rely on the parser having
// succeeded, which means that each operation finds its values and exactly one value remains at the
// end.
struct CExpression::Impl
{
    std::vector<SInstr> prog;
    std::vector<std::string> lits;
    std::vector<std::string> names;
    // Kept between runs so that the strings' memory is used again. run changes it although it is
    // const, so two threads must not run the same object at once.
    mutable std::vector<std::string> stack;

    // True when every literal is one bit: with one-bit operands the whole
    // program then runs on single characters.
    bool scalarLiterals() const
    {
        return std::all_of(lits.begin(), lits.end(), [](const std::string& l) { return l.size() == 1; });
    }

    // The one-bit form of run: values[i] is operand i's only bit.
    char runScalar(const std::vector<std::string>& values) const
    {
        // An instruction pushes at most one value, so a program of up to kMaxScalarStack
        // instructions cannot go past the end. evaluateOver checks the length before it chooses
        // this form.
        char st[kMaxScalarStack];
        std::size_t sp = 0;
        for (const SInstr& in : prog) {
            switch (in.op) {
            case EOp::Operand:
                st[sp++] = values[in.arg][0];
                break;
            case EOp::Literal:
                st[sp++] = lits[in.arg][0];
                break;
            case EOp::Not: {
                const char l = logicOf(st[sp - 1]);
                st[sp - 1] = l == '0' ? '1' : l == '1' ? '0' : 'x';
                break;
            }
            case EOp::And: {
                // A 0 decides And even when the other side is x, as a 1 does for Or. Xor has no
                // such value: one x makes the result x.
                const char x = logicOf(st[sp - 2]), y = logicOf(st[sp - 1]);
                st[sp - 2] = (x == '0' || y == '0') ? '0' : (x == '1' && y == '1') ? '1' : 'x';
                --sp;
                break;
            }
            case EOp::Or: {
                const char x = logicOf(st[sp - 2]), y = logicOf(st[sp - 1]);
                st[sp - 2] = (x == '1' || y == '1') ? '1' : (x == '0' && y == '0') ? '0' : 'x';
                --sp;
                break;
            }
            case EOp::Xor: {
                const char x = logicOf(st[sp - 2]), y = logicOf(st[sp - 1]);
                st[sp - 2] = (x == 'x' || y == 'x') ? 'x' : (x != y ? '1' : '0');
                --sp;
                break;
            }
            case EOp::Eq: {
                // Works on the bits themselves and not on logicOf, because z has to match z and
                // '-' has to match anything. Two unknowns match only as the same character: x = x
                // gives 1, x = u gives x.
                const char a = st[sp - 2], b = st[sp - 1];
                const char x = cmpClass(a), y = cmpClass(b);
                char r;
                if (x == '-' || y == '-')
                    r = '1';
                else if (x == '?' && y == '?')
                    r = a == b ? '1' : 'x';
                else if (x == '?' || y == '?')
                    r = 'x';
                else
                    r = x == y ? '1' : '0';
                st[sp - 2] = r;
                --sp;
                break;
            }
            case EOp::InRange: {
                const char a = logicOf(st[sp - 3]), lo = logicOf(st[sp - 2]), hi = logicOf(st[sp - 1]);
                // Only '0' and '1' are left once x is ruled out, and these characters compare like
                // the bits.
                st[sp - 3] = (a == 'x' || lo == 'x' || hi == 'x') ? 'x' : (lo <= a && a <= hi) ? '1' : '0';
                sp -= 2;
                break;
            }
            }
        }
        return st[0];
    }

    // values: one per operand, lower case, each its operand's width.
    void run(const std::vector<std::string>& values, std::string& result) const
    {
        // Only grows. One entry per instruction is enough, and the extra one keeps stack[0]
        // present for an empty program.
        if (stack.size() < prog.size() + 1)
            stack.resize(prog.size() + 1);
        std::size_t sp = 0;
        for (const SInstr& in : prog) {
            switch (in.op) {
            case EOp::Operand:
                // Copied, because the operations below change the stack entries in place.
                stack[sp++] = values[in.arg];
                break;
            case EOp::Literal:
                stack[sp++] = lits[in.arg];
                break;
            case EOp::Not:
                for (char& c : stack[sp - 1]) {
                    const char l = logicOf(c);
                    c = l == '0' ? '1' : l == '1' ? '0' : 'x';
                }
                break;
            case EOp::And:
            case EOp::Or:
            case EOp::Xor: {
                std::string& a = stack[sp - 2];
                std::string& b = stack[sp - 1];
                // The narrower side is extended first: 0101 * 11 is computed as 0101 and 0011 and
                // gives 0001, so the result has the width of the wider side.
                const std::size_t w = std::max(a.size(), b.size());
                extendTo(a, w);
                extendTo(b, w);
                for (std::size_t i = 0; i < w; ++i) {
                    const char x = logicOf(a[i]), y = logicOf(b[i]);
                    char r;
                    if (in.op == EOp::And)
                        r = (x == '0' || y == '0') ? '0' : (x == '1' && y == '1') ? '1' : 'x';
                    else if (in.op == EOp::Or)
                        r = (x == '1' || y == '1') ? '1' : (x == '0' && y == '0') ? '0' : 'x';
                    else
                        r = (x == 'x' || y == 'x') ? 'x' : (x != y ? '1' : '0');
                    a[i] = r;
                }
                --sp;
                break;
            }
            case EOp::Eq: {
                std::string& a = stack[sp - 2];
                std::string& b = stack[sp - 1];
                const std::size_t w = std::max(a.size(), b.size());
                extendTo(a, w);
                extendTo(b, w);
                // A definite mismatch in one bit outweighs unknown bits elsewhere: 1x = 0x gives
                // 0, while 1x = 10 gives x. The loop can stop at the first mismatch because
                // nothing after it changes the result. One-bit values must come out as in
                // runScalar.
                bool unknown = false, mismatch = false;
                for (std::size_t i = 0; i < w && !mismatch; ++i) {
                    const char x = cmpClass(a[i]), y = cmpClass(b[i]);
                    if (x == '-' || y == '-')
                        continue;
                    if (x == '?' && y == '?') {
                        if (a[i] != b[i])
                            unknown = true;
                    } else if (x == '?' || y == '?') {
                        unknown = true;
                    } else if (x != y) {
                        mismatch = true;
                    }
                }
                a.assign(1, mismatch ? '0' : unknown ? 'x' : '1');
                --sp;
                break;
            }
            case EOp::InRange: {
                std::string& a = stack[sp - 3];
                std::string& lo = stack[sp - 2];
                std::string& hi = stack[sp - 1];
                // The three values are brought to one width, since strings compare from the left.
                // 1001 in the range 11 to 1010 is tested as 0011 <= 1001 <= 1010 and gives 1.
                // Filling with 0 does no harm to a value with unknown bits, because a single x
                // already makes the result x. With lo above hi the result is 0.
                const std::size_t w = std::max({a.size(), lo.size(), hi.size()});
                bool known = true;
                for (std::string* s : {&a, &lo, &hi}) {
                    for (char& c : *s) {
                        c = logicOf(c);
                        known = known && c != 'x';
                    }
                    s->insert(0, w - s->size(), '0');
                }
                // Equal-width bit strings order as their unsigned values.
                a.assign(1, !known ? 'x' : (lo <= a && a <= hi) ? '1' : '0');
                sp -= 2;
                break;
            }
            }
        }
        result = stack[0];
    }
};

CExpression::CExpression() : m_impl(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, which deleting it requires.
CExpression::~CExpression() = default;
// The copy gets an Impl of its own, so the two objects share neither the program nor the work
// stack.
CExpression::CExpression(const CExpression& o) : m_impl(std::make_unique<Impl>(*o.m_impl)), m_text(o.m_text)
{
}
CExpression& CExpression::operator=(const CExpression& o)
{
    if (this != &o) {
        *m_impl = *o.m_impl;
        m_text = o.m_text;
    }
    return *this;
}

bool CExpression::compile(const std::string& text, std::string& error)
{
    // Parsed into a separate Impl, which replaces the current one only on success. A failure drops
    // the former expression as well: the object is then not compiled and its text is empty.
    Impl fresh;
    CParser parser(text, fresh.prog, fresh.lits, fresh.names);
    if (!parser.parse(error)) {
        *m_impl = Impl();
        m_text.clear();
        return false;
    }
    *m_impl = std::move(fresh);
    m_text = text;
    return true;
}

// Replaces each name token equal to from, ignoring case, and copies everything between them
// unchanged. Renaming A to "my sig" in A*AB gives "my sig"*AB, since only whole tokens are
// compared. Returns false and leaves text alone when no token matches or a name cannot be used.
bool renameExprOperand(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty() || to.empty() || to.find('"') != std::string::npos)
        return false;
    std::vector<SInstr> prog;
    std::vector<std::string> lits, names;
    CParser lexer(text, prog, lits, names);
    const auto spans = lexer.nameSpans();
    const std::string word = CParser::bareName(to) ? to : "\"" + to + "\"";
    std::string out;
    std::size_t at = 0;
    for (const auto& s : spans) {
        if (!equalsNoCase(s.name, from))
            continue;
        // at is the end of the part already dealt with, so this copies the text between the last
        // replaced name and the present one.
        out.append(text, at, s.start - at);
        out += word;
        at = s.start + s.length;
    }
    // A replaced token is at least one character long, so 0 means that none matched.
    if (at == 0)
        return false;
    out.append(text, at, std::string::npos);
    text = std::move(out);
    return true;
}

bool CExpression::isCompiled() const
{
    // A successful parse emits at least one instruction, so an empty program means that nothing is
    // compiled.
    return !m_impl->prog.empty();
}

const std::vector<std::string>& CExpression::operandNames() const
{
    return m_impl->names;
}

// Runs the program on widths instead of values, by the rules of run: logic takes the wider side, a
// comparison gives 1. For A of 8 bits and B of 4, A + B gives 8 and A = B gives 1. A missing or
// zero width counts as 1, and so does the result when nothing is compiled.
std::uint32_t CExpression::resultWidth(const std::vector<std::uint32_t>& widths) const
{
    std::vector<std::size_t> st;
    for (const SInstr& in : m_impl->prog) {
        switch (in.op) {
        case EOp::Operand:
            st.push_back(in.arg < widths.size() ? std::max<std::uint32_t>(widths[in.arg], 1) : 1);
            break;
        case EOp::Literal:
            st.push_back(m_impl->lits[in.arg].size());
            break;
        case EOp::Not:
            break;
        case EOp::And:
        case EOp::Or:
        case EOp::Xor: {
            const std::size_t b = st.back();
            st.pop_back();
            st.back() = std::max(st.back(), b);
            break;
        }
        case EOp::Eq:
            st.pop_back();
            st.back() = 1;
            break;
        case EOp::InRange:
            st.pop_back();
            st.pop_back();
            st.back() = 1;
            break;
        }
    }
    return st.empty() ? 1 : static_cast<std::uint32_t>(st.back());
}

std::string CExpression::evaluate(const std::vector<std::string>& values) const
{
    if (!isCompiled())
        return "x";
    std::vector<std::string> v(values);
    // Missing values become x and surplus ones are dropped, so each operand index in the program
    // is valid in v.
    v.resize(m_impl->names.size(), "x");
    for (auto& s : v) {
        normalize(s);
        if (s.empty())
            s = "x";
    }
    std::string r;
    m_impl->run(v, r);
    return r;
}

// Writes the result at from, then evaluates again at each operand change up to and including to.
// Successive events always differ in value. out starts with an event at from even when the call
// fails, and a failure returns false with error set.
bool CExpression::evaluateOver(IExprOperandSource& source, SimTime from, SimTime to,
                               std::vector<SGenEvent>& out, std::string& error, std::size_t maxChanges) const
{
    out.clear();
    if (!isCompiled()) {
        error = "no expression";
        out.push_back({from, "x"});
        return false;
    }
    const std::size_t k = m_impl->names.size();
    std::vector<std::unique_ptr<IExprCursor>> cur(k);
    std::vector<std::uint32_t> widths(k, 1);
    for (std::size_t i = 0; i < k; ++i) {
        if (!source.openOperand(m_impl->names[i], from, widths[i], cur[i]) || !cur[i]) {
            error = "unknown signal \"" + m_impl->names[i] + "\"";
            // Operands not opened yet count as one bit here, so this width may be smaller than the
            // real one.
            out.push_back({from, std::string(resultWidth(widths), 'x')});
            return false;
        }
        if (widths[i] == 0)
            widths[i] = 1;
    }
    std::vector<std::string> vals(k);
    std::string tmp;
    // Brings a value into the form run expects: lower case and exactly the operand's width. The
    // swap hands the old buffer to tmp for the next call.
    auto load = [&](std::size_t i) {
        cur[i]->value(tmp);
        normalize(tmp);
        GenUtil::fitWidth(tmp, widths[i]);
        vals[i].swap(tmp);
    };
    for (std::size_t i = 0; i < k; ++i) {
        vals[i].assign(widths[i], 'x');
        // Passes every change up to from, so the last one loaded is the value in effect. An
        // operand without a change by then stays x in all its bits.
        while (cur[i]->valid() && cur[i]->time() <= from) {
            load(i);
            cur[i]->next();
        }
    }
    // One character per value is enough only if all literals and all operands have one bit; the
    // length test guards the fixed array in runScalar.
    const bool scalar = m_impl->scalarLiterals() && m_impl->prog.size() <= kMaxScalarStack &&
                        std::all_of(widths.begin(), widths.end(), [](std::uint32_t w) { return w == 1; });
    std::string r;
    auto eval = [&] {
        if (scalar)
            r.assign(1, m_impl->runScalar(vals));
        else
            m_impl->run(vals, r);
    };
    eval();
    out.push_back({from, r});
    std::size_t changes = 0;
    for (;;) {
        // Looks for the earliest change still waiting. The flag is needed because kEndOfTime may
        // itself be the time of a change, so t alone cannot tell whether one was found.
        SimTime t = kEndOfTime;
        bool any = false;
        for (std::size_t i = 0; i < k; ++i) {
            if (cur[i]->valid() && cur[i]->time() <= to && (!any || cur[i]->time() < t)) {
                t = cur[i]->time();
                any = true;
            }
        }
        if (!any)
            break;
        // A limit of 0 means none. The test comes before the changes at t are loaded, so the count
        // may pass the limit by the changes of one time step. From t on the result is marked
        // unknown at its full width.
        if (maxChanges && changes >= maxChanges) {
            const std::string x(r.size(), 'x');
            if (out.back().time == t)
                out.back().value = x;
            else if (out.back().value != x)
                out.push_back({t, x});
            error = "the evaluation stopped at time " + std::to_string(t) + " after " +
                    std::to_string(changes) + " operand changes; narrow the time range";
            return false;
        }
        // All changes at t are loaded before one evaluation, so operands that change together
        // cause no event in between. If A and B both go from 0 to 1 at 50, A ^ B stays 0 and
        // nothing is written. Of several changes of one operand at t the last counts.
        for (std::size_t i = 0; i < k; ++i) {
            while (cur[i]->valid() && cur[i]->time() == t) {
                load(i);
                cur[i]->next();
                ++changes;
            }
        }
        eval();
        if (r != out.back().value)
            out.push_back({t, r});
    }
    return true;
}

// Delays each event by its new value: "1" by rise, "0" by fall, anything else, wider values
// included, by the smaller of the two. The first event keeps its time, and negative delays count
// as 0.
void applyExprTransform(std::vector<SGenEvent>& events, SimTime rise, SimTime fall)
{
    rise = std::max<SimTime>(rise, 0);
    fall = std::max<SimTime>(fall, 0);
    if (events.size() < 2 || (rise == 0 && fall == 0))
        return;
    std::vector<SGenEvent> out;
    out.reserve(events.size());
    out.push_back(events[0]);
    for (std::size_t i = 1; i < events.size(); ++i) {
        const SGenEvent& e = events[i];
        const SimTime d = e.value == "1" ? rise : e.value == "0" ? fall : std::min(rise, fall);
        const SimTime t = satAdd(e.time, d);
        // An event that lands at or before earlier ones removes them, which swallows short pulses.
        // With rise 10 and fall 2, a 1 at 20 moves to 30 and the 0 at 25 to 27: the 1 is removed,
        // and the 0 then equals the value before it and is not written either. The first event is
        // never removed, so out.back() is always there.
        while (out.size() > 1 && out.back().time >= t)
            out.pop_back();
        if (out.back().value == e.value)
            continue;
        out.push_back({t, e.value});
    }
    events.swap(out);
}

} // namespace NSim

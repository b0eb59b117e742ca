/*
 * Turns a .toc text into calls on a group, in one pass over a stream in memory: the header line,
 * the body up to its end record, then the editor's records. A line is split into words or tuples,
 * its keyword selects a member function from one of three tables, and that handler checks the
 * values before it hands them to the group. The handlers share state: an open signal decides which
 * table a body line is looked up in, so the order of the lines carries meaning. Links from signals
 * to their sets wait until the whole body is read. The first failure ends the reading with one
 * message.
 */
#include "nsim/core/TocReader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <vector>

#include "nsim/core/Group.h"
#include "nsim/core/SignalSet.h"
#include "nsim/core/SimVars.h"
#include "nsim/core/TocFile.h"
#include "nsim/gen/StimGenSet.h"
#include "nsim/util/StringUtil.h"

namespace NSim {

namespace {

// A line split into words; quoted words are unescaped.
class CLine
{
  public:
    // Splits on blanks and tabs and notes for each word whether it was quoted, since some records
    // insist on a quoted field. A quote opens a quoted word only where a word starts: ab"c d"
    // gives the two bare words ab"c and d". The one possible failure is a missing closing quote.
    bool Parse(const std::string& text, std::string& error)
    {
        m_words.clear();
        m_quoted.clear();
        std::size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == ' ' || c == '\t') {
                ++i;
                continue;
            }
            if (c == '"') {
                std::string w;
                ++i;
                bool closed = false;
                while (i < text.size()) {
                    char d = text[i++];
                    if (d == '"') {
                        closed = true;
                        break;
                    }
                    // A backslash takes the next character with it, so an escaped quote does not
                    // close the word. n, r and t become control characters, anything else stands
                    // for itself. A backslash at the very end of the text is kept, and the quote
                    // then counts as missing.
                    if (d == '\\' && i < text.size()) {
                        const char e = text[i++];
                        d = e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
                    }
                    w += d;
                }
                if (!closed) {
                    error = "expected a closing quote";
                    return false;
                }
                // No blank is needed after the closing quote: "a"b gives the two words a and b.
                m_words.push_back(std::move(w));
                m_quoted.push_back(true);
                continue;
            }
            const std::size_t j = text.find_first_of(" \t", i);
            m_words.push_back(text.substr(i, j == std::string::npos ? std::string::npos : j - i));
            m_quoted.push_back(false);
            i = j == std::string::npos ? text.size() : j;
        }
        return true;
    }
    std::size_t Size() const { return m_words.size(); }
    // There is no bounds check. Handlers test the count with Need first; word 0 exists for every
    // line that holds more than blanks.
    const std::string& Word(std::size_t i) const { return m_words[i]; }
    bool Quoted(std::size_t i) const { return m_quoted[i]; }

  private:
    std::vector<std::string> m_words;
    // Parallel to m_words, one flag per word.
    std::vector<bool> m_quoted;
};

// Accepts a text only when strtol uses up all of it: "12" passes, "12a" and a number too large for
// long fail. On failure v keeps its old value.
bool toLong(const std::string& s, long& v)
{
    // For an empty text strtol stops right at the terminator, so the test of end below would let
    // it pass as 0.
    if (s.empty())
        return false;
    // strtol sets errno on an error but does not clear it on success, so a stale ERANGE would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const long r = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE)
        return false;
    v = r;
    return true;
}

// The limits are tested on the long, before the cast, so a value outside 0 to kEndOfTime never
// reaches SimTime.
bool toTime(const std::string& s, SimTime& t)
{
    long v = 0;
    if (!toLong(s, v) || v < 0 || v > kEndOfTime)
        return false;
    t = static_cast<SimTime>(v);
    return true;
}

// "(a, b)" pairs: numbers, quoted names or bare names up to ')' or ','.
class CTupleReader
{
  public:
    explicit CTupleReader(const std::string& s) : m_s(s) {}
    bool Open() { return Punct('('); }
    bool Close() { return Punct(')'); }
    bool Comma() { return Punct(','); }
    // Takes an optional sign and the digits after it. Without digits the piece cut out is empty or
    // a lone sign, and toLong refuses both.
    bool Number(long& v)
    {
        Skip();
        const std::size_t b = m_i;
        if (m_i < m_s.size() && (m_s[m_i] == '-' || m_s[m_i] == '+'))
            ++m_i;
        while (m_i < m_s.size() && std::isdigit(static_cast<unsigned char>(m_s[m_i])))
            ++m_i;
        return toLong(m_s.substr(b, m_i - b), v);
    }
    // A quoted name may hold commas and parentheses, a bare one ends before the next of them. From
    // "A B , 5)" the result is "A B": inner blanks stay, trailing ones go. A bare name that comes
    // out empty fails.
    bool Name(std::string& out)
    {
        Skip();
        out.clear();
        if (m_i < m_s.size() && m_s[m_i] == '"') {
            std::size_t used = 0;
            if (!unquoteField(std::string_view(m_s).substr(m_i), out, &used))
                return false;
            // Moves on by the characters unquoteField used in the source, which differs from the
            // length of out because of quotes and escapes.
            m_i += used;
            return true;
        }
        const std::size_t b = m_i;
        while (m_i < m_s.size() && m_s[m_i] != ')' && m_s[m_i] != ',')
            ++m_i;
        out = m_s.substr(b, m_i - b);
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        return !out.empty();
    }
    // The rest as a quoted text ("..." with the quotes removed), or "".
    std::string RestQuoted()
    {
        Skip();
        std::string r = m_s.substr(std::min(m_i, m_s.size()));
        while (!r.empty() && (r.back() == ' ' || r.back() == '\r'))
            r.pop_back();
        // Escaped as written now; an older file's text between its outer
        // quotes, taken as it stands.
        std::string text;
        std::size_t used = 0;
        // The unescaped text counts only when it used up the whole rest. Otherwise a pair of outer
        // quotes is cut off without unescaping, and a text that has no such pair comes back as it
        // is, so there is no failure to report.
        if (unquoteField(r, text, &used) && used == r.size())
            return text;
        if (r.size() >= 2 && r.front() == '"' && r.back() == '"')
            return r.substr(1, r.size() - 2);
        return r;
    }
    bool AtEnd()
    {
        Skip();
        return m_i >= m_s.size();
    }

  private:
    // Takes c when it comes next (after blanks).
    bool Punct(char c)
    {
        // On a mismatch only blanks have been passed, so the caller's next attempt starts at the
        // same character.
        Skip();
        if (m_i >= m_s.size() || m_s[m_i] != c)
            return false;
        ++m_i;
        return true;
    }
    void Skip()
    {
        while (m_i < m_s.size() && (m_s[m_i] == ' ' || m_s[m_i] == '\t' || m_s[m_i] == '\r'))
            ++m_i;
    }
    // A reference, so the string must outlive the reader and stay unchanged. The handlers pass
    // m_rest, which is set once per record and not by NextLine; AnnotationText may therefore read
    // on while a reader exists.
    const std::string& m_s;
    std::size_t m_i = 0;
};

// Dropping '\r' makes a file with CRLF line ends read like one with LF, since getline removes only
// the '\n'.
std::string trimRight(std::string s)
{
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

// Skips leading blanks, returns the word and leaves in rest what follows one separator: "a  b"
// gives "a" and " b". Quotes have no meaning here, unlike in CLine. s and rest must be different
// strings, because rest is assigned before the word is cut out of s.
std::string firstWord(const std::string& s, std::string& rest)
{
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) {
        rest.clear();
        return {};
    }
    std::size_t e = s.find_first_of(" \t", b);
    rest = e == std::string::npos ? std::string() : s.substr(e + 1);
    return s.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

// Geometry from a file: pixels of a canvas of 2048 rows, far within int.
constexpr long kMaxCoordinate = 1L << 20;
// Upper limit of a width or height, 65536. The limit above it, 1048576, applies to y positions and
// offsets in both directions.
constexpr long kMaxExtent = 1L << 16;

bool inRange(long v, long lo, long hi)
{
    return v >= lo && v <= hi;
}

// One object reads one text: the line count, the open signal and the end flag are not reset, so a
// second read needs a new object. The three phases share the stream, and each goes on where the
// one before stopped.
class CTocReader
{
  public:
    CTocReader(const std::string& path, CSdsGroup* group, const std::string& content)
        : m_path(path), m_group(group), m_in(content)
    {
    }

    int Run(std::string& error)
    {
        // The && chain fixes the order of the phases and skips the later ones after a failure.
        const bool ok = ReadHeader() && ReadBody() && ReadEditorRecords();
        if (!ok) {
            error = m_error;
            return 0;
        }
        // This has to wait for all three phases: signals name their mnemonic tables in the body,
        // but the tables themselves come with the editor's records after it. On failure none of
        // these closing calls is made.
        m_group->UpdateMnemonicTables();
        m_group->EvaluateExpressions();
        m_group->SetTimeRange(0, 0);
        return 1;
    }

  private:
    using Handler = bool (CTocReader::*)();
    // Pairs a keyword with the member function that reads its line. Keywords match exactly,
    // including case.
    struct SRecord
    {
        const char* key;
        Handler handle;
    };
    // The sizes must match the number of entries in the definitions below. A size that is too
    // large would leave entries with a null key, which find would then compare with a string.
    static const SRecord kBodyRecords[6];
    static const SRecord kSignalRecords[10];
    static const SRecord kEditorRecords[5];

    template <std::size_t N> static Handler find(const SRecord (&table)[N], const std::string& key)
    {
        for (const SRecord& r : table)
            if (key == r.key)
                return r.handle;
        return nullptr;
    }

    // Returns false so that a handler can end with "return Fail(...)". The message names the line
    // read last, which is why code that runs into the end of the text raises m_line first.
    bool Fail(const std::string& what)
    {
        m_error = m_path + ":" + std::to_string(m_line) + ": " + what;
        return false;
    }
    bool NextLine()
    {
        // The count goes up only when a line was read, so m_line and m_text stay in step. After
        // the trimming a line of blanks counts as empty.
        if (!std::getline(m_in, m_text))
            return false;
        ++m_line;
        m_text = trimRight(m_text);
        return true;
    }
    // The count includes the keyword: a record with one value needs 2.
    bool Need(std::size_t n) const { return m_words.Size() >= n; }

    // ---- header and body -------------------------------------------------

    bool ReadHeader()
    {
        // Empty lines and '#' lines may stand before the magic record; any other line has to be
        // that record.
        while (NextLine()) {
            if (m_text.empty() || m_text[0] == '#')
                continue;
            std::string rest;
            const std::string w = firstWord(m_text, rest);
            long version = 0;
            // The version must be all that follows the keyword: ".tocBody 2 x" fails because
            // toLong does not accept "2 x".
            if (w != CTocFile::kMagic || !toLong(trimRight(rest), version))
                return Fail("expected \"" + std::string(CTocFile::kMagic) + " <version>\", found \"" +
                            m_text.substr(0, 40) + "\"");
            // All accepted versions are read by the same code; the number is not kept for later.
            if (version < 1 || version > CTocFile::kVersion)
                return Fail("body version " + std::to_string(version) +
                            " is not one this program reads (1.." + std::to_string(CTocFile::kVersion) + ")");
            return true;
        }
        ++m_line; // the end of the file is the line after the last
        return Fail("expected \"" + std::string(CTocFile::kMagic) +
                    " <version>\", found the end of the file");
    }

    // Loops until TocEnd sets m_ended or the text runs out. While m_cur is set, a line is an event
    // or an attribute of that signal, otherwise it is a body record. The two tables do not mix, so
    // a .tocEnd before .signalEnd is refused as an unknown attribute.
    bool ReadBody()
    {
        while (!m_ended) {
            // Taken before the line is read, because Generators has to go back to the start of its
            // header line.
            m_pos = m_in.tellg();
            if (!NextLine())
                break;
            if (m_text.empty() || m_text[0] == '#')
                continue;
            std::string perr;
            if (!m_words.Parse(m_text, perr))
                return Fail(perr);
            const std::string& key = m_words.Word(0);
            if (m_cur) {
                // Events have no keyword: a first word that begins with a digit is the time. A
                // negative time such as -5 does not get here and is reported as an unknown
                // attribute.
                if (!key.empty() && std::isdigit(static_cast<unsigned char>(key[0]))) {
                    if (!Event())
                        return false;
                    continue;
                }
                const Handler h = find(kSignalRecords, key);
                if (!h)
                    return Fail("expected an event or a signal attribute, found \"" + key + "\"");
                if (!(this->*h)())
                    return false;
                continue;
            }
            Handler h = find(kBodyRecords, key);
            // The header of the generator section comes from CStimGenSet, which also reads the
            // section, so it is tested apart from the table.
            if (!h && key == CStimGenSet::sectionHeader())
                h = &CTocReader::Generators;
            if (!h)
                return Fail(
                    "expected a body record (.signal, .resolution, GENERATORS, .tocEnd ...), found \"" + key +
                    "\"");
            if (!(this->*h)())
                return false;
        }
        // The open signal is tested first; otherwise a missing .signalEnd would be reported as a
        // missing .tocEnd.
        if (m_cur) {
            ++m_line;
            return Fail("expected .signalEnd before the end of the file");
        }
        if (!m_ended) {
            ++m_line;
            return Fail("expected .tocEnd before the end of the file");
        }
        // Set membership in file order.
        for (const SPending& p : m_pending) {
            // All signals exist by now, so a member may stand before its set in the file. A parent
            // that is not found, or is no set, is passed over without an error.
            CSignal* set = m_group->FindSignal(p.parent, true);
            if (set && set->IsSignalSet())
                static_cast<SdsSignalSet*>(set)->AddToSet(p.signal);
        }
        return true;
    }

    bool Resolution()
    {
        if (!Need(2) || !m_group->SetResolution(m_words.Word(1)))
            return Fail("expected a resolution unit such as \"ns\"");
        // The simulation variable gets the value read back from the group, not the word from the
        // file. Precision does the same.
        g_simVars.Set(kSimResolution, m_group->GetResolution());
        return true;
    }
    bool Precision()
    {
        if (!Need(2) || !m_group->SetTimePrecision(m_words.Word(1)))
            return Fail("expected a quoted time precision");
        g_simVars.Set(kSimPrecision, m_group->GetTimePrecision());
        return true;
    }
    bool CycleTime()
    {
        long c = 0;
        if (!Need(2) || !toLong(m_words.Word(1), c) || c < 1 || c > kEndOfTime)
            return Fail("expected a cycle time from 1 to 2147483647");
        // The document's own; the simulation variable shows the document read.
        m_group->SetCycleTime(c);
        g_simVars.Set(kSimCycleTime, c);
        return true;
    }
    bool SignedData()
    {
        long v = 0;
        // Any number is taken, and everything but 0 means true; ReadOnly treats its value the same
        // way.
        if (!Need(2) || !toLong(m_words.Word(1), v))
            return Fail("expected 0 or 1 after .signedData");
        m_group->SetSignedData(v != 0);
        return true;
    }
    // The generator set reads its own section, header included. ReadBody has already consumed the
    // header line, so the stream and the line count first go back by one line. The body loop then
    // continues wherever the section's reader leaves the stream.
    bool Generators()
    {
        CStimGenSet* gens = m_group->GetGeneratorSet();
        // If the header was the last line and had no newline, the end-of-file flag is set; it is
        // cleared before the stream is used again.
        m_in.clear();
        m_in.seekg(m_pos);
        --m_line;
        std::string gerr;
        if (gens && gens->read(m_in, m_line, gerr))
            return true;
        // Their message starts "line N: "; keep the file's form.
        if (gerr.compare(0, 5, "line ") == 0) {
            const std::size_t colon = gerr.find(':');
            m_error = m_path + ":" + gerr.substr(5, colon - 5) + gerr.substr(colon);
            return false;
        }
        return Fail(gerr.empty() ? "the generator section cannot be read" : gerr);
    }
    // Opens a signal: from here on ReadBody uses the signal table until .signalEnd. The name must
    // have been quoted in the file, and a row of -1 is accepted besides 0 to 2047.
    bool Signal()
    {
        long kind = 0, row = -1;
        if (!Need(4) || !m_words.Quoted(1) || !toLong(m_words.Word(2), kind) ||
            !toLong(m_words.Word(3), row) || kind < 0 || kind > 0xFFFF || row < -1 || row > 2047)
            return Fail("expected .signal \"name\" kind row");
        if (stripString(m_words.Word(1), ' ', 0).empty())
            return Fail("expected a signal name that is not empty");
        // The eKindDataKind1 part of the kind is masked out; the rest goes to the group as the
        // signal's flags.
        const int flags = static_cast<int>(kind) & ~CSignal::eKindDataKind1;
        m_cur = m_group->AddSignalInRow(m_words.Word(1), flags, static_cast<int>(row), "-d");
        if (!m_cur)
            return Fail("the signal \"" + m_words.Word(1) + "\" cannot be added");
        return true;
    }
    bool TocEnd()
    {
        m_ended = true;
        return true;
    }

    // ---- inside a signal ---------------------------------------------------

    bool Event()
    {
        // The second word selects the form: s: with one character, g: or n: with a decimal code,
        // or v followed by a quoted text. Each form ends in an AddEvent call whose zero result is
        // reported once, at the end.
        const std::string& key = m_words.Word(0);
        SimTime t = 0;
        if (!toTime(key, t))
            return Fail("expected an event time from 0 to 2147483647, found \"" + key + "\"");
        if (!Need(2))
            return Fail("expected a state after the event time");
        const std::string& st = m_words.Word(1);
        int ok = 0;
        if (st == "v") {
            if (!Need(3) || !m_words.Quoted(2))
                return Fail("expected a quoted value after \"v\"");
            ok = m_cur->AddEvent(t, m_words.Word(2));
        } else if (st.size() == 3 && st.compare(0, 2, "s:") == 0) {
            // The step through unsigned char keeps a character above 127 from turning into a
            // negative code.
            ok = m_cur->AddEvent(t, static_cast<StateCode>(static_cast<unsigned char>(st[2])));
        } else if (st.size() > 2 && (st.compare(0, 2, "g:") == 0 || st.compare(0, 2, "n:") == 0)) {
            // Both forms take 0 to 65535; g: also demands that isGeneratorCode accepts the number.
            long code = 0;
            if (!toLong(st.substr(2), code) || code < 0 || code > 0xFFFF ||
                (st[0] == 'g' && !isGeneratorCode(static_cast<unsigned>(code))))
                return Fail("expected a state code, found \"" + st + "\"");
            ok = m_cur->AddEvent(t, static_cast<StateCode>(code));
        } else {
            return Fail("expected a state (s:C, g:ID, v \"text\" or n:CODE), found \"" + st + "\"");
        }
        if (!ok)
            return Fail("the event cannot be added to \"" + m_cur->GetName() + "\"");
        return true;
    }
    bool SignalEnd()
    {
        m_cur = nullptr;
        return true;
    }
    bool List()
    {
        if (!Need(2) || !m_cur->SetSignalList(m_words.Word(1)))
            return Fail("expected a quoted signal list");
        // A set's members are named by its list; the text stays as written.
        if (m_cur->IsSignalSet()) {
            // The order matters: the list text is set again after SetMemberList, so the last write
            // is the text from the file.
            static_cast<SdsSignalSet*>(m_cur)->SetMemberList(m_words.Word(1));
            m_cur->SetSignalList(m_words.Word(1));
        }
        return true;
    }
    bool Width()
    {
        long w = 0;
        if (!Need(2) || !toLong(m_words.Word(1), w) || w < 1 || w > (1 << 20))
            return Fail("expected a bit width from 1 to 1048576");
        m_cur->SetBitWidth(static_cast<std::uint32_t>(w));
        return true;
    }
    bool Radix()
    {
        int r = 0;
        if (!Need(2) || !sdsStringToRadix(m_words.Word(1), r))
            return Fail("expected a radix (Binary, Octal, Hex, Decimal, Ascii)");
        m_cur->SetRadix(r);
        return true;
    }
    bool Direction()
    {
        int d = 0;
        if (!Need(2) || !sdsStringToDirection(m_words.Word(1), d))
            return Fail("expected a direction (Input, Output, Bidir)");
        m_cur->SetDirection(d);
        return true;
    }
    bool ReadOnly()
    {
        long v = 0;
        if (!Need(2) || !toLong(m_words.Word(1), v))
            return Fail("expected 0 or 1 after .readOnly");
        m_cur->SetReadOnly(v != 0);
        return true;
    }
    bool Mnemonic()
    {
        long v = 0;
        if (!Need(3) || !toLong(m_words.Word(1), v) || !inRange(v, 0, 1))
            return Fail("expected a mnemonic state (0 or 1) and a quoted table name");
        // The table is only named here. Its definition follows after the body, and Run updates the
        // tables once both are read.
        m_cur->SetMnemonicState(static_cast<int>(v));
        m_cur->SetMnemonicTable(m_words.Word(2));
        return true;
    }
    bool Expression()
    {
        if (!Need(2))
            return Fail("expected a quoted expression");
        // An expression that does not compile fails the whole read, not just this signal.
        if (!m_cur->CreateExpression(m_words.Word(1)))
            return Fail("the expression of \"" + m_cur->GetName() +
                        "\" does not compile: " + m_words.Word(1));
        return true;
    }
    bool Transform()
    {
        long r = 0, f = 0;
        if (!Need(3) || !toLong(m_words.Word(1), r) || !toLong(m_words.Word(2), f) ||
            !inRange(r, -kEndOfTime, kEndOfTime) || !inRange(f, -kEndOfTime, kEndOfTime))
            return Fail("expected two transform delays");
        m_cur->SetExprTransform(r, f);
        return true;
    }
    bool Parent()
    {
        if (!Need(2))
            return Fail("expected a quoted set name");
        // Only noted, because the set may come later in the file. The signal pointer has to stay
        // valid until ReadBody works through the list, so nothing in between may remove a signal.
        m_pending.push_back({m_cur, m_words.Word(1)});
        return true;
    }

    // ---- the editor's records and the mnemonic tables ----------------------

    bool ReadEditorRecords()
    {
        // There is no end record here; the records run to the end of the text.
        while (NextLine()) {
            const std::string key = firstWord(m_text, m_rest);
            if (key.empty())
                continue;
            // Must be tested before the general '#' rule, which would skip the table's name as a
            // comment.
            if (key == "#.mnemonicName") {
                m_tableName = trimRight(m_rest);
                continue;
            }
            if (key[0] == '#')
                continue;
            if (equalsNoCase(key, ".mnemonicTable")) {
                // Starts a table with everything empty, the name included, so a #.mnemonicName
                // line takes effect only between this record and .mnemonicEnd.
                m_mnemonics.clear();
                m_values.clear();
                m_signals.clear();
                m_tableName.clear();
                m_inTable = true;
                m_encodings = false;
                continue;
            }
            if (m_inTable) {
                if (!MnemonicLine(key))
                    return false;
                continue;
            }
            const Handler h = find(kEditorRecords, key);
            if (!h)
                return Fail("expected an annotation, delay, marker or mnemonic record, found \"" + key +
                            "\"");
            // Two keywords share the handler Delay, which looks here to see which one it is
            // reading.
            m_key = key;
            if (!(this->*h)())
                return false;
        }
        if (m_inTable) {
            ++m_line;
            return Fail("expected .mnemonicEnd before the end of the file");
        }
        return true;
    }

    // Handles one line of an open table. The keywords are compared without regard to case and come
    // first, so a mnemonic spelled like one has to be quoted. Before .Encodings other lines are
    // ignored; after it each must be a mnemonic and its value.
    bool MnemonicLine(const std::string& key)
    {
        if (equalsNoCase(key, ".signalList")) {
            for (std::string& n : splitQuotedList(trimRight(m_rest)))
                m_signals.push_back(std::move(n));
        } else if (equalsNoCase(key, ".Encodings")) {
            m_encodings = true;
        } else if (equalsNoCase(key, ".mnemonicEnd")) {
            m_group->AddMnemonicTable(m_mnemonics, m_values, m_signals, m_tableName, 0);
            m_inTable = false;
            m_encodings = false;
        } else if (m_encodings) {
            std::string name = key, rest = m_rest, dummy;
            // A quoted mnemonic may hold blanks, at which key was cut off, so it is read again
            // from the whole line. For "two words" 3F the name is two words, and the value search
            // starts behind the closing quote and finds 3F.
            if (key[0] == '"') {
                const std::string_view line = std::string_view(m_text).substr(m_text.find('"'));
                std::size_t used = 0;
                if (!unquoteField(line, name, &used))
                    return Fail("expected a mnemonic and its value");
                rest = std::string(line.substr(used));
            }
            const std::string v = firstWord(rest, dummy);
            if (v.empty())
                return Fail("expected a mnemonic and its value");
            m_mnemonics.push_back(name);
            m_values.push_back(v);
        }
        return true;
    }

    // The lines after an annotation record: its quoted text, then .textEnd.
    bool AnnotationText(std::string& out)
    {
        // Reads on past the record, so callers check the record's own line first, while m_line
        // still points to it. The size test is needed because a lone quote is both the first and
        // the last character.
        if (!NextLine() || m_text.size() < 2 || m_text.front() != '"' || m_text.back() != '"')
            return Fail("expected the annotation's quoted text");
        // A copy, since the next NextLine overwrites m_text.
        const std::string body = m_text;
        const bool more = NextLine();
        if (!more)
            ++m_line; // the end of the file is the line after the last
        if (!more || m_text != ".textEnd")
            return Fail("expected .textEnd");
        out = convertSoftToHardNewLine(body.substr(1, body.size() - 2));
        return true;
    }

    bool TextAnnotation()
    {
        CTupleReader r(m_rest);
        long t = 0, y = 0, w = 0, h = 0;
        // Each call moves the reader on, so the chain spells out the record's layout: (100, 40)
        // (200, 30) gives time 100, y 40, width 200 and height 30.
        if (!(r.Open() && r.Number(t) && r.Comma() && r.Number(y) && r.Close() && r.Open() && r.Number(w) &&
              r.Comma() && r.Number(h) && r.Close()))
            return Fail("expected .textAnnotation (time, y) (width, height)");
        if (!inRange(t, 0, kEndOfTime) || !inRange(y, -kMaxCoordinate, kMaxCoordinate) ||
            !inRange(w, 0, kMaxExtent) || !inRange(h, 0, kMaxExtent))
            return Fail("expected a time from 0 to 2147483647, a y within +-" +
                        std::to_string(kMaxCoordinate) + " and a size from 0 to " +
                        std::to_string(kMaxExtent));
        std::string body;
        if (!AnnotationText(body))
            return false;
        m_group->AddTextAnnotation(body, static_cast<SimTime>(t), y, w, h);
        return true;
    }

    bool EdgeAnnotation()
    {
        CTupleReader r(m_rest);
        long t = 0, dt = 0, dy = 0, w = 0, h = 0;
        std::string name;
        if (!(r.Open() && r.Number(t) && r.Comma() && r.Name(name) && r.Close() && r.Open() && r.Number(dt) &&
              r.Comma() && r.Number(dy) && r.Close() && r.Open() && r.Number(w) && r.Comma() && r.Number(h) &&
              r.Close()))
            return Fail("expected .textEdgeAnnotation (time, \"signal\") (dt, dy) (width, height)");
        // dt may be negative as long as t + dt is still a valid time: with t = 100, dt = -30
        // passes and dt = -130 does not. With both sums in range dt itself also fits the cast to
        // SimTime.
        if (!inRange(t, 0, kEndOfTime) || !inRange(t + dt, 0, kEndOfTime) ||
            !inRange(dy, -kMaxCoordinate, kMaxCoordinate) || !inRange(w, 0, kMaxExtent) ||
            !inRange(h, 0, kMaxExtent))
            return Fail("expected times from 0 to 2147483647, a vertical offset within +-" +
                        std::to_string(kMaxCoordinate) + " and a size from 0 to " +
                        std::to_string(kMaxExtent));
        std::string body;
        if (!AnnotationText(body))
            return false;
        m_group->AddEdgeAnnotation(body, static_cast<SimTime>(t), m_group->FindSignal(name),
                                   static_cast<SimTime>(dt), dy, w, h);
        return true;
    }

    bool Delay()
    {
        CTupleReader r(m_rest);
        long t1 = 0, t2 = 0, number = 0;
        std::string n1, n2;
        if (!(r.Open() && r.Number(t1) && r.Comma() && r.Name(n1) && r.Close() && r.Open() && r.Number(t2) &&
              r.Comma() && r.Name(n2) && r.Close() && r.Number(number)))
            return Fail("expected " + m_key + " (time, signal) (time, signal) number");
        if (!inRange(t1, 0, kEndOfTime) || !inRange(t2, 0, kEndOfTime))
            return Fail("expected " + m_key + " times from 0 to 2147483647");
        // Only .delayComment carries a text after the number; for .delayArrow the rest of the line
        // is ignored.
        const std::string comment = m_key == ".delayComment" ? r.RestQuoted() : std::string();
        m_group->AddDelay(static_cast<SimTime>(t1), m_group->FindSignal(n1), static_cast<SimTime>(t2),
                          m_group->FindSignal(n2), number, comment);
        return true;
    }

    bool Marker()
    {
        std::string after;
        const std::string ts = firstWord(m_rest, after);
        long t = 0;
        if (!toLong(ts, t))
            return Fail("expected .timeMarker time kind label");
        if (!inRange(t, 0, kEndOfTime))
            return Fail("expected a marker time from 0 to 2147483647");
        std::string label;
        const std::string kind = firstWord(after, label);
        label = trimRight(label);
        while (!label.empty() && label.front() == ' ')
            label.erase(0, 1);
        // NULL written in the label's place means no label. A quoted label is unescaped, any other
        // is taken as written.
        if (label == "NULL")
            label.clear();
        else if (std::string text; unquoteField(label, text))
            label = text;
        // ".timeMarker 500" alone is enough: the kind is then passed on as "NULL" and the label is
        // empty.
        m_group->AddMarker(static_cast<SimTime>(t), kind.empty() ? std::string("NULL") : kind, label);
        return true;
    }

    struct SPending
    {
        CSignal* signal;
        std::string parent;
    };

    std::string m_path;
    CSdsGroup* m_group;
    std::istringstream m_in;
    // Number of the line read last, 0 before the first.
    int m_line = 0;
    std::string m_text;   // the current line, trimmed on the right
    std::string m_rest;   // an editor record's text after its keyword
    std::string m_key;    // the editor record's keyword
    std::streampos m_pos; // where the current body line starts
    CLine m_words;        // the current body line
    std::string m_error;
    CSignal* m_cur = nullptr; // the signal whose lines are being read
    std::vector<SPending> m_pending;
    bool m_ended = false;
    // Collected for the open mnemonic table. m_mnemonics and m_values grow together, so entry i of
    // one belongs to entry i of the other.
    std::vector<std::string> m_mnemonics, m_values, m_signals;
    std::string m_tableName;
    // m_encodings is true only inside a table, after its .Encodings line.
    bool m_inTable = false, m_encodings = false;
};

const CTocReader::SRecord CTocReader::kBodyRecords[6] = {
    {".resolution", &CTocReader::Resolution}, {".precision", &CTocReader::Precision},
    {".cycleTime", &CTocReader::CycleTime},   {".signedData", &CTocReader::SignedData},
    {".signal", &CTocReader::Signal},         {".tocEnd", &CTocReader::TocEnd},
};

const CTocReader::SRecord CTocReader::kSignalRecords[10] = {
    {".signalEnd", &CTocReader::SignalEnd}, {".list", &CTocReader::List},
    {".width", &CTocReader::Width},         {".radix", &CTocReader::Radix},
    {".direction", &CTocReader::Direction}, {".readOnly", &CTocReader::ReadOnly},
    {".mnemonic", &CTocReader::Mnemonic},   {".expression", &CTocReader::Expression},
    {".transform", &CTocReader::Transform}, {".parent", &CTocReader::Parent},
};

const CTocReader::SRecord CTocReader::kEditorRecords[5] = {
    {".textAnnotation", &CTocReader::TextAnnotation},
    {".textEdgeAnnotation", &CTocReader::EdgeAnnotation},
    {".delayArrow", &CTocReader::Delay},
    {".delayComment", &CTocReader::Delay},
    {".timeMarker", &CTocReader::Marker},
};

} // namespace

// Uses a fresh reader for each call. On failure nothing is taken back: signals and settings read
// before the failing line stay in the group.
int readTocText(const std::string& path, CSdsGroup* group, const std::string& content, std::string& error)
{
    if (!group) {
        error = path + ": no group to read into";
        return 0;
    }
    return CTocReader(path, group, content).Run(error);
}

} // namespace NSim

#include "nsim/core/TocFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "nsim/core/Group.h"
#include "nsim/core/SignalSet.h"
#include "nsim/core/SimVars.h"
#include "nsim/gen/StimGenSet.h"
#include "nsim/util/StringUtil.h"

namespace NSim {

namespace {

constexpr const char* kMagic = ".tocBody";

// ---- quoting: "..." with \\ \" \n \r \t escapes -------------------------

std::string quote(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    return out + "\"";
}

// A line split into words; quoted words are unescaped.
class CLine
{
  public:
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
    const std::string& Word(std::size_t i) const { return m_words[i]; }
    bool Quoted(std::size_t i) const { return m_quoted[i]; }

  private:
    std::vector<std::string> m_words;
    std::vector<bool> m_quoted;
};

bool toLong(const std::string& s, long& v)
{
    if (s.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long r = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE)
        return false;
    v = r;
    return true;
}

bool toTime(const std::string& s, SimTime& t)
{
    long v = 0;
    if (!toLong(s, v) || v < 0 || v > kEndOfTime)
        return false;
    t = static_cast<SimTime>(v);
    return true;
}

// Event state tokens: s:C a character state, g:ID a generator, v a stored
// value (its text follows quoted), n:CODE any other code.
std::string stateToken(const CSignal::SEventView& e)
{
    if (isGeneratorCode(e.code))
        return "g:" + std::to_string(e.code);
    if (isValueCode(e.code))
        return "v " + quote(e.text);
    if (e.code > 32 && e.code < 127 && e.code != '"')
        return std::string("s:") + static_cast<char>(e.code);
    return "n:" + std::to_string(e.code);
}

const char* typeWord(int type)
{
    switch (type) {
    case CSignal::eTypeEnumerated:
        return "ENUMERATED";
    case CSignal::eTypeExpression:
        return "EXPRESSION";
    case CSignal::eTypeSignalSet:
        return "SIGNALSET";
    default:
        return "LOGIC";
    }
}

// ---- the editor's records ---------------------------------------------

// "(a, b)" pairs: numbers, quoted names or bare names up to ')' or ','.
class CTupleReader
{
  public:
    explicit CTupleReader(const std::string& s) : m_s(s) {}
    bool Open() { return Punct('('); }
    bool Close() { return Punct(')'); }
    bool Comma() { return Punct(','); }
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
    bool Name(std::string& out)
    {
        Skip();
        out.clear();
        if (m_i < m_s.size() && m_s[m_i] == '"') {
            std::size_t used = 0;
            if (!unquoteField(std::string_view(m_s).substr(m_i), out, &used))
                return false;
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
    const std::string& m_s;
    std::size_t m_i = 0;
};

std::string trimRight(std::string s)
{
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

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

} // namespace

// ------------------------------------------------------------------ file

CTocFile::CTocFile(const std::string& path) : m_path(path) {}

CTocFile::~CTocFile()
{
    if (m_writing) {
        if (m_failed)
            Abandon();
        else
            Commit();
    } else if (m_file) {
        std::fclose(m_file);
    }
}

void CTocFile::Fail(const std::string& message)
{
    m_failed = true;
    if (m_error.empty())
        m_error = message;
}

int CTocFile::OpenData(const std::string& path, const char* mode)
{
    if (m_file)
        Close();
    if (!path.empty())
        m_path = path;
    m_error.clear();
    m_reason.clear();
    m_failed = false;
    if (m_path.empty() || !mode) {
        m_error = "No file name given";
        return 0;
    }
    if (mode[0] == 'w') {
        m_out = std::make_unique<CAtomicFile>(m_path);
        if (!m_out->Open()) {
            m_reason = m_out->Reason();
            m_error = m_path + ": cannot write: " + m_reason;
            m_out.reset();
            return 0;
        }
        m_file = m_out->File();
        m_writing = true;
        return 1;
    }
    m_file = std::fopen(m_path.c_str(), "rb");
    if (!m_file) {
        m_error = m_path + ": cannot open: " + std::strerror(errno);
        return 0;
    }
    m_writing = false;
    return 1;
}

int CTocFile::Commit()
{
    if (!m_writing || !m_out)
        return 0;
    m_writing = false;
    m_file = nullptr;
    if (m_failed) {
        m_out->Abandon();
        m_out.reset();
        return 0;
    }
    const bool ok = m_out->Commit();
    if (!ok) {
        m_reason = m_out->Reason();
        Fail(m_path + ": cannot write: " + m_reason);
    }
    m_out.reset();
    return ok ? 1 : 0;
}

void CTocFile::Abandon()
{
    if (m_out)
        m_out->Abandon();
    m_out.reset();
    if (!m_writing && m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_writing = false;
    m_failed = true;
}

int CTocFile::Close()
{
    if (m_writing)
        return Commit();
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    return 1;
}

// ----------------------------------------------------------------- write

int CTocFile::WriteFile(CSdsGroup* group)
{
    if (!m_writing || !m_file || !group) {
        Fail("The file is not open for writing");
        return 0;
    }
    std::ostringstream out;
    out << "# Pellivar Wave document\n";
    out << kMagic << ' ' << kVersion << '\n';
    const long cycle = group->GetCycleTime();
    out << ".resolution " << quote(group->GetResolution()) << '\n';
    out << ".precision " << quote(group->GetTimePrecision()) << '\n';
    out << ".cycleTime " << cycle << '\n';
    out << ".signedData " << (group->IsSignedData() ? 1 : 0) << '\n';

    if (CStimGenSet* gens = group->GetGeneratorSet();
        gens && gens->size() + gens->getTCLCodeIndices().size() > 0) {
        if (!gens->write(out)) {
            Fail(m_path + ": the generators could not be written");
            return 0;
        }
    }

    // Row order, base signals before overlays: reading adds them back in
    // this order, so every signal lands on its own row again.
    std::vector<CSignal*> list;
    for (CSignal* s : group->GetSignals())
        if (!s->IsSimResultSignal())
            list.push_back(s);
    std::stable_sort(list.begin(), list.end(), [](const CSignal* a, const CSignal* b) {
        const int ra = a->GetRow() < 0 ? 1 << 30 : a->GetRow();
        const int rb = b->GetRow() < 0 ? 1 << 30 : b->GetRow();
        if (ra != rb)
            return ra < rb;
        return !a->IsOverlay() && b->IsOverlay();
    });

    std::vector<CSignal::SEventView> events;
    for (const CSignal* s : list) {
        out << ".signal " << quote(s->GetName()) << ' ' << s->GetKindFlags() << ' ' << s->GetRow() << ' '
            << typeWord(s->GetSignalType()) << '\n';
        if (s->GetSignalList() != s->GetName())
            out << ".list " << quote(s->GetSignalList()) << '\n';
        out << ".width " << s->GetBitWidth() << '\n';
        out << ".radix " << sdsRadixToString(s->GetRadix()) << '\n';
        out << ".direction " << sdsDirectionToString(s->GetDirection()) << '\n';
        if (s->IsReadOnly() != ((s->GetKindFlags() & CSignal::eKindEditable) == 0))
            out << ".readOnly " << (s->IsReadOnly() ? 1 : 0) << '\n';
        if (s->GetMnemonicState() || !s->GetMnemonicTableName().empty())
            out << ".mnemonic " << s->GetMnemonicState() << ' ' << quote(s->GetMnemonicTableName()) << '\n';
        if (s->IsExpression()) {
            // An expression signal not yet given its text has none to write.
            if (!s->GetExpression().empty())
                out << ".expression " << quote(s->GetExpression()) << '\n';
            long r = 0, f = 0;
            s->GetExprTransform(r, f);
            if (r || f)
                out << ".transform " << r << ' ' << f << '\n';
        }
        if (s->GetParentSet())
            out << ".parent " << quote(s->GetParentSet()->GetName()) << '\n';
        if (!s->IsDerived()) {
            s->GetEvents(events);
            for (const auto& e : events)
                out << e.time << ' ' << stateToken(e) << '\n';
        }
        out << ".signalEnd\n";
    }
    out << ".tocEnd\n";
    const std::string text = out.str();
    if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size() || std::ferror(m_file)) {
        m_reason = std::strerror(errno ? errno : EIO);
        Fail(m_path + ": cannot write: " + m_reason);
        return 0;
    }
    return 1;
}

// ------------------------------------------------------------------ read

int CTocFile::ReadFile(CSdsGroup* group, int)
{
    if (m_writing || !m_file || !group) {
        m_error = m_path + ": the file is not open for reading";
        return 0;
    }
    std::string content;
    {
        char buf[65536];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, m_file)) > 0)
            content.append(buf, n);
        if (std::ferror(m_file)) {
            m_error = m_path + ": read error";
            return 0;
        }
    }
    return ReadText(group, content);
}

int CTocFile::ReadText(CSdsGroup* group, const std::string& content)
{
    if (!group) {
        m_error = m_path + ": no group to read into";
        return 0;
    }
    std::istringstream in(content);
    int line = 0;
    std::string text;
    auto fail = [&](const std::string& what) {
        m_error = m_path + ":" + std::to_string(line) + ": " + what;
        return 0;
    };

    // Header: comments and blank lines, then the magic line.
    bool found = false;
    while (std::getline(in, text)) {
        ++line;
        text = trimRight(text);
        if (text.empty() || text[0] == '#')
            continue;
        std::string rest;
        const std::string w = firstWord(text, rest);
        long version = 0;
        if (w != kMagic || !toLong(trimRight(rest), version))
            return fail("expected \"" + std::string(kMagic) + " <version>\", found \"" + text.substr(0, 40) +
                        "\"");
        if (version < 1 || version > kVersion)
            return fail("body version " + std::to_string(version) + " is not one this program reads (1.." +
                        std::to_string(kVersion) + ")");
        found = true;
        break;
    }
    if (!found) {
        ++line; // the end of the file is the line after the last
        return fail("expected \"" + std::string(kMagic) + " <version>\", found the end of the file");
    }

    struct SPending
    {
        CSignal* signal;
        std::string parent;
    };
    std::vector<SPending> pending;
    CSignal* cur = nullptr;
    CLine words;
    std::string perr;
    bool ended = false;

    while (!ended) {
        const std::streampos pos = in.tellg();
        if (!std::getline(in, text))
            break;
        ++line;
        text = trimRight(text);
        if (text.empty() || text[0] == '#')
            continue;
        if (!words.Parse(text, perr))
            return fail(perr);
        const std::string& key = words.Word(0);

        if (cur) {
            // Inside a signal: events and attributes.
            if (key == ".signalEnd") {
                cur = nullptr;
                continue;
            }
            if (!key.empty() && std::isdigit(static_cast<unsigned char>(key[0]))) {
                SimTime t = 0;
                if (!toTime(key, t))
                    return fail("expected an event time from 0 to 2147483647, found \"" + key + "\"");
                if (words.Size() < 2)
                    return fail("expected a state after the event time");
                const std::string& st = words.Word(1);
                int ok = 0;
                if (st == "v") {
                    if (words.Size() < 3 || !words.Quoted(2))
                        return fail("expected a quoted value after \"v\"");
                    ok = cur->AddEvent(t, words.Word(2));
                } else if (st.size() == 3 && st.compare(0, 2, "s:") == 0) {
                    ok = cur->AddEvent(t, static_cast<StateCode>(static_cast<unsigned char>(st[2])));
                } else if (st.size() > 2 && (st.compare(0, 2, "g:") == 0 || st.compare(0, 2, "n:") == 0)) {
                    long code = 0;
                    if (!toLong(st.substr(2), code) || code < 0 || code > 0xFFFF ||
                        (st[0] == 'g' && !isGeneratorCode(static_cast<unsigned>(code))))
                        return fail("expected a state code, found \"" + st + "\"");
                    ok = cur->AddEvent(t, static_cast<StateCode>(code));
                } else {
                    return fail("expected a state (s:C, g:ID, v \"text\" or n:CODE), found \"" + st + "\"");
                }
                if (!ok)
                    return fail("the event cannot be added to \"" + cur->GetName() + "\"");
                continue;
            }
            auto need = [&](std::size_t n) { return words.Size() >= n; };
            if (key == ".list") {
                if (!need(2) || !cur->SetSignalList(words.Word(1)))
                    return fail("expected a quoted signal list");
            } else if (key == ".width") {
                long w = 0;
                if (!need(2) || !toLong(words.Word(1), w) || w < 1 || w > (1 << 20))
                    return fail("expected a bit width from 1 to 1048576");
                cur->SetBitWidth(static_cast<std::uint32_t>(w));
            } else if (key == ".radix") {
                int r = 0;
                if (!need(2) || !sdsStringToRadix(words.Word(1), r))
                    return fail("expected a radix (Binary, Octal, Hex, Decimal, Ascii)");
                cur->SetRadix(r);
            } else if (key == ".direction") {
                int d = 0;
                if (!need(2) || !sdsStringToDirection(words.Word(1), d))
                    return fail("expected a direction (Input, Output, Bidir)");
                cur->SetDirection(d);
            } else if (key == ".readOnly") {
                long v = 0;
                if (!need(2) || !toLong(words.Word(1), v))
                    return fail("expected 0 or 1 after .readOnly");
                cur->SetReadOnly(v != 0);
            } else if (key == ".mnemonic") {
                long v = 0;
                if (!need(3) || !toLong(words.Word(1), v))
                    return fail("expected a mnemonic state and a quoted table name");
                cur->SetMnemonicState(static_cast<int>(v));
                cur->SetMnemonicTable(words.Word(2));
            } else if (key == ".expression") {
                if (!need(2))
                    return fail("expected a quoted expression");
                if (!cur->CreateExpression(words.Word(1)))
                    return fail("the expression of \"" + cur->GetName() +
                                "\" does not compile: " + words.Word(1));
            } else if (key == ".transform") {
                long r = 0, f = 0;
                if (!need(3) || !toLong(words.Word(1), r) || !toLong(words.Word(2), f))
                    return fail("expected two transform delays");
                cur->SetExprTransform(r, f);
            } else if (key == ".parent") {
                if (!need(2))
                    return fail("expected a quoted set name");
                pending.push_back({cur, words.Word(1)});
            } else {
                return fail("expected an event or a signal attribute, found \"" + key + "\"");
            }
            continue;
        }

        if (key == ".resolution") {
            if (words.Size() < 2 || !group->SetResolution(words.Word(1)))
                return fail("expected a resolution unit such as \"ns\"");
            g_simVars.Set(1, group->GetResolution());
        } else if (key == ".precision") {
            if (words.Size() < 2 || !group->SetTimePrecision(words.Word(1)))
                return fail("expected a quoted time precision");
            g_simVars.Set(2, group->GetTimePrecision());
        } else if (key == ".cycleTime") {
            long c = 0;
            if (words.Size() < 2 || !toLong(words.Word(1), c) || c < 1)
                return fail("expected a cycle time of at least 1");
            group->SetCycleTime(c);
            g_simVars.Set(0, c);
        } else if (key == ".signedData") {
            long v = 0;
            if (words.Size() < 2 || !toLong(words.Word(1), v))
                return fail("expected 0 or 1 after .signedData");
            group->SetSignedData(v != 0);
        } else if (key == CStimGenSet::sectionHeader()) {
            CStimGenSet* gens = group->GetGeneratorSet();
            in.clear();
            in.seekg(pos);
            --line;
            std::string gerr;
            if (!gens || !gens->read(in, line, gerr)) {
                // Their message starts "line N: "; keep the file's form.
                if (gerr.compare(0, 5, "line ") == 0) {
                    const std::size_t colon = gerr.find(':');
                    m_error = m_path + ":" + gerr.substr(5, colon - 5) + gerr.substr(colon);
                    return 0;
                }
                return fail(gerr.empty() ? "the generator section cannot be read" : gerr);
            }
        } else if (key == ".signal") {
            long kind = 0, row = -1;
            if (words.Size() < 4 || !words.Quoted(1) || !toLong(words.Word(2), kind) ||
                !toLong(words.Word(3), row) || kind < 0 || kind > 0xFFFF || row < -1 || row > 2047)
                return fail("expected .signal \"name\" kind row");
            if (stripString(words.Word(1), ' ', 0).empty())
                return fail("expected a signal name that is not empty");
            const int flags = static_cast<int>(kind) & ~CSignal::eKindDataKind1;
            cur = group->AddSignalInRow(words.Word(1), flags, static_cast<int>(row), "-d");
            if (!cur)
                return fail("the signal \"" + words.Word(1) + "\" cannot be added");
        } else if (key == ".tocEnd") {
            ended = true;
        } else {
            return fail("expected a body record (.signal, .resolution, GENERATORS, .tocEnd ...), found \"" +
                        key + "\"");
        }
    }
    if (cur) {
        ++line;
        return fail("expected .signalEnd before the end of the file");
    }
    if (!ended) {
        ++line;
        return fail("expected .tocEnd before the end of the file");
    }

    // Set membership in file order.
    for (const SPending& p : pending) {
        CSignal* set = group->FindSignal(p.parent, true);
        if (set && set->IsSignalSet())
            static_cast<SdsSignalSet*>(set)->AddToSet(p.signal);
    }

    // The lines after an annotation record: its quoted text, then .textEnd.
    // Null, or what was expected instead.
    auto readAnnotationText = [&](std::string& out) -> const char* {
        std::string body;
        if (!std::getline(in, body))
            return "expected the annotation's quoted text";
        ++line;
        body = trimRight(body);
        if (body.size() < 2 || body.front() != '"' || body.back() != '"')
            return "expected the annotation's quoted text";
        std::string end;
        if (!std::getline(in, end) || trimRight(end) != ".textEnd") {
            ++line;
            return "expected .textEnd";
        }
        ++line;
        out = convertSoftToHardNewLine(body.substr(1, body.size() - 2));
        return nullptr;
    };

    // The editor's records and the mnemonic tables.
    std::vector<std::string> mnemonics, values, signals;
    std::string tableName;
    bool inTable = false, encodings = false;
    while (std::getline(in, text)) {
        ++line;
        text = trimRight(text);
        std::string rest;
        const std::string key = firstWord(text, rest);
        if (key.empty())
            continue;
        if (key == "#.mnemonicName") {
            tableName = trimRight(rest);
            continue;
        }
        if (key[0] == '#')
            continue;
        if (equalsNoCase(key, ".mnemonicTable")) {
            mnemonics.clear();
            values.clear();
            signals.clear();
            tableName.clear();
            inTable = true;
            encodings = false;
            continue;
        }
        if (inTable) {
            if (equalsNoCase(key, ".signalList")) {
                for (std::string& n : splitQuotedList(trimRight(rest)))
                    signals.push_back(std::move(n));
            } else if (equalsNoCase(key, ".Encodings")) {
                encodings = true;
            } else if (equalsNoCase(key, ".mnemonicEnd")) {
                group->AddMnemonicTable(mnemonics, values, signals, tableName, 0);
                inTable = false;
                encodings = false;
            } else if (encodings) {
                std::string dummy;
                const std::string v = firstWord(rest, dummy);
                if (v.empty())
                    return fail("expected a mnemonic and its value");
                mnemonics.push_back(key);
                values.push_back(v);
            }
            continue;
        }
        CTupleReader r(rest);
        if (key == ".textAnnotation") {
            long t = 0, y = 0, w = 0, h = 0;
            if (!(r.Open() && r.Number(t) && r.Comma() && r.Number(y) && r.Close() && r.Open() &&
                  r.Number(w) && r.Comma() && r.Number(h) && r.Close()))
                return fail("expected .textAnnotation (time, y) (width, height)");
            std::string body;
            if (const char* expected = readAnnotationText(body))
                return fail(expected);
            group->AddTextAnnotation(body, static_cast<SimTime>(t), y, w, h);
        } else if (key == ".textEdgeAnnotation") {
            long t = 0, dt = 0, dy = 0, w = 0, h = 0;
            std::string name;
            if (!(r.Open() && r.Number(t) && r.Comma() && r.Name(name) && r.Close() && r.Open() &&
                  r.Number(dt) && r.Comma() && r.Number(dy) && r.Close() && r.Open() && r.Number(w) &&
                  r.Comma() && r.Number(h) && r.Close()))
                return fail("expected .textEdgeAnnotation (time, \"signal\") (dt, dy) (width, height)");
            std::string body;
            if (const char* expected = readAnnotationText(body))
                return fail(expected);
            group->AddEdgeAnnotation(body, static_cast<SimTime>(t), group->FindSignal(name),
                                     static_cast<SimTime>(dt), dy, w, h);
        } else if (key == ".delayArrow" || key == ".delayComment") {
            long t1 = 0, t2 = 0, number = 0;
            std::string n1, n2;
            if (!(r.Open() && r.Number(t1) && r.Comma() && r.Name(n1) && r.Close() && r.Open() &&
                  r.Number(t2) && r.Comma() && r.Name(n2) && r.Close() && r.Number(number)))
                return fail("expected " + key + " (time, signal) (time, signal) number");
            const std::string comment = key == ".delayComment" ? r.RestQuoted() : std::string();
            group->AddDelay(static_cast<SimTime>(t1), group->FindSignal(n1), static_cast<SimTime>(t2),
                            group->FindSignal(n2), number, comment);
        } else if (key == ".timeMarker") {
            std::string after;
            const std::string ts = firstWord(rest, after);
            long t = 0;
            if (!toLong(ts, t))
                return fail("expected .timeMarker time kind label");
            std::string label;
            const std::string kind = firstWord(after, label);
            label = trimRight(label);
            while (!label.empty() && label.front() == ' ')
                label.erase(0, 1);
            if (label == "NULL")
                label.clear();
            else if (std::string text; unquoteField(label, text))
                label = text;
            group->AddMarker(static_cast<SimTime>(t), kind.empty() ? std::string("NULL") : kind, label);
        } else {
            return fail("expected an annotation, delay, marker or mnemonic record, found \"" + key + "\"");
        }
    }
    if (inTable) {
        ++line;
        return fail("expected .mnemonicEnd before the end of the file");
    }

    group->UpdateMnemonicTables();
    group->EvaluateExpressions();
    group->SetTimeRange(0, 0);
    return 1;
}

} // namespace NSim

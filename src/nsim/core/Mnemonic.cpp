/*
 * Translates between signal values and their mnemonic names, and writes the tables out as text.
 * Each table keeps its values as given and also as bit strings without leading zeros. Looking up a
 * name reduces the signal's bits to that same form and compares text, so width does not matter;
 * the opposite direction pads the stored bits to the width asked for. The set owns its tables and
 * finds them by name, ignoring case.
 */
#include "nsim/core/Mnemonic.h"

#include <algorithm>
#include <cctype>

#include "nsim/util/NumberUtil.h"
#include "nsim/util/StringUtil.h"

namespace NSim {

namespace {

// Bits without leading zeros ("0" for zero); "" when the text is no value.
std::string normalise(const std::string& value)
{
    // A prefix is one letter and a quote, as in h'1F; another letter before the quote makes the
    // value unusable. Without a prefix the radix stays 0, as for b.
    std::string bits;
    std::string v = value;
    int radix = 0;
    if (v.size() > 2 && v[1] == '\'') {
        switch (std::tolower(static_cast<unsigned char>(v[0]))) {
        case 'b':
            radix = 0;
            break;
        case 'o':
            radix = 1;
            break;
        case 'h':
            radix = 2;
            break;
        case 'd':
            radix = 3;
            break;
        default:
            return {};
        }
        v = v.substr(2);
    }
    // Four bits per character leave room for hex digits, with 64 as the minimum: 20 characters
    // give 80 bits.
    const int width = static_cast<int>(std::max<std::size_t>(64, v.size() * 4));
    if (!qvNumToBinary(bits, v, width, radix))
        return {};
    bits = toLowerAscii(bits);
    const std::size_t nz = bits.find_first_not_of('0');
    return nz == std::string::npos ? std::string("0") : bits.substr(nz);
}

// Must end in the same form as normalise, lower case included, or GetValue would find no match.
std::string stripBits(const std::string& bits)
{
    std::string b = toLowerAscii(bits);
    const std::size_t nz = b.find_first_not_of('0');
    return nz == std::string::npos ? std::string("0") : b.substr(nz);
}

// Bare when a reader splitting at blanks gets the name back as a mnemonic.
std::string mnemonicField(const std::string& m)
{
    // A name equal to a section keyword or starting with # is quoted too, so that it cannot pass
    // for a line of the table's own syntax. The empty test comes first because m[0] is read later.
    const bool plain = !m.empty() && m.find_first_of(" \t\"\r\n") == std::string::npos && m[0] != '#' &&
                       !equalsNoCase(m, ".mnemonicEnd") && !equalsNoCase(m, ".Encodings") &&
                       !equalsNoCase(m, ".signalList") && !equalsNoCase(m, ".mnemonicTable");
    return plain ? m : quoteField(m);
}

} // namespace

CMnemonic::CMnemonic(std::string name, std::vector<std::string> mnemonics, std::vector<std::string> values,
                     std::vector<std::string> signalNames)
    : m_name(std::move(name)), m_mnemonics(std::move(mnemonics)), m_values(std::move(values)),
      m_signals(std::move(signalNames))
{
    // Keeps names, values and bits the same length, since the lookups and Write share one index:
    // three names with two values get an empty third value, and surplus values are dropped.
    m_values.resize(m_mnemonics.size());
    m_bits.reserve(m_values.size());
    for (const auto& v : m_values)
        m_bits.push_back(normalise(v));
}

bool CMnemonic::GetValue(const std::string& bits, std::string& mnemonic) const
{
    const std::string key = stripBits(bits);
    for (std::size_t i = 0; i < m_bits.size(); ++i) {
        // Empty bits mark a value that could not be converted; such an entry is skipped. Of
        // several entries with equal bits the first wins, and 0011 matches a stored 11.
        if (!m_bits[i].empty() && m_bits[i] == key) {
            mnemonic = m_mnemonics[i];
            return true;
        }
    }
    return false;
}

// The name must match in case here. With width 8, stored bits 101 come back as 00000101; bits
// wider than the signal fail at once, without trying later entries of the same name.
bool CMnemonic::GetBits(const std::string& mnemonic, unsigned width, std::string& bits) const
{
    for (std::size_t i = 0; i < m_mnemonics.size(); ++i) {
        if (m_mnemonics[i] == mnemonic && !m_bits[i].empty()) {
            if (m_bits[i].size() > width)
                return false;
            bits = std::string(width - m_bits[i].size(), '0') + m_bits[i];
            return true;
        }
    }
    return false;
}

void CMnemonic::AddSignal(const std::string& name)
{
    if (!HasSignal(name))
        m_signals.push_back(name);
}

bool CMnemonic::HasSignal(const std::string& name) const
{
    return std::any_of(m_signals.begin(), m_signals.end(),
                       [&](const std::string& s) { return equalsNoCase(s, name); });
}

bool CMnemonic::Write(std::FILE* f) const
{
    if (!f)
        return false;
    // Every later write hangs on ok, so the first failure stops the output and is what the caller
    // gets back.
    bool ok = std::fputs(".mnemonicTable\n", f) >= 0;
    if (!m_name.empty())
        ok = ok && std::fprintf(f, "#.mnemonicName %s\n", m_name.c_str()) >= 0;
    std::string list;
    for (const auto& s : m_signals)
        list += (list.empty() ? "" : ",") + quoteField(s);
    ok = ok && std::fprintf(f, ".signalList (%s)\n", list.c_str()) >= 0;
    ok = ok && std::fputs(".Encodings\n", f) >= 0;
    // Writes the value text as it was given, not the reduced bits, so its radix prefix survives.
    for (std::size_t i = 0; i < m_mnemonics.size(); ++i)
        ok =
            ok && std::fprintf(f, "%s %s\n", mnemonicField(m_mnemonics[i]).c_str(), m_values[i].c_str()) >= 0;
    ok = ok && std::fputs(".mnemonicEnd\n", f) >= 0;
    return ok;
}

CMnemonicSet::~CMnemonicSet()
{
    Clear();
}

CMnemonic* CMnemonicSet::AddMnemonicTable(const std::vector<std::string>& mnemonics,
                                          const std::vector<std::string>& values,
                                          const std::vector<std::string>& signalNames,
                                          const std::string& name, int)
{
    std::string n = name;
    if (n.empty()) {
        // Starts after the current count and steps past names in use: with two tables, one of them
        // called table3, the result is table4. A generated name therefore never replaces a table.
        for (int k = static_cast<int>(m_tables.size()) + 1;; ++k) {
            n = "table" + std::to_string(k);
            if (!Find(n))
                break;
        }
    }
    CMnemonic table(n, mnemonics, values, signalNames);
    // Replaced in place: signals keep pointing at the table of that name.
    for (CMnemonic* t : m_tables) {
        if (equalsNoCase(t->GetName(), n)) {
            *t = std::move(table);
            return t;
        }
    }
    // Each table is allocated separately, so pointers handed out stay valid when the vector grows.
    m_tables.push_back(new CMnemonic(std::move(table)));
    return m_tables.back();
}

CMnemonic* CMnemonicSet::Find(const std::string& name) const
{
    for (CMnemonic* t : m_tables)
        if (equalsNoCase(t->GetName(), name))
            return t;
    return nullptr;
}

CMnemonic* CMnemonicSet::Get(int index) const
{
    return index >= 0 && index < GetCount() ? m_tables[static_cast<std::size_t>(index)] : nullptr;
}

void CMnemonicSet::GetMnemonicNames(std::vector<std::string>& names) const
{
    names.clear();
    for (const CMnemonic* t : m_tables)
        names.push_back(t->GetName());
}

// Pointers obtained from Find, Get or AddMnemonicTable dangle after this, so signals must drop
// theirs first.
void CMnemonicSet::Clear()
{
    for (CMnemonic* t : m_tables)
        delete t;
    m_tables.clear();
}

bool CMnemonicSet::WriteMnemonics(std::FILE* f) const
{
    // An empty set succeeds as long as there is a file; a null file fails before any table is
    // asked to write.
    bool ok = f != nullptr;
    for (const CMnemonic* t : m_tables)
        ok = ok && t->Write(f);
    return ok;
}

} // namespace NSim

// Mnemonic tables: names shown instead of the values of the signals listed.
//
// Text form (written by WriteMnemonics, read by the TOC reader and by the
// editor's signal list reader):
//     .mnemonicTable
//     #.mnemonicName NAME           (optional; a comment to other readers)
//     .signalList ("a","b<3:0>")
//     .Encodings
//     IDLE 0001                     (mnemonic, then the value)
//     .mnemonicEnd
// A value is a bit string, or a number with a radix prefix b' o' d' h'.
// A mnemonic that holds blanks or quotes, starts with # or " or reads as one
// of the keywords above is written in double quotes (quoteField); others bare.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace NSim {

class CMnemonic
{
  public:
    CMnemonic(std::string name, std::vector<std::string> mnemonics, std::vector<std::string> values,
              std::vector<std::string> signalNames);

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    // The mnemonic of a value given as bits (MSB first); false when the
    // table has none. Values compare as numbers of the signal's width.
    bool GetValue(const std::string& bits, std::string& mnemonic) const;
    // The bits of a mnemonic (width characters); false when unknown.
    bool GetBits(const std::string& mnemonic, unsigned width, std::string& bits) const;

    const std::vector<std::string>& GetMnemonics() const { return m_mnemonics; }
    const std::vector<std::string>& GetValues() const { return m_values; }
    const std::vector<std::string>& GetSignals() const { return m_signals; }
    void AddSignal(const std::string& name);
    bool HasSignal(const std::string& name) const; // ignoring case

    bool Write(std::FILE* f) const;

  private:
    std::string m_name;
    std::vector<std::string> m_mnemonics;
    std::vector<std::string> m_values;
    std::vector<std::string> m_bits; // m_values normalised, no leading zeros
    std::vector<std::string> m_signals;
};

class CMnemonicSet
{
  public:
    CMnemonicSet() = default;
    ~CMnemonicSet();
    CMnemonicSet(const CMnemonicSet&) = delete;
    CMnemonicSet& operator=(const CMnemonicSet&) = delete;

    // An empty name becomes "table<n>". A table of an existing name is replaced.
    CMnemonic* AddMnemonicTable(const std::vector<std::string>& mnemonics,
                                const std::vector<std::string>& values,
                                const std::vector<std::string>& signalNames,
                                const std::string& name = std::string(), int flags = 0);
    CMnemonic* Find(const std::string& name) const; // ignoring case
    int GetCount() const { return static_cast<int>(m_tables.size()); }
    CMnemonic* Get(int index) const;
    void GetMnemonicNames(std::vector<std::string>& names) const;
    void Clear();
    // Every table in the text form above; false on a write error.
    bool WriteMnemonics(std::FILE* f) const;

  private:
    std::vector<CMnemonic*> m_tables;
};

} // namespace NSim

// The generators of one group, by id (the state codes 1000..19999 of their
// regions), and the Tcl code strings their custom generators share.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "nsim/gen/StimGen.h"

namespace NSim {

class IExprOperandSource;
struct STclRun;
struct STclLimits;

class CStimGenSet
{
  public:
    CStimGenSet();
    ~CStimGenSet();
    CStimGenSet(const CStimGenSet&) = delete;
    CStimGenSet& operator=(const CStimGenSet&) = delete;

    // A generator of type with default parameters (cycle time = the global
    // cycle time, simulation variable 0) for the signal and its member list,
    // placed at start. Returns its id, 0 when the type is bad or the set is full.
    int addDefaultGenerator(SimTime start, int type, const std::string& signalName,
                            const std::string& memberList);
    // Takes ownership and returns the new id; 0 (ownership stays with the
    // caller) when gen is null, already in a set, or the set is full.
    int addGenerator(CStimGen* gen);
    CStimGen* getGenerator(int id) const;
    // 1 when the generator was deleted, 0 when the set has no such id.
    int deleteGenerator(int id);
    void clear();
    std::size_t size() const { return m_gens.size(); }

    // A signal of the group was renamed (names compare ignoring case): the
    // generators placed on it take the new name and member list, custom
    // generators' signal lists and trigger conditions name it anew. Scripts
    // are the user's code and stay as written. Returns the generators changed.
    int renameSignal(const std::string& oldName, const std::string& newName, const std::string& memberList);

    // Traversal in id order; getNextStimGenPtr returns null after the last.
    void startGensetTraversal();
    CStimGen* getNextStimGenPtr();

    // Tcl code strings by index (1, 2, ...). "NULL" is the text of no code and
    // is what an unknown index gives.
    const std::string& getTCLCodeString(int index) const;
    int addTCLCodeString(const std::string& text);
    int deleteTCLCodeString(int index); // 1 deleted, 0 unknown index
    void setTCLCodeStringLabel(int index, const std::string& label);
    const std::string& getTCLCodeStringLabel(int index) const;
    std::vector<int> getTCLCodeIndices() const;

    // The custom dialog's code check: compiles and dry-runs code for the
    // signals of signalList (blank separated) from start to stop at cycle,
    // after the initialization file when one is named. False with Tcl's own
    // error text and line.
    bool checkTCLCode(const std::string& code, const std::string& signalList, long start, long stop,
                      long cycle, const std::string& initFile, std::string& error) const;

    // The custom dialog's import list from a .toc file: every code string of
    // its generator section, the code as code and its label as head.
    struct SImportCode
    {
        std::string code;
        std::string head;
        std::string tail;
    };
    static bool readTocImport(const std::string& path, std::vector<SImportCode>& out, std::string& error);

    // Every generator's expand flag back to its type's default.
    void setDefaultGeneratorExpandMode();
    // Runs every custom generator's script; false with the first error,
    // prefixed by the generator's name.
    bool expandCustomGenerators(std::string& error);

    // Widths of signals named by custom generators; without a resolver a
    // name's own bus range decides (one bit when it has none).
    void setSignalWidthResolver(std::function<std::uint32_t(const std::string&)> resolver);
    std::uint32_t signalWidth(const std::string& name) const;
    // Operand signals of trigger conditions (the group); not owned.
    void setOperandSource(IExprOperandSource* source) { m_operands = source; }
    IExprOperandSource* getOperandSource() const { return m_operands; }

    // Text form inside the .toc body: every generator with every parameter
    // and every code string. read accepts what write wrote, counting lines in
    // line and stopping after its own end line; on failure error names the
    // line's problem and the set is left as before.
    bool write(std::ostream& out) const;
    bool read(std::istream& in, int& line, std::string& error);

    // One budget for all custom scripts of the document: the time they may
    // run and the size of the results they may leave, over all runs until
    // the budget is renewed (a document opened, a generator edited).
    static constexpr double kScriptSeconds = 5.0;
    static constexpr std::size_t kScriptResultBytes = 256u << 20;
    struct SScriptBudget
    {
        double seconds = kScriptSeconds, secondsLeft = kScriptSeconds;
        std::size_t bytes = kScriptResultBytes, bytesLeft = kScriptResultBytes;
        // The limits of the next run within what is left; false with the
        // reason when the budget is spent.
        bool limits(STclLimits& limits, std::string& refusal) const;
        void charge(double seconds, std::size_t resultBytes);
    };
    void renewScriptBudget(double seconds = kScriptSeconds, std::size_t resultBytes = kScriptResultBytes);
    bool scriptLimits(STclLimits& limits, std::string& refusal) const
    {
        return m_budget.limits(limits, refusal);
    }
    void chargeScript(double seconds, std::size_t resultBytes) { m_budget.charge(seconds, resultBytes); }
    const SScriptBudget& scriptBudget() const { return m_budget; }
    void setScriptBudget(const SScriptBudget& b) { m_budget = b; }
    static const char* sectionHeader(); // first line of the section, for readers that dispatch on it

  private:
    friend class CCustomStimGen;
    friend class CScriptBatch;
    // Script runs shared by the copies of a custom generator.
    std::shared_ptr<const STclRun> findCustomRun(const std::string& key) const;
    void storeCustomRun(const std::string& key, std::shared_ptr<const STclRun> run);
    void dropCustomRun(const std::string& key) { m_customRuns.erase(key); }

    struct SCode
    {
        std::string text;
        std::string label;
    };
    int freeId() const;
    std::map<int, std::unique_ptr<CStimGen>> m_gens;
    std::map<int, SCode> m_codes;
    int m_nextCode = 1;
    int m_travNext = kGenIdLast + 1; // traversal position: the next id to look at
    std::function<std::uint32_t(const std::string&)> m_widthResolver;
    IExprOperandSource* m_operands = nullptr;
    std::map<std::string, std::shared_ptr<const STclRun>> m_customRuns;
    SScriptBudget m_budget;
};

} // namespace NSim

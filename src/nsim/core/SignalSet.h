// A bundle: a signal whose value is its members' values side by side.
// Members name the set as their parent; the set does not own them (the
// group does).
#pragma once

#include <string>
#include <vector>

#include "nsim/core/Signal.h"

namespace NSim {

class SdsSignalSet : public CSignal
{
  public:
    // memberList: member names separated by blanks (or commas); a name that
    // holds blanks, commas or quotes is written in double quotes with the
    // escapes of quoteField.
    SdsSignalSet(const std::string& name, const std::string& memberList,
                 int kindFlags = eKindEditable | eKindSignalSet);
    ~SdsSignalSet() override;

    int GetSignalType() const override { return eTypeSignalSet; }

    // Joins signal to the set (1), or 0 when it is null, the set itself or
    // already a member. The signal's parent becomes this set.
    int AddToSet(CSignal* signal);
    // AddToSet at a place among the members (index clamped to their count),
    // where the member order matters, as in undoing a removal.
    int InsertInSet(CSignal* signal, int index);
    // The member's place, -1 when it is not a member.
    int MemberIndex(const CSignal* signal) const;
    // 0 when signal is not a member.
    int RemoveFromSet(CSignal* signal);
    bool IsMember(const CSignal* signal) const;
    // Whether name is one of the set's member names (exact first, then
    // ignoring case); buses match bit by bit ("d<1>" is in "d<3:0>").
    bool ClaimsName(const std::string& name) const;
    // Selects or deselects every member (nested sets too).
    void SelectMembers(bool on = true);
    // Finds the members named in the member list among the group's signals
    // and joins them; 1 when the set has at least one member or none was named.
    int CreateSet();
    int GetMemberCount() const { return static_cast<int>(m_members.size()); }
    CSignal* GetMember(int index) const;
    const std::vector<CSignal*>& GetMembers() const { return m_members; }
    const std::vector<std::string>& GetMemberNames() const { return m_memberNames; }
    // Replaces the member names (the signal list text follows); members
    // already joined stay until CreateSet or RemoveFromSet changes them.
    void SetMemberList(const std::string& memberList);
    // A member was renamed: its entry in the member names (exact first, then
    // ignoring case) and the signal list text take the new name.
    void RenameMember(const std::string& oldName, const std::string& newName);
    // Members were combined or split: the member names in oldNames give way
    // to newNames, which take the place of the first of them found (or go at
    // the end when none is listed); the signal list text follows.
    void ReplaceMemberNames(const std::vector<std::string>& oldNames,
                            const std::vector<std::string>& newNames);
    // Drops a member that is being deleted, without touching it.
    void ForgetMember(const CSignal* signal);

    // The member list text and its names: plain names stay bare, others
    // are quoted, so that the two convert into each other.
    static std::vector<std::string> SplitMemberList(const std::string& list);
    static std::string JoinMemberList(const std::vector<std::string>& names);

  private:
    std::vector<std::string> m_memberNames;
    std::vector<CSignal*> m_members;
};

} // namespace NSim

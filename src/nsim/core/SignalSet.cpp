/*
 * Keeps a signal set in two lists: the member names, which are text, and the joined signals, which
 * are pointers the set does not own. CreateSet leads from the first to the second by looking the
 * names up in the group. Joining and removing signals changes the pointers and the members' parent
 * link but leaves the names alone, while renaming and replacing change the names and the signal
 * list text but not the pointers.
 */
#include "nsim/core/SignalSet.h"

#include <algorithm>

#include "nsim/core/Group.h"
#include "nsim/util/StringUtil.h"

namespace NSim {

// A blank always ends an unquoted name, a comma only outside < > and [ ], so d<3,1> stays one name
// while a,b gives two. A double quote opens a quoted name only where a name would start.
std::vector<std::string> SdsSignalSet::SplitMemberList(const std::string& list)
{
    std::vector<std::string> out;
    std::string cur;
    int depth = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const char c = list[i];
        if (c == '"' && cur.empty()) {
            std::string name;
            std::size_t used = 0;
            if (unquoteField(std::string_view(list).substr(i), name, &used)) {
                if (!name.empty())
                    out.push_back(std::move(name));
                // The loop's own ++i adds the last step, landing on the character after the quoted
                // field.
                i += used - 1;
                continue;
            }
        }
        if (c == '<' || c == '[')
            ++depth;
        else if ((c == '>' || c == ']') && depth > 0)
            --depth;
        if ((c == ' ' || c == '\t' || (c == ',' && depth == 0))) {
            if (!cur.empty())
                out.push_back(cur);
            cur.clear();
        } else if (c != '"') {
            cur += c; // a stray quote is dropped, as older lists had them
        }
    }
    if (!cur.empty())
        out.push_back(cur);
    return out;
}

std::string SdsSignalSet::JoinMemberList(const std::vector<std::string>& names)
{
    std::string list;
    for (const auto& n : names) {
        if (n.empty())
            continue;
        // A name stays bare only if splitting it gives back that same single name; "a b" would
        // come back as two, so it is quoted.
        const std::vector<std::string> bare = SplitMemberList(n);
        const bool plain = bare.size() == 1 && bare[0] == n;
        list += (list.empty() ? "" : " ") + (plain ? n : quoteField(n));
    }
    return list;
}

SdsSignalSet::SdsSignalSet(const std::string& name, const std::string& memberList, int kindFlags)
    : CSignal(name, kindFlags | eKindSignalSet), m_memberNames(SplitMemberList(memberList))
{
    const std::string list = JoinMemberList(m_memberNames);
    SetSignalList(list.empty() ? name : list);
    std::uint32_t width = 0;
    for (const auto& m : m_memberNames) {
        std::vector<std::string> bits;
        getMemberBits(m, bits);
        // A member that yields no bits still counts as one, so members with 4 and 0 bits make a
        // width of 5.
        width += static_cast<std::uint32_t>(std::max<std::size_t>(1, bits.size()));
    }
    if (width > 0)
        SetBitWidth(width);
}

void SdsSignalSet::SetMemberList(const std::string& memberList)
{
    m_memberNames = SplitMemberList(memberList);
    const std::string list = JoinMemberList(m_memberNames);
    if (!list.empty())
        SetSignalList(list);
}

SdsSignalSet::~SdsSignalSet()
{
    // The members live on, so they must not keep a pointer to the set that is going away.
    for (CSignal* m : m_members)
        m->SetParentSet(nullptr);
}

int SdsSignalSet::AddToSet(CSignal* signal)
{
    if (!signal || signal == this || IsMember(signal))
        return 0;
    // An ancestor as a member would close a loop, and SelectMembers would then recurse without
    // end.
    for (SdsSignalSet* p = GetParentSet(); p; p = p->GetParentSet())
        if (p == signal)
            return 0; // a set never contains its own ancestor
    // Leaving the old set clears the signal's parent, so it has to happen before the parent
    // becomes this set.
    if (SdsSignalSet* old = signal->GetParentSet(); old && old != this)
        old->RemoveFromSet(signal);
    m_members.push_back(signal);
    signal->SetParentSet(this);
    return 1;
}

int SdsSignalSet::InsertInSet(CSignal* signal, int index)
{
    if (!AddToSet(signal))
        return 0;
    // AddToSet has put the signal last, so the count already includes it: with 3 earlier members,
    // index 9 becomes 3, the end.
    const long at = std::clamp<long>(index, 0, static_cast<long>(m_members.size()) - 1);
    m_members.pop_back();
    m_members.insert(m_members.begin() + at, signal);
    return 1;
}

int SdsSignalSet::MemberIndex(const CSignal* signal) const
{
    auto it = std::find(m_members.begin(), m_members.end(), signal);
    return it == m_members.end() ? -1 : static_cast<int>(it - m_members.begin());
}

// The name stays in the member names, so a later CreateSet can join the signal again.
int SdsSignalSet::RemoveFromSet(CSignal* signal)
{
    auto it = std::find(m_members.begin(), m_members.end(), signal);
    if (it == m_members.end())
        return 0;
    m_members.erase(it);
    if (signal->GetParentSet() == this)
        signal->SetParentSet(nullptr);
    return 1;
}

void SdsSignalSet::RenameMember(const std::string& oldName, const std::string& newName)
{
    auto it = std::find(m_memberNames.begin(), m_memberNames.end(), oldName);
    if (it == m_memberNames.end())
        it = std::find_if(m_memberNames.begin(), m_memberNames.end(),
                          [&](const std::string& n) { return equalsNoCase(n, oldName); });
    if (it == m_memberNames.end() || newName.empty())
        return;
    *it = newName;
    SetSignalList(JoinMemberList(m_memberNames));
}

void SdsSignalSet::ReplaceMemberNames(const std::vector<std::string>& oldNames,
                                      const std::vector<std::string>& newNames)
{
    auto listed = [&](const std::string& n) {
        for (const auto& o : oldNames)
            if (equalsNoCase(n, o))
                return true;
        return false;
    };
    std::vector<std::string> names;
    std::size_t at = std::string::npos;
    for (const auto& n : m_memberNames) {
        if (!listed(n)) {
            names.push_back(n);
            continue;
        }
        // The count of names kept so far is the place in the new list: replacing d1 and d0 in "a
        // d1 d0 b" by d keeps a and b, then inserts d at 1, giving "a d b".
        if (at == std::string::npos)
            at = names.size();
    }
    if (at == std::string::npos)
        at = names.size();
    names.insert(names.begin() + static_cast<long>(at), newNames.begin(), newNames.end());
    m_memberNames = std::move(names);
    SetSignalList(JoinMemberList(m_memberNames));
}

void SdsSignalSet::ForgetMember(const CSignal* signal)
{
    m_members.erase(std::remove(m_members.begin(), m_members.end(), signal), m_members.end());
}

bool SdsSignalSet::IsMember(const CSignal* signal) const
{
    return std::find(m_members.begin(), m_members.end(), signal) != m_members.end();
}

bool SdsSignalSet::ClaimsName(const std::string& name) const
{
    for (const auto& m : m_memberNames)
        if (m == name)
            return true;
    for (const auto& m : m_memberNames)
        if (equalsNoCase(m, name))
            return true;
    // A bit of a bus member: compare bit names.
    std::vector<std::string> wanted;
    getMemberBits(name, wanted);
    if (wanted.empty())
        return false;
    for (const auto& m : m_memberNames) {
        std::vector<std::string> bits;
        getMemberBits(m, bits);
        if (bits.size() < 2)
            continue;
        // The wanted bits must all lie in one member; bits spread over two buses do not match.
        bool all = true;
        for (const auto& w : wanted)
            all = all && std::any_of(bits.begin(), bits.end(),
                                     [&](const std::string& b) { return equalsNoCase(b, w); });
        if (all)
            return true;
    }
    return false;
}

void SdsSignalSet::SelectMembers(bool on)
{
    for (CSignal* m : m_members) {
        m->Select(on);
        // The cast rests on IsSignalSet alone, so a class that answers true must derive from
        // SdsSignalSet.
        if (m->IsSignalSet())
            static_cast<SdsSignalSet*>(m)->SelectMembers(on);
    }
}

int SdsSignalSet::CreateSet()
{
    CSdsGroup* group = GetGroup();
    if (group) {
        for (const auto& name : m_memberNames) {
            CSignal* s = group->FindSignal(name);
            if (s && s != this && !IsMember(s))
                AddToSet(s);
        }
    }
    // Names without a signal are tolerated: one found out of three still gives 1.
    return !m_members.empty() || m_memberNames.empty() ? 1 : 0;
}

CSignal* SdsSignalSet::GetMember(int index) const
{
    return index >= 0 && index < GetMemberCount() ? m_members[static_cast<std::size_t>(index)] : nullptr;
}

} // namespace NSim

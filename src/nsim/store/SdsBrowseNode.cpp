/*
 * Keeps the tree of scopes and signal names that the signal browser shows, and turns it into full
 * paths, look-ups by path and flat lists of lines. A node owns its children through unique_ptr and
 * points back to its parent with a raw pointer, so a path is built by climbing and a parent must
 * outlive its children. The tree grows through AddScope and AddSignal; GetDisplayList then runs
 * ListScopes and ListSignals, which add to one list under one limit. The state left by SetExpanded
 * steers both walks when kBrowseExpandedOnly is given.
 */
#include "nsim/store/SdsBrowseNode.h"

#include <cctype>
#include <vector>

namespace NSim {

namespace {

// Compares byte by byte. The casts matter because std::tolower is undefined for negative values,
// which a plain char past 127 may have.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The delimiter goes in only when a does not already end with it: "/" and "clk" give "/clk", while
// "/top" and "clk" give "/top/clk".
std::string Join(const std::string& a, const std::string& b)
{
    const std::string& d = SdsBrowseNode::GetScopeDelimiter();
    if (a.size() >= d.size() && a.compare(a.size() - d.size(), d.size(), d) == 0)
        return a + b;
    return a + d + b;
}

// Join in place: the walks keep one path for the whole tree.
void AppendJoined(std::string& path, const std::string& name)
{
    const std::string& d = SdsBrowseNode::GetScopeDelimiter();
    if (!(path.size() >= d.size() && path.compare(path.size() - d.size(), d.size(), d) == 0))
        path += d;
    path += name;
}

} // namespace

SdsBrowseNode::SdsBrowseNode(std::string name, SdsBrowseNode* parent)
    : m_name(std::move(name)), m_parent(parent)
{
}

SdsBrowseNode::~SdsBrowseNode()
{
    // Iterative: a dump may nest scopes deeper than the stack allows.
    std::vector<std::unique_ptr<SdsBrowseNode>> doomed = std::move(m_scopes);
    while (!doomed.empty()) {
        std::unique_ptr<SdsBrowseNode> n = std::move(doomed.back());
        doomed.pop_back();
        // Once its children are moved out, n dies at the end of this pass with an empty list, so
        // its own destructor has nothing left to descend into.
        for (auto& c : n->m_scopes)
            doomed.push_back(std::move(c));
        n->m_scopes.clear();
    }
}

const std::string& SdsBrowseNode::GetScopeDelimiter()
{
    static const std::string delimiter = "/";
    return delimiter;
}

std::string SdsBrowseNode::GetFullPath() const
{
    if (!m_parent)
        return GetScopeDelimiter();
    // The climb gathers nodes from this one upwards, so they are joined in reverse. The root ends
    // the climb and adds no name, since the path already starts with the delimiter.
    std::vector<const SdsBrowseNode*> chain;
    for (const SdsBrowseNode* n = this; n->m_parent; n = n->m_parent)
        chain.push_back(n);
    std::string path = GetScopeDelimiter();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        AppendJoined(path, (*it)->m_name);
    return path;
}

void SdsBrowseNode::SetExpanded(int expand, int collapse)
{
    // When both arguments are nonzero expand wins, and when both are zero nothing changes. Opening
    // touches this node alone.
    if (expand) {
        m_expanded = true;
        return;
    }
    if (collapse) {
        std::vector<SdsBrowseNode*> todo{this};
        while (!todo.empty()) {
            SdsBrowseNode* n = todo.back();
            todo.pop_back();
            n->m_expanded = false;
            for (auto& c : n->m_scopes)
                todo.push_back(c.get());
        }
    }
}

// Walks down one level per path part. From the root, "/top/CPU/" loses its leading and trailing
// delimiter, then "top" is matched among the children and "CPU" among those of top, where anyCase
// may settle for "cpu". The result points into the tree, which keeps ownership.
SdsBrowseNode* SdsBrowseNode::FindNode(std::string_view path, int ignoreTrailing, int anyCase)
{
    const std::string& d = GetScopeDelimiter();
    // The root may be named by its own name (the delimiter) or by nothing.
    if (path.empty() || path == d || path == m_name)
        return this;
    if (path.substr(0, d.size()) == d)
        path.remove_prefix(d.size());
    if (ignoreTrailing) {
        while (path.size() >= d.size() && path.substr(path.size() - d.size()) == d)
            path.remove_suffix(d.size());
    }
    SdsBrowseNode* node = this;
    while (!path.empty()) {
        const std::size_t cut = path.find(d);
        const std::string_view part = path.substr(0, cut);
        SdsBrowseNode* found = nullptr;
        for (auto& s : node->m_scopes)
            if (s->m_name == part) {
                found = s.get();
                break;
            }
        // AddScope tells names apart by case, so "CPU" and "cpu" may be siblings. Trying the exact
        // name over the whole level first keeps both reachable; otherwise the first declared match
        // is taken.
        if (!found && anyCase)
            for (auto& s : node->m_scopes)
                if (EqualNoCase(s->m_name, part)) {
                    found = s.get();
                    break;
                }
        if (!found)
            return nullptr;
        node = found;
        if (cut == std::string_view::npos)
            break;
        path.remove_prefix(cut + d.size());
        // Only a path that ended in a delimiter is empty here, such as "top/" after "top" was
        // found.
        if (path.empty() && !ignoreTrailing)
            return nullptr;
    }
    return node;
}

std::size_t SdsBrowseNode::GetDisplayList(std::vector<std::string>& list, const std::string& prefix,
                                          int flags, std::size_t maximum) const
{
    // Scope lines come before signal lines. Both walks stop on list.size(), so what the scopes use
    // up is no longer there for the signals.
    std::size_t added = 0;
    if (flags & kBrowseScopes)
        ListScopes(list, prefix, flags, maximum, 0, added);
    if (flags & kBrowseSignals)
        ListSignals(list, prefix, m_name, flags, maximum, added);
    return added;
}

// Both walks are depth first in declaration order, with an explicit stack
// and one running path (a dump may nest scopes deeper than the call stack).
void SdsBrowseNode::ListScopes(std::vector<std::string>& list, const std::string& prefix, int flags,
                               std::size_t maximum, int depth, std::size_t& added) const
{
    struct SFrame
    {
        const SdsBrowseNode* node;
        std::size_t next;    // the next child to visit
        std::size_t pathLen; // the running path's length at this node
    };
    std::string path = GetFullPath();
    std::vector<SFrame> stack;
    // Adds the line for n, whose full path must already be in path, and pushes its frame. False
    // means the list is full and ends the whole walk.
    auto visit = [&](const SdsBrowseNode* n, int level) {
        if (list.size() >= maximum)
            return false;
        if (flags & kBrowseTreeLines) {
            const char mark = n->m_scopes.empty() ? ' ' : (n->m_expanded ? '-' : '+');
            list.push_back(prefix + std::string(static_cast<std::size_t>(level) * 2, ' ') + mark + ' ' +
                           path);
        } else {
            list.push_back(prefix + path);
        }
        ++added;
        const bool descend = !((flags & kBrowseExpandedOnly) && !n->m_expanded) &&
                             !((flags & kBrowseDirectOnly) && level - depth >= 1);
        // A node that must not be entered starts with next past its last child, so the loop pops
        // it at once.
        stack.push_back({n, descend ? 0 : n->m_scopes.size(), path.size()});
        return true;
    };
    if (!visit(this, depth))
        return;
    while (!stack.empty()) {
        // The reference f may dangle as soon as visit pushes a frame, so it is used only before
        // that call and fetched anew on each pass.
        SFrame& f = stack.back();
        if (f.next >= f.node->m_scopes.size()) {
            stack.pop_back();
            continue;
        }
        const SdsBrowseNode* child = f.node->m_scopes[f.next++].get();
        // Cuts off what an earlier sibling's subtree left behind: after "/top/cpu/alu", the next
        // child of top starts again from "/top".
        path.resize(f.pathLen);
        AppendJoined(path, child->m_name);
        // The stack holds the child's ancestors from the start node down, so its size is the
        // child's level: 1 for a direct child, 2 for a grandchild.
        if (!visit(child, depth + static_cast<int>(stack.size())))
            return;
    }
}

void SdsBrowseNode::ListSignals(std::vector<std::string>& list, const std::string& prefix,
                                const std::string& start, int flags, std::size_t maximum,
                                std::size_t& added) const
{
    struct SFrame
    {
        const SdsBrowseNode* node;
        std::size_t next;
        std::size_t pathLen;
    };
    std::string path = start;
    std::vector<SFrame> stack;
    // A node's own signals are listed before those of its sub-scopes, because they are added
    // before its frame is pushed.
    auto visit = [&](const SdsBrowseNode* n) {
        for (const auto& leaf : n->m_signals) {
            if (list.size() >= maximum)
                return false;
            list.push_back(prefix + ((flags & kBrowseLeafNames) ? leaf : Join(path, leaf)));
            ++added;
        }
        stack.push_back({n, (flags & kBrowseDirectOnly) ? n->m_scopes.size() : 0, path.size()});
        return true;
    };
    if (!visit(this))
        return;
    while (!stack.empty()) {
        SFrame& f = stack.back();
        if (f.next >= f.node->m_scopes.size()) {
            stack.pop_back();
            continue;
        }
        const SdsBrowseNode* child = f.node->m_scopes[f.next++].get();
        // Only children are tested, so the start node lists its own signals even while collapsed.
        // A skipped child hides its whole subtree.
        if ((flags & kBrowseExpandedOnly) && !child->m_expanded)
            continue;
        path.resize(f.pathLen);
        AppendJoined(path, child->m_name);
        if (!visit(child))
            return;
    }
}

// The returned pointer stays good while more scopes are added, since the vector holds unique_ptrs
// and growing it does not move the nodes.
SdsBrowseNode* SdsBrowseNode::AddScope(std::string name)
{
    for (auto& s : m_scopes)
        if (s->m_name == name)
            return s.get();
    m_scopes.push_back(std::make_unique<SdsBrowseNode>(std::move(name), this));
    return m_scopes.back().get();
}

void SdsBrowseNode::AddSignal(std::string leafName)
{
    m_signals.push_back(std::move(leafName));
}

} // namespace NSim

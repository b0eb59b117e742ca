#include "nsim/store/SdsBrowseNode.h"

#include <cctype>

namespace NSim {

namespace {

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Join(const std::string& a, const std::string& b)
{
    const std::string& d = SdsBrowseNode::GetScopeDelimiter();
    if (a.size() >= d.size() && a.compare(a.size() - d.size(), d.size(), d) == 0)
        return a + b;
    return a + d + b;
}

} // namespace

SdsBrowseNode::SdsBrowseNode(std::string name, SdsBrowseNode* parent)
    : m_name(std::move(name)), m_parent(parent)
{
}

SdsBrowseNode::~SdsBrowseNode() = default;

const std::string& SdsBrowseNode::GetScopeDelimiter()
{
    static const std::string delimiter = "/";
    return delimiter;
}

std::string SdsBrowseNode::GetFullPath() const
{
    if (!m_parent)
        return GetScopeDelimiter();
    return Join(m_parent->GetFullPath(), m_name);
}

void SdsBrowseNode::SetExpanded(int expand, int collapse)
{
    if (expand) {
        m_expanded = true;
        return;
    }
    if (collapse) {
        m_expanded = false;
        for (auto& s : m_scopes)
            s->SetExpanded(0, 1);
    }
}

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
        if (path.empty() && !ignoreTrailing)
            return nullptr;
    }
    return node;
}

std::size_t SdsBrowseNode::GetDisplayList(std::vector<std::string>& list, const std::string& prefix,
                                          int flags, std::size_t maximum) const
{
    std::size_t added = 0;
    if (flags & kBrowseScopes)
        ListScopes(list, prefix, flags, maximum, 0, added);
    if (flags & kBrowseSignals)
        ListSignals(list, prefix, m_name, flags, maximum, added);
    return added;
}

void SdsBrowseNode::ListScopes(std::vector<std::string>& list, const std::string& prefix, int flags,
                               std::size_t maximum, int depth, std::size_t& added) const
{
    if (list.size() >= maximum)
        return;
    if (flags & kBrowseTreeLines) {
        const char mark = m_scopes.empty() ? ' ' : (m_expanded ? '-' : '+');
        list.push_back(prefix + std::string(static_cast<std::size_t>(depth) * 2, ' ') + mark + ' ' +
                       GetFullPath());
    } else {
        list.push_back(prefix + GetFullPath());
    }
    ++added;
    if ((flags & kBrowseExpandedOnly) && !m_expanded)
        return;
    if ((flags & kBrowseDirectOnly) && depth >= 1)
        return;
    for (const auto& s : m_scopes)
        s->ListScopes(list, prefix, flags, maximum, depth + 1, added);
}

void SdsBrowseNode::ListSignals(std::vector<std::string>& list, const std::string& prefix,
                                const std::string& path, int flags, std::size_t maximum,
                                std::size_t& added) const
{
    for (const auto& n : m_signals) {
        if (list.size() >= maximum)
            return;
        list.push_back(prefix + ((flags & kBrowseLeafNames) ? n : Join(path, n)));
        ++added;
    }
    if (flags & kBrowseDirectOnly)
        return;
    for (const auto& s : m_scopes) {
        if ((flags & kBrowseExpandedOnly) && !s->m_expanded)
            continue;
        s->ListSignals(list, prefix, Join(path, s->m_name), flags, maximum, added);
    }
}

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

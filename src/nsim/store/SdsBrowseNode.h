// Browse tree of one result file: scopes hold sub-scopes and signal names in
// declaration order. The signal browser walks it; it owns no signal data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace NSim {

// Flags of SdsBrowseNode::GetDisplayList (they combine):
enum : int
{
    kBrowseScopes = 1,       // list scopes below the node
    kBrowseSignals = 2,      // list signal names
    kBrowseExpandedOnly = 4, // descend only into expanded scopes
    kBrowseAllLevels = 8,    // descend into every scope (the default unless 4 or 16)
    kBrowseDirectOnly = 16,  // only the node's own children
    kBrowseTreeLines = 32,   // scope lines as "<indent><+|-| > <full path>"
    kBrowseLeafNames = 64,   // signal names without any path
};

class SdsBrowseNode
{
  public:
    explicit SdsBrowseNode(std::string name, SdsBrowseNode* parent = nullptr);
    ~SdsBrowseNode();
    SdsBrowseNode(const SdsBrowseNode&) = delete;
    SdsBrowseNode& operator=(const SdsBrowseNode&) = delete;

    // The delimiter between hierarchy levels of result signal names: "/".
    static const std::string& GetScopeDelimiter();

    const std::string& GetName() const { return m_name; }
    // "/top/cpu"; the root's full path is the delimiter itself.
    std::string GetFullPath() const;
    SdsBrowseNode* GetParent() const { return m_parent; }
    std::size_t GetScopeCount() const { return m_scopes.size(); }
    SdsBrowseNode* GetScope(std::size_t i) const { return m_scopes[i].get(); }
    const std::vector<std::string>& GetSignals() const { return m_signals; } // leaf names

    bool IsExpanded() const { return m_expanded; }
    // expand opens this node; collapse closes it and every node below it.
    void SetExpanded(int expand, int collapse);

    // Finds the node of path ("/top/cpu", "top/cpu", "/" or "" for this node;
    // paths are relative to this node, a leading delimiter allowed).
    // ignoreTrailing: a trailing delimiter is ignored. anyCase: when no exact
    // match exists at a level, a match ignoring case is taken. Null if none.
    SdsBrowseNode* FindNode(std::string_view path, int ignoreTrailing = 1, int anyCase = 1);

    // Adds prefix + text for what flags select, at most maximum entries in
    // all (list's own entries count). Signal names are, unless
    // kBrowseLeafNames, the path from this node's name down ("cpu/alu/a") —
    // the root's name being the delimiter, from the root they are full names.
    // Scope lines with kBrowseTreeLines are indented two blanks a level and
    // marked '+' (collapsed with sub-scopes), '-' (expanded) or ' ' (none);
    // without it a scope line is its full path. Returns the entries added.
    std::size_t GetDisplayList(std::vector<std::string>& list, const std::string& prefix, int flags,
                               std::size_t maximum) const;

    // Building (the readers).
    SdsBrowseNode* AddScope(std::string name); // the existing child of that name if any
    void AddSignal(std::string leafName);

  private:
    void ListScopes(std::vector<std::string>& list, const std::string& prefix, int flags, std::size_t maximum,
                    int depth, std::size_t& added) const;
    void ListSignals(std::vector<std::string>& list, const std::string& prefix, const std::string& path,
                     int flags, std::size_t maximum, std::size_t& added) const;

    std::string m_name;
    SdsBrowseNode* m_parent;
    bool m_expanded = false;
    std::vector<std::unique_ptr<SdsBrowseNode>> m_scopes;
    std::vector<std::string> m_signals;
};

} // namespace NSim

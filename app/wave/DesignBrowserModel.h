#pragma once
// Tree model over the browse trees of connected result files: files at the
// top, then scopes, then signals. Lazy: a scope's child scopes get nodes
// only when the view fetches them (on expansion), and signals never get a
// node at all; a signal's row is an index into its scope's leaf names. So a
// dump of 100 000 signals costs memory for the scopes a person opened.
#include <QAbstractItemModel>
#include <QIcon>
#include <QModelIndexList>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace NSim {
class CSdsFile;
class SdsBrowseNode;
struct SdsVariable;
} // namespace NSim

class CDesignBrowserModel : public QAbstractItemModel
{
    Q_OBJECT
  public:
    enum Column : int
    {
        NameColumn = 0,
        TypeColumn = 1,
        ColumnCount = 2
    };
    enum Role : int
    {
        PathRole = Qt::UserRole + 1, // QString: scope path or the signal's full name
        KindRole,                    // int: NodeKind
    };
    enum NodeKind : int
    {
        FileNode = 0,
        ScopeNode = 1,
        SignalNode = 2
    };

    explicit CDesignBrowserModel(QObject* parent = nullptr);
    ~CDesignBrowserModel() override;

    // The files must stay alive until the next setFiles; the filter stays.
    void setFiles(const std::vector<const NSim::CSdsFile*>& files);
    const std::vector<const NSim::CSdsFile*>& files() const { return m_files; }

    // Blank-separated wildcard patterns (* and ?), case-insensitive, matched
    // against signal leaf names; a pattern without a wildcard matches
    // anywhere in the name. Empty shows everything. Returns the signals
    // that match (all signals when empty).
    std::size_t setFilter(const QString& patterns);
    const QString& filter() const { return m_filterText; }
    bool filtering() const { return !m_patterns.empty(); }
    std::size_t signalCount() const { return m_signalCount; }
    std::size_t matchCount() const { return filtering() ? m_matchCount : m_signalCount; }

    // Nodes made so far (the invisible root, files and fetched scopes).
    std::size_t nodeCount() const { return m_nodeCount; }

    NodeKind kindOf(const QModelIndex& index) const;
    // Full signal names for indexes: a signal itself, a file or scope its
    // own signals that the filter shows (not those of sub-scopes); in the
    // order given, each once.
    // With withSubScopes a file or scope gives every shown signal below it,
    // without making nodes for the scopes on the way.
    std::vector<std::string> signalPaths(const QModelIndexList& indexes, bool withSubScopes = false) const;
    // indexes sorted into the order the tree shows them.
    static QModelIndexList inTreeOrder(const QModelIndexList& indexes);
    // The variable of a signal row, null for other rows.
    const NSim::SdsVariable* variableOf(const QModelIndex& index) const;
    // Index of a scope path ("/top/cpu") or signal name in file fileIndex,
    // fetching scopes on the way; invalid when the filter hides it.
    QModelIndex find(int fileIndex, const QString& path);
    // Scopes that hold a match of the filter (all of them when it is empty).
    bool holdsMatches(const QModelIndex& index) const;

    // Whether wildcard pattern (lower case) matches text ignoring case.
    static bool wildcardMatch(std::string_view pattern, std::string_view text);
    // The filter's rules, for others that choose signals the same way: the
    // patterns of a filter text, and whether a leaf name (with or without
    // its bus range) matches one of them.
    static std::vector<std::string> filterPatterns(const QString& text);
    static bool leafMatches(const std::vector<std::string>& patterns, std::string_view leaf);

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

  private:
    struct Node;
    // What the filter keeps of one scope: matching leaves and the child
    // scopes that hold a match somewhere below.
    struct Kept
    {
        std::vector<std::uint32_t> leaves;
        std::vector<const NSim::SdsBrowseNode*> scopes;
    };

    Node* nodeOf(const QModelIndex& index) const; // the node an index stands for (null for signals)
    Node* containerOf(const QModelIndex& index) const { return static_cast<Node*>(index.internalPointer()); }
    const Kept* kept(const Node* node) const;
    std::size_t visibleScopeCount(const Node* node) const;
    std::size_t visibleSignalCount(const Node* node) const;
    const NSim::SdsBrowseNode* visibleScope(const Node* node, std::size_t i) const;
    std::uint32_t visibleSignal(const Node* node, std::size_t i) const;
    std::string signalName(const Node* node, std::uint32_t leaf) const;
    QModelIndex indexOfNode(const Node* node, int column = 0) const;
    void collectBelow(int file, const NSim::SdsBrowseNode* scope, std::vector<std::string>& out) const;
    bool matches(const std::string& leaf) const;
    bool keep(const NSim::SdsBrowseNode* scope, std::unordered_map<const NSim::SdsBrowseNode*, Kept>& out);
    void rebuild();

    std::vector<const NSim::CSdsFile*> m_files;
    std::unique_ptr<Node> m_root;
    std::size_t m_nodeCount = 0;
    std::size_t m_signalCount = 0;
    std::size_t m_matchCount = 0;
    QString m_filterText;
    std::vector<std::string> m_patterns;
    // Per file: the filter's result by scope; scopes without a match are absent.
    std::vector<std::unordered_map<const NSim::SdsBrowseNode*, Kept>> m_kept;
    QIcon m_fileIcon, m_scopeIcon, m_bitIcon, m_busIcon, m_realIcon, m_eventIcon;
};

/*
 * Shows the scopes and signals of several result files as one tree that is built level by level
 * and can be narrowed by wildcard patterns. setFiles and setFilter both reset the model through
 * rebuild, which makes a node per file and, under a filter, records what each file keeps.
 * fetchMore later adds the scope nodes of one level. Signals get no node: they are the rows behind
 * the scopes, found again from row number and container. An index points to the node of its
 * container, so indexes from before a reset must not be used.
 */
#include "wave/DesignBrowserModel.h"

#include "nhdl/DnDTarget.h"
#include "nsim/store/SdsBrowseNode.h"
#include "nsim/store/SdsFile.h"

#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegularExpression>

#include <algorithm>
#include <cctype>
#include <functional>
#include <unordered_set>

using NSim::SdsBrowseNode;

// A file or scope row, or the hidden root. A parent owns its children, and model indexes hold the
// address of the parent, so a node must stay where it was created; copying is therefore ruled out.
struct CDesignBrowserModel::Node
{
    Node* parent = nullptr;
    // Equals the position in the parent's scopes vector, which nodeOf and indexOfNode rely on to
    // get from one to the other.
    int row = 0;   // row under parent
    int file = -1; // index into m_files (-1 for the root)
    NodeKind kind = FileNode;
    // Belongs to the result file, not to the node; null for the root, so code that reads it has to
    // deal with the root first.
    const SdsBrowseNode* scope = nullptr;
    // Until this is set rowCount reports no rows, even where hasChildren says there are some.
    bool fetched = false;
    std::vector<std::unique_ptr<Node>> scopes; // fetched child scopes, in row order

    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    // Iterative: a fetched path may be deeper than the stack allows.
    ~Node()
    {
        std::vector<std::unique_ptr<Node>> doomed = std::move(scopes);
        while (!doomed.empty()) {
            std::unique_ptr<Node> n = std::move(doomed.back());
            doomed.pop_back();
            // The children move to the list before their parent is destroyed, so its own
            // destructor finds nothing left and the nesting never grows.
            for (auto& c : n->scopes)
                doomed.push_back(std::move(c));
            n->scopes.clear();
        }
    }
};

namespace {

constexpr int kIconSize = 16;

// Gives the drawing function a transparent 16 by 16 pixmap, so the coordinates used by the callers
// are pixels of that square.
QIcon drawIcon(const std::function<void(QPainter&)>& draw)
{
    QPixmap pm(kIconSize, kIconSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return QIcon(pm);
}

char lower(char c)
{
    // tolower is undefined for negative values other than EOF, which a plain char above 127 may
    // be; hence the step through unsigned char.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::string joinPath(const std::string& scope, const std::string& leaf)
{
    // Avoids a doubled slash below a root path: "/" and "clk" give "/clk", while "/tb" and "clk"
    // give "/tb/clk".
    if (!scope.empty() && scope.back() == '/')
        return scope + leaf;
    return scope + "/" + leaf;
}

// The name without its bus range: "data<3:0>" -> "data".
std::string_view baseName(std::string_view leaf)
{
    const std::size_t lt = leaf.find('<');
    // A name that starts with the bracket is kept whole, as cutting it there would leave nothing.
    return lt == std::string_view::npos || lt == 0 ? leaf : leaf.substr(0, lt);
}

// "VCD (ps)": the kind of file and the resolution its times are counted in.
QString fileTypeText(const NSim::CSdsFile& file)
{
    static const char* const kinds[] = {"", "WAV", "TRC", "VCD", "VAN", "VEC"};
    const int type = file.GetFileType();
    // The type number is the position in the table; 0 and numbers outside the table read "data".
    const QString kind = type > 0 && type < 6 ? QString::fromLatin1(kinds[type]) : QStringLiteral("data");
    return QStringLiteral("%1 (%2)").arg(kind, QString::fromStdString(file.GetResolution()).trimmed());
}

} // namespace

// Draws the icons once for the life of the model; QPixmap needs a running QGuiApplication. The
// closing rebuild creates the root, which the other methods expect to exist even with no files.
CDesignBrowserModel::CDesignBrowserModel(QObject* parent) : QAbstractItemModel(parent)
{
    m_fileIcon = drawIcon([](QPainter& p) {
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(QColor(250, 250, 250));
        QPolygonF page({{3.5, 1.5}, {10.5, 1.5}, {13.5, 4.5}, {13.5, 14.5}, {3.5, 14.5}});
        p.drawPolygon(page);
        p.setPen(QPen(QColor(40, 120, 60), 1.2));
        p.drawPolyline(QPolygonF({{5, 11}, {7, 11}, {7, 7}, {9, 7}, {9, 11}, {12, 11}}));
    });
    m_scopeIcon = drawIcon([](QPainter& p) {
        p.setPen(QPen(QColor(30, 70, 150), 1.2));
        p.setBrush(QColor(200, 215, 245));
        p.drawRect(QRectF(2.5, 3.5, 11, 9));
        p.setPen(QPen(QColor(30, 70, 150), 1));
        for (double y : {6.0, 9.5}) {
            p.drawLine(QPointF(0.5, y), QPointF(2.5, y));
            p.drawLine(QPointF(13.5, y), QPointF(15.5, y));
        }
    });
    m_bitIcon = drawIcon([](QPainter& p) {
        p.setPen(QPen(QColor(0, 140, 60), 1.6));
        p.drawPolyline(QPolygonF({{1, 12}, {5, 12}, {5, 4}, {10, 4}, {10, 12}, {15, 12}}));
    });
    m_busIcon = drawIcon([](QPainter& p) {
        p.setPen(QPen(QColor(0, 120, 140), 1.3));
        p.setBrush(QColor(190, 235, 240));
        p.drawPolygon(QPolygonF({{1, 8}, {4, 4}, {12, 4}, {15, 8}, {12, 12}, {4, 12}}));
    });
    m_realIcon = drawIcon([](QPainter& p) {
        p.setPen(QPen(QColor(200, 110, 0), 1.6));
        QPainterPath wave(QPointF(1, 8));
        wave.cubicTo(QPointF(4, 1), QPointF(5, 1), QPointF(8, 8));
        wave.cubicTo(QPointF(11, 15), QPointF(12, 15), QPointF(15, 8));
        p.drawPath(wave);
    });
    m_eventIcon = drawIcon([](QPainter& p) {
        p.setPen(QPen(QColor(160, 40, 140), 1.2));
        p.setBrush(QColor(235, 190, 230));
        p.drawPolygon(QPolygonF({{9, 1}, {4, 9}, {8, 9}, {7, 15}, {12, 6}, {8, 6}}));
    });
    rebuild();
}

CDesignBrowserModel::~CDesignBrowserModel() = default;

// Null files and files without a signal tree are left out, so file numbers count the accepted
// ones: from a, null, b the file b gets number 1. The current filter stays in force and is applied
// to the new files.
void CDesignBrowserModel::setFiles(const std::vector<const NSim::CSdsFile*>& files)
{
    beginResetModel();
    m_files.clear();
    for (const NSim::CSdsFile* f : files)
        if (f && f->GetSignalTree())
            m_files.push_back(f);
    m_signalCount = 0;
    for (const NSim::CSdsFile* f : m_files)
        m_signalCount += f->GetVariableCount();
    rebuild();
    endResetModel();
}

// Returns the number of matching signals over all files. The patterns have to be in place before
// rebuild, which searches with them.
std::size_t CDesignBrowserModel::setFilter(const QString& patterns)
{
    beginResetModel();
    m_filterText = patterns;
    m_patterns = filterPatterns(patterns);
    rebuild();
    endResetModel();
    return matchCount();
}

// Throws away the old nodes, so apart from the constructor it must run between beginResetModel and
// endResetModel; views would otherwise hold indexes into deleted nodes.
void CDesignBrowserModel::rebuild()
{
    m_root = std::make_unique<Node>();
    m_root->fetched = true;
    m_nodeCount = 1;
    // One map per file, at the same position as in m_files; the maps stay empty while there is no
    // filter.
    m_kept.assign(m_files.size(), {});
    m_matchCount = 0;
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        // The result of keep is not used: a file without a match still gets its row, just with no
        // children.
        if (filtering())
            keep(m_files[i]->GetSignalTree(), m_kept[i]);
        auto n = std::make_unique<Node>();
        n->parent = m_root.get();
        n->row = static_cast<int>(i);
        n->file = static_cast<int>(i);
        n->kind = FileNode;
        n->scope = m_files[i]->GetSignalTree();
        m_root->scopes.push_back(std::move(n));
        ++m_nodeCount;
    }
}

// Splits at white space and lowers the case, which wildcardMatch requires. "CLK data*" becomes
// "*clk*" and "data*": the first is found anywhere in a name, the second just at its start. Blank
// text gives no patterns.
std::vector<std::string> CDesignBrowserModel::filterPatterns(const QString& text)
{
    std::vector<std::string> out;
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        std::string p = word.toLower().toStdString();
        // A bare word matches anywhere in the name, as a search box does.
        if (p.find_first_of("*?") == std::string::npos)
            p = "*" + p + "*";
        out.push_back(std::move(p));
    }
    return out;
}

// One matching pattern is enough. The name is tried whole and then without its bus range, so
// "*data" finds "data<3:0>" although the full name does not end in "data". With no patterns
// nothing matches.
bool CDesignBrowserModel::leafMatches(const std::vector<std::string>& patterns, std::string_view leaf)
{
    const std::string_view base = baseName(leaf);
    for (const std::string& p : patterns)
        if (wildcardMatch(p, leaf) || (base.size() != leaf.size() && wildcardMatch(p, base)))
            return true;
    return false;
}

bool CDesignBrowserModel::matches(const std::string& leaf) const
{
    return leafMatches(m_patterns, leaf);
}

// Fills out with the kept scopes, each with the positions of its matching signals and its kept
// sub-scopes in their original order. Say /top has sub-scopes u1 with signal data and u2 with rst:
// the pattern "*data*" gives u1 the leaf 0 and top the sub-scope u1, while u2 gets no entry.
// Returns whether top itself was kept.
bool CDesignBrowserModel::keep(const SdsBrowseNode* top, std::unordered_map<const SdsBrowseNode*, Kept>& out)
{
    // Post-order with an explicit stack: a scope is kept when it holds a match
    // or a kept sub-scope; dumps may nest deeper than the call stack.
    struct SFrame
    {
        const SdsBrowseNode* scope;
        // Number of the next sub-scope to enter; the frame is finished once this reaches the scope
        // count.
        std::size_t next;
        Kept k;
    };
    std::vector<SFrame> stack;
    const auto enter = [&](const SdsBrowseNode* scope) {
        SFrame f{scope, 0, {}};
        const std::vector<std::string>& leaves = scope->GetSignals();
        for (std::size_t i = 0; i < leaves.size(); ++i)
            if (matches(leaves[i]))
                f.k.leaves.push_back(static_cast<std::uint32_t>(i));
        m_matchCount += f.k.leaves.size();
        stack.push_back(std::move(f));
    };
    enter(top);
    bool result = false;
    while (!stack.empty()) {
        SFrame& f = stack.back();
        if (f.next < f.scope->GetScopeCount()) {
            // The counter has to advance before enter, whose push_back may move the stack and
            // leave f dangling.
            const SdsBrowseNode* child = f.scope->GetScope(f.next++);
            enter(child);
            continue;
        }
        // Taken off the stack first, so that back() is now the parent, which is told about a kept
        // child.
        SFrame done = std::move(stack.back());
        stack.pop_back();
        const bool held = !done.k.leaves.empty() || !done.k.scopes.empty();
        if (stack.empty())
            result = held;
        else if (held)
            stack.back().k.scopes.push_back(done.scope);
        // Comes last because it moves the lists away, after held has been worked out from them.
        if (held)
            out.emplace(done.scope, std::move(done.k));
    }
    return result;
}

// The pattern must already be in lower case; the text is lowered here. For "*ta" and "data" the
// star first takes nothing, then "d", then "da", after which "ta" fits the rest. An empty pattern
// fits just an empty text.
bool CDesignBrowserModel::wildcardMatch(std::string_view pattern, std::string_view text)
{
    // Greedy matching with one backtrack point: linear for the usual patterns.
    std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == lower(text[t]))) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // Notes the star and where it began, and lets it match nothing at first.
            star = p++;
            resume = t;
        } else if (star != std::string_view::npos) {
            // A mismatch behind a star: the star takes one more character and the rest of the
            // pattern starts over. Earlier stars need no second try, since the latest one can
            // absorb whatever they could.
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    // The text is used up; stars can still match nothing, but any other pattern character left
    // over means no match.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// --- structure -------------------------------------------------------------------

const CDesignBrowserModel::Kept* CDesignBrowserModel::kept(const Node* node) const
{
    // The root has file number -1, which must not be used to index m_kept. Null therefore stands
    // for no filter, the root, or a scope without a match, and callers check filtering() to tell
    // them apart.
    if (!filtering() || node->file < 0)
        return nullptr;
    const auto& map = m_kept[static_cast<std::size_t>(node->file)];
    const auto it = map.find(node->scope);
    return it == map.end() ? nullptr : &it->second;
}

// Not for the root, whose scope is null; rowCount, hasChildren and fetchMore deal with the root
// before they get here.
std::size_t CDesignBrowserModel::visibleScopeCount(const Node* node) const
{
    if (!filtering())
        return node->scope->GetScopeCount();
    const Kept* k = kept(node);
    return k ? k->scopes.size() : 0;
}

std::size_t CDesignBrowserModel::visibleSignalCount(const Node* node) const
{
    if (!filtering())
        return node->scope->GetSignals().size();
    const Kept* k = kept(node);
    return k ? k->leaves.size() : 0;
}

// The position must be below visibleScopeCount, which also guarantees that kept gives an entry
// under a filter.
const SdsBrowseNode* CDesignBrowserModel::visibleScope(const Node* node, std::size_t i) const
{
    return filtering() ? kept(node)->scopes[i] : node->scope->GetScope(i);
}

// Turns a position among the shown signals into one in GetSignals. If the filter kept the leaves 2
// and 5, position 0 gives 2 and position 1 gives 5.
std::uint32_t CDesignBrowserModel::visibleSignal(const Node* node, std::size_t i) const
{
    return filtering() ? kept(node)->leaves[i] : static_cast<std::uint32_t>(i);
}

// Expects the position in GetSignals, so a row has to go through visibleSignal first.
std::string CDesignBrowserModel::signalName(const Node* node, std::uint32_t leaf) const
{
    return joinPath(node->scope->GetFullPath(), node->scope->GetSignals()[leaf]);
}

// Null means the index is a signal, and much of the model tells signals apart this way. With two
// sub-scopes and three signals, rows 0 and 1 give nodes and rows 2 to 4 give null. An invalid
// index stands for the root.
CDesignBrowserModel::Node* CDesignBrowserModel::nodeOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return m_root.get();
    Node* c = containerOf(index);
    const auto row = static_cast<std::size_t>(index.row());
    return row < c->scopes.size() ? c->scopes[row].get() : nullptr;
}

QModelIndex CDesignBrowserModel::indexOfNode(const Node* node, int column) const
{
    if (!node || node == m_root.get())
        return {};
    // Stores the parent rather than the node itself, because a signal has no node of its own to
    // point to.
    return createIndex(node->row, column, node->parent);
}

QModelIndex CDesignBrowserModel::index(int row, int column, const QModelIndex& parent) const
{
    // The check against rowCount also rules out rows not fetched yet and rows below a signal, so
    // nodeOf(parent) is not null on the next line.
    if (row < 0 || column < 0 || column >= ColumnCount || row >= rowCount(parent))
        return {};
    return createIndex(row, column, nodeOf(parent));
}

QModelIndex CDesignBrowserModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    // The container is the parent node itself. For a file row it is the root, which indexOfNode
    // turns into an invalid index, as Qt expects for top-level rows.
    return indexOfNode(containerOf(child));
}

int CDesignBrowserModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention just the first column has children.
    if (parent.column() > 0)
        return 0;
    const Node* n = nodeOf(parent);
    if (!n || !n->fetched)
        return 0;
    if (n == m_root.get())
        return static_cast<int>(n->scopes.size());
    // Scopes take the first rows and signals the ones after them; each conversion between row and
    // signal depends on this order.
    return static_cast<int>(n->scopes.size() + visibleSignalCount(n));
}

int CDesignBrowserModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

// Looks at the data and not at fetched, so the view can draw the expand arrow before any child
// exists.
bool CDesignBrowserModel::hasChildren(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return false;
    const Node* n = nodeOf(parent);
    if (!n)
        return false;
    if (n == m_root.get())
        return !n->scopes.empty();
    return visibleScopeCount(n) + visibleSignalCount(n) > 0;
}

bool CDesignBrowserModel::canFetchMore(const QModelIndex& parent) const
{
    const Node* n = nodeOf(parent);
    return n && !n->fetched && hasChildren(parent);
}

// Creates nodes for the direct sub-scopes and announces the signal rows along with them. Calling
// it again does nothing, and the root is marked as fetched from the start.
void CDesignBrowserModel::fetchMore(const QModelIndex& parent)
{
    Node* n = nodeOf(parent);
    if (!n || n->fetched)
        return;
    const std::size_t scopes = visibleScopeCount(n);
    const std::size_t total = scopes + visibleSignalCount(n);
    // beginInsertRows needs at least one row, so an empty scope is just marked as done.
    if (total == 0) {
        n->fetched = true;
        return;
    }
    beginInsertRows(parent, 0, static_cast<int>(total) - 1);
    // Set after beginInsertRows, so rowCount goes from 0 to the full number inside the announced
    // insertion.
    n->fetched = true;
    n->scopes.reserve(scopes);
    for (std::size_t i = 0; i < scopes; ++i) {
        auto c = std::make_unique<Node>();
        c->parent = n;
        c->row = static_cast<int>(i);
        c->file = n->file;
        c->kind = ScopeNode;
        c->scope = visibleScope(n, i);
        n->scopes.push_back(std::move(c));
    }
    m_nodeCount += scopes;
    endInsertRows();
}

// No node means a signal. An invalid index leads to the root and so reports FileNode, the default
// kind.
CDesignBrowserModel::NodeKind CDesignBrowserModel::kindOf(const QModelIndex& index) const
{
    const Node* n = nodeOf(index);
    return n ? n->kind : SignalNode;
}

// Null for files, scopes and invalid indexes; otherwise the variable is looked up in the file by
// its full path.
const NSim::SdsVariable* CDesignBrowserModel::variableOf(const QModelIndex& index) const
{
    if (!index.isValid() || nodeOf(index))
        return nullptr;
    const Node* c = containerOf(index);
    // The signals start behind the scopes: with two sub-scopes, row 3 is the shown signal 1.
    const std::size_t i = static_cast<std::size_t>(index.row()) - c->scopes.size();
    return m_files[static_cast<std::size_t>(c->file)]->FindVariable(signalName(c, visibleSignal(c, i)));
}

// False for signals and the root. Without a filter each file and scope counts as holding matches;
// with one, just those that were kept.
bool CDesignBrowserModel::holdsMatches(const QModelIndex& index) const
{
    const Node* n = nodeOf(index);
    if (!n || n == m_root.get())
        return false;
    return !filtering() || kept(n);
}

// Walks down from the file towards the path and fetches the levels it passes, so it changes the
// model and views see inserted rows. Whatever the filter hides is not found and gives an invalid
// index.
QModelIndex CDesignBrowserModel::find(int fileIndex, const QString& path)
{
    if (fileIndex < 0 || static_cast<std::size_t>(fileIndex) >= m_root->scopes.size())
        return {};
    Node* n = m_root->scopes[static_cast<std::size_t>(fileIndex)].get();
    const std::string target = path.toStdString();
    for (;;) {
        if (n->scope->GetFullPath() == target)
            return indexOfNode(n);
        const QModelIndex at = indexOfNode(n);
        if (!n->fetched)
            fetchMore(at);
        Node* next = nullptr;
        for (auto& c : n->scopes) {
            const std::string p = c->scope->GetFullPath();
            // The slash belongs to the comparison: without it "/tb/u1" would also be taken as
            // leading to "/tb/u10/clk".
            if (target == p || target.compare(0, p.size() + 1, p + "/") == 0) {
                next = c.get();
                break;
            }
        }
        if (next) {
            n = next;
            continue;
        }
        const std::size_t sigs = visibleSignalCount(n);
        // Reached when no sub-scope leads further, so the path can now just be a signal of this
        // scope.
        for (std::size_t i = 0; i < sigs; ++i)
            if (signalName(n, visibleSignal(n, i)) == target)
                return index(static_cast<int>(n->scopes.size() + i), 0, at);
        return {};
    }
}

void CDesignBrowserModel::collectBelow(int file, const SdsBrowseNode* top,
                                       std::vector<std::string>& out) const
{
    // Depth first like the tree: sub-scopes, then the scope's own signals.
    // An explicit stack and one running path keep deep dumps linear.
    const std::unordered_map<const SdsBrowseNode*, Kept>* map =
        filtering() ? &m_kept[static_cast<std::size_t>(file)] : nullptr;
    const auto keptOf = [&](const SdsBrowseNode* s) -> const Kept* {
        const auto it = map->find(s);
        return it == map->end() ? nullptr : &it->second;
    };
    // With a filter, a scope that was not kept contributes nothing. Scopes reached from a kept one
    // are kept too, so further down k is null just when there is no filter.
    if (map && !keptOf(top))
        return;
    struct SFrame
    {
        const SdsBrowseNode* scope;
        const Kept* k;
        std::size_t next;
        // Length of the shared path at this scope. Cutting back to it undoes what sub-scopes
        // appended: after "/tb/u1", a length of 3 restores "/tb" before "/u2" is added.
        std::size_t pathLen;
    };
    std::string path = top->GetFullPath();
    std::vector<SFrame> stack{{top, map ? keptOf(top) : nullptr, 0, path.size()}};
    while (!stack.empty()) {
        SFrame& f = stack.back();
        const std::size_t count = f.k ? f.k->scopes.size() : f.scope->GetScopeCount();
        if (f.next < count) {
            const SdsBrowseNode* child = f.k ? f.k->scopes[f.next] : f.scope->GetScope(f.next);
            // Advanced before the push below, which may move the frames and make f invalid.
            ++f.next;
            path.resize(f.pathLen);
            if (path.empty() || path.back() != '/')
                path += '/';
            path += child->GetName();
            stack.push_back({child, map ? keptOf(child) : nullptr, 0, path.size()});
            continue;
        }
        // The path may still end in the last sub-scope, so it is cut back before this scope's own
        // signals are written.
        path.resize(f.pathLen);
        const std::vector<std::string>& leaves = f.scope->GetSignals();
        if (f.k) {
            for (std::uint32_t leaf : f.k->leaves)
                out.push_back(joinPath(path, leaves[leaf]));
        } else {
            for (const std::string& leaf : leaves)
                out.push_back(joinPath(path, leaf));
        }
        stack.pop_back();
    }
}

// Follows the order of the indexes. A file or scope gives its own shown signals, or with
// withSubScopes those at any depth below it; a signal row gives itself.
std::vector<std::string> CDesignBrowserModel::signalPaths(const QModelIndexList& indexes,
                                                          bool withSubScopes) const
{
    std::vector<std::string> out;
    // Compares by name, so a signal selected along with its scope appears once, as does a path
    // found in two files.
    std::unordered_set<std::string> seen;
    const auto add = [&](std::string name) {
        if (seen.insert(name).second)
            out.push_back(std::move(name));
    };
    for (const QModelIndex& i : indexes) {
        // A drag passes an index for each column of a row; the name column alone stands for the
        // row.
        if (!i.isValid() || i.column() != NameColumn)
            continue;
        if (const Node* n = nodeOf(i); n && withSubScopes) {
            std::vector<std::string> below;
            collectBelow(n->file, n->scope, below);
            for (std::string& b : below)
                add(std::move(b));
            continue;
        }
        if (const Node* n = nodeOf(i)) {
            const std::size_t sigs = visibleSignalCount(n);
            for (std::size_t k = 0; k < sigs; ++k)
                add(signalName(n, visibleSignal(n, k)));
            continue;
        }
        const Node* c = containerOf(i);
        add(signalName(c, visibleSignal(c, static_cast<std::size_t>(i.row()) - c->scopes.size())));
    }
    return out;
}

// Sorts by the row numbers from the file down. A shorter path comes before those that continue it,
// so {0} precedes {0, 2}, then come {0, 10} and {1}; a scope is thus placed before its content.
QModelIndexList CDesignBrowserModel::inTreeOrder(const QModelIndexList& indexes)
{
    std::vector<std::pair<std::vector<int>, QModelIndex>> ordered;
    ordered.reserve(static_cast<std::size_t>(indexes.size()));
    for (const QModelIndex& i : indexes) {
        std::vector<int> rows;
        for (QModelIndex at = i; at.isValid(); at = at.parent())
            rows.push_back(at.row());
        // The walk went from the item up to the file, while the comparison has to start at the
        // file.
        std::reverse(rows.begin(), rows.end());
        ordered.emplace_back(std::move(rows), i);
    }
    // Stable, so several columns of one row keep the order they came in.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QModelIndexList out;
    out.reserve(indexes.size());
    for (const auto& o : ordered)
        out << o.second;
    return out;
}

// --- contents --------------------------------------------------------------------

QVariant CDesignBrowserModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Node* n = nodeOf(index);
    // Files and scopes are answered from their node; signal rows, which have none, are handled
    // below.
    if (n) {
        const NSim::CSdsFile* file = m_files[static_cast<std::size_t>(n->file)];
        const bool isFile = n->kind == FileNode;
        switch (role) {
        case Qt::DisplayRole:
            if (index.column() == TypeColumn)
                return isFile ? fileTypeText(*file) : QStringLiteral("scope");
            return isFile ? QFileInfo(QString::fromStdString(file->GetFileName())).fileName()
                          : QString::fromStdString(n->scope->GetName());
        case Qt::DecorationRole:
            if (index.column() == NameColumn)
                return isFile ? m_fileIcon : m_scopeIcon;
            return {};
        case Qt::ToolTipRole:
            return isFile ? QString::fromStdString(file->GetFileName())
                          : QString::fromStdString(n->scope->GetFullPath());
        case PathRole:
            return QString::fromStdString(n->scope->GetFullPath());
        case KindRole:
            return static_cast<int>(n->kind);
        default:
            return {};
        }
    }
    const Node* c = containerOf(index);
    const std::uint32_t leaf = visibleSignal(c, static_cast<std::size_t>(index.row()) - c->scopes.size());
    switch (role) {
    case Qt::DisplayRole:
        // Returned before the variable lookup, as the name needs nothing but the scope's own list.
        if (index.column() == NameColumn)
            return QString::fromStdString(c->scope->GetSignals()[leaf]);
        [[fallthrough]];
    case Qt::DecorationRole:
    case Qt::ToolTipRole: {
        const NSim::SdsVariable* v =
            m_files[static_cast<std::size_t>(c->file)]->FindVariable(signalName(c, leaf));
        if (role == Qt::ToolTipRole)
            return QString::fromStdString(signalName(c, leaf));
        if (role == Qt::DecorationRole) {
            if (index.column() != NameColumn)
                return {};
            // A signal the file has no variable for still gets a row, with the bit icon and an
            // empty type.
            if (!v)
                return m_bitIcon;
            if (v->kind == NSim::EValueKind::Real)
                return m_realIcon;
            if (v->kind == NSim::EValueKind::Event)
                return m_eventIcon;
            return v->width > 1 ? m_busIcon : m_bitIcon;
        }
        if (!v)
            return {};
        QString type = QString::fromStdString(v->varType);
        // A "wire" of width 8 with range 7 to 0 reads "wire [7:0]", without a range "wire 8 bits";
        // one-bit signals and other kinds show the bare type.
        if (v->kind == NSim::EValueKind::Logic && v->width > 1)
            type += v->hasRange ? QStringLiteral(" [%1:%2]").arg(v->msb).arg(v->lsb)
                                : QStringLiteral(" %1 bits").arg(v->width);
        return type;
    }
    case PathRole:
        return QString::fromStdString(signalName(c, leaf));
    case KindRole:
        return static_cast<int>(SignalNode);
    default:
        return {};
    }
}

QVariant CDesignBrowserModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == NameColumn ? tr("Name") : tr("Type");
}

Qt::ItemFlags CDesignBrowserModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    // Tells the view that it need not ask signal rows for children, which matters in scopes with
    // many signals.
    if (!nodeOf(index))
        f |= Qt::ItemNeverHasChildren;
    return f;
}

QStringList CDesignBrowserModel::mimeTypes() const
{
    return {QString::fromLatin1(NHdl::kHierPathMimeType), QStringLiteral("text/plain")};
}

QMimeData* CDesignBrowserModel::mimeData(const QModelIndexList& indexes) const
{
    // A drag hands over the rows as the tree shows them, like Enter does.
    const std::vector<std::string> paths = signalPaths(inTreeOrder(indexes));
    // Null when the dragged rows hold no shown signal of their own, and Qt's view then starts no
    // drag. Otherwise the caller owns the returned object.
    if (paths.empty())
        return nullptr;
    return NHdl::makeHierPathMimeData(paths);
}

Qt::DropActions CDesignBrowserModel::supportedDragActions() const
{
    // Copy alone, because after a move the view would try to remove the dragged rows.
    return Qt::CopyAction;
}

// Drop target base: a window that accepts signal paths dragged from the
// host's design browser (and files from the desktop) derives from it and
// registers its widget. The four OLE-shaped handlers may be overridden; the
// defaults accept what the On... handlers want and deliver drops to them.
#pragma once

#include <QPoint>
#include <Qt>

#include <memory>
#include <string>
#include <vector>

class QMimeData;
class QWidget;

namespace NHdl {

// Mime type of dragged hierarchical signal paths: UTF-8, one path a line.
inline constexpr const char* kHierPathMimeType = "application/x-pellivar-hierpaths";

enum DropEffect : int
{
    DROPEFFECT_NONE = 0,
    DROPEFFECT_COPY = 1,
    DROPEFFECT_MOVE = 2,
    DROPEFFECT_LINK = 4
};

struct DropData
{
    std::vector<std::string> paths; // hierarchical signal paths, as dragged
    std::vector<std::string> files; // local file names
    bool empty() const { return paths.empty() && files.empty(); }
};

// Paths come from kHierPathMimeType, else from plain text lines that are not
// URLs; files from local file URLs. Blank lines are skipped.
DropData dropDataFromMime(const QMimeData* mime);
// Mime data a drag source of signal paths hands to QDrag (caller owns it).
QMimeData* makeHierPathMimeData(const std::vector<std::string>& paths);

class DnDTarget
{
  public:
    DnDTarget();
    virtual ~DnDTarget();
    DnDTarget(const DnDTarget&) = delete;
    DnDTarget& operator=(const DnDTarget&) = delete;

    // Starts receiving drags over widget (its viewport too, for a scroll
    // area). Positions handed on are in widget's coordinates. A second call
    // moves the registration. false for a null widget.
    bool RegisterDragDrop(QWidget* widget);
    void RevokeDragDrop();
    QWidget* GetDropWidget() const;

    // Reference count of the OLE contract; the owning window deletes the
    // object, so reaching 0 deletes nothing.
    unsigned long AddRef();
    unsigned long Release();
    unsigned long RefCount() const { return m_refs; }

    virtual int DragEnter(const DropData& data, Qt::KeyboardModifiers keys, QPoint pt);
    virtual int DragOver(Qt::KeyboardModifiers keys, QPoint pt);
    virtual void DragLeave();
    virtual int Drop(const DropData& data, Qt::KeyboardModifiers keys, QPoint pt);

  protected:
    virtual bool AcceptsPaths() const { return true; }
    virtual bool AcceptsFiles() const { return false; }
    // Deliveries of a drop; return whether it was taken.
    virtual bool OnDropPaths(const std::vector<std::string>& paths, QPoint pt);
    virtual bool OnDropFiles(const std::vector<std::string>& files, QPoint pt);

    // Data of the drag in progress (empty outside one).
    const DropData& CurrentDrag() const { return m_drag; }

  private:
    int Accepting(const DropData& data) const;

    class Filter;
    std::unique_ptr<Filter> m_filter;
    DropData m_drag;
    int m_effect = DROPEFFECT_NONE;
    unsigned long m_refs = 0;
};

} // namespace NHdl

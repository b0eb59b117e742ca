/*
 * Connects Qt drag and drop to a target class that works with plain path and file lists and
 * integer effects. An event filter on the registered widget turns each drag event into a call on
 * the target, then translates the returned effect into a Qt action. The effect is worked out when
 * the drag enters and repeated while it moves; the drop reads its data afresh and asks the
 * overridable handlers. The same path format is written by the function that makes drag data and
 * read back by the one that decodes it.
 */
#include "nhdl/DnDTarget.h"

#include <QAbstractScrollArea>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>
#include <QWidget>

namespace NHdl {

namespace {

// Splits on runs of line ends, so Windows line ends and blank lines yield no empty entries:
// "a\r\n\r\n b " adds "a" and "b".
void addLines(const QString& text, std::vector<std::string>& out)
{
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QString t = line.trimmed();
        if (!t.isEmpty())
            out.push_back(t.toStdString());
    }
}

// Tests the bits in a fixed order, so a mask with both copy and move becomes a copy.
Qt::DropAction toAction(int effect)
{
    if (effect & DROPEFFECT_COPY)
        return Qt::CopyAction;
    if (effect & DROPEFFECT_MOVE)
        return Qt::MoveAction;
    if (effect & DROPEFFECT_LINK)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

} // namespace

DropData dropDataFromMime(const QMimeData* mime)
{
    DropData data;
    if (!mime)
        return data;
    // The private format comes first. Plain text is read only when there are neither URLs nor
    // paths, because our own drags carry the same paths as text too and would otherwise list them
    // twice.
    if (mime->hasFormat(QString::fromLatin1(kHierPathMimeType)))
        addLines(QString::fromUtf8(mime->data(QString::fromLatin1(kHierPathMimeType))), data.paths);
    if (mime->hasUrls()) {
        // Remote URLs are dropped without falling back to the text.
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile())
                data.files.push_back(url.toLocalFile().toStdString());
    } else if (data.paths.empty() && mime->hasText()) {
        addLines(mime->text(), data.paths);
    }
    return data;
}

QMimeData* makeHierPathMimeData(const std::vector<std::string>& paths)
{
    QByteArray bytes;
    for (const std::string& p : paths) {
        bytes.append(p.data(), static_cast<qsizetype>(p.size()));
        bytes.append('\n');
    }
    // Made without a parent, so it belongs to the caller.
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kHierPathMimeType), bytes);
    mime->setText(QString::fromUtf8(bytes));
    return mime;
}

// Receives the drag events of the registered widget (and its viewport) and
// hands them to the target.
class DnDTarget::Filter : public QObject
{
  public:
    explicit Filter(DnDTarget& target) : m_target(target) {}

    void attach(QWidget* widget)
    {
        // One filter serves one widget at a time; registering another lets go of the previous one
        // first.
        detach();
        m_widget = widget;
        widget->setAcceptDrops(true);
        widget->installEventFilter(this);
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
            // A scroll area receives its drag events on the viewport, so watching the outer widget
            // alone would miss them.
            m_viewport = area->viewport();
            m_viewport->setAcceptDrops(true);
            m_viewport->installEventFilter(this);
        }
    }

    void detach()
    {
        if (m_viewport)
            m_viewport->removeEventFilter(this);
        if (m_widget) {
            m_widget->removeEventFilter(this);
            m_widget->setAcceptDrops(false);
        }
        m_widget = nullptr;
        m_viewport = nullptr;
    }

    QWidget* widget() const { return m_widget; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* from = qobject_cast<QWidget*>(watched);
        // Returning false passes the event on to the widget; the drag cases below return true and
        // end its handling here.
        if (!from || !m_widget)
            return false;
        switch (event->type()) {
        case QEvent::DragEnter: {
            auto* e = static_cast<QDragEnterEvent*>(event);
            answer(e, m_target.DragEnter(dropDataFromMime(e->mimeData()), e->modifiers(), toTarget(from, e)));
            return true;
        }
        case QEvent::DragMove: {
            auto* e = static_cast<QDragMoveEvent*>(event);
            answer(e, m_target.DragOver(e->modifiers(), toTarget(from, e)));
            return true;
        }
        case QEvent::DragLeave:
            m_target.DragLeave();
            event->accept();
            return true;
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            answer(e, m_target.Drop(dropDataFromMime(e->mimeData()), e->modifiers(), toTarget(from, e)));
            return true;
        }
        default:
            return false;
        }
    }

  private:
    QPoint toTarget(QWidget* from, QDropEvent* e) const
    {
        const QPoint p = e->position().toPoint();
        // Event positions are relative to the receiving widget, and the target expects those of
        // the registered one. With the viewport at (0, 20), its point (5, 5) becomes (5, 25).
        return from == m_widget ? p : from->mapTo(m_widget, p);
    }

    // Enter and move events derive from the drop event, so one function answers all three. The
    // action is set explicitly because it may differ from the one Qt proposed.
    static void answer(QDropEvent* e, int effect)
    {
        const Qt::DropAction action = toAction(effect);
        if (action == Qt::IgnoreAction) {
            e->ignore();
            return;
        }
        e->setDropAction(action);
        e->accept();
    }

    DnDTarget& m_target;
    // These become null by themselves when a widget is destroyed, which is why detach() tests them
    // before use.
    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_viewport;
};

DnDTarget::DnDTarget() : m_filter(std::make_unique<Filter>(*this)) {}

DnDTarget::~DnDTarget()
{
    m_filter->detach();
}

bool DnDTarget::RegisterDragDrop(QWidget* widget)
{
    if (!widget)
        return false;
    m_filter->attach(widget);
    return true;
}

void DnDTarget::RevokeDragDrop()
{
    m_filter->detach();
}

QWidget* DnDTarget::GetDropWidget() const
{
    return m_filter->widget();
}

unsigned long DnDTarget::AddRef()
{
    return ++m_refs;
}

unsigned long DnDTarget::Release()
{
    // Stops at zero, since the unsigned count would wrap round below it. Reaching zero deletes
    // nothing here.
    return m_refs > 0 ? --m_refs : 0;
}

int DnDTarget::Accepting(const DropData& data) const
{
    // A kind of data counts only if the target accepts it and the drag contains some of it.
    const bool paths = AcceptsPaths() && !data.paths.empty();
    const bool files = AcceptsFiles() && !data.files.empty();
    return paths || files ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

int DnDTarget::DragEnter(const DropData& data, Qt::KeyboardModifiers, QPoint)
{
    m_drag = data;
    // Kept for DragOver(), which receives no data and has to repeat this answer.
    m_effect = Accepting(data);
    return m_effect;
}

int DnDTarget::DragOver(Qt::KeyboardModifiers, QPoint)
{
    return m_effect;
}

void DnDTarget::DragLeave()
{
    m_drag = {};
    m_effect = DROPEFFECT_NONE;
}

int DnDTarget::Drop(const DropData& data, Qt::KeyboardModifiers, QPoint pt)
{
    // The drag state is reset before the handlers run; they work from the data that came with the
    // drop.
    m_drag = {};
    m_effect = DROPEFFECT_NONE;
    bool taken = false;
    if (AcceptsPaths() && !data.paths.empty())
        taken = OnDropPaths(data.paths, pt) || taken;
    // The call stands left of the || so that it runs even when the paths were already taken. One
    // drop can thus reach both handlers, and either one taking it makes the result a copy.
    if (AcceptsFiles() && !data.files.empty())
        taken = OnDropFiles(data.files, pt) || taken;
    return taken ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

// By default a drop is refused, so a target that accepts paths must override this as well.
bool DnDTarget::OnDropPaths(const std::vector<std::string>&, QPoint)
{
    return false;
}

bool DnDTarget::OnDropFiles(const std::vector<std::string>&, QPoint)
{
    return false;
}

} // namespace NHdl

/*
 * Shows message boxes, file choosers and popup menus with Qt and lets modal dialogs run their own
 * loop. The Qt windows are parented to the owner's top-level window, block until the user is done,
 * and have their outcome translated back into framework ids, paths and filter numbers. One
 * process-wide pointer selects the active driver, and while it is null a built-in Qt driver
 * serves. Another driver can thus be put in for a time and the earlier one restored.
 */
#include "platform/ui/QtUiDriver.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/wnd/Wnd.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace {
CQtUiDriver& qtDriver()
{
    static CQtUiDriver driver;
    return driver;
}
// Returned by reference so that AfxSetUiDriver() can assign through it. Null stands for the
// built-in driver.
IUiDriver*& currentDriver()
{
    static IUiDriver* d = nullptr;
    return d;
}

QString withPatterns(const std::string& description, const std::string& patterns)
{
    // Qt reads the patterns from the trailing parentheses, so put the real
    // ones there whatever the description says.
    QString d = QString::fromStdString(description).trimmed();
    // "Text Files (*.txt)" with the patterns "*.txt;*.log" becomes "Text Files (*.txt *.log)".
    if (d.endsWith(')')) {
        int open = d.lastIndexOf('(');
        if (open >= 0)
            d = d.left(open).trimmed();
    }
    QString p = QString::fromStdString(patterns);
    p.replace(';', ' ');
    return d + " (" + p + ")";
}

// Qt sizes a message box to its text and allows only 50 pixels besides the
// caption, so a short text leaves the frame's icon and buttons no room and
// the window manager cuts the caption to "Pe...ve". This box is never
// narrower than its caption in a bold title font plus room for the frame's
// icon and three buttons.
class CCaptionedMessageBox : public QMessageBox
{
  public:
    using QMessageBox::QMessageBox;

  protected:
    bool event(QEvent* e) override
    {
        // The base class goes first, because its own layout sets the size that widen() then
        // corrects.
        const bool done = QMessageBox::event(e);
        switch (e->type()) {
        case QEvent::Show:
        case QEvent::LayoutRequest:
        case QEvent::FontChange:
        case QEvent::StyleChange:
            widen();
            break;
        default:
            break;
        }
        return done;
    }

  private:
    void widen()
    {
        const int need = CQtUiDriver::MessageBoxWidthForCaption(windowTitle(), font());
        // The box only ever grows here. QMessageBox fixes its own size, which would hold back a
        // plain resize(), so a new fixed size is set.
        if (width() < need)
            setFixedSize(need, height());
    }
};
} // namespace

int CQtUiDriver::MessageBoxWidthForCaption(const QString& caption, const QFont& font)
{
    QFont title = font;
    title.setBold(true);
    // Title fonts run a little larger than the text's.
    if (title.pointSizeF() > 0)
        title.setPointSizeF(title.pointSizeF() * 1.15);
    const int frameRoom = 150; // icon, three buttons, padding
    int need = QFontMetrics(title).horizontalAdvance(caption) + frameRoom;
    // The cap wins over the caption: with 1000 pixels available the result is at most 800, and a
    // longer caption may still be cut.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        need = std::min(need, screen->availableGeometry().width() * 4 / 5);
    return need;
}

IUiDriver& AfxGetUiDriver()
{
    IUiDriver* d = currentDriver();
    return d ? *d : qtDriver();
}

IUiDriver* AfxSetUiDriver(IUiDriver* driver)
{
    // Taken before the assignment and never null: with no driver set it is the built-in one.
    // Handing it back later restores the earlier behaviour.
    IUiDriver* prev = &AfxGetUiDriver();
    currentDriver() = driver;
    return prev;
}

QWidget* PwOwnerWidget(CWnd* owner)
{
    // window() climbs to the top-level window, so a box opened for a control belongs to the whole
    // window. The fallback may be null, which leaves the box without a parent.
    if (owner && owner->GetWidget())
        return owner->GetWidget()->window();
    return QApplication::activeWindow();
}

INT_PTR CQtUiDriver::RunModalDialog(CDialog& dialog)
{
    return dialog.RunModalLoop();
}

int CQtUiDriver::MessageBox(const CMessageBoxRequest& r)
{
    CCaptionedMessageBox box(PwOwnerWidget(r.owner));
    box.setWindowTitle(QString::fromStdString(r.caption));
    box.setText(QString::fromStdString(r.text));
    switch (r.type & MB_ICONMASK) {
    case MB_ICONHAND:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONEXCLAMATION:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONASTERISK:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    // Buttons in their usual order; the default one may be any of them.
    const int defaultAnswer = MessageBoxAnswers(r.type).front();
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    for (int a : MessageBoxAnswers(r.type & MB_TYPEMASK)) {
        QMessageBox::StandardButton sb = QMessageBox::Ok;
        switch (a) {
        case IDOK:
            sb = QMessageBox::Ok;
            break;
        case IDCANCEL:
            sb = QMessageBox::Cancel;
            break;
        case IDYES:
            sb = QMessageBox::Yes;
            break;
        case IDNO:
            sb = QMessageBox::No;
            break;
        case IDABORT:
            sb = QMessageBox::Abort;
            break;
        case IDRETRY:
            sb = QMessageBox::Retry;
            break;
        case IDIGNORE:
            sb = QMessageBox::Ignore;
            break;
        default:
            break;
        }
        QAbstractButton* b = box.addButton(sb);
        buttons.emplace_back(b, a);
        if (a == defaultAnswer)
            box.setDefaultButton(static_cast<QPushButton*>(b));
    }
    // Escape answers Cancel where there is one, else the only button.
    for (auto& [b, a] : buttons)
        if (a == IDCANCEL || buttons.size() == 1)
            box.setEscapeButton(b);
    box.exec();
    // The button is matched by pointer, which gives the framework id without translating Qt's
    // result code.
    for (auto& [b, a] : buttons)
        if (box.clickedButton() == b)
            return a;
    // Reached when none of the buttons was the one clicked. A box with a single button then gives
    // that button's answer.
    return buttons.size() == 1 ? buttons.front().second : IDCANCEL;
}

QStringList CQtUiDriver::NameFilters(const CFileDialogRequest& r)
{
    QStringList list;
    // Keeps the order of r.filters, because FileDialog() uses positions in this list as positions
    // in the request.
    for (const auto& [d, p] : r.filters)
        list << withPatterns(d, p);
    return list;
}

bool CQtUiDriver::FileDialog(CFileDialogRequest& r)
{
    QFileDialog dlg(PwOwnerWidget(r.owner));
    dlg.setWindowTitle(QString::fromStdString(r.title.empty() ? (r.open ? "Open" : "Save As") : r.title));
    dlg.setAcceptMode(r.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Multiple selection is tested first, so it asks for existing files even without
    // OFN_FILEMUSTEXIST.
    if (r.open)
        dlg.setFileMode((r.flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                        : (r.flags & OFN_FILEMUSTEXIST)  ? QFileDialog::ExistingFile
                                                         : QFileDialog::AnyFile);
    else
        dlg.setFileMode(QFileDialog::AnyFile);
    // Qt asks before overwriting unless told not to, so the missing flag has to switch that off.
    if (!(r.flags & OFN_OVERWRITEPROMPT))
        dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!r.defaultExt.empty())
        dlg.setDefaultSuffix(QString::fromStdString(r.defaultExt));
    QStringList filters = NameFilters(r);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // filterIndex counts from 1. With three filters, 2 selects list index 1, while 0 or 5
        // falls back to the first.
        int idx = r.filterIndex >= 1 && r.filterIndex <= static_cast<DWORD>(filters.size())
                      ? static_cast<int>(r.filterIndex) - 1
                      : 0;
        dlg.selectNameFilter(filters[idx]);
        // The suffix follows the chosen type, so the overwrite question asks about the file written.
        if (!r.open && !r.defaultExt.empty()) {
            // Holds dlg and r by reference. The connection below has dlg as its context and ends
            // with it, so the references outlast their use.
            auto follow = [&dlg, &r](int i) {
                const std::string ext =
                    i >= 0 && i < static_cast<int>(r.filters.size())
                        ? CFileDialog::FilterExtension(r.filters[static_cast<std::size_t>(i)].second)
                        : std::string();
                dlg.setDefaultSuffix(QString::fromStdString(ext.empty() ? r.defaultExt : ext));
            };
            // Called once by hand, since the filter was selected before the signal is connected.
            follow(idx);
            // A filter name not in the list gives index -1, for which follow() returns to
            // defaultExt.
            QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [follow, filters](const QString& f) {
                follow(static_cast<int>(filters.indexOf(f)));
            });
        }
    }
    if (!r.initialDir.empty())
        dlg.setDirectory(QString::fromStdString(r.initialDir));
    if (!r.fileName.empty())
        dlg.selectFile(QString::fromStdString(r.fileName));
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // The request is changed only after acceptance, so a cancelled dialog leaves earlier paths and
    // the chosen filter as they were.
    r.paths.clear();
    for (const QString& f : dlg.selectedFiles())
        r.paths.push_back(f.toStdString());
    // Converted back to counting from 1. Without a match, as when there are no filters, the
    // requested index is kept.
    int chosen = filters.indexOf(dlg.selectedNameFilter());
    r.chosenFilterIndex = chosen >= 0 ? static_cast<DWORD>(chosen + 1) : r.filterIndex;
    return !r.paths.empty();
}

void CQtUiDriver::FillQMenu(QMenu* target, const CMenu& menu)
{
    for (const auto& it : menu.Items()) {
        if (it.IsSeparator()) {
            target->addSeparator();
        } else if (it.popup) {
            QMenu* sub = target->addMenu(QString::fromStdString(it.text));
            sub->setEnabled(it.IsEnabled());
            FillQMenu(sub, *it.popup);
        } else {
            QAction* a = target->addAction(QString::fromStdString(it.text));
            a->setData(it.id);
            a->setEnabled(it.IsEnabled());
            if (it.IsChecked()) {
                // Must precede setChecked(), which has no effect on an action that is not
                // checkable.
                a->setCheckable(true);
                a->setChecked(true);
            }
        }
    }
}

UINT CQtUiDriver::TrackPopupMenu(const CPopupMenuRequest& r)
{
    if (!r.menu)
        return 0;
    QMenu menu(PwOwnerWidget(r.owner));
    FillQMenu(&menu, *r.menu);
    // Blocks until the menu closes, and takes screen coordinates.
    QAction* chosen = menu.exec(QPoint(r.x, r.y));
    // The id is read while the local menu still exists, as it owns its actions. Dismissing the
    // menu gives 0.
    return chosen ? chosen->data().toUInt() : 0;
}

#pragma once
// The driver the application runs with: Qt dialogs and event loops.
#include "platform/ui/UiDriver.h"

#include <QString>
#include <QStringList>

class QFont;
class QMenu;
class QWidget;

class CQtUiDriver : public IUiDriver
{
  public:
    INT_PTR RunModalDialog(CDialog& dialog) override;
    int MessageBox(const CMessageBoxRequest& request) override;
    bool FileDialog(CFileDialogRequest& request) override;
    UINT TrackPopupMenu(const CPopupMenuRequest& request) override;

    // The Qt menu for a framework menu; each action carries its command id as data.
    static void FillQMenu(QMenu* target, const CMenu& menu);
    // "Text Files (*.txt)" and friends for QFileDialog, one per filter pair.
    static QStringList NameFilters(const CFileDialogRequest& request);
    // The least width of a message box whose caption the window frame shows whole.
    static int MessageBoxWidthForCaption(const QString& caption, const QFont& font);
};

// The Qt widget of a framework window, or the active window when there is none.
QWidget* PwOwnerWidget(CWnd* owner);

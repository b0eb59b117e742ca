#pragma once
// Everything a person answers (modal dialogs, message boxes, file dialogs,
// popup menus) goes through one driver, so tests can answer it instead.
#include "platform/gfx/Types.h"

#include <string>
#include <utility>
#include <vector>

class CDialog;
class CMenu;
class CWnd;

struct CMessageBoxRequest
{
    CWnd* owner = nullptr;
    std::string text;
    std::string caption;
    UINT type = 0; // MB_ buttons | MB_ icon | MB_DEFBUTTON
};

struct CFileDialogRequest
{
    CWnd* owner = nullptr;
    bool open = true;
    std::string title;
    std::string defaultExt; // without the dot
    std::string fileName;   // initial name
    std::string initialDir;
    DWORD flags = 0;                                          // OFN_
    std::vector<std::pair<std::string, std::string>> filters; // description, "*.a;*.b"
    DWORD filterIndex = 1;                                    // 1-based, as the framework counts

    // The answer, filled by the driver when it returns true.
    std::vector<std::string> paths;
    DWORD chosenFilterIndex = 0;
};

struct CPopupMenuRequest
{
    const CMenu* menu = nullptr; // items already carry their updated enable/check state
    UINT flags = 0;              // TPM_
    int x = 0, y = 0;            // screen coordinates
    CWnd* owner = nullptr;
};

class IUiDriver
{
  public:
    virtual ~IUiDriver() = default;
    // The dialog's controls exist and OnInitDialog has run. Returns once the
    // dialog has ended (EndDialog); the result is the dialog's end code.
    virtual INT_PTR RunModalDialog(CDialog& dialog) = 0;
    // Returns IDOK, IDCANCEL, IDYES, IDNO ...
    virtual int MessageBox(const CMessageBoxRequest& request) = 0;
    // True when the user chose a file; fills request.paths and chosenFilterIndex.
    virtual bool FileDialog(CFileDialogRequest& request) = 0;
    // The chosen command id, 0 when the menu was dismissed.
    virtual UINT TrackPopupMenu(const CPopupMenuRequest& request) = 0;
};

// The driver in effect; the Qt driver unless one was installed.
IUiDriver& AfxGetUiDriver();
// Installs a driver (null restores the Qt driver); returns the previous one.
IUiDriver* AfxSetUiDriver(IUiDriver* driver);

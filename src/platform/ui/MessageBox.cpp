/*
 * Turns message box calls into requests for the current UI driver and works out which answers a
 * box type allows, with the default one first.
 */
#include "platform/ui/MessageBox.h"

#include "platform/ui/UiDriver.h"

namespace {
std::string& appName()
{
    static std::string name = "Pellivar Wave";
    return name;
}
} // namespace

const std::string& AfxGetAppName()
{
    return appName();
}
void AfxSetAppName(const std::string& name)
{
    appName() = name;
}

int AfxMessageBox(const std::string& text, UINT type, UINT /*helpId*/)
{
    return AfxMessageBoxEx(nullptr, text, nullptr, type);
}

int AfxMessageBoxEx(CWnd* owner, const std::string& text, LPCTSTR caption, UINT type)
{
    CMessageBoxRequest r;
    r.owner = owner;
    r.text = text;
    // The name is read at each call, so a change made by AfxSetAppName() shows in the next box.
    r.caption = caption && *caption ? caption : AfxGetAppName();
    r.type = type;
    return AfxGetUiDriver().MessageBox(r);
}

std::vector<int> MessageBoxAnswers(UINT type)
{
    std::vector<int> a;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        a = {IDOK, IDCANCEL};
        break;
    case MB_ABORTRETRYIGNORE:
        a = {IDABORT, IDRETRY, IDIGNORE};
        break;
    case MB_YESNOCANCEL:
        a = {IDYES, IDNO, IDCANCEL};
        break;
    case MB_YESNO:
        a = {IDYES, IDNO};
        break;
    case MB_RETRYCANCEL:
        a = {IDRETRY, IDCANCEL};
        break;
    default:
        a = {IDOK};
        break;
    }
    // These bits hold a button index: MB_DEFBUTTON3 is 0x200 and gives 2, which turns Yes, No,
    // Cancel into Cancel, No, Yes. An index past the last button changes nothing.
    size_t def = (type & MB_DEFMASK) >> 8;
    if (def > 0 && def < a.size())
        std::swap(a[0], a[def]);
    return a;
}

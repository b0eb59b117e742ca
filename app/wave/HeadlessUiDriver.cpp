/*
 * Stands in for the user when no screen is there. The constructor swaps this driver in and keeps
 * the former one for the destructor; in between, dialogs, message boxes and file choices are
 * reported through tell, which flattens the text with Line, and are answered at once.
 */
#include "wave/HeadlessUiDriver.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"

#include <cstdio>

CHeadlessUiDriver::CHeadlessUiDriver(Sink sink) : m_sink(std::move(sink))
{
    m_previous = AfxSetUiDriver(this);
}

CHeadlessUiDriver::~CHeadlessUiDriver()
{
    // Nested drivers must end in reverse order, or a driver already gone could be put back.
    AfxSetUiDriver(m_previous);
}

std::string CHeadlessUiDriver::Line(const std::string& caption, const std::string& text)
{
    std::string flat;
    bool pendingSpace = false;
    // A space is added only when more text follows, so "a\r\n\r\nb" gives "a b" and breaks at
    // either end vanish.
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            pendingSpace = !flat.empty();
            continue;
        }
        if (pendingSpace && c != ' ')
            flat += ' ';
        pendingSpace = false;
        flat += c;
    }
    return "pellivar-wave: " + caption + ": " + flat;
}

void CHeadlessUiDriver::tell(const std::string& caption, const std::string& text)
{
    const std::string line = Line(caption, text);
    if (m_sink) {
        m_sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }
}

INT_PTR CHeadlessUiDriver::RunModalDialog(CDialog& dialog)
{
    tell(dialog.GetCaption().empty() ? std::string("dialog") : dialog.GetCaption(),
         "not shown without a screen (cancelled)");
    dialog.EndDialog(IDCANCEL);
    return IDCANCEL;
}

int CHeadlessUiDriver::MessageBox(const CMessageBoxRequest& request)
{
    tell(request.caption.empty() ? AfxGetAppName() : request.caption, request.text);
    // front() needs a non-empty answer list for the type.
    return MessageBoxAnswers(request.type).front();
}

bool CHeadlessUiDriver::FileDialog(CFileDialogRequest& request)
{
    tell(request.title.empty() ? std::string(request.open ? "Open" : "Save As") : request.title,
         "no file can be chosen without a screen (cancelled)");
    // Cleared so that a preset path cannot pass for a choice.
    request.paths.clear();
    return false;
}

UINT CHeadlessUiDriver::TrackPopupMenu(const CPopupMenuRequest&)
{
    return 0;
}

#pragma once
// The UI driver of the picture-making runs (--render, --screenshot): no one
// is there to answer, so every message box takes its default answer, every
// dialog, file dialog and popup menu is refused (Cancel), and each is told
// on the error stream so that nothing is lost and nothing waits forever.
#include "platform/ui/UiDriver.h"

#include <functional>
#include <string>

class CHeadlessUiDriver : public IUiDriver
{
  public:
    using Sink = std::function<void(const std::string& line)>;

    // Installs itself; the destructor restores the previous driver. Lines go
    // to the sink, or to stderr without one.
    explicit CHeadlessUiDriver(Sink sink = {});
    ~CHeadlessUiDriver() override;
    CHeadlessUiDriver(const CHeadlessUiDriver&) = delete;
    CHeadlessUiDriver& operator=(const CHeadlessUiDriver&) = delete;

    INT_PTR RunModalDialog(CDialog& dialog) override;
    int MessageBox(const CMessageBoxRequest& request) override;
    bool FileDialog(CFileDialogRequest& request) override;
    UINT TrackPopupMenu(const CPopupMenuRequest& request) override;

    // "pellivar-wave: CAPTION: TEXT" with the text's line breaks as spaces.
    static std::string Line(const std::string& caption, const std::string& text);

  private:
    void tell(const std::string& caption, const std::string& text);

    Sink m_sink;
    IUiDriver* m_previous = nullptr;
};

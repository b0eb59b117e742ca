#pragma once
// The host's document object of one tab: the editor keeps it informed of
// its title, path and modified state; the tab shows them.
#include "platform/wnd/Document.h"

#include <functional>

class CShellDocument : public CDocument
{
  public:
    std::function<void()> onChanged;

    void SetTitle(const std::string& title) override;
    void SetPathName(const std::string& path, BOOL addToRecent = TRUE) override;
    void SetModifiedFlag(BOOL modified = TRUE) override;
};

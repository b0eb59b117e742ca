#pragma once
// The host's document: title, path, modified flag and the views it updates.
#include "platform/wnd/CmdTarget.h"

#include <string>
#include <vector>

class CView;

class CDocument : public CCmdTarget
{
  public:
    ~CDocument() override;

    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& Views() const { return m_views; }
    // Calls OnUpdate of every view except `sender`.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

    virtual void SetTitle(const std::string& title) { m_title = title; }
    const std::string& GetTitle() const { return m_title; }
    virtual void SetPathName(const std::string& path, BOOL addToRecent = TRUE);
    const std::string& GetPathName() const { return m_path; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_modified = modified != 0; }
    virtual BOOL IsModified() { return m_modified; }

  private:
    std::vector<CView*> m_views;
    std::string m_title;
    std::string m_path;
    bool m_modified = false;
};

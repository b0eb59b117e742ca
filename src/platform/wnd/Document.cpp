/*
 * Keeps a document's title, path and list of views; the list holds plain pointers the document
 * does not own, so its destructor detaches the views instead of deleting them.
 */
#include "platform/wnd/Document.h"

#include "platform/wnd/View.h"

#include <algorithm>

CDocument::~CDocument()
{
    for (CView* v : m_views)
        v->SetDocument(nullptr);
}

void CDocument::AddView(CView* view)
{
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CDocument::RemoveView(CView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    // A view may leave the list while it is told; walk a copy.
    const std::vector<CView*> views = m_views;
    // The live list is searched before each call, because a view told earlier may have removed a
    // later one.
    for (CView* v : views)
        if (v != sender && std::find(m_views.begin(), m_views.end(), v) != m_views.end())
            v->OnUpdate(sender, hint, hintObject);
}

void CDocument::SetPathName(const std::string& path, BOOL)
{
    m_path = path;
    const size_t slash = path.find_last_of("/\\");
    // "/tmp/a.txt" gives the title "a.txt"; a path without a separator is the title as it stands.
    m_title = slash == std::string::npos ? path : path.substr(slash + 1);
}

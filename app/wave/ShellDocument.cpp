/*
 * Forwards title, path and modified state to CDocument, then calls onChanged if one is set.
 */
#include "wave/ShellDocument.h"

void CShellDocument::SetTitle(const std::string& title)
{
    CDocument::SetTitle(title);
    if (onChanged)
        onChanged();
}

void CShellDocument::SetPathName(const std::string& path, BOOL addToRecent)
{
    CDocument::SetPathName(path, addToRecent);
    if (onChanged)
        onChanged();
}

void CShellDocument::SetModifiedFlag(BOOL modified)
{
    // Read before the base call changes it, so that setting the same state again notifies nobody.
    bool was = IsModified() != FALSE;
    CDocument::SetModifiedFlag(modified);
    if (onChanged && was != (modified != FALSE))
        onChanged();
}

/*
 * Gathers the settings of an open or save dialog, passes them to the UI driver as one request and
 * turns the answer into paths. Settings come from the constructor and from the public m_ofn, which
 * callers may change before DoModal. The name getters work on the first entry of m_paths, which
 * each DoModal call replaces, so after a cancel they return empty strings.
 */
#include "platform/ui/FileDialog.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/UiDriver.h"

#include <filesystem>

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_open(bOpenFileDialog != FALSE), m_parent(pParentWnd), m_filter(lpszFilter ? lpszFilter : "")
{
    m_ofn.Flags = dwFlags;
    m_ofn.lpstrDefExt = lpszDefExt ? lpszDefExt : "";
    m_ofn.lpstrFile = lpszFileName ? lpszFileName : "";
}

std::vector<std::pair<std::string, std::string>> CFileDialog::ParseFilter(const std::string& filter)
{
    std::vector<std::string> parts;
    std::string cur;
    for (char c : filter) {
        if (c == '|') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The closing bars may be missing, so a last part without a bar is kept: "A|*.a" gives the
    // pair (A, *.a). A description with no pattern after it makes no pair.
    if (!cur.empty())
        parts.push_back(cur);
    std::vector<std::pair<std::string, std::string>> out;
    // Pairs end at the first empty description (the closing "||").
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty())
            break;
        out.emplace_back(parts[i], parts[i + 1]);
    }
    return out;
}

std::string CFileDialog::FilterExtension(const std::string& patterns)
{
    const std::string first = patterns.substr(0, patterns.find(';'));
    if (first.size() < 3 || first.compare(0, 2, "*.") != 0)
        return {};
    const std::string ext = first.substr(2);
    // "*.*" leaves "*" and so names no extension, while "*.tar.gz" gives "tar.gz".
    return ext.find_first_of("*?") == std::string::npos ? ext : std::string();
}

INT_PTR CFileDialog::DoModal()
{
    CFileDialogRequest r;
    r.owner = m_parent;
    r.open = m_open;
    r.title = m_ofn.lpstrTitle;
    r.defaultExt = m_ofn.lpstrDefExt;
    // The dot is added again when the name is joined below, so ".txt" and "txt" both turn "a" into
    // "a.txt".
    if (!r.defaultExt.empty() && r.defaultExt[0] == '.')
        r.defaultExt.erase(0, 1);
    r.fileName = m_ofn.lpstrFile;
    r.initialDir = m_ofn.lpstrInitialDir;
    r.flags = m_ofn.Flags;
    r.filters = ParseFilter(m_filter);
    r.filterIndex = m_ofn.nFilterIndex;
    // Cleared before the driver runs, so a cancelled second call does not leave the paths of the
    // first.
    m_paths.clear();
    if (!AfxGetUiDriver().FileDialog(r) || r.paths.empty())
        return IDCANCEL;
    m_paths = r.paths;
    // The framework adds the default extension to a name typed without one;
    // a save dialog takes the chosen type's, so "PDF" and a bare name is a PDF.
    if (!m_open && !r.defaultExt.empty() && r.chosenFilterIndex >= 1 &&
        r.chosenFilterIndex <= r.filters.size()) {
        // The chosen index counts from 1: index 2 reads filters[1]. A type such as "*.*" gives no
        // extension, and the caller's default stays.
        const std::string ext = FilterExtension(r.filters[r.chosenFilterIndex - 1].second);
        if (!ext.empty())
            r.defaultExt = ext;
    }
    if (!r.defaultExt.empty()) {
        for (auto& p : m_paths) {
            std::filesystem::path fp(p);
            // Only the last part of the path is looked at, and what follows its last dot counts as
            // an extension: "report.v2" stays as it is.
            if (!fp.has_extension())
                p += "." + r.defaultExt;
        }
    }
    // 0 means the driver named no type, and the earlier index is kept.
    if (r.chosenFilterIndex > 0)
        m_ofn.nFilterIndex = r.chosenFilterIndex;
    // A further DoModal on this object starts from this path as its initial name.
    m_ofn.lpstrFile = m_paths.front();
    return IDOK;
}

std::string CFileDialog::GetPathName() const
{
    return m_paths.empty() ? std::string() : m_paths.front();
}

std::string CFileDialog::GetFileName() const
{
    return std::filesystem::path(GetPathName()).filename().string();
}

std::string CFileDialog::GetFileExt() const
{
    std::string e = std::filesystem::path(GetPathName()).extension().string();
    // extension() includes the dot. The empty case has to be returned first, because substr(1)
    // throws on an empty string.
    return e.empty() ? e : e.substr(1);
}

std::string CFileDialog::GetFileTitle() const
{
    return std::filesystem::path(GetPathName()).stem().string();
}

std::string CFileDialog::GetFolderPath() const
{
    return std::filesystem::path(GetPathName()).parent_path().string();
}

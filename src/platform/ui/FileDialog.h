#pragma once
// Open and save file dialogs with the framework's filter strings
// ("Text Files (*.txt)|*.txt|All Files (*.*)|*.*||").
#include "platform/gfx/Types.h"

#include <string>
#include <utility>
#include <vector>

class CWnd;

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_ENABLESIZING = 0x00800000;

class CFileDialog
{
  public:
    // The dialog's settings, under the framework's names.
    struct OpenFileName
    {
        DWORD Flags = 0;
        DWORD nFilterIndex = 1; // 1-based; the chosen one after DoModal
        std::string lpstrInitialDir;
        std::string lpstrTitle;
        std::string lpstrDefExt;
        std::string lpstrFile; // initial name; the chosen path after DoModal
    };

    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);
    virtual ~CFileDialog() = default;

    // IDOK or IDCANCEL.
    virtual INT_PTR DoModal();

    std::string GetPathName() const;  // full path of the (first) chosen file
    std::string GetFileName() const;  // name with extension
    std::string GetFileExt() const;   // extension without the dot
    std::string GetFileTitle() const; // name without extension
    std::string GetFolderPath() const;
    const std::vector<std::string>& GetPathNames() const { return m_paths; }
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) ? TRUE : FALSE; }

    // "A|*.a|B|*.b;*.c||" into (description, patterns) pairs.
    static std::vector<std::pair<std::string, std::string>> ParseFilter(const std::string& filter);
    // The extension a filter's first pattern names ("*.pdf;*.ps" gives "pdf"); "" for "*" or "*.*".
    static std::string FilterExtension(const std::string& patterns);

    OpenFileName m_ofn;

  private:
    bool m_open;
    CWnd* m_parent;
    std::string m_filter;
    std::vector<std::string> m_paths;
};

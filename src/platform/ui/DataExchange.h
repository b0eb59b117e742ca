#pragma once
// Dialog data exchange: members to controls (load) and back with checks
// (save and validate). A failed check shows its message, puts the focus on
// the control and stops the exchange; UpdateData then answers FALSE.
#include "platform/gfx/Types.h"

#include <string>

class CWnd;
class CDialog;
class CControlHost;
class CControlWnd;

class CDataExchange
{
  public:
    CDataExchange(CWnd* dialogWnd, CControlHost* controls, BOOL saveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // The control about to be exchanged (later checks refer to it).
    CControlWnd* PrepareCtrl(int id);
    CControlWnd* PrepareEditCtrl(int id);
    // Focuses the last prepared control (selecting an edit's text) and stops the exchange.
    [[noreturn]] void Fail();

    CControlHost* Controls() const { return m_controls; }
    CControlWnd* LastControl() const { return m_last; }

  private:
    CControlHost* m_controls;
    CControlWnd* m_last = nullptr;
    bool m_lastIsEdit = false;
};

// Thrown by Fail and caught by UpdateData; never escapes the framework.
struct CDataExchangeFailure
{
};

void DDX_Text(CDataExchange* pDX, int id, std::string& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, long& value);
void DDX_Text(CDataExchange* pDX, int id, UINT& value);
void DDX_Text(CDataExchange* pDX, int id, double& value);
void DDX_Text(CDataExchange* pDX, int id, float& value);
// 0 unchecked, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* pDX, int id, int& value);
// id is the group's first radio button; the value is the 0-based index of
// the checked one, -1 for none.
void DDX_Radio(CDataExchange* pDX, int id, int& value);
// The chosen item's text; loading chooses the first item that begins with it.
void DDX_LBString(CDataExchange* pDX, int id, std::string& value);
void DDX_LBStringExact(CDataExchange* pDX, int id, std::string& value);
void DDX_LBIndex(CDataExchange* pDX, int id, int& index);
void DDX_CBString(CDataExchange* pDX, int id, std::string& value);
void DDX_CBStringExact(CDataExchange* pDX, int id, std::string& value);
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
// Makes `control` the template's control `id` (once).
void DDX_Control(CDataExchange* pDX, int id, CControlWnd& control);

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal);
void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal);
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int count);

// The messages of the exchange, as the old framework words them.
namespace PwDdxText {
inline constexpr const char* kInteger = "Please enter an integer.";
inline constexpr const char* kPositiveInteger = "Please enter a positive integer.";
inline constexpr const char* kNumber = "Please enter a number.";
inline constexpr const char* kIntegerRange = "Please enter an integer between %1 and %2.";
inline constexpr const char* kNumberRange = "Please enter a number between %1 and %2.";
inline constexpr const char* kMaxChars = "Please enter no more than %1 characters.";
} // namespace PwDdxText

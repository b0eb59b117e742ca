/*
 * Copies values between a dialog's controls and the program's variables, in the direction given by
 * m_bSaveAndValidate. The DDX_ functions look up a control through CDataExchange and copy or parse
 * its text or state, and the DDV_ functions then check the value. CDataExchange remembers the last
 * control looked up, so a check must directly follow the exchange it belongs to. A failure shows a
 * message, puts the focus on that control and throws, which skips the remaining exchanges; values
 * copied before it stay changed. A control that is not found leaves its variable alone.
 */
#include "platform/ui/DataExchange.h"

#include "platform/ui/ControlWnd.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageBox.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Puts `a` for %1 and `b` for %2 in a single pass, so a marker inside an inserted text is not
// replaced again. "%1 to %2" with 1 and 9 gives "1 to 9"; any other % is copied as it is.
std::string format(const char* pattern, const std::string& a, const std::string& b = std::string())
{
    std::string out;
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == '1') {
            out += a;
            ++p;
        } else if (p[0] == '%' && p[1] == '2') {
            out += b;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

std::string numberText(double v, int digits)
{
    // "%.*g" in the C locale: typed numbers use '.' whatever LC_NUMERIC says.
    char buf[400];
    // The digits are significant ones, and trailing zeros are dropped: 2.5 with 15 digits gives
    // "2.5", and 1e20 gives "1e+20".
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("nan");
}

bool onlySpaces(const char* p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    return *p == '\0';
}

// A whole number with optional blanks around it, within [lo, hi].
bool parseInteger(const std::string& text, long long lo, long long hi, long long& out)
{
    const char* s = text.c_str();
    while (*s == ' ' || *s == '\t')
        ++s;
    if (!*s)
        return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s, &end, 10);
    // "12x" and "1.5" fail on what is left after the digits. A number too big for long long shows
    // as ERANGE, and one too big for the target type fails against lo and hi. With lo at 0, "-1"
    // is refused instead of wrapping round to a large unsigned value.
    if (end == s || errno == ERANGE || !onlySpaces(end) || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

bool parseReal(const std::string& text, double& out)
{
    const char* s = text.c_str();
    while (*s == ' ' || *s == '\t')
        ++s;
    if (!*s)
        return false;
    // from_chars reads in the C locale; it takes no leading '+'.
    const char* b = s;
    // Steps over one plus sign and refuses a second sign: "+5" is read as 5, while "++5" and "+-5"
    // fail. Without the test for '-', the latter would be read as -5.
    if (*b == '+' && (*++b == '+' || *b == '-'))
        return false;
    const char* e = b + std::strlen(b);
    double v = 0;
    const auto r = std::from_chars(b, e, v, std::chars_format::general);
    if (r.ptr == b || !onlySpaces(r.ptr))
        return false;
    // A number such as 1e999 is well formed, so it passes the test above and is caught only here.
    if (r.ec == std::errc::result_out_of_range)
        return false;
    out = v;
    return true;
}

void textOut(CControlWnd* c, const std::string& value)
{
    // Only a change is written, so an unchanged control sends no notification.
    if (c->GetText() != value)
        c->SetText(value);
}

// Does not return, because Fail throws. Callers rely on this and have no return after it. The
// message comes first, so the focus is set once the box has closed.
void failWith(CDataExchange* pDX, const std::string& message)
{
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    pDX->Fail();
}

// `lo` and `hi` must lie within T, which makes the cast lossless, and `fmt` must be the printf
// format for T. The variable is written only after the text has been parsed.
template <class T>
void integerText(CDataExchange* pDX, int id, T& value, long long lo, long long hi, const char* message,
                 const char* fmt)
{
    CControlWnd* c = pDX->PrepareEditCtrl(id);
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        if (!parseInteger(c->GetText(), lo, hi, v))
            failWith(pDX, message);
        value = static_cast<T>(v);
    } else {
        char buf[32];
        std::snprintf(buf, sizeof buf, fmt, value);
        textOut(c, buf);
    }
}

template <class T> void realText(CDataExchange* pDX, int id, T& value, int digits)
{
    CControlWnd* c = pDX->PrepareEditCtrl(id);
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate) {
        double v = 0;
        if (!parseReal(c->GetText(), v))
            failWith(pDX, PwDdxText::kNumber);
        value = static_cast<T>(v);
    } else {
        textOut(c, numberText(value, digits));
    }
}

// The chosen item's index of a list box or combo box (-1: none).
template <class C> void indexExchange(CDataExchange* pDX, int id, int& index)
{
    // Null both for a missing control and for one of another kind; either way the index keeps its
    // value.
    auto* c = dynamic_cast<C*>(pDX->PrepareCtrl(id));
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate)
        index = c->GetCurSel();
    else
        c->SetCurSel(index);
}

// Both limits are allowed values. Nothing is checked while loading, so a variable out of range is
// still shown. When saving, the exchange before has already stored the value, and a failure here
// does not undo that.
template <class T> void integerRange(CDataExchange* pDX, T value, T minVal, T maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        failWith(pDX, format(PwDdxText::kIntegerRange, std::to_string(minVal), std::to_string(maxVal)));
}

template <class T> void realRange(CDataExchange* pDX, T value, T minVal, T maxVal, int digits)
{
    // The message shows the limits with as many digits as the field itself uses.
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        failWith(pDX,
                 format(PwDdxText::kNumberRange, numberText(minVal, digits), numberText(maxVal, digits)));
}
} // namespace

CDataExchange::CDataExchange(CWnd* dialogWnd, CControlHost* controls, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialogWnd), m_controls(controls)
{
}

CControlWnd* CDataExchange::PrepareCtrl(int id)
{
    // A missing control is only logged and is no failure. m_last then still names the control
    // found before.
    CControlWnd* c = m_controls ? m_controls->FindControl(id) : nullptr;
    if (!c) {
        std::fprintf(stderr, "data exchange: no control with id %d\n", id);
        return nullptr;
    }
    m_last = c;
    m_lastIsEdit = false;
    return c;
}

CControlWnd* CDataExchange::PrepareEditCtrl(int id)
{
    CControlWnd* c = PrepareCtrl(id);
    // Marks the control as one whose text Fail may select.
    m_lastIsEdit = c != nullptr;
    return c;
}

void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && m_last) {
        m_last->SetFocus();
        // Selecting from 0 to -1 takes the whole text, so the user's next typing replaces the bad
        // entry.
        if (m_lastIsEdit)
            if (auto* e = dynamic_cast<CEdit*>(m_last))
                e->SetSel(0, -1);
    }
    // Thrown in both directions; only the focus change is limited to saving.
    throw CDataExchangeFailure{};
}

void DDX_Text(CDataExchange* pDX, int id, std::string& value)
{
    CControlWnd* c = pDX->PrepareEditCtrl(id);
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate)
        value = c->GetText();
    else
        textOut(c, value);
}

void DDX_Text(CDataExchange* pDX, int id, int& value)
{
    integerText(pDX, id, value, INT_MIN, INT_MAX, PwDdxText::kInteger, "%d");
}

void DDX_Text(CDataExchange* pDX, int id, long& value)
{
    // The editor's long is 32 bits wide, as the framework's was.
    integerText(pDX, id, value, INT32_MIN, INT32_MAX, PwDdxText::kInteger, "%ld");
}

void DDX_Text(CDataExchange* pDX, int id, UINT& value)
{
    // UINT_MAX does not fit in an int, which is why the limits are passed as long long.
    integerText(pDX, id, value, 0, UINT_MAX, PwDdxText::kPositiveInteger, "%u");
}

void DDX_Text(CDataExchange* pDX, int id, double& value)
{
    // Digits beyond the fifteenth are rounded off in the field, so saving an untouched field can
    // store a slightly different value: 1.0/3 comes back as 0.333333333333333.
    realText(pDX, id, value, DBL_DIG);
}

void DDX_Text(CDataExchange* pDX, int id, float& value)
{
    // A float widened to double shows its rounding error: 0.1f is about 0.100000001490116. Six
    // digits turn it back into "0.1".
    realText(pDX, id, value, FLT_DIG);
}

void DDX_Check(CDataExchange* pDX, int id, int& value)
{
    auto* b = dynamic_cast<CButton*>(pDX->PrepareCtrl(id));
    if (!b)
        return;
    if (pDX->m_bSaveAndValidate)
        value = b->GetCheck();
    else
        b->SetCheck(value);
}

// The value is a position within the group, not a control id: with the third of three buttons
// checked it is 2, and with none it is -1. Loading -1 unchecks the whole group.
void DDX_Radio(CDataExchange* pDX, int id, int& value)
{
    CControlWnd* first = pDX->PrepareCtrl(id);
    if (!first)
        return;
    std::vector<CControlWnd*> group = pDX->Controls()->RadioGroup(id);
    if (pDX->m_bSaveAndValidate) {
        value = -1;
        for (size_t i = 0; i < group.size(); ++i)
            if (auto* b = dynamic_cast<CButton*>(group[i]); b && b->GetCheck() == BST_CHECKED) {
                value = static_cast<int>(i);
                break;
            }
    } else {
        for (size_t i = 0; i < group.size(); ++i)
            if (auto* b = dynamic_cast<CButton*>(group[i]))
                b->SetCheck(static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED);
    }
}

void DDX_LBString(CDataExchange* pDX, int id, std::string& value)
{
    auto* l = dynamic_cast<CListBox*>(pDX->PrepareCtrl(id));
    if (!l)
        return;
    if (pDX->m_bSaveAndValidate) {
        int i = l->GetCurSel();
        // Without a selection the variable is emptied, so an old value does not pass for the
        // user's choice.
        if (i >= 0)
            l->GetText(i, value);
        else
            value.clear();
    } else {
        l->SelectString(-1, value.c_str());
    }
}

void DDX_LBStringExact(CDataExchange* pDX, int id, std::string& value)
{
    auto* l = dynamic_cast<CListBox*>(pDX->PrepareCtrl(id));
    if (!l)
        return;
    if (pDX->m_bSaveAndValidate) {
        // Saving needs no search, so both variants read the selected text in the same way.
        DDX_LBString(pDX, id, value);
    } else {
        int i = l->FindStringExact(-1, value.c_str());
        // Without an exact match the list keeps the selection it had.
        if (i >= 0)
            l->SetCurSel(i);
    }
}

void DDX_LBIndex(CDataExchange* pDX, int id, int& index)
{
    indexExchange<CListBox>(pDX, id, index);
}

void DDX_CBString(CDataExchange* pDX, int id, std::string& value)
{
    auto* c = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(id));
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate) {
        value = c->GetText();
    } else if (c->SelectString(-1, value.c_str()) == CB_ERR) {
        // Only a drop-down with an edit field can show a text of its own.
        c->SetText(value);
    }
}

void DDX_CBStringExact(CDataExchange* pDX, int id, std::string& value)
{
    auto* c = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(id));
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate) {
        value = c->GetText();
    } else {
        // The index is tried first so that GetCurSel names the item afterwards. Without a match
        // SetText fills the edit field; a drop-down list ignores it and keeps its choice.
        int i = c->FindStringExact(-1, value.c_str());
        if (i >= 0)
            c->SetCurSel(i);
        else
            c->SetText(value);
    }
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index)
{
    indexExchange<CComboBox>(pDX, id, index);
}

void DDX_Control(CDataExchange* pDX, int id, CControlWnd& control)
{
    // The exchange runs many times, but attaching happens once: an object that already has a
    // window is left alone, in both directions. PrepareCtrl is not used, so m_last does not
    // change.
    if (control.GetSafeHwnd())
        return;
    if (!control.SubclassDlgItem(static_cast<UINT>(id), pDX->m_pDlgWnd))
        std::fprintf(stderr, "data exchange: cannot attach control %d\n", id);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    integerRange(pDX, value, minVal, maxVal);
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    integerRange(pDX, value, minVal, maxVal);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    integerRange(pDX, value, minVal, maxVal);
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal)
{
    realRange(pDX, value, minVal, maxVal, DBL_DIG);
}

void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal)
{
    realRange(pDX, value, minVal, maxVal, FLT_DIG);
}

void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int count)
{
    if (pDX->m_bSaveAndValidate) {
        // The size is in bytes: with a count of 8, "123456789" fails.
        if (static_cast<int>(value.size()) > count)
            failWith(pDX, format(PwDdxText::kMaxChars, std::to_string(count)));
    } else if (auto* e = dynamic_cast<CEdit*>(pDX->LastControl())) {
        // While loading, the limit goes to the edit control of the exchange just before, so typing
        // is held to it from the start. For any other kind of control the cast gives null and
        // nothing happens.
        e->LimitText(count);
    }
}

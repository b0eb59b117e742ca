#pragma once
// Dialog templates as C++ tables: caption, size and controls, with every
// rectangle in dialog units as the editor's resources give them.
#include "platform/gfx/Types.h"

#include <string>
#include <utility>
#include <vector>

enum class CtlKind
{
    LText, // static text, left aligned
    RText, // static text, right aligned
    CText, // static text, centred
    Edit,
    PushButton,
    DefPushButton, // the default button (Enter)
    CheckBox,      // automatic check box
    RadioButton,   // automatic radio button; a group starts at DLG_GROUP
    GroupBox,
    ListBox,
    ComboBox, // CBS_DROPDOWNLIST unless CBS_DROPDOWN is given
    Progress,
};

// Control styles (control-specific bits, framework values).
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD ES_NUMBER = 0x2000;

constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_NOPREFIX = 0x0080;
constexpr DWORD SS_SUNKEN = 0x1000;

constexpr DWORD BS_LEFTTEXT = 0x0020;
constexpr DWORD BS_MULTILINE = 0x2000;

constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_MULTIPLESEL = 0x0008;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
constexpr DWORD LBS_STANDARD = 0x00A00003;

constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_SORT = 0x0100;

constexpr DWORD PBS_SMOOTH = 0x0001;

// Template-level flags of a control.
constexpr UINT DLG_HIDDEN = 0x01; // created invisible ("NOT WS_VISIBLE")
constexpr UINT DLG_DISABLED = 0x02;
constexpr UINT DLG_GROUP = 0x04; // starts a group (radio buttons)
constexpr UINT DLG_TABSTOP = 0x08;
constexpr UINT DLG_VSCROLL = 0x10;
constexpr UINT DLG_HSCROLL = 0x20;

struct CDialogItemTemplate
{
    CtlKind kind = CtlKind::LText;
    int id = 0; // control id; -1 (IDC_STATIC) for labels nobody asks for
    std::string text;
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
    DWORD style = 0;                  // ES_, SS_, BS_, LBS_, CBS_ bits
    UINT flags = 0;                   // DLG_ bits
};

// One control of a resource table; most controls are tab stops without a style.
inline CDialogItemTemplate DialogItem(CtlKind kind, int id, std::string text, int x, int y, int cx, int cy,
                                      UINT flags = DLG_TABSTOP, DWORD style = 0)
{
    return CDialogItemTemplate{kind, id, std::move(text), x, y, cx, cy, style, flags};
}

struct CDialogTemplate
{
    UINT id = 0;
    std::string caption;
    int cx = 0, cy = 0; // dialog units
    std::vector<CDialogItemTemplate> items;
    int fontPointSize = 8;
};

constexpr int IDC_STATIC = -1;

// The templates dialogs find by number. Registering an id again replaces it.
void AfxRegisterDialogTemplate(const CDialogTemplate& t);
const CDialogTemplate* AfxFindDialogTemplate(UINT id);
// The ids registered so far, in ascending order.
std::vector<UINT> AfxDialogTemplateIds();

// Dialog units to pixels for the dialog font.
int PwDialogUnitsToPixelsX(int du);
int PwDialogUnitsToPixelsY(int du);

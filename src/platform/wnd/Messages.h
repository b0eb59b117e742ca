/*
 * Defines the Win32-style numbers that window classes exchange, and the struct that carries a
 * scroll bar's state between a bar and its owner. The enums are unnamed and unscoped, so their
 * names are visible wherever this header is included and convert to integers without a cast.
 * Styles and flags are bits to combine with |, while messages, keys and scroll codes are whole
 * values to compare. Some names share a value, and two such names cannot both be case labels in
 * one switch.
 */
#pragma once
// Window message numbers, styles and input constants.
#include "platform/gfx/Types.h"

enum : UINT
{
    WM_NULL = 0x0000,
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_ENABLE = 0x000A,
    WM_SETREDRAW = 0x000B,
    WM_SETTEXT = 0x000C,
    WM_GETTEXT = 0x000D,
    WM_GETTEXTLENGTH = 0x000E,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_ERASEBKGND = 0x0014,
    WM_SHOWWINDOW = 0x0018,
    WM_SETCURSOR = 0x0020,
    WM_SETFONT = 0x0030,
    WM_GETFONT = 0x0031,
    WM_NOTIFY = 0x004E,
    WM_CONTEXTMENU = 0x007B,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_INITDIALOG = 0x0110,
    WM_COMMAND = 0x0111,
    WM_TIMER = 0x0113,
    WM_HSCROLL = 0x0114,
    WM_VSCROLL = 0x0115,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_MOUSEWHEEL = 0x020A,
    WM_CAPTURECHANGED = 0x0215,
    // Numbers from here up to WM_APP are for a window class's private messages; those from WM_APP
    // on are for the application.
    WM_USER = 0x0400,
    WM_APP = 0x8000,
};

// Window styles.
enum : DWORD
{
    WS_OVERLAPPED = 0x00000000,
    WS_POPUP = 0x80000000,
    WS_CHILD = 0x40000000,
    WS_VISIBLE = 0x10000000,
    WS_DISABLED = 0x08000000,
    WS_CLIPSIBLINGS = 0x04000000,
    WS_CLIPCHILDREN = 0x02000000,
    // Both bits of WS_BORDER and WS_DLGFRAME (0x00800000 + 0x00400000), so a test for a caption
    // must compare the whole mask, not just check for nonzero.
    WS_CAPTION = 0x00C00000,
    WS_BORDER = 0x00800000,
    WS_DLGFRAME = 0x00400000,
    WS_VSCROLL = 0x00200000,
    WS_HSCROLL = 0x00100000,
    WS_SYSMENU = 0x00080000,
    WS_THICKFRAME = 0x00040000,
    WS_GROUP = 0x00020000,
    WS_TABSTOP = 0x00010000,
    // WS_CAPTION, WS_SYSMENU and WS_THICKFRAME plus 0x00030000. Those last two bits read as
    // WS_GROUP and WS_TABSTOP on a control, but as the minimize and maximize boxes on a top-level
    // window.
    WS_OVERLAPPEDWINDOW = 0x00CF0000,
};
enum : DWORD
{
    WS_EX_CLIENTEDGE = 0x00000200,
    WS_EX_STATICEDGE = 0x00020000,
    WS_EX_TOPMOST = 0x00000008,
};

// Mouse message key flags.
enum : UINT
{
    MK_LBUTTON = 0x1,
    MK_RBUTTON = 0x2,
    MK_SHIFT = 0x4,
    MK_CONTROL = 0x8,
    MK_MBUTTON = 0x10
};
// One notch of a standard wheel; a message's delta is a signed multiple or fraction of it,
// positive when rolled away from the user.
constexpr int WHEEL_DELTA = 120;

// Virtual keys (letters and digits are their upper-case ASCII codes).
enum : UINT
{
    VK_LBUTTON = 0x01,
    VK_RBUTTON = 0x02,
    VK_CANCEL = 0x03,
    VK_MBUTTON = 0x04,
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_CLEAR = 0x0C,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_PAUSE = 0x13,
    VK_CAPITAL = 0x14,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    // The other keypad digits follow without names: digit n is VK_NUMPAD0 + n, up to 0x69, just
    // below VK_MULTIPLY.
    VK_NUMPAD0 = 0x60,
    VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B,
    VK_SEPARATOR = 0x6C,
    VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70,
    // The rest count up from VK_F1, so their order matters: VK_F12 comes out as 0x7B.
    VK_F2,
    VK_F3,
    VK_F4,
    VK_F5,
    VK_F6,
    VK_F7,
    VK_F8,
    VK_F9,
    VK_F10,
    VK_F11,
    VK_F12,
};

// Scroll bars and scroll codes.
enum : int
{
    SB_HORZ = 0,
    SB_VERT = 1,
    SB_CTL = 2,
    SB_BOTH = 3
};
// Each vertical code has the same value as its horizontal twin, so one switch serves both
// directions.
enum : UINT
{
    SB_LINEUP = 0,
    SB_LINELEFT = 0,
    SB_LINEDOWN = 1,
    SB_LINERIGHT = 1,
    SB_PAGEUP = 2,
    SB_PAGELEFT = 2,
    SB_PAGEDOWN = 3,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_LEFT = 6,
    SB_BOTTOM = 7,
    SB_RIGHT = 7,
    SB_ENDSCROLL = 8,
};
enum : UINT
{
    SIF_RANGE = 0x1,
    SIF_PAGE = 0x2,
    SIF_POS = 0x4,
    SIF_DISABLENOSCROLL = 0x8,
    SIF_TRACKPOS = 0x10,
    // Range, page, position and track position (0x1 + 0x2 + 0x4 + 0x10); SIF_DISABLENOSCROLL is an
    // option, not a field, and is left out.
    SIF_ALL = 0x17
};
// fMask selects the fields that count. nMax is inclusive: 100 units are nMin 0 and nMax 99, and
// with nPage 10 the furthest position is 90.
struct SCROLLINFO
{
    UINT cbSize = sizeof(SCROLLINFO);
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};
using LPSCROLLINFO = SCROLLINFO*;

// ShowWindow, SetWindowPos and RedrawWindow.
enum : int
{
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_NORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMAXIMIZED = 3,
    SW_MAXIMIZE = 3,
    SW_SHOWNOACTIVATE = 4,
    SW_SHOW = 5,
    SW_MINIMIZE = 6,
    SW_SHOWNA = 8,
    SW_RESTORE = 9
};
enum : UINT
{
    // The SWP_NO... bits switch parts of the call off, so a mask without them moves, resizes and
    // reorders the window.
    SWP_NOSIZE = 0x1,
    SWP_NOMOVE = 0x2,
    SWP_NOZORDER = 0x4,
    SWP_NOREDRAW = 0x8,
    SWP_NOACTIVATE = 0x10,
    SWP_FRAMECHANGED = 0x20,
    SWP_SHOWWINDOW = 0x40,
    SWP_HIDEWINDOW = 0x80
};
enum : UINT
{
    RDW_INVALIDATE = 0x1,
    RDW_INTERNALPAINT = 0x2,
    RDW_ERASE = 0x4,
    RDW_VALIDATE = 0x8,
    RDW_NOINTERNALPAINT = 0x10,
    RDW_NOERASE = 0x20,
    RDW_NOCHILDREN = 0x40,
    RDW_ALLCHILDREN = 0x80,
    RDW_UPDATENOW = 0x100,
    RDW_ERASENOW = 0x200,
    RDW_FRAME = 0x400,
    RDW_NOFRAME = 0x800
};
// OnSize types.
enum : UINT
{
    SIZE_RESTORED = 0,
    SIZE_MINIMIZED = 1,
    SIZE_MAXIMIZED = 2
};
// Hit test codes of OnSetCursor.
enum : UINT
{
    HTERROR = 0xFFFE,
    HTNOWHERE = 0,
    HTCLIENT = 1,
    HTHSCROLL = 6,
    HTVSCROLL = 7
};
// Clipboard formats.
enum : UINT
{
    CF_TEXT = 1,
    CF_BITMAP = 2,
    CF_DIB = 8,
    CF_UNICODETEXT = 13
};

// Ids the frame and splitters give their parts.
enum : UINT
{
    AFX_IDW_PANE_FIRST = 0xE900,
    AFX_IDW_PANE_LAST = 0xE9FF,
    AFX_IDW_HSCROLL_FIRST = 0xEA00,
    AFX_IDW_VSCROLL_FIRST = 0xEA10,
    AFX_IDW_SIZE_BOX = 0xEA20,
    AFX_IDW_PANE_SAVE = 0xEA21,
};
// Standard command ids.
enum : UINT
{
    ID_FILE_PRINT_SETUP = 0xE106,
    ID_FILE_PRINT = 0xE107,
    ID_FILE_PRINT_DIRECT = 0xE108,
    ID_FILE_PRINT_PREVIEW = 0xE109,
    ID_EDIT_COPY = 0xE122,
};

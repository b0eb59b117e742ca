#pragma once
// Menus built from menu tables (the editor's menu resources are C++ tables
// named by number) and popup menus tracked through the UI driver.
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Types.h"

#include <memory>
#include <string>
#include <vector>

class CWnd;

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_DEFAULT = 0x1000;

constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

// One entry of a menu table: a command, a separator or a submenu.
struct CMenuItemTemplate
{
    std::string text;
    UINT id = 0;
    UINT flags = 0; // MF_GRAYED, MF_CHECKED, MF_SEPARATOR, MF_POPUP
    std::vector<CMenuItemTemplate> items;
};

// A menu resource: its top-level entries (a context menu resource holds
// one popup at position 0, as the editor's menus do).
struct CMenuTemplate
{
    UINT id = 0;
    std::vector<CMenuItemTemplate> items;
};

inline CMenuItemTemplate MenuItem(std::string text, UINT id, UINT flags = 0)
{
    return CMenuItemTemplate{std::move(text), id, flags, {}};
}
inline CMenuItemTemplate MenuSeparator()
{
    return CMenuItemTemplate{"", 0, MF_SEPARATOR, {}};
}
inline CMenuItemTemplate MenuPopup(std::string text, std::vector<CMenuItemTemplate> items)
{
    return CMenuItemTemplate{std::move(text), 0, MF_POPUP, std::move(items)};
}

// The menu resources LoadMenu finds by number. Registering an id again replaces it.
void AfxRegisterMenu(const CMenuTemplate& menu);
const CMenuTemplate* AfxFindMenu(UINT id);

class CMenu
{
  public:
    struct Item
    {
        UINT id = 0;
        std::string text;
        UINT state = 0; // MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP
        std::unique_ptr<CMenu> popup;

        bool IsSeparator() const { return (state & MF_SEPARATOR) != 0; }
        bool IsEnabled() const { return (state & (MF_GRAYED | MF_DISABLED)) == 0; }
        bool IsChecked() const { return (state & MF_CHECKED) != 0; }
    };

    CMenu() = default;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;
    virtual ~CMenu() = default;

    BOOL LoadMenu(UINT id);
    BOOL LoadMenu(const CMenuTemplate& table);
    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL DestroyMenu();
    bool IsLoaded() const { return m_created; }

    // MF_STRING / MF_SEPARATOR; for MF_POPUP pass the submenu, whose items are copied.
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr);
    BOOL AppendMenu(UINT flags, const CMenu* popup, LPCTSTR text);
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr);
    BOOL DeleteMenu(UINT position, UINT flags);
    BOOL RemoveMenu(UINT position, UINT flags) { return DeleteMenu(position, flags); }
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr);

    CMenu* GetSubMenu(int position) const;
    int GetMenuItemCount() const;
    // Command id at a position; 0 for a separator, (UINT)-1 for a submenu or a bad position.
    UINT GetMenuItemID(int position) const;
    int GetMenuString(UINT idOrPosition, std::string& text, UINT flags) const;
    // Previous state (MF_GRAYED | MF_DISABLED or MF_CHECKED), (UINT)-1 when the item is not there.
    UINT EnableMenuItem(UINT idOrPosition, UINT flags);
    UINT CheckMenuItem(UINT idOrPosition, UINT flags);
    UINT GetMenuState(UINT idOrPosition, UINT flags) const;

    // Updates the items' enable/check state through the owner's command
    // update handlers, shows the menu through the UI driver and, unless
    // TPM_RETURNCMD is given, sends the chosen command to the owner.
    // Returns the chosen id with TPM_RETURNCMD, else nonzero on success.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);

    const std::vector<Item>& Items() const { return m_items; }
    std::vector<Item>& Items() { return m_items; }
    // The item with this command id anywhere below this menu, or null.
    Item* FindItem(UINT id);
    const Item* FindItem(UINT id) const;

  private:
    Item* locate(UINT idOrPosition, UINT flags);
    const Item* locate(UINT idOrPosition, UINT flags) const;
    void fill(const std::vector<CMenuItemTemplate>& items);
    static Item copyItem(const Item& from);

    std::vector<Item> m_items;
    bool m_created = false;
};

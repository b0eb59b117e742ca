/*
 * Keeps menus as trees of items in which an entry owns its submenu. Registered templates sit in
 * one process-wide table keyed by id, and loading one copies its entries into a CMenu, so later
 * edits do not reach the template. Items are then addressed by position in a single menu or by
 * command id, in most methods through locate() and a search into submenus. Tracking a popup
 * refreshes the item states through the owner, hands the tree to the current UI driver and routes
 * the chosen id back.
 */
#include "platform/ui/Menu.h"

#include "platform/ui/MenuRouting.h"
#include "platform/ui/UiDriver.h"

#include <map>

namespace {
std::map<UINT, CMenuTemplate>& menuTable()
{
    // Built on first use, so a template can be registered from a static initialiser in another
    // source without depending on initialisation order.
    static std::map<UINT, CMenuTemplate> table;
    return table;
}
} // namespace

void AfxRegisterMenu(const CMenuTemplate& menu)
{
    menuTable()[menu.id] = menu;
}

const CMenuTemplate* AfxFindMenu(UINT id)
{
    auto it = menuTable().find(id);
    // The pointer leads into the map. It stays valid while other ids are added, since map nodes do
    // not move, but registering the same id again changes the template behind it.
    return it == menuTable().end() ? nullptr : &it->second;
}

BOOL CMenu::LoadMenu(UINT id)
{
    const CMenuTemplate* t = AfxFindMenu(id);
    if (!t)
        return FALSE;
    return LoadMenu(*t);
}

BOOL CMenu::LoadMenu(const CMenuTemplate& table)
{
    m_items.clear();
    fill(table.items);
    m_created = true;
    return TRUE;
}

void CMenu::fill(const std::vector<CMenuItemTemplate>& items)
{
    for (const auto& t : items) {
        Item it;
        it.id = t.id;
        it.text = t.text;
        // Other template bits, such as MF_DEFAULT, are dropped here.
        it.state = t.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP);
        // An entry with children becomes a submenu even when its flags lack MF_POPUP, and the id
        // from the template is replaced by (UINT)-1.
        if ((t.flags & MF_POPUP) || !t.items.empty()) {
            it.state |= MF_POPUP;
            it.id = static_cast<UINT>(-1);
            it.popup = std::make_unique<CMenu>();
            // fill() does not set this itself. Without it the submenu would report -1 items and
            // refuse AppendMenu().
            it.popup->m_created = true;
            it.popup->fill(t.items);
        }
        m_items.push_back(std::move(it));
    }
}

BOOL CMenu::CreateMenu()
{
    m_items.clear();
    m_created = true;
    return TRUE;
}

BOOL CMenu::CreatePopupMenu()
{
    return CreateMenu();
}

BOOL CMenu::DestroyMenu()
{
    // Clearing the items frees the submenus too, so pointers from GetSubMenu() or FindItem() end
    // here. A second call returns FALSE.
    bool was = m_created;
    m_items.clear();
    m_created = false;
    return was ? TRUE : FALSE;
}

// An Item owns its popup through a unique_ptr and cannot be copied by assignment, so nested
// entries are cloned by recursion.
CMenu::Item CMenu::copyItem(const Item& from)
{
    Item it;
    it.id = from.id;
    it.text = from.text;
    it.state = from.state;
    if (from.popup) {
        it.popup = std::make_unique<CMenu>();
        it.popup->m_created = true;
        for (const auto& sub : from.popup->m_items)
            it.popup->m_items.push_back(copyItem(sub));
    }
    return it;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCTSTR text)
{
    // (UINT)-1 lies past any real item count, which makes InsertMenu() fall back to the end of the
    // list.
    return InsertMenu(static_cast<UINT>(-1), flags | MF_BYPOSITION, id, text);
}

BOOL CMenu::AppendMenu(UINT flags, const CMenu* popup, LPCTSTR text)
{
    if (!m_created || !popup)
        return FALSE;
    Item it;
    it.text = text ? text : "";
    it.state = (flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED)) | MF_POPUP;
    it.id = static_cast<UINT>(-1);
    it.popup = std::make_unique<CMenu>();
    it.popup->m_created = true;
    // The clone is complete before it is added to m_items, so a menu can even be appended to
    // itself: it gets its items as they were.
    for (const auto& sub : popup->m_items)
        it.popup->m_items.push_back(copyItem(sub));
    m_items.push_back(std::move(it));
    return TRUE;
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR id, LPCTSTR text)
{
    if (!m_created || (flags & MF_POPUP))
        return FALSE;
    Item it;
    it.id = (flags & MF_SEPARATOR) ? 0 : static_cast<UINT>(id);
    it.text = text ? text : "";
    it.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR);
    // The end is the default, so a position past the last item or an unknown id appends instead of
    // failing. With three items, position 1 inserts before the second and position 7 appends.
    size_t at = m_items.size();
    if (flags & MF_BYPOSITION) {
        if (position < m_items.size())
            at = position;
    } else {
        // By command, only this menu's own items are compared, unlike DeleteMenu() and
        // ModifyMenu(), which also reach into submenus.
        for (size_t i = 0; i < m_items.size(); ++i)
            if (!m_items[i].popup && m_items[i].id == position) {
                at = i;
                break;
            }
    }
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), std::move(it));
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT position, UINT flags)
{
    if (flags & MF_BYPOSITION) {
        if (position >= m_items.size())
            return FALSE;
        m_items.erase(m_items.begin() + position);
        return TRUE;
    }
    for (size_t i = 0; i < m_items.size(); ++i) {
        // Separators are skipped because they may carry id 0, which would match a request for
        // command 0. The first match ends the search, so a duplicate id further on stays.
        if (!m_items[i].popup && !m_items[i].IsSeparator() && m_items[i].id == position) {
            m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
            return TRUE;
        }
        if (m_items[i].popup && m_items[i].popup->DeleteMenu(position, flags))
            return TRUE;
    }
    return FALSE;
}

BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR id, LPCTSTR text)
{
    Item* it = locate(position, flags);
    // A submenu entry is refused, as a new id and state would leave its popup attached to what
    // claims to be a plain command.
    if (!it || it->popup)
        return FALSE;
    it->id = (flags & MF_SEPARATOR) ? 0 : static_cast<UINT>(id);
    it->text = text ? text : "";
    // The state is replaced, not merged: leaving out MF_CHECKED removes an existing check mark.
    it->state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR);
    return TRUE;
}

// Null also for an entry without a submenu. The menu keeps ownership, so the pointer is good only
// until the entry is removed or the menu reloaded.
CMenu* CMenu::GetSubMenu(int position) const
{
    if (position < 0 || static_cast<size_t>(position) >= m_items.size())
        return nullptr;
    return m_items[static_cast<size_t>(position)].popup.get();
}

int CMenu::GetMenuItemCount() const
{
    // Tells a menu that was not created (-1) from one that is empty (0).
    return m_created ? static_cast<int>(m_items.size()) : -1;
}

UINT CMenu::GetMenuItemID(int position) const
{
    if (position < 0 || static_cast<size_t>(position) >= m_items.size())
        return static_cast<UINT>(-1);
    const Item& it = m_items[static_cast<size_t>(position)];
    if (it.popup)
        return static_cast<UINT>(-1);
    return it.IsSeparator() ? 0 : it.id;
}

// Goes depth-first in item order, so the first of several equal ids wins. Submenu entries
// themselves are not returned, and the pointer goes stale once the list holding the item changes.
CMenu::Item* CMenu::FindItem(UINT id)
{
    for (auto& it : m_items) {
        if (!it.popup && !it.IsSeparator() && it.id == id)
            return &it;
        if (it.popup)
            if (Item* sub = it.popup->FindItem(id))
                return sub;
    }
    return nullptr;
}

const CMenu::Item* CMenu::FindItem(UINT id) const
{
    return const_cast<CMenu*>(this)->FindItem(id);
}

CMenu::Item* CMenu::locate(UINT idOrPosition, UINT flags)
{
    if (flags & MF_BYPOSITION)
        return idOrPosition < m_items.size() ? &m_items[idOrPosition] : nullptr;
    return FindItem(idOrPosition);
}

const CMenu::Item* CMenu::locate(UINT idOrPosition, UINT flags) const
{
    return const_cast<CMenu*>(this)->locate(idOrPosition, flags);
}

int CMenu::GetMenuString(UINT idOrPosition, std::string& text, UINT flags) const
{
    const Item* it = locate(idOrPosition, flags);
    text = it ? it->text : std::string();
    return static_cast<int>(text.size());
}

UINT CMenu::EnableMenuItem(UINT idOrPosition, UINT flags)
{
    Item* it = locate(idOrPosition, flags);
    if (!it)
        return static_cast<UINT>(-1);
    UINT prev = it->state & (MF_GRAYED | MF_DISABLED);
    // The other bits survive: state 0x0009 (checked, grayed) with MF_ENABLED returns 1 and leaves
    // 0x0008.
    it->state = (it->state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return prev;
}

UINT CMenu::CheckMenuItem(UINT idOrPosition, UINT flags)
{
    Item* it = locate(idOrPosition, flags);
    if (!it)
        return static_cast<UINT>(-1);
    UINT prev = it->state & MF_CHECKED;
    it->state = (it->state & ~MF_CHECKED) | (flags & MF_CHECKED);
    return prev;
}

UINT CMenu::GetMenuState(UINT idOrPosition, UINT flags) const
{
    const Item* it = locate(idOrPosition, flags);
    if (!it)
        return static_cast<UINT>(-1);
    UINT s = it->state;
    // The submenu's item count is added from bit 8 up: three entries and state 0x0010 give 0x0310.
    if (it->popup)
        s |= static_cast<UINT>(it->popup->m_items.size()) << 8;
    return s;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT /*rect*/)
{
    if (!m_created)
        return FALSE;
    // Must come before the driver call, because the driver reads the item states as they stand.
    if (owner)
        PwUpdateMenuItems(*this, owner);
    CPopupMenuRequest r;
    r.menu = this;
    r.flags = flags;
    r.x = x;
    r.y = y;
    r.owner = owner;
    UINT id = AfxGetUiDriver().TrackPopupMenu(r);
    // Here 0 means nothing was chosen. Without this flag a dismissed menu still returns TRUE.
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(id);
    if (id != 0 && owner && !(flags & TPM_NONOTIFY))
        PwSendMenuCommand(owner, id);
    return TRUE;
}

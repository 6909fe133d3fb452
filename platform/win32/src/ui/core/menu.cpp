// Menus, pop-up menus (shown as Qt menus, or answered by a test responder) and
// accelerator tables.
#include "core/wndcore.h"
#include "win32/menu.h"
#include "win32/wnd.h"
#include "win32/winerror.h"
#include "win32/wndtest.h"
#include "win32/encoding.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>

#include <cstdio>
#include <cstring>
#include <map>

namespace win32ui {

namespace {

struct MenuItem {
    UINT type = MFT_STRING;
    UINT state = 0;
    UINT id = 0;
    HMENU sub = nullptr;
    std::string text;
    ULONG_PTR data = 0;
    HBITMAP bitmap = nullptr;
};

struct MenuRec {
    bool popup = false;
    std::vector<MenuItem> items;
    CMenu* perm = nullptr;
    CMenu* temp = nullptr;
};

std::recursive_mutex& MenuLock() {
    static auto* m = new std::recursive_mutex;
    return *m;
}
std::map<uintptr_t, MenuRec*>& Menus() {
    static auto* m = new std::map<uintptr_t, MenuRec*>;
    return *m;
}
uintptr_t g_nextMenu = 0x100;
std::map<HWND, HMENU>& SystemMenus() {
    static auto* m = new std::map<HWND, HMENU>;
    return *m;
}

PopupMenuResponder& Responder() {
    static auto* r = new PopupMenuResponder;
    return *r;
}

MenuResourceLoader g_menuLoader = nullptr;
AccelResourceLoader g_accelLoader = nullptr;

MenuRec* Rec(HMENU h) {
    auto it = Menus().find(reinterpret_cast<uintptr_t>(h));
    return it == Menus().end() ? nullptr : it->second;
}

HMENU NewMenu(bool popup) {
    std::lock_guard lk(MenuLock());
    auto* r = new MenuRec;
    r->popup = popup;
    uintptr_t v = (g_nextMenu++) << 4;
    Menus()[v] = r;
    return reinterpret_cast<HMENU>(v);
}

// Finds an item by command id (searching sub-menus) or by position.
MenuItem* Find(HMENU h, UINT item, UINT flags, HMENU* owner = nullptr, int* index = nullptr) {
    MenuRec* r = Rec(h);
    if (!r) return nullptr;
    if (flags & MF_BYPOSITION) {
        if (item >= r->items.size()) return nullptr;
        if (owner) *owner = h;
        if (index) *index = static_cast<int>(item);
        return &r->items[item];
    }
    for (size_t i = 0; i < r->items.size(); ++i) {
        MenuItem& it = r->items[i];
        if (!it.sub && it.id == item && !(it.type & MFT_SEPARATOR)) {
            if (owner) *owner = h;
            if (index) *index = static_cast<int>(i);
            return &it;
        }
        if (it.sub)
            if (MenuItem* f = Find(it.sub, item, flags, owner, index)) return f;
    }
    return nullptr;
}

void FillItem(MenuItem& it, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
    it.type = 0;
    it.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT | MF_HILITE);
    it.type = flags & (MF_MENUBREAK | MF_MENUBARBREAK | MF_RIGHTJUSTIFY);
    it.sub = nullptr;
    it.id = 0;
    it.text.clear();
    it.bitmap = nullptr;
    if (flags & MF_POPUP) {
        it.sub = reinterpret_cast<HMENU>(idNewItem);
        it.id = 0xFFFFFFFF;
    } else {
        it.id = static_cast<UINT>(idNewItem);
    }
    if (flags & MF_SEPARATOR) {
        it.type |= MFT_SEPARATOR;
        it.id = 0;
    } else if (flags & MF_BITMAP) {
        it.type |= MFT_BITMAP;
        it.bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(newItem));
    } else if (flags & MF_OWNERDRAW) {
        it.type |= MFT_OWNERDRAW;
        it.data = reinterpret_cast<ULONG_PTR>(newItem);
    } else if (newItem) {
        it.text = newItem;
    }
}

void DestroyRec(HMENU h);

void DestroyRec(HMENU h) {
    MenuRec* r = Rec(h);
    if (!r) return;
    Menus().erase(reinterpret_cast<uintptr_t>(h));
    for (MenuItem& it : r->items)
        if (it.sub) DestroyRec(it.sub);
    if (r->perm) r->perm->m_hMenu = nullptr;
    if (r->temp) {
        r->temp->m_hMenu = nullptr;
        delete r->temp;
    }
    delete r;
}

bool IsOffscreen() {
    return QGuiApplication::platformName() == QLatin1String("offscreen") ||
           QGuiApplication::platformName() == QLatin1String("minimal");
}

void InitPopups(HWND owner, HMENU menu, UINT index, bool notify) {
    if (!notify || !owner) return;
    SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(index, FALSE));
    std::vector<std::pair<HMENU, UINT>> subs;
    {
        std::lock_guard lk(MenuLock());
        MenuRec* r = Rec(menu);
        if (!r) return;
        for (size_t i = 0; i < r->items.size(); ++i)
            if (r->items[i].sub) subs.emplace_back(r->items[i].sub, static_cast<UINT>(i));
    }
    for (auto& [s, i] : subs) InitPopups(owner, s, i, notify);
}

void BuildQMenu(QMenu* qm, HMENU menu, HWND owner, bool notify) {
    std::vector<MenuItem> items;
    {
        std::lock_guard lk(MenuLock());
        if (MenuRec* r = Rec(menu)) items = r->items;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItem& it = items[i];
        if (it.type & MFT_SEPARATOR) {
            qm->addSeparator();
            continue;
        }
        QString text = QString::fromStdString(it.text);
        if (it.sub) {
            QMenu* sub = qm->addMenu(text);
            sub->setEnabled(!(it.state & (MF_GRAYED | MF_DISABLED)));
            HMENU subMenu = it.sub;
            UINT idx = static_cast<UINT>(i);
            QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, subMenu, owner, notify, idx] {
                sub->clear();
                if (notify && owner) SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(subMenu), MAKELPARAM(idx, FALSE));
                BuildQMenu(sub, subMenu, owner, notify);
            });
            continue;
        }
        QAction* a = qm->addAction(text);
        a->setData(it.id);
        a->setEnabled(!(it.state & (MF_GRAYED | MF_DISABLED)));
        if (it.state & MF_CHECKED) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        if (it.state & MF_DEFAULT) {
            QFont f = a->font();
            f.setBold(true);
            a->setFont(f);
        }
    }
}

bool IsChoosable(HMENU menu, UINT id) {
    std::lock_guard lk(MenuLock());
    MenuItem* it = Find(menu, id, MF_BYCOMMAND);
    return it && !(it->state & (MF_GRAYED | MF_DISABLED));
}

struct AccelTable {
    std::vector<ACCEL> entries;
};
std::map<uintptr_t, AccelTable>& Accels() {
    static auto* m = new std::map<uintptr_t, AccelTable>;
    return *m;
}
uintptr_t g_nextAccel = 0x100;

} // namespace

void SetPopupMenuResponder(PopupMenuResponder responder) {
    std::lock_guard lk(MenuLock());
    Responder() = std::move(responder);
}

} // namespace win32ui

using namespace win32ui;

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL DestroyMenu(HMENU menu) {
    std::lock_guard lk(MenuLock());
    if (!Rec(menu)) {
        SetLastError(1401);  // ERROR_INVALID_MENU_HANDLE
        return FALSE;
    }
    DestroyRec(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu) {
    std::lock_guard lk(MenuLock());
    return Rec(menu) ? TRUE : FALSE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
    std::lock_guard lk(MenuLock());
    MenuRec* r = Rec(menu);
    if (!r) return FALSE;
    MenuItem it;
    FillItem(it, flags, idNewItem, newItem);
    r->items.push_back(it);
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
    std::lock_guard lk(MenuLock());
    MenuRec* r = Rec(menu);
    if (!r) return FALSE;
    MenuItem it;
    FillItem(it, flags, idNewItem, newItem);
    if (flags & MF_BYPOSITION) {
        if (position >= r->items.size())
            r->items.push_back(it);
        else
            r->items.insert(r->items.begin() + position, it);
        return TRUE;
    }
    HMENU owner = nullptr;
    int index = -1;
    if (!Find(menu, position, MF_BYCOMMAND, &owner, &index)) {
        r->items.push_back(it);  // as Windows: an unknown command position appends
        return TRUE;
    }
    MenuRec* o = Rec(owner);
    o->items.insert(o->items.begin() + index, it);
    return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
    std::lock_guard lk(MenuLock());
    MenuItem* it = Find(menu, position, flags & MF_BYPOSITION);
    if (!it) return FALSE;
    HMENU oldSub = it->sub;
    FillItem(*it, flags & ~static_cast<UINT>(MF_BYPOSITION), idNewItem, newItem);
    if (oldSub && oldSub != it->sub) DestroyRec(oldSub);
    return TRUE;
}

namespace {
BOOL RemoveItem(HMENU menu, UINT position, UINT flags, bool destroy) {
    std::lock_guard lk(MenuLock());
    HMENU owner = nullptr;
    int index = -1;
    MenuItem* it = Find(menu, position, flags & MF_BYPOSITION, &owner, &index);
    if (!it) return FALSE;
    HMENU sub = it->sub;
    MenuRec* o = Rec(owner);
    o->items.erase(o->items.begin() + index);
    if (destroy && sub) DestroyRec(sub);
    return TRUE;
}
} // namespace

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return RemoveItem(menu, position, flags, false); }
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return RemoveItem(menu, position, flags, true); }

HMENU GetSubMenu(HMENU menu, int pos) {
    std::lock_guard lk(MenuLock());
    MenuRec* r = Rec(menu);
    if (!r || pos < 0 || static_cast<size_t>(pos) >= r->items.size()) return nullptr;
    return r->items[static_cast<size_t>(pos)].sub;
}

int GetMenuItemCount(HMENU menu) {
    std::lock_guard lk(MenuLock());
    MenuRec* r = Rec(menu);
    return r ? static_cast<int>(r->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int pos) {
    std::lock_guard lk(MenuLock());
    MenuRec* r = Rec(menu);
    if (!r || pos < 0 || static_cast<size_t>(pos) >= r->items.size()) return 0xFFFFFFFF;
    const MenuItem& it = r->items[static_cast<size_t>(pos)];
    return it.sub ? 0xFFFFFFFF : it.id;
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags) {
    std::lock_guard lk(MenuLock());
    MenuItem* it = Find(menu, id, flags & MF_BYPOSITION);
    if (!it) return 0xFFFFFFFF;
    UINT st = it->state | (it->type & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW | MF_MENUBREAK | MF_MENUBARBREAK));
    if (it->sub) {
        MenuRec* s = Rec(it->sub);
        st = (st & 0xFF) | MF_POPUP | (static_cast<UINT>(s ? s->items.size() : 0) << 8);
    }
    return st;
}

int GetMenuString(HMENU menu, UINT id, LPSTR buffer, int maxCount, UINT flags) {
    std::lock_guard lk(MenuLock());
    MenuItem* it = Find(menu, id, flags & MF_BYPOSITION);
    if (!it) {
        if (buffer && maxCount > 0) buffer[0] = 0;
        return 0;
    }
    if (!buffer || maxCount <= 0) return static_cast<int>(it->text.size());
    size_t n = win32::Utf8Boundary(it->text, static_cast<size_t>(maxCount - 1));
    std::memcpy(buffer, it->text.data(), n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

DWORD CheckMenuItem(HMENU menu, UINT id, UINT check) {
    std::lock_guard lk(MenuLock());
    MenuItem* it = Find(menu, id, check & MF_BYPOSITION);
    if (!it) return 0xFFFFFFFF;
    DWORD old = it->state & MF_CHECKED;
    if (check & MF_CHECKED)
        it->state |= MF_CHECKED;
    else
        it->state &= ~static_cast<UINT>(MF_CHECKED);
    return old;
}

BOOL EnableMenuItem(HMENU menu, UINT id, UINT enable) {
    std::lock_guard lk(MenuLock());
    MenuItem* it = Find(menu, id, enable & MF_BYPOSITION);
    if (!it) return static_cast<BOOL>(-1);
    BOOL old = static_cast<BOOL>(it->state & (MF_GRAYED | MF_DISABLED));
    it->state = (it->state & ~static_cast<UINT>(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return old;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
    std::lock_guard lk(MenuLock());
    bool found = false;
    if (flags & MF_BYPOSITION) {
        MenuRec* r = Rec(menu);
        if (!r) return FALSE;
        for (UINT i = first; i <= last && i < r->items.size(); ++i) {
            MenuItem& it = r->items[i];
            bool on = i == check;
            it.type = on ? (it.type | MFT_RADIOCHECK) : it.type;
            it.state = on ? (it.state | MF_CHECKED) : (it.state & ~static_cast<UINT>(MF_CHECKED));
            found = found || on;
        }
        return found;
    }
    for (UINT id = first; id <= last; ++id) {
        MenuItem* it = Find(menu, id, MF_BYCOMMAND);
        if (!it) continue;
        bool on = id == check;
        if (on) it->type |= MFT_RADIOCHECK;
        it->state = on ? (it->state | MF_CHECKED) : (it->state & ~static_cast<UINT>(MF_CHECKED));
        found = found || on;
    }
    return found;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPos) {
    std::lock_guard lk(MenuLock());
    MenuRec* r = Rec(menu);
    if (!r) return FALSE;
    for (MenuItem& it : r->items) it.state &= ~static_cast<UINT>(MF_DEFAULT);
    if (item == 0xFFFFFFFF) return TRUE;
    MenuItem* it = Find(menu, item, byPos ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!it) return FALSE;
    it->state |= MF_DEFAULT;
    return TRUE;
}

BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFO info) {
    if (!info) return FALSE;
    std::lock_guard lk(MenuLock());
    MenuItem* it = Find(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!it) return FALSE;
    if (info->fMask & (MIIM_FTYPE | MIIM_TYPE)) info->fType = it->type;
    if (info->fMask & MIIM_STATE) info->fState = it->state;
    if (info->fMask & MIIM_ID) info->wID = it->id;
    if (info->fMask & MIIM_SUBMENU) info->hSubMenu = it->sub;
    if (info->fMask & MIIM_DATA) info->dwItemData = it->data;
    if (info->fMask & MIIM_BITMAP) info->hbmpItem = it->bitmap;
    if (info->fMask & (MIIM_STRING | MIIM_TYPE)) {
        if (info->dwTypeData && info->cch > 0) {
            size_t n = std::min(it->text.size(), static_cast<size_t>(info->cch - 1));
            std::memcpy(info->dwTypeData, it->text.data(), n);
            info->dwTypeData[n] = 0;
            info->cch = static_cast<UINT>(n);
        } else {
            info->cch = static_cast<UINT>(it->text.size());
        }
    }
    return TRUE;
}

namespace {
void ApplyInfo(MenuItem& it, LPCMENUITEMINFO info) {
    if (info->fMask & (MIIM_FTYPE | MIIM_TYPE)) it.type = info->fType;
    if (info->fMask & MIIM_STATE) it.state = info->fState;
    if (info->fMask & MIIM_ID) it.id = info->wID;
    if (info->fMask & MIIM_SUBMENU) it.sub = info->hSubMenu;
    if (info->fMask & MIIM_DATA) it.data = info->dwItemData;
    if (info->fMask & MIIM_BITMAP) it.bitmap = info->hbmpItem;
    if ((info->fMask & MIIM_STRING) || ((info->fMask & MIIM_TYPE) && !(info->fType & (MFT_SEPARATOR | MFT_BITMAP))))
        it.text = info->dwTypeData ? info->dwTypeData : "";
}
} // namespace

BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info) {
    if (!info) return FALSE;
    std::lock_guard lk(MenuLock());
    MenuItem* it = Find(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!it) return FALSE;
    ApplyInfo(*it, info);
    return TRUE;
}

BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info) {
    if (!info) return FALSE;
    std::lock_guard lk(MenuLock());
    MenuRec* r = Rec(menu);
    if (!r) return FALSE;
    MenuItem it;
    ApplyInfo(it, info);
    if (byPosition) {
        if (item >= r->items.size())
            r->items.push_back(it);
        else
            r->items.insert(r->items.begin() + item, it);
        return TRUE;
    }
    HMENU owner = nullptr;
    int index = -1;
    if (!Find(menu, item, MF_BYCOMMAND, &owner, &index)) {
        r->items.push_back(it);
        return TRUE;
    }
    MenuRec* o = Rec(owner);
    o->items.insert(o->items.begin() + index, it);
    return TRUE;
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, TPMPARAMS*) {
    if (!IsMenu(menu)) {
        SetLastError(1401);
        return FALSE;
    }
    if (owner && !IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    bool notify = !(flags & TPM_NONOTIFY);
    if (owner && notify) SendMessage(owner, WM_ENTERMENULOOP, TRUE, 0);
    InitPopups(owner, menu, 0, notify);
    UINT chosen = 0;
    PopupMenuResponder responder;
    {
        std::lock_guard lk(MenuLock());
        responder = Responder();
    }
    if (responder) {
        chosen = responder(menu);
    } else if (IsUiThread() && !IsOffscreen()) {
        QMenu qm;
        BuildQMenu(&qm, menu, owner, notify);
        QAction* a = qm.exec((QPointF(x, y) / PixelScale()).toPoint());
        if (a && a->data().isValid()) chosen = a->data().toUInt();
    } else {
        std::fprintf(stderr, "win32ui: pop-up menu dismissed (no responder on this platform)\n");
    }
    if (chosen && !IsChoosable(menu, chosen)) chosen = 0;
    if (owner && notify && IsWindow(owner)) SendMessage(owner, WM_EXITMENULOOP, TRUE, 0);
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    if (chosen && owner) PostMessage(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return chosen ? TRUE : FALSE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

HMENU GetMenu(HWND hWnd) {
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    return r && !(r->style & WS_CHILD) ? r->menu : nullptr;
}

BOOL SetMenu(HWND hWnd, HMENU menu) {
    {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(hWnd);
        if (!r || (r->style & WS_CHILD)) return FALSE;
        r->menu = menu;
    }
    return TRUE;
}

BOOL DrawMenuBar(HWND hWnd) {
    // Menu bars are drawn by the command bars of the window kit; the window
    // keeps its menu for GetMenu and the command routing.
    return IsWindow(hWnd);
}

HMENU GetSystemMenu(HWND hWnd, BOOL revert) {
    if (!IsWindow(hWnd)) return nullptr;
    std::lock_guard lk(MenuLock());
    auto it = SystemMenus().find(hWnd);
    if (revert) {
        if (it != SystemMenus().end()) {
            DestroyRec(it->second);
            SystemMenus().erase(it);
        }
        return nullptr;
    }
    if (it != SystemMenus().end() && Rec(it->second)) return it->second;
    HMENU m = NewMenu(true);
    AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
    AppendMenu(m, MF_STRING, SC_SIZE, "&Size");
    AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    SystemMenus()[hWnd] = m;
    return m;
}

// ----------------------------------------------------------------------------
// Accelerators

HACCEL CreateAcceleratorTable(LPACCEL accels, int count) {
    if (!accels || count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::lock_guard lk(MenuLock());
    uintptr_t v = (g_nextAccel++) << 4;
    Accels()[v].entries.assign(accels, accels + count);
    return reinterpret_cast<HACCEL>(v);
}

BOOL DestroyAcceleratorTable(HACCEL accel) {
    std::lock_guard lk(MenuLock());
    return Accels().erase(reinterpret_cast<uintptr_t>(accel)) ? TRUE : FALSE;
}

int CopyAcceleratorTable(HACCEL accel, LPACCEL dest, int count) {
    std::lock_guard lk(MenuLock());
    auto it = Accels().find(reinterpret_cast<uintptr_t>(accel));
    if (it == Accels().end()) return 0;
    int n = static_cast<int>(it->second.entries.size());
    if (!dest) return n;
    n = std::min(n, count);
    std::copy(it->second.entries.begin(), it->second.entries.begin() + n, dest);
    return n;
}

int TranslateAccelerator(HWND hWnd, HACCEL accel, LPMSG msg) {
    if (!msg || !hWnd) return 0;
    UINT m = msg->message;
    if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && m != WM_CHAR && m != WM_SYSCHAR) return 0;
    std::vector<ACCEL> entries;
    {
        std::lock_guard lk(MenuLock());
        auto it = Accels().find(reinterpret_cast<uintptr_t>(accel));
        if (it == Accels().end()) return 0;
        entries = it->second.entries;
    }
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    bool alt = GetKeyState(VK_MENU) < 0 || m == WM_SYSKEYDOWN || m == WM_SYSCHAR;
    for (const ACCEL& a : entries) {
        bool virt = (a.fVirt & FVIRTKEY) != 0;
        if (virt) {
            if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN) continue;
            if (a.key != msg->wParam) continue;
            if (((a.fVirt & FSHIFT) != 0) != shift || ((a.fVirt & FCONTROL) != 0) != ctrl || ((a.fVirt & FALT) != 0) != alt)
                continue;
        } else {
            if (m != WM_CHAR && m != WM_SYSCHAR) continue;
            if (a.key != msg->wParam) continue;
            if (((a.fVirt & FALT) != 0) != alt) continue;
        }
        SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}

void AfxSetMenuLoader(MenuResourceLoader loader) { g_menuLoader = loader; }
void AfxSetAcceleratorLoader(AccelResourceLoader loader) { g_accelLoader = loader; }

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
    if (g_menuLoader) return g_menuLoader(instance, name);
    SetLastError(1814);  // ERROR_RESOURCE_NAME_NOT_FOUND
    return nullptr;
}

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name) {
    if (g_accelLoader) return g_accelLoader(instance, name);
    SetLastError(1814);
    return nullptr;
}

// ----------------------------------------------------------------------------
// CMenu

IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU hMenu) {
    std::lock_guard lk(MenuLock());
    MenuRec* r = Rec(hMenu);
    if (!r) return nullptr;
    if (r->perm) return r->perm;
    if (!r->temp) {
        r->temp = new CMenu;
        r->temp->m_hMenu = hMenu;
    }
    return r->temp;
}

BOOL CMenu::Attach(HMENU hMenu) {
    if (m_hMenu || !hMenu) return FALSE;
    std::lock_guard lk(MenuLock());
    MenuRec* r = Rec(hMenu);
    if (!r || r->perm) return FALSE;
    r->perm = this;
    m_hMenu = hMenu;
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    if (h) {
        std::lock_guard lk(MenuLock());
        MenuRec* r = Rec(h);
        if (r && r->perm == this) r->perm = nullptr;
    }
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) return FALSE;
    std::lock_guard lk(MenuLock());
    MenuRec* r = Rec(m_hMenu);
    if (r && r->perm == this) {
        HMENU h = m_hMenu;
        m_hMenu = nullptr;
        r->perm = nullptr;
        DestroyRec(h);
        return TRUE;
    }
    m_hMenu = nullptr;
    return FALSE;
}

BOOL CMenu::LoadMenu(UINT nIDResource) { return Attach(::LoadMenu(nullptr, MAKEINTRESOURCE(nIDResource))); }
BOOL CMenu::LoadMenu(LPCSTR lpszResourceName) { return Attach(::LoadMenu(nullptr, lpszResourceName)); }

CMenu* CMenu::GetSubMenu(int nPos) const {
    HMENU h = ::GetSubMenu(m_hMenu, nPos);
    return h ? FromHandle(h) : nullptr;
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    int n = ::GetMenuString(m_hMenu, nIDItem, nullptr, 0, nFlags);
    std::string buf(static_cast<size_t>(n) + 1, '\0');
    n = ::GetMenuString(m_hMenu, nIDItem, buf.data(), n + 1, nFlags);
    buf.resize(static_cast<size_t>(n));
    rString = CString(std::move(buf));
    return n;
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->GetSafeHwnd() : nullptr, lpRect);
}

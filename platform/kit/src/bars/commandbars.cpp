// CXTPCommandBars: bars of a site, options, shortcuts, frame integration and
// the saved bar layout.
#include "bars/barsinternal.h"
#include "kit/xtppropexchange.h"
#include "px/profileexchange.h"
#include "theme/themeinternal.h"
#include "win32/app.h"
#include "win32/doc.h"
#include "win32/frame.h"

#include <algorithm>
#include <cstring>
#include <map>

using namespace xtpkit_internal;

namespace {

// Maps each site's window handle to its command bars object. The map is allocated once and not
// freed, so objects destroyed during program exit can still look it up and erase their entries.
std::map<HWND, CXTPCommandBars*>& SiteRegistry() {
    static auto* m = new std::map<HWND, CXTPCommandBars*>;
    return *m;
}

// Base of the temporary command ids in the toolbar list popup. An id minus this base is an index
// into m_bars, which both GetToolbarsPopup and ContextMenu rely on.
constexpr UINT kToolbarListFirst = 0xEF00;

using SavedBar = XTPSavedBarRecord;

// Handles one bar record in both directions; px decides whether the fields are read or written.
// The last argument of each call is the value for a missing entry, so a record without DockRow
// gets -1, meaning no saved row. The key strings are the stored format: renaming one makes
// existing saved layouts lose that field.
void ExchangeBar(CXTPPropExchange* px, SavedBar& b) {
    PX_DWord(px, "BarID", b.barId, 0);
    PX_String(px, "Title", b.title, "");
    PX_Bool(px, "Visible", b.visible, TRUE);
    PX_Int(px, "Position", b.position, xtpBarTop);
    PX_Int(px, "DockRow", b.row, -1);
    PX_Int(px, "DockOffset", b.offset, 0);
    PX_Rect(px, "FloatingRect", b.floating, RECT{0, 0, 0, 0});
}

} // namespace

// ----------------------------------------------------------------------------
// Options

IMPLEMENT_DYNAMIC(CXTPCommandBarsOptions, CCmdTarget)

CXTPCommandBarsOptions::CXTPCommandBarsOptions() = default;

// The same list of keys serves loading and saving, so a new option needs just one line here. The
// defaults apply when a key is absent, for example in a profile saved before the option was added.
void CXTPCommandBarsOptions::DoPropExchange(CXTPPropExchange* pPX) {
    PX_Bool(pPX, "AlwaysShowFullMenus", bAlwaysShowFullMenus, TRUE);
    PX_Bool(pPX, "ShowFullAfterDelay", bShowFullAfterDelay, TRUE);
    PX_Bool(pPX, "ToolBarScreenTips", bToolBarScreenTips, TRUE);
    PX_Bool(pPX, "ToolBarAccelTips", bToolBarAccelTips, FALSE);
    PX_Bool(pPX, "LargeIcons", bLargeIcons, FALSE);
    PX_Bool(pPX, "ShowTextBelowIcons", bShowTextBelowIcons, FALSE);
    PX_Bool(pPX, "ShowExpandButtonAlways", bShowExpandButtonAlways, FALSE);
    PX_Bool(pPX, "ShowPopupBarToolTips", bShowPopupBarToolTips, FALSE);
    PX_Bool(pPX, "FlyByStatus", bFlyByStatus, TRUE);
    PX_Enum(pPX, "Animation", animationType, xtpAnimateNone);
    PX_Enum(pPX, "KeyboardCues", keyboardCuesShow, xtpKeyboardCuesShowAlways);
}

// ----------------------------------------------------------------------------
// Shortcut manager

IMPLEMENT_DYNAMIC(CXTPShortcutManager, CCmdTarget)

CXTPShortcutManager::CXTPShortcutManager(CXTPCommandBars* pCommandBars) : m_pCommandBars(pCommandBars) {}

CXTPShortcutManager::~CXTPShortcutManager() {
    if (m_hAccelTable) ::DestroyAcceleratorTable(m_hAccelTable);
    if (m_hOriginalAccelTable) ::DestroyAcceleratorTable(m_hOriginalAccelTable);
}

// Turns m_current into the system table that TranslateAccelerator uses. Every change to m_current
// has to be followed by this call, or key presses keep following the old list. An empty list gives
// a null handle because the system cannot create a table with no entries.
void CXTPShortcutManager::Rebuild() {
    if (m_hAccelTable) ::DestroyAcceleratorTable(m_hAccelTable);
    m_hAccelTable = m_current.empty() ? nullptr
                                      : ::CreateAcceleratorTable(m_current.data(), static_cast<int>(m_current.size()));
}

// Makes hAccel the new baseline: its entries are copied into m_default, and m_current is reset to
// them, which drops earlier customizations. The caller keeps ownership of hAccel. A null handle
// leaves both lists empty.
void CXTPShortcutManager::SetDefaultAccelerator(HACCEL hAccel) {
    m_default.clear();
    if (hAccel) {
        // With a null buffer the call returns the number of entries, which sizes the vector for
        // the second call that copies them.
        int n = ::CopyAcceleratorTable(hAccel, nullptr, 0);
        m_default.resize(static_cast<size_t>(std::max(0, n)));
        if (n > 0) ::CopyAcceleratorTable(hAccel, m_default.data(), n);
    }
    if (m_hOriginalAccelTable) ::DestroyAcceleratorTable(m_hOriginalAccelTable);
    m_hOriginalAccelTable = m_default.empty() ? nullptr
                                              : ::CreateAcceleratorTable(m_default.data(), static_cast<int>(m_default.size()));
    m_current = m_default;
    Rebuild();
}

BOOL CXTPShortcutManager::SetAccelerators(UINT nIDResource) {
    HACCEL h = ::LoadAccelerators(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
    if (!h) return FALSE;
    SetDefaultAccelerator(h);
    ::DestroyAcceleratorTable(h);
    return TRUE;
}

// Goes back to the entries last given to SetDefaultAccelerator. Loading or editing shortcuts
// changes only m_current, so m_default is still intact here.
void CXTPShortcutManager::Reset() {
    m_current = m_default;
    Rebuild();
}

// Adds a key for a command without removing the command's other keys. FNOINVERT (2) does not
// affect which keys match, so it is set on both sides before comparing: Ctrl plus a virtual key is
// 9 without it and 11 with it, and both compare as 11.
void CXTPShortcutManager::AddShortcut(UINT nCommand, BYTE fVirt, WORD key) {
    // A key belongs to one command: an earlier use of it goes.
    m_current.erase(std::remove_if(m_current.begin(), m_current.end(),
                                   [&](const ACCEL& a) { return a.key == key && (a.fVirt | FNOINVERT) == (fVirt | FNOINVERT); }),
                    m_current.end());
    // ACCEL stores the command in 16 bits, so nCommand has to be at most 65535.
    m_current.push_back(ACCEL{fVirt, key, static_cast<WORD>(nCommand)});
    Rebuild();
}

// Drops every key assigned to the command, not just the first. An unknown command leaves the list
// as it was.
void CXTPShortcutManager::RemoveShortcut(UINT nCommand) {
    m_current.erase(std::remove_if(m_current.begin(), m_current.end(), [&](const ACCEL& a) { return a.cmd == nCommand; }),
                    m_current.end());
    Rebuild();
}

int CXTPShortcutManager::GetShortcutCount() const { return static_cast<int>(m_current.size()); }

// Builds the text shown for a key, modifiers first. With FCONTROL, FSHIFT and FVIRTKEY set and key
// 'S' the result is "Ctrl+Shift+S".
CString CXTPShortcutManager::FormatAccel(const ACCEL& accel) {
    CString s;
    if (accel.fVirt & FCONTROL) s += "Ctrl+";
    if (accel.fVirt & FSHIFT) s += "Shift+";
    if (accel.fVirt & FALT) s += "Alt+";
    WORD k = accel.key;
    // Without FVIRTKEY the key field holds a character code, so it is appended directly and must
    // not go through the virtual key ranges below.
    if (!(accel.fVirt & FVIRTKEY)) {
        s += static_cast<char>(k);
        return s;
    }
    if ((k >= '0' && k <= '9') || (k >= 'A' && k <= 'Z')) {
        s += static_cast<char>(k);
    } else if (k >= VK_F1 && k <= VK_F1 + 23) {
        // Function keys have consecutive codes: VK_F1 is 0x70, so 0x74 gives 0x74 - 0x70 + 1 = 5,
        // shown as "F5".
        s.AppendFormat("F%d", k - VK_F1 + 1);
    } else if (k >= VK_NUMPAD0 && k <= VK_NUMPAD0 + 9) {
        s.AppendFormat("Num %d", k - VK_NUMPAD0);
    } else {
        switch (k) {
        case VK_DELETE: s += "Del"; break;
        case VK_INSERT: s += "Ins"; break;
        case VK_HOME: s += "Home"; break;
        case VK_END: s += "End"; break;
        case VK_PRIOR: s += "PgUp"; break;
        case VK_NEXT: s += "PgDn"; break;
        case VK_LEFT: s += "Left"; break;
        case VK_RIGHT: s += "Right"; break;
        case VK_UP: s += "Up"; break;
        case VK_DOWN: s += "Down"; break;
        case VK_RETURN: s += "Enter"; break;
        case VK_ESCAPE: s += "Esc"; break;
        case VK_SPACE: s += "Space"; break;
        case VK_TAB: s += "Tab"; break;
        case VK_BACK: s += "Backspace"; break;
        // Keys with no name here still get a visible text, their code in hex, so a shortcut does
        // not end in a bare "Ctrl+".
        default: s.AppendFormat("0x%02X", k); break;
        }
    }
    return s;
}

// Searches the current list, including user changes, and returns the first match. AddShortcut
// appends, so a command with two keys keeps showing the older one. strShortcut is left untouched
// when FALSE is returned.
BOOL CXTPShortcutManager::FindDefaultAccelerator(UINT nCmd, CString& strShortcut) const {
    for (const ACCEL& a : m_current) {
        if (a.cmd == nCmd) {
            strShortcut = FormatAccel(a);
            return TRUE;
        }
    }
    return FALSE;
}

// A null table means there are no shortcuts at all, so the message goes on unhandled. The ::
// prefix selects the system function; without it the name would resolve to this method.
BOOL CXTPShortcutManager::TranslateAccelerator(HWND hWnd, MSG* pMsg) {
    if (!m_hAccelTable || !hWnd || !pMsg) return FALSE;
    return ::TranslateAccelerator(hWnd, m_hAccelTable, pMsg) ? TRUE : FALSE;
}

// Stores the shortcuts as one string of "flags:key:command" items joined by semicolons. Ctrl+S for
// command 57603 becomes "9:83:57603", where 9 is FVIRTKEY (1) plus FCONTROL (8) and 83 is 'S'.
void CXTPShortcutManager::DoPropExchange(CXTPPropExchange* pPX) {
    if (pPX->IsStoring()) {
        CString text;
        for (const ACCEL& a : m_current) text.AppendFormat("%s%u:%u:%u", text.IsEmpty() ? "" : ";", a.fVirt, a.key, a.cmd);
        PX_String(pPX, "Accelerators", text);
        return;
    }
    CString text;
    // When the value cannot be read, the current shortcuts stay in force instead of being cleared.
    if (!PX_String(pPX, "Accelerators", text)) return;
    std::vector<ACCEL> loaded;
    std::string s = text.GetString();
    size_t pos = 0;
    while (pos < s.size()) {
        size_t end = s.find(';', pos);
        std::string item = s.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        unsigned v = 0, k = 0, c = 0;
        // An item that does not parse, or whose numbers do not fit the ACCEL fields, is skipped
        // and the rest still load. The limits keep the casts below from cutting a value down to a
        // different key or command; command 0 is refused.
        if (std::sscanf(item.c_str(), "%u:%u:%u", &v, &k, &c) == 3 && v < 256 && k < 65536 && c < 65536 && c != 0)
            loaded.push_back(ACCEL{static_cast<BYTE>(v), static_cast<WORD>(k), static_cast<WORD>(c)});
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    // The loaded list replaces the current one completely rather than merging with it. m_default
    // is not touched, so Reset still works after a load.
    m_current = loaded;
    Rebuild();
}

// The suffix keeps the shortcuts apart from the other saved state: for profile "Main" the bars go
// under "Main", the options under "Main-Options" and the shortcuts under "Main-Shortcuts".
// LoadShortcuts must use the same suffix.
void CXTPShortcutManager::SaveShortcuts(LPCSTR lpszProfileName) {
    if (!lpszProfileName) return;
    CXTPProfileExchange px(FALSE, (CString(lpszProfileName) + "-Shortcuts").GetString());
    if (px.IsAvailable()) DoPropExchange(&px);
}

void CXTPShortcutManager::LoadShortcuts(LPCSTR lpszProfileName) {
    if (!lpszProfileName) return;
    CXTPProfileExchange px(TRUE, (CString(lpszProfileName) + "-Shortcuts").GetString());
    if (px.IsAvailable()) DoPropExchange(&px);
}

// ----------------------------------------------------------------------------
// CXTPCommandBars

IMPLEMENT_DYNCREATE(CXTPCommandBars, CCmdTarget)

CXTPCommandBars::CXTPCommandBars() {
    m_pOptions = new CXTPCommandBarsOptions;
    m_pShortcutManager = new CXTPShortcutManager(this);
    m_pToolTipContext = new CXTPToolTipContext;
    m_pTracker = new CXTPPopupTracker(this);
}

// The order matters. Tracking ends first, while the bars it may refer to still exist. RemoveAll
// comes before the dock bars are deleted because it calls RemoveBar on them. The tracker and
// options go after that, since closing and removing bars can still use them.
CXTPCommandBars::~CXTPCommandBars() {
    if (m_pTracker->IsTracking()) m_pTracker->End(nullptr);
    m_pTracker->CloseAll();
    RemoveAll();
    for (CXTPDockBar*& dock : m_pDocks) {
        if (dock) {
            if (dock->GetSafeHwnd()) dock->DestroyWindow();
            delete dock;
            dock = nullptr;
        }
    }
    SetSite(nullptr);
    delete m_pTracker;
    delete m_pToolTipContext;
    delete m_pShortcutManager;
    delete m_pOptions;
    // Null here means that no own manager was set and the shared one was in use; the shared one is
    // not released by this object.
    if (m_pPaintManager) m_pPaintManager->InternalRelease();
    if (m_pImageManager) m_pImageManager->InternalRelease();
}

// Removes every registry entry of this object before adding the new one, so an old site's handle
// cannot lead here any more. A null site just unregisters, as the destructor does. The registry is
// keyed by handle, so a site whose window is not yet created gets no entry and FromWindow will not
// find it.
void CXTPCommandBars::SetSite(CWnd* pSite) {
    auto& reg = SiteRegistry();
    for (auto it = reg.begin(); it != reg.end();) {
        if (it->second == this) it = reg.erase(it);
        else ++it;
    }
    m_pSite = pSite;
    if (pSite && pSite->GetSafeHwnd()) reg[pSite->GetSafeHwnd()] = this;
}

// Climbs from pWnd until it meets a registered site. The starting window itself counts. Returns
// null at the top of the chain or for a null window.
CXTPCommandBars* CXTPCommandBars::FromWindow(CWnd* pWnd) {
    auto& reg = SiteRegistry();
    HWND h = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    while (h) {
        auto it = reg.find(h);
        if (it != reg.end()) return it->second;
        // Child windows lead to their parent, all others to their owner. The owner step lets a
        // floating or popup window, which is no child of the frame, still reach the frame that
        // owns it.
        HWND next = (::GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD) ? ::GetParent(h) : ::GetWindow(h, GW_OWNER);
        h = next;
    }
    return nullptr;
}

// Creates the dock bars that do not exist yet, so repeated calls are harmless and AddToolBar calls
// it each time. A side whose window could not be created stays null and is tried again on the next
// call.
void CXTPCommandBars::EnableDocking() {
    if (!m_pSite || !m_pSite->GetSafeHwnd()) return;
    const XTPBarPosition sides[4] = {xtpBarTop, xtpBarBottom, xtpBarLeft, xtpBarRight};
    for (XTPBarPosition side : sides) {
        if (m_pDocks[side]) continue;
        auto* dock = new CXTPDockBar(this, side);
        if (!dock->Create(m_pSite)) {
            delete dock;
            continue;
        }
        m_pDocks[side] = dock;
    }
}

CXTPDockBar* CXTPCommandBars::GetDockBar(XTPBarPosition barPosition) const {
    // Rejects xtpBarFloating and other values outside the four sides, which would index past the
    // dock slots.
    if (barPosition < xtpBarTop || barPosition > xtpBarRight) return nullptr;
    return m_pDocks[barPosition];
}

// Creates the bar's window inside a dock bar and docks it there. On success m_bars takes over the
// caller's reference, which Remove or RemoveAll later releases. On FALSE the bar is not in m_bars
// and the caller still has to release it, as Add and SetMenu do.
BOOL CXTPCommandBars::AddToolBar(CXTPToolBar* pToolBar, XTPBarPosition barPosition) {
    if (!pToolBar || !m_pSite || !m_pSite->GetSafeHwnd()) return FALSE;
    EnableDocking();
    pToolBar->SetCommandBars(this);
    // A floating bar has no dock side of its own, so it starts at the top.
    XTPBarPosition dockSide = barPosition <= xtpBarRight ? barPosition : xtpBarTop;
    CXTPDockBar* dock = GetDockBar(dockSide);
    if (!dock) return FALSE;
    static LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, nullptr, nullptr, nullptr);
    UINT id = AFX_IDW_TOOLBAR + 0x100 + static_cast<UINT>(m_bars.size());
    if (!pToolBar->CWnd::Create(cls, pToolBar->GetTitle().GetString(),
                                WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), dock, id))
        return FALSE;
    m_bars.push_back(pToolBar);
    pToolBar->m_barPosition = dockSide;
    pToolBar->m_lastDockPosition = dockSide;
    pToolBar->m_pDockBar = dock;
    // The menu bar asks for row 0, while other bars pass -1 and name no row.
    if (pToolBar->GetType() == xtpBarTypeMenuBar) {
        dock->DockBar(pToolBar, 0, 0, TRUE);
    } else {
        dock->DockBar(pToolBar, -1, 0);
    }
    // Floating comes after docking, so m_lastDockPosition already names a side for the bar to
    // return to.
    if (barPosition == xtpBarFloating) pToolBar->SetPosition(xtpBarFloating);
    RecalcFrameLayout();
    return TRUE;
}

// Creates a bar of the given runtime class, or a plain CXTPToolBar when none is given. An object
// of an unrelated class is deleted and null is returned. The returned bar belongs to this object;
// the caller must not release it.
CXTPToolBar* CXTPCommandBars::Add(LPCSTR lpszName, XTPBarPosition barPosition, CRuntimeClass* pToolbarClass) {
    CObject* obj = (pToolbarClass ? pToolbarClass : RUNTIME_CLASS(CXTPToolBar))->CreateObject();
    auto* bar = dynamic_cast<CXTPToolBar*>(obj);
    if (!bar) {
        delete obj;
        return nullptr;
    }
    bar->SetTitle(lpszName);
    if (!AddToolBar(bar, barPosition)) {
        bar->InternalRelease();
        return nullptr;
    }
    return bar;
}

// Creates the menu bar on the first call and refills the same one on later calls, so pointers to
// it remain valid. With nID 0 only the title is set and no menu is loaded.
CXTPMenuBar* CXTPCommandBars::SetMenu(LPCSTR lpszName, UINT nID) {
    if (m_pMenuBar) {
        // Open popups were built from the old menu content, so they are closed before it is
        // replaced.
        if (IsTracking()) ClosePopups();
        m_pMenuBar->SetTitle(lpszName);
        if (nID && !m_pMenuBar->LoadMenuBar(nID)) return nullptr;
        return m_pMenuBar;
    }
    auto* bar = new CXTPMenuBar;
    bar->SetTitle(lpszName);
    if (!AddToolBar(bar, xtpBarTop)) {
        bar->InternalRelease();
        return nullptr;
    }
    // Set before loading, so that Remove below recognizes the bar as the menu bar and clears the
    // pointer again. Remove also releases the bar, hence no InternalRelease on that path.
    m_pMenuBar = bar;
    if (nID && !bar->LoadMenuBar(nID)) {
        Remove(bar);
        return nullptr;
    }
    return bar;
}

CXTPToolBar* CXTPCommandBars::GetAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount()) return nullptr;
    return m_bars[static_cast<size_t>(nIndex)];
}

CXTPToolBar* CXTPCommandBars::GetToolBar(UINT nBarID) const {
    for (CXTPToolBar* bar : m_bars)
        if (bar->GetBarID() == nBarID) return bar;
    return nullptr;
}

// Takes a bar out of the site and drops the reference held by m_bars, so the caller's pointer may
// be dangling afterwards. A bar that is not in the list, null included, is ignored.
void CXTPCommandBars::Remove(CXTPToolBar* pToolBar) {
    auto it = std::find(m_bars.begin(), m_bars.end(), pToolBar);
    if (it == m_bars.end()) return;
    if (IsTracking()) ClosePopups();
    m_bars.erase(it);
    if (pToolBar == m_pMenuBar) m_pMenuBar = nullptr;
    // The dock bar has to forget the bar before the release below, which may destroy it.
    if (pToolBar->m_pDockBar) pToolBar->m_pDockBar->RemoveBar(pToolBar);
    pToolBar->m_pDockBar = nullptr;
    pToolBar->InternalRelease();
    RecalcFrameLayout();
}

void CXTPCommandBars::RemoveAll() {
    while (!m_bars.empty()) {
        CXTPToolBar* bar = m_bars.back();
        // The bar leaves the list before it is released, so nothing reached from the release can
        // find it through m_bars. Unlike Remove, this does not recalculate the layout.
        m_bars.pop_back();
        if (bar == m_pMenuBar) m_pMenuBar = nullptr;
        if (bar->m_pDockBar) bar->m_pDockBar->RemoveBar(bar);
        bar->m_pDockBar = nullptr;
        bar->InternalRelease();
    }
}

void CXTPCommandBars::OnBarDestroyed(CXTPCommandBar* pBar) {
    if (auto* popup = dynamic_cast<CXTPPopupBar*>(pBar)) m_pTracker->OnPopupClosed(popup);
}

CXTPPaintManager* CXTPCommandBars::GetPaintManager() const { return m_pPaintManager ? m_pPaintManager : XTPPaintManager(); }

// Takes over the caller's reference; it is released on the next change or in the destructor. Null
// returns to the shared paint manager, because GetPaintManager falls back to it.
void CXTPCommandBars::SetPaintManager(CXTPPaintManager* pPaintManager) {
    if (m_pPaintManager) m_pPaintManager->InternalRelease();
    m_pPaintManager = pPaintManager;
    if (m_pPaintManager) m_pPaintManager->RefreshMetrics();
    RedrawCommandBars();
}

// The own paint manager has to go first; otherwise GetPaintManager would keep returning it and the
// theme set on the shared side would not show in these bars.
void CXTPCommandBars::SetTheme(XTPPaintTheme paintTheme) {
    if (m_pPaintManager) {
        m_pPaintManager->InternalRelease();
        m_pPaintManager = nullptr;
    }
    CXTPPaintManager::SetTheme(paintTheme);
    RedrawCommandBars();
}

CXTPImageManager* CXTPCommandBars::GetImageManager() const { return m_pImageManager ? m_pImageManager : XTPImageManager(); }

void CXTPCommandBars::SetImageManager(CXTPImageManager* pImageManager) {
    if (m_pImageManager) m_pImageManager->InternalRelease();
    m_pImageManager = pImageManager;
    RedrawCommandBars();
}

BOOL CXTPCommandBars::IsKeyboardCuesVisible() const {
    switch (m_pOptions->keyboardCuesShow) {
    case xtpKeyboardCuesShowAlways: return TRUE;
    case xtpKeyboardCuesShowNever: return FALSE;
    default: return m_bKeyboardCuesActive;
    }
}

void CXTPCommandBars::SetKeyboardCuesActive(BOOL bActive) {
    if (m_bKeyboardCuesActive == bActive) return;
    m_bKeyboardCuesActive = bActive;
    // In the other two modes IsKeyboardCuesVisible ignores the active flag, so a repaint would
    // change nothing.
    if (m_pOptions->keyboardCuesShow == xtpKeyboardCuesShowWindowsDefault) RedrawCommandBars();
}

// Lets a frame window redo its whole layout, at once or delayed. Any other site only has its bars
// repositioned, and only in the immediate form; with bDelay set nothing happens there.
void CXTPCommandBars::RecalcFrameLayout(BOOL bDelay) {
    if (!m_pSite || !m_pSite->GetSafeHwnd()) return;
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pSite)) {
        if (bDelay)
            frame->DelayRecalcLayout();
        else
            frame->RecalcLayout();
        return;
    }
    if (!bDelay) m_pSite->RepositionBars(0, 0xFFFF, 0);
}

// Marks the layout of every bar as pending besides repainting it, since a new theme or image set
// can change sizes. The frame layout is requested in delayed form.
void CXTPCommandBars::RedrawCommandBars() {
    for (CXTPToolBar* bar : m_bars) {
        bar->m_bLayoutPending = TRUE;
        if (bar->GetSafeHwnd()) bar->Invalidate(FALSE);
    }
    for (CXTPDockBar* dock : m_pDocks)
        if (dock && dock->GetSafeHwnd()) dock->Invalidate(FALSE);
    RecalcFrameLayout(TRUE);
}

void CXTPCommandBars::UpdateCommandBars() {
    for (CXTPToolBar* bar : m_bars)
        if (bar->GetSafeHwnd() && bar->IsVisible()) bar->OnUpdateCmdUI();
}

void CXTPCommandBars::ClosePopups() {
    if (m_pTracker->IsTracking()) m_pTracker->End(nullptr);
    else m_pTracker->CloseAll();
}

BOOL CXTPCommandBars::IsTracking() const { return m_pTracker->IsTracking(); }

// Returns the resource id of the active document's template. In an MDI frame it looks at the
// active child, and without a document or template it falls back to the m_nIDHelp of that child or
// frame. The result is 0 when the site is not a frame window.
UINT CXTPCommandBars::GetActiveDocTemplate() {
    auto* frame = dynamic_cast<CFrameWnd*>(m_pSite);
    if (!frame) return 0;
    if (auto* mdi = dynamic_cast<CMDIFrameWnd*>(frame)) {
        CMDIChildWnd* child = mdi->MDIGetActive();
        if (!child) return mdi->m_nIDHelp;
        if (CDocument* doc = child->GetActiveDocument())
            if (CDocTemplate* t = doc->GetDocTemplate()) return t->m_nIDResource;
        return child->m_nIDHelp;
    }
    if (CDocument* doc = frame->GetActiveDocument())
        if (CDocTemplate* t = doc->GetDocTemplate()) return t->m_nIDResource;
    return frame->m_nIDHelp;
}

// Builds the list of bars the user can show or hide, checked when visible. The caller has to
// release the popup, even when it is empty.
CXTPPopupBar* CXTPCommandBars::GetToolbarsPopup() {
    CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(this);
    int k = 0;
    for (CXTPToolBar* bar : m_bars) {
        if (bar == m_pMenuBar || !bar->IsCloseable() || bar->GetTitle().IsEmpty()) {
            // Skipped bars are counted too, which keeps each id equal to the base plus the index
            // in m_bars. With the menu bar at index 0 and two toolbars after it, the entries get
            // 0xEF01 and 0xEF02.
            ++k;
            continue;
        }
        CXTPControl* c = popup->GetControls()->Add(xtpControlButton, static_cast<int>(kToolbarListFirst + k));
        c->SetCaption(bar->GetTitle().GetString());
        c->SetChecked(bar->IsVisible());
        c->SetFlags(xtpFlagManualUpdate);
        ++k;
    }
    return popup;
}

void CXTPCommandBars::ContextMenu(CXTPToolBar*, CPoint point) {
    CXTPPopupBar* popup = GetToolbarsPopup();
    if (popup->GetControlCount() == 0) {
        popup->InternalRelease();
        return;
    }
    // TPM_RETURNCMD makes the call return the chosen id instead of sending a command. These ids
    // have meaning only here, so they must not reach the frame as commands.
    UINT id = TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY, point.x, point.y, m_pSite, nullptr, m_pSite);
    popup->InternalRelease();
    // The check also covers a cancelled menu, which returns 0. An id of 0xEF02 gives index 2 and
    // toggles m_bars[2].
    if (id >= kToolbarListFirst && id < kToolbarListFirst + m_bars.size()) {
        CXTPToolBar* bar = m_bars[id - kToolbarListFirst];
        bar->SetVisible(!bar->IsVisible());
    }
}

// Fills pExpandBar with copies of the controls that did not fit on the toolbar. The originals stay
// where they are.
void CXTPCommandBars::GetHiddenControls(CXTPToolBar* pToolBar, CXTPCommandBar* pExpandBar) {
    if (!pToolBar || !pExpandBar) return;
    for (int i = 0; i < pToolBar->GetControlCount(); ++i) {
        CXTPControl* c = pToolBar->GetControl(i);
        // An exact comparison: a control that is also hidden for another reason stays hidden and
        // is not offered in the expand bar.
        if (c->GetHideFlags() != xtpHideWrap) continue;
        CXTPControl* copy = pExpandBar->GetControls()->AddClone(c, -1, TRUE);
        // The copy has to be visible in the expand bar, whatever hide state it came with.
        copy->SetHideFlags(xtpNoHide);
        copy->SetBeginGroup(FALSE);
    }
}

// Shows the control's prompt in the frame's status line. A null control or an empty prompt brings
// back the idle message, so an old prompt does not linger.
void CXTPCommandBars::SetStatusPrompt(CXTPControl* pControl) {
    if (!m_pOptions->bFlyByStatus) return;
    auto* frame = dynamic_cast<CFrameWnd*>(m_pSite);
    if (!frame || !frame->GetSafeHwnd()) return;
    CString prompt = pControl ? pControl->GetPrompt() : CString();
    if (prompt.IsEmpty())
        frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    else
        frame->SetMessageText(prompt.GetString());
}

BOOL CXTPCommandBars::ToggleBar(UINT nBarID) {
    CXTPToolBar* bar = GetToolBar(nBarID);
    if (!bar) return FALSE;
    bar->SetVisible(!bar->IsVisible());
    return TRUE;
}

// Hides all bars for print preview and shows them again afterwards. Visibility is remembered by
// index, so the bars must keep their order in m_bars while preview is on; bars hidden beforehand
// stay hidden.
void CXTPCommandBars::OnSetPreviewMode(BOOL bPreview) {
    // A repeated call must do nothing: a second TRUE would record the bars as already hidden, and
    // leaving preview would then bring none back.
    if (bPreview == m_bPreviewMode) return;
    m_bPreviewMode = bPreview;
    if (bPreview) {
        ClosePopups();
        m_previewVisible.clear();
        for (CXTPToolBar* bar : m_bars) {
            m_previewVisible.push_back(bar->IsVisible());
            if (bar->IsVisible()) bar->SetVisible(FALSE);
        }
    } else {
        for (size_t i = 0; i < m_bars.size() && i < m_previewVisible.size(); ++i)
            if (m_previewVisible[i]) m_bars[i]->SetVisible(TRUE);
        m_previewVisible.clear();
    }
    RecalcFrameLayout();
}

// Gives the bars a look at the frame's messages. TRUE means handled, with the result in pResult,
// and happens only when a menu was opened from the keyboard; everything else returns FALSE so that
// the frame goes on processing it.
BOOL CXTPCommandBars::OnFrameWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    switch (message) {
    case WM_IDLEUPDATECMDUI:
        // Bars outside the frame's window tree (floating ones) are updated here.
        for (CXTPToolBar* bar : m_bars)
            if (bar->GetPosition() == xtpBarFloating && bar->GetSafeHwnd() && bar->IsVisible()) bar->OnUpdateCmdUI();
        return FALSE;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of wParam internally for WM_SYSCOMMAND, so they are
        // masked off before comparing.
        if ((wParam & 0xFFF0) == SC_KEYMENU && m_pMenuBar && m_pMenuBar->IsVisible()) {
            BOOL done = lParam ? m_pMenuBar->OpenByMnemonic(static_cast<TCHAR>(lParam)) : FALSE;
            // A zero lParam means the menu key was pressed without a letter, so the first
            // available menu opens. Otherwise lParam holds the character and is matched as a
            // mnemonic.
            if (!lParam) {
                int first = m_pMenuBar->GetNext(-1, 1);
                if (first >= 0) done = m_pMenuBar->OpenPopupControl(first, TRUE, TRUE);
            }
            if (done) {
                if (pResult) *pResult = 0;
                return TRUE;
            }
        }
        return FALSE;
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
        GetPaintManager()->RefreshMetrics();
        RedrawCommandBars();
        return FALSE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) SetKeyboardCuesActive(FALSE);
        return FALSE;
    case WM_DESTROY:
        ClosePopups();
        return FALSE;
    default:
        return FALSE;
    }
}

// Tries a key message first as a shortcut, then as a menu mnemonic. TRUE means the message is used
// up. While a popup is being tracked nothing is handled here, so shortcuts do not fire behind an
// open menu.
BOOL CXTPCommandBars::PreTranslateFrameMessage(MSG* pMsg) {
    if (!pMsg || IsTracking() || !m_pSite || !m_pSite->GetSafeHwnd()) return FALSE;
    const UINT msg = pMsg->message;
    if (msg < WM_KEYFIRST || msg > WM_KEYLAST) return FALSE;
    // Only keys of the site's own window tree.
    if (pMsg->hwnd != m_pSite->GetSafeHwnd() && !::IsChild(m_pSite->GetSafeHwnd(), pMsg->hwnd)) return FALSE;
    // Shortcuts come before mnemonics: if Alt+F is assigned to a command, it runs that command and
    // does not open a menu with the mnemonic F.
    if ((msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) && m_pShortcutManager->TranslateAccelerator(m_pSite->GetSafeHwnd(), pMsg))
        return TRUE;
    if ((msg == WM_SYSKEYDOWN || msg == WM_KEYDOWN) && pMsg->wParam == VK_MENU) {
        m_bAltPressed = TRUE;
        SetKeyboardCuesActive(TRUE);
        // Pressing Alt only turns the cues on. The message is passed on, so the system can still
        // handle Alt pressed by itself.
        return FALSE;
    }
    if (msg == WM_SYSKEYDOWN) {
        m_bAltPressed = FALSE;
        UINT vk = static_cast<UINT>(pMsg->wParam);
        // For letters and digits the virtual key code equals the character code, 'F' being 0x46 in
        // both, so it can be passed on as the mnemonic. Other keys have no such match and are left
        // alone.
        if (m_pMenuBar && m_pMenuBar->IsVisible() && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))) {
            SetKeyboardCuesActive(TRUE);
            if (m_pMenuBar->OpenByMnemonic(static_cast<TCHAR>(vk))) {
                // The cues are switched off here when a menu was opened. If no menu matched, they
                // stay on until Alt is released or the frame is deactivated.
                SetKeyboardCuesActive(FALSE);
                return TRUE;
            }
        }
        return FALSE;
    }
    if ((msg == WM_SYSKEYUP || msg == WM_KEYUP) && pMsg->wParam == VK_MENU) {
        SetKeyboardCuesActive(FALSE);
        m_bAltPressed = FALSE;
    }
    return FALSE;
}

// ----------------------------------------------------------------------------
// Saved state

void CXTPCommandBars::CollectBarRecords(std::vector<XTPSavedBarRecord>& records) const {
    records.clear();
    for (CXTPToolBar* bar : m_bars) {
        SavedBar b;
        b.barId = bar->GetBarID();
        b.title = bar->GetTitle();
        b.visible = bar->IsVisible();
        b.position = bar->GetPosition();
        b.row = bar->GetDockRow();
        b.offset = bar->GetDockOffset();
        CRect rc = bar->GetFloatingRect();
        // A bar that is floating now is measured from its live frame window, so the place it
        // currently occupies is saved. Other bars keep the rectangle stored from earlier.
        if (bar->GetPosition() == xtpBarFloating && bar->m_pFloatingFrame && bar->m_pFloatingFrame->GetSafeHwnd())
            bar->m_pFloatingFrame->GetWindowRect(&rc);
        b.floating = rc;
        records.push_back(b);
    }
}

// Puts existing bars back to their saved places; it does not create or remove bars. Bars without a
// record keep their state. The list is taken by value because it is sorted here.
void CXTPCommandBars::ApplyBarRecords(std::vector<XTPSavedBarRecord> saved) {
    // Dock in saved order of side, row and offset so that rows come back as they were.
    std::stable_sort(saved.begin(), saved.end(), [](const SavedBar& a, const SavedBar& b) {
        if (a.position != b.position) return a.position < b.position;
        if (a.row != b.row) return a.row < b.row;
        return a.offset < b.offset;
    });
    std::vector<CXTPToolBar*> done;
    for (const SavedBar& b : saved) {
        CXTPToolBar* bar = nullptr;
        for (CXTPToolBar* candidate : m_bars) {
            // Each bar is used once. If two bars share an id or title, the second record goes to
            // the second bar instead of moving the first one again.
            if (std::find(done.begin(), done.end(), candidate) != done.end()) continue;
            // Id 0 counts as no id, so such a record is matched by title.
            bool match = b.barId ? candidate->GetBarID() == b.barId : candidate->GetTitle() == b.title;
            if (match) {
                bar = candidate;
                break;
            }
        }
        if (!bar) continue;   // a bar that no longer exists
        done.push_back(bar);
        // The position comes from stored data, so it is forced into the known range before the
        // cast: 99 becomes xtpBarFloating and -3 becomes 0.
        XTPBarPosition position = static_cast<XTPBarPosition>(std::clamp(b.position, 0, static_cast<int>(xtpBarFloating)));
        // Set for docked bars as well, so the saved floating place is not lost.
        bar->m_rcFloating = b.floating;
        if (position == xtpBarFloating) {
            bar->SetPosition(xtpBarFloating);
            // An empty rectangle, the default for a missing entry, means no place was saved, and
            // the frame stays where it is. Only the position is restored, not the size.
            if (bar->m_pFloatingFrame && !CRect(b.floating).IsRectEmpty())
                bar->m_pFloatingFrame->SetWindowPos(nullptr, b.floating.left, b.floating.top, 0, 0,
                                                    SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            // The bar leaves its present dock bar before row and offset change, and both are set
            // before SetPosition docks it again. Any negative row is stored as -1.
            if (bar->m_pDockBar) bar->m_pDockBar->RemoveBar(bar);
            bar->m_nDockRow = b.row < 0 ? -1 : b.row;
            bar->m_nDockOffset = b.offset;
            bar->SetPosition(position);
        }
        bar->SetVisible(b.visible);
    }
    RecalcFrameLayout();
}

namespace {
// Writes or reads the records as numbered "Bar" entries, each in its own section. Saving tells the
// enumerator the count up front; loading replaces the list and runs until no position is left.
void ExchangeBarList(CXTPPropExchange* pPX, std::vector<SavedBar>& list) {
    CXTPPropExchangeEnumeratorPtr bars(pPX->GetEnumerator("Bar"));
    if (pPX->IsStoring()) {
        POSITION pos = bars->GetPosition(static_cast<DWORD>(list.size()), TRUE);
        for (SavedBar& b : list) {
            if (!pos) break;
            CXTPPropExchangeSection sec(bars->GetNext(pos));
            ExchangeBar(&sec, b);
        }
        return;
    }
    list.clear();
    POSITION pos = bars->GetPosition(0, TRUE);
    while (pos) {
        CXTPPropExchangeSection sec(bars->GetNext(pos));
        SavedBar b;
        ExchangeBar(&sec, b);
        list.push_back(b);
    }
}
} // namespace

// Exchanges options, shortcuts and bars in one store, each in its own section. Bars are collected
// before saving and applied after loading, when the new options are already in place.
void CXTPCommandBars::DoPropExchange(CXTPPropExchange* pPX) {
    {
        CXTPPropExchangeSection options(pPX->GetSection("Options"));
        if (&options) m_pOptions->DoPropExchange(&options);
    }
    {
        CXTPPropExchangeSection shortcuts(pPX->GetSection("Shortcuts"));
        if (&shortcuts) m_pShortcutManager->DoPropExchange(&shortcuts);
    }
    std::vector<SavedBar> list;
    if (pPX->IsStoring()) CollectBarRecords(list);
    {
        CXTPPropExchangeSection barsSection(pPX->GetSection("Bars"));
        if (&barsSection) ExchangeBarList(&barsSection, list);
    }
    if (pPX->IsLoading()) {
        ApplyBarRecords(list);
        RedrawCommandBars();
    }
}

// Saves just the bars, directly under the profile and not inside a "Bars" section. A layout saved
// here is therefore read by LoadBarState, not by DoPropExchange.
void CXTPCommandBars::SaveBarState(LPCSTR lpszProfileName, BOOL) {
    if (!lpszProfileName) return;
    CXTPProfileExchange px(FALSE, lpszProfileName);
    if (!px.IsAvailable()) return;
    px.UseDefaultOnSave(FALSE);
    std::vector<SavedBar> list;
    CollectBarRecords(list);
    ExchangeBarList(&px, list);
}

void CXTPCommandBars::LoadBarState(LPCSTR lpszProfileName, BOOL) {
    if (!lpszProfileName) return;
    CXTPProfileExchange px(TRUE, lpszProfileName);
    if (!px.IsAvailable()) return;
    std::vector<SavedBar> list;
    ExchangeBarList(&px, list);
    if (list.empty()) return;   // nothing saved: the layout stays as it is
    ApplyBarRecords(list);
}

void CXTPCommandBars::SaveOptions(LPCSTR lpszProfileName) {
    if (!lpszProfileName) return;
    CXTPProfileExchange px(FALSE, (CString(lpszProfileName) + "-Options").GetString());
    if (!px.IsAvailable()) return;
    px.UseDefaultOnSave(FALSE);
    m_pOptions->DoPropExchange(&px);
}

void CXTPCommandBars::LoadOptions(LPCSTR lpszProfileName) {
    if (!lpszProfileName) return;
    CXTPProfileExchange px(TRUE, (CString(lpszProfileName) + "-Options").GetString());
    if (!px.IsAvailable()) return;
    m_pOptions->DoPropExchange(&px);
    // Options such as large icons or text below icons affect how bars look, so the bars are laid
    // out and painted again.
    RedrawCommandBars();
}

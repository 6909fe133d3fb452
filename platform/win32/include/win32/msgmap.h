#pragma once
// Message maps and command targets.
//
// Each class with DECLARE_MESSAGE_MAP has one static table of entries, chained to
// its base class's table. An entry names a message (or a command id range and
// notification code) and a small function, produced by the ON_ macros, that
// decodes wParam/lParam and calls the class's handler with typed arguments.
//
//   BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//       ON_WM_CREATE()
//       ON_WM_SIZE()
//       ON_COMMAND(ID_FILE_SAVE, OnFileSave)
//       ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateFileSave)
//       ON_MESSAGE(WM_USER + 100, OnQuoteNotify)
//   END_MESSAGE_MAP()
#include "win32/winuser.h"
#include "win32/wndobject.h"

#include <atomic>

class CCmdTarget;
class CCmdUI;
class CWnd;
class CMenu;
class CDC;
class CScrollBar;

// Command notification codes of OnCmdMsg
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
// Message reflection: a parent hands a child's notification back to the child as
// WM_REFLECT_BASE + message.
#define WM_REFLECT_BASE 0xBC00

// The decoded call handed to an entry's function.
struct AFX_MSGCALL {
    UINT message;     // window message, or WM_COMMAND / WM_NOTIFY for routed commands
    WPARAM wParam;
    LPARAM lParam;
    UINT nID;         // command or control id (commands and notifications)
    UINT nCode;       // notification code (commands and notifications)
    void* pExtra;     // CCmdUI* for updates, AFX_NOTIFY* for notifications
    LRESULT result;   // what the handler produced
};

// An entry's function: calls the handler of `target` and returns whether it
// handled the message (always TRUE except for the _EX forms).
using AFX_PMSGFN = BOOL (*)(CCmdTarget* target, AFX_MSGCALL& call);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;          // message; 0 ends the table
    UINT nCode;             // notification code, or CN_ code
    UINT nID;               // first command or control id
    UINT nLastID;           // last id of a range
    const UINT* pRegistered;// ON_REGISTERED_MESSAGE: where the message number lives
    AFX_PMSGFN pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
    // Lookup table of the plain window messages of this map and its bases, built
    // on first use (read without locks afterwards).
    mutable std::atomic<const void*> cache{nullptr};
};

struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    const AFX_MSGMAP_ENTRY* pEntry;
};

// Finds the entry of `map` (and its bases) for a command id and code. Used by
// routing and by the command-update test for "has a handler".
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* entries, UINT message, UINT code, UINT id);

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // Routes a command (nCode CN_COMMAND, a control notification code, or
    // MAKELONG(code, WM_NOTIFY)) or a command update (CN_UPDATE_COMMAND_UI with a
    // CCmdUI* as pExtra) through this object's map. With pHandlerInfo given, only
    // reports whether there is a handler (filled in) without calling it.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    friend class CWnd;
    friend class CWinThread;
};

// Command update: the state (enabled, checked, text) of one menu item, tool bar
// button or other element, asked of the command routing.
class CCmdUI {
public:
    CCmdUI();
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0;          // menu item position
    CMenu* m_pMenu = nullptr;   // menu being updated, or null
    CMenu* m_pSubMenu = nullptr;// sub-menu of the item, or null
    CMenu* m_pParentMenu = nullptr;
    CWnd* m_pOther = nullptr;   // window being updated (a control), or null
    UINT m_nIndexMax = 0;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);   // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCSTR text);
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks `target` for this element's state. When no update handler answered and
    // `disableIfNoHandler` is set, disables the element unless a command handler
    // exists for the id. Returns whether an update handler answered.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);
};

// ---------------------------------------------------------------------------
// Declaring and defining maps

#define DECLARE_MESSAGE_MAP()                       \
protected:                                          \
    static const AFX_MSGMAP* GetThisMessageMap();   \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                \
        using ThisClass [[maybe_unused]] = theClass;                                 \
        using TheBaseClass [[maybe_unused]] = baseClass;                             \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                            \
    {0, 0, 0, 0, nullptr, nullptr}                                                   \
    };                                                                               \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                              \
    }

// The function of an entry: `p_` is the target as ThisClass*, `c_` the call.
#define AFX_MSG_FN(...)                                                             \
    [](CCmdTarget* pTarget_, AFX_MSGCALL& c_) -> BOOL {                             \
        ThisClass* p_ = static_cast<ThisClass*>(pTarget_);                          \
        (void)p_; (void)c_;                                                         \
        __VA_ARGS__                                                                 \
    }

#define AFX_WM_ENTRY(msg, ...) {msg, 0, 0, 0, nullptr, AFX_MSG_FN(__VA_ARGS__)},
#define AFX_LP_PT(lp) CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp))
#define AFX_WND_OF(h) CWnd::FromHandle(reinterpret_cast<HWND>(h))

// Window messages (handler signatures as MFC's)
#define ON_WM_CREATE() AFX_WM_ENTRY(WM_CREATE, c_.result = p_->OnCreate(reinterpret_cast<LPCREATESTRUCT>(c_.lParam)); return TRUE;)
#define ON_WM_NCCREATE() AFX_WM_ENTRY(WM_NCCREATE, c_.result = p_->OnNcCreate(reinterpret_cast<LPCREATESTRUCT>(c_.lParam)); return TRUE;)
#define ON_WM_DESTROY() AFX_WM_ENTRY(WM_DESTROY, p_->OnDestroy(); return TRUE;)
#define ON_WM_NCDESTROY() AFX_WM_ENTRY(WM_NCDESTROY, p_->OnNcDestroy(); return TRUE;)
#define ON_WM_SIZE() AFX_WM_ENTRY(WM_SIZE, p_->OnSize(static_cast<UINT>(c_.wParam), LOWORD(c_.lParam), HIWORD(c_.lParam)); return TRUE;)
#define ON_WM_MOVE() AFX_WM_ENTRY(WM_MOVE, p_->OnMove(GET_X_LPARAM(c_.lParam), GET_Y_LPARAM(c_.lParam)); return TRUE;)
#define ON_WM_PAINT() AFX_WM_ENTRY(WM_PAINT, p_->OnPaint(); return TRUE;)
#define ON_WM_NCPAINT() AFX_WM_ENTRY(WM_NCPAINT, p_->OnNcPaint(); return TRUE;)
#define ON_WM_ERASEBKGND() AFX_WM_ENTRY(WM_ERASEBKGND, c_.result = p_->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(c_.wParam))); return TRUE;)
#define ON_WM_TIMER() AFX_WM_ENTRY(WM_TIMER, p_->OnTimer(static_cast<UINT_PTR>(c_.wParam)); return TRUE;)
#define ON_WM_MOUSEMOVE() AFX_WM_ENTRY(WM_MOUSEMOVE, p_->OnMouseMove(static_cast<UINT>(c_.wParam), AFX_LP_PT(c_.lParam)); return TRUE;)
#define ON_WM_LBUTTONDOWN() AFX_WM_ENTRY(WM_LBUTTONDOWN, p_->OnLButtonDown(static_cast<UINT>(c_.wParam), AFX_LP_PT(c_.lParam)); return TRUE;)
#define ON_WM_LBUTTONUP() AFX_WM_ENTRY(WM_LBUTTONUP, p_->OnLButtonUp(static_cast<UINT>(c_.wParam), AFX_LP_PT(c_.lParam)); return TRUE;)
#define ON_WM_LBUTTONDBLCLK() AFX_WM_ENTRY(WM_LBUTTONDBLCLK, p_->OnLButtonDblClk(static_cast<UINT>(c_.wParam), AFX_LP_PT(c_.lParam)); return TRUE;)
#define ON_WM_RBUTTONDOWN() AFX_WM_ENTRY(WM_RBUTTONDOWN, p_->OnRButtonDown(static_cast<UINT>(c_.wParam), AFX_LP_PT(c_.lParam)); return TRUE;)
#define ON_WM_RBUTTONUP() AFX_WM_ENTRY(WM_RBUTTONUP, p_->OnRButtonUp(static_cast<UINT>(c_.wParam), AFX_LP_PT(c_.lParam)); return TRUE;)
#define ON_WM_RBUTTONDBLCLK() AFX_WM_ENTRY(WM_RBUTTONDBLCLK, p_->OnRButtonDblClk(static_cast<UINT>(c_.wParam), AFX_LP_PT(c_.lParam)); return TRUE;)
#define ON_WM_MBUTTONDOWN() AFX_WM_ENTRY(WM_MBUTTONDOWN, p_->OnMButtonDown(static_cast<UINT>(c_.wParam), AFX_LP_PT(c_.lParam)); return TRUE;)
#define ON_WM_MBUTTONUP() AFX_WM_ENTRY(WM_MBUTTONUP, p_->OnMButtonUp(static_cast<UINT>(c_.wParam), AFX_LP_PT(c_.lParam)); return TRUE;)
#define ON_WM_MOUSEWHEEL() AFX_WM_ENTRY(WM_MOUSEWHEEL, c_.result = p_->OnMouseWheel(LOWORD(c_.wParam), static_cast<short>(HIWORD(c_.wParam)), AFX_LP_PT(c_.lParam)); return TRUE;)
#define ON_WM_MOUSELEAVE() AFX_WM_ENTRY(WM_MOUSELEAVE, p_->OnMouseLeave(); return TRUE;)
#define ON_WM_MOUSEACTIVATE() AFX_WM_ENTRY(WM_MOUSEACTIVATE, c_.result = p_->OnMouseActivate(AFX_WND_OF(c_.wParam), LOWORD(c_.lParam), HIWORD(c_.lParam)); return TRUE;)
#define ON_WM_KEYDOWN() AFX_WM_ENTRY(WM_KEYDOWN, p_->OnKeyDown(static_cast<UINT>(c_.wParam), LOWORD(c_.lParam), HIWORD(c_.lParam)); return TRUE;)
#define ON_WM_KEYUP() AFX_WM_ENTRY(WM_KEYUP, p_->OnKeyUp(static_cast<UINT>(c_.wParam), LOWORD(c_.lParam), HIWORD(c_.lParam)); return TRUE;)
#define ON_WM_CHAR() AFX_WM_ENTRY(WM_CHAR, p_->OnChar(static_cast<UINT>(c_.wParam), LOWORD(c_.lParam), HIWORD(c_.lParam)); return TRUE;)
#define ON_WM_SYSKEYDOWN() AFX_WM_ENTRY(WM_SYSKEYDOWN, p_->OnSysKeyDown(static_cast<UINT>(c_.wParam), LOWORD(c_.lParam), HIWORD(c_.lParam)); return TRUE;)
#define ON_WM_SYSKEYUP() AFX_WM_ENTRY(WM_SYSKEYUP, p_->OnSysKeyUp(static_cast<UINT>(c_.wParam), LOWORD(c_.lParam), HIWORD(c_.lParam)); return TRUE;)
#define ON_WM_SYSCHAR() AFX_WM_ENTRY(WM_SYSCHAR, p_->OnSysChar(static_cast<UINT>(c_.wParam), LOWORD(c_.lParam), HIWORD(c_.lParam)); return TRUE;)
#define ON_WM_SETFOCUS() AFX_WM_ENTRY(WM_SETFOCUS, p_->OnSetFocus(AFX_WND_OF(c_.wParam)); return TRUE;)
#define ON_WM_KILLFOCUS() AFX_WM_ENTRY(WM_KILLFOCUS, p_->OnKillFocus(AFX_WND_OF(c_.wParam)); return TRUE;)
#define ON_WM_CLOSE() AFX_WM_ENTRY(WM_CLOSE, p_->OnClose(); return TRUE;)
#define ON_WM_SHOWWINDOW() AFX_WM_ENTRY(WM_SHOWWINDOW, p_->OnShowWindow(static_cast<BOOL>(c_.wParam), static_cast<UINT>(c_.lParam)); return TRUE;)
#define ON_WM_SETCURSOR() AFX_WM_ENTRY(WM_SETCURSOR, c_.result = p_->OnSetCursor(AFX_WND_OF(c_.wParam), LOWORD(c_.lParam), HIWORD(c_.lParam)); return TRUE;)
#define ON_WM_CONTEXTMENU() AFX_WM_ENTRY(WM_CONTEXTMENU, p_->OnContextMenu(AFX_WND_OF(c_.wParam), AFX_LP_PT(c_.lParam)); return TRUE;)
#define ON_WM_HSCROLL() AFX_WM_ENTRY(WM_HSCROLL, p_->OnHScroll(LOWORD(c_.wParam), static_cast<short>(HIWORD(c_.wParam)), reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(c_.lParam)))); return TRUE;)
#define ON_WM_VSCROLL() AFX_WM_ENTRY(WM_VSCROLL, p_->OnVScroll(LOWORD(c_.wParam), static_cast<short>(HIWORD(c_.wParam)), reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(c_.lParam)))); return TRUE;)
#define ON_WM_GETMINMAXINFO() AFX_WM_ENTRY(WM_GETMINMAXINFO, p_->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(c_.lParam)); return TRUE;)
#define ON_WM_WINDOWPOSCHANGING() AFX_WM_ENTRY(WM_WINDOWPOSCHANGING, p_->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(c_.lParam)); return TRUE;)
#define ON_WM_WINDOWPOSCHANGED() AFX_WM_ENTRY(WM_WINDOWPOSCHANGED, p_->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(c_.lParam)); return TRUE;)
#define ON_WM_SYSCOMMAND() AFX_WM_ENTRY(WM_SYSCOMMAND, p_->OnSysCommand(static_cast<UINT>(c_.wParam), c_.lParam); return TRUE;)
#define ON_WM_ENABLE() AFX_WM_ENTRY(WM_ENABLE, p_->OnEnable(static_cast<BOOL>(c_.wParam)); return TRUE;)
#define ON_WM_INITMENU() AFX_WM_ENTRY(WM_INITMENU, p_->OnInitMenu(CMenu::FromHandle(reinterpret_cast<HMENU>(c_.wParam))); return TRUE;)
#define ON_WM_INITMENUPOPUP() AFX_WM_ENTRY(WM_INITMENUPOPUP, p_->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(c_.wParam)), LOWORD(c_.lParam), HIWORD(c_.lParam)); return TRUE;)
#define ON_WM_ACTIVATE() AFX_WM_ENTRY(WM_ACTIVATE, p_->OnActivate(LOWORD(c_.wParam), AFX_WND_OF(c_.lParam), HIWORD(c_.wParam)); return TRUE;)
#define ON_WM_ACTIVATEAPP() AFX_WM_ENTRY(WM_ACTIVATEAPP, p_->OnActivateApp(static_cast<BOOL>(c_.wParam), static_cast<DWORD>(c_.lParam)); return TRUE;)
#define ON_WM_MDIACTIVATE() AFX_WM_ENTRY(WM_MDIACTIVATE, p_->OnMDIActivate(reinterpret_cast<HWND>(c_.lParam) == p_->GetSafeHwnd(), AFX_WND_OF(c_.lParam), AFX_WND_OF(c_.wParam)); return TRUE;)
#define ON_WM_NCHITTEST() AFX_WM_ENTRY(WM_NCHITTEST, c_.result = p_->OnNcHitTest(AFX_LP_PT(c_.lParam)); return TRUE;)
#define ON_WM_NCCALCSIZE() AFX_WM_ENTRY(WM_NCCALCSIZE, p_->OnNcCalcSize(static_cast<BOOL>(c_.wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(c_.lParam)); return TRUE;)
#define ON_WM_NCACTIVATE() AFX_WM_ENTRY(WM_NCACTIVATE, c_.result = p_->OnNcActivate(static_cast<BOOL>(c_.wParam)); return TRUE;)
#define ON_WM_NCMOUSEMOVE() AFX_WM_ENTRY(WM_NCMOUSEMOVE, p_->OnNcMouseMove(static_cast<UINT>(c_.wParam), AFX_LP_PT(c_.lParam)); return TRUE;)
#define ON_WM_NCLBUTTONDOWN() AFX_WM_ENTRY(WM_NCLBUTTONDOWN, p_->OnNcLButtonDown(static_cast<UINT>(c_.wParam), AFX_LP_PT(c_.lParam)); return TRUE;)
#define ON_WM_NCLBUTTONUP() AFX_WM_ENTRY(WM_NCLBUTTONUP, p_->OnNcLButtonUp(static_cast<UINT>(c_.wParam), AFX_LP_PT(c_.lParam)); return TRUE;)
#define ON_WM_NCLBUTTONDBLCLK() AFX_WM_ENTRY(WM_NCLBUTTONDBLCLK, p_->OnNcLButtonDblClk(static_cast<UINT>(c_.wParam), AFX_LP_PT(c_.lParam)); return TRUE;)
#define ON_WM_CTLCOLOR() AFX_WM_ENTRY(WM_CTLCOLOR, c_.result = reinterpret_cast<LRESULT>(p_->OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(c_.wParam)), AFX_WND_OF(c_.lParam), c_.nCode)); return TRUE;)
#define ON_WM_DRAWITEM() AFX_WM_ENTRY(WM_DRAWITEM, p_->OnDrawItem(static_cast<int>(c_.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(c_.lParam)); return TRUE;)
#define ON_WM_MEASUREITEM() AFX_WM_ENTRY(WM_MEASUREITEM, p_->OnMeasureItem(static_cast<int>(c_.wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(c_.lParam)); return TRUE;)
#define ON_WM_COPYDATA() AFX_WM_ENTRY(WM_COPYDATA, c_.result = p_->OnCopyData(AFX_WND_OF(c_.wParam), reinterpret_cast<COPYDATASTRUCT*>(c_.lParam)); return TRUE;)
#define ON_WM_TIMECHANGE() AFX_WM_ENTRY(WM_TIMECHANGE, p_->OnTimeChange(); return TRUE;)
#define ON_WM_CAPTURECHANGED() AFX_WM_ENTRY(WM_CAPTURECHANGED, p_->OnCaptureChanged(AFX_WND_OF(c_.lParam)); return TRUE;)
#define ON_WM_GETDLGCODE() AFX_WM_ENTRY(WM_GETDLGCODE, c_.result = p_->OnGetDlgCode(); return TRUE;)
#define ON_WM_SETTINGCHANGE() AFX_WM_ENTRY(WM_SETTINGCHANGE, p_->OnSettingChange(static_cast<UINT>(c_.wParam), reinterpret_cast<LPCSTR>(c_.lParam)); return TRUE;)
#define ON_WM_PARENTNOTIFY() AFX_WM_ENTRY(WM_PARENTNOTIFY, p_->OnParentNotify(static_cast<UINT>(c_.wParam), c_.lParam); return TRUE;)
#define ON_WM_CANCELMODE() AFX_WM_ENTRY(WM_CANCELMODE, p_->OnCancelMode(); return TRUE;)
#define ON_WM_CHILDACTIVATE() AFX_WM_ENTRY(WM_CHILDACTIVATE, p_->OnChildActivate(); return TRUE;)
#define ON_WM_HELPINFO() AFX_WM_ENTRY(WM_HELP, c_.result = p_->OnHelpInfo(reinterpret_cast<HELPINFO*>(c_.lParam)); return TRUE;)
#define ON_WM_SYSCOLORCHANGE() AFX_WM_ENTRY(WM_SYSCOLORCHANGE, p_->OnSysColorChange(); return TRUE;)
#define ON_WM_SIZING() AFX_WM_ENTRY(WM_SIZING, p_->OnSizing(static_cast<UINT>(c_.wParam), reinterpret_cast<LPRECT>(c_.lParam)); return TRUE;)
#define ON_WM_MOVING() AFX_WM_ENTRY(WM_MOVING, p_->OnMoving(static_cast<UINT>(c_.wParam), reinterpret_cast<LPRECT>(c_.lParam)); return TRUE;)
#define ON_WM_ENTERSIZEMOVE() AFX_WM_ENTRY(WM_ENTERSIZEMOVE, p_->OnEnterSizeMove(); return TRUE;)
#define ON_WM_EXITSIZEMOVE() AFX_WM_ENTRY(WM_EXITSIZEMOVE, p_->OnExitSizeMove(); return TRUE;)
#define ON_WM_HOTKEY() AFX_WM_ENTRY(WM_HOTKEY, p_->OnHotKey(static_cast<UINT>(c_.wParam), LOWORD(c_.lParam), HIWORD(c_.lParam)); return TRUE;)

// Any message: LRESULT handler(WPARAM, LPARAM)
#define ON_MESSAGE(message, memberFxn) {static_cast<UINT>(message), 0, 0, 0, nullptr, AFX_MSG_FN(c_.result = p_->memberFxn(c_.wParam, c_.lParam); return TRUE;)},
// A message number from RegisterWindowMessage kept in a UINT variable
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) {0xC000, 0, 0, 0, &(nMessageVariable), AFX_MSG_FN(c_.result = p_->memberFxn(c_.wParam, c_.lParam); return TRUE;)},
// Thread messages (hwnd NULL) of a CWinThread: void handler(WPARAM, LPARAM)
#define ON_THREAD_MESSAGE(message, memberFxn) {static_cast<UINT>(message), 0, 0, 0, nullptr, AFX_MSG_FN(p_->memberFxn(c_.wParam, c_.lParam); return TRUE;)},
#define ON_REGISTERED_THREAD_MESSAGE(nMessageVariable, memberFxn) {0xC000, 0, 0, 0, &(nMessageVariable), AFX_MSG_FN(p_->memberFxn(c_.wParam, c_.lParam); return TRUE;)},

// Commands and command updates
#define ON_COMMAND(id, memberFxn) {WM_COMMAND, CN_COMMAND, static_cast<WORD>(id), static_cast<WORD>(id), nullptr, AFX_MSG_FN(p_->memberFxn(); return TRUE;)},
#define ON_COMMAND_EX(id, memberFxn) {WM_COMMAND, CN_COMMAND, static_cast<WORD>(id), static_cast<WORD>(id), nullptr, AFX_MSG_FN(return p_->memberFxn(c_.nID) ? TRUE : FALSE;)},
#define ON_COMMAND_RANGE(id, idLast, memberFxn) {WM_COMMAND, CN_COMMAND, static_cast<WORD>(id), static_cast<WORD>(idLast), nullptr, AFX_MSG_FN(p_->memberFxn(c_.nID); return TRUE;)},
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn) {WM_COMMAND, CN_COMMAND, static_cast<WORD>(id), static_cast<WORD>(idLast), nullptr, AFX_MSG_FN(return p_->memberFxn(c_.nID) ? TRUE : FALSE;)},
#define ON_UPDATE_COMMAND_UI(id, memberFxn) {WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<WORD>(id), static_cast<WORD>(id), nullptr, AFX_MSG_FN(p_->memberFxn(static_cast<CCmdUI*>(c_.pExtra)); return TRUE;)},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) {WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<WORD>(id), static_cast<WORD>(idLast), nullptr, AFX_MSG_FN(p_->memberFxn(static_cast<CCmdUI*>(c_.pExtra)); return TRUE;)},

// Control notifications by WM_COMMAND: void handler() / void handler(UINT id)
#define ON_CONTROL(wNotifyCode, id, memberFxn) {WM_COMMAND, static_cast<WORD>(wNotifyCode), static_cast<WORD>(id), static_cast<WORD>(id), nullptr, AFX_MSG_FN(p_->memberFxn(); return TRUE;)},
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn) {WM_COMMAND, static_cast<WORD>(wNotifyCode), static_cast<WORD>(id), static_cast<WORD>(idLast), nullptr, AFX_MSG_FN(p_->memberFxn(c_.nID); return TRUE;)},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)

// Notifications by WM_NOTIFY: void handler(NMHDR*, LRESULT*); the _RANGE form
// also gets the id, the _EX forms return BOOL (FALSE passes the notification on).
#define ON_NOTIFY(wNotifyCode, id, memberFxn) {WM_NOTIFY, static_cast<WORD>(static_cast<int>(wNotifyCode)), static_cast<WORD>(id), static_cast<WORD>(id), nullptr, AFX_MSG_FN(AFX_NOTIFY* n_ = static_cast<AFX_NOTIFY*>(c_.pExtra); p_->memberFxn(n_->pNMHDR, n_->pResult); return TRUE;)},
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn) {WM_NOTIFY, static_cast<WORD>(static_cast<int>(wNotifyCode)), static_cast<WORD>(id), static_cast<WORD>(idLast), nullptr, AFX_MSG_FN(AFX_NOTIFY* n_ = static_cast<AFX_NOTIFY*>(c_.pExtra); p_->memberFxn(c_.nID, n_->pNMHDR, n_->pResult); return TRUE;)},
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn) {WM_NOTIFY, static_cast<WORD>(static_cast<int>(wNotifyCode)), static_cast<WORD>(id), static_cast<WORD>(id), nullptr, AFX_MSG_FN(AFX_NOTIFY* n_ = static_cast<AFX_NOTIFY*>(c_.pExtra); return p_->memberFxn(c_.nID, n_->pNMHDR, n_->pResult) ? TRUE : FALSE;)},
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn) {WM_NOTIFY, static_cast<WORD>(static_cast<int>(wNotifyCode)), static_cast<WORD>(id), static_cast<WORD>(idLast), nullptr, AFX_MSG_FN(AFX_NOTIFY* n_ = static_cast<AFX_NOTIFY*>(c_.pExtra); return p_->memberFxn(c_.nID, n_->pNMHDR, n_->pResult) ? TRUE : FALSE;)},

// Reflected notifications, handled by the control itself
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) {WM_REFLECT_BASE + WM_COMMAND, static_cast<WORD>(wNotifyCode), 0, 0, nullptr, AFX_MSG_FN(p_->memberFxn(); return TRUE;)},
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn) {WM_REFLECT_BASE + WM_COMMAND, static_cast<WORD>(wNotifyCode), 0, 0, nullptr, AFX_MSG_FN(return p_->memberFxn() ? TRUE : FALSE;)},
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn) {WM_REFLECT_BASE + WM_NOTIFY, static_cast<WORD>(static_cast<int>(wNotifyCode)), 0, 0, nullptr, AFX_MSG_FN(AFX_NOTIFY* n_ = static_cast<AFX_NOTIFY*>(c_.pExtra); p_->memberFxn(n_->pNMHDR, n_->pResult); return TRUE;)},
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn) {WM_REFLECT_BASE + WM_NOTIFY, static_cast<WORD>(static_cast<int>(wNotifyCode)), 0, 0, nullptr, AFX_MSG_FN(AFX_NOTIFY* n_ = static_cast<AFX_NOTIFY*>(c_.pExtra); return p_->memberFxn(n_->pNMHDR, n_->pResult) ? TRUE : FALSE;)},
#define ON_WM_CTLCOLOR_REFLECT() {WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, nullptr, AFX_MSG_FN(c_.result = reinterpret_cast<LRESULT>(p_->CtlColor(CDC::FromHandle(reinterpret_cast<HDC>(c_.wParam)), c_.nCode)); return c_.result != 0;)},
#define ON_WM_DRAWITEM_REFLECT() {WM_REFLECT_BASE + WM_DRAWITEM, 0, 0, 0, nullptr, AFX_MSG_FN(p_->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(c_.lParam)); c_.result = TRUE; return TRUE;)},
#define ON_WM_MEASUREITEM_REFLECT() {WM_REFLECT_BASE + WM_MEASUREITEM, 0, 0, 0, nullptr, AFX_MSG_FN(p_->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(c_.lParam)); c_.result = TRUE; return TRUE;)},
#define ON_WM_HSCROLL_REFLECT() {WM_REFLECT_BASE + WM_HSCROLL, 0, 0, 0, nullptr, AFX_MSG_FN(p_->HScroll(LOWORD(c_.wParam), static_cast<short>(HIWORD(c_.wParam))); return TRUE;)},
#define ON_WM_VSCROLL_REFLECT() {WM_REFLECT_BASE + WM_VSCROLL, 0, 0, 0, nullptr, AFX_MSG_FN(p_->VScroll(LOWORD(c_.wParam), static_cast<short>(HIWORD(c_.wParam))); return TRUE;)},

// The application interface of hosted components (CHostService), its colour
// and font services and the application attribute object.
#include "app/framemgr/tarvelapp.h"

#include "app/framemgr/framemgr.h"
#include "app/mainframe/mainframe.h"
#include "app/managers/qvcmgr.h"
#include "common/base/appservices.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "kit/xtpcommandbars.h"
#include "common/base/sysparam.h"
#include "qvalert/symbolalertdata.h"
#include "qvs/qvsapi.h"
#include "resources/strings.h"
#include "qvsymbol/qvsymbol.h"
#include "win32/afxwin.h"
#include "zirevu/dbchecker.h"

#include <algorithm>
#include <memory>

namespace {

// Answers the calls of hosted components: login state, stored values, symbol menus and dialogs,
// colours, fonts, and further objects fetched by number. Nearly everything goes through the first
// main frame and the global managers, which are looked up again on each call, so a missing one
// gives an empty or zero answer. Dialog calls first ask whether a dialog may open now. Listeners
// are kept in three separate lists, for the host, its colours and its fonts; the Notify methods
// walk the host's and the colour service's lists.
constexpr const char kShowAlertHistDlg[] = "m_bShowAlertHistDlg";
// The numbers GetService accepts. Its result is an untyped pointer, so a number must keep its
// object type: a component that asked for one would cast the other wrongly.
constexpr int kServiceAlertMgr = 7;
constexpr int kServiceSymbolAlertData = 18;
constexpr int kServiceAttributes = 20;
// The stock manager's lookups that give a symbol's menu type and sub-type.
constexpr int kMenuTypeField = 110;
constexpr int kMenuSubTypeField = 111;
// The item the host adds to a symbol's menu: add the symbol to a list.
constexpr UINT kCmdAddToFavourites = 6118;
constexpr UINT kStrAddToFavourites = 40031;

// Frame 0 stands for the application everywhere in this code; null without a manager, and the
// callers cope with a null frame.
CMainFrame* FirstFrame(CFrameMgr* mgr) { return mgr ? mgr->GetMainFrame(0) : nullptr; }

// A new checker is made for each question, so no earlier answer is reused. The frame passed in can
// be null.
BOOL MayOpenDialog(CMainFrame* frame) {
    CSingleDBChecker checker;
    return checker.Check(frame);
}

// The other programs of the family hear that the symbol lists changed.
void AnnounceListsChanged() { QVSCall("", -1, 4, ""); }

void Tell(const std::vector<ITarvelAppListener*>& listeners, bool login, int state) {
    // A listener may remove itself meanwhile: walk a copy.
    const std::vector<ITarvelAppListener*> copy = listeners;
    for (ITarvelAppListener* listener : copy) {
        // A callback may remove another listener, which may then be gone. With A and B listed, if
        // A removes B, B is still in the copy but no longer in the list, and is skipped. One added
        // meanwhile is not in the copy and hears the next notice first.
        if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) continue;
        if (login)
            listener->OnLoginChanged(state);
        else
            listener->OnQuoteConnChanged(state);
    }
}

// Colours of the first frame's current scheme. Without a frame or a scheme, every colour and the
// style are 0, so IsValid is what tells a missing scheme from black.
class CColorService : public ITarvelColorService {
public:
    explicit CColorService(CFrameMgr* mgr) : m_pMgr(mgr) {}
    int GetStyle() override { return Scheme() ? Scheme()->GetStyle() : 0; }
    COLORREF GetColor(int index) override { return Scheme() ? Scheme()->GetColor(index) : 0; }
    int IsValid() override { return Scheme() ? 255 : 0; }
    COLORREF GetSymbolNameColor(LPCSTR symbol) override {
        if (!Scheme() || !symbol || !*symbol) return 0;
        return ::GetSymbolNameColor(symbol, Scheme());
    }
    COLORREF GetPresetColor(int index, int preset) override {
        return Scheme() ? Scheme()->GetPresetColor(index, preset) : 0;
    }
    // Both arguments are ignored; the answer is that of IsValid, 255 or 0.
    int IsValid2(int, int) override { return IsValid(); }
    COLORREF GetSymbolNameColorOfPreset(LPCSTR symbol, int preset) override {
        if (!Scheme() || !symbol || !*symbol) return 0;
        return GetSymbolNameColorForPreset(symbol, Scheme(), preset);
    }
    BOOL AddListener(ITarvelAppListener* listener) override { return AddAppListener(m_listeners, listener); }
    BOOL RemoveListener(ITarvelAppListener* listener) override { return RemoveAppListener(m_listeners, listener); }
    // Colour listeners share the general listener interface: a colour change reaches them as
    // OnLoginChanged(0), so the list a listener joined gives the call its meaning.
    void NotifyChanged() { Tell(m_listeners, true, 0); }

private:
    // Not cached, so a frame that changes its colour set is followed at the next call.
    CColorSet* Scheme() const {
        CMainFrame* frame = FirstFrame(m_pMgr);
        return frame ? frame->GetColorSet() : nullptr;
    }
    CFrameMgr* m_pMgr;
    std::vector<ITarvelAppListener*> m_listeners;
};

// A thin layer over the global font manager. Without the manager, font calls give null, faces are
// empty and sizes fall back to fixed numbers.
class CFontService : public ITarvelFontService {
public:
    int GetDefaultFontSize() override { return g_pFontMgr ? g_pSysParam->GetDefaultFont() : 0; }
    CString GetDefaultTextFace() override { return Face(true); }
    CString GetDefaultDigitFace() override { return Face(false); }
    CFontRef* GetTextFaceFont(LPCSTR face, int size, BOOL bold) override { return Made(face, size, bold); }
    CFontRef* GetFont(int kind, int size, LPCSTR face, int) override {
        CFontRef* font = nullptr;
        // A null face is passed as an empty string, and the pointer counts only when the manager
        // reports success. The fourth argument is not used.
        return g_pFontMgr && g_pFontMgr->GetFont(kind, face ? face : "", size, &font) ? font : nullptr;
    }
    CFontRef* GetKindFont(int kind, int size) override {
        CFontRef* font = nullptr;
        return g_pFontMgr && g_pFontMgr->GetKindFont(kind, size, &font) ? font : nullptr;
    }
    CFontRef* GetTextFont(int size) override {
        CFontRef* font = nullptr;
        return g_pFontMgr && g_pFontMgr->GetTextFont(size, &font) ? font : nullptr;
    }
    CFontRef* GetDigitFaceFont(LPCSTR face, int size, BOOL bold) override { return Made(face, size, bold); }
    CFontRef* GetFont2(int kind, int size, LPCSTR face, int reserved) override {
        return GetFont(kind, size, face, reserved);
    }
    // Without a manager this gives -1, while NextFontSize gives 0.
    int StepFontSize(int size, int steps) override { return g_pFontMgr ? g_pFontMgr->StepFontSize(size, steps) : -1; }
    BOOL CanStepFontSize(int size, BOOL up) override {
        return g_pFontMgr ? g_pFontMgr->CanStepFontSize(size, up) : FALSE;
    }
    int NextFontSize(int size, BOOL up) override { return g_pFontMgr ? g_pFontMgr->NextFontSize(size, up) : 0; }
    BOOL AddListener(ITarvelAppListener* listener) override { return AddAppListener(m_listeners, listener); }
    BOOL RemoveListener(ITarvelAppListener* listener) override { return RemoveAppListener(m_listeners, listener); }

private:
    // The two default faces come from one call, and the flag picks which is returned.
    static CString Face(bool text) {
        if (!g_pFontMgr) return CString();
        CString textFace, digitFace;
        g_pSysParam->GetDefaultFontFaces(textFace, digitFace);
        return text ? textFace : digitFace;
    }
    static CFontRef* Made(LPCSTR face, int size, BOOL bold) {
        CFontRef* font = nullptr;
        return g_pFontMgr && g_pFontMgr->CreateFont(face, size, bold, &font) ? font : nullptr;
    }
    std::vector<ITarvelAppListener*> m_listeners;
};

} // namespace

// ---- listener lists ----

BOOL AddAppListener(std::vector<ITarvelAppListener*>& list, ITarvelAppListener* listener) {
    // Refuses null and a listener already listed, so nobody is told twice of one change.
    if (!listener || std::find(list.begin(), list.end(), listener) != list.end()) return FALSE;
    list.push_back(listener);
    return TRUE;
}

// TRUE means only that the pointer was not null; removing a listener that was not listed succeeds
// too.
BOOL RemoveAppListener(std::vector<ITarvelAppListener*>& list, ITarvelAppListener* listener) {
    if (!listener) return FALSE;
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
    return TRUE;
}

// ---- the attribute object ----

CString CAppAttributes::GetAttribute(LPCSTR name) {
    // One attribute name is known, compared with case. An unknown name gives an empty string,
    // which differs from the "FALSE" given for a known name that is off.
    if (!name || std::strcmp(name, kShowAlertHistDlg) != 0) return CString();
    return g_pSysParam && g_pSysParam->GetShowAlertHist() != 0 ? "TRUE" : "FALSE";
}

// Takes a number although GetAttribute answers in text: after setting 1, the text read back is
// "TRUE" if the parameter store keeps it.
BOOL CAppAttributes::SetAttribute(LPCSTR name, int value) {
    if (!name || std::strcmp(name, kShowAlertHistDlg) != 0 || !g_pSysParam) return FALSE;
    g_pSysParam->SetShowAlertHist(value);
    return TRUE;
}

// ---- the host service object ----

CHostService::CHostService(CFrameMgr* mgr)
    : m_pMgr(mgr), m_pAttributes(std::make_unique<CAppAttributes>()),
      m_pColors(std::make_unique<CColorService>(mgr)), m_pFonts(std::make_unique<CFontService>()) {}

CHostService::~CHostService() = default;

// 0 is logged in, 1 is not logged in and 2 is no main frame yet, so zero is the good answer here.
int CHostService::GetLoginState() {
    CMainFrame* frame = FirstFrame(m_pMgr);
    if (!frame) return 2;
    return frame->IsLoggedIn() ? 0 : 1;
}

CString& CHostService::GetAppValue(CString& out, LPCSTR key) {
    const IAppServices* app = GetAppServices();
    out = app && key ? app->GetAppValue(key) : CString();
    return out;
}

// User values also need a main frame, unlike GetAppValue; without one the result is empty.
CString& CHostService::GetUserValue(CString& out, LPCSTR key) {
    const IAppServices* app = GetAppServices();
    out = app && key && FirstFrame(m_pMgr) ? app->GetUserInfoValue(key) : CString();
    return out;
}

// The service object exists from construction on, but is handed out only while there is a font
// manager.
ITarvelFontService* CHostService::GetFontService() { return g_pFontMgr ? m_pFonts.get() : nullptr; }

ITarvelColorService* CHostService::GetColorService() {
    CMainFrame* frame = FirstFrame(m_pMgr);
    return frame ? m_pColors.get() : nullptr;
}

// Builds the menu and hands over its handle without showing it; TrackMenu can show it and send the
// choice on.
HMENU CHostService::GetSymbolMenu(LPCSTR symbol) {
    CMainFrame* frame = FirstFrame(m_pMgr);
    if (!frame || !symbol || !*symbol) return nullptr;
    // The symbol's type and sub-type choose its menu.
    int type = 0;
    // Both stay 0 when there is no stock manager, and the menu is then made for type 0, sub-type
    // 0.
    long subType = 0;
    if (g_pStockMgr) {
        g_pStockMgr->LookUpSymbolGetInt(kMenuTypeField, symbol, "", &type);
        g_pStockMgr->LookUpSymbolGetValue(kMenuSubTypeField, symbol, "", &subType);
    }
    std::unique_ptr<CMenu> menu(frame->CreateSymbolMenu(type, static_cast<int>(subType), symbol));
    HMENU handle = nullptr;
    if (menu) {
        menu->AppendMenu(MF_STRING, kCmdAddToFavourites, CStrUtil::LoadResourceString(kStrAddToFavourites));
        handle = menu->Detach();   // the caller shows and destroys it
    }
    // Done even when no menu could be made, so the frame's current symbol follows the request.
    frame->SetCurrentSymbolText(symbol);
    return handle;
}

// Accepts modes 0 and 1 only. A null symbol is passed on as an empty one.
BOOL CHostService::PostSymbol(LPCSTR symbol, int mode) {
    CMainFrame* frame = FirstFrame(m_pMgr);
    if (!frame || !MayOpenDialog(frame)) return FALSE;
    if (frame->GetScreenMode() == 2) frame->SetScreenMode(0);
    if (mode != 0 && mode != 1) return FALSE;
    frame->PostSymbolCommand(mode, symbol ? symbol : "");
    return TRUE;
}

// The result is empty when a precondition fails or the search is not confirmed, so callers need
// test only for an empty string.
CString& CHostService::SearchSymbol(CString& out, HWND owner, LPCSTR initial) {
    out.Empty();
    CMainFrame* frame = FirstFrame(m_pMgr);
    if (!frame || !owner || !g_pStockMgr || !MayOpenDialog(frame)) return out;
    SymbolInfo chosen{};
    if (CQVSymbolListMgr::DoSearchUI(g_pStockMgr->GetSymbolListMgr(), g_pStockMgr->GetSymbolTableMgr(), owner,
                                     initial ? initial : "", &chosen))
        out = chosen.id;
    return out;
}

// The other programs are told only when the dialog reports success. The dialog may run without an
// owner window if there is no frame.
void CHostService::EditSymbolList(LPCSTR list) {
    CMainFrame* frame = FirstFrame(m_pMgr);
    if (!g_pStockMgr || !MayOpenDialog(frame)) return;
    const HWND owner = frame ? frame->GetSafeHwnd() : nullptr;
    if (CQVSymbolListMgr::DoGroupListUI(g_pStockMgr->GetSymbolListMgr(), g_pStockMgr->GetSymbolTableMgr(),
                                        list ? list : "", 0, owner, 1))
        AnnounceListsChanged();
}

void CHostService::SymbolListsChanged(int flag, LPCSTR text) {
    if (!flag || !text || !*text || !MayOpenDialog(FirstFrame(m_pMgr))) return;
    AnnounceListsChanged();
}

void CHostService::AddSymbol(HWND owner, LPCSTR symbol, int group) {
    if (!owner || !symbol || !*symbol || !g_pStockMgr || !MayOpenDialog(FirstFrame(m_pMgr))) return;
    if (group)
        CQVSymbolListMgr::DoGroupSymbolAdd(g_pStockMgr->GetSymbolListMgr(), g_pStockMgr->GetSymbolTableMgr(), owner,
                                           symbol);
    else
        CQVSymbolListMgr::DoSymbolAddUI(g_pStockMgr->GetSymbolListMgr(), g_pStockMgr->GetSymbolTableMgr(), owner,
                                        symbol, "");
}

// For example 3501, 4000 and 8070 belong to the main frame, while 3500, 4001 and the added 6118 go
// to the window that asked for the menu.
BOOL CHostService::IsMainFrameCommand(UINT command) {
    return (command >= 3501 && command <= 4000) || command == 8070;
}

void CHostService::TrackMenu(HMENU popup, int x, int y, HWND wnd) {
    if (!popup || !wnd) return;
    CMenu menu;
    // Borrowed only: without the Detach after tracking, the CMenu destructor would destroy a menu
    // that the caller still owns.
    menu.Attach(popup);
    // TPM_RETURNCMD makes the choice come back as a value instead of being sent to the window, so
    // it can be routed by number below.
    const UINT command = CXTPCommandBars::TrackPopupMenu(&menu, TPM_RETURNCMD, x, y, CWnd::FromHandle(wnd));
    menu.Detach();
    if (IsMainFrameCommand(command)) {
        CMainFrame* frame = FirstFrame(m_pMgr);
        if (!frame) return;
        if (frame->GetScreenMode() == 2) frame->SetScreenMode(0);
        if (!MayOpenDialog(frame)) return;
        frame->SendMessage(WM_COMMAND, command, 0);
        return;
    }
    ::SendMessage(wnd, WM_COMMAND, command, 0);
}

BOOL CHostService::MayShowDialog() { return MayOpenDialog(FirstFrame(m_pMgr)); }

BOOL CHostService::AddListener(ITarvelAppListener* listener) { return AddAppListener(m_listeners, listener); }

BOOL CHostService::RemoveListener(ITarvelAppListener* listener) { return RemoveAppListener(m_listeners, listener); }

void* CHostService::GetService(int number) {
    switch (number) {
    case kServiceAlertMgr: {
        CQvcMgr* mgr = GetQvcMgr();
        return mgr ? mgr->GetAlertMgr() : nullptr;
    }
    case kServiceSymbolAlertData:
        return GetITarvelSymbolAlertData();
    case kServiceAttributes:
        if (!m_pAttributes) m_pAttributes = std::make_unique<CAppAttributes>();
        // The receiver sees only a void pointer, so it must hold the address of the interface, not
        // that of the implementing class.
        return static_cast<IAppAttributes*>(m_pAttributes.get());
    default:
        return nullptr;
    }
}

void CHostService::NotifyLogin(int state) { Tell(m_listeners, true, state); }

void CHostService::NotifyQuoteConn(int state) { Tell(m_listeners, false, state); }

// The downcast relies on the constructor, which puts a CColorService into this member.
void CHostService::NotifyColorChanged() { static_cast<CColorService*>(m_pColors.get())->NotifyChanged(); }

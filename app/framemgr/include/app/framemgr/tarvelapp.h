#pragma once
// The application interface that hosted components call back through.
//
// Component libraries the program hosts (plug-ins of the "Plugin" folder, the
// alert library's windows, the symbol-alert manager) do not link against the
// program: they get an ITarvelApp and ask it for the login state, the
// application's values, the colour scheme and the fonts, the symbol search
// and list dialogs, and further service objects by number. The order of the
// virtual operations is part of the interface: components built elsewhere
// call them by slot.
//
// CHostService is the program's one ITarvelApp, made and owned by the frame
// manager; CAppAttributes is its service 20.
#include "win32/cstring.h"
#include "win32/types.h"

#include <memory>
#include <vector>

class CFrameMgr;
class CFontRef;

// What a component hears of the program.
class ITarvelAppListener {
public:
    // 0 logged in, 1 logged out.
    virtual void OnLoginChanged(int state) = 0;
    // 0 the quote connection is up, 1 it is down.
    virtual void OnQuoteConnChanged(int state) = 0;

protected:
    ~ITarvelAppListener() = default;
};

// A component's view of the first main frame's colour scheme; every value is
// 0 while that frame has no scheme.
class ITarvelColorService {
public:
    virtual int GetStyle() = 0;
    virtual COLORREF GetColor(int index) = 0;
    virtual int IsValid() = 0;                     // 255 with a scheme
    virtual COLORREF GetSymbolNameColor(LPCSTR symbol) = 0;
    virtual COLORREF GetPresetColor(int index, int preset) = 0;
    virtual int IsValid2(int, int) = 0;
    // -1 for the scheme's current preset.
    virtual COLORREF GetSymbolNameColorOfPreset(LPCSTR symbol, int preset) = 0;
    // Told (OnLoginChanged with 0) when the scheme changes.
    virtual BOOL AddListener(ITarvelAppListener* listener) = 0;
    virtual BOOL RemoveListener(ITarvelAppListener* listener) = 0;
    virtual ~ITarvelColorService() = default;
};

// A component's view of the program's fonts (the font manager's); without a
// font manager each operation gives 0 (the size step -1).
class ITarvelFontService {
public:
    virtual int GetDefaultFontSize() = 0;
    virtual CString GetDefaultTextFace() = 0;
    virtual CString GetDefaultDigitFace() = 0;
    virtual CFontRef* GetTextFaceFont(LPCSTR face, int size, BOOL bold) = 0;
    virtual CFontRef* GetFont(int kind, int size, LPCSTR face, int reserved) = 0;
    virtual CFontRef* GetKindFont(int kind, int size) = 0;
    virtual CFontRef* GetTextFont(int size) = 0;
    virtual CFontRef* GetDigitFaceFont(LPCSTR face, int size, BOOL bold) = 0;
    virtual CFontRef* GetFont2(int kind, int size, LPCSTR face, int reserved) = 0;
    virtual int StepFontSize(int size, int steps) = 0;
    // Whether the size can still step up (flag set) or down.
    virtual BOOL CanStepFontSize(int size, BOOL up) = 0;
    virtual int NextFontSize(int size, BOOL up) = 0;
    virtual BOOL AddListener(ITarvelAppListener* listener) = 0;
    virtual BOOL RemoveListener(ITarvelAppListener* listener) = 0;
    virtual ~ITarvelFontService() = default;
};

// Named attributes of the application as text: "m_bShowAlertHistDlg", the
// switch that says whether the alert history window is shown (a system
// parameter that is not saved: 0 again after each load).
class IAppAttributes {
public:
    // "TRUE" or "FALSE"; empty for any other name (names compared exactly).
    virtual CString GetAttribute(LPCSTR name) = 0;
    // FALSE (nothing changed) for any other name.
    virtual BOOL SetAttribute(LPCSTR name, int value) = 0;
    virtual ~IAppAttributes() = default;
};

class CAppAttributes : public IAppAttributes {
public:
    CString GetAttribute(LPCSTR name) override;
    BOOL SetAttribute(LPCSTR name, int value) override;
};

class ITarvelApp {
public:
    // 2 without a main frame; else 0 logged in, 1 not.
    virtual int GetLoginState() = 0;
    // The application's value of a key ("APPVERSION", "UserPath", ...).
    virtual CString& GetAppValue(CString& out, LPCSTR key) = 0;
    // The user's value of a key; empty without a main frame.
    virtual CString& GetUserValue(CString& out, LPCSTR key) = 0;
    virtual void* Reserved3() = 0;
    virtual int Reserved4() = 0;
    virtual int Reserved5() = 0;
    virtual int Reserved6() = 0;
    virtual int Reserved7() = 0;
    virtual int Reserved8() = 0;
    virtual ITarvelFontService* GetFontService() = 0;
    virtual ITarvelColorService* GetColorService() = 0;
    // The symbol's pop-up menu; null while the main frame builds none.
    virtual HMENU GetSymbolMenu(LPCSTR symbol) = 0;
    // Mode 0 or 1 (1: in a new window) hands the symbol to the first main
    // frame; FALSE for other modes, without a frame or when a dialog is open.
    virtual BOOL PostSymbol(LPCSTR symbol, int mode) = 0;
    // The symbol search dialog; the chosen id, empty when cancelled.
    virtual CString& SearchSymbol(CString& out, HWND owner, LPCSTR initial) = 0;
    // The editor of a user's list ("1,<id>"); the other programs hear of a change.
    virtual void EditSymbolList(LPCSTR list) = 0;
    virtual void SymbolListsChanged(int flag, LPCSTR text) = 0;
    // The add-symbol dialog (with `group`, the add-to-list of several symbols).
    virtual void AddSymbol(HWND owner, LPCSTR symbol, int group) = 0;
    // Tracks the pop-up at (x, y): commands 3501-4000 and 8070 go to the
    // first main frame, any other choice to `wnd`.
    virtual void TrackMenu(HMENU popup, int x, int y, HWND wnd) = 0;
    // Whether a dialog may open now (one at a time).
    virtual BOOL MayShowDialog() = 0;
    // Each listener at most once, in registration order.
    virtual BOOL AddListener(ITarvelAppListener* listener) = 0;
    virtual BOOL RemoveListener(ITarvelAppListener* listener) = 0;
    // 7 the alert manager (IAlertMgr), 18 the symbol-alert data, 20 the
    // attribute object; others null.
    virtual void* GetService(int number) = 0;
    virtual ~ITarvelApp() = default;
};

class CHostService : public ITarvelApp {
public:
    explicit CHostService(CFrameMgr* mgr);
    ~CHostService() override;
    CHostService(const CHostService&) = delete;
    CHostService& operator=(const CHostService&) = delete;

    int GetLoginState() override;
    CString& GetAppValue(CString& out, LPCSTR key) override;
    CString& GetUserValue(CString& out, LPCSTR key) override;
    void* Reserved3() override { return nullptr; }
    int Reserved4() override { return 0; }
    int Reserved5() override { return 0; }
    int Reserved6() override { return 0; }
    int Reserved7() override { return 0; }
    int Reserved8() override { return 0; }
    ITarvelFontService* GetFontService() override;
    ITarvelColorService* GetColorService() override;
    HMENU GetSymbolMenu(LPCSTR symbol) override;
    BOOL PostSymbol(LPCSTR symbol, int mode) override;
    CString& SearchSymbol(CString& out, HWND owner, LPCSTR initial) override;
    void EditSymbolList(LPCSTR list) override;
    void SymbolListsChanged(int flag, LPCSTR text) override;
    void AddSymbol(HWND owner, LPCSTR symbol, int group) override;
    void TrackMenu(HMENU popup, int x, int y, HWND wnd) override;
    BOOL MayShowDialog() override;
    BOOL AddListener(ITarvelAppListener* listener) override;
    BOOL RemoveListener(ITarvelAppListener* listener) override;
    void* GetService(int number) override;

    // The program's events, told to every listener in registration order.
    void NotifyLogin(int state);
    void NotifyQuoteConn(int state);
    // The colour service's listeners hear that the scheme changed.
    void NotifyColorChanged();
    int GetListenerCount() const { return static_cast<int>(m_listeners.size()); }

    // Where a tracked menu's choice goes: the first main frame (TRUE) or
    // the window that asked.
    static BOOL IsMainFrameCommand(UINT command);

private:
    CFrameMgr* m_pMgr;
    std::vector<ITarvelAppListener*> m_listeners;
    std::unique_ptr<CAppAttributes> m_pAttributes;
    std::unique_ptr<ITarvelColorService> m_pColors;
    std::unique_ptr<ITarvelFontService> m_pFonts;
};

// Adds to or removes from a listener list (pointers compared, order kept).
BOOL AddAppListener(std::vector<ITarvelAppListener*>& list, ITarvelAppListener* listener);
BOOL RemoveAppListener(std::vector<ITarvelAppListener*>& list, ITarvelAppListener* listener);

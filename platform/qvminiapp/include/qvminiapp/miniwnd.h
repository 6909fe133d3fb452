#pragma once
// The mini-mode window: a small top-most window that stands in for the main
// frames while they are hidden. It lists the quotes of a few symbols (the
// <Symbol Id="..."/> entries of the mini-mode settings file; the weighted
// and OTC indexes when there are none) and refreshes them every second.
#include "win32/types.h"

class CWnd;
class CString;
struct MSG;

// What the frame manager hands over; the host is called back when the user
// changes a hot key in the mini window.
class IMiniTarvelHost {
public:
    virtual ~IMiniTarvelHost() = default;
    virtual bool OnHotkeyChanged(int index, int key) = 0;
};

struct mInitParameter {
    CWnd* owner = nullptr;                // the frame manager
    CWnd* mainWnd = nullptr;              // the main frame it stands in for
    const CString* settingsFile = nullptr;   // the user's minimode.xml
    char text[260] = {};
    char appId[260] = {};
    char title[260] = {};
    void* quoteInterface = nullptr;
    void* fontManager = nullptr;
    void* symbolListManager = nullptr;
    IMiniTarvelHost* host = nullptr;
    int state = 3;                        // 3 at creation, 0 when moved to another frame
    int showSimQuote = 1;
};

// A request about the floating symbol window, which the mini window sends to
// the main frame it stands in for (message 0x40C, wParam 6, lParam the
// request) and the main frame hands on to the frame manager.
inline constexpr UINT kMsgMiniOutsideCommand = 0x40C;
inline constexpr UINT kMiniCmdFloatingSymbol = 6;
struct mFloatingSymbolRequest {
    // kApply: the window takes the request's transparency, fade level and
    // fade limit (the mini window's own transparency changed).
    enum Action { kApply = 0, kQuery = 1, kShow = 2, kHide = 3, kUpdate = 4 };
    enum Placement { kAuto = 0, kRightOfMini = 1, kLeftOfMini = 2 };
    int action = kQuery;
    int alpha = 255;          // transparency, 0-255
    char symbol[32] = {};     // symbol id
    POINT anchor = {0, 0};    // screen point the window opens at
    LPARAM owner = 0;         // handed to the window
    int placement = kAuto;    // beside the mini window when they overlap
    int fadeLevel = 0;        // the two display values: the window's fade
    int fadeLimit = 0;        // level and the level it fades to
};

class IMiniTarvel {
public:
    virtual ~IMiniTarvel() = default;
    virtual HWND GetHwnd() const = 0;                       // null before creation
    virtual void Show(BOOL show) = 0;
    virtual void OnHidden() = 0;
    virtual BOOL PreTranslateMessage(MSG* msg) = 0;
    virtual HWND GetMainWnd() const = 0;
    virtual int Bind(const mInitParameter* param) = 0;      // to another main frame
    virtual BOOL IsShown() const = 0;
    virtual void PrepareFloating(int flag) = 0;
    // Transparency (0-255) and fade level are kept and reported; the window
    // layer draws windows opaque.
    virtual void SetTransparency(int alpha, int flags) = 0;
    virtual int GetTransparency() const = 0;
    virtual void SetFadeLevel(int level) = 0;
    virtual void SetHover(BOOL hover) = 0;
    // The symbols listed and the texts of row `row` (name, last, change);
    // false past the last row.
    virtual int RowCount() const = 0;
    virtual bool RowTexts(int row, CString& name, CString& price, CString& change) const = 0;
};

// Creates and shows nothing yet: the window is created hidden; Show shows it.
// Null (and the reason on stderr) without a record or a window.
IMiniTarvel* mCreateMiniTarvel(const mInitParameter* param);
// Destroys a window made by mCreateMiniTarvel.
void mDestroyMiniTarvel(IMiniTarvel* wnd);

#pragma once
// The base of every window a page view (CqvView) hosts: page views, browser
// views and module views. It answers the view's questions with neutral
// defaults and turns the function keys into commands (HotKeyToCommand) while
// the system parameter "KeyBoardType" is on.
//
// CChildPaneSplitWnd is a plain child window base that paints nothing.
#include "win32/afxwin.h"

class IPageDocument;
class CPrintInfo;

class CChildViewWnd : public CWnd {
    DECLARE_DYNAMIC(CChildViewWnd)
public:
    CChildViewWnd();
    ~CChildViewWnd() override;

    // Called once by the hosting view right after it created the window.
    virtual void OnInitialUpdate();
    virtual void PrintContent(CDC* pDC, int nPrintMode, int nOrientation, CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting();
    virtual int HandleText(const char* pszText, int nParam);
    virtual int BroadcastValue(int nValue, int nParam);
    virtual void OnFrameActivate(BOOL bActivate);
    // The main frame's symbol entry offers the typed text first; TRUE: taken.
    virtual BOOL OnSymbolEntry(const CString& strText, BOOL bParam);
    virtual BOOL GetSelectionText(CString& strText, BOOL bParam);
    virtual int GetModeText(CString& strText, int nParam);
    virtual BOOL CanTypeSymbol(BOOL bParam);
    virtual BOOL OnDocumentClearing(BOOL bParam);
    virtual int HandleValueRef(int* pValue, int nParam);
    virtual BOOL TranslateHotKey(UINT nVirtKey, BOOL bParam);
    // The command of a function key: main-frame commands are posted to the
    // main frame, the others run on this window. FALSE for other keys.
    virtual BOOL HotKeyToCommand(UINT nVirtKey, BOOL bParam);
    virtual BOOL ExecuteViewCommand(UINT nCommand, BOOL bParam);
    // A state of the view that the navigation history keeps with its entry
    // and gives back when the entry is shown again; FALSE (the base) for none.
    virtual BOOL GetViewStateText(CString& strText);
    // The parameters the view's module address carries: when the document
    // leaves the view they become the query of its address, so that going
    // back opens the view as it was left. FALSE (the base) for none.
    virtual BOOL GetAddressParams(CString& strText);
    // The symbol a page opened from this view is to show, for views that
    // make the document follow their symbol; FALSE (the base) for none.
    virtual BOOL GetFollowedSymbol(CString& strText);
    // Gets the virtual-key code of a key-down before any other handling;
    // TRUE takes the key. FALSE (the base) for every key.
    virtual BOOL OnKeyHook(UINT nVirtKey);

    // The command of a function key (0 for other keys).
    static UINT HotKeyCommandOf(UINT nVirtKey);
    // Whether a typed byte starts a character of several bytes (UTF-8).
    static BOOL IsMultiByteLead(unsigned ch);
    // The lead byte and the characters waiting in the queue for the window
    // (taken out of it), at most 32 bytes and whole characters only.
    static CString CollectTypedBytes(HWND hWnd, unsigned lead);
    // TRUE for the commands that go to the main frame.
    static BOOL IsMainFrameHotKeyCommand(UINT nCommand);

    IPageDocument* GetDocument() const;
    CWnd* GetHostView() const;
    // TRUE when the view's frame is the current screen of its main frame.
    BOOL IsOnCurrentScreen() const;
    void ShowChildAt(CWnd* pChild, int x, int y, int cx, int cy);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSetFocus(CWnd* pOldWnd);

protected:
    DECLARE_MESSAGE_MAP()
};

class CChildPaneSplitWnd : public CWnd {
    DECLARE_DYNAMIC(CChildPaneSplitWnd)
public:
    CChildPaneSplitWnd();
    ~CChildPaneSplitWnd() override;
    void PostNcDestroy() override;
    void OnPaint();

protected:
    DECLARE_MESSAGE_MAP()
};

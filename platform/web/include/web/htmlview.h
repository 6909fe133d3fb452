#pragma once
// CHtmlView: a document view that shows a web page (MFC's browser view), and
// CWebBrowserWnd: a browser window of its own for web logins and broker pages
// (address, POST body, document-complete and quit events, form fields and
// scripts through GetHtmlCtrl()).
#include "web/qvhtmlctrl.h"
#include "win32/afxwin.h"

#include <functional>
#include <memory>

class CHtmlView : public CView {
    DECLARE_DYNCREATE(CHtmlView)

public:
    CHtmlView();
    ~CHtmlView() override;

    BOOL Navigate(LPCSTR url, DWORD flags = 0, LPCSTR targetFrame = nullptr, LPCSTR headers = nullptr,
                  const void* postData = nullptr, DWORD postLength = 0);
    BOOL Navigate2(LPCSTR url, DWORD flags = 0, LPCSTR targetFrame = nullptr, LPCSTR headers = nullptr,
                   const void* postData = nullptr, DWORD postLength = 0);
    BOOL LoadFromHtml(LPCSTR html, LPCSTR baseUrl = nullptr);
    CString GetLocationURL() const;
    CString GetLocationName() const;
    BOOL GetBusy() const;
    void Stop();
    void Refresh();
    CQVHtmlCtrl& GetHtmlCtrl();

    // Events of the browser, as MFC's view gives them.
    virtual void OnBeforeNavigate2(LPCSTR url, DWORD flags, LPCSTR targetFrame, LPCSTR headers, BOOL* cancel);
    virtual void OnDocumentComplete(LPCSTR url);
    virtual void OnTitleChange(LPCSTR title);
    virtual void OnProgressChange(long progress, long progressMax);

    void OnDraw(CDC* dc) override;

    struct Impl;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd* old);
    // Printing draws the page as shown over the page's width.
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<Impl> m_impl;
};

class CWebBrowserWnd : public CWnd {
public:
    CWebBrowserWnd();
    ~CWebBrowserWnd() override;

    // A visible top-level browser window; width and height 0 take 800 x 600.
    BOOL Open(LPCSTR title, int width = 0, int height = 0);
    BOOL Navigate2(LPCSTR url, LPCSTR headers = nullptr, const void* postData = nullptr, DWORD postLength = 0);
    // Closes the window (the quit event follows).
    void Quit();
    BOOL IsOpen() const;
    CQVHtmlCtrl& GetHtmlCtrl();

    // Called on the user-interface thread: a document completed; the window
    // closed (by the user or Quit).
    std::function<void(const CString& url)> onDocumentComplete;
    std::function<void()> onQuit;

    struct Impl;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<Impl> m_impl;
};

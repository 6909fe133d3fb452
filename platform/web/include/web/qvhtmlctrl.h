#pragma once
// CQVHtmlCtrl: a child window that shows a web page (the browser engine,
// loaded when the first control is made, behind a pimpl), with the page host
// interface (CHtmlExternal) for pages of trusted hosts and the link
// notifications of the control library. When the engine cannot be loaded the
// control shows an error text in place of a page.
//
// Notifications sent to the parent (SendMessage; wParam a UTF-8 text that
// lives for the call):
//   0x52E  a mouse button went down in the page (with SetNoticeParent(TRUE))
//   0x52F  a "TarvelEvent" link was clicked; wParam its text   (SetbHandleLink)
//   0x530  context menu on a "TarvelEvent" link; wParam its text (SetbHandleLink)
//   0x531  any other link was clicked; wParam its address      (SetbHandleLink;
//          the page does not follow it)
// Message 0x52D posted to the control lays the page out again.
//
// Only pages whose address is on a trusted host (web::SetTrustedHosts) reach
// the host interface and get the control's header text (session headers),
// and only when the program loaded them or a page that got them led there
// (a link, a form, a script, a trusted server's redirect). A page that a
// page of any other host, or HTML text shown with SetHTML, led to gets
// neither, even on a trusted host. Downloads are never run.
#include "web/htmlexternal.h"
#include "win32/afxwin.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#define WM_QVHTML_LAYOUT 0x052D
#define WM_QVHTML_CLICK 0x052E
#define WM_QVHTML_EVENTLINK 0x052F
#define WM_QVHTML_EVENTMENU 0x0530
#define WM_QVHTML_LINK 0x0531

class CQVHtmlCtrl : public CWnd {
    DECLARE_DYNAMIC(CQVHtmlCtrl)

public:
    CQVHtmlCtrl();
    ~CQVHtmlCtrl() override;

    // Makes the control as a child of `parent` (on the user-interface thread).
    // `option` and `style` are the control library's creation values (kept;
    // `style` is the scroll-bar colour style).
    BOOL Create(const RECT& rect, CWnd* parent, UINT id, int option = 3, int style = 0,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE, CCreateContext* context = nullptr);

    // Navigates to an http, https or about address. `headers` is a block of
    // "Name: value" lines (CR LF separated) that becomes the control's header
    // text; `postData` (postLength bytes) makes the navigation a POST. FALSE
    // for an empty or unsupported address or without a window.
    BOOL Navigate(LPCSTR url, DWORD flags = 0, LPCSTR targetFrame = nullptr, LPCSTR headers = nullptr,
                  const void* postData = nullptr, DWORD postLength = 0);
    BOOL Navigate2(LPCSTR url, DWORD flags = 0, LPCSTR targetFrame = nullptr, LPCSTR headers = nullptr,
                   const void* postData = nullptr, DWORD postLength = 0);
    // Shows HTML text (news stories, messages: text the program did not load
    // from a trusted host). It runs with an opaque origin of its own, the same
    // as no host's, and without the host interface (but for the operations of
    // AllowHostForOwnText); its link notifications
    // work. `baseUrl` (without one, the first trusted host) resolves its
    // relative addresses; GetLocationURL gives it while the text is shown.
    // Returns when the text is shown (or after 10 s); FALSE without a window.
    BOOL SetHTML(LPCSTR html, int mode = 1, LPCSTR baseUrl = nullptr);

    void SetHtmlExternal(CHtmlExternal* host);
    // Lets the HTML text that this control shows from now on (SetHTML) call
    // the named operations of its host, and no other: only the document that
    // SetHTML itself shows, while it is shown; no page it goes to afterwards
    // and no frame of another origin in it. An empty list (the default)
    // allows none. FALSE (nothing changed) for a name the interface lacks.
    BOOL AllowHostForOwnText(const std::vector<std::string>& operations);
    CHtmlExternal* GetHtmlExternal() const;
    // Header text sent with every top-level request to a trusted host.
    void SetHeaderText(LPCSTR headers);
    CString GetHeaderText() const;

    // Calls the page's script function `name` with the texts; `result` gets
    // what it returned as text. FALSE when there is no such function, it
    // threw, or it did not answer within 10 s (GetLastScriptError says which).
    BOOL FireEvent(LPCSTR name, const CStringArray& args, CString* result = nullptr);
    // Runs a script in the page and waits for its value (as text).
    BOOL ExecScript(LPCSTR script, CString* result = nullptr, DWORD timeoutMs = 10000);
    CString GetLastScriptError() const;

    // 0 when the document is (or becomes) complete within `milliseconds`;
    // WAIT_TIMEOUT otherwise. Messages keep being answered while waiting.
    int WaitForDocComplete(DWORD milliseconds);
    BOOL IsDocumentComplete() const;
    void Stop();
    void Refresh();
    CString GetLocationURL() const;
    CString GetLocationName() const;

    // The document: the body element's HTML, the text of the first element
    // of a tag ("title": the page title), the whole document's HTML, sizes.
    CString GetHtmlBody();
    CString GetHtmltagContent(LPCSTR tag);
    CString GetHtmlDocContent();
    int GetHtmlDocHeight();
    int GetHtmlDocWidth();
    BOOL IsNeedRecalcScroll();

    // Form fields of the page, by name (or id): for web logins.
    BOOL SetFieldValue(LPCSTR name, LPCSTR value);
    CString GetFieldValue(LPCSTR name);
    BOOL SubmitForm(int index = 0);

    // The page as shown, saved as PNG, BMP or JPEG (by the extension).
    BOOL SaveViewToImage(LPCSTR path);
    // Draws the page into a DC at a scale (printing and print pictures).
    void Printing(CDC* dc, double scale = 1.0);
    // The page's pixels (0x00RRGGBB, rows top down): what is shown, or with
    // wholeDocument the whole document's height (at most 20000 pixels).
    BOOL CaptureDocument(std::vector<DWORD>& pixels, int& width, int& height, BOOL wholeDocument);
    // Prints the whole document through the print dialog, with a header and
    // a footer line on every page ("&w" window title, "&u" address, "&p" page,
    // "&P" pages, "&d" date, "&b" a gap, "&&" an ampersand). FALSE when the
    // dialog was cancelled or nothing could be printed.
    BOOL IEDefaultPrint(LPCSTR header = nullptr, LPCSTR footer = nullptr);
    // The same pages on the default printer without asking the user; FALSE
    // when there is no printer or nothing could be printed.
    BOOL IEPrintWithoutPrompt(LPCSTR header = nullptr, LPCSTR footer = nullptr);
    // The same pages in a preview window over the control's top-level window;
    // returns when the preview is closed (TRUE) or could not be shown.
    BOOL IEDefaultPrintPreview(LPCSTR header = nullptr, LPCSTR footer = nullptr);
    // Answers the preview in place of a person (tests): gets the preview
    // window, its page DC (win32::print::SavePreviewPage) and the page count;
    // the preview closes when it returns. Without one, on a platform with no
    // display, the preview closes at once. Returns the previous responder.
    using PreviewResponder = std::function<void(HWND previewWnd, HDC pages, int pageCount)>;
    static PreviewResponder SetPreviewResponder(PreviewResponder responder);

    void Copy();
    void SelectAll();
    BOOL IsSelectedNow();
    void SetFocusToDocument();
    void MoveScrollBar(int position, BOOL vertical = TRUE);
    void DoMouseWheel(short delta);

    // Behaviour switches of the control library.
    void SetNoticeParent(BOOL on);
    void SetbHandleLink(BOOL on);
    void SetNoFocus(BOOL on);
    BOOL GetNoFocus() const;
    void SetNoKeyDown(BOOL on);
    // Whether the browser takes what is dragged onto it (TRUE at creation).
    void SetRegisterAsDropTarget(BOOL on);
    BOOL GetRegisterAsDropTarget() const;
    void SetContextMenu(BOOL on);
    // While the control shows no menu of its own (SetContextMenu FALSE): a
    // right click in the page that is not on an event link is told to the
    // notified window as WM_CONTEXTMENU, wParam the menu's kind
    // (kMenuTextSelection over selected text, kMenuDefault otherwise) and
    // lParam the pointer's screen position. Off at creation.
    void SetMenuToParent(BOOL on);
    enum : UINT { kMenuDefault = 0, kMenuTextSelection = 4 };
    void SetSelection(BOOL on);
    void Set3DBorder(BOOL on);
    void Remove3DBorder();
    void SetScroll(BOOL on);
    void SetMustHaveScroll(BOOL vertical, BOOL horizontal);
    void UseHostUIHander(BOOL on);
    void SetScrollBarColor(int style);
    void SetBkColor(COLORREF color);
    void SetbFilterKeyboard(int keyboardType);

    struct Impl;

protected:
    // The window that gets the notifications (the parent by default).
    virtual HWND NotifyTarget() const;
    // The page's title changed.
    virtual void OnTitleChanged(LPCSTR title);
    // The page's status text changed (the link under the pointer).
    virtual void OnStatusTextChanged(LPCSTR text);

    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    void OnSetFocus(CWnd* old);
    void OnPaint();
    // WM_VSCROLL and WM_HSCROLL sent to the control scroll its page: a line,
    // a page (the shown height or width less a line), to either end, or to
    // the thumb position.
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void ScrollPage(UINT code, int pos, bool vertical);
    LRESULT OnLayout(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<Impl> m_impl;
};

// View-window base: neutral answers to the view, hot keys, typed characters.
#include "pages/view/childviewwnd.h"

#include "panelink.h"
#include "common/frame/framepages.h"
#include "common/frame/framesymbolentry.h"

#include "common/base/appwnd.h"
#include "pages/view/pagechildframe.h"
#include "pages/view/pagedocument.h"
#include "common/base/sysparam.h"

#include <string>

IMPLEMENT_DYNAMIC(CChildViewWnd, CWnd)
IMPLEMENT_DYNAMIC(CChildPaneSplitWnd, CWnd)

namespace {

struct HotKey {
    UINT key;
    UINT command;
};
// Function keys of every view.
constexpr HotKey kHotKeys[] = {
    {0x2D, 6118},  // Insert
    {0x6B, 6205},  // numeric-pad +
    {0x6D, 6204},  // numeric-pad -
    {0x71, 6201},  // F2
    {0x74, 6203},  // F5
    {0x75, 6251},  // F6
    {0x76, 6481},  // F7
    {0x77, 6482},  // F8
    {0x78, 6483},  // F9
    {0x79, 6206},  // F10
    {0x7B, 6484},  // F12
};

IFramePages* MainFrameOf(CWnd* wnd)
{
    return GetFramePagesOfWnd(wnd);
}

} // namespace

BEGIN_MESSAGE_MAP(CChildViewWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CChildViewWnd::CChildViewWnd() = default;
CChildViewWnd::~CChildViewWnd() = default;

void CChildViewWnd::OnInitialUpdate() {}
void CChildViewWnd::PrintContent(CDC*, int, int, CPrintInfo*) {}
void CChildViewWnd::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CChildViewWnd::OnEndPrinting() {}
int CChildViewWnd::HandleText(const char*, int) { return 0; }
int CChildViewWnd::BroadcastValue(int, int) { return 0; }
void CChildViewWnd::OnFrameActivate(BOOL) {}
BOOL CChildViewWnd::OnSymbolEntry(const CString&, BOOL) { return FALSE; }

BOOL CChildViewWnd::GetSelectionText(CString& strText, BOOL)
{
    strText.Empty();
    return FALSE;
}

int CChildViewWnd::GetModeText(CString& strText, int)
{
    strText.Empty();
    return 0;
}

BOOL CChildViewWnd::CanTypeSymbol(BOOL) { return TRUE; }
BOOL CChildViewWnd::OnDocumentClearing(BOOL) { return TRUE; }
int CChildViewWnd::HandleValueRef(int*, int) { return 0; }
BOOL CChildViewWnd::OnKeyHook(UINT) { return FALSE; }
BOOL CChildViewWnd::TranslateHotKey(UINT nVirtKey, BOOL bParam) { return HotKeyToCommand(nVirtKey, bParam); }

UINT CChildViewWnd::HotKeyCommandOf(UINT nVirtKey)
{
    for (const HotKey& h : kHotKeys)
        if (h.key == nVirtKey)
            return h.command;
    return 0;
}

BOOL CChildViewWnd::IsMainFrameHotKeyCommand(UINT nCommand)
{
    switch (nCommand) {
    case 6201: case 6203: case 6251: case 6271: case 6483: case 6484: return TRUE;
    default: return FALSE;
    }
}

BOOL CChildViewWnd::HotKeyToCommand(UINT nVirtKey, BOOL bParam)
{
    const UINT command = HotKeyCommandOf(nVirtKey);
    if (command == 0)
        return FALSE;
    if (IsMainFrameHotKeyCommand(command)) {
        CWnd* main = GetMainFrameOfWnd(this);
        if (!main || !main->GetSafeHwnd())
            return FALSE;
        main->PostMessage(WM_COMMAND, command, 0);
        return TRUE;
    }
    ExecuteViewCommand(command, bParam);
    return TRUE;
}

BOOL CChildViewWnd::GetViewStateText(CString& strText)
{
    strText.Empty();
    return FALSE;
}

BOOL CChildViewWnd::GetAddressParams(CString& strText)
{
    strText.Empty();
    return FALSE;
}

BOOL CChildViewWnd::GetFollowedSymbol(CString& strText)
{
    strText.Empty();
    return FALSE;
}

BOOL CChildViewWnd::ExecuteViewCommand(UINT nCommand, BOOL)
{
    return PostMessage(WM_COMMAND, nCommand, 0);
}

CWnd* CChildViewWnd::GetHostView() const
{
    return GetSafeHwnd() ? GetParent() : nullptr;
}

IPageDocument* CChildViewWnd::GetDocument() const
{
    auto* view = dynamic_cast<CView*>(GetHostView());
    return view ? dynamic_cast<IPageDocument*>(view->GetDocument()) : nullptr;
}

BOOL CChildViewWnd::IsOnCurrentScreen() const
{
    IPageDocument* doc = GetDocument();
    IPageChildFrame* frame = doc ? doc->GetChildFrame() : nullptr;
    auto* main = doc ? dynamic_cast<IFramePages*>(doc->GetMainFrameWnd()) : nullptr;
    return frame && main && frame->GetScreenNo() == main->GetCurrentScreen();
}

void CChildViewWnd::ShowChildAt(CWnd* pChild, int x, int y, int cx, int cy)
{
    if (!pChild || !pChild->GetSafeHwnd())
        return;
    pChild->ShowWindow(SW_SHOW);
    pChild->SetWindowPos(nullptr, x, y, cx, cy, SWP_NOACTIVATE | SWP_NOZORDER);
}

BOOL CChildViewWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
    return CWnd::PreCreateWindow(cs);
}

int CChildViewWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    return CWnd::OnCreate(lpcs) == -1 ? -1 : 0;
}

void CChildViewWnd::OnSetFocus(CWnd*)
{
    SetFocus();
}

void CChildViewWnd::PostNcDestroy()
{
    delete this;
}

BOOL CChildViewWnd::IsMultiByteLead(unsigned ch)
{
    return ch >= 0xC2 && ch <= 0xF4;
}

CString CChildViewWnd::CollectTypedBytes(HWND hWnd, unsigned lead)
{
    constexpr int kMaxBytes = 32;
    std::string bytes(1, static_cast<char>(lead));
    MSG next{};
    while (::PeekMessage(&next, hWnd, WM_CHAR, WM_CHAR, PM_NOREMOVE | PM_NOYIELD) && next.message == WM_CHAR &&
           next.hwnd == hWnd) {
        ::PeekMessage(&next, hWnd, WM_CHAR, WM_CHAR, PM_REMOVE | PM_NOYIELD);
        if (static_cast<int>(bytes.size()) < kMaxBytes)
            bytes += static_cast<char>(next.wParam & 0xFF);  // further ones are taken but dropped
    }
    // A character cut at the 32-byte limit is left out whole.
    size_t end = bytes.size();
    size_t start = end;
    while (start > 0 && (static_cast<unsigned char>(bytes[start - 1]) & 0xC0) == 0x80)
        --start;
    if (start > 0) {
        const auto first = static_cast<unsigned char>(bytes[start - 1]);
        const size_t need = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
        if (end - (start - 1) < need)
            end = start - 1;
    }
    bytes.resize(end);
    return CString(bytes.c_str());
}

BOOL CChildViewWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_RBUTTONDOWN || pMsg->message == WM_KEYDOWN) {
        IFramePages* main = MainFrameOf(this);
        if (main && pMsg->wParam != VK_F6)
            main->KillAutoPlayTimer();
        // Only a key-down carries a key code (a click's wParam holds the
        // mouse-button flags).
        const BOOL hotKeys = g_pSysParam && g_pSysParam->GetKeyBoardType() != 0;
        if (pMsg->message == WM_KEYDOWN && hotKeys && TranslateHotKey(static_cast<UINT>(pMsg->wParam), FALSE))
            return TRUE;
    }
    // Typed characters open the main frame's symbol box with them, on the
    // first three screens or in a view that takes typed symbols: a printable
    // character only when this view takes symbols (so that typing into a
    // field of the view, a password panel say, stays in that field); a
    // multi-byte character (its UTF-8 bytes arrive as one WM_CHAR each, the
    // lead byte first) together with the characters already waiting for
    // this window, up to 32 bytes.
    if (pMsg->message == WM_CHAR) {
        IFramePages* main = MainFrameOf(this);
        auto* entry = dynamic_cast<IFrameSymbolEntry*>(main);
        if (entry && (main->GetCurrentScreen() < 3 || CanTypeSymbol(FALSE))) {
            const unsigned ch = static_cast<unsigned>(pMsg->wParam) & 0xFF;
            if (ch >= 0x20 && ch < 0x7F) {
                if (CanTypeSymbol(FALSE)) {
                    const char text[2] = {static_cast<char>(ch), 0};
                    entry->ShowSymbolInput(text, TRUE, 1, 0);
                    return TRUE;
                }
            } else if (IsMultiByteLead(ch)) {
                const CString text = CollectTypedBytes(pMsg->hwnd, ch);
                if (text.GetLength() >= 2) {
                    entry->ShowSymbolInputStr(text, TRUE, 1, 0);
                    return TRUE;
                }
            }
        }
    }
    return CWnd::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CChildPaneSplitWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CChildPaneSplitWnd::CChildPaneSplitWnd() = default;
CChildPaneSplitWnd::~CChildPaneSplitWnd() = default;

void CChildPaneSplitWnd::OnPaint()
{
    CPaintDC dc(this);
}

void CChildPaneSplitWnd::PostNcDestroy()
{
    delete this;
}

// The pane of a tab without a mode.
#include "pages/view/unassignedpanewnd.h"

#include "common/base/appwnd.h"
#include "common/base/appservices.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "pages/view/paneservices.h"

// Shows the pane's title centred in a frame whose light and dark edges swap once a second, and
// opens the mode chooser on a click or the Enter key. Screen painting, printing, the background
// and the blink timer all end in DrawBox, which takes the frame's state as an argument. Resizing
// and font changes store the title's size in m_nTextSize, so painting on screen does not have to
// search for it again.
IMPLEMENT_DYNCREATE(CUnassignedPaneWnd, CPaneWnd)

namespace {

constexpr UINT kBlinkTimer = 1;
constexpr UINT kMsgFontsChanged = 0x609;
// Sizes tried for the title, largest first.
constexpr int kTitleSizes[] = {32, 20, 10};

// Returns nullptr when there is no font manager or it supplies no font, so callers must test the
// result.
CFontRef* TitleFont(int size)
{
    CFontRef* font = nullptr;
    if (!g_pFontMgr || !g_pFontMgr->GetTextFont(size > 0 ? size : 10, &font))
        return nullptr;
    return font;
}

} // namespace

BEGIN_MESSAGE_MAP(CUnassignedPaneWnd, CPaneWnd)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_SETCURSOR()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(kMsgPaneColorsChanged, OnColorsChanged)
    ON_MESSAGE(kMsgFontsChanged, OnFontsChanged)
END_MESSAGE_MAP()

CUnassignedPaneWnd::CUnassignedPaneWnd() = default;
CUnassignedPaneWnd::~CUnassignedPaneWnd() = default;

int CUnassignedPaneWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CPaneWnd::OnCreate(lpcs) == -1)
        return -1;
    SetTimer(kBlinkTimer, 1000, nullptr);
    return 0;
}

void CUnassignedPaneWnd::OnTimer(UINT_PTR id)
{
    if (id != kBlinkTimer) {
        CPaneWnd::OnTimer(id);
        return;
    }
    // The box holds still while a split bar is dragged.
    if (GetPageSplitState())
        return;
    // Flipped only after the drag test, so the flag still matches the frame on screen when
    // blinking resumes.
    m_bHighlight = !m_bHighlight;
    CClientDC dc(this);
    DrawBox(&dc, m_bHighlight);
}

void CUnassignedPaneWnd::OnSize(UINT type, int cx, int cy)
{
    CPaneWnd::OnSize(type, cx, cy);
    m_nTextSize = ChooseTextSize(nullptr);
}

int CUnassignedPaneWnd::ChooseTextSize(CDC* pDC)
{
    CString title;
    GetPaneTitle(&title, FALSE);
    CRect client;
    GetClientRect(&client);
    CClientDC screen(this);
    CDC* dc = pDC ? pDC : &screen;
    // The first size whose title takes at most two thirds of the width wins. In a client 300 wide,
    // a title of 200 passes (600 <= 600) and one of 201 fails (603 > 600). If none passes, the
    // result is 10 even though the title may be too wide.
    for (int size : kTitleSizes) {
        CFontRef* font = TitleFont(size);
        if (font && font->CalcTextSize(dc, title).cx * 3 <= client.Width() * 2)
            return size;
    }
    return 10;
}

void CUnassignedPaneWnd::DrawBackground(CDC* pDC) { DrawBox(pDC, FALSE); }

void CUnassignedPaneWnd::PrintInRect(CDC* pDC, int scale, int, RECT, int, int) { DrawContent(pDC, scale); }

void CUnassignedPaneWnd::DrawContent(CDC* pDC, int)
{
    if (!pDC)
        return;
    CRect client;
    GetClientRect(&client);
    CDC* mem = GetSharedMemDC(client.Width(), client.Height(), 0);
    if (!mem) {
        DrawBox(pDC, m_bHighlight);
        return;
    }
    DrawBox(mem, m_bHighlight);
    pDC->BitBlt(0, 0, client.Width(), client.Height(), mem, 0, 0, SRCCOPY);
}

void CUnassignedPaneWnd::DrawBox(CDC* pDC, BOOL highlight)
{
    if (!pDC)
        return;
    CRect client;
    GetClientRect(&client);
    CColorSet* scheme = GetColorSetOfWnd(this);
    pDC->FillSolidRect(&client, scheme ? scheme->GetColor(CLR_BACKGROUND) : RGB(0, 0, 0));

    CString title;
    GetPaneTitle(&title, FALSE);
    // A printer DC measures text in its own units, so the size cached for the screen is not used
    // there.
    const int size = pDC->IsPrinting() ? ChooseTextSize(pDC) : m_nTextSize;
    CFontRef* font = TitleFont(size);
    if (!font || title.IsEmpty())
        return;
    const CSize text = font->CalcTextSize(pDC, title);
    // One wide character sets the gap between text and frame. With a 300 by 100 client, text of
    // 100 by 20 and a glyph of 20 by 20, the text starts at (100, 40) and the box spans (80, 20)
    // to (220, 80).
    const CSize glyph = font->CalcTextSizeCached(pDC, "國");
    const int x = (client.Width() - text.cx) / 2;
    const int y = (client.Height() - text.cy) / 2;
    CFont* old = pDC->SelectObject(font->GetFont());
    pDC->SetTextColor(scheme ? scheme->GetColor(CLR_FLAT) : RGB(255, 255, 255));
    pDC->SetBkColor(scheme ? scheme->GetColor(CLR_BACKGROUND) : RGB(0, 0, 0));
    // ETO_OPAQUE fills the whole client again, so the frame has to be drawn after this call or it
    // would be erased.
    pDC->ExtTextOut(x, y, ETO_CLIPPED | ETO_OPAQUE, &client, title, nullptr);
    pDC->SelectObject(old);

    CRect box(x - glyph.cx, y - glyph.cy, x + text.cx + glyph.cx, y + text.cy + glyph.cy);
    const COLORREF light = scheme ? scheme->GetColor(50) : RGB(160, 160, 160);
    const COLORREF dark = scheme ? scheme->GetColor(52) : RGB(64, 64, 64);
    // The second pass draws one pixel further out, giving an edge two pixels thick.
    for (int pass = 0; pass < 2; ++pass) {
        if (highlight)
            pDC->Draw3dRect(&box, light, dark);
        else
            pDC->Draw3dRect(&box, dark, light);
        box.InflateRect(1, 1);
    }
}

BOOL CUnassignedPaneWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
    return TRUE;
}

void CUnassignedPaneWnd::OnKeyDown(UINT ch, UINT, UINT)
{
    if (ch == VK_RETURN)
        OpenModeChooser();
}

void CUnassignedPaneWnd::OnLButtonDown(UINT, CPoint)
{
    IAppServices* app = GetAppServices();
    if (!app || !app->IsAppStartStateReady())
        return;
    OpenModeChooser();
    ActivateInPage();
}

LRESULT CUnassignedPaneWnd::OnColorsChanged(WPARAM, LPARAM)
{
    Invalidate();
    return 0;
}

LRESULT CUnassignedPaneWnd::OnFontsChanged(WPARAM, LPARAM)
{
    // The stored size was measured with the old fonts and may no longer fit.
    m_nTextSize = ChooseTextSize(nullptr);
    Invalidate();
    return 0;
}

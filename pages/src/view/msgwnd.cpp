// The message window that covers a pane frame.
#include "pages/view/msgwnd.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/dcselector.h"
#include "common/paint/fontmgr.h"
#include "dizi/fontref.h"

namespace {
constexpr int kBackColor = 20;
constexpr int kTextColor = 21;
} // namespace

IMPLEMENT_DYNCREATE(CMsgWnd, CWnd)

BEGIN_MESSAGE_MAP(CMsgWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CMsgWnd::CMsgWnd() : m_pFonts(std::make_unique<CFontSet>()) {}

CMsgWnd::~CMsgWnd() = default;

int CMsgWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    m_pFonts->ResetSize();
    return CWnd::OnCreate(lpcs);
}

void CMsgWnd::Show(BOOL show)
{
    if (m_hWnd)
        ShowWindow(show ? SW_SHOW : SW_HIDE);
    m_bShown = show;
}

void CMsgWnd::OnPaint()
{
    CPaintDC dc(this);
    DrawTo(&dc);
}

void CMsgWnd::DrawTo(CDC* dc)
{
    if (!dc || !m_hWnd)
        return;
    CRect rect;
    GetClientRect(&rect);
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (!scheme)
        return;
    dc->FillSolidRect(&rect, scheme->GetColor(kBackColor));
    CFontRef* font = m_pFonts->GetFont(0, TRUE);
    if (!font || !font->GetSafeHandle())
        return;
    CDCObjectSelector selected(dc, font->GetFont());
    const COLORREF oldText = dc->SetTextColor(scheme->GetColor(kTextColor));
    dc->DrawText(m_strText, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SetTextColor(oldText);
}

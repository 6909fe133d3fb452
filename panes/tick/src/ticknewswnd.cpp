// The tick pane's news child (kind 9).
#include "panes/tick/ticknewswnd.h"

#include "chart/symbolnewslist.h"
#include "chart/symbolnewspanel.h"
#include "common/colorset.h"
#include "common/stockmgr.h"
#include "dizi/fontref.h"
#include "panes/tick/tickmodedata.h"
#include "panes/tick/tickpanewnd.h"
#include "qvstock/qvstock.h"

#include <cstdlib>

// Hosts a CSymbolNewsPanel that fills the client area and steers it with the symbol, a base date
// and a number of days. Reload computes the base date and sets the query; it runs on a new symbol,
// on showing the window and on VDS_NEWS_DAYS, while other notifications go straight to the panel.
// The panel exists from OnCreate on and is owned here, so the handlers test m_pPanel first.
IMPLEMENT_DYNCREATE(CTickNewsWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickNewsWnd, CTickChildWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {

// A plain range test: 20241301 fails on its month, while days up to 31 pass in each month.
bool IsDate(int yyyymmdd) {
    const int month = yyyymmdd / 100 % 100, day = yyyymmdd % 100;
    return yyyymmdd / 10000 > 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

} // namespace

CTickNewsWnd::CTickNewsWnd() = default;

CTickNewsWnd::~CTickNewsWnd() {
    // The panel's window may already be gone with its parent, hence the handle test; the object
    // still has to be deleted here.
    if (m_pPanel && m_pPanel->GetSafeHwnd()) m_pPanel->DestroyWindow();
    delete m_pPanel;
}

// The key's end date is preferred, then its trading date; a later news day replaces either. Dates
// as yyyymmdd compare in calendar order, so 20240105 gives way to 20240108. Without a valid date
// the result is "0".
CString CTickNewsWnd::ComputeBaseDate(CStockKey* key, const CString& latestNews) {
    int date = 0;
    if (key && key->IsQuoteValid()) {
        date = key->GetEndDate();
        if (!IsDate(date)) date = key->GetTradingDate();
        if (!IsDate(date)) date = 0;
    }
    const int latest = std::atoi(latestNews);
    if (IsDate(latest) && latest > date) date = latest;
    CString text;
    text.Format("%d", date);
    return text;
}

BOOL CTickNewsWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // Keeps the background fill of OnDraw from painting over the panel.
    cs.style |= WS_CLIPCHILDREN;
    return CTickChildWnd::PreCreateWindow(cs);
}

int CTickNewsWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CTickChildWnd::OnCreate(lpcs) == -1) return -1;
    m_pPanel = new CSymbolNewsPanel;
    // On failure m_pPanel stays set without a window and is freed by the destructor.
    if (!m_pPanel->CreatePanel(this, kPanelId)) return -1;
    ApplyFont();
    return 0;
}

void CTickNewsWnd::OnSize(UINT type, int cx, int cy) {
    CTickChildWnd::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0 || !m_pPanel || !m_pPanel->GetSafeHwnd()) return;
    m_pPanel->MoveWindow(0, 0, cx, cy, TRUE);
}

void CTickNewsWnd::ApplyFont() {
    CTickModeData* data = GetHostModeData();
    CFontRef* font = data ? data->GetFont(0) : nullptr;
    if (m_pPanel && font) m_pPanel->SetListFont(font->GetFont());
}

void CTickNewsWnd::Reload() {
    if (!m_pPanel || !m_pPanel->GetSafeHwnd()) return;
    CStockKey* key = GetStockKey();
    CString latest;
    if (g_pStockMgr) g_pStockMgr->GetNewsLatestDay(latest);
    m_baseDate = ComputeBaseDate(key, latest);
    ApplyFont();
    m_pPanel->SetNewsQuery(key ? key->GetID() : "", m_baseDate, kDays, SYMBOL_NEWS_BOTH);
    m_pPanel->OnFontChanged();
    Invalidate(FALSE);
}

void CTickNewsWnd::OnSymbolChanged() { Reload(); }

void CTickNewsWnd::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL) {
    if (!m_pPanel) return;
    if (kind == VDS_NEWS_DAYS) {
        // The news service's days changed: the period is split anew.
        Reload();
        return;
    }
    m_pPanel->OnNewsNotify(static_cast<int>(kind), reinterpret_cast<const void*>(data));
}

void CTickNewsWnd::OnFontChanged() {
    ApplyFont();
    if (m_pPanel) m_pPanel->OnFontChanged();
}

void CTickNewsWnd::OnColorChanged() {
    if (m_pPanel) m_pPanel->OnColorsChanged();
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CTickNewsWnd::OnShowChild(BOOL shown) {
    if (shown) Reload();
}

void CTickNewsWnd::OnDataReload() {
    if (!m_pPanel) return;
    // m_baseDate stays as the last Reload left it.
    m_pPanel->ResetNews();
    m_pPanel->Requery();
    if (GetSafeHwnd()) {
        Invalidate(FALSE);
        UpdateWindow();
    }
}

void CTickNewsWnd::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    CSymbolNewsList* list = m_pPanel ? m_pPanel->GetList() : nullptr;
    if (list) {
        if (ch == VK_PRIOR || ch == VK_NEXT) {
            list->Scroll(ch == VK_PRIOR ? CSymbolNewsList::kPageUp : CSymbolNewsList::kPageDown);
            // The list was scrolled directly, so the panel's bar is given the new top row. Other
            // keys go through OnKey instead.
            m_pPanel->UpdateScrollBar(-1, -1, -1, list->GetTop());
        } else {
            m_pPanel->OnKey(ch);
        }
    }
    CTickChildWnd::OnKeyDown(ch, repeat, flags);
}

void CTickNewsWnd::OnDraw(CDC* pDC) {
    if (!pDC || !GetHostModeData()) return;
    CRect rect;
    pDC->GetClipBox(&rect);
    // An empty clip box falls back to the whole client area.
    if (rect.IsRectEmpty()) GetClientRect(&rect);
    CColorSet* scheme = GetColorScheme();
    pDC->FillSolidRect(&rect, scheme ? scheme->GetColor(20) : RGB(0, 0, 0));
}

void CTickNewsWnd::DrawToDC(CDC* pDC, int scale) {
    if (!pDC || !m_pPanel) return;
    m_pPanel->Print(pDC, scale > 0 ? scale : 1);
}

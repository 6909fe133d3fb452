// The pre-market simulation child: the container with its two buttons, and
// its list view of the opening auction's trial matches.
#include "panes/tick/stats/tickpremarketwnd.h"

#include "common/paint/colorset.h"
#include "dizi/flatscrollbar.h"
#include "dizi/fontref.h"
#include "dizi/qvtwostatebtn.h"
#include "common/base/sysparam.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "zirevu/exchauth.h"

#include <algorithm>

// Shows an auction simulation in one of two ways, as a list or as a chart, chosen with two
// buttons. The container owns the buttons and both views, passes the pane's events on to the
// views, and keeps the chosen mode both in itself and in the host's mode data. ShowPartsForSymbol
// decides after each change whether the parts are visible, from the symbol and the market's state,
// and the paint code asks it again. The list keeps a mode record of its own, whose fonts are
// copied from the tick pane. Both views must exist before anything is shown, laid out or drawn.
IMPLEMENT_DYNCREATE(CTickPMSTSWnd, CTickTSWnd)
IMPLEMENT_DYNCREATE(CTickPreMarketSimWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickPMSTSWnd, CTickTSWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTickPreMarketSimWnd, CTickChildWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_COMMAND(CTickPreMarketSimWnd::kListButtonId, OnListButton)
    ON_COMMAND(CTickPreMarketSimWnd::kChartButtonId, OnChartButton)
    ON_WM_VSCROLL()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {

// The pane's fonts into a view's own record; the system's defaults without
// a tick pane.
void CopyFonts(CTickPaneWnd* pane, CTickModeData* own) {
    if (!own) return;
    // A pane without mode data leaves the record as it is; the defaults below are only for the
    // case of no pane at all.
    if (CTickModeData* data = pane ? pane->GetTickModeData(1) : nullptr) {
        own->SetFontSize(data->GetFontSize());
        own->SetTextFontFace(data->GetTextFontFace());
        own->SetDigitFontFace(data->GetDigitFontFace());
        return;
    }
    if (!pane && g_pSysParam) {
        own->SetFontSize(g_pSysParam->GetDefaultFont());
        CString text, digit;
        g_pSysParam->GetDefaultFontFaces(text, digit);
        own->SetTextFontFace(text);
        own->SetDigitFontFace(digit);
    }
}

// Styles above 5 share picture 3, so 5 stays 5 and 7 becomes 3. A negative style passes through,
// and the callers have to deal with it.
int PictureStyle(CColorSet* scheme) {
    const int s = scheme ? scheme->GetStyle() : 0;
    return s > 5 ? 3 : s;
}

} // namespace

// ---- the list view ----

CTickPMSTSWnd::CTickPMSTSWnd() {
    // The column codes of layout 0, in display order. The remaining slots are zeroed, and the
    // other layouts get a count of 0.
    static const int columns[] = {47, 49, 50, 48, 51};
    for (int i = 0; i < kMaxColumns; ++i) m_layoutCols[0][i] = i < 5 ? columns[i] : 0;
    m_layoutColCount[0] = 5;
    for (int l = 1; l < kLayoutCount; ++l) m_layoutColCount[l] = 0;
    m_tickKind = TICK_TRIAL;
    m_rows.SetTradeKind(m_tickKind);
    m_rows.SetLogName("CTickPMSTSWnd");
    try {
        m_own = std::make_unique<CTickModeData>();
    } catch (...) {
        // Without the record the view still works as an object: GetHostModeData then returns null
        // and OnCreate skips the settings.
        m_own.reset();
    }
}

CTickPMSTSWnd::~CTickPMSTSWnd() = default;

// The direct parent is the container, itself a child window, so the search goes one level further
// up. Without that step the casts to CTickPaneWnd in this class would fail and leave the list with
// no symbol and no fonts.
CWnd* CTickPMSTSWnd::GetParentPane() {
    CWnd* parent = CTickChildWnd::GetParentPane();
    if (auto* child = dynamic_cast<CTickChildWnd*>(parent)) return child->GetParentPane();
    return parent;
}

CWnd* CTickPMSTSWnd::GetParentWnd() { return GetParentPane(); }

CPaneRecord* CTickPMSTSWnd::GetPaneData() {
    auto* pane = dynamic_cast<CPaneWnd*>(GetParentPane());
    return pane ? pane->GetPaneRecord() : nullptr;
}

CStockKey* CTickPMSTSWnd::GetStockKey() {
    CTickPaneWnd* pane = dynamic_cast<CTickPaneWnd*>(GetParentPane());
    return pane ? pane->GetStockKey() : nullptr;
}

// The list answers with its own record, so the sub-chart and sort order set in OnCreate do not
// touch the pane's settings.
CTickModeData* CTickPMSTSWnd::GetHostModeData() { return m_own.get(); }

// Unlike the copy in OnCreate, this does nothing without a tick pane, so default fonts taken at
// creation stay in place.
void CTickPMSTSWnd::SyncFontsFromPane() {
    if (auto* pane = dynamic_cast<CTickPaneWnd*>(GetParentPane())) CopyFonts(pane, m_own.get());
}

int CTickPMSTSWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (m_own) {
        // The record is filled before the base class's OnCreate runs, so that the base finds
        // symbol, sub-chart and fonts already set.
        if (CStockKey* key = GetStockKey()) m_own->SetSymbol(key->GetID(), TRUE, TRUE);
        m_own->SetSubchart(CTickPreMarketSimWnd::kKind);
        m_own->SetLatestAtTop(0);
        CopyFonts(dynamic_cast<CTickPaneWnd*>(GetParentPane()), m_own.get());
    }
    return CTickTSWnd::OnCreate(lpcs);
}

void CTickPMSTSWnd::OnFontChanged() {
    // The copy comes first; the base would otherwise react to the change with the old fonts still
    // in the list's record.
    SyncFontsFromPane();
    CTickTSWnd::OnFontChanged();
}

void CTickPMSTSWnd::OnShowChild(BOOL shown) {
    // The fonts may have changed while the list was not being told, so they are fetched again at
    // each showing.
    if (shown) SyncFontsFromPane();
    CTickTSWnd::OnShowChild(shown);
}

BOOL CTickPMSTSWnd::IsTradeTickUpdated(int kind) {
    CStockKey* key = GetStockKey();
    // Nothing is requested unless the key reports news for this kind; TRUE means UpdateTick has
    // been called for it.
    if (!key || !key->IsTickUpdated(kind)) return FALSE;
    key->UpdateTick(kind, 0, 0);
    return TRUE;
}

void CTickPMSTSWnd::DrawTickVolumeCell(CDC* pDC, CFontRef* digit, CFontRef* text, const CRect& cell, int row,
                                       int code, int limit, int symbolType) {
    // A volume of 0 is replaced by a text from the resources; other values take the base class's
    // drawing.
    if (GetTickValue(row, code) == 0) {
        DrawCellBox(pDC, digit, cell, CStrUtil::LoadResourceString(kStrNoVolume), 27, 20, TRUE);
        return;
    }
    CTickTSWnd::DrawTickVolumeCell(pDC, digit, text, cell, row, code, limit, symbolType);
}

// ---- the container ----

BOOL CTickPreMarketSimWnd::IsSimulationSymbolOf(int exchange, int symbolType, int subType) {
    // On the futures exchange, type 9 always counts and type 6 counts unless its subtype is 1: (6,
    // 0) and (9, 1) pass, (6, 1) does not.
    return exchange == kFuturesExchange && (symbolType == 9 || (symbolType == 6 && subType != 1));
}

CTickPreMarketSimWnd::CTickPreMarketSimWnd() = default;

CTickPreMarketSimWnd::~CTickPreMarketSimWnd() {
    // The windows go while the view objects are still whole. Left to the CWnd destructor, the
    // overrides of the derived classes would no longer be reached. If the container's window is
    // already destroyed, the handles are null and nothing happens.
    if (m_list && m_list->GetSafeHwnd()) m_list->DestroyWindow();
    if (m_chart && m_chart->GetSafeHwnd()) m_chart->DestroyWindow();
}

// Without a key the answer is FALSE, so callers that got TRUE may use GetStockKey without a
// further test.
BOOL CTickPreMarketSimWnd::IsSimulationSymbol() {
    CStockKey* key = GetStockKey();
    return key && IsSimulationSymbolOf(key->GetExchID(), key->GetSymbolType(), key->GetSubType());
}

void CTickPreMarketSimWnd::UpdateButtonPictures() {
    const int style = PictureStyle(GetColorScheme());
    // The style is added to the first bitmap's id, so a negative one would pick a resource outside
    // the run. The buttons then keep their present pictures.
    if (style < 0) return;
    if (m_listButton && m_listButton->GetSafeHwnd()) {
        m_listButton->InitBitmap(kListBitmap + static_cast<UINT>(style), CSize(32, 16), 0);
        m_listButton->Invalidate(FALSE);
    }
    if (m_chartButton && m_chartButton->GetSafeHwnd()) {
        m_chartButton->InitBitmap(kChartBitmap + static_cast<UINT>(style), CSize(32, 16), 0);
        m_chartButton->Invalidate(FALSE);
    }
}

int CTickPreMarketSimWnd::OnCreate(LPCREATESTRUCT lpcs) {
    // Each failure below returns -1, which makes the creation of the container itself fail.
    if (CTickChildWnd::OnCreate(lpcs) == -1) return -1;
    // Here a negative style becomes 0, because new buttons have no earlier picture to keep.
    const int style = std::max(PictureStyle(GetColorScheme()), 0);
    const DWORD flags = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER;
    m_listButton = std::make_unique<CQVTwoStateBtn>();
    if (!m_listButton->Create("", flags, CRect(0, 0, 0, 0), this, kListButtonId)) return -1;
    m_listButton->InitBitmap(kListBitmap + static_cast<UINT>(style), CSize(32, 16), 0);
    m_listButton->SetButtonStyle(2, TRUE);
    m_listButton->ShowWindow(SW_SHOW);
    m_chartButton = std::make_unique<CQVTwoStateBtn>();
    if (!m_chartButton->Create("", flags | WS_GROUP, CRect(0, 0, 0, 0), this, kChartButtonId)) return -1;
    m_chartButton->InitBitmap(kChartBitmap + static_cast<UINT>(style), CSize(32, 16), 0);
    m_chartButton->SetButtonStyle(2, TRUE);
    m_chartButton->ShowWindow(SW_SHOW);
    try {
        m_list = std::make_unique<CTickPMSTSWnd>();
        m_chart = std::make_unique<CTickPMSChartWnd>();
    } catch (...) {
        return -1;
    }
    const DWORD viewStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
    // The parent has to be set before Create: the list's OnCreate runs inside that call and
    // already looks up symbol and fonts through GetParentPane.
    m_list->SetParentPane(this);
    m_chart->SetParentPane(this);
    // Both views start with an empty rectangle and get their real place in OnSize.
    if (!m_list->Create(nullptr, "", viewStyle, CRect(0, 0, 0, 0), this, kListViewId) || !m_list->GetSafeHwnd())
        return -1;
    if (!m_chart->Create(nullptr, "", viewStyle, CRect(0, 0, 0, 0), this, kChartViewId) || !m_chart->GetSafeHwnd())
        return -1;
    CTickModeData* data = GetHostModeData();
    if (!data) return -1;
    // The saved choice must be read before ShowPartsForSymbol, which applies m_viewMode to buttons
    // and views.
    m_viewMode = data->GetPreMarketSim();
    ShowPartsForSymbol();
    return 0;
}

void CTickPreMarketSimWnd::ApplyViewMode() {
    if (!m_listButton || !m_chartButton || !m_list || !m_chart) return;
    // Any mode other than 1 (list) or 2 (chart) leaves buttons and views as they are.
    if (m_viewMode != 1 && m_viewMode != 2) return;
    const bool list = m_viewMode == 1;
    // The button of the visible view gets check 0 and the other gets 1: mode 1 gives list 0 and
    // chart 1.
    m_listButton->SetCheck(list ? 0 : 1);
    m_chartButton->SetCheck(list ? 1 : 0);
    if (m_list->GetSafeHwnd()) m_list->ShowWindow(list ? SW_SHOW : SW_HIDE);
    if (m_chart->GetSafeHwnd()) m_chart->ShowWindow(list ? SW_HIDE : SW_SHOW);
}

void CTickPreMarketSimWnd::ChooseView(int mode) {
    CTickModeData* data = GetHostModeData();
    if (!data) return;
    // Two old values are kept because they can differ: the window's mode decides on the repaint,
    // the stored one on whether the page is marked as modified.
    const int old = m_viewMode;
    const int stored = data->GetPreMarketSim();
    m_viewMode = mode;
    data->SetPreMarketSim(mode);
    ApplyViewMode();
    if (old != m_viewMode) Invalidate(FALSE);
    // The choice travels with the page.
    if (stored != mode)
        if (CTickPaneWnd* pane = FindHostTickPane(nullptr)) pane->MarkPageModified(1);
}

void CTickPreMarketSimWnd::OnListButton() { ChooseView(1); }
void CTickPreMarketSimWnd::OnChartButton() { ChooseView(2); }

void CTickPreMarketSimWnd::OnSize(UINT type, int cx, int cy) {
    CTickChildWnd::OnSize(type, cx, cy);
    CRect client;
    GetClientRect(&client);
    // Without a symbol or with an empty client area the earlier layout stays.
    if (!GetStockKey() || client.IsRectEmpty()) return;
    if (!GetMemDC(client.Width(), client.Height(), FALSE)) return;
    CTickModeData* data = GetHostModeData();
    m_rcTopBand.SetRectEmpty();
    // The areas depend on each other from top to bottom. A client of 200 by 100 gives a band from
    // 0 to 2, a button row from 2 to 22 and views from 22 to 100. Without a font the band is
    // empty, hence also the row and the view area, and both views shrink to nothing.
    if (data && data->GetFont(0)) m_rcTopBand = CRect(client.left, client.top, client.right, client.top + 2);
    m_rcButtonRow.SetRectEmpty();
    if (!m_rcTopBand.IsRectEmpty() && client.bottom >= m_rcTopBand.bottom + 20)
        m_rcButtonRow = CRect(client.left, m_rcTopBand.bottom, client.right, m_rcTopBand.bottom + 20);
    if (!m_rcButtonRow.IsRectEmpty()) {
        CQVTwoStateBtn* buttons[] = {m_listButton.get(), m_chartButton.get()};
        for (int i = 0; i < 2; ++i) {
            // Buttons are 32 wide at a pitch of 36, so the second spans 36 to 68. In a row 60 wide
            // it does not fit and the loop ends.
            const int left = m_rcButtonRow.left + 36 * i;
            if (left + 32 > m_rcButtonRow.right) break;
            if (!buttons[i] || !buttons[i]->GetSafeHwnd()) continue;
            buttons[i]->MoveWindow(left, m_rcButtonRow.top, 32, m_rcButtonRow.Height(), TRUE);
            buttons[i]->ShowWindow(SW_SHOW);
        }
    }
    m_rcViewArea.SetRectEmpty();
    if (!m_rcButtonRow.IsRectEmpty()) m_rcViewArea = CRect(client.left, m_rcButtonRow.bottom, client.right, client.bottom);
    // Both views get the same rectangle, hidden or not, so switching between them needs no new
    // layout.
    if (m_list && m_list->GetSafeHwnd())
        m_list->MoveWindow(m_rcViewArea.left, m_rcViewArea.top, m_rcViewArea.Width(), m_rcViewArea.Height(), TRUE);
    if (m_chart && m_chart->GetSafeHwnd())
        m_chart->MoveWindow(m_rcViewArea.left, m_rcViewArea.top, m_rcViewArea.Width(), m_rcViewArea.Height(), TRUE);
    // This has to come last: the loop above shows the buttons whatever the symbol is, and this
    // call hides them again if they are not wanted.
    ShowPartsForSymbol();
}

void CTickPreMarketSimWnd::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
    // Scrolling that reaches the container goes to the list in either mode. The bar's handle is
    // sent along, or 0 when the message came from the window's own scroll bar.
    if (m_list && m_list->GetSafeHwnd()) m_list->SendMessage(WM_VSCROLL, MAKEWPARAM(code, pos), bar ? reinterpret_cast<LPARAM>(bar->GetSafeHwnd()) : 0);
}

void CTickPreMarketSimWnd::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    // Packs the repeat count into the low word and the flags into the high word, as WM_KEYDOWN
    // expects and as MFC had split them.
    if (m_list && m_list->GetSafeHwnd()) m_list->SendMessage(WM_KEYDOWN, ch, MAKELPARAM(repeat, flags));
}

// ---- the pane's hooks ----

void CTickPreMarketSimWnd::OnSymbolChanged() {
    if (IsSimulationSymbol()) {
        CStockKey* key = GetStockKey();
        // The key is not null here, as IsSimulationSymbol has tested it. Quote and trial ticks are
        // requested before the views are told, so that they don't start from the previous state.
        key->UpdateQuote();
        key->UpdateTick(TICK_TRIAL, 0, 0);
        if (m_list) m_list->OnSymbolChanged();
        if (m_chart) m_chart->OnSymbolChanged();
    }
    // The views are told even when the container has no window yet; only visibility and repainting
    // need one.
    if (!GetSafeHwnd()) return;
    ShowPartsForSymbol();
    Invalidate(FALSE);
}

void CTickPreMarketSimWnd::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) {
    // Notices for a symbol that is not served are dropped before they reach the views.
    if (!IsSimulationSymbol() || !GetStockKey()) return;
    if (GetSafeHwnd()) Invalidate(FALSE);
    if (m_list) m_list->OnVDDataNotify(kind, data, forThisSymbol);
    if (m_chart) m_chart->OnVDDataNotify(kind, data, forThisSymbol);
}

void CTickPreMarketSimWnd::OnFontChanged() {
    // For other symbols the views are not told of the new font; the list catches up in its
    // OnShowChild.
    if (IsSimulationSymbol()) {
        if (m_list) m_list->OnFontChanged();
        if (m_chart) m_chart->OnFontChanged();
    }
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CTickPreMarketSimWnd::OnColorChanged() {
    // Colours go to the views whatever the symbol is, so hidden views do not come back in the old
    // scheme.
    if (m_list) m_list->OnColorChanged();
    if (m_chart) m_chart->OnColorChanged();
    UpdateButtonPictures();
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CTickPreMarketSimWnd::OnShowChild(BOOL shown) {
    if (!shown) return;
    if (IsSimulationSymbol()) {
        // Data and visibility are brought up to date first, and only then do the views learn that
        // they are shown.
        OnSymbolChanged();
        if (m_list) m_list->OnShowChild(shown);
        if (m_chart) m_chart->OnShowChild(shown);
    } else if (GetSafeHwnd()) {
        ShowPartsForSymbol();
        Invalidate(FALSE);
    }
}

void CTickPreMarketSimWnd::OnDataReload() {
    if (IsSimulationSymbol()) {
        OnSymbolChanged();
        if (m_list) m_list->OnDataReload();
        if (m_chart) m_chart->OnDataReload();
    }
    if (!GetSafeHwnd()) return;
    Invalidate(FALSE);
    // Paints at once instead of waiting for the next WM_PAINT in the queue.
    UpdateWindow();
}

// ---- painting ----

BOOL CTickPreMarketSimWnd::IsClosedToUser(CStockKey* key) {
    // Both tests must hold: the exchange counts as closed under the key's entitlement, and its
    // status lies in trading time. A null key gives FALSE.
    return key && CExchAuthUtil::IsTWClose(key->GetExchID(), key->GetField(FID_ENTITLEMENT)) &&
           CExchAuthUtil::IsInTradingTime(key->GetField(FID_STATUS));
}

BOOL CTickPreMarketSimWnd::ShowPartsForSymbol() {
    // The result tells whether the symbol is served, not whether the parts are visible: it is TRUE
    // under the closed notice too. DrawUnavailableText relies on this. FALSE also comes back while
    // a view does not exist yet.
    if (!m_list || !m_chart) return FALSE;
    if (IsSimulationSymbol()) {
        // While the closed notice stands the parts stay hidden: showing them
        // only to hide them again at each paint would paint for ever.
        if (IsClosedToUser(GetStockKey()) && dynamic_cast<CTickPaneWnd*>(GetParentPane())) {
            HideParts();
            return TRUE;
        }
        // This also runs during painting, so buttons that are already visible are left alone.
        for (CQVTwoStateBtn* b : {m_listButton.get(), m_chartButton.get()})
            if (b && b->GetSafeHwnd() && !(b->GetStyle() & WS_VISIBLE)) b->ShowWindow(SW_SHOW);
        ApplyViewMode();
        return TRUE;
    }
    HideParts();
    return FALSE;
}

void CTickPreMarketSimWnd::HideParts() {
    // The window's own WS_VISIBLE bit is tested rather than IsWindowVisible, which would be false
    // for every part while the container itself is hidden. The checks cleared here are set again
    // by ApplyViewMode.
    for (CQVTwoStateBtn* b : {m_listButton.get(), m_chartButton.get()})
        if (b && b->GetSafeHwnd()) {
            b->SetCheck(0);
            if (b->GetStyle() & WS_VISIBLE) b->ShowWindow(SW_HIDE);
        }
    for (CWnd* v : {static_cast<CWnd*>(m_list.get()), static_cast<CWnd*>(m_chart.get())})
        if (v && v->GetSafeHwnd() && (v->GetStyle() & WS_VISIBLE)) v->ShowWindow(SW_HIDE);
}

BOOL CTickPreMarketSimWnd::DrawClosedNotice(CDC* pDC, CStockKey* key) {
    CTickModeData* data = GetHostModeData();
    if (!pDC || !key || !GetColorScheme() || !data || !m_list || !m_chart) return FALSE;
    if (!dynamic_cast<CTickPaneWnd*>(GetParentPane())) return FALSE;
    CRect client;
    GetClientRect(&client);
    // The background is filled before the market is tested, so it is painted even when the result
    // is FALSE.
    pDC->FillSolidRect(&client, SchemeColor(20));
    CFontRef* font = data->GetFont(0);
    if (IsClosedToUser(key)) {
        HideParts();
        // The pane's current sub-chart title, then "the market is closed".
        auto* pane = dynamic_cast<CTickPaneWnd*>(GetParentPane());
        CString text;
        text.Format("%s%s", pane->GetSubchartTitle().GetString(),
                    CStrUtil::LoadResourceString(kStrMarketClosed).GetString());
        // Without a font the text is drawn in whatever font the DC holds, and nothing is selected
        // back.
        CFont* old = font ? pDC->SelectObject(font->GetFont()) : nullptr;
        const COLORREF oldText = pDC->SetTextColor(SchemeColor(21));
        const int mode = pDC->SetBkMode(TRANSPARENT);
        pDC->DrawText(text, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        pDC->SetBkMode(mode);
        pDC->SetTextColor(oldText);
        if (old) pDC->SelectObject(old);
        return TRUE;
    }
    // Views hidden under an earlier notice return here, at the first paint after IsClosedToUser
    // turns false.
    if (IsSimulationSymbol()) ShowPartsForSymbol();
    return FALSE;
}

BOOL CTickPreMarketSimWnd::DrawUnavailableText(CDC* pDC) {
    if (!m_list || !m_chart || !pDC) return FALSE;
    if (ShowPartsForSymbol()) return FALSE;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, SchemeColor(20));
    CTickModeData* data = GetHostModeData();
    CFontRef* font = data ? data->GetFont(0) : nullptr;
    if (font) {
        CString text;
        // The first resource string is itself the format and takes the title as its argument, so
        // its placeholder must fit a string.
        text.Format(CStrUtil::LoadResourceString(kStrNotOffered), CStrUtil::LoadResourceString(kStrKindTitle).GetString());
        CFont* old = pDC->SelectObject(font->GetFont());
        const COLORREF oldText = pDC->SetTextColor(SchemeColor(21));
        const int mode = pDC->SetBkMode(TRANSPARENT);
        pDC->DrawText(text, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        pDC->SetBkMode(mode);
        pDC->SetTextColor(oldText);
        pDC->SelectObject(old);
    }
    // TRUE even when there was no font and only the background was filled, so the callers draw
    // nothing more.
    return TRUE;
}

void CTickPreMarketSimWnd::OnDraw(CDC* pDC) {
    if (!pDC) return;
    CRect client;
    GetClientRect(&client);
    CRect clip;
    pDC->GetClipBox(&clip);
    CDC* mem = GetMemDC(client.Width(), client.Height(), FALSE);
    // Without a memory DC everything goes straight to the target, and the copy at the end falls
    // away.
    CDC* dc = mem ? mem : pDC;
    dc->FillSolidRect(&clip, SchemeColor(20));
    // A symbol not served shows its line; one served, while its market is
    // closed to the user, the closed notice over the hidden views.
    BOOL drew = DrawUnavailableText(dc);
    if (!drew && GetStockKey()) drew = DrawClosedNotice(dc, GetStockKey());
    if (mem && (drew || GetStockKey()))
        pDC->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
}

void CTickPreMarketSimWnd::DrawToDC(CDC* pDC, int scale) {
    if (!pDC || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, SchemeColor(20));
    // The order matters: the line for a symbol not served, then the missing key, then the closed
    // notice. Each of them ends the output before buttons and views.
    if (DrawUnavailableText(pDC) || !GetStockKey() || DrawClosedNotice(pDC, GetStockKey())) return;
    // Each button draws itself at its place: at a larger scale the origin
    // moves by the rest of the scaled offset.
    const int factor = std::max(scale, 1);
    for (CQVTwoStateBtn* b : {m_listButton.get(), m_chartButton.get()}) {
        if (!b || !b->GetSafeHwnd()) continue;
        CRect r;
        b->GetWindowRect(&r);
        // A button that was never laid out still has its empty rectangle and is left out.
        if (r.IsRectEmpty()) continue;
        ScreenToClient(&r);
        const CPoint origin = pDC->GetViewportOrg();
        // For a button at 36 and scale 3 the origin moves by 72, which with the button's own 36
        // makes 108, or 3 times 36.
        pDC->SetViewportOrg(origin.x + r.left * (factor - 1), origin.y + r.top * (factor - 1));
        b->Printing(pDC);
        pDC->SetViewportOrg(origin);
    }
    // Any mode except 2 prints the list.
    CTickChildWnd* view = m_viewMode == 2 ? static_cast<CTickChildWnd*>(m_chart.get())
                                          : static_cast<CTickChildWnd*>(m_list.get());
    if (!view || !view->GetSafeHwnd()) return;
    CRect r;
    view->GetWindowRect(&r);
    ScreenToClient(&r);
    const CPoint origin = pDC->GetViewportOrg();
    // The view draws from its own corner, so here the full scaled offset is needed: a top of 22 at
    // scale 2 becomes 44.
    pDC->SetViewportOrg(origin.x + r.left * factor, origin.y + r.top * factor);
    view->DrawToDC(pDC, scale);
    pDC->SetViewportOrg(origin);
}

// The simulated-match list of the tick pane: the trial matches of a stock's
// auctions with the choice between the whole day's and the closing auction's.
#include "panes/tick/stats/ticksimulatewnd.h"

#include "common/paint/colorset.h"
#include "dizi/flatscrollbar.h"
#include "dizi/fontref.h"
#include "dizi/qvtwostatebtn.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"

#include <algorithm>

// Shows the ticks of one kind in the list it inherits and lets two buttons switch that kind. The
// choice lives in m_state and in the host's mode data; m_tickKind and the kind held by m_rows
// follow from it through kStateKinds. A click stores the new state and then runs OnSymbolChanged,
// which reads the state back from the host and requests the ticks. When the symbol is not a stock,
// the child controls are hidden and both screen painting and DrawToDC put a message in place of
// the list.
IMPLEMENT_DYNCREATE(CTickStockSimulate, CTickTSWnd)

BEGIN_MESSAGE_MAP(CTickStockSimulate, CTickTSWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_COMMAND(CTickStockSimulate::kDayButtonId, OnDayButton)
    ON_COMMAND(CTickStockSimulate::kCloseButtonId, OnCloseButton)
END_MESSAGE_MAP()

namespace {

constexpr int kStockType = 1;
// Indexed by the button state: 0 gives TICK_TRIAL, 1 gives TICK_CLOSE_TRIAL. Any other state must
// be kept away from this array.
constexpr int kStateKinds[] = {TICK_TRIAL, TICK_CLOSE_TRIAL};

// The scheme's style as the pictures are numbered: 0 without a scheme,
// above 5 as 3; negative stays negative (no pictures).
int PictureStyle(CColorSet* scheme) {
    const int s = scheme ? scheme->GetStyle() : 0;
    // For example, style 5 stays 5, 7 becomes 3 and -1 stays -1, so callers that build a resource
    // id have to deal with the negative case.
    return s > 5 ? 3 : s;
}

} // namespace

CTickStockSimulate::CTickStockSimulate() {
    static const int columns[] = {47, 49, 50, 48, 51};
    // Slots past the fifth are zeroed, so the layout row holds no indeterminate codes beyond its
    // count.
    for (int i = 0; i < kMaxColumns; ++i) m_layoutCols[0][i] = i < 5 ? columns[i] : 0;
    m_layoutColCount[0] = 5;
    m_layout = 0;
    m_tickKind = TICK_TRIAL;
    m_rows.SetTradeKind(m_tickKind);
    m_rows.SetLogName("CTickStockSimulate");
}

CTickStockSimulate::~CTickStockSimulate() = default;

BOOL CTickStockSimulate::IsStock() {
    CStockKey* key = GetStockKey();
    return key && key->GetSymbolType() == kStockType;
}

// ---- creation and layout ----

int CTickStockSimulate::OnCreate(LPCREATESTRUCT lpcs) {
    if (CTickTSWnd::OnCreate(lpcs) == -1) return -1;
    m_layout = 0;
    // The style is added to a bitmap id below, so a negative one is raised to 0 here; LoadPictures
    // leaves the pictures alone instead.
    const int style = std::max(PictureStyle(GetColorScheme()), 0);
    m_dayButton = std::make_unique<CQVTwoStateBtn>();
    m_closeButton = std::make_unique<CQVTwoStateBtn>();
    const DWORD flags = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER;
    // Both buttons start with an empty rectangle and get their place in OnSize. Returning -1 makes
    // window creation fail.
    if (!m_dayButton->Create("", flags | WS_GROUP, CRect(0, 0, 0, 0), this, kDayButtonId)) return -1;
    m_dayButton->InitBitmap(kDayBitmap + static_cast<UINT>(style), CSize(44, 16), style);
    m_dayButton->SetButtonStyle(2, TRUE);
    if (!m_closeButton->Create("", flags, CRect(0, 0, 0, 0), this, kCloseButtonId)) return -1;
    m_closeButton->InitBitmap(kCloseBitmap + static_cast<UINT>(style), CSize(44, 16), style);
    m_closeButton->SetButtonStyle(2, TRUE);
    SetChecks();
    return 0;
}

void CTickStockSimulate::LayoutParts(int cx, int cy) {
    m_rcList.SetRect(0, 0, cx, cy);
    m_rcList.DeflateRect(1, 1);
    // The cap at the bottom keeps the list rectangle from turning inside out in a window lower
    // than the button row; it becomes empty instead.
    m_rcList.top = std::min(m_rcList.top + kButtonRowHeight, m_rcList.bottom);
    PlaceParts();
}

void CTickStockSimulate::OnSize(UINT type, int cx, int cy) {
    CTickTSWnd::OnSize(type, cx, cy);
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty() || !GetMemDC(client.Width(), client.Height(), FALSE)) return;
    client.DeflateRect(1, 1);
    CQVTwoStateBtn* buttons[] = {m_dayButton.get(), m_closeButton.get()};
    for (int i = 0; i < 2; ++i) {
        if (!buttons[i] || !buttons[i]->GetSafeHwnd()) continue;
        // With the client inset by one pixel, the buttons start at x = 1 and x = 47, both at y =
        // 2, with a gap of two pixels. They are moved without a repaint because the whole window
        // is invalidated at the end.
        buttons[i]->MoveWindow(client.left + 46 * i, client.top + 1, 44, 16, FALSE);
        buttons[i]->ShowWindow(SW_SHOW);
    }
    // Must follow the loop, which shows both buttons whatever the symbol is; this call hides them
    // again when it is not a stock.
    ShowPartsForSymbol();
    Invalidate(FALSE);
}

// ---- state ----

void CTickStockSimulate::SetChecks() {
    // An unknown state leaves the checks as they were.
    if (m_state != 0 && m_state != 1) return;
    if (m_dayButton && m_dayButton->GetSafeHwnd()) m_dayButton->SetCheck(m_state == 0 ? 1 : 0);
    if (m_closeButton && m_closeButton->GetSafeHwnd()) m_closeButton->SetCheck(m_state == 1 ? 1 : 0);
}

// Precondition: state is 0 or 1, since it indexes kStateKinds unchecked. Pressing the button
// already chosen reloads nothing and merely hands the focus back to the parent pane.
void CTickStockSimulate::ChooseState(int state) {
    if (m_state != state) {
        m_state = state;
        if (CTickModeData* data = GetHostModeData()) {
            // Has to happen before OnSymbolChanged below, which overwrites m_state with the host's
            // value and would otherwise bring back the old choice.
            data->SetStockSimBtnState(state);
            // The page keeps the choice.
            if (CTickPaneWnd* pane = FindHostTickPane(nullptr)) pane->MarkPageModified(1);
        }
        SetChecks();
        // OnSymbolChanged repeats this when there is a key and mode data; setting it here covers
        // the case where either is absent.
        m_tickKind = kStateKinds[state];
        m_rows.SetTradeKind(m_tickKind);
        OnSymbolChanged();
    }
    if (CWnd* pane = GetParentPane(); pane && pane->GetSafeHwnd()) pane->SetFocus();
}

void CTickStockSimulate::OnDayButton() { ChooseState(0); }
void CTickStockSimulate::OnCloseButton() { ChooseState(1); }

// The host's stored state wins over m_state. The tick kind is set and its data requested before
// the base class handles the change, so the base already sees the right kind.
void CTickStockSimulate::OnSymbolChanged() {
    CTickModeData* data = GetHostModeData();
    if (data) {
        m_state = data->GetStockSimBtnState();
        SetChecks();
    }
    CStockKey* key = GetStockKey();
    if (key && data && (m_state == 0 || m_state == 1)) {
        m_tickKind = kStateKinds[m_state];
        m_rows.SetTradeKind(m_tickKind);
        key->UpdateTick(m_tickKind, 0, 0);
    }
    CTickTSWnd::OnSymbolChanged();
    if (GetSafeHwnd()) ShowPartsForSymbol();
}

// Not a pure query: when the kind has new ticks, it also calls UpdateTick for them before
// answering TRUE.
BOOL CTickStockSimulate::IsTradeTickUpdated(int kind) {
    CStockKey* key = GetStockKey();
    if (!key || !key->IsTickUpdated(kind)) return FALSE;
    key->UpdateTick(kind, 0, 0);
    return TRUE;
}

void CTickStockSimulate::LoadPictures() {
    const int style = PictureStyle(GetColorScheme());
    if (style < 0) return;
    if (m_dayButton && m_dayButton->GetSafeHwnd()) {
        m_dayButton->InitBitmap(kDayBitmap + static_cast<UINT>(style), CSize(44, 16), style);
        m_dayButton->Invalidate(FALSE);
    }
    if (m_closeButton && m_closeButton->GetSafeHwnd()) {
        m_closeButton->InitBitmap(kCloseBitmap + static_cast<UINT>(style), CSize(44, 16), style);
        m_closeButton->Invalidate(FALSE);
    }
}

void CTickStockSimulate::OnColorChanged() {
    // With a negative style the base class is not told of the colour change either.
    if (PictureStyle(GetColorScheme()) < 0) return;
    LoadPictures();
    CTickTSWnd::OnColorChanged();
}

// ---- painting ----

CString CTickStockSimulate::GetColumnTitle(int code) {
    switch (code) {
    case 47: return CStrUtil::LoadResourceString(39003);
    case 48: return CStrUtil::LoadResourceString(39026);
    case 49: return CStrUtil::LoadResourceString(39007);
    case 50: return CStrUtil::LoadResourceString(39008);
    case 51: return CStrUtil::LoadResourceString(39027);
    case 52: return CStrUtil::LoadResourceString(39006);
    case 99: return CStrUtil::LoadResourceString(39017);
    default: return CString();
    }
}

void CTickStockSimulate::DrawStocksOnlyMessage(CDC* pDC, const CRect& rect) {
    if (!pDC || !GetColorScheme() || rect.IsRectEmpty()) return;
    // Filled before the font is looked up, so without a font the old content is still wiped and
    // the area stays blank.
    pDC->FillSolidRect(&rect, SchemeColor(20));
    CTickModeData* data = GetHostModeData();
    CFontRef* font = data ? data->GetFont(0) : nullptr;
    if (!font) return;
    CFont* oldFont = pDC->SelectObject(font->GetFont());
    const COLORREF oldText = pDC->SetTextColor(SchemeColor(21));
    const int mode = pDC->SetBkMode(TRANSPARENT);
    CRect r = rect;
    pDC->DrawText(CStrUtil::LoadResourceString(kStrStocksOnly), &r, DT_CENTER | DT_NOPREFIX);
    pDC->SetBkMode(mode);
    pDC->SetTextColor(oldText);
    pDC->SelectObject(oldFont);
}

// Returns whether the symbol is a stock, so painting can branch on it. Visibility is compared
// first and ShowWindow called just on a difference, which matters because PaintList comes through
// here on its way to drawing.
BOOL CTickStockSimulate::ShowPartsForSymbol() {
    const BOOL stock = IsStock();
    CWnd* parts[] = {m_dayButton.get(), m_closeButton.get(), GetOrderButton()};
    for (CWnd* part : parts)
        if (part && part->GetSafeHwnd() && (part->IsWindowVisible() != FALSE) != (stock != FALSE))
            part->ShowWindow(stock ? SW_SHOW : SW_HIDE);
    // The scroll bar is only hidden here; nothing in this method shows it again for a stock.
    if (!stock && m_scroll && m_scroll->GetSafeHwnd() && m_scroll->IsWindowVisible()) m_scroll->ShowWindow(SW_HIDE);
    return stock;
}

void CTickStockSimulate::PaintList(CDC* pDC, const CRect& rect) {
    if (!pDC || !GetSafeHwnd()) return;
    if (ShowPartsForSymbol()) {
        SetChecks();
        CTickTSWnd::PaintList(pDC, rect);
        return;
    }
    // The message covers the whole client area instead of the list rectangle, since the button row
    // above is hidden too.
    CRect client;
    GetClientRect(&client);
    DrawStocksOnlyMessage(pDC, client);
}

// Draws background, list and then buttons, in that order, because the fill would cover anything
// drawn earlier. The buttons are separate child windows, so they are asked to print themselves
// into the given context.
void CTickStockSimulate::DrawToDC(CDC* pDC, int scale) {
    if (!pDC || !GetSafeHwnd() || !GetStockKey()) return;
    CRect client;
    GetClientRect(&client);
    if (!IsStock()) {
        DrawStocksOnlyMessage(pDC, client);
        return;
    }
    pDC->FillSolidRect(&client, SchemeColor(20));
    CTickTSWnd::DrawToDC(pDC, scale);
    for (CQVTwoStateBtn* button : {m_dayButton.get(), m_closeButton.get()}) {
        if (!button || !button->GetSafeHwnd()) continue;
        CRect r;
        button->GetWindowRect(&r);
        ScreenToClient(&r);
        // A button that has not been laid out yet still has its empty creation rectangle and is
        // skipped.
        if (r.IsRectEmpty()) continue;
        button->Printing(pDC);   // at its place in this window's client area
    }
}

// The bid/ask detail child's controls of the market statistics (the radio
// buttons without / with the up and down figures, the four market buttons),
// their commands and settings, and the data each symbol type asks for.
#include "panes/tick/bidask/tickbatablewnd.h"

#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "pages/modes/modedata.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"

#include <algorithm>

namespace {

// TickKindsOf asks for a queue only for these subtypes of symbol type 16; any other subtype of
// that type gets an empty list.
bool IsBAQueueSubType(int sub) { return sub == 2 || sub == 201 || sub == 203 || sub == 204 || sub == 205; }

// Tick kinds the quote library delivers out of sequence.
bool IsBANotSequenceKind(int kind) { return kind == 9 || kind == 29 || kind == 30 || kind == 31; }

} // namespace

// ---- rules ----

std::vector<int> CTickBATableWnd::TickKindsOf(int type, int subType, int hkQueueKind) {
    // A type without a case returns an empty list, so the loop in RequestData then asks for
    // nothing.
    switch (type) {
    case 1: return {TICK_PRICE_LEVELS};
    case 2: return {TICK_MARKET_STATS, 33, 34, 35, 36, 37};
    case 6:
    case 9:
    case 11: return {TICK_MARKET_STATS};
    case 12:
    case 27: return {TICK_BROKER_QUEUE};
    // The queue kind is not fixed here: the caller passes what ModifyHKTickID returned, and a
    // negative value is refused.
    case 16:
        if (IsBAQueueSubType(subType) && hkQueueKind >= 0) return {hkQueueKind};
        return {};
    default: return {};
    }
}

int CTickBATableWnd::InfoDataOf(int type) { return type == 12 ? 1 : type == 27 ? 5 : 0; }

// ---- data ----

void CTickBATableWnd::RequestData() {
    CStockKey* key = GetStockKey();
    if (!key) return;
    const int type = key->GetSymbolType();
    // 0 from InfoDataOf means that there is no info data to add for this type.
    if (const int info = InfoDataOf(type)) CStockKey::AddInfoData(info);
    for (int kind : TickKindsOf(type, key->GetSubType(), key->ModifyHKTickID(TICK_BROKER_QUEUE))) {
        if (IsBANotSequenceKind(kind))
            key->UpdateNotsequenceTick(kind);
        else
            key->UpdateTick(kind, 0, 0);
    }
}

// ---- controls ----

void CTickBATableWnd::LoadMarketBitmaps() {
    CColorSet* scheme = GetColorScheme();
    const int style = scheme ? scheme->GetStyle() : 0;
    for (size_t i = 0; i < m_btnMarket.size(); ++i) {
        if (!m_btnMarket[i].GetSafeHwnd()) continue;
        // Only the resource id uses the style clamped to 0, so a style of -1 loads the same id as
        // style 0, while InitBitmap still receives -1.
        m_btnMarket[i].InitBitmap(kMarketBitmaps[i] + static_cast<UINT>(std::max(style, 0)), CSize(32, 16), style);
        m_btnMarket[i].Invalidate(FALSE);
    }
}

void CTickBATableWnd::SetRadioFont() {
    CTickModeData* data = GetHostModeData();
    CFontRef* font = data ? data->GetFont(0) : nullptr;
    if (!font || !font->GetFont()) return;
    // WM_SETFONT does not hand over ownership. The radio buttons go on drawing with a handle that
    // belongs to the font object, so that font has to live as long as they use it.
    const WPARAM handle = reinterpret_cast<WPARAM>(font->GetFont()->GetSafeHandle());
    for (CButton* radio : {&m_btnNoUpDown, &m_btnWithUpDown}) {
        if (!radio->GetSafeHwnd()) continue;
        radio->SendMessage(WM_SETFONT, handle, TRUE);
        radio->Invalidate(FALSE);
    }
}

void CTickBATableWnd::LoadControlSettings() {
    LoadMarketChoice();
    CColorSet* scheme = GetColorScheme();
    // Without a colour set, or with a negative style, the checks stay as they are, although the
    // market choice has been loaded by then.
    if (!scheme || scheme->GetStyle() < 0) return;
    // Markets count from 1 and buttons from 0: m_nMarket 3 checks m_btnMarket[2].
    for (size_t i = 0; i < m_btnMarket.size(); ++i)
        if (m_btnMarket[i].GetSafeHwnd())
            m_btnMarket[i].SetCheck(static_cast<int>(i) + 1 == m_nMarket ? BST_CHECKED : BST_UNCHECKED);
    if (m_btnNoUpDown.GetSafeHwnd()) m_btnNoUpDown.SetCheck(m_bNoUpDown ? BST_CHECKED : BST_UNCHECKED);
    if (m_btnWithUpDown.GetSafeHwnd()) m_btnWithUpDown.SetCheck(m_bNoUpDown ? BST_UNCHECKED : BST_CHECKED);
}

void CTickBATableWnd::LayoutControls() {
    if (!GetSafeHwnd()) return;
    CClientDC dc(this);
    CRect area;
    GetClientRect(&area);
    area.DeflateRect(1, 1);
    PlaceMarketControls(&dc, area);
    PlaceMarketTitle(&dc, area);
}

HBRUSH CTickBATableWnd::OnCtlColor(CDC* pDC, CWnd*, UINT) {
    if (pDC) {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(SchemeColor(21));
    }
    // The brush stays owned by m_brBack; Windows does not delete a brush returned from this
    // message.
    return static_cast<HBRUSH>(m_brBack.GetSafeHandle());
}

void CTickBATableWnd::OnUpDownCommand(UINT) {
    // The state is read from the button, not from the command id, and a missing button counts as
    // FALSE.
    const BOOL value = m_btnNoUpDown.GetSafeHwnd() && m_btnNoUpDown.GetCheck() == BST_CHECKED;
    const BOOL changed = value != m_bNoUpDown;
    m_bNoUpDown = value;
    // The choice is stored even when it did not change; only the repaint depends on a change.
    if (CTickModeData* data = GetHostModeData()) data->SetNoUpDown(value ? 1 : 0);
    if (changed && GetSafeHwnd()) Invalidate(FALSE);
}

void CTickBATableWnd::OnMarketCommand(UINT id) {
    // An id below the first one wraps as unsigned and turns negative or 0 here: one below gives -1
    // + 1 = 0, which the range check rejects.
    const int market = static_cast<int>(id - kMarketFirstId) + 1;
    if (market < 1 || market > 4) return;
    const BOOL changed = market != m_nMarket;
    m_nMarket = market;
    for (size_t i = 0; i < m_btnMarket.size(); ++i)
        if (m_btnMarket[i].GetSafeHwnd())
            m_btnMarket[i].SetCheck(static_cast<int>(i) + 1 == market ? BST_CHECKED : BST_UNCHECKED);
    if (CTickModeData* data = GetHostModeData()) data->SetBAMarket(market);
    if (changed && GetSafeHwnd()) Invalidate(FALSE);
}

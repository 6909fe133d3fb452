// The tick pane title's symbol box: the mouse resting on the caption of the
// page's active pane brings up a symbol box in the caption's place (after the
// box's own delay), with the pane's symbol as its text; a symbol confirmed in
// it goes to the pane, its tabs, its link group and the page.
#include "panes/tick/pane/tickpanewnd.h"
#include "tickpanewnd_title.h"

#include "common/frame/framesymbolentry.h"
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/symbolbartheme.h"
#include "common/symbol/symboleditbar.h"
#include "dizi/fontref.h"
#include "kit/xtpcommandbarsdefs.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/paneframe.h"
#include "pages/view/paneservices.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/qvstock.h"
#include "win32/tooltip.h"

#include <algorithm>

namespace {

// Puts an edit toolbar in the place of the painted caption. EnsureTitleBox creates it when first
// needed, and PlaceTitleBox sizes it to the symbol text or the caption, whichever is wider.
// OnTitleBoxDue raises m_titleBoxShown, fills the box and has the pane laid out again;
// HideTitleBox undoes this for the gone message, for a click elsewhere and for a confirmed symbol.
// m_titleBoxShown and m_titleBoxRect describe the current state, so they have to change before
// ArrangeChildren runs.
constexpr UINT kMsgTitleBoxGone = 0x668;
constexpr int kTitleBoxFallbackWidth = 100;
constexpr DWORD kHorizontalDockLayout = 0x4A;   // LM_HORZ | LM_HORZDOCK | LM_COMMIT

COLORREF Color(CColorSet* scheme, int entry) { return scheme ? scheme->GetColor(entry) : RGB(255, 255, 255); }

} // namespace

// A pane outside any page view has no rival and counts as the active one.
BOOL CTickPaneWnd::IsActivePaneOfPage() {
    if (!GetPageView()) return TRUE;
    return GetActivePaneOfPage() == this;
}

// Returns null while the pane has no window or when the toolbar cannot be created, so callers must
// test the result. A box whose own window is gone is replaced by a new one.
CQVSymbolEditToolBar* CTickPaneWnd::EnsureTitleBox() {
    if (m_titleBox && m_titleBox->GetSafeHwnd()) return m_titleBox.get();
    if (!GetSafeHwnd()) return nullptr;
    auto box = std::make_unique<CQVSymbolEditToolBar>();
    if (!box->CreateToolBar(CQVSymbolEditToolBar::kStyle, this)) return nullptr;
    // The box is painted in the pane's colours (20 and 21).
    box->SetPaintManager(new CSymbolBarTheme);
    box->SetOwner(this);
    box->CreateSymbolCombo(kTitleBoxFallbackWidth);
    // The new box stays hidden until the hover message asks for it, and the member takes it over
    // only once it is fully set up.
    box->HideBar(TRUE);
    m_titleBox = std::move(box);
    return m_titleBox.get();
}

// The child test covers the windows inside the bar, and IsOwnWindow lets the box claim others that
// are not its children.
BOOL CTickPaneWnd::IsTitleBoxWindow(HWND hWnd) const {
    if (!m_titleBox || !m_titleBox->GetSafeHwnd() || !hWnd) return FALSE;
    return hWnd == m_titleBox->m_hWnd || ::IsChild(m_titleBox->m_hWnd, hWnd) ||
           m_titleBox->IsOwnWindow(CWnd::FromHandle(hWnd));
}

void CTickPaneWnd::UpdateTitleBox() {
    CQVSymbolEditToolBar* box = EnsureTitleBox();
    CTickModeData* data = GetTickModeData(1);
    if (!box || !data) return;
    CColorSet* scheme = GetColorSetOfWnd(this);
    box->SetSymbolText(data->GetSymbolID());
    box->SetBackColor(Color(scheme, 20));
    box->SetTextColor(Color(scheme, 21));
    if (CFontRef* font = data->GetLargerFont(0)) box->SetBarFont(font->GetFont());
}

void CTickPaneWnd::PlaceTitleBox() {
    CQVSymbolEditToolBar* box = EnsureTitleBox();
    if (!box) return;
    CTickModeData* data = GetTickModeData(1);
    int width = kTitleBoxFallbackWidth;
    if (data) {
        width = box->GetTextWidth(data->GetSymbolID());
        if (CFontRef* font = data->GetLargerFont(0)) {
            CClientDC dc(this);
            // The painted caption can be wider than the bare symbol, for instance "name(id)", and
            // the box must cover it.
            const CString caption =
                m_stockKey ? TickTitleCaption(m_stockKey, data->GetShowSymbolID()) : data->GetSymbolID();
            width = std::max(width, static_cast<int>(font->CalcTextSize(&dc, caption).cx));
        }
    }
    box->SetComboWidth(width);
    // The bar's own size around the box of that width, laid out on one row.
    const CSize size = box->CalcDockingLayout(32767, kHorizontalDockLayout);
    CRect client;
    GetClientRect(&client);
    m_titleBoxRect = CRect(client.left, client.top, client.left + std::max(width, static_cast<int>(size.cx)),
                           client.top + std::max(box->GetComboHeight(), static_cast<int>(size.cy)));
    box->MoveWindow(&m_titleBoxRect, TRUE);
    // Visibility follows the flag again after the move, so placing a hidden box does not bring it
    // up.
    ShowTitleBox(m_titleBoxShown);
}

// Changes only the window and leaves m_titleBoxShown to the callers. Without a box it does
// nothing, so hiding does not create one.
void CTickPaneWnd::ShowTitleBox(BOOL show) {
    if (!m_titleBox || !m_titleBox->GetSafeHwnd()) return;
    if (show) m_titleBox->ShowDelayed(FALSE, FALSE);
    else m_titleBox->HideBar(TRUE);
}

void CTickPaneWnd::HideTitleBox() {
    ShowTitleBox(FALSE);
    // The window is hidden in any case, but the new layout and repaint are needed only when the
    // box had taken the caption's place.
    if (!m_titleBoxShown) return;
    m_titleBoxShown = FALSE;
    m_titleBoxRect.SetRectEmpty();
    if (CTickModeData* data = GetTickModeData(1); data && GetSafeHwnd()) {
        CClientDC dc(this);
        ArrangeChildren(&dc, data->GetLayout());
    }
    Invalidate(FALSE);
}

LRESULT CTickPaneWnd::OnTitleBoxDue(WPARAM, LPARAM) {
    CTickModeData* data = GetTickModeData(1);
    // The mouse may have left the caption, or a menu may have opened, before this message arrives;
    // the box then stays away.
    if (!data || m_menuBusy || !m_titleHover) return TRUE;
    m_titleBoxShown = TRUE;
    UpdateTitleBox();
    CClientDC dc(this);
    ArrangeChildren(&dc, data->GetLayout());
    Invalidate(FALSE);
    ShowTitleBox(m_titleBoxShown);
    if (m_titleBox && m_titleBox->GetSafeHwnd()) m_titleBox->ShowDelayed(FALSE, TRUE);
    return TRUE;
}

LRESULT CTickPaneWnd::OnTitleBoxGone(WPARAM, LPARAM) {
    HideTitleBox();
    return TRUE;
}

void CTickPaneWnd::OnTitleBoxSymbol(NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 1;
    if (!m_titleBox) return;
    const CString text = m_titleBox->GetSymbolText();
    CString symbol;
    auto* main = dynamic_cast<IFrameSymbolEntry*>(GetMainFrame());
    if (text.IsEmpty()) return;
    if (main) {
        // Text that cannot be resolved returns before HideTitleBox, so the box stays open with
        // what was typed.
        if (!main->ResolveSymbolText(text, symbol) || symbol.IsEmpty()) return;
    } else {
        // Outside a main frame the text must be a symbol itself.
        int kind = 0;
        if (!LookUpSymbol(text, &kind)) return;
        symbol = text;
    }
    HideTitleBox();
    SetSymbol(symbol, FALSE, FALSE);
    if (CPaneFrame* frame = GetPaneFrame()) frame->RefreshTabNames();
    SyncSymbol(symbol);
    // The message carries a pointer into the local string, so it must be sent and not posted: the
    // buffer is gone once this method returns.
    if (CPageViewWnd* view = GetPageView()) view->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(symbol.GetString()), 0);
}

BOOL CTickPaneWnd::PreTranslateMessage(MSG* pMsg) {
    // Mouse moves reach the pane's own tool tip (TTM_RELAYEVENT).
    if (pMsg && pMsg->message == WM_MOUSEMOVE && m_tooltip && m_tooltip->GetSafeHwnd()) m_tooltip->RelayEvent(pMsg);
    // Releasing the button inside the box must not close it. The message is passed on to the base
    // class either way.
    if (pMsg && pMsg->message == WM_LBUTTONUP && !IsTitleBoxWindow(pMsg->hwnd)) HideTitleBox();
    return CPaneWnd::PreTranslateMessage(pMsg);
}

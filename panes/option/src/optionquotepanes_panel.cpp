// The option pane's quote panel: the call quote pane, the contract
// comparison window and the put quote pane below the rows, the splitter
// above them and the contracts they show.
#include "panes/option/optionpanewnd.h"

#include "dizi/fontref.h"
#include "pages/view/paneservices.h"
#include "panes/option/optionmodedata.h"

#include <algorithm>

namespace {

constexpr DWORD kPanelStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;

// Moves a panel window and lets the rectangle decide its visibility, so a layout branch hides a
// window just by leaving its rectangle empty. A window that was not created is skipped.
void Place(CWnd& wnd, const CRect& rect) {
    if (!wnd.GetSafeHwnd()) return;
    wnd.MoveWindow(&rect, TRUE);
    wnd.ShowWindow(rect.IsRectEmpty() ? SW_HIDE : SW_SHOW);
}

// Reads the window's own style bit, not that of its parents: a panel window inside a hidden pane
// still counts as shown here, which IsWindowVisible would deny.
bool Shown(CWnd& wnd) { return wnd.GetSafeHwnd() && (wnd.GetStyle() & WS_VISIBLE) != 0; }

} // namespace

// Creates the three windows with an empty rectangle, so they cover nothing until LayoutQuotePanel
// places them. The chain stops at the first failure and returns FALSE, leaving the later windows
// without a handle; that is why the other methods test the handles first.
BOOL COptionPaneWnd::CreateQuotePanel() {
    const CRect none(0, 0, 0, 0);
    return m_wndCallQuote.Create(nullptr, "", kPanelStyle, none, this, kCallQuoteId) &&
           m_wndPutQuote.Create(nullptr, "", kPanelStyle, none, this, kPutQuoteId) &&
           m_wndContract.Create(nullptr, "", kPanelStyle, none, this, kContractWndId);
}

// Readies the windows in a fixed order: their own setup, then mode and fonts, then the ready flag,
// then the contracts. With one window missing it does nothing and the flag is not set.
void COptionPaneWnd::InitQuotePanel() {
    if (!m_wndCallQuote.GetSafeHwnd() || !m_wndPutQuote.GetSafeHwnd() || !m_wndContract.GetSafeHwnd()) return;
    m_wndCallQuote.InitialUpdate();
    m_wndPutQuote.InitialUpdate();
    m_wndContract.InitPool();
    PassShowTypeToContractWnd();
    ApplyQuotePanelFonts();
    // Must precede the restore: when no usable contract is stored, that call falls back on
    // SendContractsToQuotePanel, which returns at once while the flag is FALSE.
    m_bQuotePanelReady = TRUE;
    RestoreQuotePanelContracts();
}

// The spread view's panel compares the call and the put it was given, as
// the calls-and-puts view does.
void COptionPaneWnd::PassShowTypeToContractWnd() { m_wndContract.SetMode(m_nShowType == 4 ? 1 : m_nShowType); }

// Passes a changed show type and changed fonts on to the windows. It neither lays them out nor
// sends contracts, and before InitQuotePanel has finished it does nothing, as that method applies
// the same two things itself.
void COptionPaneWnd::ApplyQuotePanelSettings() {
    if (!m_bQuotePanelReady) return;
    PassShowTypeToContractWnd();
    ApplyQuotePanelFonts();
}

void COptionPaneWnd::ApplyQuotePanelFonts() {
    COptionModeData* s = GetSettings();
    if (!s || !m_wndCallQuote.GetSafeHwnd() || !m_wndPutQuote.GetSafeHwnd() || !m_wndContract.GetSafeHwnd()) return;
    // The casts give both panes one pointer type, which the braced list needs.
    for (CCallQuotePaneWnd* pane : {static_cast<CCallQuotePaneWnd*>(&m_wndCallQuote),
                                    static_cast<CCallQuotePaneWnd*>(&m_wndPutQuote)}) {
        pane->SetPaneFont(s->GetFontSize(), s->GetTextFontFace(), s->GetDigitFontFace());
        pane->OnFontChanged();
    }
    // Either font may be missing; the contract window then gets a null font for that role.
    CFontRef* label = s->GetFont(2);
    CFontRef* value = s->GetFont(4);
    m_wndContract.SetFonts(label ? label->GetFont() : nullptr, value ? value->GetFont() : nullptr);
}

// Puts a band two pixels high in the middle of the client area. A client of 600 by 400 gives left
// 2, top 201, right 598, bottom 203. An empty client gives an empty rectangle, which
// LayoutQuotePanel takes as not yet placed and loads again.
CRect COptionPaneWnd::DefaultSplitterRect() const {
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return CRect();
    client.DeflateRect(2, 2);
    const int middle = client.top + client.Height() / 2;
    return CRect(client.left, middle + 1, client.right, middle + 3);
}

// A stored separator wins; without settings, or with an empty one stored, the default middle band
// is used.
void COptionPaneWnd::LoadSplitterRect() {
    COptionModeData* s = GetSettings();
    const CRect stored = s ? s->GetSeparator() : CRect();
    m_rcSplitter = stored.IsRectEmpty() ? DefaultSplitterRect() : stored;
}

// Divides the area between the grid above and the panel below. The area is both input and result:
// its bottom is cut back to the split, or left alone when the panel is hidden. A null area just
// refreshes m_bShowQuote.
void COptionPaneWnd::LayoutQuotePanel(CRect* area) {
    COptionModeData* s = GetSettings();
    m_bShowQuote = s && s->m_showQuote ? TRUE : FALSE;
    if (!area) return;
    CWnd* callPane = &m_wndCallQuote;
    CWnd* putPane = &m_wndPutQuote;
    // The spread view has no quote panel: its grid takes the whole body.
    if (!m_bShowQuote || m_nShowType == 4) {
        m_rcCallPanel.SetRectEmpty();
        m_rcContractPanel.SetRectEmpty();
        m_rcPutPanel.SetRectEmpty();
        for (CWnd* w : {callPane, putPane, static_cast<CWnd*>(&m_wndContract)})
            if (w->GetSafeHwnd()) w->ShowWindow(SW_HIDE);
        return;
    }
    if (m_rcSplitter.IsRectEmpty()) LoadSplitterRect();
    const CRect a = *area;
    // The split's share of the area comes from the splitter's place (loaded,
    // or moved by a drag); when the pane is resized the share is kept and
    // the splitter moves with it.
    const bool resized = m_nSplitAreaHeight > 0 && a.Height() != m_nSplitAreaHeight && m_dSplitRatio > 0;
    if (!resized)
        m_dSplitRatio = m_rcSplitter.top - a.top > 0 && a.Height() > 0
                            ? static_cast<double>(m_rcSplitter.top - a.top) / a.Height()
                            : 0.0;
    m_nSplitAreaHeight = a.Height();
    // The small addition keeps the cast from losing a pixel when the product falls just short of a
    // whole number: a split 29 pixels into a height of 100 multiplies back to 28.999..., which
    // would be cut to 28 and let the splitter creep upwards.
    int y = a.top + static_cast<int>(a.Height() * m_dSplitRatio + 1e-9);
    if (resized) m_rcSplitter = CRect(m_rcSplitter.left, y, m_rcSplitter.right, y + 2);
    const int h = m_gridCall.GetHeaderHeight();
    const int t = m_rcTitle.Height();
    if (y == a.top && a.top > 0) y = a.top + h + 4;
    // Leaves room for the grid header above and for the title height below. With an area from 40
    // to 440, a header of 20 and a title of 18, the split stays between 64 and 417.
    if (y > a.top) {
        if (y <= a.top + h + 4) y = a.top + h + 4;
        else if (y > a.bottom - t - 5) y = a.bottom - t - 5;
    }
    // The band stands where the split fell, in the gap above the panel, so
    // that the mouse finds it there.
    if (!m_bDragging) {
        const int left = m_rcSplitter.IsRectEmpty() ? a.left : m_rcSplitter.left;
        const int right = m_rcSplitter.IsRectEmpty() ? a.right : m_rcSplitter.right;
        m_rcSplitter = CRect(left, y, right, y + 2);
    }
    // Two pixels for the band and two of gap below it.
    const int top = y + 4;
    // Without room below the split, top and bottom coincide; the rectangles are then empty and
    // Place hides the windows.
    const int bottom = top >= a.bottom ? top : a.bottom;
    const int w = a.Width();
    m_rcCallPanel.SetRectEmpty();
    m_rcContractPanel.SetRectEmpty();
    m_rcPutPanel.SetRectEmpty();
    // One side shown: its pane takes two thirds and the contract window the rest. A width of 300
    // gives 0 to 200 and 202 to 300, while the other side's rectangle stays empty and its pane is
    // hidden.
    if (m_nShowType == 2 || m_nShowType == 3) {
        const int w2 = 2 * w / 3;
        CRect& side = m_nShowType == 2 ? m_rcCallPanel : m_rcPutPanel;
        side = CRect(a.left, top, a.left + w2, bottom);
        m_rcContractPanel = CRect(a.left + w2 + 2, top, a.right, bottom);
    } else {
        // Both sides shown: a width of 300 gives 0 to 100, 102 to 202 and 204 to 300. The last
        // column runs to the right edge and so absorbs the gaps and the remainder of the division.
        const int w3 = w / 3;
        m_rcCallPanel = CRect(a.left, top, a.left + w3, bottom);
        m_rcContractPanel = CRect(a.left + w3 + 2, top, a.left + 2 * w3 + 2, bottom);
        m_rcPutPanel = CRect(a.left + 2 * w3 + 4, top, a.right, bottom);
    }
    Place(m_wndCallQuote, m_rcCallPanel);
    Place(m_wndContract, m_rcContractPanel);
    Place(m_wndPutQuote, m_rcPutPanel);
    area->bottom = std::max(a.top, y);
}

// Decides whether a stored contract still belongs to the product shown. A filled list of visible
// IDs settles it alone; with an empty list the symbol's start is compared, ignoring case.
BOOL COptionPaneWnd::IsContractOfProduct(const CString& id) const {
    COptionModeData* s = GetSettings();
    if (id.IsEmpty() || !s) return FALSE;
    if (m_arrVisibleIDs.GetSize() > 0) {
        for (INT_PTR i = 0; i < m_arrVisibleIDs.GetSize(); ++i)
            if (m_arrVisibleIDs[i].CompareNoCase(id) == 0) return TRUE;
        return FALSE;
    }
    CString product;
    s->GetSymbol(product);
    // The part from the dot on is dropped, so a product "ABC.X" matches an id "abc123".
    const int dot = product.Find('.');
    if (dot >= 0) product = product.Left(dot);
    // An empty product has to be refused, because a prefix of length zero would match whatever id
    // comes in.
    return !product.IsEmpty() && id.Left(product.GetLength()).CompareNoCase(product) == 0;
}

// Sends a call and a put to the panes and the contract window. An empty id leaves the stored
// setting alone but is still sent, so a caller who wants the setting cleared must do that first,
// as OnMiddleCellClicked does.
void COptionPaneWnd::ShowContractsInQuotePanel(const CString& call, const CString& put) {
    COptionModeData* s = GetSettings();
    if (!s || !m_wndCallQuote.GetSafeHwnd() || !m_wndPutQuote.GetSafeHwnd() || !m_wndContract.GetSafeHwnd()) return;
    if (!call.IsEmpty()) s->SetCallProdID(call);
    if (!put.IsEmpty()) s->SetPutProdID(put);
    // Show type 2 leaves out the puts and show type 3 the calls; the other types send both sides.
    const bool calls = m_nShowType != 3;
    const bool puts = m_nShowType != 2;
    if (calls) {
        // The pane is given a character pointer, the contract window the address of the CString,
        // so the two arguments are not interchangeable. Both point at the caller's strings and
        // rely on SendMessage returning after the message is handled; a posted message could find
        // them gone.
        m_wndCallQuote.SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(call.GetString()), 0);
        m_wndContract.SendMessage(COptCallPutContractWnd::kMsgSetCallContract, reinterpret_cast<WPARAM>(&call),
                                  COptCallPutContractWnd::kMsgSetCallContract);
    }
    if (puts) {
        m_wndPutQuote.SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(put.GetString()), 0);
        m_wndContract.SendMessage(COptCallPutContractWnd::kMsgSetPutContract, reinterpret_cast<WPARAM>(&put),
                                  COptCallPutContractWnd::kMsgSetPutContract);
    }
}

// Chooses a default contract for the requested sides: the first real one in the row set. It is
// stored in the settings and sent to that side's pane and to the contract window.
void COptionPaneWnd::SendContractsToQuotePanel(BOOL calls, BOOL puts) {
    if (!m_bQuotePanelReady || !m_wndCallQuote.GetSafeHwnd() || !m_wndPutQuote.GetSafeHwnd() ||
        !m_wndContract.GetSafeHwnd())
        return;
    COptionModeData* s = GetSettings();
    for (const BOOL call : {TRUE, FALSE}) {
        if (!(call ? calls : puts) || !m_pRowSet) continue;
        CString id;
        // Placeholder rows carry a negative index and are passed over.
        for (COptContract* c : call ? m_pRowSet->arrCalls : m_pRowSet->arrPuts)
            if (c && c->nIndex >= 0) {
                id = c->szSymbolID;
                break;
            }
        // A side without a real contract keeps its stored setting and what its pane shows.
        if (id.IsEmpty()) continue;
        if (s) (call ? s->SetCallProdID(id) : s->SetPutProdID(id));
        CWnd& pane = call ? static_cast<CWnd&>(m_wndCallQuote) : static_cast<CWnd&>(m_wndPutQuote);
        pane.SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(id.GetString()), 0);
        const UINT message = call ? COptCallPutContractWnd::kMsgSetCallContract
                                  : COptCallPutContractWnd::kMsgSetPutContract;
        m_wndContract.SendMessage(message, reinterpret_cast<WPARAM>(&id), message);
    }
}

// Brings back the stored contracts. With neither side stored, both get a default; a stored id of
// the current product is sent as it is; one of another product is replaced by a default. If just
// one side is stored, the other is left untouched.
void COptionPaneWnd::RestoreQuotePanelContracts() {
    COptionModeData* s = GetSettings();
    const CString call = s ? s->GetCallProdID() : CString();
    const CString put = s ? s->GetPutProdID() : CString();
    if (!s || (call.IsEmpty() && put.IsEmpty())) {
        SendContractsToQuotePanel(TRUE, TRUE);
        return;
    }
    BOOL renewCalls = FALSE, renewPuts = FALSE;
    if (!call.IsEmpty()) {
        if (IsContractOfProduct(call)) {
            m_wndCallQuote.SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(call.GetString()), 0);
            m_wndContract.SendMessage(COptCallPutContractWnd::kMsgSetCallContract, reinterpret_cast<WPARAM>(&call),
                                      COptCallPutContractWnd::kMsgSetCallContract);
        } else {
            renewCalls = TRUE;
        }
    }
    if (!put.IsEmpty()) {
        if (IsContractOfProduct(put)) {
            m_wndPutQuote.SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(put.GetString()), 0);
            m_wndContract.SendMessage(COptCallPutContractWnd::kMsgSetPutContract, reinterpret_cast<WPARAM>(&put),
                                      COptCallPutContractWnd::kMsgSetPutContract);
        } else {
            renewPuts = TRUE;
        }
    }
    // Done last, and for the rejected sides alone, so that a valid stored contract is not
    // overwritten by the first row's.
    if (renewCalls || renewPuts) SendContractsToQuotePanel(renewCalls, renewPuts);
}

// Takes the contracts of the clicked row into the panel and stores them.
void COptionPaneWnd::OnMiddleCellClicked() {
    if (!m_bShowQuote || !m_pRowSet || m_pRowSet->GetRowCount() <= 0) return;
    // The hit row counts from the top visible row: with the top at 10 and a hit on 3, row 13 is
    // meant. A negative hit counts as the top row, and a hit below the end as the last row.
    const int row = std::min(GetTopRow() + std::max(0, m_nHitMiddleRow), m_pRowSet->GetRowCount() - 1);
    // One side shown: only its contract is taken (the other is stored empty).
    COptContract* call = m_nShowType == 3 ? nullptr : GetContract(row, TRUE);
    COptContract* put = m_nShowType == 2 ? nullptr : GetContract(row, FALSE);
    const CString callId = call && call->nIndex >= 0 ? CString(call->szSymbolID) : CString();
    const CString putId = put && put->nIndex >= 0 ? CString(put->szSymbolID) : CString();
    // With one side shown the page follows the click to that contract; with both shown there is no
    // single contract to follow, and the page is not told.
    if (m_nShowType == 2 && !callId.IsEmpty()) NotifyPageSymbol(callId, FALSE, TRUE, CString(), -1);
    if (m_nShowType == 3 && !putId.IsEmpty()) NotifyPageSymbol(putId, FALSE, TRUE, CString(), -1);
    if (COptionModeData* s = GetSettings()) {
        // Stored here even when empty, because ShowContractsInQuotePanel skips empty ids and would
        // leave the previous row's contract in the settings.
        s->SetCallProdID(callId);
        s->SetPutProdID(putId);
    }
    ShowContractsInQuotePanel(callId, putId);
    SetFocus();
}

// Repaints the shown windows at once: UpdateWindow does not wait for the next paint message from
// the queue.
void COptionPaneWnd::RefreshQuotePanel() {
    if (!m_bShowQuote) return;
    for (CWnd* pane : {static_cast<CWnd*>(&m_wndCallQuote), static_cast<CWnd*>(&m_wndPutQuote)})
        if (Shown(*pane)) {
            pane->SendMessage(0x60b, 0, 0);
            pane->UpdateWindow();
        }
    if (Shown(m_wndContract)) {
        m_wndContract.Invalidate(FALSE);
        m_wndContract.UpdateWindow();
    }
}

// Hidden windows are asked too, unlike in RefreshQuotePanel, so this does not depend on the panel
// being shown.
void COptionPaneWnd::RefreshQuotePanelData() {
    for (CWnd* w : {static_cast<CWnd*>(&m_wndContract), static_cast<CWnd*>(&m_wndCallQuote),
                    static_cast<CWnd*>(&m_wndPutQuote)})
        if (w->GetSafeHwnd()) w->SendMessage(kMsgPaneReloadQuote, 0, 0);
}

// Draws the panel into the caller's device context, with the shown windows at their places in the
// pane's client coordinates.
void COptionPaneWnd::DrawQuotePanelImage(CDC* dc) {
    if (!dc || !m_bShowQuote) return;
    auto drawAt = [&](CWnd& wnd, auto&& draw) {
        if (!Shown(wnd)) return;
        CRect r;
        wnd.GetWindowRect(&r);
        ScreenToClient(&r);
        if (r.IsRectEmpty()) return;
        // The windows draw from their own origin, so the viewport is moved to their corner. The
        // former origin is put back afterwards, or the offsets would add up from one window to the
        // next.
        const CPoint old = dc->OffsetViewportOrg(r.left, r.top);
        draw();
        dc->SetViewportOrg(old);
    };
    drawAt(m_wndCallQuote, [&] { m_wndCallQuote.DrawToDC(dc, 1); });
    drawAt(m_wndContract, [&] { m_wndContract.Draw(dc); });
    drawAt(m_wndPutQuote, [&] { m_wndPutQuote.DrawToDC(dc, 1); });
}

// ---- the splitter ----

void COptionPaneWnd::DrawSplitterTrack(CDC* dc) {
    if (!dc || m_rcSplitter.IsRectEmpty()) return;
    // A half-tone band XORed on: drawn twice it is gone. It crosses the
    // pane and every shown window below it, as a band drawn on the screen
    // would.
    static const WORD kHalftone[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    CBitmap pattern;
    CBrush brush;
    // If the pattern cannot be made, a grey brush stands in; XORed twice it vanishes just the
    // same.
    if (!pattern.CreateBitmap(8, 8, 1, 1, kHalftone) || !brush.CreatePatternBrush(&pattern))
        brush.CreateSolidBrush(RGB(128, 128, 128));
    auto invert = [&](CDC* target, const CRect& band) {
        // A monochrome pattern brush takes its two colours from the device context. Black leaves a
        // pixel as it is under XOR and white inverts it, so every other dot of the band is
        // inverted.
        const COLORREF oldText = target->SetTextColor(RGB(0, 0, 0));
        const COLORREF oldBack = target->SetBkColor(RGB(255, 255, 255));
        CBrush* old = target->SelectObject(&brush);
        target->PatBlt(band.left, band.top, band.Width(), band.Height(), PATINVERT);
        target->SelectObject(old);
        target->SetTextColor(oldText);
        target->SetBkColor(oldBack);
    };
    invert(dc, m_rcSplitter);
    CRect screenBand = m_rcSplitter;
    ClientToScreen(&screenBand);
    // The lambda receives itself as an argument so that it can descend into the children of
    // children.
    auto children = [&](HWND parent, auto&& self) -> void {
        for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (!::IsWindowVisible(child)) continue;
            CRect r;
            ::GetWindowRect(child, &r);
            CRect part;
            // A window clips its children, so one that misses the band is skipped together with
            // everything inside it.
            if (!part.IntersectRect(&r, &screenBand)) continue;
            CWnd* wnd = CWnd::FromHandle(child);
            {
                CClientDC childDC(wnd);
                wnd->ScreenToClient(&part);
                invert(&childDC, part);
            }
            self(child, self);
        }
    };
    children(m_hWnd, children);
}

// Moves the band to a mouse position given in client coordinates. A position outside the limits is
// ignored rather than clamped, so the band waits at its last valid place.
void COptionPaneWnd::DragSplitter(int y) {
    if (!m_bMouseDown || !m_bDragging) return;
    // Painting waits until the release lays the pane out, so the track
    // XORed on stays as drawn and drawing it again restores the band.
    m_bMenuOpen = TRUE;
    // The band may not rise over the month box, or above the top of the body when there is no such
    // box.
    int highest = m_rcBody.top + 2;
    if (m_cbMonth.GetSafeHwnd()) {
        CRect combo;
        m_cbMonth.GetWindowRect(&combo);
        ScreenToClient(&combo);
        if (combo.Height() > 0) highest = combo.bottom + 2;
    }
    const int lowest = m_rcContractPanel.bottom - m_rcSpotQuote.Height() - 2;
    if (y < highest || y > lowest) return;
    CClientDC dc(this);
    // Erase, move, draw: the first call must still see the old rectangle, or the old band would
    // stay on the screen. It also counts on the band being drawn already when the drag begins.
    DrawSplitterTrack(&dc);
    m_rcSplitter.top = y - 1;
    m_rcSplitter.bottom = y + 1;
    DrawSplitterTrack(&dc);
}

void COptionPaneWnd::UpdateSplitterCursor(int x, int y) {
    if (m_rcSplitter.IsRectEmpty()) return;
    // While dragging, the sizing cursor stays even off the band, since the mouse can run past the
    // limits where the band stops.
    const BOOL over = m_bDragging || m_rcSplitter.PtInRect(CPoint(x, y));
    ::SetCursor(::LoadCursor(nullptr, over ? IDC_SIZENS : IDC_ARROW));
}

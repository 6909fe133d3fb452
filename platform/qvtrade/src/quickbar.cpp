// The quick-trade bar's order panels: controls, account lists, symbol checks
// and the orders they complete.
#include "qvtrade/quickbar.h"

#include "qvstock/qvdefs.h"
#include "qvtrade/tradecolor.h"
#include "quote/vdapi.h"
#include "win32/gdi.h"
#include "win32/gdi_defs.h"

#include <algorithm>
#include <cstring>

// The three DYNCREATE classes can be created from their runtime class, which GetQTBarCtx3 hands
// out; the base carries type information only. Options are registered under the futures panel and
// share its methods.
IMPLEMENT_DYNAMIC(CQuickBarBase3, CWnd)
IMPLEMENT_DYNCREATE(CQuickBarStock3, CQuickBarBase3)
IMPLEMENT_DYNCREATE(CQuickBarFuture3, CQuickBarBase3)
IMPLEMENT_DYNCREATE(CQuickBarOption3, CQuickBarFuture3)

namespace {

// Texts of the panels.
enum : UINT {
    IDS_QTBAR_LOTS = 53160, IDS_QTBAR_CONTRACTS = 53161,
    IDS_QTBAR_CASH = 53162, IDS_QTBAR_MARGIN = 53163, IDS_QTBAR_SHORT = 53164,
    IDS_QTBAR_AUTO = 53165, IDS_QTBAR_OPEN = 53166, IDS_QTBAR_CLOSE = 53167,
    IDS_QTBAR_REFRESH = 53168, IDS_QTBAR_SIDE = 53169, IDS_QTBAR_NOACCOUNT = 53170,
};

CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// Font heights and the panel's widths of the font sizes 0-3; the controls
// are laid out for the middle width (449) and scaled to the others.
constexpr int kFontPx[4] = {20, 15, 12, 11};
constexpr int kPanelWidth[4] = {541, 449, 365, 285};

// An unknown font size falls back to 1, the middle one, which keeps every index into the two
// tables in bounds.
int FontIndex(int fontSize) { return fontSize < 0 || fontSize > 3 ? 1 : fontSize; }

// Widths at scale 100 of: account, symbol, kind, condition, quantity, unit,
// and the two buttons of the second row.
constexpr int kAccountW = 128, kSymbolW = 72, kKindW = 58, kCondW = 64, kQtyW = 46, kUnitW = 20, kButtonW = 44;
constexpr int kGap = 4;

// Multiplies before dividing, as 541 / 449 alone would be cut to 1. The account box of 128 becomes
// 154 at size 0 and 81 at size 3.
int Scaled(int w, int fontSize) { return w * kPanelWidth[FontIndex(fontSize)] / kPanelWidth[1]; }

} // namespace

// Enter is turned into a WM_COMMAND with kReturnKey as its notification code, which the panel's
// WindowProc answers with a request to the bar. The edit control never sees the key.
LRESULT CQuickBarSymbolEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == VK_RETURN) {
        if (CWnd* panel = GetParent()) panel->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), kReturnKey), 0);
        return 0;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

// A focused button would keep these keys to itself, so Escape, Home and Insert are handed to the
// bar, the parent of the panel. Without a bar they take the button's normal way.
LRESULT CQuickBarKeyButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && (wParam == VK_ESCAPE || wParam == VK_HOME || wParam == VK_INSERT)) {
        CWnd* panel = GetParent();
        if (CWnd* bar = panel ? panel->GetParent() : nullptr) {
            bar->SendMessage(WM_KEYDOWN, wParam, lParam);
            return 0;
        }
    }
    return CButton::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// The base panel

CQuickBarBase3::CQuickBarBase3() {
    // Starting values for the quantity buttons; WM_CREATE writes them onto the buttons, and
    // SetVolArray can replace them before or after that.
    for (UINT v : {1u, 2u, 3u, 5u, 10u, 15u, 20u, 50u}) m_presets.Add(v);
}

CQuickBarBase3::~CQuickBarBase3() {
    // Destroys the window while the member controls still exist; they are destructed only after
    // this body.
    if (GetSafeHwnd()) DestroyWindow();
}

// Refuses a parent without a window and a second creation. WM_CREATE runs inside Create, so the
// controls exist when this returns TRUE. The panel starts hidden and with no size; the caller has
// to size and show it.
BOOL CQuickBarBase3::CtxCreate(int ctxId, CWnd* pParent) {
    if (!pParent || !pParent->GetSafeHwnd() || GetSafeHwnd()) return FALSE;
    m_nCtxId = ctxId;
    return CWnd::Create(nullptr, "", WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParent, static_cast<UINT>(ctxId));
}

// Rebuilds the account list while keeping the customer's choice. The choice is remembered by
// account number and not by position, since the new list may be ordered differently.
void CQuickBarBase3::ReloadAccounts() {
    CString current;
    int sel = m_account.GetSafeHwnd() ? m_account.GetCurSel() : -1;
    // Has to be read before the list is cleared. If only the "no account" line was shown, sel is 0
    // with an empty list, and current stays empty.
    if (sel >= 0 && sel < static_cast<int>(m_accounts.size())) current = m_accounts[static_cast<size_t>(sel)].account;
    m_accounts.clear();
    if (m_account.GetSafeHwnd()) m_account.ResetContent();
    CDealMgr* mgr = DealMgr();
    CTradeServiceDat* ts = mgr ? mgr->GetTradeService() : nullptr;
    if (ts) {
        for (int i = 0; i < ts->GetAccCount(); ++i) {
            const AccInfo* a = ts->GetAccount(i);
            // Accounts of another kind are skipped in both lists alike: m_accounts and the combo
            // must keep the same order, because GetAccount uses the combo's index for both.
            if (!a || a->kind != AccountKind()) continue;
            // Stored as a copy, so the panel does not depend on the service's own list afterwards.
            m_accounts.push_back(*a);
            CString text;
            text.Format("%s %s", a->account.GetString(), a->text2.GetString());
            if (m_account.GetSafeHwnd()) m_account.AddString(text);
        }
    }
    if (!m_account.GetSafeHwnd()) return;
    if (m_accounts.empty()) {
        // Shown, never chosen: GetAccount stays FALSE.
        m_account.AddString(Text(IDS_QTBAR_NOACCOUNT));
        m_account.SetCurSel(0);
        return;
    }
    // If the earlier account is gone, the first one is chosen.
    int pick = 0;
    for (size_t i = 0; i < m_accounts.size(); ++i)
        if (m_accounts[i].account == current) pick = static_cast<int>(i);
    m_account.SetCurSel(pick);
}

// FALSE without a window or a real choice, and account is then left alone.
BOOL CQuickBarBase3::GetAccount(AccInfo& account) const {
    int sel = m_account.GetSafeHwnd() ? m_account.GetCurSel() : -1;
    if (sel < 0 || sel >= static_cast<int>(m_accounts.size())) return FALSE;
    account = m_accounts[static_cast<size_t>(sel)];
    return TRUE;
}

// Keeps the presets even before the buttons exist. WM_CREATE calls this with m_presets itself,
// just to label the new buttons.
void CQuickBarBase3::SetVolArray(const CUIntArray& presets) {
    m_presets.Copy(presets);
    for (size_t i = 0; i < m_presetButtons.size(); ++i) {
        CString t;
        // A button without a preset, or with a preset of 0, gets no text and is disabled.
        if (static_cast<INT_PTR>(i) < m_presets.GetSize() && m_presets[static_cast<INT_PTR>(i)] > 0)
            t.Format("%u", m_presets[static_cast<INT_PTR>(i)]);
        m_presetButtons[i]->SetWindowText(t);
        m_presetButtons[i]->EnableWindow(!t.IsEmpty());
    }
}

BOOL CQuickBarBase3::SelectPreset(int digit) {
    // Keys 1-8 take the presets in order; 0 and 9 have none.
    const int at = digit - 1;
    // With the starting presets digit 4 takes entry 3, a quantity of 5. Digit 0 gives -1 and is
    // refused, as is a preset of 0. FALSE leaves the quantity as it was.
    if (at < 0 || at >= m_presets.GetSize() || at >= kPresetCount || m_presets[at] == 0) return FALSE;
    SetQuantity(m_presets[at]);
    return TRUE;
}

// Returns 0 for anything that is no usable quantity: an empty box, a character other than a digit,
// or more than 6 characters. The largest result is therefore 999999, which fits an int.
long long CQuickBarBase3::GetQuantity() const {
    if (!m_qty.GetSafeHwnd()) return 0;
    CString text;
    m_qty.GetWindowText(text);
    text.Trim();
    if (text.IsEmpty() || text.GetLength() > 6) return 0;
    long long v = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        // ES_NUMBER filters typing only; pasted text can still hold other characters.
        if (text[i] < '0' || text[i] > '9') return 0;
        v = v * 10 + (text[i] - '0');
    }
    return v;
}

// Zero and negative quantities clear the box, which GetQuantity reads back as 0.
void CQuickBarBase3::SetQuantity(long long qty) {
    CString text;
    if (qty > 0) text.Format("%lld", qty);
    if (m_qty.GetSafeHwnd()) m_qty.SetWindowText(text);
}

// The condition is kept as the entry's item data, so the order of the entries doesn't matter.
// Without a window or a selection the answer is ROD.
char CQuickBarBase3::SelectedCond() const {
    const int sel = m_cond.GetSafeHwnd() ? m_cond.GetCurSel() : -1;
    return sel < 0 ? VT_COND_ROD : static_cast<char>(m_cond.GetItemData(sel));
}

// A condition that is not in the list leaves the selection as it is. Selecting from code sends no
// notification, so the bar gets no request.
void CQuickBarBase3::SelectCond(char cond) {
    for (int i = 0; m_cond.GetSafeHwnd() && i < m_cond.GetCount(); ++i)
        if (static_cast<char>(m_cond.GetItemData(i)) == cond) m_cond.SetCurSel(i);
}

// The item data means different things per panel: a trade type for stocks, an offset for futures
// and options. Each panel's FillKinds decides, and fallback must be of the same sort.
int CQuickBarBase3::SelectedKind(int fallback) const {
    const int sel = m_kind.GetSafeHwnd() ? m_kind.GetCurSel() : -1;
    return sel < 0 ? fallback : static_cast<int>(m_kind.GetItemData(sel));
}

void CQuickBarBase3::SelectKind(int value) {
    for (int i = 0; m_kind.GetSafeHwnd() && i < m_kind.GetCount(); ++i)
        if (static_cast<int>(m_kind.GetItemData(i)) == value) m_kind.SetCurSel(i);
}

// m_strSymbol keeps the full quote id and is what FillOrder orders; the box shows only the part
// before the first dot. Text typed into the box therefore changes the order only after the symbol
// has been checked and shown through here.
void CQuickBarBase3::ShowSymbol(const CString& symbol) {
    m_strSymbol = symbol;
    if (m_symbol.GetSafeHwnd()) {
        // The exchange code is what the customer types; the quote id stays behind.
        CString shown = symbol;
        const int dot = shown.Find('.');
        if (dot > 0) shown = shown.Left(dot);
        m_symbol.SetWindowText(shown);
    }
}

// With m_strSymbol empty, FillOrder refuses until a new symbol is shown.
void CQuickBarBase3::ClearBar() {
    m_strSymbol.Empty();
    if (m_symbol.GetSafeHwnd()) m_symbol.SetWindowText("");
}

// Turns typed text into a quote id and a deal kind. It completes the id, reads the symbol's
// record, sorts its kind and makes sure a trade id exists. symbol and deal are written only at the
// end, so FALSE leaves both alone.
BOOL CQuickBarBase3::CheckSymbol(CString& symbol, int& deal) const {
    CString s = symbol;
    s.Trim();
    s.MakeUpper();
    if (s.IsEmpty() || s.GetLength() > 19) return FALSE;
    // Text without a market suffix is looked up to find its quote id; text with a dot is taken as
    // a quote id already.
    if (s.Find('.') < 0) {
        char quoteId[32] = {};
        if (!VDGetTarvelID(-1, s, quoteId) || !quoteId[0]) return FALSE;
        s = quoteId;
    }
    void* records = nullptr;
    int count = 0;
    if (!VDGetBaseAttrs(s, &records, &count, 0) || count < 1 || !records) {
        VDFree(records);
        return FALSE;
    }
    const QVBaseAttr& a = *static_cast<const QVBaseAttr*>(records);
    // Kind and id are copied out before VDFree, since a points into the freed records. The id
    // field may fill its whole size without a terminator, hence the bounded length.
    const int kind = a.symbolType, sub = a.subType;
    CString id(a.info.id, static_cast<int>(strnlen(a.info.id, sizeof a.info.id)));
    VDFree(records);
    id.Trim();
    // Symbol kind to deal kind: stocks, futures (spreads are not ordered
    // here), options; everything else is not for this bar.
    const int d = kind == 1 ? VT_DEAL_STOCK : kind == 6 ? (sub == 1 ? VT_DEAL_FUTURE_COMBO : VT_DEAL_FUTURE)
                  : kind == 9 ? VT_DEAL_OPTION : 99;
    // Kind 6 with subtype 1 becomes VT_DEAL_FUTURE_COMBO and stops here, together with the 99
    // given to every other kind.
    if (d != VT_DEAL_STOCK && d != VT_DEAL_FUTURE && d != VT_DEAL_OPTION) return FALSE;
    // A symbol that has quotes but no trade id can't be ordered. FillOrder does the same lookup,
    // so refusing it here tells the customer earlier.
    char tradeId[32] = {};
    if (id.IsEmpty() || !VDGetTradeID(id, tradeId, sizeof tradeId) || !tradeId[0]) return FALSE;
    symbol = id;
    deal = d;
    return TRUE;
}

// Checks what is in the box now, without changing m_strSymbol. deal is the kind of the symbol
// found, which may differ from this panel's own GetDeal, so the caller has to compare them.
BOOL CQuickBarBase3::GetSymbol(CString& symbol, int& deal) const {
    if (!m_symbol.GetSafeHwnd()) return FALSE;
    CString text;
    m_symbol.GetWindowText(text);
    int d = GetDeal();
    if (!CheckSymbol(text, d)) return FALSE;
    symbol = text;
    deal = d;
    return TRUE;
}

// Takes over only values that make sense here; others leave the panel's present input. vol is in
// the unit of the box, lots or contracts, and not in shares.
void CQuickBarBase3::SetLastInputs(const QTBarLastInputs& in) {
    if (in.vol > 0) SetQuantity(in.vol);
    if (in.cond == VT_COND_ROD || in.cond == VT_COND_IOC || in.cond == VT_COND_FOK) SelectCond(static_cast<char>(in.cond));
}

// Fields without a valid input keep what out already held, so out should come in with sensible
// values.
void CQuickBarBase3::GetLastInputs(QTBarLastInputs& out) const {
    const long long q = GetQuantity();
    if (q > 0) out.vol = static_cast<int>(q);
    if (m_cond.GetSafeHwnd() && m_cond.GetCurSel() >= 0) out.cond = SelectedCond();
}

void CQuickBarBase3::InitBar() { ReloadAccounts(); }

// The accounts are read again either way; with a flag of 0 the symbol is cleared as well.
void CQuickBarBase3::NotifyLogin(const void*, int flag, int) {
    ReloadAccounts();
    if (!flag) ClearBar();
}

// Fills the part common to all panels. All checks come before the first write, so a FALSE from
// here leaves order untouched. Side, price type and price are not set; they must come from the
// caller. The panels call this first and then set what is their own.
BOOL CQuickBarBase3::FillOrder(COrder& order) {
    AccInfo acc;
    if (!GetAccount(acc) || m_strSymbol.IsEmpty()) return FALSE;
    char tradeId[32] = {};
    if (!VDGetTradeID(m_strSymbol, tradeId, sizeof tradeId) || !tradeId[0]) return FALSE;
    const long long qty = GetQuantity();
    if (qty <= 0) return FALSE;
    CDealMgr* mgr = DealMgr();
    // Without a deal manager the order gets an empty service id.
    order.TSID = mgr ? mgr->GetActServiceTSID() : CString();
    order.Account = acc.account;
    order.AccountText2 = acc.text2;
    order.AccountText3 = acc.text3;
    order.UID = acc.uid;
    order.ID = tradeId;
    order.StockID = m_strSymbol;
    order.DealType = GetDeal();
    order.Cond = SelectedCond();
    order.OT = VT_OT_ORDINARY;
    // The quantity is whole lots (stocks) or contracts, as typed: an integer
    // all the way to the order.
    order.TT = VT_TT_CASH;
    order.Vol = static_cast<std::int64_t>(qty);
    return TRUE;
}

// At the middle size the controls take 388, the seven gaps 28 and the frame 12: 428 of the 449
// available. Widening a control beyond the remaining 21 stops the build.
int CQuickBarBase3::GetShowReportWidth(int fontSize) const {
    // The first row and the window's frame fit the middle width.
    static_assert(kAccountW + kSymbolW + kKindW + kCondW + kQtyW + kUnitW + 7 * kGap + 12 <= kPanelWidth[1]);
    return kPanelWidth[FontIndex(fontSize)];
}

void CQuickBarBase3::ChangeFontAndShowHide(int sideBar, int fontSize) {
    // Stored before the window test, so a panel that has no window yet is laid out in this size
    // later.
    m_nFontSize = FontIndex(fontSize);
    if (m_side.GetSafeHwnd()) m_side.SetCheck(sideBar ? BST_CHECKED : BST_UNCHECKED);
    if (!GetSafeHwnd()) return;
    LOGFONT lf {};
    // Face and weight come from the parent's font, or from the system's GUI font if it has none;
    // only the height is replaced.
    CFont* base = GetParent() ? GetParent()->GetFont() : nullptr;
    if (!base || !base->GetLogFont(&lf)) {
        if (auto* f = static_cast<CFont*>(CGdiObject::FromHandle(::GetStockObject(DEFAULT_GUI_FONT)))) f->GetLogFont(&lf);
    }
    // A negative height asks for the height of the characters; a positive one would include the
    // internal leading.
    lf.lfHeight = -kFontPx[m_nFontSize];
    // The CFont must be empty before a new font can be created in it.
    m_font.DeleteObject();
    if (m_font.CreateFontIndirect(&lf)) SendMessageToDescendants(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), TRUE);
    // Comes after the new font, because Layout measures the texts with m_font.
    Layout();
    Invalidate();
}

namespace {

// The width a text takes in a DC.
int TextWidth(CDC& dc, const CString& text) { return text.IsEmpty() ? 0 : static_cast<int>(dc.GetTextExtent(text).cx); }

// The width a drop-list combo needs to show its longest entry whole: the
// entry, the field's own margins and the combo's frame and drop button (the
// part of its width that is not the selection field).
int ComboNeed(CDC& dc, CComboBox& combo, int width) {
    // The panel's font has to be selected into dc already, or the widths are those of another
    // font.
    int longest = 0;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString entry;
        combo.GetLBText(i, entry);
        longest = std::max(longest, TextWidth(dc, entry));
    }
    // An estimate for the frame and the drop button, used when the combo can't tell its own
    // layout.
    int chrome = GetSystemMetrics(SM_CXVSCROLL) + 6;
    COMBOBOXINFO info;
    // Holds only if the combo is already `width` wide. At a width of 128 with a selection field of
    // 105, the frame and button take 23.
    if (combo.GetComboBoxInfo(&info) && info.rcItem.right > info.rcItem.left)
        chrome = std::clamp(width - static_cast<int>(info.rcItem.right - info.rcItem.left), 4, width);
    return longest + chrome + 4;
}

} // namespace

// Places the controls in two rows. It first measures what each control needs, then tries to fit
// all six into the first row, and moves quantity and unit down if they don't fit. Before WM_CREATE
// has made the account box there is nothing to place.
void CQuickBarBase3::Layout() {
    if (!GetSafeHwnd() || !m_account.GetSafeHwnd()) return;
    CRect rc;
    GetClientRect(&rc);
    const int fs = m_nFontSize;
    // Two rows, kept together in the middle of the panel's height.
    const int h = kFontPx[fs] + 9;
    // At font size 1 a row is 15 + 9 = 24 high and both rows with their gap take 54. In a panel 80
    // high they start at 13 and 43; a lower panel starts at 2 at the least.
    const int y1 = std::max(2, (static_cast<int>(rc.Height()) - (2 * h + 6)) / 2), y2 = y1 + h + 6;
    auto w = [fs](int v) { return Scaled(v, fs); };
    // Each control gets at least the room its text needs at the panel's font
    // (the widths scale with the panel, the font less so): the combos their
    // longest entry, the symbol box four characters, the quantity three digits.
    CClientDC dc(this);
    CFont* font = m_font.GetSafeHandle() ? &m_font : GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    enum { kAcc, kSym, kKind, kCond, kQty, kUnit, kCount };
    CWnd* ctl[kCount] = {&m_account, &m_symbol, &m_kind, &m_cond, &m_qty, &m_unit};
    int pref[kCount] = {w(kAccountW), w(kSymbolW), w(kKindW), w(kCondW), w(kQtyW), w(kUnitW)};
    CString unit;
    m_unit.GetWindowText(unit);
    const int edge = 2 * GetSystemMetrics(SM_CXEDGE) + 6;
    int need[kCount] = {0, TextWidth(dc, "8888") + edge, 0, 0, TextWidth(dc, "888") + edge, TextWidth(dc, unit) + 2};
    // The combos are moved to their preferred width first, since ComboNeed works out the frame
    // from the real width. Their height includes the open list, 200 for accounts and 120 for the
    // others.
    for (int i : {kAcc, kKind, kCond}) {
        ctl[i]->MoveWindow(0, y1, pref[i], h + (i == kAcc ? 200 : 120), FALSE);
        need[i] = ComboNeed(dc, *static_cast<CComboBox*>(ctl[i]), pref[i]);
    }
    // Both buttons share the width of the longer label.
    const int bw = std::max(w(kButtonW), std::max(TextWidth(dc, Text(IDS_QTBAR_REFRESH)), TextWidth(dc, Text(IDS_QTBAR_SIDE))) + 6);
    int presetNeed = 0;
    for (INT_PTR i = 0; i < m_presets.GetSize(); ++i) {
        CString t;
        t.Format("%u", m_presets[i]);
        presetNeed = std::max(presetNeed, TextWidth(dc, t) + 6);
    }
    // All measuring is finished here; the rest is arithmetic, so the DC gets its old font back.
    if (old) dc.SelectObject(old);
    int width[kCount];
    for (int i = 0; i < kCount; ++i) width[i] = std::max(pref[i], need[i]);
    const int room = std::max(0, static_cast<int>(rc.Width()) - 2 * kGap);
    // Shrinks the first `n` controls towards what they need until they and
    // their gaps fit `avail`, taking from the symbol box first.
    auto fit = [&](int n, int gaps, int avail) {
        int total = gaps;
        for (int i = 0; i < n; ++i) total += width[i];
        for (int i : {kSym, kQty, kAcc, kKind, kCond, kUnit}) {
            if (i >= n || total <= avail) continue;
            // A control gives no more than it can spare and no more than is still missing. At a
            // total of 460 for 440, a symbol box with 30 to spare gives 20, and the others keep
            // their widths.
            const int give = std::min(width[i] - need[i], total - avail);
            if (give > 0) width[i] -= give, total -= give;
        }
        return total <= avail;
    };
    // The quantity and its unit end the first row while it has room for
    // them; otherwise they open the second row, before the presets.
    const bool qtyFirst = fit(kCount, 4 * kGap + 2, room);
    // One row has four gaps of 4 and one of 2 between quantity and unit, which belong together.
    if (!qtyFirst) {
        // The failed attempt has already narrowed the widths, so they are set back before the
        // shorter row is fitted.
        for (int i = 0; i < kCount; ++i) width[i] = std::max(pref[i], need[i]);
        // kQty serves as a count here: the four controls before the quantity, with three gaps. If
        // even they don't fit, they keep the widths their texts need.
        fit(kQty, 3 * kGap, room);
    }
    int x = kGap;
    for (int i = 0; i < (qtyFirst ? kCount : kQty); ++i) {
        // The heights of the combos again include their open lists.
        ctl[i]->MoveWindow(x, y1, width[i], i == kAcc ? h + 200 : i == kKind || i == kCond ? h + 120 : h);
        x += width[i] + (i == kQty ? 2 : kGap);
    }
    int left = kGap;
    if (!qtyFirst) {
        m_qty.MoveWindow(left, y2, width[kQty], h);
        left += width[kQty] + 2;
        m_unit.MoveWindow(left, y2, width[kUnit], h);
        left += width[kUnit] + kGap;
    }
    // Second row: the presets, then refresh and the side-panel switch at the right.
    const int right = std::max(kGap, static_cast<int>(rc.Width()) - kGap);
    m_side.MoveWindow(right - bw, y2, bw, h);
    m_refresh.MoveWindow(right - 2 * bw - 2, y2, bw, h);
    const int n = static_cast<int>(m_presetButtons.size());
    // What lies between the left part of the row and the refresh button, shared out evenly among
    // the presets.
    const int space = right - 2 * bw - 4 - kGap - left;
    // pw includes the gap of 2 after each button. The longest number sets the minimum, and max(1,
    // n) avoids a division by zero when there are no buttons.
    const int pw = std::max(presetNeed + 2, space / std::max(1, n));
    for (int i = 0; i < n; ++i) m_presetButtons[static_cast<size_t>(i)]->MoveWindow(left + i * pw, y2, pw - 2, h);
}

// Builds the controls, paints the background and turns the controls' notifications into messages
// to the bar, the panel's parent. The panel itself sends no orders and reads no order lists.
LRESULT CQuickBarBase3::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        if (CWnd::WindowProc(message, wParam, lParam) == -1) return -1;
        // Each control gets the id by which WM_COMMAND below recognises it, and the order of
        // creation is the tab order. A failure returns -1, which makes Windows drop the window and
        // CtxCreate return FALSE.
        if (!m_account.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, CRect(0, 0, 0, 0), this, kAccountId) ||
            !m_symbol.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_UPPERCASE, CRect(0, 0, 0, 0), this, kSymbolId) ||
            !m_kind.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, CRect(0, 0, 0, 0), this, kKindId) ||
            !m_cond.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, CRect(0, 0, 0, 0), this, kCondId) ||
            !m_qty.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_RIGHT, CRect(0, 0, 0, 0), this, kQtyId) ||
            !m_unit.Create(Text(UnitString()), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, CRect(0, 0, 0, 0), this, kUnitId) ||
            !m_refresh.Create(Text(IDS_QTBAR_REFRESH), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this, kRefreshId) ||
            !m_side.Create(Text(IDS_QTBAR_SIDE), WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | BS_PUSHLIKE, CRect(0, 0, 0, 0), this, kSideId))
            return -1;
        for (int i = 0; i < kPresetCount; ++i) {
            // Held by pointer because a window object must keep its address while attached, even
            // when the vector grows. The ids run on from kPresetFirst, so WM_COMMAND can work out
            // the number from the id.
            auto b = std::make_unique<CQuickBarKeyButton>();
            if (!b->Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this, kPresetFirst + i))
                return -1;
            m_presetButtons.push_back(std::move(b));
        }
        for (char c : {VT_COND_ROD, VT_COND_IOC, VT_COND_FOK}) {
            const char* name = c == VT_COND_ROD ? "ROD" : c == VT_COND_IOC ? "IOC" : "FOK";
            // The item data is what SelectedCond returns; the text is for display only.
            m_cond.SetItemData(m_cond.AddString(name), static_cast<DWORD_PTR>(c));
        }
        m_cond.SetCurSel(0);
        // FillKinds and UnitString are the derived panel's versions: the object is complete by the
        // time its window is created.
        FillKinds();
        // The preset buttons must exist by now, or they would stay without labels.
        SetVolArray(m_presets);
        SetQuantity(1);
        return 0;
    }
    case WM_SIZE:
        Layout();
        break;
    case WM_ERASEBKGND: {
        CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        CRect rc;
        GetClientRect(&rc);
        dc->FillSolidRect(&rc, GetColor(VTC_PANEL_BK));
        // Tells Windows that the background is done. WS_CLIPCHILDREN keeps the fill off the
        // controls.
        return 1;
    }
    case WM_COMMAND: {
        // Requests to the bar carry a number: 0 for a symbol confirmed with Enter, 1 for a changed
        // kind or condition, 2 for reading the orders again.
        const UINT id = LOWORD(wParam), code = HIWORD(wParam);
        CWnd* bar = GetParent();
        if (!bar) break;
        if (id == kSymbolId && code == CQuickBarSymbolEdit::kReturnKey) {
            bar->SendMessage(WM_QTBAR_REQUEST, 0, 0);
            return 0;
        }
        if (id >= kPresetFirst && id < kPresetFirst + kPresetCount && code == BN_CLICKED) {
            // The first button has id kPresetFirst and stands for digit 1, as with the keys.
            SelectPreset(static_cast<int>(id - kPresetFirst) + 1);
            // The click put the focus on the button; the bar is asked to move it on.
            bar->SendMessage(WM_QTBAR_FOCUS);
            return 0;
        }
        if (id == kRefreshId && code == BN_CLICKED) {
            bar->SendMessage(WM_QTBAR_REQUEST, 2, 0);
            return 0;
        }
        if (id == kSideId && code == BN_CLICKED) {
            // The button toggles its own check mark, so the bar only needs to hear of the click.
            // ChangeFontAndShowHide sets the mark again from the bar's state.
            bar->SendMessage(WM_QTBAR_SIDEPANEL);
            return 0;
        }
        // Sent only when the user has settled on an entry. ReloadAccounts selects from code, which
        // sends nothing, so a reload can't set off another request.
        if ((id == kAccountId || id == kKindId || id == kCondId) && code == CBN_SELENDOK) {
            // Another account has other orders: the window reads them again.
            if (id == kAccountId) bar->SendMessage(WM_QTBAR_REQUEST, 2, 0);
            else bar->SendMessage(WM_QTBAR_REQUEST, 1, 0);
            return 0;
        }
        break;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Stocks

void CQuickBarStock3::FillKinds() {
    // The trade type goes into the item data, where SelectedKind and SelectKind look for it. Cash
    // comes first and is thereby the default.
    const std::pair<int, UINT> kinds[] = {{VT_TT_CASH, IDS_QTBAR_CASH}, {VT_TT_MARGIN, IDS_QTBAR_MARGIN}, {VT_TT_SHORT, IDS_QTBAR_SHORT}};
    for (const auto& [tt, text] : kinds) m_kind.SetItemData(m_kind.AddString(Text(text)), static_cast<DWORD_PTR>(tt));
    m_kind.SetCurSel(0);
}

UINT CQuickBarStock3::UnitString() const { return IDS_QTBAR_LOTS; }

// The base sets account, symbol and the quantity in lots; this adds the trade type and converts
// the quantity.
BOOL CQuickBarStock3::FillOrder(COrder& order) {
    if (!CQuickBarBase3::FillOrder(order)) return FALSE;
    order.TT = SelectedKind(VT_TT_CASH);
    // With a unit of 1000, 3 lots become 3000 shares, the unit in which CheckOrder tests Vol. Deal
    // kind and trade type are already set when the order is asked for its unit.
    order.Vol *= order.GetVolUnit();  // lots to shares
    return order.Vol > 0;
}

void CQuickBarStock3::SetLastInputs(const QTBarLastInputs& in) {
    CQuickBarBase3::SetLastInputs(in);
    // Only the three types this panel offers are taken over; any other, such as odd lots, leaves
    // the choice as it is.
    if (in.tt == VT_TT_CASH || in.tt == VT_TT_MARGIN || in.tt == VT_TT_SHORT) SelectKind(in.tt);
}

void CQuickBarStock3::GetLastInputs(QTBarLastInputs& out) const {
    CQuickBarBase3::GetLastInputs(out);
    if (m_kind.GetSafeHwnd() && m_kind.GetCurSel() >= 0) out.tt = SelectedKind(out.tt);
}

// ---------------------------------------------------------------------------
// Futures and options

void CQuickBarFuture3::FillKinds() {
    // The item data is an offset here, not a trade type as in the stock panel. Automatic comes
    // first and is the default.
    const std::pair<int, UINT> kinds[] = {{VT_OFFSET_AUTO, IDS_QTBAR_AUTO}, {VT_OFFSET_OPEN, IDS_QTBAR_OPEN}, {VT_OFFSET_CLOSE, IDS_QTBAR_CLOSE}};
    for (const auto& [offset, text] : kinds) m_kind.SetItemData(m_kind.AddString(Text(text)), static_cast<DWORD_PTR>(offset));
    m_kind.SetCurSel(0);
}

UINT CQuickBarFuture3::UnitString() const { return IDS_QTBAR_CONTRACTS; }

// The quantity stays as the base set it, because it is already in contracts.
BOOL CQuickBarFuture3::FillOrder(COrder& order) {
    if (!CQuickBarBase3::FillOrder(order)) return FALSE;
    // The options panel inherits this method, so GetDeal has to tell the two apart.
    order.TT = GetDeal() == VT_DEAL_OPTION ? VT_TT_OPTION : VT_TT_FUTURE;
    order.Offset = SelectedKind(VT_OFFSET_AUTO);
    return TRUE;
}

void CQuickBarFuture3::SetLastInputs(const QTBarLastInputs& in) {
    CQuickBarBase3::SetLastInputs(in);
    // The same list as in FillKinds; a day-trade offset is not offered and leaves the choice
    // unchanged.
    if (in.offset == VT_OFFSET_AUTO || in.offset == VT_OFFSET_OPEN || in.offset == VT_OFFSET_CLOSE) SelectKind(in.offset);
}

void CQuickBarFuture3::GetLastInputs(QTBarLastInputs& out) const {
    CQuickBarBase3::GetLastInputs(out);
    // Without a selection out.offset keeps the value it came in with.
    if (m_kind.GetSafeHwnd() && m_kind.GetCurSel() >= 0) out.offset = SelectedKind(out.offset);
}

// ---------------------------------------------------------------------------

QTBarCtx3* QTBarCtxHelper::GetQTBarCtx3(int deal, int ctxId) {
    // Only plain stocks, futures and options have a panel. Spreads, overseas and emerging stocks
    // give null, which the caller must expect.
    CRuntimeClass* cls = deal == VT_DEAL_STOCK    ? RUNTIME_CLASS(CQuickBarStock3)
                         : deal == VT_DEAL_FUTURE ? RUNTIME_CLASS(CQuickBarFuture3)
                         : deal == VT_DEAL_OPTION ? RUNTIME_CLASS(CQuickBarOption3)
                                                  : nullptr;
    if (!cls) return nullptr;
    // Only describes the panel: no window and no panel object is made here. The caller owns the
    // result and has to delete it.
    auto* ctx = new QTBarCtx3;
    ctx->nCtxId = ctxId;
    ctx->pClass = cls;
    return ctx;
}

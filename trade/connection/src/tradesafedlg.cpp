// The trade-safety settings sheet, its pages and the products dialog.
#include "trade/connection/tradesafedlg.h"

#include "common/base/appwnd.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolinput.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "qvstock/qvdefs.h"
#include "qvtrade/dealmgr.h"
#include "qvtradeproxy/tradeproxy.h"
#include "quote/vdapi.h"
#include "win32/afxwin.h"
#include "zirevu/dbchecker.h"

#include <algorithm>
#include <cstdlib>

namespace {

CQVLog g_log("CTradeSafeSettingDlg");

enum : UINT {
    kMsgFull = 62701, kMsgListed = 62702, kMsgStockLotsHigh = 62703, kMsgStockAmountHigh = 62704,
    kMsgFutLotsHigh = 62705, kMsgStockLotsLow = 62706, kMsgStockAmountLow = 62707, kMsgFutLotsLow = 62708,
    kMsgNotStock = 62890, kMsgNoTradeId = 62891, kMsgNoCredit = 62893, kMsgNoKind = 62894, kMsgNoList = 62895,
    kStrCaption = 62650, kStrReset = 62892, kStrAsk = 36044,
};

CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

CString JoinIds(const std::vector<CString>& ids) {
    CString s;
    for (const CString& id : ids)
        s += (s.IsEmpty() ? "" : ",") + id;
    return s;
}

// Empties the array before filling it and returns it, so one array can serve several calls in
// turn, as OnApply of the stock page does.
CStringArray& ToArray(const std::vector<CString>& ids, CStringArray& out) {
    out.RemoveAll();
    for (const CString& id : ids)
        out.Add(id);
    return out;
}

std::vector<CString> FromArray(const CStringArray& in) {
    std::vector<CString> out;
    for (INT_PTR i = 0; i < in.GetSize(); ++i)
        out.push_back(in.GetAt(i));
    return out;
}

// Ids are compared without regard to case, as in RemoveId. The two must agree, or Add could find
// an id in the other list and fail to remove it.
bool HasId(const std::vector<CString>& ids, const CString& id) {
    return std::any_of(ids.begin(), ids.end(), [&](const CString& x) { return x.CompareNoCase(id) == 0; });
}

void RemoveId(std::vector<CString>& ids, const CString& id) {
    ids.erase(std::remove_if(ids.begin(), ids.end(), [&](const CString& x) { return x.CompareNoCase(id) == 0; }),
              ids.end());
}

}  // namespace

// Tries the .TW symbol, then .TWO, then the bare id, and takes the first name that is not empty.
// For 2330 the first symbol tried is 2330.TW, and the result is the id, a space and the name.
// Without a stock manager or a name the id alone comes back, so a list row is never blank for a
// real id.
CString TradeSafeProductName(const CString& tradeId) {
    if (g_pStockMgr)
        for (const CString& symbol : {tradeId + ".TW", tradeId + ".TWO", tradeId}) {
            CString name;
            if (g_pStockMgr->LookUpSymbolGetString(SYMFLD_NAME, symbol, "", name) && !name.IsEmpty())
                return tradeId + " " + name;
        }
    return tradeId;
}

int TradeSafeAutoTrade() {
    // The buffer starts as zeros and one byte less than its size is offered, so the last byte
    // stays zero for atoi. A slot that cannot be read counts as off.
    char value[32] = "";
    return QVSGetUserInfo(kAutoTradeSlot, value, sizeof value - 1) ? std::atoi(value) : 0;
}

void SetTradeSafeAutoTrade(int on) {
    CString text;
    text.Format("%d", on);
    QVSSetUserInfo(kAutoTradeSlot, text);
}

// ---- the page base ------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTradeSafeTab, CPropertyPage)

BEGIN_MESSAGE_MAP(CTradeSafeTab, CPropertyPage)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CTradeSafeTab::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // The flag holds from here until OnDestroy. Reset uses the page's initialised state to skip
    // pages whose controls do not exist yet.
    m_bInit = TRUE;
    LoadFromSetting();
    return TRUE;
}

void CTradeSafeTab::OnDestroy() {
    m_bInit = FALSE;
    CPropertyPage::OnDestroy();
}

// Pages hold no setting of their own but reach the sheet's. Under another kind of sheet, or before
// SetSetting, this is null: loading then does nothing and OnApply returns FALSE.
CTradePriceSetting* CTradeSafeTab::Setting() const {
    auto* sheet = dynamic_cast<CTradeSafeSettingDlg*>(GetSheet());
    return sheet ? sheet->GetSetting() : nullptr;
}

BOOL CTradeSafeTab::Checked(UINT id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
void CTradeSafeTab::Check(UINT id, BOOL on) { CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); }
void CTradeSafeTab::Enable(UINT id, BOOL on) {
    if (CWnd* w = GetDlgItem(id))
        w->EnableWindow(on);
}

// The whole trimmed text must be a decimal number. Empty text or 12a gives 0, which the range
// checks in OnApply refuse as too low. The value is clamped before it is narrowed to int, so
// 9999999 becomes 100000 and is still refused as too high.
int CTradeSafeTab::Number(UINT id) const {
    CString text;
    GetDlgItemText(id, text);
    text.Trim();
    char* end = nullptr;
    const long v = std::strtol(text.GetString(), &end, 10);
    return end && *end == 0 && !text.IsEmpty() ? static_cast<int>(std::clamp<long>(v, -100000, 100000)) : 0;
}

// ---- stocks ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTradeSafeStockTab, CTradeSafeTab)

void CTradeSafeStockTab::LoadFromSetting() {
    CTradePriceSetting* s = Setting();
    if (!s || !GetSafeHwnd())
        return;
    const CTradeSafeSetting& safe = s->safe;
    // The place in this array is the bit in stockFlags: 1198 is bit 0 and 1203 is bit 5, so a
    // value of 5 ticks 1198 and 1200. OnApply repeats the array, and both must keep the same
    // order.
    static const UINT kChecks[] = {1198, 1199, 1200, 1201, 1202, 1203};
    for (int i = 0; i < 6; ++i)
        Check(kChecks[i], (safe.stockFlags & (1 << i)) != 0);
    if (CWnd* hidden = GetDlgItem(1204))
        hidden->ShowWindow(SW_HIDE);
    Check(1752, (safe.stockExtra & CTradeSafeSetting::kNoMargin) != 0);
    Check(1753, (safe.stockExtra & CTradeSafeSetting::kNoShort) != 0);
    Check(1750, (safe.stockExtra & CTradeSafeSetting::kNoOddLot) != 0);
    Check(1751, (safe.stockExtra & CTradeSafeSetting::kNoStockMarket) != 0);
    // A negative stored limit is shown as 0, since the cast to unsigned would turn it into a huge
    // number.
    SetDlgItemInt(1121, static_cast<UINT>(std::max(0, safe.stockLimitA)), FALSE);
    SetDlgItemInt(1122, static_cast<UINT>(std::max(0, safe.stockLimitB)), FALSE);
    // The page works on copies of the two lists. The products dialog changes these, and the
    // setting sees them only when OnApply succeeds.
    m_noProd = safe.NoProducts();
    m_useProd = safe.UseProducts();
    UpdateEnables();
    ShowLists();
}

// Disabling a control leaves its tick or number in place, so switching a rule off and on again
// brings the earlier choice back.
void CTradeSafeStockTab::UpdateEnables() {
    Enable(1121, Checked(1198));
    Enable(1122, Checked(1199));
    Enable(1752, Checked(1200));
    Enable(1753, Checked(1200));
    Enable(1750, Checked(1201));
    Enable(1751, Checked(1201));
    Enable(1101, Checked(1202));
    Enable(1102, Checked(1203));
}

// Fills each edit with the product names, breaking lines only between products, so that an id is
// not parted from its name. The text is rebuilt from the lists each time.
void CTradeSafeStockTab::ShowLists() {
    for (auto [id, list] : {std::make_pair(1123u, &m_noProd), std::make_pair(1124u, &m_useProd)}) {
        CWnd* edit = GetDlgItem(id);
        if (!edit)
            continue;
        CRect rc;
        edit->GetClientRect(&rc);
        const int width = rc.Width() - 8;
        CClientDC dc(edit);
        // The edit's own font is selected for measuring, as another font would give wrong widths.
        // The old font goes back before the device context is released.
        CFont* old = edit->GetFont() ? dc.SelectObject(edit->GetFont()) : nullptr;
        CString text, line;
        for (const CString& tradeId : *list) {
            const CString name = TradeSafeProductName(tradeId);
            const CString next = line.IsEmpty() ? name : line + " " + name;
            // The break comes only when the line already holds something, so a name wider than the
            // edit still gets a line of its own. With a width of 200, a line of 150 that would
            // grow to 230 is closed and the new name starts the next one.
            if (!line.IsEmpty() && dc.GetTextExtent(next).cx > width) {
                text += (text.IsEmpty() ? "" : "\r\n") + line;
                line = name;
            } else {
                line = next;
            }
        }
        // The last line is still pending when the loop ends and is added here.
        if (!line.IsEmpty())
            text += (text.IsEmpty() ? "" : "\r\n") + line;
        if (old)
            dc.SelectObject(old);
        edit->SetWindowText(text);
    }
}

void CTradeSafeStockTab::SetProducts(const std::vector<CString>& blocked, const std::vector<CString>& allowed) {
    m_noProd = blocked;
    m_useProd = allowed;
    ShowLists();
}

void CTradeSafeStockTab::OnProducts() {
    // Both buttons open the same dialog with both lists, since adding to one list may take a
    // product out of the other. Cancel leaves the page's lists as they were.
    CTradeSafeProdDlg dlg(m_noProd, m_useProd, this);
    if (dlg.DoModal() == IDOK)
        SetProducts(dlg.GetNoProducts(), dlg.GetUseProducts());
}

BOOL CTradeSafeStockTab::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        // The clicks handled here do not reach the base class. The range covers the six rule
        // boxes, which are the ones UpdateEnables reads.
        if (id >= 1198 && id <= 1203) {
            UpdateEnables();
            return TRUE;
        }
        if (id == 1101 || id == 1102) {
            OnProducts();
            return TRUE;
        }
    }
    return CTradeSafeTab::OnCommand(wParam, lParam);
}

// Checks everything first and writes afterwards, so a refused page leaves the setting untouched.
// Returning FALSE keeps the sheet open.
BOOL CTradeSafeStockTab::OnApply() {
    CTradePriceSetting* s = Setting();
    if (!s)
        return FALSE;
    const int a = Number(1121), b = Number(1122);
    UINT why = 0;
    // Only the first failing rule is reported, and a number counts only when its box is ticked.
    // The first limit takes 1 to 499, so 500 is refused; the second takes 1 to 999. A ticked rule
    // with no kind or no product chosen would restrict nothing, so it is refused too.
    if (Checked(1198) && a < 1)
        why = kMsgStockLotsLow;
    else if (Checked(1198) && a > 499)
        why = kMsgStockLotsHigh;
    else if (Checked(1199) && b < 1)
        why = kMsgStockAmountLow;
    else if (Checked(1199) && b > 999)
        why = kMsgStockAmountHigh;
    else if (Checked(1201) && !Checked(1750) && !Checked(1751))
        why = kMsgNoKind;
    else if (Checked(1200) && !Checked(1752) && !Checked(1753))
        why = kMsgNoCredit;
    else if ((Checked(1202) && m_noProd.empty()) || (Checked(1203) && m_useProd.empty()))
        why = kMsgNoList;
    if (why) {
        ShowMessageId(this, why, 0);
        return FALSE;
    }
    CTradeSafeSetting& safe = s->safe;
    static const UINT kChecks[] = {1198, 1199, 1200, 1201, 1202, 1203};
    // The flags are built from zero, so unticked boxes lose their bits. With 1198 and 1201 ticked
    // the result is 1 + 8 = 9.
    safe.stockFlags = 0;
    for (int i = 0; i < 6; ++i)
        if (Checked(kChecks[i]))
            safe.stockFlags |= 1 << i;
    // A limit is stored only when its box is ticked. Otherwise the number stored earlier stays and
    // is shown again the next time the page loads.
    if (Checked(1198))
        safe.stockLimitA = a;
    if (Checked(1199))
        safe.stockLimitB = b;
    // The kinds are stored even when the rule above them is off, so the choice is there when the
    // rule is switched on again. Whether the rule applies is told by stockFlags.
    safe.stockExtra = (Checked(1752) ? CTradeSafeSetting::kNoMargin : 0) | (Checked(1753) ? CTradeSafeSetting::kNoShort : 0) |
                      (Checked(1750) ? CTradeSafeSetting::kNoOddLot : 0) |
                      (Checked(1751) ? CTradeSafeSetting::kNoStockMarket : 0);
    CStringArray list;
    safe.SetArNoProd(ToArray(m_noProd, list));
    safe.SetArUseProd(ToArray(m_useProd, list));
    return TRUE;
}

// ---- futures and options ------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTradeSafeTFXTab, CTradeSafeTab)

void CTradeSafeTFXTab::LoadFromSetting() {
    CTradePriceSetting* s = Setting();
    if (!s || !GetSafeHwnd())
        return;
    const CTradeSafeSetting& safe = s->safe;
    Check(1198, (safe.futFlags & CTradeSafeSetting::kFutMaxLots) != 0);
    Check(1199, (safe.futFlags & CTradeSafeSetting::kFutNoMarket) != 0);
    Check(1200, (safe.futFlags & CTradeSafeSetting::kFutProducts) != 0);
    if (CWnd* hidden = GetDlgItem(1201))
        hidden->ShowWindow(SW_HIDE);
    // Other bits are masked off before the test. If neither kind is stored, futures is ticked, so
    // a customer who switches the rule on starts with one kind chosen.
    int extra = safe.futExtra & (CTradeSafeSetting::kNoFutures | CTradeSafeSetting::kNoOptions);
    if (!extra)
        extra = CTradeSafeSetting::kNoFutures;
    Check(688, (extra & CTradeSafeSetting::kNoFutures) != 0);
    Check(689, (extra & CTradeSafeSetting::kNoOptions) != 0);
    SetDlgItemInt(1121, static_cast<UINT>(std::max(0, safe.futLimit)), FALSE);
    UpdateEnables();
}

// Box 1199 has no controls that depend on it, which is why OnCommand watches only 1198 and 1200.
void CTradeSafeTFXTab::UpdateEnables() {
    Enable(1121, Checked(1198));
    Enable(688, Checked(1200));
    Enable(689, Checked(1200));
}

BOOL CTradeSafeTFXTab::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == 1198 || LOWORD(wParam) == 1200)) {
        UpdateEnables();
        return TRUE;
    }
    return CTradeSafeTab::OnCommand(wParam, lParam);
}

BOOL CTradeSafeTFXTab::OnApply() {
    CTradePriceSetting* s = Setting();
    if (!s)
        return FALSE;
    const int limit = Number(1121);
    // The range is 1 to 100 and is tested only while the box is ticked: 0 or unreadable text
    // brings the low message, 101 the high one.
    if (Checked(1198) && (limit < 1 || limit > 100)) {
        ShowMessageId(this, limit < 1 ? kMsgFutLotsLow : kMsgFutLotsHigh, 0);
        return FALSE;
    }
    CTradeSafeSetting& safe = s->safe;
    safe.futFlags = (Checked(1198) ? CTradeSafeSetting::kFutMaxLots : 0) | (Checked(1199) ? CTradeSafeSetting::kFutNoMarket : 0) |
                    (Checked(1200) ? CTradeSafeSetting::kFutProducts : 0);
    // As on the stock page, an unticked box leaves the stored limit as it was.
    if (Checked(1198))
        safe.futLimit = limit;
    safe.futExtra = (Checked(688) ? CTradeSafeSetting::kNoFutures : 0) | (Checked(689) ? CTradeSafeSetting::kNoOptions : 0);
    return TRUE;
}

// ---- overseas -------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTradeSafeHKTab, CTradeSafeTab)

void CTradeSafeHKTab::ShowMode(int mode) {
    // A mode of 0 or 1 sets the two choices from the setting. OnCommand passes -1 to keep the
    // present choice and only refresh what is enabled.
    if (mode >= 0) {
        Check(1178, mode == 0);
        Check(1179, mode == 1);
    }
    // Makes 1178 the choice when 1179 is not ticked, so a stored mode other than 0 or 1 does not
    // leave both empty. This is held back while a window of this thread has the mouse captured.
    if (!Checked(1179) && !::GetCapture())
        Check(1178, TRUE);
    Enable(1178, Checked(1198));
    Enable(1179, Checked(1198));
}

void CTradeSafeHKTab::LoadFromSetting() {
    CTradePriceSetting* s = Setting();
    if (!s || !GetSafeHwnd())
        return;
    Check(1198, (s->safe.hkFlags & CTradeSafeSetting::kHKRestrict) != 0);
    ShowMode(s->safe.hkMode);
}

BOOL CTradeSafeHKTab::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == 1198) {
        ShowMode(-1);
        return TRUE;
    }
    return CTradeSafeTab::OnCommand(wParam, lParam);
}

BOOL CTradeSafeHKTab::OnApply() {
    CTradePriceSetting* s = Setting();
    if (!s)
        return FALSE;
    s->safe.hkFlags = Checked(1198) ? CTradeSafeSetting::kHKRestrict : 0;
    // The mode is stored only with the restriction on, so switching it off keeps the earlier mode.
    if (Checked(1198))
        s->safe.hkMode = Checked(1178) ? 0 : 1;
    return TRUE;
}

// ---- shared -------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTradeSafeShareTab, CTradeSafeTab)

void CTradeSafeShareTab::LoadFromSetting() {
    CTradePriceSetting* s = Setting();
    if (!s || !GetSafeHwnd())
        return;
    BOOL confirm = FALSE;
    // One word with either confirm bit is enough to tick the box, since a single box stands for
    // all the words.
    for (DWORD w : s->words)
        confirm = confirm || (w & (CTradePriceSetting::kConfirm | CTradePriceSetting::kConfirm2)) != 0;
    Check(1198, confirm);
    Check(1199, TradeSafeAutoTrade() != 0);
}

BOOL CTradeSafeShareTab::OnApply() {
    CTradePriceSetting* s = Setting();
    if (!s)
        return FALSE;
    // Every word gets the same kConfirm2 bit, and its other bits are kept.
    for (DWORD& w : s->words)
        w = Checked(1198) ? (w | CTradePriceSetting::kConfirm2) : (w & ~static_cast<DWORD>(CTradePriceSetting::kConfirm2));
    // This value goes straight to the user-info slot and is not part of the setting that the sheet
    // edits.
    SetTradeSafeAutoTrade(Checked(1199) ? 1 : 0);
    return TRUE;
}

// ---- the sheet ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTradeSafeSettingDlg, CPropertySheet)

CTradeSafeSettingDlg::CTradeSafeSettingDlg(const CString& caption, CWnd* pParent, int pageFlags)
    : CPropertySheet(caption.GetString(), pParent, 0) {
    // There is no Apply button, so the pages' OnApply runs when the sheet is confirmed with OK.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~static_cast<DWORD>(PSH_HASHELP);
    // Zero means all four pages. The pushes below fix the page order, and a missing page moves the
    // later ones up: without the stock page, futures is page 0.
    const int flags = pageFlags ? pageFlags : (kPageStock | kPageTFX | kPageHK | kPageShare);
    if (flags & kPageStock)
        m_tabs.push_back(std::make_unique<CTradeSafeStockTab>());
    if (flags & kPageTFX)
        m_tabs.push_back(std::make_unique<CTradeSafeTFXTab>());
    if (flags & kPageHK)
        m_tabs.push_back(std::make_unique<CTradeSafeHKTab>());
    if (flags & kPageShare)
        m_tabs.push_back(std::make_unique<CTradeSafeShareTab>());
    // AddPage keeps a plain pointer, so m_tabs owns the pages and must hold them for as long as
    // the sheet uses them.
    for (auto& t : m_tabs)
        AddPage(t.get());
}

CTradeSafeSettingDlg::~CTradeSafeSettingDlg() = default;

BOOL CTradeSafeSettingDlg::OnInitDialog() {
    const BOOL result = CPropertySheet::OnInitDialog();
    // Alt+S and Alt+T choose the first two pages.
    m_keyS.Create("(&S)", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this, IDC_KEY_S);
    m_keyT.Create("(&T)", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this, IDC_KEY_T);
    for (UINT id : {static_cast<UINT>(ID_APPLY_NOW), static_cast<UINT>(IDHELP)})
        if (CWnd* button = GetDlgItem(id))
            button->ShowWindow(SW_HIDE);
    // The reset button at the right end of the tab row.
    const CString label = Text(kStrReset);
    // The label is measured in the sheet's own font, which the button gets too, so the button fits
    // whatever text the resource holds.
    CClientDC dc(this);
    CFont* font = GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    const CSize text = dc.GetTextExtent(label);
    if (old)
        dc.SelectObject(old);
    CRect tabRect;
    if (CTabCtrl* tab = GetTabControl()) {
        tab->GetWindowRect(&tabRect);
        ScreenToClient(&tabRect);
        CRect item;
        const int rowHeight = tab->GetItemRect(0, &item) ? item.Height() : text.cy + 8;
        // The height follows the tab row but stays between 4 and 10 pixels more than the text.
        // With text 12 high, a row of 18 gives 18, a row of 30 gives 22 and a row of 10 gives 16.
        const CSize size(text.cx + 20, std::min(text.cy + 10, std::max(rowHeight, text.cy + 4)));
        m_reset.Create(label, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                       CRect(tabRect.right - size.cx, tabRect.top, tabRect.right, tabRect.top + size.cy), this, IDC_RESET);
        m_reset.SetFont(font, FALSE);
        // The button lies over the tab control, its sibling, so it is raised to the top to be seen
        // and clicked. Its place and size stay as created.
        m_reset.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    return result;
}

BOOL CTradeSafeSettingDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_KEY_S:
        // The keys choose by position, not by kind: on a sheet without the stock page this opens
        // whichever page comes first.
        SetActivePage(0);
        return TRUE;
    case IDC_KEY_T:
        // A sheet with one page has no second page to choose, but the click still counts as
        // handled.
        if (GetPageCount() > 1)
            SetActivePage(1);
        return TRUE;
    case IDC_RESET:
        Reset(TRUE);
        return TRUE;
    default:
        return CPropertySheet::OnCommand(wParam, lParam);
    }
}

// Changes the setting the sheet was given and then reloads the pages, so edits on them that were
// not yet applied are lost as well.
void CTradeSafeSettingDlg::Reset(BOOL ask) {
    if (!m_pSetting)
        return;
    if (ask) {
        CString question;
        question.Format(Text(kStrAsk).GetString(), Text(kStrReset).GetString());
        // Only an explicit No stops the reset. With ask FALSE no question is shown.
        if (ShowMessageStr(this, question, MB_YESNO | MB_ICONQUESTION) == IDNO)
            return;
    }
    CTradeSafeSetting& safe = m_pSetting->safe;
    safe.stockFlags = safe.futFlags = 0;
    safe.stockLimitA = safe.stockLimitB = safe.futLimit = 0;
    safe.stockExtra = safe.futExtra = 0;
    CStringArray none;
    safe.SetArNoProd(none);
    safe.SetArUseProd(none);
    // Only this one bit is cleared; the words carry other bits that must survive.
    for (DWORD& w : m_pSetting->words)
        w &= ~static_cast<DWORD>(CTradePriceSetting::kConfirm2);
    SetTradeSafeAutoTrade(0);
    // MFC creates a page when it is first shown. A page not yet shown has no controls to fill and
    // reads the cleared setting in its own OnInitDialog.
    for (auto& t : m_tabs)
        if (t->IsInitialised())
            t->LoadFromSetting();
}

// ---- the products dialog --------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTradeSafeProdDlg, CDialog)

CTradeSafeProdDlg::CTradeSafeProdDlg(const std::vector<CString>& blocked, const std::vector<CString>& allowed,
                                     CWnd* pParent)
    : CDialog(kTradeSafeProdTemplate, pParent) {
    // Side 0 is the blocked list and side 1 the allowed one, so the opposite side is 1 - side.
    // Each side starts with a copy, and the caller takes the lists back only after IDOK.
    m_side[0] = {IDC_NO_EDIT, IDC_NO_LIST, blocked, CString()};
    m_side[1] = {IDC_USE_EDIT, IDC_USE_LIST, allowed, CString()};
}

BOOL CTradeSafeProdDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int i = 0; i < 2; ++i) {
        // A list that cannot be subclassed is skipped. Refresh and Remove test the list's window
        // for the same reason.
        if (!m_lists[i].SubclassDlgItem(m_side[i].list, this))
            continue;
        m_lists[i].SetExtendedStyle(LVS_EX_FULLROWSELECT);
        CRect rc;
        m_lists[i].GetClientRect(&rc);
        m_lists[i].InsertColumn(0, "", LVCFMT_LEFT, rc.Width() - 4);
        Refresh(i);
    }
    return TRUE;
}

// Turns the typed text into a symbol, shows its name in the edit and keeps the symbol for Add. On
// failure the focus returns to the edit and the earlier symbol stays, so callers must heed the
// result.
BOOL CTradeSafeProdDlg::LookUp(int side) {
    Side& s = m_side[side];
    CString text;
    GetDlgItemText(s.edit, text);
    text.Trim();
    CString symbol;
    if (text.IsEmpty() || !ResolveSymbolInput(m_hWnd, text, symbol)) {
        if (CWnd* edit = GetDlgItem(s.edit))
            edit->SetFocus();
        return FALSE;
    }
    CString display;
    if (GetSymbolInfoName(symbol, display))
        SetDlgItemText(s.edit, display);
    s.symbol = symbol;
    return TRUE;
}

void CTradeSafeProdDlg::Add(int side) {
    Side& s = m_side[side];
    // Ends every path of Add: it shows a message unless the id is 0 and then empties the edit for
    // the next product. It returns nothing, which lets the checks below leave with a single
    // return.
    auto done = [&](UINT message) {
        if (message)
            ShowMessageId(this, message, 0);
        SetDlgItemText(s.edit, "");
    };
    // A full list is refused before the text is looked up, so the customer hears of the limit
    // whatever was typed.
    if (static_cast<int>(s.ids.size()) >= CTradeSafeSetting::kMaxProducts)
        return done(kMsgFull);
    // No message is given here: LookUp has already put the focus back in the edit, which is then
    // emptied.
    if (!LookUp(side))
        return done(0);
    int type = 0;
    // Only symbols of type 1 are accepted. Without a stock manager the type cannot be told, and
    // the product is refused the same way.
    if (!g_pStockMgr || !g_pStockMgr->LookUpSymbolGetInt(SYMFLD_TYPE, s.symbol, "", &type) || type != 1)
        return done(kMsgNotStock);
    char buffer[64] = {};
    // The lists hold trade ids, not symbols, so the id is fetched before the test for duplicates.
    // An empty id counts as none.
    if (!VDGetTradeID(s.symbol, buffer, sizeof buffer) || !buffer[0])
        return done(kMsgNoTradeId);
    const CString tradeId(buffer);
    if (HasId(s.ids, tradeId))
        return done(kMsgListed);
    s.ids.push_back(tradeId);
    Refresh(side);
    Side& other = m_side[1 - side];
    // A product may stand in one list only, and the latest choice wins: adding a blocked product
    // to the allowed side takes it off the blocked side and redraws both.
    if (HasId(other.ids, tradeId)) {
        RemoveId(other.ids, tradeId);
        Refresh(1 - side);
    }
    done(0);
}

void CTradeSafeProdDlg::Remove(int side) {
    CListCtrl& list = m_lists[side];
    // Without a selection the row is -1 and nothing happens. Row numbers match places in ids
    // because Refresh inserts in that order, so the id and its row must be deleted together.
    const int row = list.GetSafeHwnd() ? list.GetNextItem(-1, LVNI_SELECTED) : -1;
    if (row < 0 || row >= static_cast<int>(m_side[side].ids.size()))
        return;
    m_side[side].ids.erase(m_side[side].ids.begin() + row);
    list.DeleteItem(row);
}

// Rebuilds the rows from ids, which is the true list; the control only shows it.
void CTradeSafeProdDlg::Refresh(int side) {
    CListCtrl& list = m_lists[side];
    if (!list.GetSafeHwnd())
        return;
    list.DeleteAllItems();
    int row = 0;
    for (const CString& id : m_side[side].ids)
        list.InsertItem(row++, TradeSafeProductName(id));
}

BOOL CTradeSafeProdDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_NO_FIND: LookUp(0); return TRUE;
        case IDC_USE_FIND: LookUp(1); return TRUE;
        case IDC_NO_ADD: Add(0); return TRUE;
        case IDC_USE_ADD: Add(1); return TRUE;
        case IDC_NO_REMOVE: Remove(0); return TRUE;
        case IDC_USE_REMOVE: Remove(1); return TRUE;
        default: break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CTradeSafeProdDlg::OnOK() {
    // Enter in a side's edit looks its text up instead of closing.
    CWnd* focus = GetFocus();
    // Pressing Enter leaves the focus in the edit, while clicking OK moves it to the button, so
    // the focus tells the two apart.
    for (int i = 0; i < 2; ++i)
        if (focus && focus->GetDlgCtrlID() == static_cast<int>(m_side[i].edit)) {
            LookUp(i);
            return;
        }
    CDialog::OnOK();
}

// ---- from the menu ------------------------------------------------------------------

int RunTradeSafeSetting(CWnd* pOwner) {
    // The checker is a local object and so lives until the sheet has closed and the settings are
    // saved.
    CSingleDBChecker gate;
    if (!gate.Check(pOwner))
        return 0;
    CDealMgr* deal = DealMgr();
    CTradePriceSetting* setting = deal ? deal->GetTradeSetting() : nullptr;
    if (!setting)
        return 0;
    const CString tsid = deal->GetActServiceTSID();
    // With no active service, or one whose type cannot be read, the type stays 0 and the sheet
    // shows the shared page alone.
    int type = 0;
    if (tsid.IsEmpty() || !VTGetTSServiceType(tsid, &type))
        type = 0;
    // The overseas page needs the account's support as well as the service's. A type of 19 without
    // that support becomes 3, which gives the stock, futures and shared pages.
    if (!(deal->GetAccountSupportTrade(tsid) & 0x10))
        type &= ~16;
    int pages = CTradeSafeSettingDlg::kPageShare;
    if (type & 1)
        pages |= CTradeSafeSettingDlg::kPageStock;
    if (type & 2)
        pages |= CTradeSafeSettingDlg::kPageTFX;
    if (type & 16)
        pages |= CTradeSafeSettingDlg::kPageHK;
    // The sheet edits a copy, so leaving it with Cancel does not touch the deal manager's setting.
    // The copy is declared before the sheet and so outlives it, and it must be handed over before
    // the sheet runs because the pages load from it.
    CTradePriceSetting copy = *setting;
    CTradeSafeSettingDlg sheet(Text(kStrCaption), pOwner, pages);
    sheet.SetSetting(&copy);
    const int result = qvDoModal(&sheet);
    if (result == IDOK) {
        *setting = copy;
        // A failed save is only logged. The new values are already in the deal manager's setting
        // and stay in force there, and the caller still gets IDOK.
        if (!deal->SaveTradeSetting())
            g_log.Write(8, "CTradeSafeSettingDlg: the trade settings could not be saved");
    }
    return result;
}

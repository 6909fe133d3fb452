// The order-entry settings sheet and its pages.
#include "trade/connection/tradesettingdlg.h"
#include "trade/connection/tradeframeservices.h"

#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvtrade/dealmgr.h"
#include "win32/afxwin.h"
#include "zirevu/dbchecker.h"

#include <algorithm>

namespace {

CQVLog g_log("CTradeSettingDlg");
constexpr int kLogSetting = 64;

enum : UINT { kStrCaption = 62647, kStrReset = 62892, kStrClearQty = 51620, kStrClearShares = 51621 };
enum : UINT { IDC_MARKET = 1275 };

CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// The markets of the price-side page: item text, product-mask bit, setting type.
struct PriceMarket {
    UINT text;
    int mask;
    int type;
};
constexpr PriceMarket kPriceMarkets[] = {
    {62651, 1, 0}, {62652, 2, 1}, {62653, 2, 6}, {62654, 4, 2}, {62656, 16, 4},
};

// The markets of the after-order page: item text, account-kind bit, market.
struct AfterMarket {
    UINT text;
    int mask;
    int market;
};
constexpr AfterMarket kAfterMarkets[] = {
    {62658, 1, CTradeAfterSettingTab::kMarketStock},
    {62659, 2, CTradeAfterSettingTab::kMarketFutures},
    {62656, 16, CTradeAfterSettingTab::kMarketOverseas},
};

// After-order bits of the four check boxes, and the one that asks for the
// broker's defaults.
constexpr DWORD kClearPrice = 0x2, kClearQty = 0x100, kConfirm = 0x400, kClearSymbol = 0x200, kUseDefaults = 0x800;

int WordOfMarket(int market) {
    return market == CTradeAfterSettingTab::kMarketStock     ? CTradePriceSetting::kStockWord
           : market == CTradeAfterSettingTab::kMarketFutures ? CTradePriceSetting::kFutOptWord
                                                             : CTradePriceSetting::kOverseasWord;
}

CString ActiveTSID() {
    CDealMgr* deal = DealMgr();
    return deal ? deal->GetActServiceTSID() : CString();
}

}  // namespace

// ---- the page base ------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTradeSettingTabBase, CPropertyPage)

BEGIN_MESSAGE_MAP(CTradeSettingTabBase, CPropertyPage)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CTradeSettingTabBase::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_bInit = TRUE;
    LoadFromSetting();
    return TRUE;
}

CComboBox* CTradeSettingTabBase::Market() const {
    if (!m_market.GetSafeHwnd() && GetSafeHwnd() && GetDlgItem(IDC_MARKET))
        m_market.SubclassDlgItem(IDC_MARKET, const_cast<CTradeSettingTabBase*>(this));
    return m_market.GetSafeHwnd() ? &m_market : nullptr;
}

void CTradeSettingTabBase::OnDestroy() {
    m_bInit = FALSE;
    if (m_market.GetSafeHwnd())
        m_market.UnsubclassWindow();
    CPropertyPage::OnDestroy();
}

CTradePriceSetting* CTradeSettingTabBase::Setting() const {
    auto* sheet = dynamic_cast<CTradeSettingDlg*>(GetSheet());
    return sheet ? sheet->GetSetting() : nullptr;
}

// ---- price side -----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTradeSettingTab, CTradeSettingTabBase)

void CTradeSettingTab::LoadFromSetting() {
    CTradePriceSetting* s = Setting();
    CComboBox* box = Market();
    if (!s || !box)
        return;
    CDealMgr* deal = DealMgr();
    const int mask = deal ? deal->GetSupportTrade(ActiveTSID()) : 0;
    box->ResetContent();
    m_listed.clear();
    m_rules.clear();
    for (const PriceMarket& m : kPriceMarkets) {
        if (!(mask & m.mask))
            continue;
        const int item = box->AddString(Text(m.text));
        box->SetItemData(item, static_cast<DWORD_PTR>(m.type));
        m_listed.push_back(m.type);
        if (CTPSettingType* t = s->GetTPSettingType(m.type))
            m_rules[m.type] = t->GetRTBSType();
    }
    box->SetCurSel(0);
    ShowRule();
}

int CTradeSettingTab::SelectedType() const {
    CComboBox* box = Market();
    const int sel = box ? box->GetCurSel() : -1;
    return sel < 0 ? -1 : static_cast<int>(box->GetItemData(sel));
}

void CTradeSettingTab::ShowRule() {
    const int type = SelectedType();
    const int rule = m_rules.count(type) ? m_rules[type] : -1;
    for (int i = 0; i < 3; ++i) {
        CheckDlgButton(1178 + i, rule == i ? BST_CHECKED : BST_UNCHECKED);
        if (CWnd* w = GetDlgItem(1178 + i))
            w->EnableWindow(type >= 0);
    }
}

BOOL CTradeSettingTab::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id == IDC_MARKET && HIWORD(wParam) == CBN_SELCHANGE) {
        ShowRule();
        return TRUE;
    }
    if (id >= 1178 && id <= 1180 && HIWORD(wParam) == BN_CLICKED) {
        const int type = SelectedType();
        if (type >= 0)
            m_rules[type] = static_cast<int>(id - 1178);
        return TRUE;
    }
    return CTradeSettingTabBase::OnCommand(wParam, lParam);
}

BOOL CTradeSettingTab::OnApply() {
    CTradePriceSetting* s = Setting();
    if (!s)
        return FALSE;
    for (int type : m_listed)
        if (CTPSettingType* t = s->GetTPSettingType(type))
            t->SetRTBSType(m_rules[type]);
    // Stocks of the second kind follow the stock rule.
    if (std::find(m_listed.begin(), m_listed.end(), 0) != m_listed.end())
        if (CTPSettingType* t = s->GetTPSettingType(5))
            t->SetRTBSType(m_rules[0]);
    return TRUE;
}

// ---- route ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTradeToBarSettingTab, CTradeSettingTabBase)

void CTradeToBarSettingTab::LoadFromSetting() {
    CTradePriceSetting* s = Setting();
    if (!s)
        return;
    m_nRoute = s->route;
    m_nPaneType = s->GetTradeBarPaneType();
    const UINT selected = m_nRoute == 1 ? 1179 : m_nRoute == 2 ? 1180 : 1178;
    for (UINT id = 1178; id <= 1180; ++id) {
        if (CWnd* w = GetDlgItem(id)) {
            w->ShowWindow(SW_SHOW);
            w->EnableWindow(TRUE);
        }
        CheckDlgButton(id, id == selected ? BST_CHECKED : BST_UNCHECKED);
    }
    m_bPriceToOrder = s->GetPriceToOrder();
    CheckDlgButton(kPriceToOrderCheck, m_bPriceToOrder ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CTradeToBarSettingTab::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id >= 1178 && id <= 1180 && HIWORD(wParam) == BN_CLICKED) {
        m_nRoute = static_cast<int>(id - 1178);
        return TRUE;
    }
    if (id == kPriceToOrderCheck && HIWORD(wParam) == BN_CLICKED) {
        m_bPriceToOrder = IsDlgButtonChecked(kPriceToOrderCheck) == BST_CHECKED;
        return TRUE;
    }
    return CTradeSettingTabBase::OnCommand(wParam, lParam);
}

BOOL CTradeToBarSettingTab::OnApply() {
    CTradePriceSetting* s = Setting();
    if (!s)
        return FALSE;
    s->route = m_nRoute;
    s->SetTradeBarPaneType(m_nPaneType);
    s->SetPriceToOrder(m_bPriceToOrder);
    return TRUE;
}

// ---- after the order ----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTradeAfterSettingTab, CTradeSettingTabBase)

void CTradeAfterSettingTab::LoadFromSetting() {
    CTradePriceSetting* s = Setting();
    CComboBox* box = Market();
    if (!s || !box)
        return;
    CDealMgr* deal = DealMgr();
    const int mask = deal ? deal->GetAccountSupportTrade(ActiveTSID()) : 0;
    box->ResetContent();
    m_listed.clear();
    for (const AfterMarket& m : kAfterMarkets) {
        if (!(mask & m.mask))
            continue;
        const int item = box->AddString(Text(m.text));
        box->SetItemData(item, static_cast<DWORD_PTR>(m.market));
        m_listed.push_back(m.market);
    }
    box->SetCurSel(0);
    TradeDefaultSetting defaults;
    const int flags = deal && deal->GetTradeDefault(defaults) ? (defaults.Values[0] & 0xFF) : 0;
    m_values.clear();
    for (int market : {kMarketStock, kMarketFutures, kMarketOverseas}) {
        const DWORD word = s->words[WordOfMarket(market)];
        DWORD value = word;
        if (word & kUseDefaults) {
            DWORD fromDefaults = 0;
            if (flags & 0x4)
                fromDefaults |= kClearPrice;
            if (flags & 0x1)
                fromDefaults |= kClearQty;
            if (market == kMarketOverseas && (flags & 0x8))
                fromDefaults |= kClearSymbol;
            if (fromDefaults)
                value = fromDefaults;
        }
        m_values[market] = value;
    }
    ShowValue();
}

int CTradeAfterSettingTab::SelectedMarket() const {
    CComboBox* box = Market();
    const int sel = box ? box->GetCurSel() : -1;
    return sel < 0 ? -1 : static_cast<int>(box->GetItemData(sel));
}

void CTradeAfterSettingTab::ShowValue() {
    const int market = SelectedMarket();
    const DWORD value = market >= 0 ? m_values[market] : 0;
    CheckDlgButton(1198, (value & kClearPrice) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1199, (value & kClearQty) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1200, (value & kConfirm) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1201, (value & kClearSymbol) ? BST_CHECKED : BST_UNCHECKED);
    if (CWnd* confirm = GetDlgItem(1200)) {
        confirm->ShowWindow(market == kMarketStock ? SW_HIDE : SW_SHOW);
        confirm->EnableWindow(market != kMarketStock && market >= 0);
    }
    SetDlgItemText(1199, Text(market == kMarketOverseas ? kStrClearShares : kStrClearQty));
    for (UINT id : {1198u, 1199u, 1201u})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(market >= 0);
}

BOOL CTradeAfterSettingTab::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id == IDC_MARKET && HIWORD(wParam) == CBN_SELCHANGE) {
        ShowValue();
        return TRUE;
    }
    if (id >= 1198 && id <= 1201 && HIWORD(wParam) == BN_CLICKED) {
        const int market = SelectedMarket();
        if (market >= 0)
            m_values[market] = (IsDlgButtonChecked(1198) == BST_CHECKED ? kClearPrice : 0) |
                               (IsDlgButtonChecked(1199) == BST_CHECKED ? kClearQty : 0) |
                               (IsDlgButtonChecked(1200) == BST_CHECKED ? kConfirm : 0) |
                               (IsDlgButtonChecked(1201) == BST_CHECKED ? kClearSymbol : 0);
        return TRUE;
    }
    return CTradeSettingTabBase::OnCommand(wParam, lParam);
}

BOOL CTradeAfterSettingTab::OnApply() {
    CTradePriceSetting* s = Setting();
    if (!s)
        return TRUE;
    s->words[CTradePriceSetting::kStockWord] = m_values[kMarketStock];
    s->words[CTradePriceSetting::kFutOptWord] = m_values[kMarketFutures];
    s->words[CTradePriceSetting::kOverseasWord] = m_values[kMarketOverseas];
    g_log.Write(kLogSetting, "CTradeAfterSettingTab STOCK=%d", static_cast<int>(m_values[kMarketStock]));
    g_log.Write(kLogSetting, "CTradeAfterSettingTab FUTURE=%d", static_cast<int>(m_values[kMarketFutures]));
    g_log.Write(kLogSetting, "CTradeAfterSettingTab HK=%d", static_cast<int>(m_values[kMarketOverseas]));
    return TRUE;
}

// ---- the sheet --------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTradeSettingDlg, CPropertySheet)

CTradeSettingDlg::CTradeSettingDlg(const CString& caption, CWnd* pParent, int pageFlags)
    : CPropertySheet(caption.GetString(), pParent, 0) {
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~static_cast<DWORD>(PSH_HASHELP);
    if (pageFlags & kPagePrice) {
        m_price = std::make_unique<CTradeSettingTab>();
        AddPage(m_price.get());
    }
    if (pageFlags & kPageRoute) {
        m_route = std::make_unique<CTradeToBarSettingTab>();
        AddPage(m_route.get());
    }
    if (pageFlags & kPageAfter) {
        m_after = std::make_unique<CTradeAfterSettingTab>();
        AddPage(m_after.get());
    }
}

CTradeSettingDlg::~CTradeSettingDlg() = default;

BOOL CTradeSettingDlg::OnInitDialog() {
    const BOOL result = CPropertySheet::OnInitDialog();
    // Alt+K, Alt+T, Alt+Q and Alt+S stand for the page slots: price side, a
    // trade-bar slot never filled, route, after-order.
    static const char* const kKeys[] = {"(&K)", "(&T)", "(&Q)", "(&S)"};
    for (int i = 0; i < 4; ++i)
        m_keys[i].Create(kKeys[i], WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this, 1115 + i);
    for (UINT id : {static_cast<UINT>(ID_APPLY_NOW), static_cast<UINT>(IDHELP)})
        if (CWnd* button = GetDlgItem(id))
            button->ShowWindow(SW_HIDE);
    // The reset button is kept but not shown.
    m_reset.Create(Text(kStrReset), WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this, IDC_RESET);
    return result;
}

BOOL CTradeSettingDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id >= 1115 && id <= 1118) {
        CPropertyPage* slots[4] = {m_price.get(), nullptr, m_route.get(), m_after.get()};
        if (CPropertyPage* page = slots[id - 1115])
            SetActivePage(page);
        return TRUE;
    }
    return CPropertySheet::OnCommand(wParam, lParam);
}

// ---- from the menu ------------------------------------------------------------------

int RunTradeSetting(CWnd* pOwner) {
    CSingleDBChecker gate;
    if (!gate.Check(pOwner))
        return 0;
    CDealMgr* deal = DealMgr();
    CTradePriceSetting* setting = deal ? deal->GetTradeSetting() : nullptr;
    if (!setting)
        return 0;
    CTradePriceSetting copy = *setting;
    CTradeSettingDlg sheet(Text(kStrCaption), pOwner, CTradeSettingDlg::kPagePrice | CTradeSettingDlg::kPageRoute |
                                                          CTradeSettingDlg::kPageAfter);
    sheet.SetSetting(&copy);
    const int result = qvDoModal(&sheet);
    if (result == IDOK) {
        *setting = copy;
        if (!deal->SaveTradeSetting())
            g_log.Write(8, "CTradeSettingDlg: the trade settings could not be saved");
        // The trade bars of every main frame follow the chosen pane type.
        if (ITradeFrameServices* frames = GetTradeFrameServices())
            frames->ArrangeTradeBars(copy.GetTradeBarPaneType());
    }
    return result;
}

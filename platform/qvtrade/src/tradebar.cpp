// The order-entry bar: a child dialog built in code, one order of the bar's
// market kind entered from the keyboard, checked and handed to the parent.
#include "qvtrade/tradebar.h"
#include "kit/xtppropexchange.h"

#include "qvtrade/dealmgr.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/stockmgr.h"
#include "qvtrade/tradecolor.h"
#include "qvtrade/tradebarlayout.h"
#include "qvtrade/tradecontext.h"
#include "quote/vdapi.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "win32/ctrl.h"
#include "win32/dlgtemplate.h"
#include "win32/encoding.h"
#include "win32/gdi_defs.h"
#include "win32/menu.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The argument is a string table id. The calls below pass the result straight on as label, list or
// status text.
CString Load(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// VT_DEAL_FUTURE_COMBO gets its own test because the range up to VT_DEAL_OPTION_COMBO is not
// relied on to hold it. The bar treats the whole group as one market: the same lists, the same
// account kind and one remembered account.
bool IsFutOpt(int deal) { return (deal >= VT_DEAL_FUTURE && deal <= VT_DEAL_OPTION_COMBO) || deal == VT_DEAL_FUTURE_COMBO; }

// The after-order options of an order's market in the customer's order
// settings: what the entry empties once the order has left. A word marked
// to follow the broker takes the broker's defaults when they name any
// option (as the settings page shows them), else its own bits.
enum : DWORD { kAfterClearPrice = 0x2, kAfterClearQty = 0x100, kAfterClearSymbol = 0x200, kAfterUseDefaults = 0x800 };

// The result may still carry bits other than the three clear options, such as kAfterUseDefaults
// itself, so the caller masks it. Without a deal manager it is 0, which empties nothing.
DWORD AfterOrderOptions(int deal) {
    CDealMgr* mgr = DealMgr();
    if (!mgr)
        return 0;
    const DWORD word = mgr->GetTradeSetting()->WordOfDeal(deal);
    if (!(word & kAfterUseDefaults))
        return word;
    TradeDefaultSetting defaults;
    // Only the low byte of the first default value counts. Flags of 0x5 hold 0x4 and 0x1 and
    // become kAfterClearPrice | kAfterClearQty, that is 0x102. When the defaults can't be had,
    // flags is 0 and the word's own bits decide.
    const int flags = mgr->GetTradeDefault(defaults) ? (defaults.Values[0] & 0xFF) : 0;
    DWORD fromDefaults = 0;
    if (flags & 0x4)
        fromDefaults |= kAfterClearPrice;
    if (flags & 0x1)
        fromDefaults |= kAfterClearQty;
    // The symbol bit is honoured for overseas orders alone; in another market the defaults cannot
    // ask for the symbol to be emptied.
    if (deal == VT_DEAL_OVERSEAS && (flags & 0x8))
        fromDefaults |= kAfterClearSymbol;
    return fromDefaults ? fromDefaults : word;
}

// WS_CHILD and WS_VISIBLE are added here, so the caller gives only what is particular to the
// control. Controls that not every market uses are hidden later by FillChoices.
DlgItemTemplateEx Item(const char* cls, int id, int x, int y, int cx, int cy, DWORD style, const CString& text = {}) {
    DlgItemTemplateEx i;
    i.className = cls;
    i.id = id;
    i.x = x;
    i.y = y;
    i.cx = cx;
    i.cy = cy;
    i.style = style | WS_CHILD | WS_VISIBLE;
    i.text = text.str();
    return i;
}

// The bar's controls in tab order, in dialog units.
DlgTemplateEx BarTemplate() {
    // The ANSI code page picks the face name, so that the labels are drawn with a font of the
    // user's own Chinese script.
    const bool simplified = win32::GetACP() == CP_GB2312;
    DlgTemplateEx t;
    t.font = simplified ? "宋体" : "新細明體";
    t.pointSize = 9;
    t.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
    t.cx = 314;
    t.cy = 56;
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    const DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    // The order of the entries decides where Tab and the Enter key go next. WS_GROUP on the buy
    // button opens the radio group and WS_GROUP on the symbol label closes it; without the second,
    // the arrow keys would run on past the sell button. The condition list and the good-till
    // button lie on the same spot, and FillChoices shows at most one of them.
    t.items = {
        Item("Static", IDC_VTBAR_ACCOUNT_LABEL, 4, 6, 20, 9, SS_LEFT, Load(57784)),
        Item("ComboBox", IDC_VTBAR_ACCOUNT, 26, 4, 96, 80, list),
        Item("Button", IDC_VTBAR_BUY, 128, 4, 22, 12, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, Load(57778)),
        Item("Button", IDC_VTBAR_SELL, 152, 4, 22, 12, BS_AUTORADIOBUTTON, Load(57779)),
        Item("Static", IDC_VTBAR_SYMBOL_LABEL, 180, 6, 20, 9, SS_LEFT | WS_GROUP, Load(57785)),
        Item("Edit", IDC_VTBAR_SYMBOL, 202, 4, 56, 12, edit | ES_UPPERCASE),
        Item("ComboBox", IDC_VTBAR_KIND, 262, 4, 48, 80, list),
        Item("Static", IDC_VTBAR_QTY_LABEL, 4, 22, 20, 9, SS_LEFT, Load(57786)),
        Item("Edit", IDC_VTBAR_QTY, 26, 20, 36, 12, edit | ES_NUMBER | ES_RIGHT),
        Item("Static", IDC_VTBAR_UNIT, 64, 22, 12, 9, SS_LEFT),
        Item("Static", IDC_VTBAR_PRICE_LABEL, 80, 22, 20, 9, SS_LEFT, Load(57787)),
        Item("Edit", IDC_VTBAR_PRICE, 102, 20, 50, 12, edit | ES_RIGHT),
        Item("ComboBox", IDC_VTBAR_PRICETYPE, 156, 20, 40, 60, list),
        Item("ComboBox", IDC_VTBAR_COND, 200, 20, 40, 60, list),
        Item("Button", IDC_VTBAR_GTC, 200, 19, 40, 14, BS_PUSHBUTTON | WS_TABSTOP, Load(57815)),
        Item("Button", IDOK, 262, 19, 48, 14, BS_DEFPUSHBUTTON | WS_TABSTOP, Load(57788)),
        Item("Static", IDC_VTBAR_QUOTE, 4, 35, 306, 9, SS_LEFT | SS_NOPREFIX),
        Item("Static", IDC_VTBAR_STATUS, 4, 45, 306, 9, SS_LEFT | SS_NOPREFIX),
    };
    return t;
}

// The drop lists are driven by their messages: the bar keeps no control objects.
HWND Combo(const CWnd* bar, int id) { return ::GetDlgItem(bar->GetSafeHwnd(), id); }

// A missing control counts as an empty list, so loops over it do nothing; ComboSel answers -1 for
// it, the same as for a list without a selection.
int ComboCount(HWND c) { return c ? static_cast<int>(::SendMessage(c, CB_GETCOUNT, 0, 0)) : 0; }
int ComboSel(HWND c) { return c ? static_cast<int>(::SendMessage(c, CB_GETCURSEL, 0, 0)) : -1; }
int ComboData(HWND c, int i) { return static_cast<int>(::SendMessage(c, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)); }
void ComboSetSel(HWND c, int i) { ::SendMessage(c, CB_SETCURSEL, static_cast<WPARAM>(i), 0); }
// The value goes into the item data, which is how the rest of the bar identifies an entry; the
// text is for display. The lists have no CBS_SORT style, so entries stay in the order in which
// they are added.
int ComboAdd(HWND c, const char* text, int value) {
    int i = static_cast<int>(::SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    ::SendMessage(c, CB_SETITEMDATA, static_cast<WPARAM>(i), static_cast<LPARAM>(value));
    return i;
}

// Replaces the whole content, so whatever the user had chosen is lost. If no entry carries the
// wanted value, the first one is selected. CB_SETCURSEL sends no selection notice to the bar.
void Fill(HWND c, const std::vector<std::pair<CString, int>>& items, int select) {
    if (!c)
        return;
    ::SendMessage(c, CB_RESETCONTENT, 0, 0);
    int chosen = 0;
    for (const auto& [text, value] : items) {
        int i = ComboAdd(c, text, value);
        if (value == select)
            chosen = i;
    }
    ComboSetSel(c, chosen);
}

// Returns the value behind the selected entry, not its position. The fallback covers both a
// missing control and a list with nothing selected.
int Selected(HWND c, int fallback) {
    int i = ComboSel(c);
    return i < 0 ? fallback : ComboData(c, i);
}

// Selects by value. When no entry has it the selection stays as it was, so a value that belongs to
// another market does no more than leave the present choice standing.
void Select(HWND c, int value) {
    for (int i = 0; i < ComboCount(c); ++i)
        if (ComboData(c, i) == value) {
            ComboSetSel(c, i);
            return;
        }
}

} // namespace

CTradeBar::CTradeBar() = default;
// The window goes first, while this is still a CTradeBar: WM_DESTROY then reaches the WindowProc
// below, which takes the window off the notification list. From the base class destructor that
// override would no longer be called. The layout is deleted last because messages sent during the
// destruction may still use it.
CTradeBar::~CTradeBar() {
    if (m_hWnd)
        DestroyWindow();
    ReleaseQuote();
    delete m_pLayout;
}

// The bar owns the handler and deletes it when another one, or null, takes its place; passing the
// present handler again keeps it. An empty tsid leaves the service as it is.
void CTradeBar::SetLayoutHandler(CTradeBarLayout* handler, const char* tsid) {
    if (handler != m_pLayout) {
        delete m_pLayout;
        m_pLayout = handler;
    }
    if (tsid && *tsid && CString(tsid) != m_tsid) {
        m_tsid = tsid;
        if (m_hWnd)
            FillAccounts();
    }
    // The size has not changed, so no WM_SIZE would come to apply the new layout; it is run here
    // once.
    if (m_pLayout && m_hWnd) {
        CRect r;
        GetClientRect(&r);
        m_pLayout->Layout(this, r.Width(), r.Height());
    }
}

char CTradeBar::GetUiBS() const {
    if (!m_hWnd)
        return VT_BS_NONE;
    return IsDlgButtonChecked(IDC_VTBAR_BUY) ? VT_BS_BUY : IsDlgButtonChecked(IDC_VTBAR_SELL) ? VT_BS_SELL : VT_BS_NONE;
}

// Returns FALSE when the bar already has a window, so a second call does not replace it.
// OnInitDialog has filled the lists by the time CreateIndirect returns.
BOOL CTradeBar::TradeBarCreate(CWnd* parent, UINT id) {
    if (!parent || m_hWnd)
        return FALSE;
    if (!CreateIndirect(BarTemplate(), parent))
        return FALSE;
    // The template carries no control id for the bar itself, so the id is set on the finished
    // window. With 0 the window keeps the id it was created with.
    if (id)
        ::SetWindowLongPtr(m_hWnd, GWLP_ID, static_cast<LONG_PTR>(id));
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

// The lists are filled from m_deal and m_tsid as they stand, so a market or service set before the
// window existed takes effect here. Buying is the side a new bar starts with.
BOOL CTradeBar::OnInitDialog() {
    CDialog::OnInitDialog();
    FillChoices();
    FillAccounts();
    CheckRadioButton(IDC_VTBAR_BUY, IDC_VTBAR_SELL, IDC_VTBAR_BUY);
    // Quote and trade notifications come through the stock manager.
    if (CStockMgr2* relay = StockMgr())
        relay->AddNotifyWnd(m_hWnd);
    return TRUE;
}

// The present window size is the minimum, and the height is also the maximum: the bar may grow in
// width but not in height. Without a window the minimum is 0 by 0.
void CTradeBar::GetMinMaxSize(SIZE* minSize, SIZE* maxSize) const {
    RECT r{0, 0, 0, 0};
    if (m_hWnd)
        ::GetWindowRect(m_hWnd, &r);
    SIZE s{r.right - r.left, r.bottom - r.top};
    if (minSize)
        *minSize = s;
    if (maxSize)
        *maxSize = SIZE{32767, s.cy};
}

// Switches the bar to another market, or refuses with FALSE and changes nothing. The bits of
// m_support are 1 for stock, 2 for futures and options, and 16 for overseas; emerging stock shares
// the stock bit.
BOOL CTradeBar::ChangeTrade(int deal, int) {
    const bool stock = deal == VT_DEAL_STOCK || deal == VT_DEAL_EMERGING;
    const bool overseas = deal == VT_DEAL_OVERSEAS;
    if (!stock && !overseas && !IsFutOpt(deal))
        return FALSE;
    if ((stock && !(m_support & 1)) || (overseas && !(m_support & 16)) || (IsFutOpt(deal) && !(m_support & 2)))
        return FALSE;
    // The same market again must not refill the lists, since that would reset the choices the user
    // has made.
    if (deal == m_deal && m_hWnd)
        return TRUE;
    // Without a window it is enough to remember the market, as OnInitDialog fills the lists from
    // it. A status text belongs to the former market's entry, so it is cleared with the switch.
    m_deal = deal;
    if (m_hWnd) {
        FillChoices();
        FillAccounts();
        ShowStatus(CString(), false);
    }
    return TRUE;
}

// Rebuilds the lists that depend on the market and puts each back to its default. Callers that
// want certain values, such as LoadOrder and DoPropExchange, must therefore select them after this
// has run. The accounts are filled apart, by FillAccounts.
void CTradeBar::FillChoices() {
    const bool fut = IsFutOpt(m_deal);
    // The one kind list holds something different in each market, and GetOrder must read it the
    // same way: here the values 0 and 1 stand for the exchanges "HK" and "US", which LoadOrder
    // selects by the same numbers.
    if (m_deal == VT_DEAL_OVERSEAS) {
        // The overseas market instead of a trade type.
        Fill(Combo(this, IDC_VTBAR_KIND), {{Load(50530), 0}, {Load(50531), 1}}, 0);
    } else if (!fut) {
        Fill(Combo(this, IDC_VTBAR_KIND),
             {{CTradeFormatUtil::FormatStockTypeString(VT_TT_CASH), VT_TT_CASH},
              {CTradeFormatUtil::FormatStockTypeString(VT_TT_MARGIN), VT_TT_MARGIN},
              {CTradeFormatUtil::FormatStockTypeString(VT_TT_SHORT), VT_TT_SHORT},
              {CTradeFormatUtil::FormatStockTypeString(VT_TT_ODDLOT), VT_TT_ODDLOT}},
             VT_TT_CASH);
    } else {
        // For futures and options the list holds the offset, which GetOrder puts into Offset
        // instead of the trade type.
        Fill(Combo(this, IDC_VTBAR_KIND),
             {{CTradeFormatUtil::FormatFutOptTypeString(VT_OFFSET_AUTO), VT_OFFSET_AUTO},
              {CTradeFormatUtil::FormatFutOptTypeString(VT_OFFSET_OPEN), VT_OFFSET_OPEN},
              {CTradeFormatUtil::FormatFutOptTypeString(VT_OFFSET_CLOSE), VT_OFFSET_CLOSE}},
             VT_OFFSET_AUTO);
    }
    Fill(Combo(this, IDC_VTBAR_PRICETYPE), {{Load(57776), VT_PT_LIMIT}, {Load(57777), VT_PT_MARKET}}, VT_PT_LIMIT);
    Fill(Combo(this, IDC_VTBAR_COND), {{"ROD", VT_COND_ROD}, {"IOC", VT_COND_IOC}, {"FOK", VT_COND_FOK}},
         VT_COND_ROD);
    // The condition is offered for futures and options only. In the other markets the hidden list
    // is not read, and GetOrder uses ROD.
    if (CWnd* cond = GetDlgItem(IDC_VTBAR_COND))
        cond->ShowWindow(fut ? SW_SHOW : SW_HIDE);
    if (CWnd* gtc = GetDlgItem(IDC_VTBAR_GTC))
        gtc->ShowWindow(m_deal == VT_DEAL_OVERSEAS ? SW_SHOW : SW_HIDE);
    SetDlgItemText(IDC_VTBAR_UNIT, Load(fut ? 57790 : m_deal == VT_DEAL_OVERSEAS ? 57791 : 57789));
}

// Lists the accounts of the bar's market. The item data is the index among all accounts of the
// service, not the position in the list: if accounts 0 and 2 are stock accounts and 1 is not, the
// stock bar's two entries carry 0 and 2. Whoever reads the list must go through the item data to
// reach GetAccount.
void CTradeBar::FillAccounts() {
    HWND c = Combo(this, IDC_VTBAR_ACCOUNT);
    if (!c)
        return;
    ::SendMessage(c, CB_RESETCONTENT, 0, 0);
    CDealMgr* mgr = DealMgr();
    // While the bar has no service id of its own it asks with null. When no service is found the
    // list stays empty.
    CTradeServiceDat* ts = mgr ? mgr->GetTradeService(m_tsid.IsEmpty() ? nullptr : m_tsid.GetString()) : nullptr;
    if (!ts)
        return;
    const int kind = IsFutOpt(m_deal) ? VTP_ACC_FUTOPT : m_deal == VT_DEAL_OVERSEAS ? VTP_ACC_OVERSEAS : VTP_ACC_STOCK;
    for (int i = 0; i < ts->GetAccCount(); ++i) {
        const AccInfo* a = ts->GetAccount(i);
        if (a->kind != kind)
            continue;
        CString text = a->account;
        if (!a->text2.IsEmpty()) {
            text += " ";
            text += a->text2;
        }
        ComboAdd(c, text, i);
    }
    // The first account is selected, whichever was chosen before. On an empty list the message
    // fails and leaves no selection, so GetOrder returns an order without an account and the check
    // refuses it.
    ComboSetSel(c, 0);
}

// Binds the bar to a trade service, the active one if none is named. It fails before anything is
// changed when the id is empty or the manager does not know it.
BOOL CTradeBar::SetupMarketInfo(CDealMgr* mgr, const char* tsid) {
    if (!mgr)
        return FALSE;
    CString id = tsid && *tsid ? CString(tsid) : mgr->GetActServiceTSID();
    if (id.IsEmpty() || !mgr->GetTradeService(id))
        return FALSE;
    m_tsid = id;
    // Once logged in, the markets are those of the service's accounts.
    const int kinds = mgr->GetAccountSupportTrade(id) & (1 | 2 | 16);
    // No kinds means that the accounts are not known yet; the markets supported so far then stay
    // in force and the bar's market is left alone.
    if (kinds)
        m_support = kinds;
    const int need = IsFutOpt(m_deal) ? 2 : m_deal == VT_DEAL_OVERSEAS ? 16 : 1;
    // If the service has no account for the present market, the bar moves to the first it does
    // have, in the order stock, futures, overseas. A stock bar with kinds 18 (2 and 16) needs 1,
    // finds neither that nor a stock account, and goes to futures.
    if (kinds && !(kinds & need))
        m_deal = (kinds & 1) ? VT_DEAL_STOCK : (kinds & 2) ? VT_DEAL_FUTURE : VT_DEAL_OVERSEAS;
    if (m_hWnd) {
        // The lists are refilled even if the market is unchanged, because the accounts may be
        // another service's. The choices go back to their defaults with it.
        FillChoices();
        FillAccounts();
    }
    return TRUE;
}

// Saves and restores the bar's settings through one set of PX calls, which write when storing and
// read when loading. One account is remembered for each market group: slot 0 for stock, 1 for
// futures and options, 2 for overseas.
void CTradeBar::DoPropExchange(CXTPPropExchange* px) {
    if (!px)
        return;
    auto slot = [](int deal) { return IsFutOpt(deal) ? 1 : deal == VT_DEAL_OVERSEAS ? 2 : 0; };
    const int market = slot(m_deal);
    int deal = m_deal;
    int priceType = VT_PT_LIMIT;
    int cond = VT_COND_ROD;
    if (px->IsStoring() && m_hWnd) {
        COrder o = GetOrder();
        // An empty account, as before login, does not overwrite the remembered one, so the user's
        // choice survives a session in which no account was listed.
        if (!o.Account.IsEmpty())
            m_savedAccount[market] = o.Account;
        priceType = o.PT;
        cond = o.Cond;
    }
    PX_Int(px, "Deal", deal, VT_DEAL_STOCK);
    PX_String(px, "StockAccount", m_savedAccount[0], "");
    PX_String(px, "FutOptAccount", m_savedAccount[1], "");
    PX_String(px, "OverseasAccount", m_savedAccount[2], "");
    PX_Int(px, "PriceType", priceType, VT_PT_LIMIT);
    PX_Int(px, "Cond", cond, VT_COND_ROD);
    if (px->IsStoring())
        return;
    // Without a window there are no lists to select in. The market is taken over only if it is one
    // the bar knows, and OnInitDialog builds the lists for it.
    if (!m_hWnd) {
        const bool stock = deal == VT_DEAL_STOCK || deal == VT_DEAL_EMERGING;
        if (stock || IsFutOpt(deal) || deal == VT_DEAL_OVERSEAS)
            m_deal = deal;
        return;
    }
    // ChangeTrade may refuse the stored market, so the slot below is taken from m_deal, the market
    // the bar really shows, and not from the stored value.
    ChangeTrade(deal, 0);
    const CString& account = m_savedAccount[slot(m_deal)];
    if (!account.IsEmpty()) {
        HWND c = Combo(this, IDC_VTBAR_ACCOUNT);
        CDealMgr* mgr = DealMgr();
        CTradeServiceDat* ts = mgr ? mgr->GetTradeService(m_tsid.IsEmpty() ? nullptr : m_tsid.GetString()) : nullptr;
        // The index i is the same number that FillAccounts stored as item data, so Select can look
        // for it. An account of another market is not in the list and leaves the selection alone.
        for (int i = 0; ts && i < ts->GetAccCount(); ++i)
            if (ts->GetAccount(i)->account == account)
                Select(c, i);
    }
    // A stored value is applied only if it is one of those the list offers.
    if (priceType == VT_PT_LIMIT || priceType == VT_PT_MARKET)
        Select(Combo(this, IDC_VTBAR_PRICETYPE), priceType);
    if (cond == VT_COND_ROD || cond == VT_COND_IOC || cond == VT_COND_FOK)
        Select(Combo(this, IDC_VTBAR_COND), cond);
}

// Collects the entry into an order without judging it. What can't be read stays empty or 0, and it
// is left to COrder::IsValid, called from OnOK, to name what is missing. The lists are read by
// their item data.
COrder CTradeBar::GetOrder() const {
    auto* self = const_cast<CTradeBar*>(this);
    COrder o;
    CDealMgr* mgr = DealMgr();
    o.TSID = !m_tsid.IsEmpty() ? m_tsid : mgr ? mgr->GetActServiceTSID() : CString();
    o.DealType = m_deal;
    const bool fut = IsFutOpt(m_deal);
    HWND acc = Combo(self, IDC_VTBAR_ACCOUNT);
    CTradeServiceDat* ts = mgr ? mgr->GetTradeService(o.TSID) : nullptr;
    // ComboSel gives the position in the list, ComboData turns it into the service's account
    // index.
    if (acc && ts && ComboSel(acc) >= 0) {
        if (const AccInfo* a = ts->GetAccount(ComboData(acc, ComboSel(acc)))) {
            o.Account = a->account;
            o.AccountText2 = a->text2;
            o.UID = a->uid;
        }
    }
    o.BS = IsDlgButtonChecked(IDC_VTBAR_BUY) ? VT_BS_BUY : IsDlgButtonChecked(IDC_VTBAR_SELL) ? VT_BS_SELL : VT_BS_NONE;
    CString text;
    GetDlgItemText(IDC_VTBAR_SYMBOL, text);
    text.Trim();
    text.MakeUpper();
    o.ID = text;
    // The side and the whole symbol text are already in the order here; the split below replaces
    // ID with the first leg and derives the two legs' sides from BS.
    if (o.IsTwoLeg()) {
        // "near/far" (the far leg may be written as its month alone).
        CString first, second;
        // When the helper can't split the text, it is cut at the slash: "AAA/BBB" gives "AAA" and
        // "BBB". Without a slash the whole text is the first leg and the second stays empty.
        if (!COrderUtil::FutureMID2TwoID(text, first, second)) {
            const int slash = text.Find('/');
            first = slash >= 0 ? text.Left(slash) : text;
            second = slash >= 0 ? text.Mid(slash + 1) : CString();
            first.Trim();
            second.Trim();
        }
        o.ID = first;
        o.Leg2ID = second;
        // From here on text is the first leg, so the quote id looked up below is that leg's and
        // not the pair's.
        text = first;
        if (o.BS == VT_BS_BUY || o.BS == VT_BS_SELL) {
            // The order's side is its second leg's (a bought spread buys
            // the far month and sells the near one).
            o.Leg2BS = o.BS;
            // A bought spread normally sells its first leg. m_legsSameSide, set by LoadOrder from
            // an order whose two legs have the same side, keeps such an order unchanged when it is
            // read back from the bar.
            o.Leg1BS = m_legsSameSide ? o.BS : static_cast<char>(o.BS == VT_BS_BUY ? VT_BS_SELL : VT_BS_BUY);
        }
    }
    // The buffer starts zeroed, and StockID is set only when the lookup succeeds; an unknown
    // symbol leaves it empty.
    char quoteId[20] = {};
    if (!text.IsEmpty() && VDGetTarvelID(-1, text, quoteId))
        o.StockID = quoteId;
    // What this number means depends on the market: exchange, offset or trade type. The branches
    // below must match the lists filled in FillChoices.
    int kind = Selected(Combo(self, IDC_VTBAR_KIND), 0);
    if (m_deal == VT_DEAL_OVERSEAS) {
        o.Exchange = kind == 1 ? "US" : "HK";
        o.Cond = VT_COND_ROD;
        // The good-till choice has no control that holds it. It lives in m_gtcRule and m_gtcDate,
        // which LoadOrder sets, and is added to each overseas order read from the bar until
        // another order is loaded.
        if (m_gtcRule == 1) {
            o.TT = VT_TT_GTC;
            o.GTCRule = 1;
            o.GTCParam2 = m_gtcDate;
        }
    } else if (fut) {
        o.TT = m_deal == VT_DEAL_OPTION || m_deal == VT_DEAL_OPTION_COMBO ? VT_TT_OPTION : VT_TT_FUTURE;
        o.Offset = kind;
        o.Cond = static_cast<char>(Selected(Combo(self, IDC_VTBAR_COND), VT_COND_ROD));
    } else {
        o.TT = kind;
        o.Cond = VT_COND_ROD;
    }
    GetDlgItemText(IDC_VTBAR_QTY, text);
    text.Trim();
    char* end = nullptr;
    long long qty = std::strtoll(text, &end, 10);
    // The whole text must be a number from 1 to 999999: "12a" stops at the letter and gives 0, as
    // do an empty field and a number too long for strtoll, which comes back as a huge value. The
    // user enters units while Vol counts single ones, so with a unit of 1000 an entry of 3 becomes
    // 3000.
    o.Vol = (!text.IsEmpty() && end && *end == '\0' && qty > 0 && qty < 1000000) ? qty * o.GetVolUnit() : 0;
    o.PT = Selected(Combo(self, IDC_VTBAR_PRICETYPE), VT_PT_LIMIT);
    GetDlgItemText(IDC_VTBAR_PRICE, text);
    VTPrice price;
    // The price field is read for limit orders only. With a market price, text left in the field
    // has no effect on the order.
    if (o.PT == VT_PT_LIMIT && VTPrice::FromText(text.str(), &price))
        o.Price = price;
    return o;
}

// Shows a given order in the bar, the reverse of GetOrder. It goes from the coarse to the fine:
// the market and the service come first because they refill the lists, and only then can the
// account, kind and price type be selected in them.
BOOL CTradeBar::LoadOrder(const COrder* order, int, int options) {
    if (!order || !m_hWnd)
        return FALSE;
    // This comes before anything else is written, so an order of an unsupported market leaves the
    // entry as it was.
    if (!ChangeTrade(order->DealType))
        return FALSE;
    if (!order->TSID.IsEmpty() && order->TSID != m_tsid) {
        m_tsid = order->TSID;
        FillAccounts();
    }
    HWND acc = Combo(this, IDC_VTBAR_ACCOUNT);
    CDealMgr* mgr = DealMgr();
    CTradeServiceDat* ts = mgr ? mgr->GetTradeService(m_tsid.IsEmpty() ? nullptr : m_tsid.GetString()) : nullptr;
    if (acc && ts)
        for (int i = 0; i < ComboCount(acc); ++i) {
            // The list position i is turned into the service's account index before the account is
            // compared.
            const AccInfo* a = ts->GetAccount(ComboData(acc, i));
            if (a && a->account == order->Account)
                ComboSetSel(acc, i);
        }
    if (order->BS == VT_BS_BUY || order->BS == VT_BS_SELL)
        CheckRadioButton(IDC_VTBAR_BUY, IDC_VTBAR_SELL, order->BS == VT_BS_BUY ? IDC_VTBAR_BUY : IDC_VTBAR_SELL);
    // A two-leg order shows both legs ("near/far"); the first leg keeps its
    // side relative to the second, whose side the order's is.
    SetDlgItemText(IDC_VTBAR_SYMBOL, order->FormatSymbolString(1));
    if (order->IsTwoLeg()) {
        // The second leg's side counts, or the order's own side where that leg has none. First leg
        // sold and second bought gives false, both bought gives true; a first leg without a side
        // counts as the usual opposite pair.
        const char second = order->Leg2BS == VT_BS_BUY || order->Leg2BS == VT_BS_SELL ? order->Leg2BS : order->BS;
        m_legsSameSide = order->Leg1BS != VT_BS_NONE && order->Leg1BS == second;
    }
    // Setting the text does not move the focus, so the lookup that normally follows leaving the
    // field has to be called here.
    ShowSymbolQuote();
    if (m_deal == VT_DEAL_OVERSEAS) {
        // Uses the same 1 and 0 that FillChoices gave the two exchanges.
        Select(Combo(this, IDC_VTBAR_KIND), CTradeUtility::OverseasMarket(*order) == "US" ? 1 : 0);
        // A date of 0 means no good-till order and also clears the one left from the order shown
        // before.
        m_gtcRule = order->GoodTillDate() ? 1 : 0;
        m_gtcDate = order->GoodTillDate();
    } else if (IsFutOpt(m_deal)) {
        Select(Combo(this, IDC_VTBAR_KIND), order->Offset);
        Select(Combo(this, IDC_VTBAR_COND), order->Cond);
    } else {
        Select(Combo(this, IDC_VTBAR_KIND), order->TT);
    }
    // FillChoices sets the unit by market alone. Here the order is known, so a stock order whose
    // unit is 1, counted in single shares, gets the other label.
    SetDlgItemText(IDC_VTBAR_UNIT, Load(IsFutOpt(m_deal) ? 57790 : order->GetVolUnit() > 1 ? 57789 : 57791));
    CString qty;
    // Undoes the multiplication in GetOrder: a Vol of 3000 with a unit of 1000 shows 3. A volume
    // of 0 leaves the field empty.
    if (order->Vol > 0)
        qty.Format("%lld", static_cast<long long>(order->Vol / order->GetVolUnit()));
    SetDlgItemText(IDC_VTBAR_QTY, qty);
    Select(Combo(this, IDC_VTBAR_PRICETYPE), order->PT);
    // The rule also supplies the number of decimals in which the price is written below.
    VTPriceRule rule = CTradeUtility::GetPriceRule(*order);
    // The price options (CTradeUtility::GetPriceRuleOpt): a floating price
    // goes onto the tick, an order without a limit price leaves it empty.
    VTPrice price = order->Price;
    if (options & VT_PRICEOPT_ROUND)
        price = CTradeUtility::PriceOnTick(*order, rule);
    const bool noPrice = (options & VT_PRICEOPT_NONE) != 0 || order->Price.IsZero();
    SetDlgItemText(IDC_VTBAR_PRICE, noPrice ? CString() : CString(price.Text(rule.decimals).c_str()));
    // The offline notice is shown as an error, in red. Otherwise the status line shows the
    // good-till date of an overseas order or is emptied.
    if (options & VT_PRICEOPT_OFFLINE)
        ShowStatus(Load(57801), true);
    else
        ShowStatus(m_deal == VT_DEAL_OVERSEAS ? GoodTillText() : CString(), false);
    return TRUE;
}

// The date is one number with the year in front, then two digits each for month and day. Dividing
// by 10000 leaves the year, dividing by 100 and taking the rest by 100 gives the month, and the
// last two digits are the day. Month and day are printed without a leading zero.
CString CTradeBar::GoodTillText() const {
    if (m_gtcRule != 1)
        return CString();
    CString text;
    text.Format("%s %ld/%ld/%ld", CTradeFormatUtil::FormatGTCRule(1).GetString(), m_gtcDate / 10000,
                m_gtcDate / 100 % 100, m_gtcDate % 100);
    return text;
}

// The dialog works on a copy of the entry, so cancelling it changes nothing. On OK the copy is
// loaded back, which rewrites all the fields from the order; a quantity that GetOrder could not
// read therefore comes back empty.
void CTradeBar::EditGoodTill() {
    COrder o = GetOrder();
    if (o.DealType != VT_DEAL_OVERSEAS)
        return;
    if (!CDealMgr::GTCSettingDlg(&o, this))
        return;
    LoadOrder(&o, 1, 0);
    // With the focus on the send button, the next Enter sends the order.
    if (CWnd* w = GetDlgItem(IDOK))
        w->SetFocus();
}

// The flag is kept besides greying the button, because Enter in a field does not pass through the
// button's own state; PreTranslateMessage and OnOK both ask the flag.
void CTradeBar::EnableDeal(const char* tsid, BOOL enable, int) {
    if (tsid && *tsid && CString(tsid) != m_tsid) {
        m_tsid = tsid;
        if (m_hWnd)
            FillAccounts();
    }
    m_enabled = enable;
    if (CWnd* send = m_hWnd ? GetDlgItem(IDOK) : nullptr)
        send->EnableWindow(enable);
}

// The error flag is set before the text, since the colour is chosen from it in WM_CTLCOLORSTATIC
// when the line is painted. Invalidate makes sure of a repaint when only the flag has changed.
void CTradeBar::ShowStatus(const CString& text, bool error) {
    m_statusError = error;
    SetDlgItemText(IDC_VTBAR_STATUS, text);
    if (CWnd* w = GetDlgItem(IDC_VTBAR_STATUS))
        w->Invalidate();
}

// The bar's own messages are answered before the base class sees them. Sizing and colouring come
// after the base call, because they build on what it has done.
LRESULT CTradeBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_VTBAR_GTC && HIWORD(wParam) == BN_CLICKED) {
        EditGoodTill();
        return 0;
    }
    if (message == WM_VT_TRADE_NOTIFY) {
        OnTradeNotify(reinterpret_cast<const void*>(lParam));
        return 0;
    }
    // The notice is not tied to one symbol here: the line is read again from the pool, and
    // RefreshQuoteLine drops the update if nothing in it has changed.
    if (message == WM_VT_QUOTE_NOTIFY) {
        if (!m_quoteId.IsEmpty())
            RefreshQuoteLine();
        return 0;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_VTBAR_SYMBOL) {
        // A symbol being typed has no name yet; leaving the field shows it.
        if (HIWORD(wParam) == EN_CHANGE && !m_quoteId.IsEmpty()) {
            CString text;
            GetDlgItemText(IDC_VTBAR_SYMBOL, text);
            text.Trim();
            text.MakeUpper();
            // The text is compared in the form ShowSymbolQuote stores, trimmed and in capitals, so
            // a blank or a change of case does not drop the quote. As soon as the code differs,
            // the old name and prices go, so that they never stand beside another symbol.
            if (text != m_quoteCode) {
                ReleaseQuote();
                SetDlgItemText(IDC_VTBAR_QUOTE, "");
            }
        } else if (HIWORD(wParam) == EN_KILLFOCUS) {
            ShowSymbolQuote();
        }
    }
    // Without a permitted request the message goes on to the base class, and no empty menu
    // appears.
    if (message == WM_CONTEXTMENU && (m_frameRequests || m_basketRequests)) {
        CPoint at(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        // Windows passes -1, -1 when the menu was called from the keyboard; the menu then opens at
        // the bar's top left corner.
        if (at.x == -1 && at.y == -1) {
            CRect rc;
            GetWindowRect(&rc);
            at = rc.TopLeft();
        }
        ShowRequestMenu(at);
        return 0;
    }
    // This runs ahead of the base class, while the window handle still serves to take the bar off
    // the notification list. The pool key is given back here too.
    if (message == WM_DESTROY) {
        if (CStockMgr2* relay = StockMgr())
            relay->RemoveNotifyWnd(m_hWnd);
        ReleaseQuote();
    }
    LRESULT r = CDialog::WindowProc(message, wParam, lParam);
    // A minimized window reports no useful size, so the controls keep their places.
    if (message == WM_SIZE && m_pLayout && wParam != SIZE_MINIMIZED)
        m_pLayout->Layout(this, LOWORD(lParam), HIWORD(lParam));
    if (message == WM_CTLCOLORSTATIC) {
        // The sides in the market's colours: buying red, selling green; a
        // refusal in the status line red.
        int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        // The base call above has already supplied the background brush, which is what r returns.
        // Setting the text colour afterwards keeps the base class from overriding it.
        HDC dc = reinterpret_cast<HDC>(wParam);
        if (id == IDC_VTBAR_BUY || (id == IDC_VTBAR_STATUS && m_statusError))
            ::SetTextColor(dc, GetColor(VTC_BUY));
        else if (id == IDC_VTBAR_SELL)
            ::SetTextColor(dc, GetColor(VTC_SELL));
        else if (id == IDC_VTBAR_QUOTE && m_quoteTrend)
            ::SetTextColor(dc, GetColor(m_quoteTrend > 0 ? VTC_RISE : VTC_FALL));
    }
    return r;
}

// Gives the bar dialog keys although it is a child window: Tab, Enter and Esc pressed inside it
// are handled here. FALSE hands the message back to the normal loop, as for keys outside the bar.
BOOL CTradeBar::PreTranslateMessage(MSG* msg) {
    if (!msg || !m_hWnd || msg->message != WM_KEYDOWN)
        return FALSE;
    if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd))
        return FALSE;
    // An open drop list keeps its own keys.
    char cls[32] = {};
    ::GetClassName(msg->hwnd, cls, sizeof cls);
    if (std::string(cls) == "ComboBox" && ::SendMessage(msg->hwnd, CB_GETDROPPEDSTATE, 0, 0))
        return FALSE;
    // The default button is disabled in this state, so Enter would do nothing visible; the reason
    // is shown instead.
    if (msg->wParam == VK_RETURN && !m_enabled) {
        ShowStatus(Load(57793), true);
        return TRUE;
    }
    // The field decides first what Enter does. When OnEnterInField declines, IsDialogMessage below
    // presses the default button, which leads to OnOK; Esc leads to OnCancel the same way.
    if (msg->wParam == VK_RETURN && msg->hwnd != m_hWnd && OnEnterInField(::GetDlgCtrlID(msg->hwnd)))
        return TRUE;
    return ::IsDialogMessage(m_hWnd, msg);
}

// Makes Enter walk through the entry. TRUE means the key is used up, FALSE lets it send the order;
// the price field has no case of its own, so Enter there sends.
BOOL CTradeBar::OnEnterInField(int id) {
    // Answers false, without moving, for a field that is missing, hidden or disabled. Quantity and
    // price get their text selected so that typing replaces it.
    auto focus = [this](int field) {
        HWND w = ::GetDlgItem(m_hWnd, field);
        if (!w || !::IsWindowVisible(w) || !::IsWindowEnabled(w))
            return false;
        ::SetFocus(w);
        if (field == IDC_VTBAR_QTY || field == IDC_VTBAR_PRICE)
            ::SendMessage(w, EM_SETSEL, 0, -1);
        return true;
    };
    switch (id) {
    case IDC_VTBAR_SYMBOL: {
        CString text;
        GetDlgItemText(IDC_VTBAR_SYMBOL, text);
        text.Trim();
        // A symbol that fails the check keeps the focus in the field, and neither the quote nor
        // the frame is touched.
        if (text.IsEmpty() || !COrderUtil::IsValidSymbol(text)) {
            ShowStatus(COrderUtil::OrderCheckErrorString(VT_CHECK_NO_SYMBOL), true);
            return TRUE;
        }
        ShowSymbolQuote();
        // Only a refusal is cleared; an ordinary status, such as the report of the last order,
        // stays in view.
        if (m_statusError)
            ShowStatus(CString(), false);
        focus(IDC_VTBAR_QTY);
        // This comes after the quote lookup and the move of the focus, and its result is not
        // needed: it returns FALSE where the bar is not allowed frame requests.
        SendFrameRequest(VT_CTX_PAGE_SYMBOL);
        return TRUE;
    }
    case IDC_VTBAR_QTY:
        // A market order has no price to enter: Enter sends it from here.
        if (Selected(Combo(this, IDC_VTBAR_PRICETYPE), VT_PT_LIMIT) == VT_PT_MARKET)
            return FALSE;
        // If the price field can't take the focus, FALSE lets Enter send the order from here.
        return focus(IDC_VTBAR_PRICE) ? TRUE : FALSE;
    case IDC_VTBAR_ACCOUNT:
    case IDC_VTBAR_BUY:
    case IDC_VTBAR_SELL:
    case IDC_VTBAR_KIND:
    case IDC_VTBAR_PRICETYPE:
    case IDC_VTBAR_COND: {
        // The next tab stop skips hidden and disabled controls, so Enter goes past whichever of
        // the market's fields are not shown.
        HWND next = ::GetNextDlgTabItem(m_hWnd, ::GetDlgItem(m_hWnd, id), FALSE);
        if (next)
            ::SetFocus(next);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Gives back the pool key taken in ShowSymbolQuote. The members are emptied, so a second call, as
// in the destructor after WM_DESTROY, does not give it back twice. The text on the quote line is
// left to the caller.
void CTradeBar::ReleaseQuote() {
    if (!m_quoteId.IsEmpty())
        if (CStockMgr2* pool = StockMgr())
            pool->DelPoolStockKey(m_quoteId);
    m_quoteId.Empty();
    m_quoteCode.Empty();
    m_quoteTrend = 0;
}

// Brings the quote line in step with the symbol field. A non-empty m_quoteId means that the bar
// holds one key in the quote pool, and m_quoteCode is the text for which it was taken.
void CTradeBar::ShowSymbolQuote() {
    if (!m_hWnd)
        return;
    CString text;
    GetDlgItemText(IDC_VTBAR_SYMBOL, text);
    text.Trim();
    text.MakeUpper();
    // Leaving the field unchanged keeps the key and merely refreshes the line, so the key is not
    // given back and taken again each time.
    if (!m_quoteId.IsEmpty() && text == m_quoteCode) {
        RefreshQuoteLine();
        return;
    }
    ReleaseQuote();
    char quoteId[20] = {};
    CStockMgr2* pool = StockMgr();
    if (!text.IsEmpty() && VDGetTarvelID(-1, text, quoteId) && quoteId[0]) {
        // The members are set only once the pool has taken the key, so ReleaseQuote never gives
        // back one that was not added. UpdateQuote then asks for the current values.
        if (pool && pool->AddPoolStockKey(quoteId)) {
            m_quoteId = quoteId;
            m_quoteCode = text;
            if (CStockKey* key = pool->GetPoolStockKey(m_quoteId))
                key->UpdateQuote();
        } else {
            // No quote pool: the name alone.
            SetDlgItemText(IDC_VTBAR_QUOTE, CTradeUtility::SymbolName(quoteId));
            return;
        }
    }
    RefreshQuoteLine();
}

// Builds the line from the held key, or an empty line when there is none, which also wipes the
// quote of a symbol that was not found.
void CTradeBar::RefreshQuoteLine() {
    CStockMgr2* pool = StockMgr();
    CStockKey* key = pool && !m_quoteId.IsEmpty() ? pool->GetPoolStockKey(m_quoteId) : nullptr;
    CString line;
    int trend = 0;
    if (key) {
        line = key->GetName();
        if (line.IsEmpty())
            line = CTradeUtility::SymbolName(m_quoteId);
        const std::pair<int, UINT> fields[] = {{FID_PRICE, 57818}, {FID_BID, 57819}, {FID_ASK, 57820}};
        for (const auto& [fid, label] : fields) {
            CString value;
            key->GetFieldString(fid, value);
            if (value.IsEmpty())
                value = "--";
            line += "  " + Load(label) + " " + value;
        }
        // The trend compares the last price with the reference: 1050 against 1000 gives 1, 950
        // gives -1, an equal price 0. If either is missing or not above 0 the trend is 0 and the
        // line keeps its normal colour.
        const int last = key->GetField(FID_PRICE), ref = key->GetField(FID_REF);
        if (!QVIsMissing(last) && !QVIsMissing(ref) && last > 0 && ref > 0)
            trend = last > ref ? 1 : last < ref ? -1 : 0;
    }
    CString shown;
    GetDlgItemText(IDC_VTBAR_QUOTE, shown);
    // Notices can come often, so an unchanged line is not written again and does not flicker. The
    // trend is part of the test because the colour depends on it.
    if (shown == line && trend == m_quoteTrend)
        return;
    // Stored before the repaint, since WM_CTLCOLORSTATIC takes the colour from it.
    m_quoteTrend = trend;
    SetDlgItemText(IDC_VTBAR_QUOTE, line);
    if (CWnd* w = GetDlgItem(IDC_VTBAR_QUOTE))
        w->Invalidate();
}

// Reached by the send button and by Enter. The order goes through the check, gets a reference, is
// handed to the parent, and only if the parent accepts it is it awaited and the entry emptied.
void CTradeBar::OnOK() {
    if (!m_enabled) {
        ShowStatus(Load(57793), true);
        return;
    }
    COrder o = GetOrder();
    int code = o.IsValid();
    if (code != VT_CHECK_OK) {
        ShowStatus(COrderUtil::OrderCheckErrorString(code), true);
        // Sends the user to the field at fault. The price errors are tested as a range of codes
        // from VT_CHECK_BELOW_LIMIT up to VT_CHECK_NO_PRICE, so a code added between them would
        // lead to the price field. For other codes field is 0 and the focus stays.
        int field = code == VT_CHECK_NO_QUANTITY || code == VT_CHECK_BAD_LOT || code == VT_CHECK_TOO_MANY
                        ? IDC_VTBAR_QTY
                    : code == VT_CHECK_NO_SYMBOL ? IDC_VTBAR_SYMBOL
                    : code == VT_CHECK_NO_ACCOUNT ? IDC_VTBAR_ACCOUNT
                    : code <= VT_CHECK_NO_PRICE && code >= VT_CHECK_BELOW_LIMIT ? IDC_VTBAR_PRICE
                                                                                 : 0;
        if (CWnd* w = field ? GetDlgItem(field) : nullptr)
            w->SetFocus();
        return;
    }
    // The bar's own client reference, by which it knows the order's report.
    if (o.CID.IsEmpty()) {
        // The counter is shared by all bars of the process, so two orders within one tick still
        // differ. Five digits of it and six of the tick count follow the T: the first order at
        // tick 1234567 becomes "T00001234567". Both numbers wrap round.
        static unsigned counter = 0;
        o.CID.Format("T%05u%06lu", ++counter % 100000u, static_cast<unsigned long>(GetTickCount() % 1000000ul));
    }
    // The window set to be notified is used while it exists, otherwise the parent.
    HWND parent = m_hNotify && ::IsWindow(m_hNotify) ? m_hNotify : ::GetParent(m_hWnd);
    // The code -1 marks an order to be placed. The order lives on this stack and is only lent:
    // SendMessage returns when the receiver is done, so the receiver must not keep the pointer or
    // delete it.
    LRESULT sent = parent ? ::SendMessage(parent, WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>(&o))
                          : 0;
    // The bar follows one order at a time. The earlier one is dropped here, even when the parent
    // did not take the new one.
    m_waitCid.Empty();
    m_followOrderNo.Empty();
    if (sent) {
        const bool futures = (o.DealType >= VT_DEAL_FUTURE && o.DealType <= VT_DEAL_OPTION_COMBO) ||
                             o.DealType == VT_DEAL_FUTURE_COMBO;
        // The numbers 1 and 2 are those OnTradeNotify derives from the notice's account kind, and
        // they must agree. An overseas order gets 0 and is not awaited.
        m_waitKind = o.DealType == VT_DEAL_STOCK || o.DealType == VT_DEAL_EMERGING ? 1 : futures ? 2 : 0;
        if (m_waitKind) {
            m_waitTsid = o.TSID;
            m_waitAccount = o.Account;
            m_waitCid = o.CID;
            if (CStockMgr2* relay = StockMgr())
                relay->AddNotifyWnd(m_hWnd);   // FALSE when listed already
        }
        // The entry is emptied only after the parent has taken the order, so a refused one can be
        // corrected and sent again.
        ClearAfterOrder(o.DealType);
    }
    ShowStatus(sent ? Load(57792) : CString(), false);
}

// Empties the fields the customer's settings name and puts the focus where the next entry starts.
// Without any of the three options the entry and the focus stay as they are.
void CTradeBar::ClearAfterOrder(int deal) {
    const DWORD options = AfterOrderOptions(deal);
    if (!(options & (kAfterClearPrice | kAfterClearQty | kAfterClearSymbol)))
        return;
    // The blocks run from the last field filled to the first, each overwriting next, so the
    // earliest emptied field wins: with price and quantity both emptied the focus goes to the
    // quantity.
    int next = 0;   // the first emptied field, in the order they are filled
    if (options & kAfterClearPrice) {
        SetDlgItemText(IDC_VTBAR_PRICE, "");
        next = IDC_VTBAR_PRICE;
    }
    if (options & kAfterClearQty) {
        SetDlgItemText(IDC_VTBAR_QTY, "");
        next = IDC_VTBAR_QTY;
    }
    if (options & kAfterClearSymbol) {
        SetDlgItemText(IDC_VTBAR_SYMBOL, "");
        ReleaseQuote();
        SetDlgItemText(IDC_VTBAR_QUOTE, "");
        next = IDC_VTBAR_SYMBOL;
    }
    if (CWnd* w = GetDlgItem(next))
        w->SetFocus();
}

// Works in two stages. While m_waitCid is set, the bar looks for its new order among the account's
// notices by the client reference. Once found, the order number takes over in m_followOrderNo and
// later notices merely prompt a fresh read of that order. With both empty there is nothing to
// follow and the notice is ignored.
void CTradeBar::OnTradeNotify(const void* record) {
    const auto* n = static_cast<const VTP_TRADE_NOTIFY*>(record);
    if (!n || (m_waitCid.IsEmpty() && m_followOrderNo.IsEmpty()) || n->kind != VTP_NOTIFY_ONE_ORDER)
        return;
    // The record's texts are fixed arrays that may be filled to the end without a terminating
    // zero, so their length is limited to the array.
    const CString tsid(n->tsid, static_cast<int>(strnlen(n->tsid, sizeof n->tsid)));
    const CString account(n->account, static_cast<int>(strnlen(n->account, sizeof n->account)));
    const int kind = n->accountKind == VTP_ACC_STOCK ? 1 : n->accountKind == VTP_ACC_FUTOPT ? 2 : 0;
    // Kind, service and account must all be those noted in OnOK; notices of other accounts end
    // here, before any query is made.
    if (kind != m_waitKind || tsid != m_waitTsid || account != m_waitAccount)
        return;
    CDealMgr* mgr = DealMgr();
    ITSObject* object = mgr ? mgr->GetTSObject(m_waitTsid.GetString()) : nullptr;
    VTP_ACCOUNT_INFO info{};
    if (!object || !mgr->BuildRequestAccInfo(object, &info, m_waitAccount.GetString(), "", '5', m_waitKind))
        return;
    // The notification names the order by its keys: the order is read to
    // see whether it is the bar's. Once the bar knows its order, any later
    // notice of the account (the broker's report of a fill at the exchange
    // names the order in its own way) reads that order again.
    const bool following = m_waitCid.IsEmpty();
    if (following && m_statusError)
        return;   // a refusal of the entry being made stays in view
    // While following, the bar asks by its own order number, because the notice may be about a
    // different order of the account.
    CString orderNo = following ? m_followOrderNo : CString(n->orderNo, static_cast<int>(strnlen(n->orderNo, sizeof n->orderNo)));
    CString oid = following ? m_followOid : CString(n->oid, static_cast<int>(strnlen(n->oid, sizeof n->oid)));
    ITSResultOrderMatch* match = nullptr;
    BOOL found = FALSE;
    if (kind == 1) {
        // The structure starts zeroed and each copy stops one byte short, so the texts always end
        // in a zero even when cut.
        VTP_QUERYORDERNO_INFO key{};
        key.value = n->value;
        std::strncpy(key.orderNo, orderNo.GetString(), sizeof key.orderNo - 1);
        std::strncpy(key.oid, oid.GetString(), sizeof key.oid - 1);
        key.kind = 1;
        found = VTPGet_QueryOrderMatch2(object, &info, &key, &match);
    } else {
        VTP_TFX_QUERYORDERNO_INFO key{};
        key.value = n->value;
        std::strncpy(key.orderNo, orderNo.GetString(), sizeof key.orderNo - 1);
        // This key is taken over only when the query is for the very order the notice names.
        if (!following)
            std::memcpy(key.key2, n->key2, sizeof key.key2 - 1);
        std::strncpy(key.oid, oid.GetString(), sizeof key.oid - 1);
        key.kind = 1;
        found = VTPGet_TFXQueryOrderMatch2(object, &info, &key, &match);
    }
    if (!found || !match)
        return;
    COrder o;
    const BOOL read = kind == 1 ? o.ImportQueryResData(match->GetOrder()) : o.ImportQueryFutOptData(match->GetOrder());
    // Released as soon as the order has been read and before the test below, so no return after
    // this point can leave it held.
    match->Release();
    // An order with another reference is someone else's or an earlier one: the bar ignores it and
    // goes on waiting.
    if (!read || (!following && o.CID != m_waitCid) || (following && o.OrderNo != m_followOrderNo))
        return;
    // Emptying the reference is what moves the bar from waiting to following. The following ends
    // when matched and cancelled volume together reach the whole: 2000 matched and 1000 cancelled
    // close an order of 3000.
    m_waitCid.Empty();
    m_followOrderNo = o.OrderNo;
    m_followOid = o.OID;
    // An order with nothing left working is followed no longer.
    if (o.Vol > 0 && o.MatchVol + o.CancelVol >= o.Vol)
        m_followOrderNo.Empty();
    ShowStatus(o.StatusText, false);
}

// The base class is not called, since its OnCancel would end the dialog. Account, side and list
// choices are kept for the next entry.
void CTradeBar::OnCancel() {
    // Esc empties the entry; the bar stays.
    SetDlgItemText(IDC_VTBAR_SYMBOL, "");
    // The order last sent is no longer followed, so a late report of it does not write into the
    // cleared status line.
    m_waitCid.Empty();
    m_followOrderNo.Empty();
    ReleaseQuote();
    SetDlgItemText(IDC_VTBAR_QUOTE, "");
    SetDlgItemText(IDC_VTBAR_QTY, "");
    SetDlgItemText(IDC_VTBAR_PRICE, "");
    ShowStatus(CString(), false);
    if (CWnd* w = GetDlgItem(IDC_VTBAR_SYMBOL))
        w->SetFocus();
}

// ---- requests to the main frame --------------------------------------------------

namespace {

// The ids start at 1 because TrackPopupMenu returns 0 when the menu is left without a choice.
enum : UINT {
    kMenuQuota = 1,
    kMenuOrderView,
    kMenuTrackView,
    kMenuFutOptLogin,
    kMenuBasket,
};

// Texts of the request menu.
constexpr UINT kIdsQuotaDetail = 57821;
constexpr UINT kIdsOrderView = 57822;
constexpr UINT kIdsTrackView = 57823;
constexpr UINT kIdsFutOptLogin = 57824;
constexpr UINT kIdsBasket = 57825;
constexpr UINT kIdsBasketAdded = 57826;
constexpr UINT kIdsBasketRefused = 57827;

} // namespace

// Sends one request to the notify window or the parent. Ownership differs by code: the basket
// order is only lent for the length of the call, while the order or record of the other requests
// passes to the receiver, which must free it. FALSE means that nothing was sent, or that the
// basket refused the order.
BOOL CTradeBar::SendFrameRequest(int code, int value) {
    if (!m_hWnd)
        return FALSE;
    HWND target = m_hNotify && ::IsWindow(m_hNotify) ? m_hNotify : ::GetParent(m_hWnd);
    if (!target)
        return FALSE;
    if (code == VT_CTX_BASKET_ORDER) {
        // Basket and frame requests are permitted separately, so the basket works in a bar that
        // may send nothing else to the frame.
        if (!m_basketRequests)
            return FALSE;
        // The basket checks the order itself (and asks whether to keep one
        // that does not pass); it needs a symbol to file it by.
        COrder o = GetOrder();
        if (o.ID.IsEmpty()) {
            ShowStatus(COrderUtil::OrderCheckErrorString(VT_CHECK_NO_SYMBOL), true);
            if (CWnd* w = GetDlgItem(IDC_VTBAR_SYMBOL))
                w->SetFocus();
            return FALSE;
        }
        const LRESULT taken =
            ::SendMessage(target, WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(&o));
        // The receiver may put up a question while the call runs, so the window is looked at again
        // before the status is written.
        if (m_hWnd)
            ShowStatus(Load(taken ? kIdsBasketAdded : kIdsBasketRefused), !taken);
        return taken != 0;
    }
    if (!m_frameRequests)
        return FALSE;
    std::unique_ptr<COrder> order;
    std::unique_ptr<TradeContextGroupRecord> record;
    // Holds the plain pointer for the message. Until the send, the two smart pointers above own
    // the objects, so an early return frees them.
    LPARAM data = 0;
    switch (code) {
    case VT_CTX_PAGE_SYMBOL: {
        auto carried = std::make_unique<CTradeContextOrder>();
        // Fills just the COrder part of the larger object from the entry; its properties are set
        // separately below.
        static_cast<COrder&>(*carried) = GetOrder();
        if (carried->ID.IsEmpty())
            return FALSE;   // no symbol entered
        carried->properties[CTradeContextOrder::kSymbolInputKey] = 0;
        order = std::move(carried);
        data = reinterpret_cast<LPARAM>(order.get());
        break;
    }
    case VT_CTX_QUOTA_DETAIL:
        order = std::make_unique<COrder>(GetOrder());
        // The quota belongs to an account, so without one the request is refused and the reason
        // shown.
        if (order->Account.IsEmpty()) {
            ShowStatus(COrderUtil::OrderCheckErrorString(VT_CHECK_NO_ACCOUNT), true);
            return FALSE;
        }
        data = reinterpret_cast<LPARAM>(order.get());
        break;
    case VT_CTX_TRADE_GROUP: {
        record = std::make_unique<TradeContextGroupRecord>();
        record->kind = m_deal;
        CDealMgr* mgr = DealMgr();
        const bool ready = mgr && mgr->TradeConnState(m_tsid.IsEmpty() ? nullptr : m_tsid.GetString()) == VT_CONN_READY;
        // The wanted view, 0 or 1 from the menu, is sent only when the trade connection is ready;
        // otherwise the record carries 2.
        record->value = ready ? value : 2;
        data = reinterpret_cast<LPARAM>(record.get());
        break;
    }
    case VT_CTX_FUTOPT_LOGIN:
        // The login request carries no data and has a meaning only while the bar is in a futures
        // or options market.
        if (!IsFutOpt(m_deal))
            return FALSE;
        break;
    default:
        return FALSE;
    }
    // The receiver owns what the request carries from here on.
    order.release();
    // Both pointers let go before the send, not after: the receiver may already have deleted the
    // object when SendMessage returns. For a request without data the two are null and releasing
    // them does nothing.
    record.release();
    ::SendMessage(target, WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(code), data);
    // The receiver's answer is not passed on here: TRUE says that the request was sent, not that
    // it was carried out.
    return TRUE;
}

// Takes screen coordinates. The menu offers what the two permissions allow, and SendFrameRequest
// checks them again when a choice is carried out.
void CTradeBar::ShowRequestMenu(CPoint at) {
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    if (m_basketRequests) {
        menu.AppendMenu(MF_STRING, kMenuBasket, Load(kIdsBasket));
        if (m_frameRequests)
            menu.AppendMenu(MF_SEPARATOR);
    }
    if (m_frameRequests) {
        menu.AppendMenu(MF_STRING, kMenuQuota, Load(kIdsQuotaDetail));
        // The trade page has no views of overseas orders.
        const UINT views = m_deal == VT_DEAL_OVERSEAS ? MF_GRAYED : 0;
        // Greyed rather than left out, so the menu keeps its shape when the market changes.
        menu.AppendMenu(MF_STRING | views, kMenuOrderView, Load(kIdsOrderView));
        menu.AppendMenu(MF_STRING | views, kMenuTrackView, Load(kIdsTrackView));
        if (IsFutOpt(m_deal)) {
            menu.AppendMenu(MF_SEPARATOR);
            menu.AppendMenu(MF_STRING, kMenuFutOptLogin, Load(kIdsFutOptLogin));
        }
    }
    // With TPM_RETURNCMD the choice comes back as the return value and no WM_COMMAND is sent, so
    // the small ids can't be mistaken for the bar's controls in WindowProc.
    const UINT chosen = static_cast<UINT>(::TrackPopupMenu(menu.GetSafeHmenu(), TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                                           at.x, at.y, 0, m_hWnd, nullptr));
    switch (chosen) {
    case kMenuQuota: SendFrameRequest(VT_CTX_QUOTA_DETAIL); break;
    case kMenuOrderView: SendFrameRequest(VT_CTX_TRADE_GROUP, 0); break;
    case kMenuTrackView: SendFrameRequest(VT_CTX_TRADE_GROUP, 1); break;
    case kMenuFutOptLogin: SendFrameRequest(VT_CTX_FUTOPT_LOGIN); break;
    case kMenuBasket: SendFrameRequest(VT_CTX_BASKET_ORDER); break;
    default: break;
    }
}

// The multi-order grid of a basket tab.
#include "trade/quick/viewtradem.h"
#include "resources/strings.h"

#include "common/base/appwnd.h"
#include "kit/xtbutton.h"
#include "kit/xtpbufferdc.h"
#include "kit/xtppropexchange.h"
#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportheader.h"
#include "kit/xtpreportrow.h"
#include "qvlog/qvlogmgr.h"
#include "qvreport/customheader.h"
#include "qvreport/datreportcol.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/stockmgr.h"
#include "qvtrade/tradebar.h"
#include "qvtrade/tradecolor.h"
#include "qvtradeview/datviewinterface.h"
#include "qvreport/qvreport.h"
#include "quote/vdapi.h"
#include "win32/afxdlgs.h"
#include "zirevu/qvcutil.h"
#include "trade/connection/tradesvcconfig.h"
#include "trade/views/viewtitlebase.h"
#include "win32/afxwin.h"
#include "win32/msgbox.h"

#include <algorithm>
#include <cmath>
#include <set>

// Keeps the orders of one basket tab as editable grid rows and sends the ticked ones together or a
// single row on its own. Each row owns its order and carries the basket key of the tab's stored
// copy: a cell edit goes into the row's order and from there to the store, while changes made
// elsewhere come back through ApplyBucketChange, which ignores those sent under this view's own
// id. A column plan maps roles to columns, so the code asks for a role and copes with a plan that
// lacks it. A row's quote symbols are taken into the pool before the row is placed and have to be
// released while its order still exists. Sending notes each client reference against its basket
// key, and the later notice of sent orders uses that note to take accepted rows out.
IMPLEMENT_DYNCREATE(CViewTradeM, CViewTrade)

BEGIN_MESSAGE_MAP(CViewTradeM, CViewTrade)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(IDC_TRADEM_CHECK_ALL, OnCheckAll)
    ON_BN_CLICKED(IDC_TRADEM_CLEAR_ALL, OnClearAll)
    ON_BN_CLICKED(IDC_TRADEM_MARKET_ALL, OnMarketAll)
    ON_BN_CLICKED(IDC_TRADEM_SEND, OnSend)
    ON_BN_CLICKED(IDC_TRADEM_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_TRADEM_IMPORT, OnImportOrders)
    ON_BN_CLICKED(IDC_TRADEM_EXPORT, OnExportOrders)
    ON_BN_CLICKED(IDC_TRADEM_KEEP, OnKeepOrders)
    ON_NOTIFY(DAT_NM_ACTIONCLICK, IDC_TRADEM_GRID, OnRowAction)
    ON_NOTIFY(XTP_NM_REPORT_CHECKED, IDC_TRADEM_GRID, OnItemChecked)
    ON_NOTIFY(NM_CLICK, IDC_TRADEM_GRID, OnGridClick)
    ON_NOTIFY(XTP_NM_REPORT_VALUECHANGED, IDC_TRADEM_GRID, OnValueChanged)
    ON_MESSAGE(WM_VT_TRADE_CONTEXT, OnTradeContextM)
    ON_MESSAGE(WM_VT_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(WM_VT_ORDER_RESULT, OnOrderResultM)
    ON_MESSAGE(WM_VT_SENT_ORDERS, OnSentOrders)
    ON_NOTIFY(DAT_NM_REFRESHWIDTHS, IDC_TRADEM_GRID, OnRefreshWidths)
    ON_MESSAGE(WM_TRADEM_REMOVE_ROW, OnRemoveRow)
END_MESSAGE_MAP()

namespace {

// Message ids of the grid.
enum : UINT {
    IDS_TRADEM_STOPPED = 37021,
    IDS_TRADEM_NO_PRICE = 37452,
    IDS_TRADEM_NO_SIDE = 37453,
    IDS_TRADEM_NO_VOLUME = 37460,
    IDS_TRADEM_NONE_TICKED = 37462,
    IDS_TRADEM_ASK_DELETE = 37463,
    IDS_TRADEM_TOO_MANY = 38875,
    // Shown for two occasions: a typed quantity that CommitVolume turns back, and a volume that a
    // check before sending refuses. Its wording has to suit both.
    IDS_TRADEM_BAD_VOLUME = 59590,
    IDS_TRADEM_FILE_UNREAD = 59780,
    IDS_TRADEM_FILE_UNWRITTEN = 59781,
    IDS_TRADEM_FILE_NONE_FITS = 59790,
};

// The export and both reads of the import pass this same root name, so a change here has to be
// weighed against order files already written with it.
constexpr LPCSTR kOrdersFileRoot = "KstOrdersFile";
// Relative to the program's module path. It has two levels, which is why AskOrdersFile creates the
// outer folder before the inner one.
constexpr LPCSTR kOrdersFolder = "User\\OrderBucket\\";

// The account kind of the orders a grid of a trade-bar deal kind takes, and
// whether it takes an order of a deal kind (0 for neither).
int AccountKindForGrid(int barDeal, int orderDeal, int orderFlags = 0) {
    // The result serves as a yes or no and also as the account kind that FitsGrid looks the
    // account up with. A futures grid given an option order answers 2, so the account is sought
    // among kind 2; given a stock order it answers 0 and the order is refused.
    switch (barDeal) {
    case VT_DEAL_STOCK: return orderDeal == VT_DEAL_STOCK ? 1 : 0;
    case VT_DEAL_FUTURE:
        // A strategy order belongs to its strategy's window, not to a grid.
        if (orderFlags & VT_FLAG_STRATEGY)
            return 0;
        // One futures grid takes single futures, single options and both kinds of combination, and
        // all four are looked up under the same account kind.
        return orderDeal == VT_DEAL_FUTURE || orderDeal == VT_DEAL_OPTION || orderDeal == VT_DEAL_OPTION_COMBO ||
                       orderDeal == VT_DEAL_FUTURE_COMBO
                   ? 2
                   : 0;
    case VT_DEAL_OVERSEAS: return orderDeal == VT_DEAL_OVERSEAS ? 3 : 0;
    // Emerging shares use account kind 1 as Taiwan stocks do, yet the deal kinds must still match:
    // a stock order offered to an emerging grid gets 0.
    case VT_DEAL_EMERGING: return orderDeal == VT_DEAL_EMERGING ? 1 : 0;
    default: return 0;
    }
}

// The good-till rule of an overseas order good till a date; TRUE for any
// other order. A refusal is worded by the trade library on `owner` and
// logged with the tag "GTCRule FALE".
BOOL TradeMGtcRuleAccepted(const COrder& order, CStockMgr2* pool, HWND owner, LPCTSTR logClass) {
    // Any order this rule does not concern passes at once, so both send paths can call the check
    // for every order without sorting them first.
    if (order.DealType != VT_DEAL_OVERSEAS || order.TT != VT_TT_GTC)
        return TRUE;
    CheckGTCData data;
    data.BS = order.BS;
    data.GTCRule = order.GTCRule;
    // A PT of 10 reaches the check as a flag together with the limit type; any other PT is handed
    // over as it stands. The order itself is not altered.
    data.bType10 = order.PT == 10;
    data.PT = data.bType10 ? VT_PT_LIMIT : order.PT;
    data.GTCParam1 = order.GTCParam1;
    data.GTCParam2 = order.GTCParam2;
    data.Volume = order.Vol;
    data.Price = order.Price;
    data.GTCPrice = order.GTCPrice;
    data.TDate = order.TDate;
    // The reference price is set only when the symbol is pooled, its reference field is present
    // and its decimal base is positive; otherwise the value the data started with stays. The field
    // is an integer scaled by the base, so 12345 with base 100 becomes 123.45.
    if (CStockKey* key = pool ? pool->GetPoolStockKey(order.StockID) : nullptr) {
        const int ref = key->GetField(FID_REF);
        const int base = pool->GetDecimalBase(order.StockID);
        if (!QVIsMissing(ref) && base > 0)
            data.RefPrice = static_cast<double>(ref) / base;
    }
    if (CDealMgr::CheckGTCRule(data, owner) == VT_CHECK_OK)
        return TRUE;
    CQvLogMgr::WriteLog(logClass, "GTCRule FALE", "");
    return FALSE;
}

// Only the success of the lookup counts. The record is merely the place the call writes to and is
// dropped on return. An empty id is refused without asking.
BOOL IsTradedSymbol(const CString& id) {
    char record[256] = {};
    return !id.IsEmpty() && VDGetTradeSymbolInfo2(id, record);
}

// The dialog template of the default constructor; a form with another layout passes its own
// through the second constructor.
constexpr int kTemplate = 402;
// The order is relied on by index: m_btn[2] is the market-price button in SetViewData and
// PlaceControls, and m_btn[5] and m_btn[6] are the import and export buttons in EnableDeal.
// Inserting an id in the middle would switch the wrong buttons.
constexpr UINT kButtonIds[7] = {IDC_TRADEM_CHECK_ALL, IDC_TRADEM_CLEAR_ALL, IDC_TRADEM_MARKET_ALL, IDC_TRADEM_SEND,
                                IDC_TRADEM_DELETE, IDC_TRADEM_IMPORT, IDC_TRADEM_EXPORT};

// The columns of the Taiwan stock grid.
const SorvikFieldReport kColumns[TRADEM_COL_COUNT] = {
    {RUNTIME_CLASS(CDatRepColCheck), TRADEM_COL_CHECK, 37500, 36, 0, 1, DT_CENTER | DT_VCENTER, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), TRADEM_COL_DELETE, 37508, 38, -1, 0, DT_CENTER | DT_VCENTER, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), TRADEM_COL_ACCOUNT, 37502, 170, -1, 1, DT_CENTER | DT_VCENTER, 0, 1, 0},
    {RUNTIME_CLASS(CDatRepColOT), TRADEM_COL_KIND, 37517, 80, -1, 1, DT_CENTER | DT_VCENTER, 1, 1, 0},
    {RUNTIME_CLASS(CDatRepColOT), TRADEM_COL_CREDIT, 37503, 80, -1, 1, DT_CENTER | DT_VCENTER, 1, 1, 0},
    {RUNTIME_CLASS(CDatRepColBS), TRADEM_COL_SIDE, 37504, 100, -1, 1, DT_CENTER | DT_VCENTER, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), TRADEM_COL_MARKET, 37510, 96, -1, 1, DT_CENTER | DT_VCENTER, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), TRADEM_COL_SYMBOL, 37505, 180, -1, 1, DT_CENTER | DT_VCENTER, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), TRADEM_COL_PRICE_NOW, 37519, 64, -1, 1, DT_RIGHT | DT_VCENTER, 0, 1, 0},
    {RUNTIME_CLASS(CDatRepColVol), TRADEM_COL_VOL, 37506, 96, 10, 1, DT_RIGHT | DT_VCENTER, 1, 1, 0},
    {RUNTIME_CLASS(CDatRepColPrice), TRADEM_COL_PRICE, 37520, 204, 10, 1, DT_RIGHT | DT_VCENTER, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), TRADEM_COL_CURRENCY, 37511, 64, -1, 1, DT_CENTER | DT_VCENTER, 0, 1, 0},
    {RUNTIME_CLASS(CDatRepColCheck), TRADEM_COL_PT5, 37516, 80, -1, 1, DT_CENTER | DT_VCENTER, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), TRADEM_COL_SEND, 37518, 38, -1, 0, DT_CENTER | DT_VCENTER, 0, 1, 0},
};

// Runs parallel to kColumns: entry i is the role of column i. A column added to or moved in one
// table needs the same change in the other, or edits would be stored under the wrong role.
const int kRoles[TRADEM_COL_COUNT] = {
    TRADEM_ROLE_CHECK,  TRADEM_ROLE_DELETE,    TRADEM_ROLE_ACCOUNT, TRADEM_ROLE_KIND,     TRADEM_ROLE_CREDIT,
    TRADEM_ROLE_SIDE,   TRADEM_ROLE_MARKET,    TRADEM_ROLE_SYMBOL,  TRADEM_ROLE_PRICE_NOW, TRADEM_ROLE_VOL,
    TRADEM_ROLE_PRICE,  TRADEM_ROLE_CURRENCY,  TRADEM_ROLE_PT5,     TRADEM_ROLE_SEND,
};
// The plan of this view, and also the fallback of a row that was made without a plan of its own.
const TradeMPlan kStockPlan{kColumns, kRoles, TRADEM_COL_COUNT};

// Goes by TT alone. The pool symbols and the current-price column use it to decide whether the
// second leg counts.
bool IsTwoLegKind(const COrder& o) { return o.TT == VT_TT_OPTION_COMBO || o.TT == VT_TT_FUTURE_COMBO; }

// Whether the broker can take the volume: above zero, within the most one
// order carries, whole lots for whole-lot stock orders.
bool VolumeAccepted(const COrder& o) {
    // Zero and negative volumes are refused first, so the tests below deal only with a real
    // quantity.
    if (o.Vol <= 0)
        return false;
    // A limit of zero or less is taken as no limit at all, not as a limit nothing can meet.
    const std::int64_t most = CTradeUtility::MaxOrderUnits(o);
    if (most > 0 && o.Vol > most)
        return false;
    // For example 3000 shares pass and 2500 do not. An odd-lot order skips this test, and so does
    // any order that is not a Taiwan stock.
    if (o.DealType == VT_DEAL_STOCK && o.TT != VT_TT_ODDLOT && o.Vol % 1000 != 0)
        return false;
    return true;
}

// Whether a price of 0 is missing for the order (batch send).
bool MissingPrice(const COrder& o) {
    // A price other than zero is never missing, which includes the negative prices a spread can
    // have.
    if (!o.Price.IsZero())
        return false;
    switch (o.DealType) {
    case VT_DEAL_EMERGING: return true;
    // Orders with TT 2 pass without a price, since their price cell is switched off and there is
    // nothing to type.
    case VT_DEAL_STOCK: return o.PT == VT_PT_LIMIT && o.TT != 2;
    case VT_DEAL_FUTURE:
    case VT_DEAL_OPTION: return o.PT == VT_PT_LIMIT;
    // With both legs on the same side the two premiums add up, so zero cannot be meant. With
    // opposite sides the price is a difference, and zero is a possible value.
    case VT_DEAL_OPTION_COMBO: return o.Leg1BS == o.Leg2BS;
    case VT_DEAL_OVERSEAS: return (o.PT == VT_PT_LIMIT || o.PT == 5) && o.TT != 2;
    // A futures combination ends here, so a spread price of zero is accepted for it.
    default: return false;
    }
}

// The price an order of a pooled symbol trades at now on its side (the best
// ask for a buy, the best bid for a sell, else the last trade), or zero.
VTPrice FitPriceOf(const COrder& o) {
    // Without a pool, a symbol or a pooled key the result is a zero price, which here means
    // unknown. ChangeOrderKind then keeps the price the order had, while SetRowPriceType stores
    // the zero.
    CStockMgr2* pool = StockMgr();
    CStockKey* key = pool && !o.StockID.IsEmpty() ? pool->GetPoolStockKey(o.StockID) : nullptr;
    // An order that has no side yet is priced as a buy.
    const double fit = key ? COrderUtil::GetFitPrice(key, o.BS == VT_BS_SELL ? VT_BS_SELL : VT_BS_BUY) : 0;
    return fit > 0 ? VTPrice::FromDouble(fit) : VTPrice();
}

// The quote symbols a row keeps in the pool: its contract (both legs of a
// two-leg row) and a spread's own contract, last.
std::vector<CString> PoolSymbols(const COrder& o) {
    // The list is worked out from the order each time, both when symbols are taken and when they
    // are released. The fields it reads must therefore still name the same contracts at release. A
    // single order yields one symbol; a futures combination yields its two legs and then, where
    // one can be formed, the spread.
    std::vector<CString> ids;
    if (!o.StockID.IsEmpty())
        ids.push_back(o.StockID);
    if (IsTwoLegKind(o) && !o.Leg2StockID.IsEmpty())
        ids.push_back(o.Leg2StockID);
    if (const CString spread = TradeMSpreadSymbol(o); !spread.IsEmpty())
        ids.push_back(spread);
    return ids;
}

// Has to run while the row still exists: the row owns the order, and the order is what names the
// symbols to let go.
void ReleaseSymbols(const COrder* o) {
    CStockMgr2* pool = StockMgr();
    if (!o || !pool)
        return;
    for (const CString& id : PoolSymbols(*o))
        pool->DelPoolStockKey(id);
}

CString AccountDisplay(const COrder& o) {
    CString text = o.Account;
    if (!o.AccountText2.IsEmpty())
        text += " " + o.AccountText2;
    return text;
}

} // namespace

// ---- cells and rows ---------------------------------------------------------------

CString CTradeMVolItem::GetCaption(CXTPReportColumn* pColumn) {
    // A volume of zero is drawn as an empty cell, so a volume that was cleared reads as still to
    // be entered. The stored value remains 0 and the send checks refuse it.
    if (m_dValue == 0)
        return CString();
    return CDatRecItemComboSpin::GetCaption(pColumn);
}

// The base class is initialised before the members, so it receives the plain pointer before the
// unique pointer is moved into m_order. Both then refer to one order, which this class owns.
CTradeMRec::CTradeMRec(BOOL bChecked, CActionArgs* pDelete, std::unique_ptr<COrder> order, CActionArgs* pSend,
                       const CString& basketKey, const TradeMPlan* pPlan)
    : CStockTradeRec(bChecked, pDelete, order.get(), pSend), m_order(std::move(order)), m_strKey(basketKey),
      m_pPlan(pPlan) {}

const TradeMPlan& CTradeMRec::Plan() const { return m_pPlan ? *m_pPlan : kStockPlan; }

// Returns null both for a role the plan has no column for and for a column whose cell has not been
// built yet. The typed accessors further down pass that null on, so their callers have to test it.
CXTPReportRecordItem* CTradeMRec::ItemOf(int role) const {
    const int index = Plan().Col(role);
    return index >= 0 && index < GetItemCount() ? GetItem(index) : nullptr;
}

// The body runs before m_order is destroyed, so the base class loses its plain pointer to the
// order before the order itself is freed.
CTradeMRec::~CTradeMRec() { SetOrder(nullptr); }

// Converts between the stored shares and the number in the cell. A whole-lot stock order of 5000
// shares shows 5, an odd-lot order of 300 shows 300. It follows the order's present TT, so it must
// be asked again after the kind has changed.
int CTradeMRec::VolUnit() const {
    const COrder* o = m_order.get();
    return o && o->DealType == VT_DEAL_STOCK && o->TT != VT_TT_ODDLOT ? 1000 : 1;
}

namespace {

CString Load(UINT id) { return CStrUtil::LoadResourceString(id); }

// The kind of a futures and options order, as its category column names it.
CString CategoryText(const COrder& o) {
    switch (o.DealType) {
    case VT_DEAL_FUTURE: return Load(59595);
    case VT_DEAL_OPTION: return Load(59596);
    case VT_DEAL_OPTION_COMBO: return Load(59597);
    case VT_DEAL_FUTURE_COMBO: return Load(59598);
    default: return CString();
    }
}

} // namespace

// Gives code outside the unnamed namespace the same list this file holds and releases symbols by,
// so the two cannot drift apart.
std::vector<CString> TradeMPoolSymbols(const COrder& o) { return PoolSymbols(o); }

// Empty for any order that is not a futures combination. The text is also emptied when the name
// cannot be formed, so callers can take a non-empty result as usable.
CString TradeMSpreadSymbol(const COrder& o) {
    CString spread;
    if (o.TT != VT_TT_FUTURE_COMBO || !COrderUtil::MakeFutureMProdID(o.StockID, o.Leg2StockID, spread))
        spread.Empty();
    return spread;
}

// Only a spread's own contract can be done without. For an order with no spread the right side is
// empty, so each real symbol counts as needed.
BOOL TradeMPoolSymbolNeeded(const COrder& o, const CString& id) { return id != TradeMSpreadSymbol(o); }

// Merges two quote tables into pairs of code and name. A table that cannot be read is passed over,
// so the list may be short or empty, and BuildItems adds the order's own dealer when the list
// lacks it.
std::vector<std::pair<CString, CString>> TradeMEmergingDealers() {
    std::vector<std::pair<CString, CString>> out;
    for (const int type : {INFO_EMG_BROKERS, INFO_HK_BROKERS}) {
        QVInfoData table;
        if (!CStockKey::GetInfoData(type, table))
            continue;
        for (INT_PTR i = 0; i < table.GetSize(); ++i) {
            const CStringArray& entry = table.GetAt(i);
            // An entry needs both a code and a name column, and a blank code could not be chosen
            // or sent.
            if (entry.GetSize() < 2 || entry.GetAt(0).IsEmpty())
                continue;
            const CString code = entry.GetAt(0);
            // The first table wins: a code present in both keeps the name read first, and the
            // later entry is dropped so the drop-down shows each code once.
            if (std::none_of(out.begin(), out.end(), [&](const auto& d) { return d.first == code; }))
                out.emplace_back(code, entry.GetAt(1));
        }
    }
    return out;
}

// A combination is shown as one text built from both legs, with the last argument telling a
// futures pair (1) from an option pair (0).
CString ContractText(const COrder& o) {
    if (o.TT == VT_TT_OPTION_COMBO || o.TT == VT_TT_FUTURE_COMBO)
        return CTradeFormatUtil::FormatFutOpt2FootToOne(o.ID, o.Leg2ID, o.TT == VT_TT_FUTURE_COMBO ? 1 : 0);
    return o.FormatSymbolString(0);
}

namespace {

// The good-till cells of an overseas row (empty for any other order).
// The good-till cells of an overseas order (TT 102; other orders show
// nothing): the price type and condition, the rule, the trigger price, time
// and date, "--" for a value the order does not have.
CString GtcText(const COrder& o, int role, int nDecimals) {
    if (o.TT != VT_TT_GTC)
        return CString();
    CString text;
    switch (role) {
    case TRADEM_ROLE_GTC_TYPE: CTradeFormatUtil::FormatGTCType(o.PT, o.Cond, text); return text;
    case TRADEM_ROLE_GTC_RULE: return CTradeFormatUtil::FormatGTCRule(o.GTCRule);
    case TRADEM_ROLE_GTC_PRICE:
        // Written as a negated comparison so that a value that is not a number also shows the
        // dashes, along with zero and negative prices.
        if (!(o.GTCPrice.ToDouble() > 0))
            return "--";
        // A negative count of decimals means none is known; the price then takes the six places of
        // the plain format.
        if (nDecimals < 0)
            text.Format("%f", o.GTCPrice.ToDouble());
        else
            text.Format("%.*f", nDecimals, o.GTCPrice.ToDouble());
        return text;
    case TRADEM_ROLE_GTC_TIME:
        if (o.GTCParam1 == VT_GTC_NO_TIME || o.GTCParam1 < 0)
            return "--";
        // The time is packed as hours, minutes and seconds. For 93005 the parts are 9, 930 % 100 =
        // 30 and 5, shown as 09:30:05.
        text.Format("%02ld:%02ld:%02ld", o.GTCParam1 / 10000, o.GTCParam1 / 100 % 100, o.GTCParam1 % 100);
        return text;
    case TRADEM_ROLE_GTC_DATE:
        if (o.GTCParam2 < 1 || o.GTCParam2 == VT_GTC_NO_DATE)
            return "--";
        // The date is packed as year, month and day and is shown without leading zeros: 20250108
        // becomes 2025/1/8.
        text.Format("%ld/%ld/%ld", o.GTCParam2 / 10000, o.GTCParam2 / 100 % 100, o.GTCParam2 % 100);
        return text;
    default: return text;
    }
}

// The currency cell: an overseas order's currency as the active service's
// configuration names it, else the order's own name or code.
CString TradeMCurrencyText(const COrder& o) {
    if (o.DealType == VT_DEAL_OVERSEAS && !o.Currency.IsEmpty())
        if (IActReportConfig* config = QVGetReportConfigUtil()) {
            // The name is resolved on a copy, because the call writes into the order it is given
            // and drawing a cell must not change the row's order.
            COrder named(o);
            if (config->ResolveCurrencyName(&named) && !named.CurrencyName.IsEmpty())
                return named.CurrencyName;
        }
    return o.CurrencyName.IsEmpty() ? o.Currency : o.CurrencyName;
}

// The good-till setting button of an overseas row: a text button for each
// entry of the row's second list.
CActionTextArgs* TradeMGtcButtonActions(CActionArgs* pSecond) {
    // Takes over the list passed in: its action ids are copied into text buttons and the list is
    // then deleted, so the caller must not use it again. A null list gives a set without buttons.
    auto* texts = new CActionTextArgs;
    for (int i = 0; pSecond && i < pSecond->GetSize(); ++i)
        texts->Add(new CTextArgs(pSecond->GetAt(i)->nActionID, 51296u, 1));
    delete pSecond;
    return texts;
}

} // namespace

void FillTradeMConditionChoices(CDatRecItemCombo* pItem, int nPriceType) {
    if (!pItem)
        return;
    // The old entries go first, so the same cell can be filled again after its price type has
    // changed without doubling the choices.
    pItem->ClearChoices();
    // A market order cannot rest in the book for the day, so ROD is offered only for other price
    // types.
    if (nPriceType != VT_PT_MARKET)
        pItem->AddChoice(Load(37279), static_cast<DWORD_PTR>(VT_COND_ROD));
    pItem->AddChoice(Load(37283), static_cast<DWORD_PTR>(VT_COND_IOC));
    pItem->AddChoice(Load(37282), static_cast<DWORD_PTR>(VT_COND_FOK));
}

// Walks the plan and adds exactly one cell for each column, whatever the role. ItemOf depends on
// that: it uses the column's index in the plan as the index of the cell, so a branch that added
// none or two would shift everything to its right.
void CTradeMRec::BuildItems(int nDecimals) {
    RemoveAll();
    // Kept so that RefreshGtcCells can later write the trigger price with the same number of
    // decimals.
    m_nGtcDecimals = nDecimals;
    const COrder& o = *m_order;
    const TradeMPlan& plan = Plan();
    for (int i = 0; i < plan.count; ++i) {
        const int role = plan.roles[i];
        switch (role) {
        case TRADEM_ROLE_CHECK: AddItem(new CDatRecItemCheck(IsChecked(), "")); break;
        case TRADEM_ROLE_DELETE: AddItem(new CDatRecItemButton(TakeActions())); break;
        case TRADEM_ROLE_SEND: AddItem(new CDatRecItemButton(TakeActions2())); break;
        // Draws on the same second action list as the send column. RowActions puts the good-till
        // action there only when the plan has no send column.
        case TRADEM_ROLE_GTC_BUTTON: AddItem(new CDatRecItemButtonText(TradeMGtcButtonActions(TakeActions2()), 38)); break;
        case TRADEM_ROLE_ACCOUNT: AddItem(new CXTPReportRecordItemText(AccountDisplay(o))); break;
        case TRADEM_ROLE_KIND: AddItem(new CDatRecItemComboTT(static_cast<DWORD_PTR>(o.TT))); break;
        case TRADEM_ROLE_CREDIT: {
            // A negative value is shown as the first kind of credit, 0; the order itself is left
            // as it is.
            auto* credit = new CDatRecItemComboOT(static_cast<DWORD_PTR>(o.OT < 0 ? 0 : o.OT));
            // An odd-lot order cannot be traded on credit, so its choice is locked.
            // ChangeOrderKind applies the same rule when the kind is changed later.
            credit->Enable(o.TT != VT_TT_ODDLOT);
            AddItem(credit);
            break;
        }
        case TRADEM_ROLE_SIDE: {
            // The character goes through unsigned char before it is widened, so a code above 127
            // would not turn into a huge number that matches no entry.
            auto* side = new CDatRecItemCombo(static_cast<DWORD_PTR>(static_cast<unsigned char>(o.BS)));
            // A two-leg order's side is its legs'.
            side->Enable(!o.IsTwoLeg());
            AddItem(side);
            break;
        }
        case TRADEM_ROLE_MARKET:
            AddItem(new CXTPReportRecordItemText(o.MarketName.IsEmpty() ? o.Exchange : o.MarketName));
            break;
        case TRADEM_ROLE_SYMBOL: AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), m_strName)); break;
        case TRADEM_ROLE_CONTRACT:
            AddItem(new CDatRecItemSymbolSearch(TRADEM_ACTION_CONTRACT, ContractText(o), m_strName));
            break;
        case TRADEM_ROLE_CATEGORY: AddItem(new CXTPReportRecordItemText(CategoryText(o))); break;
        case TRADEM_ROLE_SEARCH: AddItem(new CDatRecItemSingleButton(TRADEM_ACTION_CONTRACT, TRADEM_ACTION_CONTRACT)); break;
        case TRADEM_ROLE_PRICE_NOW: {
            // Starts as not-a-number, which the cell draws as blank, until UpdatePriceColumn has a
            // price for it.
            auto* now = new CReportRecordItemNumber(std::nan(""), nDecimals);
            now->SetInvalidValueShowSpace(TRUE);
            AddItem(now);
            break;
        }
        case TRADEM_ROLE_VOL:
            // Lots (or odd shares) of a Taiwan stock in four digits; others
            // as long as the column lets them.
            AddItem(NewVolumeCell(static_cast<double>(o.Vol / VolUnit()), o.DealType == VT_DEAL_STOCK ? 4 : 0));
            break;
        case TRADEM_ROLE_PRICE: {
            // Emerging-market shares trade at a limit price only: no
            // market-price button.
            auto* price = new CDatRecItemComboSpinButton(o.Price.ToDouble(), o.PT == VT_PT_MARKET ? VT_PT_MARKET : 0,
                                                         o.DealType != VT_DEAL_EMERGING, nDecimals);
            // A TT of 2 goes without a price, so the cell cannot be edited. ChangeOrderKind
            // switches the same cell on and off when the kind changes.
            price->Enable(o.TT != 2);
            // A spread's price may be zero or below.
            price->SetSigned(o.IsTwoLeg());
            AddItem(price);
            break;
        }
        case TRADEM_ROLE_PLAIN_PRICE: {
            auto* price = new CDatRecItemComboSpin(o.Price.ToDouble(), nDecimals);
            // No price of its own: a good-till market order, and the price
            // types 54 and 7 of the overseas markets.
            price->Enable(!((o.TT == VT_TT_GTC && o.PT == VT_PT_MARKET) || o.PT == 54 || o.PT == 7));
            AddItem(price);
            break;
        }
        case TRADEM_ROLE_CURRENCY: AddItem(new CXTPReportRecordItemText(TradeMCurrencyText(o))); break;
        case TRADEM_ROLE_PT5: AddItem(new CDatRecItemCheck(o.PT == 5, "")); break;
        case TRADEM_ROLE_COND: {
            auto* cond = new CDatRecItemComboCond(static_cast<DWORD_PTR>(static_cast<unsigned char>(o.Cond)));
            // A two-leg option order cannot rest either: IOC and FOK only.
            FillTradeMConditionChoices(cond, o.TT == VT_TT_OPTION_COMBO ? static_cast<int>(VT_PT_MARKET) : o.PT);
            AddItem(cond);
            break;
        }
        case TRADEM_ROLE_OFFSET: AddItem(NewOffsetCell(o)); break;
        case TRADEM_ROLE_GTC_CHECK: {
            // Ticked for a good-till order; no box for other orders.
            auto* gtc = new CDatRecItemCheck(o.TT == VT_TT_GTC, "");
            gtc->SetEditable(FALSE);
            gtc->HasCheckbox(o.TT == VT_TT_GTC);
            AddItem(gtc);
            break;
        }
        case TRADEM_ROLE_GTC_TYPE:
        case TRADEM_ROLE_GTC_RULE:
        case TRADEM_ROLE_GTC_PRICE:
        case TRADEM_ROLE_GTC_TIME:
        case TRADEM_ROLE_GTC_DATE: AddItem(new CXTPReportRecordItemText(GtcText(o, role, nDecimals))); break;
        case TRADEM_ROLE_DEALER: {
            auto* dealer = new CDatRecItemComboBroke;
            BOOL known = FALSE;
            // Remembers along the way whether the order's own dealer came up, since selecting a
            // code that is not in the list would leave the cell without its dealer.
            for (const auto& [code, name] : TradeMEmergingDealers()) {
                dealer->AddDealer(code, name);
                known = known || code == o.DealerCode;
            }
            // A dealer the tables no longer list is still the order's.
            if (!known && !o.DealerCode.IsEmpty())
                dealer->AddDealer(o.DealerCode, o.DealerName);
            dealer->SelectDealer(o.DealerCode);
            AddItem(dealer);
            break;
        }
        // A role not handled above still gets an empty cell, which keeps the later cells under
        // their own columns.
        default: AddItem(new CXTPReportRecordItemText("")); break;
        }
    }
}

CXTPReportRecordItem* CTradeMRec::NewOffsetCell(const COrder& o) {
    auto* offset = new CDatRecItemComboOffset(static_cast<DWORD_PTR>(o.Offset));
    offset->AddChoice(Load(37276), VT_OFFSET_OPEN);
    offset->AddChoice(Load(37277), VT_OFFSET_CLOSE);
    offset->AddChoice(Load(37369), VT_OFFSET_AUTO);
    return offset;
}

CDatRecItemComboSpin* CTradeMRec::NewVolumeCell(double dValue, int nMaxChars) {
    auto* cell = new CTradeMVolItem(dValue);
    // The special cell class is what blanks a zero volume; a plain spin cell would show 0.
    if (nMaxChars > 0)
        if (CXTPReportRecordItemEditOptions* options = cell->GetEditOptions(nullptr, TRUE))
            options->m_nMaxLength = nMaxChars;
    return cell;
}

// Works only where the plan's offset cell is a check box. With the drop-down that NewOffsetCell
// builds, the cast gives null and the answer is FALSE, so ClickedCell reports nothing to store.
// With a box, ticked means automatic and clear means open.
BOOL CTradeMRec::TakeOffsetCheck() {
    auto* box = dynamic_cast<CDatRecItemCheck*>(ItemOf(TRADEM_ROLE_OFFSET));
    if (!box || !m_order)
        return FALSE;
    m_order->Offset = box->IsChecked() ? VT_OFFSET_AUTO : VT_OFFSET_OPEN;
    return TRUE;
}

// Rewrites the good-till cells in place after the order's settings have changed, without building
// the row again. Columns the plan lacks are skipped because ItemOf gives null for them.
void CTradeMRec::RefreshGtcCells() {
    const COrder* o = m_order.get();
    if (!o)
        return;
    for (int role : {TRADEM_ROLE_GTC_TYPE, TRADEM_ROLE_GTC_RULE, TRADEM_ROLE_GTC_PRICE, TRADEM_ROLE_GTC_TIME,
                     TRADEM_ROLE_GTC_DATE})
        if (auto* cell = dynamic_cast<CXTPReportRecordItemText*>(ItemOf(role)))
            cell->SetValue(GtcText(*o, role, m_nGtcDecimals));
    if (auto* check = dynamic_cast<CDatRecItemCheck*>(ItemOf(TRADEM_ROLE_GTC_CHECK))) {
        // The box is hidden as well as cleared, so an order that stops being good-till shows no
        // empty box that looks tickable.
        check->HasCheckbox(o->TT == VT_TT_GTC);
        check->SetChecked(o->TT == VT_TT_GTC);
    }
}

// This accessor and those after it give null when the plan has no such column or when the cell
// there is of another class, so a caller can test one pointer for both.
CDatRecItemCheck* CTradeMRec::CheckItem() const { return dynamic_cast<CDatRecItemCheck*>(ItemOf(TRADEM_ROLE_CHECK)); }
CDatRecItemCombo* CTradeMRec::KindItem() const { return dynamic_cast<CDatRecItemCombo*>(ItemOf(TRADEM_ROLE_KIND)); }
CDatRecItemCombo* CTradeMRec::CreditItem() const {
    return dynamic_cast<CDatRecItemCombo*>(ItemOf(TRADEM_ROLE_CREDIT));
}
CDatRecItemCombo* CTradeMRec::SideItem() const { return dynamic_cast<CDatRecItemCombo*>(ItemOf(TRADEM_ROLE_SIDE)); }
CReportRecordItemNumber* CTradeMRec::PriceNowItem() const {
    return dynamic_cast<CReportRecordItemNumber*>(ItemOf(TRADEM_ROLE_PRICE_NOW));
}
CTradeMVolItem* CTradeMRec::VolItem() const { return dynamic_cast<CTradeMVolItem*>(ItemOf(TRADEM_ROLE_VOL)); }
CDatRecItemComboSpinButton* CTradeMRec::PriceItem() const {
    return dynamic_cast<CDatRecItemComboSpinButton*>(ItemOf(TRADEM_ROLE_PRICE));
}
CDatRecItemCheck* CTradeMRec::PT5Item() const { return dynamic_cast<CDatRecItemCheck*>(ItemOf(TRADEM_ROLE_PT5)); }
CDatRecItemCombo* CTradeMRec::CondItem() const { return dynamic_cast<CDatRecItemCombo*>(ItemOf(TRADEM_ROLE_COND)); }
CDatRecItemCombo* CTradeMRec::OffsetItem() const {
    return dynamic_cast<CDatRecItemCombo*>(ItemOf(TRADEM_ROLE_OFFSET));
}
CDatRecItemComboSpin* CTradeMRec::PlainPriceItem() const {
    return dynamic_cast<CDatRecItemComboSpin*>(ItemOf(TRADEM_ROLE_PLAIN_PRICE));
}
// A plan may have the price cell with the market button or the plain one. Code that only needs the
// number uses this and does not care which it is; the button cell is preferred when it is there.
CDatRecItemComboSpin* CTradeMRec::AnyPriceItem() const {
    if (CDatRecItemComboSpinButton* price = PriceItem())
        return price;
    return PlainPriceItem();
}

// ---- the view -----------------------------------------------------------------------

CViewTradeM::CViewTradeM() : CViewTrade(kTemplate) { m_bar.SetTrade(VT_DEAL_STOCK); }

// For a form with its own dialog template. The trade bar starts on stock here too, as in the
// default constructor.
CViewTradeM::CViewTradeM(UINT nTemplate) : CViewTrade(nTemplate) { m_bar.SetTrade(VT_DEAL_STOCK); }

CViewTradeM::~CViewTradeM() = default;

// Null while no host shows the view. Rows can then still exist and be edited, but nothing is
// stored, so callers have to test the result.
CBucketOrderMgr* CViewTradeM::Store() const {
    CDatViewInterface* face = GetDatViewFace();
    return face ? face->GetBucketOrderMgr() : nullptr;
}

// A return of -1 makes Windows give up creating the view, so the steps run from the indispensable
// to the cosmetic: base class, grid, columns, then the quote notices and the buttons.
int CViewTradeM::OnCreate(LPCREATESTRUCT lpcs) {
    if (CViewTrade::OnCreate(lpcs) == -1)
        return -1;
    // The report library's own style bits 0x115 go with the window's.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | 0x115;
    // Created with no size. Its place is known only once the controls have been laid out, in
    // OnInitialUpdate.
    if (!m_grid.Create(this, IDC_TRADEM_GRID, CRect(0, 0, 0, 0), 32, 16, 74, style))
        return -1;
    if (!CreateColumns())
        return -1;
    // Quantities, prices and the choices of a row are edited in their cells
    // (the columns say which): a click on the focused cell opens its edit box
    // or its list.
    m_grid.AllowEdit(TRUE);
    m_grid.EditOnClick(TRUE);
    m_grid.SetFocus();
    // From here on quote notices reach OnQuoteNotify. OnDestroy takes the window off the list
    // again.
    if (CStockMgr2* relay = StockMgr())
        relay->AddNotifyWnd(m_hWnd);
    AttachButtons();
    return 0;
}

// Each row keeps the address of what this returns, so a plan has to outlive the rows. A constant
// at namespace level does.
const TradeMPlan& CViewTradeM::Plan() const { return kStockPlan; }

// Called from OnCreate and again from OnInitialUpdate: a control the dialog does not have yet at
// the first call is attached at the second. The test of m_hWnd keeps a button that is already
// attached from being subclassed twice.
void CViewTradeM::AttachButtons() {
    // The seven command buttons take the kit's themed look with a focus mark.
    for (int i = 0; i < 7; ++i)
        if (!m_btn[i].m_hWnd && GetDlgItem(kButtonIds[i]) && m_btn[i].SubclassDlgItem(kButtonIds[i], this))
            m_btn[i].SetXButtonStyle(BS_XT_WINXP_COMPAT | BS_XT_SHOWFOCUS, FALSE);
    if (!m_btnKeep.m_hWnd && GetDlgItem(IDC_TRADEM_KEEP))
        m_btnKeep.SubclassDlgItem(IDC_TRADEM_KEEP, this);
}

// Sets up the columns the plan names and tunes those that edit in place. Each lookup is tested, so
// a plan without credit, volume or price columns passes through unharmed.
BOOL CViewTradeM::CreateColumns() {
    const TradeMPlan& plan = Plan();
    if (!CCustomReportHeader::InitHeader(&m_grid, plan.columns, plan.count))
        return FALSE;
    CXTPReportColumns* columns = m_grid.GetColumns();
    // The report pictures have none for the check column's header (picture 0
    // is empty): drawn, it only pushed the caption out of the narrow column.
    if (CXTPReportColumn* check = columns->Find(Col(TRADEM_ROLE_CHECK)))
        check->SetIconID(XTP_REPORT_NOICON);
    if (auto* kind = dynamic_cast<CDatRepColOT*>(columns->Find(Col(TRADEM_ROLE_KIND))))
        kind->SetTTChoices();
    if (auto* credit = dynamic_cast<CDatRepColOT*>(columns->Find(Col(TRADEM_ROLE_CREDIT)))) {
        CDealMgr* mgr = DealMgr();
        // The full list with credit is tried first. If that leaves the column without a single
        // entry, the list without credit takes its place, so the drop-down does not open empty.
        // FillCreditChoices replaces it for the account of the row that is clicked.
        credit->SetOTChoices(TRUE, mgr ? mgr->GetConfigObject() : nullptr);
        if (credit->GetEditOptions()->GetConstraints()->GetCount() == 0)
            credit->SetOTChoices(FALSE, mgr ? mgr->GetConfigObject() : nullptr);
    }
    // Only the starting picker, chosen by the trade bar's deal kind with the same numbers
    // PickerType uses. SetPickers exchanges it when a clicked row needs another.
    const int picker = m_bar.GetTrade() == VT_DEAL_OVERSEAS ? 6 : m_bar.GetTrade() == VT_DEAL_FUTURE ? 2 : 0;
    if (auto* vol = dynamic_cast<CDatReportCol*>(columns->Find(Col(TRADEM_ROLE_VOL)))) {
        vol->SetPicker(new CDatVolPicker(&m_grid, picker, 1), TRUE);
        // A typed quantity takes digits only; the picker's quantities are
        // offered beside the typed one.
        vol->GetEditOptions()->m_bDigitsOnly = TRUE;
        vol->GetEditOptions()->m_bTypeInList = TRUE;
    }
    // The price may sit in either of two columns. The one with the market button is used when the
    // plan has it.
    const int priceCol = Col(TRADEM_ROLE_PRICE) >= 0 ? Col(TRADEM_ROLE_PRICE) : Col(TRADEM_ROLE_PLAIN_PRICE);
    if (auto* price = dynamic_cast<CDatReportCol*>(columns->Find(priceCol))) {
        price->SetPicker(new CDatPricePicker2(&m_grid, picker), TRUE);
        price->GetEditOptions()->m_bTypeInList = TRUE;
    }
    // Overseas prices without the service's configuration are typed as they
    // are: no tick table steps them.
    if (m_bar.GetTrade() == VT_DEAL_OVERSEAS)
        if (auto* price = dynamic_cast<CDatRepColPrice*>(columns->Find(priceCol)))
            if (CDealMgr* mgr = DealMgr(); !mgr || !mgr->GetConfigObject())
                price->EnableTickSteps(FALSE);
    return TRUE;
}

void CViewTradeM::OnDestroy() {
    // The window leaves the notice list before the rows go, so no quote is worked into a grid that
    // is being taken down. The rows are cleared while the grid window still exists, which also
    // hands their symbols back to the pool, and the base class comes last.
    if (CStockMgr2* relay = StockMgr())
        relay->RemoveNotifyWnd(m_hWnd);
    ClearRows();
    if (m_grid.m_hWnd)
        m_grid.DestroyWindow();
    CViewTrade::OnDestroy();
}

HBRUSH CViewTradeM::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // 669 is the sub-brokerage forms' account label.
    const int id = pWnd ? pWnd->GetDlgCtrlID() : 0;
    if (pDC && (id == IDC_TRADEM_KEEP || id == 669)) {
        // Text without a background and a null brush let the gradient of DrawBackground show
        // through these controls instead of a plain box.
        pDC->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    return CViewTrade::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CViewTradeM::OnSize(UINT nType, int cx, int cy) {
    CViewTrade::OnSize(nType, cx, cy);
    // Before the initial update the grid has no place yet, and its empty rectangle would be taken
    // for a real position.
    if (!m_grid.m_hWnd || !m_bInitialUpdated)
        return;
    CRect at;
    m_grid.GetWindowRect(&at);
    ScreenToClient(&at);
    CRect client;
    GetClientRect(&client);
    ExcludeFooter(client);
    // Only the width and the lower edge follow the window; the top stays where PlaceControls put
    // it. With a client bottom of 100 and a top of 120 the height would be -20, so it is held at
    // 0.
    m_grid.SetWindowPos(nullptr, 0, at.top, client.Width(), std::max<int>(0, client.bottom - at.top),
                        SWP_NOZORDER | SWP_NOACTIVATE);
}

// The command buttons and the Keep-orders box below the trade bar; without
// the market-price button those right of it close the gap. The top of the
// grid, where the template's placeholder was.
int CViewTradeM::PlaceControls() {
    // Meant to run once for a view: it moves each control down from where it stands, so a second
    // run would move them again, and it destroys the placeholder it takes the grid's top from.
    int barHeight = 0;
    if (HasBar()) {
        CRect bar;
        m_bar.GetWindowRect(&bar);
        barHeight = bar.Height();
    }
    CWnd* place = GetDlgItem(IDC_TRADEM_PLACE);
    CRect market;
    // A disabled market button is the sign that its place is free. SetViewData disables it for the
    // view data that has no market price.
    BOOL marketOff = m_btn[2].m_hWnd && !m_btn[2].IsWindowEnabled();
    if (m_btn[2].m_hWnd) {
        m_btn[2].GetWindowRect(&market);
        ScreenToClient(&market);
    }
    const UINT moved[] = {IDC_TRADEM_CHECK_ALL, IDC_TRADEM_CLEAR_ALL, IDC_TRADEM_MARKET_ALL, IDC_TRADEM_SEND,
                          IDC_TRADEM_DELETE, IDC_TRADEM_KEEP, IDC_TRADEM_PLACE};
    // A gap a view has already closed (its own button layout) stays closed.
    for (UINT id : moved) {
        CWnd* child = id == IDC_TRADEM_MARKET_ALL || id == IDC_TRADEM_PLACE ? nullptr : GetDlgItem(id);
        if (!marketOff || !child)
            continue;
        CRect at;
        child->GetWindowRect(&at);
        ScreenToClient(&at);
        // If another control already stands inside the market button's span, the template or a
        // derived form has closed the gap, and shifting again would push buttons over each other.
        if (at.left >= market.left && at.left < market.right)
            marketOff = FALSE;
    }
    for (UINT id : moved) {
        CWnd* child = GetDlgItem(id);
        if (!child)
            continue;
        CRect at;
        child->GetWindowRect(&at);
        ScreenToClient(&at);
        int dx = 0;
        // Suppose the market button starts at 200 and is 80 wide: a button at 280 moves to 200,
        // one at 120 stays. The placeholder is shifted too, which does no harm because only its
        // top is used.
        if (marketOff && id != IDC_TRADEM_MARKET_ALL && at.left > market.left)
            dx = -market.Width();
        child->SetWindowPos(nullptr, at.left + dx, at.top + barHeight, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    int top = barHeight;
    if (place) {
        CRect at;
        place->GetWindowRect(&at);
        ScreenToClient(&at);
        // The loop above has already moved the placeholder down by the bar's height, so its top is
        // final and the height must not be added again. Without a placeholder the grid starts
        // right under the bar.
        top = at.top;
        place->DestroyWindow();
    }
    return top;
}

void CViewTradeM::OnInitialUpdate() {
    CRect client;
    GetClientRect(&client);
    ExcludeFooter(client);
    // A page that is still without size is left alone, before the base class is told. The layout
    // then happens on a later call, when there is room to measure.
    if (client.IsRectEmpty())
        return;
    CViewTrade::OnInitialUpdate();
    AttachButtons();

    // The controls move down below the trade bar, once: the basket window
    // sends the initial update again each time the page is shown.
    if (m_nGridTop < 0)
        m_nGridTop = PlaceControls();
    const int top = m_nGridTop;
    GetClientRect(&client);
    ExcludeFooter(client);
    m_grid.SetWindowPos(nullptr, 0, top, client.Width(), std::max<int>(0, client.bottom - top),
                        SWP_NOZORDER | SWP_NOACTIVATE);
    // The Keep-orders choice is the basket tab's.
    BOOL keep = m_bKeepLoaded ? m_bKeepValue : FALSE;
    // The tab's own choice outranks the one read from the view settings. That one applies only
    // when the tab is not found, and with neither the box starts clear.
    if (CBucketOrderMgr* store = Store())
        if (CBucketTab* tab = store->FindTab(m_strTabKey))
            keep = tab->GetKeepOrder() != 0;
    if (m_btnKeep.m_hWnd)
        m_btnKeep.SetCheck(keep ? BST_CHECKED : BST_UNCHECKED);
    UpdateAccountColumn(GetDealTSID());
    RefreshGrid();
    AdjustButtons();
}

LRESULT CViewTradeM::OnPaintView() {
    // Made before either return below: its constructor begins the paint and marks the area as
    // drawn. Without that Windows would go on sending paint messages.
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // The band between the trade bar and the grid, where the buttons stand.
    if (HasBar() && m_bar.m_hWnd) {
        CRect bar;
        m_bar.GetWindowRect(&bar);
        ScreenToClient(&bar);
        rc.top = std::max<int>(rc.top, bar.bottom);
    }
    // The grid paints itself. Cutting the rectangle off at its top keeps the gradient from
    // flickering over the rows.
    if (m_grid.m_hWnd) {
        CRect grid;
        m_grid.GetWindowRect(&grid);
        ScreenToClient(&grid);
        rc.bottom = std::min<int>(rc.bottom, grid.top);
    }
    if (rc.IsRectEmpty())
        return 0;
    // Off screen: the background, then the form's own drawing; the band
    // reaches the screen in one copy.
    CXTPBufferDC buffer(&dc, rc);
    // When no off-screen bitmap could be made, the drawing goes straight to the screen.
    CDC* pDC = buffer.IsBuffered() ? static_cast<CDC*>(&buffer) : static_cast<CDC*>(&dc);
    DrawBackground(pDC, rc);
    OnPrepareDC(pDC);
    OnDraw(pDC);
    return 0;
}

void CViewTradeM::DrawBackground(CDC* pDC, const CRect& rc) {
    if (!pDC || rc.IsRectEmpty())
        return;
    // A vertical gradient from the trade colour 6 to the trade colour 4.
    const COLORREF from = GetColor(6), to = GetColor(4);
    const int bands = 32;
    for (int i = 0; i < bands; ++i) {
        // Runs from the first colour at band 0 to the second at band 31. A part going from 10 to
        // 72 is 10 + 62 * 1 / 31 = 12 in band 1. The divisor is one less than the number of bands
        // so that the last reaches the end colour exactly.
        auto mix = [&](int a, int b) { return a + (b - a) * i / (bands - 1); };
        // Each band ends on the same computed edge where the next begins, so rounding leaves no
        // gap. At a height of 100 the first bands are 0 to 3 and 3 to 6.
        CRect band(rc.left, rc.top + rc.Height() * i / bands, rc.right, rc.top + rc.Height() * (i + 1) / bands);
        pDC->FillSolidRect(&band, RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
                                      mix(GetBValue(from), GetBValue(to))));
    }
}

void CViewTradeM::SetViewData(DWORD dwViewData) {
    CViewTrade::SetViewData(dwViewData);
    if (!m_grid.m_hWnd)
        return;
    CXTPReportColumns* columns = m_grid.GetColumns();
    auto show = [columns](int item, BOOL visible) {
        if (CXTPReportColumn* c = columns->Find(item))
            c->SetVisible(visible);
    };
    // For this view data there is no price to enter. The button is disabled as well as hidden
    // because PlaceControls looks at the disabled state to close the gap, so this has to happen
    // before the first layout.
    if (dwViewData == 2) {
        show(Col(TRADEM_ROLE_PRICE), FALSE);
        if (m_btn[2].m_hWnd) {
            m_btn[2].ShowWindow(SW_HIDE);
            m_btn[2].EnableWindow(FALSE);
        }
    }
    // The market, currency and PT 5 columns tell something only for overseas orders. They are
    // hidden rather than left out of the plan, so column indexes stay the same.
    if (m_bar.GetTrade() != VT_DEAL_OVERSEAS) {
        show(Col(TRADEM_ROLE_MARKET), FALSE);
        show(Col(TRADEM_ROLE_CURRENCY), FALSE);
        show(Col(TRADEM_ROLE_PT5), FALSE);
    }
    m_grid.RedrawControl();
}

void CViewTradeM::DoPropExchange(CXTPPropExchange* pPX) {
    CViewTrade::DoPropExchange(pPX);
    if (!pPX)
        return;
    // The keep-orders choice is saved by a form that has its box.
    if (!m_btnKeep.m_hWnd && !(m_hWnd && GetDlgItem(IDC_TRADEM_KEEP))) {
        // Such a form has no choice to save, but its orders are still written out. On loading it
        // reads nothing here.
        if (pPX->IsStoring())
            ExchangeOrders(pPX);
        return;
    }
    CXTPPropExchangeSection section(pPX, "UserUI");
    if (!section.operator->())
        return;
    if (pPX->IsStoring()) {
        // The section starts afresh with its (empty, compact) "UserUI" element.
        section->EmptySection();
        CXTPPropExchangeEnumeratorPtr entries(section->GetEnumerator("UserUI"));
        POSITION pos = entries->GetPosition(1, TRUE);
        if (pos)
            CXTPPropExchangeSection element(entries->GetNext(pos));
    }
    DWORD keep = IsKeepOrders() ? 1 : 0;
    PX_DWord(section.operator->(), "KeepOrder", keep, 0);
    if (pPX->IsLoading()) {
        // Stored as well as shown: the box may not exist yet when the settings load, and
        // OnInitialUpdate then ticks it from these two values.
        m_bKeepLoaded = TRUE;
        m_bKeepValue = keep != 0;
        if (m_btnKeep.m_hWnd)
            m_btnKeep.SetCheck(keep ? BST_CHECKED : BST_UNCHECKED);
        // The basket tab holds the grid's orders and the basket window fills
        // the grid from it: the copy in the view settings is not added again.
        return;
    }
    // Reached only while storing, since loading has returned above.
    ExchangeOrders(pPX);
}

// An empty result stands for a cancelled dialog and also for a folder that could not be made. The
// callers treat both as nothing to do and show no message.
CString CViewTradeM::AskOrdersFile(BOOL bOpen) {
    CString folder;
    folder.Format("%s\\%s", CQvcUtil::GetModulePath().GetString(), kOrdersFolder);
    if (!CQvcUtil::IsDir(folder)) {
        // "User" first, then "OrderBucket" inside it.
        CString user;
        user.Format("%s\\User", CQvcUtil::GetModulePath().GetString());
        if (!CQvcUtil::IsDir(user))
            ::CreateDirectory(user, nullptr);
        ::CreateDirectory(folder, nullptr);
        // Asks again whether the folder exists instead of relying on the calls above, which also
        // fail when it was created by someone else in the meantime.
        if (!CQvcUtil::IsDir(folder))
            return CString();
    }
    CFileDialog dlg(bOpen, "*.xml", nullptr, 0x89002, "Orders Data(*.xml)|*.xml||", this);
    dlg.m_ofn.lpstrInitialDir = folder;
    if (dlg.DoModal() != IDOK)
        return CString();
    return dlg.GetPathName();
}

// Tests the order and, once it fits, fills it in: the order is changed only after the symbol and
// account tests have passed. The import's first pass uses it on throwaway orders purely for the
// answer, the second pass keeps what it fills in.
BOOL CViewTradeM::FitsGrid(COrder& order) const {
    const int kind = AccountKindForGrid(m_bar.GetTrade(), order.DealType, order.OrderFlags);
    if (kind == 0)
        return FALSE;
    const CString first = !order.StockID.IsEmpty() ? order.StockID : order.ID;
    // Either name may be the one the quotes know, so the order is refused only when both fail. The
    // second leg below is treated the same way.
    if (!IsTradedSymbol(first) && !IsTradedSymbol(order.ID))
        return FALSE;
    if (order.IsTwoLeg() && !IsTradedSymbol(order.Leg2StockID) && !IsTradedSymbol(order.Leg2ID))
        return FALSE;
    CDealMgr* mgr = DealMgr();
    CTradeServiceDat* service = mgr ? mgr->GetTradeService() : nullptr;
    const AccInfo* account = service && !order.Account.IsEmpty() ? service->FindAccount(kind, order.Account) : nullptr;
    // The account found must carry exactly the order's number. A lookup that answers with a near
    // match is not accepted, since the order would go out on another account.
    if (!account || account->account != order.Account)
        return FALSE;
    // Service and account details are taken from the account of the running session, so what an
    // order file says about them does not matter.
    order.TSID = mgr->GetActServiceTSID();
    order.AccountText2 = account->text2;
    order.AccountText3 = account->text3;
    order.AccountText4 = account->text4;
    order.UID = account->uid;
    // The market of an overseas order as the service's configuration names it.
    if (order.DealType == VT_DEAL_OVERSEAS) {
        // The configuration of the order's service comes first, and the general one is asked only
        // when there is none. Without either the order keeps the market it was read with.
        IActReportConfig* config = GetTradeSvcConfig(order.TSID);
        if (!config)
            config = QVGetReportConfigUtil();
        if (config)
            config->ResolveMarketInfo(&order, TRUE);
    }
    // A two-leg order shows one side, that of its second leg. If that leg has none, the side read
    // stays.
    if (order.IsTwoLeg() && order.Leg2BS != VT_BS_NONE)
        order.BS = order.Leg2BS;
    return TRUE;
}

// Serves both directions. Storing writes one entry for each row; loading adds each order that fits
// to the basket tab and then to the grid, passing over the others without a message.
void CViewTradeM::ExchangeOrders(CXTPPropExchange* pPX) {
    if (!pPX)
        return;
    CXTPPropExchangeSection section(pPX, "Orders");
    if (!section.operator->())
        return;
    if (pPX->IsStoring()) {
        // Entries of an earlier save go first; otherwise rows deleted since then would stay in the
        // section.
        section->EmptySection();
        const int rows = GetRowCount();
        CXTPPropExchangeEnumeratorPtr entries(section->GetEnumerator("Order"));
        POSITION pos = entries->GetPosition(static_cast<DWORD>(rows), FALSE);
        for (int i = 0; i < rows && pos; ++i) {
            CXTPPropExchangeSection entry(entries->GetNext(pos));
            // The entry has already been stepped to at this point, so a row without an order
            // leaves its entry blank and does not shift the ones after it.
            if (CTradeMRec* row = GetRow(i); row && row->GetOrder() && entry.operator->())
                row->GetOrder()->DoPropExchange(entry);
        }
        return;
    }
    CDealMgr* mgr = DealMgr();
    CTradeServiceDat* service = mgr ? mgr->GetTradeService() : nullptr;
    CBucketOrderMgr* store = Store();
    // Without an account FitsGrid would refuse every order, and without the store none could get a
    // key, so the section is not read at all.
    if (!service || service->GetAccCount() == 0 || !store)
        return;
    CXTPPropExchangeEnumeratorPtr entries(section->GetEnumerator("Order"));
    POSITION pos = entries->GetPosition();
    while (pos) {
        CXTPPropExchangeSection entry(entries->GetNext(pos));
        if (!entry.operator->())
            continue;
        auto order = std::make_unique<COrder>();
        order->DoPropExchange(entry);
        // A full grid is handled like an order that does not fit: the rest of the section is
        // walked but nothing more is added.
        if (!FitsGrid(*order) || GetRowCount() >= kTradeMMaxRows)
            continue;
        CString key;
        // The store comes first because it hands out the key the row is found by later. If the
        // grid then refuses the order, the stored copy is taken back out, so tab and grid do not
        // disagree.
        if (!store->AddOrder(SenderId(), m_strTabKey, order.get(), 1, key))
            continue;
        if (!AddOrder(std::move(order), TRUE, key))
            store->RemoveOrder(SenderId(), m_strTabKey, key);
    }
    // The columns fit the orders read (narrower ones than before too).
    if (m_grid.m_hWnd)
        m_grid.AdjustColWidth(FALSE, {-1, 10});
    RefreshGrid();
}

// Writes through ExchangeOrders, so a file holds the same section the view settings do and an
// import can read it with the same code.
BOOL CViewTradeM::ExportOrdersFile(const CString& path) {
    if (path.IsEmpty())
        return FALSE;
    CXTPPropExchangeXMLNode px(FALSE, nullptr, kOrdersFileRoot);
    ExchangeOrders(&px);
    px.SetCompactMode(FALSE);
    px.SetEncoding("big5");
    return SUCCEEDED(px.SaveToFile(path, TRUE));
}

// Works in two passes. The first only reads and counts; the second empties the tab and fills it
// again. The message id is 0 for a refusal that needs no word and names the text to show
// otherwise.
BOOL CViewTradeM::ImportOrdersFile(const CString& path, UINT* pMessageId) {
    // Without its basket tab the grid has nowhere to put the orders.
    CBucketOrderMgr* store = Store();
    CBucketTab* tab = store && !m_strTabKey.IsEmpty() ? store->FindTab(m_strTabKey) : nullptr;
    // A view that can hold orders without a tab goes on; any other would lose the orders at once,
    // so it declines silently.
    if (!tab && !HoldsOrdersWithoutTab()) {
        if (pMessageId)
            *pMessageId = 0;
        return FALSE;
    }
    // The file is read before anything is removed: a file that does not
    // read leaves the grid and the basket tab as they were.
    if (pMessageId)
        *pMessageId = IDS_TRADEM_FILE_UNREAD;
    CXTPPropExchangeXMLNode px(TRUE, nullptr, kOrdersFileRoot);
    if (path.IsEmpty() || !px.LoadFromFile(path))
        return FALSE;
    // Nor does a file whose orders all belong elsewhere.
    int read = 0, fitting = 0;
    {
        CXTPPropExchangeSection section(&px, "Orders");
        if (section.operator->()) {
            CXTPPropExchangeEnumeratorPtr entries(section->GetEnumerator("Order"));
            POSITION pos = entries->GetPosition();
            while (pos) {
                CXTPPropExchangeSection entry(entries->GetNext(pos));
                if (!entry.operator->())
                    continue;
                COrder order;
                order.DoPropExchange(entry);
                // Counts what could be read apart from what fits, so a file of other markets'
                // orders can be told from one that has no orders.
                ++read;
                if (FitsGrid(order))
                    ++fitting;
            }
        }
    }
    // A file without a single order passes this test and goes on to empty the grid. Only a file
    // with orders, none of which fits, is turned away.
    if (read > 0 && fitting == 0) {
        if (pMessageId)
            *pMessageId = IDS_TRADEM_FILE_NONE_FITS;
        return FALSE;
    }
    // Loaded again into a fresh node for the real read, still before anything is removed. If the
    // file has gone in between, the grid stays and the unread message set above applies.
    CXTPPropExchangeXMLNode reread(TRUE, nullptr, kOrdersFileRoot);
    if (!reread.LoadFromFile(path))
        return FALSE;
    // Every order of the basket tab leaves it (those an account choice keeps
    // out of the grid too); without a tab, the rows' own.
    if (tab) {
        // The keys are copied out first because RemoveOrder changes the list being walked.
        std::vector<CString> keys;
        for (const CBucketOrder* stored : tab->GetOrders())
            if (stored)
                keys.push_back(stored->key);
        for (const CString& key : keys)
            store->RemoveOrder(SenderId(), m_strTabKey, key);
    } else if (store) {
        for (int i = GetRowCount() - 1; i >= 0; --i)
            if (CTradeMRec* row = GetRow(i); row && !row->GetBasketKey().IsEmpty())
                store->RemoveOrder(SenderId(), m_strTabKey, row->GetBasketKey());
    }
    // The store has been emptied under this view's own sender id, whose changes ApplyBucketChange
    // ignores, so the rows have to be taken out here.
    ClearRows();
    // The account choice is dropped before the orders are read, so that it does not hold back
    // orders of other accounts from the file.
    ResetAccountChoice();
    ExchangeOrders(&reread);
    RefreshGrid();
    if (pMessageId)
        *pMessageId = 0;
    return TRUE;
}

void CViewTradeM::OnImportOrders() {
    const CString path = AskOrdersFile(TRUE);
    if (path.IsEmpty())
        return;
    BeginWaitCursor();
    UINT message = 0;
    const BOOL ok = ImportOrdersFile(path, &message);
    EndWaitCursor();
    // A refusal with message 0 stays silent: there was no tab to put the orders into and nothing
    // was changed.
    if (!ok && message) {
        CQvLogMgr::WriteLog(GetRuntimeClass()->m_lpszClassName, "OnImportOrders", path);
        ShowMessageStr(this, CStrUtil::LoadResourceString(message), MB_ICONWARNING);
    }
}

void CViewTradeM::OnExportOrders() {
    const CString path = AskOrdersFile(FALSE);
    if (path.IsEmpty())
        return;
    BeginWaitCursor();
    const BOOL ok = ExportOrdersFile(path);
    EndWaitCursor();
    if (!ok) {
        CQvLogMgr::WriteLog("CViewTradeM", "OnExportOrders", path);
        ShowMessageStr(this, CStrUtil::LoadResourceString(IDS_TRADEM_FILE_UNWRITTEN), MB_ICONWARNING);
    }
}

// Follows the connection of the trading service. Only this grid is emptied when it is lost;
// ClearRows does not touch the store, so the tab keeps its orders.
void CViewTradeM::EnableDeal(LPCTSTR lpszTSID, BOOL bEnable) {
    // The orders file works while the trading service is connected.
    for (int i = 5; i < 7; ++i)
        if (m_btn[i].m_hWnd)
            m_btn[i].EnableWindow(bEnable);
    if (!bEnable && m_grid.m_hWnd) {
        ClearRows();
        m_grid.AdjustColWidth(FALSE, {-1, 10});
        RefreshGrid();
    }
    UpdateAccountColumn(lpszTSID);
    CViewTrade::EnableDeal(lpszTSID, bEnable);
}

// The box is the authority while it exists. Before that, or on a form without one, the remembered
// value answers.
BOOL CViewTradeM::IsKeepOrders() const {
    if (m_btnKeep.m_hWnd)
        return m_btnKeep.GetCheck() == BST_CHECKED;
    return m_bKeepValue;
}

void CViewTradeM::SetKeepOrders(BOOL bKeep) {
    m_bKeepValue = bKeep;
    if (m_btnKeep.m_hWnd)
        m_btnKeep.SetCheck(bKeep ? BST_CHECKED : BST_UNCHECKED);
    // Setting the check by code sends no click notice, so the handler is called directly to carry
    // the choice to the tab.
    OnKeepOrders();
}

void CViewTradeM::OnKeepOrders() {
    // Reads the choice back from the box, which makes the handler right for a user's click as well
    // as for SetKeepOrders.
    m_bKeepValue = IsKeepOrders();
    if (CBucketOrderMgr* store = Store())
        store->SetKeepOrder(m_strTabKey, m_bKeepValue ? 1 : 0);
}

BOOL CViewTradeM::AcceptsAccount(const AccInfo& account) const { return account.kind == 1; }

// Counts the accounts this grid could use. With none or one, the account column would repeat the
// same text in each row, so it appears only from two on.
void CViewTradeM::UpdateAccountColumn(LPCTSTR lpszTSID) {
    if (!m_grid.m_hWnd)
        return;
    int accepted = 0;
    CDealMgr* mgr = DealMgr();
    CTradeServiceDat* service = mgr ? mgr->GetTradeService(lpszTSID && *lpszTSID ? lpszTSID : nullptr) : nullptr;
    for (int i = 0; service && i < service->GetAccCount(); ++i)
        if (const AccInfo* a = service->GetAccount(i); a && AcceptsAccount(*a))
            ++accepted;
    if (CXTPReportColumn* c = m_grid.GetColumns()->Find(Col(TRADEM_ROLE_ACCOUNT)))
        c->SetVisible(accepted >= 2);
}

// ---- rows -----------------------------------------------------------------------------

int CViewTradeM::GetRowCount() const {
    CXTPReportRecords* records = m_grid.GetRecords();
    return records ? records->GetCount() : 0;
}

// Null also for a record of another class, so loops over the grid test each row before using it.
CTradeMRec* CViewTradeM::GetRow(int nIndex) const {
    CXTPReportRecords* records = m_grid.GetRecords();
    return records ? dynamic_cast<CTradeMRec*>(records->GetAt(nIndex)) : nullptr;
}

CTradeMRec* CViewTradeM::FindRowByKey(const CString& key) const {
    // A row placed without a store has an empty key. Without this test an empty search would hit
    // the first such row and remove or change the wrong order.
    if (key.IsEmpty())
        return nullptr;
    for (int i = 0; i < GetRowCount(); ++i)
        if (CTradeMRec* row = GetRow(i); row && row->GetBasketKey() == key)
            return row;
    return nullptr;
}

// Counts how often the symbol's base can be divided by ten: 100 gives 2, 1 gives 0. A symbol
// without a known base is shown with two decimals.
int CViewTradeM::SymbolDecimals(const COrder& order) const {
    CStockMgr2* pool = StockMgr();
    int base = pool ? pool->GetDecimalBase(order.StockID) : 0;
    if (base <= 0)
        return 2;
    int decimals = 0;
    while (base >= 10) {
        base /= 10;
        ++decimals;
    }
    return decimals;
}

void CViewTradeM::RefreshGrid() {
    if (!m_grid.m_hWnd)
        return;
    // Records added or removed show up only after the grid has rebuilt its rows from them; a
    // redraw alone would paint the old ones.
    m_grid.Populate();
    m_grid.RedrawControl();
}

// Builds the row and takes over the order. An nReplace of -1 appends the row; an index of 0 or
// more puts it in that row's place. Pool symbols are the caller's business, both taking them
// beforehand and letting them go if this fails.
BOOL CViewTradeM::PlaceRow(std::unique_ptr<COrder> order, BOOL bChecked, const CString& basketKey, int nReplace) {
    if (!order)
        return FALSE;
    // A blank condition becomes ROD, so the condition cell has an entry to show.
    if (order->Cond == ' ')
        order->Cond = VT_COND_ROD;
    // The symbol's name from the quote layer (both legs of a combination).
    CString name;
    if (CStockMgr2* pool = StockMgr()) {
        if (CStockKey* key = pool->GetPoolStockKey(order->StockID))
            name = key->GetName();
        // An option combination is named after both legs, joined by a slash, and only when the
        // second leg is pooled.
        if (order->TT == VT_TT_OPTION_COMBO)
            if (CStockKey* key2 = pool->GetPoolStockKey(order->Leg2StockID))
                name += "/" + key2->GetName();
    }
    auto* deleteActions = new CActionArgs;
    auto* sendActions = new CActionArgs;
    RowActions(*order, deleteActions, sendActions);
    // Worked out now because the next line moves the order into the row and leaves this pointer
    // empty.
    const int decimals = SymbolDecimals(*order);
    CTradeMRec* row = NewRow(bChecked, deleteActions, std::move(order), sendActions, basketKey);
    // The name has to be set before the cells are built, since the symbol cell copies it while it
    // is made.
    row->SetName(name);
    row->BuildItems(decimals);
    return m_grid.AddRecord2(row, nReplace < 0 ? 1 : 0, nReplace);
}

CTradeMRec* CViewTradeM::NewRow(BOOL bChecked, CActionArgs* pDelete, std::unique_ptr<COrder> order,
                                CActionArgs* pSecond, const CString& basketKey) {
    return new CTradeMRec(bChecked, pDelete, std::move(order), pSecond, basketKey, &Plan());
}

// Decides which buttons a row has and where. With a send column, as in the stock plan, delete and
// send each get their own cell. Without one both share the delete cell, and the second list is
// free for the good-till button.
void CViewTradeM::RowActions(const COrder&, CActionArgs* pDelete, CActionArgs* pSecond) const {
    // A grid without a send column has both buttons in the delete cell.
    pDelete->Add(DAT_ACTION_DELETE, DAT_IMAGE_DELETE);
    if (Col(TRADEM_ROLE_SEND) >= 0) {
        pSecond->Add(DAT_ACTION_SEND, 7);
    } else {
        pDelete->Add(DAT_ACTION_SEND, 7);
        // The second list then serves the good-till button, when there is one.
        if (Col(TRADEM_ROLE_GTC_BUTTON) >= 0)
            pSecond->Add(TRADEM_ACTION_GTC, 12);
    }
}

// Fills the grid from the tab's stored orders, working on copies so the tab keeps its own. It
// stops at the first order that cannot be shown, and the rows already added stay.
BOOL CViewTradeM::AddOrders(const std::vector<CBucketOrder*>& orders) {
    for (const CBucketOrder* stored : orders) {
        if (!stored)
            continue;
        auto order = std::make_unique<COrder>(stored->order);
        if (!FillOrderAccount(LoadAccountKind(), order.get()))
            return FALSE;
        if (!AddOrder(std::move(order), TRUE, stored->key))
            return FALSE;
    }
    return TRUE;
}

// Takes the symbols first, then places the row, then fills the prices. A failure at either of the
// first two steps returns what was taken, so a FALSE leaves no row and no symbol held by this
// call. The caller must undo its own entry in the store.
BOOL CViewTradeM::AddOrder(std::unique_ptr<COrder> order, BOOL bChecked, const CString& basketKey) {
    if (!order)
        return FALSE;
    // The active service's configuration is read (once, on its first
    // request) before the service's orders are shown.
    if (CDealMgr* mgr = DealMgr(); mgr && !mgr->GetActServiceTSID().IsEmpty())
        (void)GetTradeSvcConfig(mgr->GetActServiceTSID());
    CStockMgr2* pool = StockMgr();
    if (!pool)
        return FALSE;
    // Every symbol of the row is held in the quote pool while the row lives.
    const std::vector<CString> ids = PoolSymbols(*order);
    // An order that names no contract has no quote to show and could not be sent.
    if (ids.empty())
        return FALSE;
    std::vector<CString> held;
    for (const CString& id : ids) {
        if (!pool->AddPoolStockKey(id, 0) || !pool->GetPoolStockKey(id)) {
            // A spread the quotes do not list is priced from its legs.
            if (!TradeMPoolSymbolNeeded(*order, id))
                continue;
            // A needed symbol is not to be had, so those taken for this row before it are
            // returned. For a two-leg order that is the first leg when the second fails.
            for (const CString& h : held)
                pool->DelPoolStockKey(h);
            return FALSE;
        }
        held.push_back(id);
    }
    if (!PlaceRow(std::move(order), bChecked, basketKey, -1)) {
        for (const CString& h : held)
            pool->DelPoolStockKey(h);
        return FALSE;
    }
    // Only now, because UpdatePriceColumn writes into rows of the grid and would not find this one
    // earlier.
    for (const CString& id : held)
        UpdatePriceColumn(id);
    RefreshGrid();
    if (m_grid.m_hWnd)
        m_grid.AdjustColWidth(FALSE, {7, 60});
    AdjustButtons();
    return TRUE;
}

// Takes the row out of the grid only. Where the order should leave the tab as well,
// RemoveBucketOrder has to be called first, because it needs the row's key.
void CViewTradeM::RemoveRow(CTradeMRec* pRow) {
    if (!pRow)
        return;
    // Comes before the removal, as the symbols are read from the order the row owns.
    ReleaseSymbols(pRow->GetOrder());
    m_grid.RemoveRecordEx(pRow);
}

void CViewTradeM::RemoveRowByKey(const CString& key) { RemoveRow(FindRowByKey(key)); }

void CViewTradeM::ClearRows() {
    for (int i = 0; i < GetRowCount(); ++i)
        if (CTradeMRec* row = GetRow(i))
            ReleaseSymbols(row->GetOrder());
    // Without a grid window only the records can be emptied, as the reset works on the window.
    if (m_grid.m_hWnd)
        m_grid.ResetContent(FALSE);
    else if (CXTPReportRecords* records = m_grid.GetRecords())
        records->RemoveAll();
    // Answers still on their way would name rows that are gone, so their notes are dropped.
    // OnSentOrders then finds no match and leaves the grid alone.
    m_pending.clear();
}

// Copies the row's order and its tick to the tab. It goes out under this view's sender id, so the
// change does not come back to this grid. The tick is read from the cell, so the cell has to be up
// to date before the call.
void CViewTradeM::UpdateBucketOrder(CTradeMRec* pRow) {
    CBucketOrderMgr* store = Store();
    if (!store || !pRow || !pRow->GetOrder())
        return;
    const CDatRecItemCheck* check = pRow->CheckItem();
    store->UpdateOrder(SenderId(), m_strTabKey, pRow->GetBasketKey(), *pRow->GetOrder(),
                       check && check->IsChecked() ? 1 : 0);
}

void CViewTradeM::RemoveBucketOrder(CTradeMRec* pRow) {
    if (CBucketOrderMgr* store = Store(); store && pRow)
        store->RemoveOrder(SenderId(), m_strTabKey, pRow->GetBasketKey());
}

// Refreshes every row that depends on one symbol, so callers need to call it only once for each
// symbol. A plan without a current-price column makes it do nothing.
void CViewTradeM::UpdatePriceColumn(const CString& symbol) {
    CStockMgr2* pool = StockMgr();
    CStockKey* key =
        !symbol.IsEmpty() && pool && Col(TRADEM_ROLE_PRICE_NOW) >= 0 ? pool->GetPoolStockKey(symbol) : nullptr;
    if (!key)
        return;
    // The grid takes the symbol's quote as it stands now.
    key->UpdateQuote();
    VTPrice price;
    CString text;
    const BOOL known = pool->GetPriceNow(symbol, &price, &text);
    for (int i = 0; i < GetRowCount(); ++i) {
        CTradeMRec* row = GetRow(i);
        COrder* order = row ? row->GetOrder() : nullptr;
        CReportRecordItemNumber* cell = row ? row->PriceNowItem() : nullptr;
        if (!order || !cell)
            continue;
        // A two-leg row is passed to UpdateLegPrice whatever the symbol is, since the changed
        // quote may belong to either leg or to the spread.
        if (IsTwoLegKind(*order)) {
            // The row's own rule prices both legs; the price it shows is the
            // order's current price too (a cell left without one keeps the
            // order's last).
            if (UpdateLegPrice(symbol, row))
                if (const double now = cell->GetValue(); std::isfinite(now))
                    order->PriceNow = VTPrice::FromDouble(now);
            continue;
        }
        if (order->StockID != symbol)
            continue;
        // An unknown price blanks the cell and zeroes the order's current price together, so an
        // outdated price does not linger in either.
        cell->SetValue(known ? price.ToDouble() : std::nan(""));
        order->PriceNow = known ? price : VTPrice();
    }
    if (m_grid.m_hWnd)
        m_grid.RedrawControl();
}

LRESULT CViewTradeM::OnQuoteNotify(WPARAM wParam, LPARAM lParam) {
    CStockMgr2* pool = StockMgr();
    if (!pool || GetRowCount() == 0)
        return 0;
    // Only a quote or tick of one named symbol moves a current price; other
    // notices (a symbol table, a reload, history) may name a whole exchange
    // and would walk and redraw the grid once for every row.
    if (wParam != VDS_QUOTE && wParam != VDS_QUOTE_TICK && wParam != VDS_TICK)
        return 0;
    // The message carries the symbol as text. Without one there is no telling which rows it
    // concerns.
    if (!lParam || reinterpret_cast<const char*>(lParam)[0] == '\0')
        return 0;
    // Rows may share symbols. Five rows of one stock lead to a single update, because
    // UpdatePriceColumn already reaches all five.
    std::set<std::string> seen;
    for (int i = 0; i < GetRowCount(); ++i) {
        CTradeMRec* row = GetRow(i);
        const COrder* order = row ? row->GetOrder() : nullptr;
        if (!order)
            continue;
        // Every symbol a row holds: a leg or a spread contract moves its price too.
        for (const CString& id : PoolSymbols(*order)) {
            if (!seen.insert(id.GetString()).second)
                continue;
            CStockKey* key = pool->GetPoolStockKey(id);
            // The key itself decides whether the notice concerns its symbol, so grid cells are
            // written only for the one that did change.
            if (key && key->OnVDSDataNotify(wParam, lParam))
                UpdatePriceColumn(id);
        }
    }
    return 0;
}

// ---- ticks, market prices, deleting --------------------------------------------------

void CViewTradeM::CheckAll(BOOL bCheck) {
    // The cells are ticked first: UpdateBucketOrder reads the tick from the cell, and the other
    // way round the tab would store the old state.
    m_grid.CheckAllItems(bCheck, Col(TRADEM_ROLE_CHECK));
    for (int i = 0; i < GetRowCount(); ++i)
        if (CTradeMRec* row = GetRow(i)) {
            row->SetChecked(bCheck);
            UpdateBucketOrder(row);
        }
    m_grid.RedrawControl();
}

// Goes over all rows, ticked or not. Rows with TT 2 keep what they have, since they take no price.
void CViewTradeM::SetMarketPriceAll() {
    for (int i = 0; i < GetRowCount(); ++i) {
        CTradeMRec* row = GetRow(i);
        COrder* order = row ? row->GetOrder() : nullptr;
        if (!order)
            continue;
        if (order->TT != 2) {
            order->PT = VT_PT_MARKET;
            if (CDatRecItemComboSpinButton* cell = row->PriceItem()) {
                cell->SetPriceType(VT_PT_MARKET);
                cell->SetValue(0);
            }
            // The market type and a zero price belong together: a limit price left behind would
            // show up again in the stored order.
            order->Price = VTPrice();
        }
        UpdateBucketOrder(row);
    }
    RefreshGrid();
}

void CViewTradeM::DeleteCheckedRows() {
    if (GetRowCount() == 0)
        return;
    COrderArray orders;
    CViewStrategyTitleBase::CollectCheckedOrders(&m_grid, orders, Col(TRADEM_ROLE_CHECK));
    if (orders.GetSize() == 0) {
        ShowTopMostMessage(CStrUtil::LoadResourceString(IDS_TRADEM_NONE_TICKED), MB_ICONWARNING);
        return;
    }
    if (ShowTopMostMessage(CStrUtil::LoadResourceString(IDS_TRADEM_ASK_DELETE), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The rows are gathered before the first one is removed. The collected orders belong to the
    // rows, so once a row is gone its order must not be asked for anything.
    std::vector<CTradeMRec*> rows;
    for (INT_PTR i = 0; i < orders.GetSize(); ++i)
        if (auto* row = dynamic_cast<CTradeMRec*>(orders[i]->Row))
            rows.push_back(row);
    for (CTradeMRec* row : rows) {
        // In this order because the key is read from the row, which does not survive RemoveRow.
        RemoveBucketOrder(row);
        RemoveRow(row);
    }
    m_grid.AdjustColWidth(FALSE, {-1, 10});
    RefreshGrid();
    AdjustButtons();
}

// ---- sending ---------------------------------------------------------------------------

void CViewTradeM::FailCheck(LPCTSTR lpszKey, UINT nMessageId, BOOL bTopMost, CTradeMRec* pRow) {
    const CString text = CStrUtil::LoadResourceString(nMessageId);
    // The message box blocks until it is answered. Only then is it logged and the row at fault
    // given the focus, so the user lands on it with the box out of the way.
    if (bTopMost)
        ShowTopMostMessage(text, MB_ICONWARNING);
    else
        ShowMessageId(this, nMessageId, MB_ICONWARNING);
    CQvLogMgr::WriteLog(CheckLogClass(), lpszKey, text);
    if (pRow && m_grid.m_hWnd) {
        m_grid.SetFocus();
        m_grid.HandleFocusRow(pRow);
    }
}

// Checks every ticked order before it sends any, so one bad row holds back the whole batch instead
// of letting half of it out. A FALSE with *pFailedId at 0 means that the refusal was not one of
// this view's own messages.
BOOL CViewTradeM::SendCheckedOrders(UINT* pFailedId) {
    auto fail = [&](LPCTSTR key, UINT id, BOOL topMost, CTradeMRec* row) {
        FailCheck(key, id, topMost, row);
        if (pFailedId)
            *pFailedId = id;
        return FALSE;
    };
    if (pFailedId)
        *pFailedId = 0;
    CDealMgr* mgr = DealMgr();
    CStockMgr2* pool = StockMgr();
    if (GetRowCount() == 0)
        return fail("CHECK_SEL", IDS_TRADEM_NONE_TICKED, FALSE, nullptr);
    COrderArray orders;
    CViewStrategyTitleBase::CollectCheckedOrders(&m_grid, orders, Col(TRADEM_ROLE_CHECK));
    if (orders.GetSize() == 0)
        return fail("CHECK_SEL", IDS_TRADEM_NONE_TICKED, TRUE, nullptr);
    if (!mgr)
        return FALSE;
    for (INT_PTR i = 0; i < orders.GetSize(); ++i) {
        COrder* order = orders[i];
        auto* row = dynamic_cast<CTradeMRec*>(order->Row);
        // Clears what an earlier send left in the order, so old results cannot be mistaken for
        // those of this one.
        order->StatusText.Empty();
        order->OrderNo.Empty();
        // Comes ahead of the good-till check, which reads the order's trade date.
        mgr->GetOrderTDate(*order);
        // One order marked as not to be sent stops the batch. No row is focused for it.
        if (order->OrderFlags & VT_FLAG_NO_SEND)
            return fail("CHECK_STOP", IDS_TRADEM_STOPPED, TRUE, nullptr);
        if (order->BS != VT_BS_BUY && order->BS != VT_BS_SELL)
            return fail("CHECK_BS", IDS_TRADEM_NO_SIDE, TRUE, row);
        // The check has already told the user why, so only the focus moves here and no second
        // message follows.
        if (!TradeMGtcRuleAccepted(*order, pool, m_hWnd, CheckLogClass())) {
            if (row && m_grid.m_hWnd) {
                m_grid.SetFocus();
                m_grid.HandleFocusRow(row);
            }
            return FALSE;
        }
        if (MissingPrice(*order))
            return fail("CHECK_PRICE", IDS_TRADEM_NO_PRICE, TRUE, row);
        // A symbol missing from the pool and an empty volume share one message. A negative volume
        // or one that breaks the lot rules goes on to the next check and gets its own.
        if (!pool || !pool->GetPoolStockKey(order->StockID) || order->Vol == 0)
            return fail("CHECK_VOL", IDS_TRADEM_NO_VOLUME, TRUE, row);
        if (!VolumeAccepted(*order))
            return fail("CHECK_VOL", IDS_TRADEM_BAD_VOLUME, TRUE, row);
        // Emerging stocks trade in whole thousands, or below a thousand.
        if (order->DealType == VT_DEAL_EMERGING && order->Vol >= 1000 && order->Vol % 1000 != 0)
            return fail("CHECK_ZERO", IDS_TRADEM_BAD_VOLUME, TRUE, row);
    }
    COrderArray copies;
    // The batch is sent from copies, whose client references and results are then written back.
    // The rows' orders stay intact if copying fails.
    if (!CTradeUtility::DupOrderArray(orders, copies))
        return FALSE;
    BOOL confirm = FALSE;
    for (INT_PTR i = 0; i < orders.GetSize(); ++i) {
        const int deal = orders[i]->DealType;
        // One deal kind that asks for confirmation is enough for the whole batch. Kinds outside 0
        // to 6 have no such setting and are skipped.
        if (deal >= 0 && deal <= 6 && mgr->GetTradeSetting()->ConfirmFor(deal))
            confirm = TRUE;
    }
    CWnd* frame = GetParentFrame();
    if (!frame)
        frame = GetParent();
    // The market of the first order names the query view the host shows
    // once the batch left.
    const int firstDeal = orders[0]->DealType;
    int sent = 0;
    const int result = mgr->SendOrder(copies, AUTH_NEW, &sent, m_hWnd, frame ? frame->GetSafeHwnd() : nullptr, confirm);
    // The answers name the client reference each order left with.
    for (INT_PTR i = 0; i < copies.GetSize(); ++i)
        if (COrder* copy = copies[i]; copy && !copy->CID.IsEmpty())
            if (auto* row = dynamic_cast<CTradeMRec*>(copy->Row))
                m_pending[copy->CID] = row->GetBasketKey();
    if (!CViewStrategyTitleBase::WriteBackOrders(&m_grid, copies, TRUE))
        return FALSE;
    // A row stays a prepared order: its next send places a new one.
    for (INT_PTR i = 0; i < orders.GetSize(); ++i) {
        orders[i]->CID.Empty();
        orders[i]->OrderNo.Empty();
        orders[i]->OID.Empty();
        orders[i]->Row = nullptr;
    }
    RefreshGrid();
    // The rows were refreshed first, so results are visible even when nothing went out. Only a
    // batch with at least one order sent opens the query view.
    if (result == 0 || sent <= 0)
        return FALSE;
    if (CDatViewInterface* face = GetDatViewFace())
        face->OpenQueryView(firstDeal);
    return TRUE;
}

// Sends one row, ticked or not. It runs its own set of checks with messages but without moving the
// focus, since the user has just clicked in that row.
BOOL CViewTradeM::SendRow(CTradeMRec* pRow) {
    COrder* order = pRow ? pRow->GetOrder() : nullptr;
    if (!order)
        return FALSE;
    // Set here because no collecting step has run; a batch gets this link from
    // CollectCheckedOrders. It is cleared again after the send.
    order->Row = pRow;
    CStockMgr2* pool = StockMgr();
    auto refuse = [](UINT id) {
        ShowTopMostMessage(CStrUtil::LoadResourceString(id), MB_ICONWARNING);
        return FALSE;
    };
    if (order->BS != VT_BS_BUY && order->BS != VT_BS_SELL)
        return refuse(IDS_TRADEM_NO_SIDE);
    if (!pool || !pool->GetPoolStockKey(order->StockID) || order->Vol == 0)
        return refuse(IDS_TRADEM_NO_VOLUME);
    if (!VolumeAccepted(*order))
        return refuse(IDS_TRADEM_BAD_VOLUME);
    if (!TradeMGtcRuleAccepted(*order, pool, m_hWnd, CheckLogClass()))
        return FALSE;
    // An option combination is judged apart from MissingPrice, which ignores PT. With equal sides
    // and no price a limit order is refused here, while a market order goes through.
    const bool comboNoPrice = order->DealType == VT_DEAL_OPTION_COMBO && order->Price.IsZero() &&
                              order->Leg1BS == order->Leg2BS && order->PT == VT_PT_LIMIT;
    if ((order->DealType != VT_DEAL_OPTION_COMBO && MissingPrice(*order)) || comboNoPrice)
        return refuse(IDS_TRADEM_NO_PRICE);
    const int result = SendOneOrder(order, &m_grid);
    // Noted before the reference is cleared below, as OnSentOrders can find the row only by it.
    if (result && !order->CID.IsEmpty())
        m_pending[order->CID] = pRow->GetBasketKey();
    // The row remains a prepared order, so the marks of this send are wiped and the next click
    // places a new one.
    order->CID.Empty();
    order->OrderNo.Empty();
    order->OID.Empty();
    order->Row = nullptr;
    return result != 0;
}

LRESULT CViewTradeM::OnOrderResultM(WPARAM, LPARAM lParam) {
    const auto* result = reinterpret_cast<const VTOrderResult*>(lParam);
    if (!result)
        return 0;
    // A refusal is told at once; accepted orders leave the grid together
    // on the notice of sent orders that follows the call's last answer.
    if (result->code != VT_RESULT_OK)
        ShowOrderResult(this, result);
    return 0;
}

// Settles the notes made at sending, then removes the rows of the accepted orders. Refused orders
// lose their note too, but their rows stay for another try.
LRESULT CViewTradeM::OnSentOrders(WPARAM wParam, LPARAM lParam) {
    const auto* list = reinterpret_cast<const COrderArray*>(lParam);
    // Any other kind of notice carries no list to read. It then removes no row and only refreshes
    // the grid.
    const bool results = (wParam == VT_SENT_NEW || wParam == VT_SENT_CHANGE) && list;
    // The rows' basket keys of the listed orders (the client reference each
    // order left with names its row); every listed order is answered now.
    std::vector<CString> keys;
    if (results)
        for (INT_PTR i = 0; i < list->GetSize(); ++i) {
            const COrder* done = list->GetAt(i);
            auto it = done ? m_pending.find(done->CID) : m_pending.end();
            if (it == m_pending.end())
                continue;
            // Only orders that went out and carry no negative report code count as accepted. One
            // key is listed once, so two answers for the same row do not remove it twice.
            if (!(done->OrderFlags & VT_FLAG_SEND_FAILED) && done->ReportCode >= 0 &&
                std::find(keys.begin(), keys.end(), it->second) == keys.end())
                keys.push_back(it->second);
            m_pending.erase(it);
        }
    // Tested after the notes are settled, so they do not pile up when the rows are kept.
    if (IsKeepOrders())
        return 1;
    if (!m_grid.m_hWnd || !m_grid.GetRecords())
        return 1;
    for (const CString& key : keys)
        if (CTradeMRec* row = FindRowByKey(key)) {
            RemoveBucketOrder(row);
            RemoveRow(row);
        }
    m_grid.AdjustColWidth(FALSE, {-1, 10});
    RefreshGrid();
    return 1;
}

// ---- editing in the grid -----------------------------------------------------------

void CViewTradeM::FillCreditChoices(CTradeMRec* pRow) {
    // The choices belong to the column, not to the row, so they are set again for the account of
    // whichever row is clicked, just before its list opens.
    auto* column = dynamic_cast<CDatRepColOT*>(m_grid.GetColumns()->Find(Col(TRADEM_ROLE_CREDIT)));
    if (!column || !pRow || !pRow->GetOrder())
        return;
    CDealMgr* mgr = DealMgr();
    ITSConfig* config = mgr ? mgr->GetConfigObject() : nullptr;
    // Credit choices only for accounts that may trade on credit.
    CTradeServiceDat* service = mgr ? mgr->GetTradeService() : nullptr;
    const AccInfo* account = service ? service->FindAccount(1, pRow->GetOrder()->Account) : nullptr;
    // Both must hold: the account is known to the service and the service has a credit type.
    // Otherwise the list without credit is used.
    const BOOL credit = account && mgr->GetCreditType() != 0;
    column->SetOTChoices(credit, config);
}

// Brings volume, credit and price into line with the new kind. Selecting the kind the row already
// has changes nothing, so a typed price is not overwritten.
void CViewTradeM::ChangeOrderKind(CTradeMRec* pRow, int nKind) {
    COrder* order = pRow->GetOrder();
    const int old = order->TT;
    if (old == nKind)
        return;
    // The number of shares stays when the new unit can carry it: whole lots
    // need whole thousands, odd lots fewer than a thousand. Otherwise the
    // volume is cleared for the customer to enter again.
    if (nKind == VT_TT_ODDLOT) {
        // For example 2000 shares cannot be an odd lot and are cleared.
        if (order->Vol >= 1000)
            order->Vol = 0;
    } else if (old == VT_TT_ODDLOT) {
        // For example 500 shares are no whole lot and are cleared. Between two kinds that both use
        // whole lots the volume is not touched.
        if (order->Vol % 1000 != 0)
            order->Vol = 0;
    }
    order->TT = nKind;
    if (CDatRecItemCombo* credit = pRow->CreditItem()) {
        credit->Enable(nKind != VT_TT_ODDLOT);
        if (nKind == VT_TT_ODDLOT) {
            // Odd lots carry no credit, so cell and order are both set back; a locked cell with
            // the old choice would still be sent.
            credit->SetSelItemData(0);
            order->OT = 0;
        }
    }
    CDatRecItemComboSpinButton* price = pRow->PriceItem();
    const BOOL priceOn = nKind != 2;
    if (price) {
        price->Enable(priceOn);
        if (!priceOn)
            price->SetPriceType(0);
    }
    if (!priceOn)
        order->PT = VT_PT_LIMIT;
    // A market order or a kind without a price gets zero. A limit order takes the price it would
    // trade at now, and when no quote is known it keeps the one it had.
    if (order->PT != VT_PT_LIMIT || !priceOn) {
        order->Price = VTPrice();
    } else if (VTPrice now = FitPriceOf(*order); !now.IsZero()) {
        order->Price = now;
    }
    if (price)
        price->SetValue(order->Price.ToDouble());
    // Comes after the change of TT because the unit depends on it: 3000 shares show as 3 in whole
    // lots.
    if (CTradeMVolItem* vol = pRow->VolItem())
        vol->SetValue(static_cast<double>(order->Vol / pRow->VolUnit()));
}

// Turns the typed number into shares. With a unit of 1000, 3 becomes 3000 and 2.5 is refused. Zero
// is accepted here and stopped only when sending.
void CViewTradeM::CommitVolume(CTradeMRec* pRow) {
    COrder* order = pRow->GetOrder();
    CTradeMVolItem* cell = pRow->VolItem();
    const int unit = pRow->VolUnit();
    const double value = cell->GetValue();
    // The bound lies under the largest range in which a double holds each whole number exactly, so
    // the conversion below loses nothing and cannot overflow. A value that is not a number fails
    // the comparison with its own floor.
    if (value < 0 || value != std::floor(value) || value * unit > 9.0e15) {
        ShowTopMostMessage(CStrUtil::LoadResourceString(IDS_TRADEM_BAD_VOLUME), MB_ICONWARNING);
        // Puts back what the order still has, so the cell does not show a quantity that was not
        // taken.
        cell->SetValue(static_cast<double>(order->Vol / unit));
        return;
    }
    order->Vol = static_cast<std::int64_t>(value) * unit;
}

void CViewTradeM::CommitPrice(CTradeMRec* pRow) {
    COrder* order = pRow->GetOrder();
    CDatRecItemComboSpin* cell = pRow->AnyPriceItem();
    if (!cell)
        return;
    // Typing a price turns a market order back into a limit order, in the cell as well as in the
    // order.
    if (CDatRecItemComboSpinButton* button = pRow->PriceItem())
        button->SetPriceType(0);
    order->PT = VT_PT_LIMIT;
    order->Price = VTPrice::FromDouble(cell->GetValue());
}

// Stores an edited cell in the row's order. TRUE tells OnValueChanged to pass the order on to the
// tab; FALSE means the role has no edit of this kind.
BOOL CViewTradeM::CommitCell(CTradeMRec* pRow, int role, LRESULT* pResult) {
    COrder* order = pRow->GetOrder();
    switch (role) {
    case TRADEM_ROLE_KIND:
        if (CDatRecItemCombo* kind = pRow->KindItem())
            ChangeOrderKind(pRow, static_cast<int>(kind->GetSelItemData()));
        return TRUE;
    case TRADEM_ROLE_CREDIT:
        if (CDatRecItemCombo* credit = pRow->CreditItem())
            order->OT = static_cast<int>(credit->GetSelItemData());
        return TRUE;
    case TRADEM_ROLE_SIDE:
        // Anything but sell becomes buy, so after an edit the order has one of the two sides the
        // send checks accept.
        if (CDatRecItemCombo* side = pRow->SideItem())
            order->BS = static_cast<char>(side->GetSelItemData()) == VT_BS_SELL ? VT_BS_SELL : VT_BS_BUY;
        *pResult = 1;
        return TRUE;
    case TRADEM_ROLE_VOL: CommitVolume(pRow); return TRUE;
    case TRADEM_ROLE_PRICE:
    case TRADEM_ROLE_PLAIN_PRICE: CommitPrice(pRow); return TRUE;
    default: return FALSE;
    }
}

// The counterpart of CommitCell for cells that change by a click. It only brings the order or the
// row's flag up to the cell; OnItemChecked stores the result when this returns TRUE.
BOOL CViewTradeM::ClickedCell(CTradeMRec* pRow, int role, LRESULT* pResult) {
    if (role == TRADEM_ROLE_OFFSET) {
        *pResult = 0;
        return pRow->TakeOffsetCheck();
    }
    if (role == TRADEM_ROLE_SIDE) {
        if (CDatRecItemCombo* side = pRow->SideItem())
            pRow->GetOrder()->BS = static_cast<char>(side->GetSelItemData()) == VT_BS_SELL ? VT_BS_SELL : VT_BS_BUY;
        *pResult = 1;
        return TRUE;
    }
    if (role != TRADEM_ROLE_CHECK)
        return FALSE;
    if (CDatRecItemCheck* check = pRow->CheckItem())
        pRow->SetChecked(check->IsChecked());
    *pResult = 0;
    return TRUE;
}

void CViewTradeM::OnValueChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* nm = reinterpret_cast<XTP_NM_REPORTRECORDITEM*>(pNMHDR);
    *pResult = 0;
    CTradeMRec* row = nm && nm->pRow ? dynamic_cast<CTradeMRec*>(nm->pRow->GetRecord()) : nullptr;
    if (!row || !row->GetOrder() || !nm->pColumn)
        return;
    // A column the plan gives no editable role leaves here, and neither the tab nor the drawing is
    // touched.
    if (!CommitCell(row, Plan().RoleAt(nm->pColumn->GetItemIndex()), pResult))
        return;
    UpdateBucketOrder(row);
    m_grid.RedrawControl();
}

void CViewTradeM::OnRefreshWidths(NMHDR*, LRESULT* pResult) {
    if (m_grid.m_hWnd)
        m_grid.AdjustColWidth(FALSE, {-1, 10});
    if (pResult)
        *pResult = 0;
}

void CViewTradeM::OnItemChecked(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* nm = reinterpret_cast<XTP_NM_REPORTRECORDITEM*>(pNMHDR);
    *pResult = 0;
    CTradeMRec* row = nm && nm->pRow ? dynamic_cast<CTradeMRec*>(nm->pRow->GetRecord()) : nullptr;
    if (!row || !row->GetOrder() || !nm->pItem || !nm->pColumn)
        return;
    if (ClickedCell(row, Plan().RoleAt(nm->pColumn->GetItemIndex()), pResult))
        UpdateBucketOrder(row);
}

// Picks the helper list for a row's volume or price. Two answers are not types: -1 leaves the
// column's picker as it is, and -2, for the price of an option combination, takes it away.
int CViewTradeM::PickerType(const COrder& order, BOOL bVolume) const {
    switch (order.DealType) {
    case VT_DEAL_STOCK: return order.TT == VT_TT_ODDLOT ? 1 : 0;
    case VT_DEAL_FUTURE: return 2;
    case VT_DEAL_OPTION: return 4;
    case VT_DEAL_OPTION_COMBO: return bVolume ? 4 : -2;
    case VT_DEAL_OVERSEAS: return 6;
    case VT_DEAL_EMERGING: return bVolume ? 9 : 7;
    default: return -1;
    }
}

// A picker belongs to the column while rows differ, so it is set for the clicked row. Clicking an
// odd-lot row after a whole-lot one changes type 0 to type 1.
void CViewTradeM::SetPickers(CTradeMRec* pRow, int role) {
    const BOOL volume = role == TRADEM_ROLE_VOL;
    auto* col = dynamic_cast<CDatReportCol*>(m_grid.GetColumns()->Find(Col(role)));
    if (!col || !pRow->GetOrder())
        return;
    const int type = PickerType(*pRow->GetOrder(), volume);
    if (type == -2) {
        col->SetPicker(nullptr, TRUE);
        return;
    }
    if (type < 0)
        return;
    CDatPicker* now = col->GetPicker();
    // A picker of the right type is kept instead of being made again. A column that has none gets
    // one only if the view asks for that.
    if (now ? now->GetType() == type : !PickerWhenNone())
        return;
    if (volume)
        col->SetPicker(new CDatVolPicker(&m_grid, type, 1), TRUE);
    else
        col->SetPicker(new CDatPricePicker2(&m_grid, type), TRUE);
}

// Runs on the click, before the cell's list opens, so the list already suits the row.
BOOL CViewTradeM::OnCellClick(CTradeMRec* pRow, int role) {
    switch (role) {
    case TRADEM_ROLE_CREDIT: FillCreditChoices(pRow); return TRUE;
    case TRADEM_ROLE_VOL:
    case TRADEM_ROLE_PRICE:
    case TRADEM_ROLE_PLAIN_PRICE: SetPickers(pRow, role); return TRUE;
    default: return FALSE;
    }
}

void CViewTradeM::OnGridClick(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* nm = reinterpret_cast<XTP_NM_REPORTRECORDITEM*>(pNMHDR);
    *pResult = 0;
    if (!nm || !nm->pColumn)
        return;
    // A click without a row is one on the header.
    if (!nm->pRow) {
        // The check column's header ticks or clears every row.
        if (!HeaderTogglesTicks())
            return;
        // ToggleCheckAll decides whether the click was on the check column. The compare with the
        // earlier state shows whether it switched, and only then do the rows follow.
        const BYTE before = m_bCheckAll;
        ToggleCheckAll(pNMHDR, pResult);
        if (before != m_bCheckAll)
            CheckAll(m_bCheckAll);
        return;
    }
    CTradeMRec* row = dynamic_cast<CTradeMRec*>(nm->pRow->GetRecord());
    if (!row || !row->GetOrder())
        return;
    if (OnCellClick(row, Plan().RoleAt(nm->pColumn->GetItemIndex())))
        UpdateBucketOrder(row);
}

void CViewTradeM::SetRowPriceType(CTradeMRec* pRow, int nPriceType) {
    COrder* order = pRow->GetOrder();
    if (nPriceType == VT_PT_MARKET) {
        order->PT = VT_PT_MARKET;
        order->Price = VTPrice();
    } else {
        order->PT = VT_PT_LIMIT;
        // Going back to a limit offers the price the order would trade at now. Without a quote
        // that is zero, and the price check asks for one when sending.
        order->Price = FitPriceOf(*order);
    }
    if (CDatRecItemComboSpinButton* cell = pRow->PriceItem())
        cell->SetValue(order->Price.ToDouble());
}

void CViewTradeM::OnRowAction(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* nm = reinterpret_cast<DAT_NM_REPORTACTION*>(pNMHDR);
    *pResult = 0;
    CTradeMRec* row = nm && nm->item.pRow ? dynamic_cast<CTradeMRec*>(nm->item.pRow->GetRecord()) : nullptr;
    if (!row || !row->GetOrder())
        return;
    // Stays -1 when the notice names no column. The test below needs that, because a plan without
    // a price column would otherwise compare equal.
    const int column = nm->item.pColumn ? nm->item.pColumn->GetItemIndex() : -1;
    if (column >= 0 && column == Col(TRADEM_ROLE_PRICE)) {
        // The price-type button: the market price, or back to a limit price.
        SetRowPriceType(row, nm->nActionID == VT_PT_MARKET ? VT_PT_MARKET : VT_PT_LIMIT);
        UpdateBucketOrder(row);
        m_grid.RedrawControl();
        return;
    }
    // A view with more buttons gets the first say; what it handles goes no further.
    if (OnRowButton(row, nm->nActionID)) {
        AdjustButtons();
        return;
    }
    if (nm->nActionID == DAT_ACTION_SEND) {
        SendRow(row);
        RefreshGrid();
        AdjustButtons();
    } else if (nm->nActionID == DAT_ACTION_DELETE) {
        if (ShowMessageId(this, IDS_TRADEM_ASK_DELETE, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        // The grid is still in the click on the row's cell: the row goes after it.
        auto* key = new CString(row->GetBasketKey());
        if (!PostMessage(WM_TRADEM_REMOVE_ROW, 0, reinterpret_cast<LPARAM>(key)))
            delete key;
    }
}

LRESULT CViewTradeM::OnRemoveRow(WPARAM, LPARAM lParam) {
    // Owns the key from the first line, so it is freed on each way out.
    std::unique_ptr<CString> key(reinterpret_cast<CString*>(lParam));
    if (!key)
        return 0;
    // The row may have left in the meantime, for instance through a basket change or a second
    // click on delete; then nothing happens.
    if (CTradeMRec* row = FindRowByKey(*key)) {
        RemoveBucketOrder(row);
        RemoveRow(row);
        RefreshGrid();
        // The remaining rows' texts may be narrower than the removed one's.
        m_grid.AdjustColWidth(FALSE, {-1, 10});
        AdjustButtons();
    }
    return 0;
}

BOOL CViewTradeM::PreTranslateMessage(MSG* pMsg) {
    // Space ticks or clears the focused row, whichever cell has the focus
    // (a check box of another column keeps its state); the tick goes back
    // into the basket tab.
    if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_SPACE && m_grid.m_hWnd &&
        pMsg->hwnd == m_grid.m_hWnd && Col(TRADEM_ROLE_CHECK) >= 0 && ::GetKeyState(VK_CONTROL) >= 0) {
        if (CXTPReportRow* focused = m_grid.GetFocusedRow())
            if (auto* row = dynamic_cast<CTradeMRec*>(focused->GetRecord()); row && row->CheckItem()) {
                // Toggled before the store is told, because UpdateBucketOrder reads the tick from
                // the cell. Keys typed in an open edit box do not come here, as they are addressed
                // to the edit window and not to the grid.
                m_grid.ToggleCheckItem(row, Col(TRADEM_ROLE_CHECK));
                UpdateBucketOrder(row);
                RefreshGrid();
                return TRUE;
            }
    }
    // Delete takes the focused row out of the grid (not out of the tab).
    if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_DELETE && m_grid.m_hWnd &&
        pMsg->hwnd == m_grid.m_hWnd) {
        if (CXTPReportRow* focused = m_grid.GetFocusedRow())
            if (auto* row = dynamic_cast<CTradeMRec*>(focused->GetRecord())) {
                RemoveRow(row);
                m_grid.AdjustColWidth(FALSE, {-1, 10});
                RefreshGrid();
                return TRUE;
            }
    }
    return CViewTrade::PreTranslateMessage(pMsg);
}

// ---- basket changes and orders handed to the view --------------------------------------

LRESULT CViewTradeM::ApplyBucketChange(const BucketSyncData* pData) {
    // A view that no host shows has no basket to follow.
    if (!pData || !GetDatViewFace() || pData->sender == SenderId())
        return 1;
    // A notice for another tab is not this grid's. One that names no tab is taken as meant for it.
    if (pData->tab && pData->tab->GetKey() != m_strTabKey)
        return 1;
    // A change without its order shows nothing: an addition or removal is
    // refused, a change only refreshes.
    if (!pData->order) {
        if (pData->code == BUCKET_ORDER_ADDED || pData->code == BUCKET_ORDER_REMOVED)
            return 1;
        if (pData->code == BUCKET_ORDER_UPDATED && m_grid.m_hWnd && m_grid.GetRecords()) {
            m_grid.AdjustColWidth(FALSE, {-1, 10});
            RefreshGrid();
        }
        return 0;
    }
    const CBucketOrder* stored = pData->order;
    // The answer is 1 for a change that was refused or is not this view's and 0 otherwise,
    // including one for an order the grid does not show.
    switch (pData->code) {
    case BUCKET_ORDER_ADDED: {
        auto order = std::make_unique<COrder>(stored->order);
        // The order comes from another sender and is already in the tab, so a refusal here only
        // keeps it out of the grid and does not remove it from the store.
        if (!CheckOrder(order.get()) || !AddOrder(std::move(order), TRUE, stored->key))
            return 1;
        break;
    }
    case BUCKET_ORDER_UPDATED: {
        if (!m_grid.m_hWnd || !m_grid.GetRecords())
            return 0;
        // An order this grid does not show (another account's, say) only
        // refreshes the grid.
        CTradeMRec* row = FindRowByKey(stored->key);
        if (!row)
            break;
        // Noted before the exchange, so the new row lands where the old one stood.
        const int index = row->GetIndex();
        CStockMgr2* pool = StockMgr();
        auto order = std::make_unique<COrder>(stored->order);
        // The new row holds its symbols before the old one lets go of them.
        std::vector<CString> held;
        for (const CString& id : PoolSymbols(*order))
            if (pool && pool->AddPoolStockKey(id, 0))
                held.push_back(id);
        // Reads the old row's order, so it has to come before PlaceRow puts the new row in its
        // place.
        ReleaseSymbols(row->GetOrder());
        if (!PlaceRow(std::move(order), stored->selected != 0, stored->key, index)) {
            for (const CString& id : held)
                pool->DelPoolStockKey(id);
            break;
        }
        for (const CString& id : held)
            UpdatePriceColumn(id);
        break;
    }
    case BUCKET_ORDER_REMOVED:
        if (stored->key.IsEmpty())
            return 1;
        // The order has already left the tab, so only the row goes; calling RemoveBucketOrder
        // would report the removal a second time.
        RemoveRowByKey(stored->key);
        AdjustButtons();
        break;
    default: return 0;
    }
    m_grid.AdjustColWidth(FALSE, {-1, 10});
    RefreshGrid();
    return 0;
}

// Has two phases. All orders are first copied and checked, and one refusal turns away the whole
// set; only then are they added. In the second phase an order that fails stops the rest, and those
// added before it stay.
BOOL CViewTradeM::TakeContextOrders(const std::vector<COrder*>& orders, BOOL) {
    std::vector<std::unique_ptr<COrder>> accepted;
    for (COrder* given : orders) {
        if (!given)
            continue;
        // Counts the orders already accepted in this call too. With one place left, a set of two
        // is refused as a whole.
        if (GetRowCount() + static_cast<int>(accepted.size()) >= kTradeMMaxRows) {
            ShowMessageId(this, IDS_TRADEM_TOO_MANY, MB_ICONWARNING);
            return FALSE;
        }
        // The caller keeps its orders; the preparation and the row work on copies.
        auto copy = std::make_unique<COrder>(*given);
        if (!PrepareOrder(copy.get()))
            return FALSE;
        accepted.push_back(std::move(copy));
    }
    // Each order goes into the basket tab first, which gives it its key.
    CBucketOrderMgr* store = Store();
    for (auto& order : accepted) {
        CString key;
        // Without a store the row is still added, with an empty key, and FindRowByKey will not
        // find it.
        if (store && !store->AddOrder(SenderId(), m_strTabKey, order.get(), 1, key))
            return FALSE;
        if (!AddOrder(std::move(order), TRUE, key)) {
            if (store)
                store->RemoveOrder(SenderId(), m_strTabKey, key);
            return FALSE;
        }
    }
    RefreshGrid();
    return TRUE;
}

LRESULT CViewTradeM::OnTradeContextM(WPARAM wParam, LPARAM lParam) {
    // The codes decide what lParam points to: -23 a basket change, -2 a single order, -14 an array
    // of orders. A value under the wrong code would be read as the wrong type.
    switch (static_cast<int>(wParam)) {
    case -23:
        return ApplyBucketChange(reinterpret_cast<const BucketSyncData*>(lParam));
    case -2:
        // Orders from outside are this view's to take: 1 whether or not
        // they fitted (a refusal has said why).
        if (lParam)
            TakeContextOrders({reinterpret_cast<COrder*>(lParam)}, TRUE);
        return 1;
    case -14: {
        auto* list = reinterpret_cast<COrderArray*>(lParam);
        if (!list || list->GetSize() == 0)
            return 1;
        // Only the pointers are gathered; the orders stay with the sender, as TakeContextOrders
        // makes its own copies.
        std::vector<COrder*> orders;
        for (INT_PTR i = 0; i < list->GetSize(); ++i)
            orders.push_back(list->GetAt(i));
        TakeContextOrders(orders, FALSE);
        return 1;
    }
    default: return OnTradeContext(wParam, lParam);
    }
}

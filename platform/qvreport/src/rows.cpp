// The row base of the trade grids.
#include "qvreport/stocktraderec.h"
#include "qvreport/datrecitem.h"
#include "qvreport/datreportcol.h"
#include "kit/xtppropexchange.h"
#include "kit/xtpreportcontrol.h"
#include "market/tickrules.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/order.h"
#include "qvtrade/orderutil.h"

#include <cmath>

// Builds the cells of trade grid rows and answers the grid's questions about them: cell text, log
// text, background and price ladder steps. A row keeps an order and up to two action lists. With
// an order, a nested row type's constructor passes the row to its AddCells, which turns the order
// into cells; without one it adds only a check box and buttons. The action lists move out of the
// row into button cells through the Take methods. The price methods share the rule and decimals
// set by SetPriceTable, and GetTableIndex also needs a price from SetValidCurPrice.
IMPLEMENT_DYNAMIC(CStockTradeRec, CXTPReportRecord)

namespace {

// Maps a picker type to its tick rule. On false, for example for types 3 to 5, the output is left
// unset, so callers must test the result before they use the rule.
bool RuleOfPickerType(int nType, market::TickRule* rule) {
    switch (nType) {
    case 0: *rule = market::TickRule::TwStock; return true;
    case 1: *rule = market::TickRule::Future; return true;
    case 2: *rule = market::TickRule::Option; return true;
    case 6: *rule = market::TickRule::HongKong; return true;
    case 7: *rule = market::TickRule::TwStock; return true;   // emerging-market stocks
    default: return false;
    }
}

} // namespace

CStockTradeRec::CStockTradeRec() = default;

// The row takes over both action lists, which must come from new or be null. The order is only
// pointed to.
CStockTradeRec::CStockTradeRec(BOOL bChecked, CActionArgs* pActions, COrder* pOrder, CActionArgs* pActions2)
    : m_pOrder(pOrder), m_pActions(pActions), m_pActions2(pActions2), m_bChecked(bChecked) {}

// Frees only the lists nobody has taken; the order is not deleted here, so its lifetime is settled
// elsewhere.
CStockTradeRec::~CStockTradeRec() {
    delete m_pActions;
    delete m_pActions2;
}

// Hands the list and its ownership to the caller. Clearing the member keeps the destructor from
// deleting a list that a cell now holds, and a second call returns null.
CActionArgs* CStockTradeRec::TakeActions() {
    CActionArgs* a = m_pActions;
    m_pActions = nullptr;
    return a;
}

CActionArgs* CStockTradeRec::TakeActions2() {
    CActionArgs* a = m_pActions2;
    m_pActions2 = nullptr;
    return a;
}

void CStockTradeRec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics) {
    DoGetItemMetrics2(pDrawArgs, pMetrics, 0);
}

// Fills in a background only for mode 0 and only when the cell still has the default colour, so a
// colour set earlier wins over the row's.
void CStockTradeRec::DoGetItemMetrics2(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                       XTP_REPORTRECORDITEM_METRICS* pMetrics, int nMode) {
    if (!pDrawArgs || !pMetrics || nMode != 0) return;
    // The row's own background for cells that have none.
    if (pMetrics->clrBackground == XTP_REPORT_COLOR_DEFAULT && pDrawArgs->pRow) {
        DWORD back = EvenOddMode(pDrawArgs->pRow->GetIndex());
        if (back != XTP_REPORT_COLOR_DEFAULT) pMetrics->clrBackground = back;
    }
}

void CStockTradeRec::DoGetItemMetrics3(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                       XTP_REPORTRECORDITEM_METRICS* pMetrics, int nMode) {
    DoGetItemMetrics2(pDrawArgs, pMetrics, nMode);
}

// The default colour means "no row colour" to DoGetItemMetrics2, which then leaves the cell as it
// is.
DWORD CStockTradeRec::EvenOddMode(int) { return XTP_REPORT_COLOR_DEFAULT; }

void CStockTradeRec::DoPropExchange(CXTPPropExchange* pPX) {
    if (!pPX) return;
    // The check mark is the one value exchanged here; when loading finds no entry it becomes
    // FALSE.
    PX_Bool(pPX, "Checked", m_bChecked, FALSE);
}

// Gives a cell as text: "V" or nothing for a check box cell, whatever its caption, else the
// caption formatted for its column. Without a row or control the column stays null, and a missing
// cell gives an empty text.
CString CStockTradeRec::GetItemString(CWnd*, CXTPReportRow* pRow, int nItem) {
    CXTPReportRecordItem* item = GetItem(nItem);
    if (!item) return CString();
    CXTPReportColumn* column = nullptr;
    if (pRow && pRow->GetControl()) column = pRow->GetControl()->GetColumns()->Find(nItem);
    if (item->GetHasCheckbox()) return item->IsChecked() ? "V" : "";
    return item->GetCaption(column);
}

// Writes each cell's text back into the caller's tuples and returns the shown ones as one line.
// Captions A and B with the texts 1 and V give "A=1, B=V".
CString CStockTradeRec::GetLog(std::vector<std::tuple<int, bool, CString, CString>>& columns,
                               CXTPReportControl* pControl) {
    CString line;
    for (auto& [index, shown, caption, text] : columns) {
        CXTPReportRecordItem* item = GetItem(index);
        CXTPReportColumn* column = pControl ? pControl->GetColumns()->Find(index) : nullptr;
        text = item ? (item->GetHasCheckbox() ? CString(item->IsChecked() ? "V" : "") : item->GetCaption(column))
                    : CString();
        // Skipped only after the text is stored, so hidden columns get their text too but stay out
        // of the line.
        if (!shown) continue;
        if (!line.IsEmpty()) line += ", ";
        line += caption + "=" + text;
    }
    return line;
}

void CStockTradeRec::SetPriceTable(int nPickerType, int nDecimals) {
    market::TickRule rule;
    // Keeps the picker type, not the rule itself; GetTableValue and GetTableIndex map it again. -1
    // marks a row without a price table, for which both return 0.
    m_nTickRule = RuleOfPickerType(nPickerType, &rule) ? nPickerType : -1;
    m_nDecimals = nDecimals < 0 ? 0 : nDecimals;
}

// Returns the price that lies nIndex * nCount ticks from dBase, upwards for a positive nIndex and
// downwards for a negative one. It returns 0 when there is no rule, no positive base or no such
// price.
double CStockTradeRec::GetTableValue(int nIndex, int nCount, DWORD, double dBase) {
    market::TickRule rule;
    if (m_nTickRule < 0 || !RuleOfPickerType(m_nTickRule, &rule) || !(dBase > 0)) return 0;
    double scale = std::pow(10.0, m_nDecimals);
    // Ticks are walked in whole numbers to avoid floating-point drift: with 2 decimals, 50.25
    // becomes 5025. The upper bound keeps the value within an int, so with 2 decimals a base above
    // 20,000,000 gives 0.
    long long scaled = std::llround(dBase * scale);
    if (scaled <= 0 || scaled > 2000000000LL) return 0;
    int p = market::RoundToTick(rule, static_cast<int>(scaled));
    // A count of 0 or less is taken as 1: index 2 with count 3 walks 6 ticks, with count 0 it
    // walks 2.
    int steps = nIndex * (nCount > 0 ? nCount : 1);
    for (int i = 0; i < steps; ++i) p = market::PriceUp(rule, p);
    for (int i = 0; i > steps; --i) {
        int down = market::PriceDown(rule, p);
        // The price must fall with each step and stay above zero; otherwise the ladder has ended
        // and the wanted price does not exist.
        if (down <= 0 || down >= p) return 0;
        p = down;
    }
    return p / scale;
}

// Counts the ticks from the current price to dPrice, positive above it and negative below. Both
// prices are first rounded to a tick, so a price between ticks still gets an index. A result of 0
// means either the same tick or that no rule, current price or positive dPrice was there.
int CStockTradeRec::GetTableIndex(double dPrice) {
    market::TickRule rule;
    if (m_nTickRule < 0 || !RuleOfPickerType(m_nTickRule, &rule) || !m_bHasCurPrice || !(dPrice > 0)) return 0;
    double scale = std::pow(10.0, m_nDecimals);
    int from = market::RoundToTick(rule, static_cast<int>(std::llround(m_dCurPrice * scale)));
    int to = market::RoundToTick(rule, static_cast<int>(std::llround(dPrice * scale)));
    int steps = 0;
    // Bounded walk: a ladder never spans more than a few thousand ticks.
    for (int p = from; p < to && steps < 100000; p = market::PriceUp(rule, p)) ++steps;
    for (int p = from; p > to && steps > -100000;) {
        int down = market::PriceDown(rule, p);
        // Without this check a price that cannot go lower would repeat until the step limit; the
        // count reached so far is returned instead.
        if (down >= p) break;
        p = down;
        --steps;
    }
    return steps;
}

// Returns TRUE only when the stored price changed, so a caller can skip needless work. NaN and
// infinity are refused and leave the old price in place.
BOOL CStockTradeRec::SetValidCurPrice(double dPrice) {
    if (!std::isfinite(dPrice)) return FALSE;
    // The flag is tested as well, so that the first price is accepted even if it equals the
    // member's initial value.
    if (m_bHasCurPrice && m_dCurPrice == dPrice) return FALSE;
    m_dCurPrice = dPrice;
    m_bHasCurPrice = TRUE;
    return TRUE;
}

CDatRecItemComboSpin* CStockTradeRec::NewVolumeCell(double dValue, int nMaxChars) {
    return new CDatRecItemComboSpin(dValue, 0, nMaxChars);
}

namespace {

CString StrategyRowText(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// The condition choices of a futures and options order: a market price and a
// two-leg option order cannot rest (IOC and FOK only), others also take ROD.
void AddStrategyConditionChoices(CDatRecItemCombo* pCond, const COrder& o) {
    if (o.TT != VT_TT_OPTION_COMBO && o.PT != VT_PT_MARKET)
        pCond->AddChoice(StrategyRowText(37279), static_cast<DWORD_PTR>(VT_COND_ROD));
    pCond->AddChoice(StrategyRowText(37283), static_cast<DWORD_PTR>(VT_COND_IOC));
    pCond->AddChoice(StrategyRowText(37282), static_cast<DWORD_PTR>(VT_COND_FOK));
}

// The account as the multi-order grids show it: number and name.
CString TradeRecAccountText(const COrder& o) {
    // Joins the parts with a space only when both are there, so neither a leading nor a trailing
    // space appears.
    if (o.Account.IsEmpty())
        return o.AccountText2;
    return o.AccountText2.IsEmpty() ? o.Account : o.Account + " " + o.AccountText2;
}

CReportRecordItemNumber* NewTradeRecPriceNowCell(int nDecimals) {
    // NaN stands for "no price yet", which a starting value of 0 could not be told apart from.
    auto* now = new CReportRecordItemNumber(std::nan(""), nDecimals);
    now->SetInvalidValueShowSpace(TRUE);
    return now;
}

} // namespace

// Appends the cells from left to right. The order of the AddItem calls fixes each cell's index, by
// which GetItemString and GetLog look it up, so a moved or inserted cell shifts all later ones.
void CStockTradeRec::TradeRecStrategy::AddCells(CStockTradeRec* pRow, LPCTSTR lpszName, int nDecimals) {
    const COrder* order = pRow ? pRow->GetOrder() : nullptr;
    if (!order)
        return;
    const COrder& o = *order;
    pRow->AddItem(new CDatRecItemCheck(pRow->IsChecked(), ""));
    pRow->AddItem(new CDatRecItemButton(pRow->TakeActions()));
    pRow->AddItem(new CXTPReportRecordItemText(TradeRecAccountText(o)));
    // The cast through unsigned char stops a negative char from being sign-extended into a huge
    // choice value.
    auto* side = new CDatRecItemCombo(static_cast<DWORD_PTR>(static_cast<unsigned char>(o.BS)));
    side->Enable(FALSE);
    pRow->AddItem(side);
    // Both legs are joined into one contract text only when the second leg has an id; otherwise
    // the order's own symbol text is used.
    const CString contract = o.IsTwoLeg() && !o.Leg2ID.IsEmpty()
                                 ? CTradeFormatUtil::FormatFutOpt2FootToOne(o.ID, o.Leg2ID)
                                 : o.FormatSymbolString(0);
    pRow->AddItem(new CReportRecordItemProdID(contract, lpszName ? lpszName : ""));
    pRow->AddItem(new CXTPReportRecordItemText(""));
    pRow->AddItem(NewTradeRecPriceNowCell(nDecimals));
    pRow->AddItem(pRow->NewVolumeCell(static_cast<double>(o.Vol), 0));
    // Any price type other than market is shown as limit.
    pRow->AddItem(new CDatRecItemComboSpinButton(o.Price.ToDouble(), o.PT == VT_PT_MARKET ? VT_PT_MARKET : VT_PT_LIMIT,
                                                 TRUE, nDecimals));
    auto* offset = new CDatRecItemComboOffset(static_cast<DWORD_PTR>(o.Offset));
    for (int code : CDealMgr::GetOffSetAry(o.DealType))
        offset->AddChoice(CTradeFormatUtil::GetOffserString(code), static_cast<DWORD_PTR>(code));
    pRow->AddItem(offset);
    auto* cond = new CDatRecItemComboCond(static_cast<DWORD_PTR>(static_cast<unsigned char>(o.Cond)));
    AddStrategyConditionChoices(cond, o);
    pRow->AddItem(cond);
}

// Appends the cells in index order like the other AddCells, but with its own set of columns, so
// indexes of the two row types are not interchangeable.
void CStockTradeRec::TradeRecEmerge::AddCells(CStockTradeRec* pRow, LPCTSTR lpszName, int nDecimals) {
    const COrder* order = pRow ? pRow->GetOrder() : nullptr;
    if (!order)
        return;
    const COrder& o = *order;
    pRow->AddItem(new CDatRecItemCheck(pRow->IsChecked(), ""));
    // One button cell: the row's actions, then the second ones.
    CActionArgs* actions = pRow->TakeActions();
    // Merges the second list into the first. If the first holds actions 1 and 2 and the second 2
    // and 3, the cell gets 1, 2 and 3, with action 2 keeping the first list's settings.
    if (CActionArgs* second = pRow->TakeActions2()) {
        if (!actions)
            actions = new CActionArgs;
        for (int i = 0; i < second->GetSize(); ++i) {
            const CActionArg* a = second->GetAt(i);
            if (!actions->Find(a->nActionID))
                actions->Add(a->nActionID, a->nValue, a->bEnabled, a->nShown);
        }
        // Its entries were added by value and TakeActions2 gave up ownership, so the list must be
        // freed here.
        delete second;
    }
    pRow->AddItem(new CDatRecItemButton(actions));
    pRow->AddItem(new CXTPReportRecordItemText(TradeRecAccountText(o)));
    pRow->AddItem(new CXTPReportRecordItemText(CTradeFormatUtil::FormatStockTypeString(VT_TT_EMERGING)));
    pRow->AddItem(new CXTPReportRecordItemText(""));
    pRow->AddItem(new CDatRecItemCombo(static_cast<DWORD_PTR>(static_cast<unsigned char>(o.BS))));
    pRow->AddItem(new CXTPReportRecordItemText(o.MarketName.IsEmpty() ? o.Exchange : o.MarketName));
    pRow->AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), lpszName ? lpszName : ""));
    pRow->AddItem(NewTradeRecPriceNowCell(nDecimals));
    pRow->AddItem(pRow->NewVolumeCell(static_cast<double>(o.Vol), 0));
    pRow->AddItem(new CDatRecItemComboSpinButton(o.Price.ToDouble(), VT_PT_LIMIT, FALSE, nDecimals));
    pRow->AddItem(new CXTPReportRecordItemText(o.CurrencyName.IsEmpty() ? o.Currency : o.CurrencyName));
}

CStockTradeRec::TradeRecStrategy::TradeRecStrategy(BOOL bChecked, CActionArgs* pActions, COrder* pOrder)
    : CStockTradeRec(bChecked, pActions, pOrder, nullptr) {
    if (pOrder) {
        AddCells(this, "", 2);
        // AddCells has already added the check box and taken the actions; going on would add both
        // cells twice.
        return;
    }
    // Without an order: the check box and the buttons only.
    AddItem(new CDatRecItemCheck(bChecked, ""));
    AddItem(new CDatRecItemButton(TakeActions()));
}

CStockTradeRec::TradeRecEmerge::TradeRecEmerge(BOOL bChecked, CActionArgs* pActions, COrder* pOrder,
                                               CActionArgs* pActions2)
    : CStockTradeRec(bChecked, pActions, pOrder, pActions2) {
    if (pOrder) {
        AddCells(this, "", 2);
        return;
    }
    AddItem(new CDatRecItemCheck(bChecked, ""));
    AddItem(new CDatRecItemButton(TakeActions()));
    // Without an order nothing is merged, so the second actions get a button cell of their own.
    AddItem(new CDatRecItemButton(TakeActions2()));
}

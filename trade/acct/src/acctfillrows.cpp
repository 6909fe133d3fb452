// The rows of the stock fill window.
#include "trade/acct/acctfillrows.h"

#include "common/stock/stockmgr.h"
#include "kit/xtpreportrow.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "trade/acct/acctpaint.h"

// Builds the report rows for orders, single fills and merged fills on one shared base that holds a
// copy of the record. BuildItems appends the cells in column order, and painting and quote updates
// later find them by column constant, so the two orders must agree. Orders and merged fills also
// get one child row per sub line. Colours are not stored in cells: each paint call picks a colour
// id from side, status, quote change and price limit.
IMPLEMENT_DYNAMIC(CMatchFillRecBase, CAuthMatchReportRec)
IMPLEMENT_DYNAMIC(CMatchSortRec, CMatchFillRecBase)
IMPLEMENT_DYNAMIC(CMatchQueryRec, CMatchFillRecBase)
IMPLEMENT_DYNAMIC(CMatchTradeMergerRec, CMatchFillRecBase)

namespace {

// String ids of the record codes.
constexpr UINT kStrBuy = 37201;
constexpr UINT kStrSell = 37202;
constexpr UINT kStrCash = 37203;
constexpr UINT kStrMarginBuy = 37204;
constexpr UINT kStrShortSell = 37205;
constexpr UINT kStrPending = 50350;
constexpr UINT kStrPartlyFilled = 50351;
constexpr UINT kStrFilled = 50352;
constexpr UINT kStrCancel = 50353;
constexpr UINT kStrQtyChange = 50354;
constexpr UINT kStrPriceChange = 50355;

CString Text(UINT id) { return CStrUtil::LoadResourceString(id); }

// Partly and completely filled orders count as one state wherever colours are chosen.
bool IsFilledStatus(int status) { return status == ACCT_STATUS_PARTLY || status == ACCT_STATUS_FILLED; }

} // namespace

// ---- shared ----------------------------------------------------------------------------

CMatchFillRecBase::CMatchFillRecBase(const AuthMatchData& rec, CStockAttr* pStockAttr, CMatchColorSetPtr spColorSet)
    : CAuthMatchReportRec(pStockAttr, std::move(spColorSet)), m_record(rec) {}

CString CMatchFillRecBase::GetSymbolID() const { return GetQuoteSymbolID(m_record.Symbol); }

CString CMatchFillRecBase::GetSideText(int side) {
    // Sides are the characters 'B' and 'S'. Any other value gives an empty text, so the type cell
    // then shows the credit kind alone.
    if (side == 'B')
        return Text(kStrBuy);
    if (side == 'S')
        return Text(kStrSell);
    return CString();
}

CString CMatchFillRecBase::GetCreditKindText(int creditKind) {
    // Codes 5 and 6 are the ones ComputeMaintenanceRatio in acctbands.cpp tests, so a change of
    // their meaning affects both places. Other codes give an empty text.
    switch (creditKind) {
    case 0: return Text(kStrCash);
    case 5: return Text(kStrMarginBuy);
    case 6: return Text(kStrShortSell);
    default: return CString();
    }
}

CString CMatchFillRecBase::GetChangeCodeText(int changeCode) {
    switch (changeCode) {
    case 1: return Text(kStrCancel);
    case 2: return Text(kStrQtyChange);
    case 3: return Text(kStrPriceChange);
    default: return CString();
    }
}

CString CMatchFillRecBase::GetStatusText(int status) {
    switch (status) {
    case ACCT_STATUS_PENDING: return Text(kStrPending);
    case ACCT_STATUS_PARTLY: return Text(kStrPartlyFilled);
    case ACCT_STATUS_FILLED: return Text(kStrFilled);
    // An unknown status gives a single blank, unlike the side, credit kind and change code texts,
    // which are empty.
    default: return CString(" ");
    }
}

CString CMatchFillRecBase::GetSourceName(int table, const CString& code) {
    CString name;
    // Without a stock manager, or when the lookup fails, the cell shows "--" and is not left
    // blank. The row classes here all pass table 0.
    if (g_pStockMgr && g_pStockMgr->GetTradeSourceName(table, code.GetString(), name))
        return name;
    return CString("--");
}

int CMatchFillRecBase::GetQuoteChangeColorId(int zeroId, int upId, int downId) const {
    const CStockKey* key = GetStockKey();
    if (!key)
        return kMatchClrContrastText;
    // Only the sign of this field matters. The missing marker must be sorted out before the sign
    // is tested, or a symbol without a quote would be coloured as a rise or a fall. With ids (40,
    // 39, 41), a change of 5 gives 39, -5 gives 41 and 0 gives 40.
    const int change = key->GetField(78);
    if (change == QuoteValueText::kMissing)
        return kMatchClrContrastText;
    return change == 0 ? zeroId : (change > 0 ? upId : downId);
}

int CMatchFillRecBase::GetSideStateColorId(int buyPending, int buyFilled, int sellPending, int sellFilled) const {
    // The arguments run buy pending, buy filled, sell pending, sell filled. The callers' ids are
    // numbered differently, hence calls like (29, 31, 30, 32): a pending sell takes 30 and a
    // filled buy 31. An unknown side or status ends at the contrast text colour.
    if (m_record.Side == 'B') {
        if (m_record.Status == ACCT_STATUS_PENDING)
            return buyPending;
        if (IsFilledStatus(m_record.Status))
            return buyFilled;
    } else if (m_record.Side == 'S') {
        if (m_record.Status == ACCT_STATUS_PENDING)
            return sellPending;
        if (IsFilledStatus(m_record.Status))
            return sellFilled;
    }
    return kMatchClrContrastText;
}

int CMatchFillRecBase::GetSideColorId(int buyId, int sellId) const {
    if (m_record.Side == 'B')
        return buyId;
    if (m_record.Side == 'S')
        return sellId;
    return kMatchClrContrastText;
}

int CMatchFillRecBase::GetLimitState(CXTPReportRecordItem* pItem, bool byValue) const {
    const CStockKey* key = GetStockKey();
    if (!key || !pItem)
        return 0;
    // By value, the price in the cell itself is compared with the limits; otherwise the symbol's
    // current quote decides. An order price can therefore be marked at the limit while the market
    // is not there.
    if (byValue) {
        auto* number = dynamic_cast<CXTPReportRecordItemNumber*>(pItem);
        // A cell that holds no number has no price to compare and counts as not at a limit.
        if (!number)
            return 0;
        const double value = number->GetValue();
        // The upper limit is tested first and wins if both tests should hold.
        if (IsPriceAtLimitUp(key, value))
            return 1;
        return IsPriceAtLimitDown(key, value) ? -1 : 0;
    }
    if (IsAtLimitUp(key))
        return 1;
    return IsAtLimitDown(key) ? -1 : 0;
}

COLORREF CMatchFillRecBase::LimitBkColor(int limit, COLORREF clrRowBk) const {
    // Only the sign counts: above 0 the limit-up background, below 0 the limit-down one, and 0
    // keeps the row's own colour.
    if (limit > 0)
        return m_spColorSet->GetCellBkColor(kMatchClrLimitUpBack);
    if (limit < 0)
        return m_spColorSet->GetCellBkColor(kMatchClrLimitDownBack);
    return clrRowBk;
}

// ---- by order line ---------------------------------------------------------------------

CMatchSortRec::CMatchSortRec(const AuthMatchData& rec, CStockAttr* pStockAttr, CMatchColorSetPtr spColorSet)
    : CMatchFillRecBase(rec, pStockAttr, std::move(spColorSet)) {
    BuildItems();
    AddFillRows();
}

void CMatchSortRec::BuildItems() {
    const AuthMatchData& r = m_record;
    // Each Add call fills the next column from MSC_TIME to MSC_SOURCE, so a cell added or moved
    // here also needs a change in the MSC constants and in the loops of AddFillRows.
    AddTimeItem(r.Time);
    AddTextItem(r.AuthNo);
    AddSymbolItem(r.Symbol);
    // The two texts are joined: kind 5 with side 'B' gives the margin buy text followed by the buy
    // text.
    AddTextItem(GetCreditKindText(r.CreditKind) + GetSideText(r.Side));
    AddTextItem(GetChangeCodeText(r.ChangeCode));
    AddPriceItem(r.Price);
    AddQtyItem(r.Qty, r);
    // The cell holds the status code as its number and the wording as its caption, so sorting goes
    // by code and not by text.
    CXTPReportRecordItem* state = AddItem(new CXTPReportRecordItemNumber(r.Status));
    state->SetCaption(GetStatusText(r.Status));
    AddNumItem(r.FillPrice, true, true);
    AddQtyItem(r.FilledQty, r, true);
    auto* remain = new CAuthMatchReportRecordItemNumber(GetRemainQuantity(r), -1, "", QtyPrefix(r));
    AddItem(remain);
    AddQuoteItem(GetLastPriceText(GetStockKey()));
    AddTextItem(GetSourceName(0, r.NoteChar));
}

bool CMatchSortRec::AddFillRows() {
    // An order without sub lines stays a plain row. The constructor does not look at the result,
    // so false is no failure there.
    if (m_record.SubLines.empty())
        return false;
    CXTPReportRecords* children = GetChilds();
    if (!children)
        return false;
    for (const AuthMatchData& sub : m_record.SubLines) {
        // The child comes from the default constructor and gets its cells one by one below,
        // because it shows only the price and quantity of one fill.
        auto* child = new CMatchSortRec;
        // The child carries the parent's record, not the sub line, so GetItemTextColor sees the
        // parent's side and status and colours both rows alike.
        child->m_record = m_record;
        child->SetStockAttr(m_pStockAttr);
        child->SetColorSet(m_spColorSet);
        // Blank cells keep the later ones in place: the fill price has to land in MSC_BIDPRICE,
        // where the limit and colour checks look for it.
        for (int i = MSC_TIME; i <= MSC_STATE; ++i)
            child->AddEmptyItem();
        CXTPReportRecordItem* price = child->AddItem(new CXTPReportRecordItemNumber(sub.FillPrice));
        price->SetCaption(child->PriceText(sub.FillPrice));
        child->AddQtyItem(sub.FilledQty, m_record);
        // Fills up to the last column, so the child has as many cells as its parent.
        for (int i = MSC_VOLREMAIN; i <= MSC_SOURCE; ++i)
            child->AddEmptyItem();
        // The collection takes over the new record, so it is not deleted here.
        children->Add(child);
    }
    return true;
}

void CMatchSortRec::UpdateQuote() {
    // The cast also passes over rows whose price cell holds no number.
    auto* item = dynamic_cast<CXTPReportRecordItemNumber*>(GetItem(MSC_PRICE));
    if (!item)
        return;
    const QuoteValueText quote = GetLastPriceText(GetStockKey());
    // Value and caption are set together: the caption is what is displayed, while the value is
    // what sorting uses.
    item->SetValue(quote.Value);
    item->SetCaption(quote.Text);
}

COLORREF CMatchSortRec::GetRowBkColor(BOOL bEven) { return GetColor(bEven ? 19 : 20); }

COLORREF CMatchSortRec::GetItemBkColor(CXTPReportRecordItem* pItem, COLORREF clrRowBk) {
    if (!pItem)
        return clrRowBk;
    switch (pItem->GetIndex()) {
    case MSC_ASKPRICE:
    // Order and fill prices are checked by their own value, the last price by the symbol's quote.
    case MSC_BIDPRICE: return LimitBkColor(GetLimitState(pItem, true), clrRowBk);
    case MSC_PRICE: return LimitBkColor(GetLimitState(pItem, false), clrRowBk);
    default: return clrRowBk;
    }
}

COLORREF CMatchSortRec::GetItemTextColor(CXTPReportRecordItem* pItem, CXTPReportRow* pRow, COLORREF clrDefault) {
    if (!pItem || !pRow)
        return clrDefault;
    const int index = pItem->GetIndex();
    // These tests mirror GetItemBkColor. A cell at a limit gets a coloured background there and
    // needs the contrast text here, so both functions have to be changed together.
    if ((index == MSC_ASKPRICE || index == MSC_BIDPRICE) && GetLimitState(pItem, true) != 0)
        return GetColor(kMatchClrContrastText);
    if (index == MSC_PRICE && GetLimitState(pItem, false) != 0)
        return GetColor(kMatchClrContrastText);
    int id = 0;
    switch (index) {
    case MSC_TIME: id = 21; break;
    case MSC_NO: id = 22; break;
    case MSC_ID: id = 23; break;
    case MSC_TYPE:
    case MSC_ASKPRICE: id = GetSideStateColorId(29, 31, 30, 32); break;
    case MSC_NOTE: id = 28; break;
    case MSC_ASKAMOUNT:
    case MSC_VOLREMAIN: id = 33; break;
    case MSC_STATE:
        // Status 0 is coloured like a pending order, and both filled states share id 35.
        id = (m_record.Status == 0 || m_record.Status == ACCT_STATUS_PENDING) ? 34
             : IsFilledStatus(m_record.Status)                               ? 35
                                                                             : kMatchClrContrastText;
        break;
    case MSC_BIDPRICE: id = GetSideColorId(36, 37); break;
    case MSC_BIDAMOUNT: id = 38; break;
    case MSC_PRICE: id = GetQuoteChangeColorId(40, 39, 41); break;
    case MSC_SOURCE: id = kMatchClrContrastText; break;
    // Columns not named here keep the caller's colour without a table lookup.
    default: return clrDefault;
    }
    return GetColor(id);
}

// ---- by fill ---------------------------------------------------------------------------

CMatchQueryRec::CMatchQueryRec(const AuthMatchData& rec, CStockAttr* pStockAttr, CMatchColorSetPtr spColorSet)
    : CMatchFillRecBase(rec, pStockAttr, std::move(spColorSet)) {
    // Each fill is a row of its own, so no child rows are added.
    BuildItems();
}

void CMatchQueryRec::BuildItems() {
    const AuthMatchData& r = m_record;
    AddTextItem(r.AuthNo);
    AddSymbolItem(r.Symbol);
    AddTextItem(GetCreditKindText(r.CreditKind) + GetSideText(r.Side));
    AddQtyItem(r.Qty, r);
    AddPriceItem(r.Price);
    AddNumItem(r.Amount);
    AddTimeItem(r.Time);
    // The key is fetched once and feeds the three quote cells, which must stay next to each other
    // because UpdateQuote steps through them by index.
    const CStockKey* key = GetStockKey();
    AddQuoteItem(GetLastPriceText(key));
    AddQuoteItem(GetChangeText(key));
    AddQuoteItem(GetVolumeText(key));
    AddTextItem(GetSourceName(0, r.NoteChar));
}

void CMatchQueryRec::UpdateQuote() {
    const CStockKey* key = GetStockKey();
    // Same order as the quote cells in BuildItems. The loop reaches them as MQC_PRICE + i, so
    // index 1 is the change and index 2 the volume; a column placed between them would receive the
    // wrong text.
    const QuoteValueText quotes[3] = {GetLastPriceText(key), GetChangeText(key), GetVolumeText(key)};
    for (int i = 0; i < 3; ++i) {
        if (auto* item = dynamic_cast<CXTPReportRecordItemNumber*>(GetItem(MQC_PRICE + i))) {
            item->SetValue(quotes[i].Value);
            item->SetCaption(quotes[i].Text);
        }
    }
}

COLORREF CMatchQueryRec::GetRowBkColor(BOOL bEven) { return GetColor(bEven ? 56 : 57); }

COLORREF CMatchQueryRec::GetItemBkColor(CXTPReportRecordItem* pItem, COLORREF clrRowBk) {
    if (!pItem)
        return clrRowBk;
    switch (pItem->GetIndex()) {
    case MQC_BIDPRICE: return LimitBkColor(GetLimitState(pItem, true), clrRowBk);
    case MQC_PRICE: return LimitBkColor(GetLimitState(pItem, false), clrRowBk);
    default: return clrRowBk;
    }
}

COLORREF CMatchQueryRec::GetItemTextColor(CXTPReportRecordItem* pItem, CXTPReportRow* pRow, COLORREF clrDefault) {
    if (!pItem || !pRow)
        return clrDefault;
    const int index = pItem->GetIndex();
    if (index == MQC_BIDPRICE && GetLimitState(pItem, true) != 0)
        return GetColor(kMatchClrContrastText);
    if (index == MQC_PRICE && GetLimitState(pItem, false) != 0)
        return GetColor(kMatchClrContrastText);
    int id = 0;
    switch (index) {
    case MQC_NO:
    case MQC_ID:
    case MQC_TYPE:
    case MQC_BIDAMOUNT:
    case MQC_BIDPRICE:
    case MQC_BIDTOTAL:
    // The cells of the fill itself share one colour by side, id 58 for a buy and 59 for a sell.
    case MQC_BIDTIME: id = GetSideColorId(58, 59); break;
    case MQC_PRICE:
    case MQC_PRICEFLUCTUATION:
    // All three quote cells follow the direction of the price change, the volume included.
    case MQC_VOLUME: id = GetQuoteChangeColorId(61, 60, 62); break;
    case MQC_SOURCE: id = kMatchClrContrastText; break;
    default: return clrDefault;
    }
    return GetColor(id);
}

// ---- merged fills ----------------------------------------------------------------------

CMatchTradeMergerRec::CMatchTradeMergerRec(const AuthMatchData& rec, CStockAttr* pStockAttr,
                                           CMatchColorSetPtr spColorSet)
    : CMatchFillRecBase(rec, pStockAttr, std::move(spColorSet)) {
    BuildItems();
    AddFillRows();
}

void CMatchTradeMergerRec::BuildItems() {
    const AuthMatchData& r = m_record;
    // Thirteen cells from MMC_NO to MMC_SOURCE, none of them fed by a live quote. The blank cells
    // in AddFillRows repeat this layout.
    AddTextItem(r.AuthNo);
    AddSymbolItem(r.Symbol);
    AddTextItem(GetCreditKindText(r.CreditKind) + GetSideText(r.Side));
    AddQtyItem(r.Qty, r);
    AddPriceItem(r.Price);
    AddTimeItem(r.Time);
    AddQtyItem(r.FilledQty, r, true);
    AddItem(new CAuthMatchReportRecordItemNumber(GetRemainQuantity(r), -1, "", QtyPrefix(r)));
    AddQtyItem(r.CumQty, r, true);
    AddNumItem(r.FillPrice, true, true);
    AddNumItem(r.FillAmount, true);
    AddTimeItem(r.FillTime, " ");
    AddTextItem(GetSourceName(0, r.NoteChar));
}

bool CMatchTradeMergerRec::AddFillRows() {
    if (m_record.SubLines.empty())
        return false;
    CXTPReportRecords* children = GetChilds();
    if (!children)
        return false;
    for (const AuthMatchData& sub : m_record.SubLines) {
        auto* child = new CMatchTradeMergerRec;
        // As in the order rows, the parent's record gives the child its side and status for
        // colouring.
        child->m_record = m_record;
        child->SetStockAttr(m_pStockAttr);
        child->SetColorSet(m_spColorSet);
        // Six blanks cover the order's own columns, so the fill quantity falls into MMC_BIDAMOUNT.
        for (int i = MMC_NO; i <= MMC_ASKTIME; ++i)
            child->AddEmptyItem();
        child->AddQtyItem(sub.FilledQty, m_record);
        // Holds the place of the remaining quantity, which is shown on the parent only; without it
        // the cumulative quantity and all later cells would move one column to the left.
        child->AddEmptyItem();
        child->AddQtyItem(sub.CumQty, m_record);
        CXTPReportRecordItem* price = child->AddItem(new CXTPReportRecordItemNumber(sub.FillPrice));
        price->SetCaption(child->PriceText(sub.FillPrice));
        child->AddNumItem(sub.FillAmount);
        child->AddTimeItem(sub.FillTime);
        child->AddEmptyItem();
        children->Add(child);
    }
    return true;
}

COLORREF CMatchTradeMergerRec::GetRowBkColor(BOOL bEven) { return GetColor(bEven ? 77 : 78); }

COLORREF CMatchTradeMergerRec::GetItemBkColor(CXTPReportRecordItem* pItem, COLORREF clrRowBk) {
    if (!pItem)
        return clrRowBk;
    switch (pItem->GetIndex()) {
    case MMC_ASKPRICE:
    // Both prices are judged by their own value. There is no last price column, so the state of
    // the live quote is not asked here.
    case MMC_BIDPRICE: return LimitBkColor(GetLimitState(pItem, true), clrRowBk);
    default: return clrRowBk;
    }
}

COLORREF CMatchTradeMergerRec::GetItemTextColor(CXTPReportRecordItem* pItem, CXTPReportRow* pRow,
                                                COLORREF clrDefault) {
    if (!pItem || !pRow)
        return clrDefault;
    const int index = pItem->GetIndex();
    // Has to match the columns in GetItemBkColor, so that contrast text appears exactly on the
    // limit backgrounds.
    if ((index == MMC_ASKPRICE || index == MMC_BIDPRICE) && GetLimitState(pItem, true) != 0)
        return GetColor(kMatchClrContrastText);
    int id = 0;
    switch (index) {
    case MMC_NO: id = 79; break;
    case MMC_ID: id = 80; break;
    case MMC_TYPE:
    // The ids are passed in the order GetSideStateColorId expects: a filled buy takes 88, a
    // pending sell 87.
    case MMC_ASKPRICE: id = GetSideStateColorId(86, 88, 87, 89); break;
    case MMC_ASKAMOUNT:
    case MMC_VOLREMAIN: id = 85; break;
    case MMC_ASKTIME: id = 90; break;
    case MMC_BIDAMOUNT: id = 91; break;
    case MMC_ADDUPAMOUNT:
    case MMC_BIDTOTAL:
    // Price, amount and cumulative quantity of the fills are coloured by side alone, whatever the
    // status.
    case MMC_BIDPRICE: id = GetSideColorId(94, 95); break;
    case MMC_BIDTIME: id = 98; break;
    case MMC_SOURCE: id = kMatchClrContrastText; break;
    default: return clrDefault;
    }
    return GetColor(id);
}

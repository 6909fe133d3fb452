// The rows of the margin and inventory windows.
#include "trade/acct/acctqueryrows.h"

#include "common/symbol/symbolinput.h"
#include "qvstock/stockkey.h"
#include "trade/acct/acctpaint.h"
#include "resources/strings.h"

#include <cmath>

// Builds the report rows for margin positions and inventory lines and keeps their quote cells
// current. A row copies its account record when constructed, and BuildItems then fills the cells
// in column order from that copy and from the symbol's stock key. Later quotes do not rebuild a
// row: UpdateQuote or SetQuoteCell overwrites the quote cells and tells whether anything changed,
// so the caller can skip a redraw. Colors are worked out on request from the column index, the
// credit kind or the current quote.
IMPLEMENT_DYNAMIC(CFinanceQueryPreRec, CAuthMatchReportRec)
IMPLEMENT_DYNAMIC(CStoreQueryBaseRec, CAuthMatchReportRec)
IMPLEMENT_DYNAMIC(CStoreQueryOtherRec, CStoreQueryBaseRec)

namespace {

CString Text(UINT id) { return CStrUtil::LoadResourceString(id); }

// The quote's last price as a price (units scaled by the key's decimals); 0
// without a key or a price.
double LastPrice(const CStockKey* key) {
    if (!key)
        return 0;
    const int units = key->GetField(48);
    if (units == QuoteValueText::kMissing)
        return 0;
    // With 2 decimals, 12345 units give 123.45. A negative decimal count is taken as 0, which
    // returns the units unscaled.
    return units / std::pow(10.0, std::max(key->GetDecimalPt(), 0));
}

// The symbol cell of the margin and inventory rows: the symbol's caption
// with its id ("name(id)", the id alone when the symbol service knows no
// name), the id as tooltip, linked over the whole text when the row has a
// symbol of the pool.
CAuthMatchReportRecordItemProdID* MakeCaptionSymbolItem(CStockAttr* attr, const CString& recordSymbol) {
    const CString id = attr ? CString(attr->GetID(0)) : GetQuoteSymbolID(recordSymbol);
    CString caption = GetSymbolCaption(id, CString(), TRUE, TRUE);
    // The link below spans the caption's length, so an empty caption would leave nothing to click
    // as well as nothing to read.
    if (caption.IsEmpty())
        caption = id;
    auto* item = new CAuthMatchReportRecordItemProdID(caption, id);
    item->SetTooltip(id);
    if (attr)
        item->AddHyperlink(new CXTPReportHyperlink(0, caption.GetLength()));
    return item;
}

// Writes the value, and the caption if one is given, and returns whether either differs from what
// the cell held. The caption is compared too because the text can change while the number stays
// the same. A null caption leaves the cell's text alone; a cell that is not a number item, or is
// null, is left untouched and counts as unchanged.
bool SetNumber(CXTPReportRecordItem* cell, double value, const CString* caption) {
    auto* number = dynamic_cast<CXTPReportRecordItemNumber*>(cell);
    if (!number)
        return false;
    bool changed = number->GetValue() != value;
    number->SetValue(value);
    if (caption) {
        changed = changed || number->GetCaption(nullptr) != *caption;
        number->SetCaption(*caption);
    }
    return changed;
}

} // namespace

// ---- margin positions ------------------------------------------------------------

CFinanceQueryPreRec::CFinanceQueryPreRec(const FinanceDetailData& rec, CStockAttr* pStockAttr,
                                         CMatchColorSetPtr spColorSet)
    : CAuthMatchReportRec(pStockAttr, std::move(spColorSet)), m_record(rec) {
    // Runs in the constructor body because BuildItems reads m_record and the stock attribute,
    // which are both set by then.
    BuildItems();
}

CString CFinanceQueryPreRec::GetSymbolID() const { return GetQuoteSymbolID(m_record.Symbol); }

int CFinanceQueryPreRec::GetSymbolMarket() const {
    return CReportRecordModel::GetMarketOfSymbol(GetSymbolID().GetString());
}

// Kind 5 sets the market value against Amount1: 1000 shares at 50 with Amount1 30000 give 50000 /
// 30000 * 100 = 166.67. Kind 6 sets both amounts against the market value: 50000 + 45000 over
// 50000 gives 190. A zero divisor or another kind gives 0.
double CFinanceQueryPreRec::ComputeRatio(const FinanceDetailData& rec, double price) {
    const double marketValue = price * static_cast<double>(rec.Qty);
    switch (rec.CreditKind) {
    case 5: return rec.Amount1 == 0 ? 0 : marketValue / rec.Amount1 * 100;
    case 6: return marketValue == 0 ? 0 : (rec.Amount2 + rec.Amount1) / marketValue * 100;
    default: return 0;
    }
}

double CFinanceQueryPreRec::ComputeRatio() const {
    const CStockKey* key = GetStockKey();
    if (key)
        return ComputeRatio(m_record, LastPrice(key));
    // without a symbol of the pool the price is the unscaled value: none here
    return ComputeRatio(m_record, 0);
}

// The order of the AddItem calls is the column order. UpdateQuote and the color methods find cells
// by their FQC_ index, so a cell added or moved here has to move in that enumeration too.
void CFinanceQueryPreRec::BuildItems() {
    const FinanceDetailData& r = m_record;
    AddItem(MakeCaptionSymbolItem(m_pStockAttr, r.Symbol));
    AddTextItem(r.CreditKind == 5 ? Text(IDS_FINANCE_KIND_MARGIN)
                : r.CreditKind == 6 ? Text(IDS_FINANCE_KIND_SHORT)
                                    : CString());
    const CString id = GetSymbolID();
    const int unit = CReportRecordModel::GetLotSize(GetSymbolMarket(), 999, id.GetString());
    // The quantity is shown in whole lots: 2500 shares with a lot of 1000 show 2, as the division
    // is between integers. A lot size below 1 is taken as 1, which avoids dividing by zero.
    AddNumItem(static_cast<double>(static_cast<long long>(r.Qty) / std::max(unit, 1)));
    AddTimeItem(r.Date, "--", true);
    AddNumItem(r.Amount1);
    AddNumItem(r.Amount2);
    AddItem(new CAuthMatchReportRecordItemNumber(r.Amount3, "%.2f", -1, "%", ""));
    auto* ratio = new CAuthMatchReportRecordItemNumber(ComputeRatio(), "%.2f", -1, "%", "");
    // 0 is also what ComputeRatio returns when it has no price or no divisor, so a zero is not
    // displayed as if it were a real ratio.
    ratio->SetHideZero(TRUE);
    AddItem(ratio);
    AddQuoteItem(GetLastPriceText(GetStockKey()));
}

bool CFinanceQueryPreRec::UpdateQuote() {
    const QuoteValueText price = GetLastPriceText(GetStockKey());
    bool changed = SetNumber(GetItem(FQC_PRICE), price.Value, &price.Text);
    // The ratio depends on the price and is refreshed with it. SetNumber stands before the || so
    // that it runs even when the price cell has already changed.
    changed = SetNumber(GetItem(FQC_PRESERVERATIO), ComputeRatio(), nullptr) || changed;
    return changed;
}

COLORREF CFinanceQueryPreRec::GetRowBkColor(BOOL bEven) { return GetColor(bEven ? 163 : 164); }

COLORREF CFinanceQueryPreRec::GetItemBkColor(CXTPReportRecordItem*, COLORREF clrRowBk) { return clrRowBk; }

COLORREF CFinanceQueryPreRec::GetItemTextColor(CXTPReportRecordItem* pItem, CXTPReportRow*, COLORREF clrDefault) {
    if (!pItem || pItem->GetIndex() < 0 || pItem->GetIndex() >= FQC_COUNT)
        return clrDefault;
    return GetColor(m_record.CreditKind == 5 ? 165 : m_record.CreditKind == 6 ? 166 : 1);
}

// ---- inventory ---------------------------------------------------------------------

CStoreQueryBaseRec::CStoreQueryBaseRec(const StoreItemData& rec, CStockAttr* pStockAttr, CMatchColorSetPtr spColorSet)
    : CAuthMatchReportRec(pStockAttr, std::move(spColorSet)), m_record(rec) {
    BuildItems();
}

CString CStoreQueryBaseRec::GetSymbolID() const { return GetQuoteSymbolID(m_record.Symbol); }

int CStoreQueryBaseRec::GetSymbolMarket() const {
    return CReportRecordModel::GetMarketOfSymbol(GetSymbolID().GetString());
}

// Produces 19 cells: symbol, price, change ratio, five quantities for each of the three blocks,
// and the day trade offset. The nested loops fix the order, block by block, and it has to match
// the SQC_ indexes.
void CStoreQueryBaseRec::BuildItems() {
    AddItem(MakeCaptionSymbolItem(m_pStockAttr, m_record.Symbol));
    const CStockKey* key = GetStockKey();
    AddQuoteItem(GetLastPriceText(key));
    AddQuoteItem(GetChangeRatioText(key));
    for (const StoreBlockData* block : {&m_record.Cash, &m_record.Agent, &m_record.Certificate})
        for (std::int32_t qty : {block->Pre, block->BuyFilled, block->SellFilled, block->Remainder, block->Usability})
            AddNumItem(qty);
    AddNumItem(m_record.DayTradeOffset);
}

// Only the two quote columns can be written; any other index is refused, so account figures cannot
// be overwritten by a quote.
bool CStoreQueryBaseRec::SetQuoteCell(int column, const QuoteValueText& quote) {
    if (column != SQC_PRICERT && column != SQC_PRICECHANGERATIO)
        return false;
    return SetNumber(GetItem(column), quote.Value, &quote.Text);
}

// Returns 1 at the upper limit, -1 at the lower one and 0 otherwise, also without a key.
int CStoreQueryBaseRec::GetLimitState() const {
    const CStockKey* key = GetStockKey();
    if (!key)
        return 0;
    if (IsAtLimitUp(key))
        return 1;
    return IsAtLimitDown(key) ? -1 : 0;
}

COLORREF CStoreQueryBaseRec::GetRowBkColor(BOOL bEven) { return GetColor(bEven ? 142 : 143); }

COLORREF CStoreQueryBaseRec::GetItemBkColor(CXTPReportRecordItem* pItem, COLORREF clrRowBk) {
    if (!pItem)
        return clrRowBk;
    const int index = pItem->GetIndex();
    if (index != SQC_PRICERT && index != SQC_PRICECHANGERATIO)
        return clrRowBk;
    const int limit = GetLimitState();
    if (limit > 0)
        return m_spColorSet->GetCellBkColor(kMatchClrLimitUpBack);
    if (limit < 0)
        return m_spColorSet->GetCellBkColor(kMatchClrLimitDownBack);
    return clrRowBk;
}

COLORREF CStoreQueryBaseRec::GetItemTextColor(CXTPReportRecordItem* pItem, CXTPReportRow*, COLORREF clrDefault) {
    if (!pItem)
        return clrDefault;
    const int index = pItem->GetIndex();
    if (index < 0 || index >= SQC_COUNT)
        return clrDefault;
    if (index != SQC_PRICERT && index != SQC_PRICECHANGERATIO)
        return GetColor(144);
    // At a limit GetItemBkColor fills these two cells with a limit color, so the text switches to
    // the contrast color. Both methods use GetLimitState and therefore agree.
    if (GetLimitState() != 0)
        return GetColor(kMatchClrContrastText);
    const CStockKey* key = GetStockKey();
    if (!key || !m_pStockAttr)
        return GetColor(1);
    // Only the sign of this field matters here: zero, positive and negative each have their own
    // color, and a missing value takes the neutral color 1 instead of passing for a real number.
    const int change = key->GetField(78);
    if (change == QuoteValueText::kMissing)
        return GetColor(1);
    return GetColor(change == 0 ? 146 : change > 0 ? 145 : 147);
}

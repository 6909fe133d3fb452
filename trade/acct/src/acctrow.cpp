// The base of the account-query report rows.
#include "trade/acct/acctrow.h"

#include "kit/xtpreportcontrol.h"
#include "kit/xtpreportpaintmanager.h"
#include "kit/xtpreportrow.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "trade/acct/acctpaint.h"

// Builds the cells of an account report row and sets their colours while they are painted. A row
// holds a pointer to its stock attribute, which may be null, and a colour selector that is never
// null. The Add helpers create one cell item each and append it, so the order of the calls is the
// order of the cells; quantities go through GetUnit and QtyPrefix, prices through PriceText.
// ApplyColorSetIndex passes a new colour set down through the row's text cells and child rows.
IMPLEMENT_DYNAMIC(CAuthMatchReportRec, CXTPReportRecord)

CAuthMatchReportRec::CAuthMatchReportRec() : m_spColorSet(std::make_shared<CMatchColorSet>(1)) {}

CAuthMatchReportRec::CAuthMatchReportRec(CStockAttr* pStockAttr, CMatchColorSetPtr spColorSet)
    : m_pStockAttr(pStockAttr), m_spColorSet(std::move(spColorSet)) {
    // GetColor and ApplyColorSetIndex use the selector without testing it, so a null argument is
    // replaced here.
    if (!m_spColorSet)
        m_spColorSet = std::make_shared<CMatchColorSet>(1);
}

CAuthMatchReportRec::~CAuthMatchReportRec() = default;

// The result is null both for a row without an attribute and for an attribute of another type, so
// callers have to test it.
const CStockKey* CAuthMatchReportRec::GetStockKey() const { return dynamic_cast<const CStockKey*>(m_pStockAttr); }

void CAuthMatchReportRec::SetColorSet(CMatchColorSetPtr spColorSet) {
    // a row always has a selector to paint with
    m_spColorSet = spColorSet ? std::move(spColorSet) : std::make_shared<CMatchColorSet>(1);
}

COLORREF CAuthMatchReportRec::GetColor(int nColorId) const { return m_spColorSet->GetColor(nColorId); }

void CAuthMatchReportRec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                         XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
    if (!pDrawArgs || !pItemMetrics || !pDrawArgs->pRow)
        return;
    CXTPReportRow* pRow = pDrawArgs->pRow;
    const BOOL even = pRow->GetIndex() % 2 == 0;
    const COLORREF rowBk = GetRowBkColor(even);
    CXTPReportRecordItem* pItem = pDrawArgs->pItem;
    pItemMetrics->clrBackground = GetItemBkColor(pItem, rowBk);
    pItemMetrics->clrForeground = GetItemTextColor(pItem, pRow, pItemMetrics->clrForeground);
    // The link colour is one setting of the whole paint manager, so it is set again for each cell
    // with links, after the cell's own text colour is known.
    if (pItem && pItem->GetHyperlinksCount() > 0 && pDrawArgs->pControl)
        pDrawArgs->pControl->GetPaintManager()->m_clrHyperlink.SetCustomValue(pItemMetrics->clrForeground);
    pRow->SetSelected(FALSE);
}

// The selector is held by shared pointer: rows that were given the same one all change with it,
// while the text cells keep an index of their own and are set one by one.
void CAuthMatchReportRec::ApplyColorSetIndex(int nColorSet) {
    m_spColorSet->SetColorSetIndex(nColorSet);
    for (int i = 0; i < GetItemCount(); ++i)
        if (auto* text = dynamic_cast<CAuthMatchReportRecordItemText*>(GetItem(i)))
            text->SetColorIndex(nColorSet);
    if (!HasChildren())
        return;
    CXTPReportRecords* children = GetChilds();
    for (int i = 0; i < children->GetCount(); ++i)
        if (auto* child = dynamic_cast<CAuthMatchReportRec*>(children->GetAt(i)))
            child->ApplyColorSetIndex(nColorSet);
}

BOOL CAuthMatchReportRec::IsTwoLegMarket(int nMarket) {
    return nMarket == ACCT_MARKET_OPTCOMBO || nMarket == ACCT_MARKET_FUTSPREAD;
}

BOOL CAuthMatchReportRec::IsShareQuantityClass(int nTradeClass) { return nTradeClass == 1 || nTradeClass == 9; }

int CAuthMatchReportRec::GetUnit(const AuthMatchData& rec) {
    const CString quoteId = GetQuoteSymbolID(rec.Symbol);
    const int unit = CReportRecordModel::GetLotSize(rec.Market, rec.TradeClass, quoteId.GetString());
    // The unit is used as a divisor, so a lot size of zero or less becomes 1.
    return unit > 0 ? unit : 1;
}

int CAuthMatchReportRec::GetRemainQuantity(const AuthMatchData& rec) {
    long long filled = rec.FilledQty;
    for (const AuthMatchData& sub : rec.SubLines)
        filled += sub.FilledQty;
    // The fills of both legs are in the sum, so it is halved: 10 ordered with sub-line fills of 6
    // and 6 gives 12 / 2 = 6 filled and, at unit 1, 4 remaining.
    if (IsTwoLegMarket(rec.Market))
        filled /= 2;
    return static_cast<int>((rec.Qty - filled) / GetUnit(rec));
}

CString CAuthMatchReportRec::QtyPrefix(const AuthMatchData& rec) {
    return IsShareQuantityClass(rec.TradeClass) ? CStrUtil::LoadResourceString(IDS_ACCT_SHARE_QTY_PREFIX) : CString();
}

CString CAuthMatchReportRec::PriceText(double price) const { return FormatPrice(price, m_pStockAttr, "%.2f"); }

CXTPReportRecordItem* CAuthMatchReportRec::AddTimeItem(time_t t, const char* szNone, bool bDate) {
    auto* item = new CXTPReportRecordItemDateTime(t > 0 ? COleDateTime(t) : COleDateTime(0.0));
    item->SetFormatString(bDate ? "%Y/%m/%d" : "%H:%M:%S");
    // A time of zero or less shows the caption in place of the zero date; a null szNone gives
    // "--".
    if (t > 0)
        item->SetTooltip(COleDateTime(t).Format("%Y/%m/%d %H:%M:%S"));
    else
        item->SetCaption(szNone ? szNone : "--");
    return AddItem(item);
}

CAuthMatchReportRecordItemProdID* CAuthMatchReportRec::AddSymbolItem(const CString& recordSymbol) {
    CString name, id;
    if (m_pStockAttr) {
        name = m_pStockAttr->GetName();
        id = m_pStockAttr->GetID(0);
        if (name.IsEmpty())
            name = id;
    } else {
        id = GetQuoteSymbolID(recordSymbol);
        name = id;
    }
    auto* item = new CAuthMatchReportRecordItemProdID(name, id);
    item->SetTooltip(id);
    if (m_pStockAttr)
        item->AddHyperlink(new CXTPReportHyperlink(0, name.GetLength()));
    AddItem(item);
    return item;
}

CXTPReportRecordItem* CAuthMatchReportRec::AddPriceItem(double price) {
    auto* item = new CXTPReportRecordItemNumber(price);
    item->SetCaption(PriceText(price));
    return AddItem(item);
}

CAuthMatchReportRecordItemNumber* CAuthMatchReportRec::AddQtyItem(int qty, const AuthMatchData& rec, bool bHideZero) {
    const CString prefix = QtyPrefix(rec);
    // Whole-number division drops an odd part: 2500 at a unit of 1000 shows as 2.
    auto* item = new CAuthMatchReportRecordItemNumber(qty / GetUnit(rec), -1, "", prefix);
    item->SetHideZero(bHideZero);
    AddItem(item);
    return item;
}

CAuthMatchReportRecordItemNumber* CAuthMatchReportRec::AddNumItem(double value, bool bHideZero, bool bPriceCaption) {
    auto* item = new CAuthMatchReportRecordItemNumber(value, -1, "", "");
    item->SetHideZero(bHideZero);
    if (bPriceCaption)
        item->SetCaption(PriceText(value));
    AddItem(item);
    return item;
}

CXTPReportRecordItem* CAuthMatchReportRec::AddQuoteItem(const QuoteValueText& quote) {
    auto* item = new CXTPReportRecordItemNumber(quote.Value);
    item->SetCaption(quote.Text);
    return AddItem(item);
}

CXTPReportRecordItem* CAuthMatchReportRec::AddTextItem(const CString& text) {
    return AddItem(new CXTPReportRecordItemText(text));
}

CXTPReportRecordItem* CAuthMatchReportRec::AddEmptyItem() { return AddItem(new CXTPReportRecordItem); }

// Tracked strategies: their rows, the legs' eligibility and quotes, and the
// profit and loss with its colours and limit status.
#include "trade/strategy/strategytrack.h"

#include "kit/xtpreportrecorditem.h"
#include "qvreport/datreportcol.h"
#include "qvreport/datreportctrl.h"
#include "qvstock/stockkey.h"
#include "qvtrade/stockmgr.h"
#include "qvtrade/tradecolor.h"
#include "quote/vdapi.h"
#include "trade/strategy/strategyanalysis.h"
#include "trade/strategy/strategydeal.h"
#include "trade/strategy/strategyhistory.h"
#include "win32/timeutil.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

IMPLEMENT_DYNAMIC(CTrackDetailRec, CStockTradeRec)

namespace {

enum : UINT {
    IDS_TRACK_NO_LIMITS = 63692,
    IDS_TRACK_AT_TARGET = 63693,
    IDS_TRACK_AT_LOSS = 63694,
};

constexpr int kDefaultColor = -1;
// Pictures of the report's action images (image set 74): the pencil, the red
// cross, the order arrow and the two opposite arrows.
constexpr int kImageEdit = 5;
constexpr int kImageDelete = 4;
constexpr int kImageOrder = 7;
constexpr int kImageReverse = 8;
constexpr int kCommodityField = 184;
constexpr int kPointValueTable = 12;

CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

double PriceValue(const VTPrice& price) { return price.ToDouble(); }

// The day yyyymmdd at 00:00 local time; 0 for no valid day.
time_t DayStart(int yyyymmdd) {
    if (yyyymmdd <= 0)
        return 0;
    std::tm t{};
    t.tm_year = yyyymmdd / 10000 - 1900;
    t.tm_mon = yyyymmdd / 100 % 100 - 1;
    t.tm_mday = yyyymmdd % 100;
    t.tm_isdst = -1;
    if (t.tm_mon < 0 || t.tm_mon > 11 || t.tm_mday < 1 || t.tm_mday > 31)
        return 0;
    const time_t at = std::mktime(&t);
    return at > 0 ? at : 0;
}

// The price text of a pooled symbol, as the quote library writes it.
VTPrice PriceNowOf(const CString& symbol, CString* text);

// The leg's current price; its caption is the quote library's price text.
CXTPReportRecordItemNumber* PriceItem(const COrder& leg) {
    auto* item = new CXTPReportRecordItemNumber(PriceValue(leg.PriceNow), "%.2f");
    CString text;
    PriceNowOf(leg.StockID, &text);
    if (!text.IsEmpty())
        item->SetCaption(text);
    return item;
}

CXTPReportRecordItemNumber* VolItem(const COrder& leg) {
    return new CXTPReportRecordItemNumber(static_cast<double>(CTrackedStrategy::SignedVol(leg)), "%.0f");
}

// The price text of a pooled symbol, as the quote library writes it.
VTPrice PriceNowOf(const CString& symbol, CString* text) {
    VTPrice price;
    if (CStockMgr2* pool = StockMgr(); pool && !symbol.IsEmpty())
        pool->GetPriceNow(symbol, &price, text);
    return price;
}

} // namespace

namespace {

constexpr int kLeft = DT_LEFT | DT_VCENTER;
constexpr int kCentre = DT_CENTER | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;

const SorvikFieldReport kTrackColumns[STRATEGYTRACK_COL_COUNT] = {
    {RUNTIME_CLASS(CDatRepColCheck), STRATEGYTRACK_COL_CHECK, 51026, 36, -1, 0, kCentre, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), STRATEGYTRACK_COL_DATE, 63682, 76, -1, 0, kCentre, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), STRATEGYTRACK_COL_SYMBOL, 63683, 180, -1, 0, kLeft, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), STRATEGYTRACK_COL_PRICE, 63684, 64, -1, 0, kRight, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), STRATEGYTRACK_COL_VOL, 63685, 85, -1, 0, kRight, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), STRATEGYTRACK_COL_PL, 63686, 96, -1, 0, kRight, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), STRATEGYTRACK_COL_EDIT, 63687, 38, -1, 0, kCentre, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), STRATEGYTRACK_COL_DELETE, 63688, 38, -1, 0, kCentre, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), STRATEGYTRACK_COL_AGAIN, 63689, 38, -1, 0, kCentre, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), STRATEGYTRACK_COL_REVERSE, 63690, 38, -1, 0, kCentre, 0, 1, 0},
    // Wide enough for the target or loss text with a four-digit limit in
    // the report's font.
    {RUNTIME_CLASS(CDatReportCol), STRATEGYTRACK_COL_STATUS, 63691, 100, -1, 0, kLeft, 0, 1, 0},
};

} // namespace

const SorvikFieldReport* StrategyTrackColumns() { return kTrackColumns; }

// ---- the row ----------------------------------------------------------------------

CTrackDetailRec::CTrackDetailRec(BOOL bChecked, CTrackedStrategy* pStrategy, CActionArgs* pEdit, CActionArgs* pDelete,
                                 CActionArgs* pAgain, CActionArgs* pReverse)
    : CStockTradeRec(bChecked, nullptr, pStrategy, nullptr) {
    if (!pStrategy) {
        delete pEdit;
        delete pDelete;
        delete pAgain;
        delete pReverse;
        return;
    }
    const CTrackedStrategy& s = *pStrategy;
    AddItem(new CDatRecItemCheck(bChecked, ""));
    auto* date = new CXTPReportRecordItemDateTime(COleDateTime(s.date > 0 ? s.date : 0));
    if (s.date > 0) {
        char text[16] = {};
        std::tm local{};
        localtime_r(&s.date, &local);
        std::strftime(text, sizeof text, "%Y/%m/%d", &local);
        date->SetCaption(text);
    } else {
        date->SetCaption("--");
    }
    AddItem(date);
    AddItem(new CReportRecordItemProdID(s.FormatSymbolString(0), ""));
    AddItem(PriceItem(s));
    AddItem(VolItem(s));
    auto* pl = new CReportRecordItemNumber(s.profitLoss, -1, "", "", FALSE);
    SetProfitLossColors(pl, s.profitTarget, s.lossLimit, s.profitLoss);
    AddItem(pl);
    AddItem(new CDatRecItemButton(pEdit));
    AddItem(new CDatRecItemButton(pDelete));
    AddItem(new CDatRecItemButton(pAgain));
    AddItem(new CDatRecItemButton(pReverse));
    auto* status = new CXTPReportRecordItemText("");
    FormatLimitStatus(status, s.profitTarget, s.lossLimit, s.profitLoss);
    AddItem(status);
    AddLegRows();
}

BOOL CTrackDetailRec::AddLegRows() {
    CTrackedStrategy* s = GetStrategy();
    CXTPReportRecords* childs = GetChilds();
    if (!s || s->legs.empty() || !childs)
        return FALSE;
    for (const COrder& leg : s->legs) {
        auto* child = new CTrackDetailRec;
        child->AddItem(new CXTPReportRecordItem);
        child->AddItem(new CXTPReportRecordItem);
        child->AddItem(new CReportRecordItemProdID(leg.FormatSymbolString(0), ""));
        child->AddItem(PriceItem(leg));
        child->AddItem(VolItem(leg));
        for (int i = STRATEGYTRACK_COL_PL; i < STRATEGYTRACK_COL_COUNT; ++i)
            child->AddItem(new CXTPReportRecordItem);
        childs->Add(child);
    }
    return TRUE;
}

DWORD CTrackDetailRec::EvenOddMode(int nRowIndex) {
    return nRowIndex % 2 ? RGB(255, 255, 215) : GetColor(46);
}

BOOL CTrackDetailRec::IsRowChecked() const {
    const CXTPReportRecordItem* check = GetItemCount() > 0 ? GetItem(STRATEGYTRACK_COL_CHECK) : nullptr;
    return check && dynamic_cast<const CDatRecItemCheck*>(check) && check->IsChecked();
}

void CTrackDetailRec::SetRowChecked(BOOL bChecked) {
    if (CXTPReportRecordItem* check = GetItemCount() > 0 ? GetItem(STRATEGYTRACK_COL_CHECK) : nullptr)
        check->SetChecked(bChecked);
    SetChecked(bChecked);
}

CTrackDetailRec* CTrackDetailRec::GetLegRow(int nIndex) {
    CXTPReportRecords* childs = HasChildren() ? GetChilds() : nullptr;
    return childs && nIndex >= 0 && nIndex < childs->GetCount() ? dynamic_cast<CTrackDetailRec*>(childs->GetAt(nIndex))
                                                                 : nullptr;
}

// ---- rules ------------------------------------------------------------------------

void SetProfitLossColors(CXTPReportRecordItem* pItem, double T, double L, double P) {
    if (!pItem)
        return;
    COLORREF text = static_cast<COLORREF>(kDefaultColor), back = static_cast<COLORREF>(kDefaultColor);
    const COLORREF white = RGB(255, 255, 255);
    if (T != 0 && P >= T) {
        text = white;
        back = RGB(255, 0, 0);
    } else if (T != 0 && P >= 0.8 * T) {
        text = white;
        back = RGB(254, 194, 194);
    } else if (L == 0) {
        // the control's own colours
    } else if (P <= -L) {
        text = white;
        back = RGB(0, 128, 0);
    } else if (P <= -0.8 * L) {
        text = white;
        back = RGB(187, 255, 187);
    }
    pItem->SetTextColor(text);
    pItem->SetBackgroundColor(back);
}

void FormatLimitStatus(CXTPReportRecordItemText* pItem, double T, double L, double P) {
    if (!pItem)
        return;
    CString text;
    if (T == 0 && L == 0) {
        text = Text(IDS_TRACK_NO_LIMITS);
    } else if (T != 0 && P >= 0.8 * T) {
        text.Format("%s%.0f", Text(IDS_TRACK_AT_TARGET).GetString(), T);
    } else if (L != 0 && P <= -0.8 * L) {
        text.Format("%s%.0f", Text(IDS_TRACK_AT_LOSS).GetString(), L);
    }
    pItem->SetValue(text);
}

BOOL IsTrackableSymbol(const CString& symbol) { return CViewStrategyDeal::IsStrategySymbol(symbol); }

int SubscribeLegSymbol(CViewStrategyTrack* pView, const CString& symbol) {
    CStockMgr2* pool = StockMgr();
    if (symbol.IsEmpty() || !pool)
        return 0;
    pool->AddPoolStockKey(symbol, 0);
    CStockKey* key = pool->GetPoolStockKey(symbol);
    const int holders = pool->GetStockKeyRefCount(symbol);
    if (key) {
        key->UpdateDBData(2, "");
        key->AddTickID(21);
    }
    if (pView && pView->GetReport())
        pView->UpdateQuotePrice(symbol, STRATEGYTRACK_COL_PRICE, pView->GetReport());
    return holders;
}

double GetContractPointValue(const COrder& leg) {
    CStockMgr2* pool = StockMgr();
    auto commodity = [pool](const CString& symbol) {
        CString code;
        if (CStockKey* key = pool && !symbol.IsEmpty() ? pool->GetPoolStockKey(symbol) : nullptr) {
            key->UpdateQuote();
            key->GetFieldString(kCommodityField, code);
        }
        code.Trim();
        return code;
    };
    const CString code = commodity(leg.StockID);
    if (code.IsEmpty())
        return 1.0;
    if ((leg.TT == 8 || leg.TT == 10) && commodity(leg.Leg2StockID).IsEmpty())
        return 1.0;
    const CArray<CStringArray>* table = CStockKey::GetInfoArray(kPointValueTable);
    if (!table)
        return 1.0;
    for (INT_PTR i = 0; i < table->GetSize(); ++i) {
        const CStringArray& row = table->GetAt(i);
        if (row.GetSize() >= 3 && row.GetAt(0) == code)
            return std::atof(row.GetAt(2));
    }
    return 1.0;
}

double CalcStrategyProfitLoss(const CTrackedStrategy& strategy) {
    auto one = [](const COrder& leg) {
        return GetContractPointValue(leg) * (PriceValue(leg.PriceNow) - PriceValue(leg.Price)) *
               static_cast<double>(CTrackedStrategy::SignedVol(leg));
    };
    double total = one(strategy);
    for (const COrder& leg : strategy.legs)
        total += one(leg);
    return total;
}

namespace {

// One unit of a record as a leg (without the strategy's own fields); whether
// the leg's symbol was pooled already, so that its price is live.
BOOL FillLeg(CViewStrategyTrack* pView, const CStrategyUnit& unit, COrder& leg) {
    leg.StockID = unit.m_productId;
    char trade[64] = {};
    leg.ID = VDGetTradeID(unit.m_productId, trade, sizeof trade) && trade[0] ? CString(trade) : unit.m_productId;
    const BOOL live = SubscribeLegSymbol(pView, unit.m_productId) > 1;
    leg.PriceNow = PriceNowOf(unit.m_productId, nullptr);
    leg.DealType = VT_DEAL_FUTURE;
    leg.TT = VT_TT_FUTURE;
    if (CStockMgr2* pool = StockMgr())
        if (CStockKey* key = pool->GetPoolStockKey(unit.m_productId); key && key->GetSymbolType() == 9) {
            leg.DealType = VT_DEAL_OPTION;
            leg.TT = VT_TT_OPTION;
        }
    leg.BS = unit.m_volume < 0 ? VT_BS_SELL : VT_BS_BUY;
    leg.Vol = std::llabs(static_cast<long long>(unit.m_volume));
    leg.Price = VTPrice::FromDouble(unit.m_price);
    leg.OrderFlags |= VT_FLAG_STRATEGY;
    return live;
}

CActionArgs* Actions(int id, int image) {
    auto* list = new CActionArgs;
    list->Add(id, image, TRUE, 0);
    return list;
}

} // namespace

BOOL AddTrackedStrategy(CViewStrategyTrack* pView, const CStrategyRecord& record) {
    CDatReportCtrl* tree = pView ? pView->GetReport() : nullptr;
    if (!tree)
        return FALSE;
    std::unique_ptr<CTrackedStrategy> strategy;
    std::unique_ptr<CTrackDetailRec> row;
    std::vector<BOOL> seen;
    BOOL firstSeen = FALSE;
    // A strategy that is not shown gives its legs' quotes back.
    auto release = [&strategy]() {
        CStockMgr2* pool = StockMgr();
        if (!strategy || !pool)
            return;
        pool->DelPoolStockKey(strategy->StockID);
        for (const COrder& leg : strategy->legs)
            pool->DelPoolStockKey(leg.StockID);
    };
    try {
        for (int i = 0; i < record.GetUnitCount(); ++i) {
            const CStrategyUnit* unit = record.GetUnit(i);
            if (!unit || !IsTrackableSymbol(unit->m_productId))
                continue;
            if (!strategy) {
                strategy = std::make_unique<CTrackedStrategy>();
                strategy->key = record.GetKey();
                strategy->date = DayStart(record.GetCreateDate());
                firstSeen = FillLeg(pView, *unit, *strategy);
                if (CStockMgr2* pool = StockMgr())
                    if (CStockKey* key = pool->GetPoolStockKey(unit->m_productId))
                        strategy->name = key->GetName();
            } else {
                COrder leg;
                const BOOL live = FillLeg(pView, *unit, leg);
                strategy->legs.push_back(leg);
                seen.push_back(live);
            }
        }
        if (!strategy)
            return FALSE;
        record.GetLimits(strategy->profitTarget, strategy->lossLimit);
        strategy->profitLoss = CalcStrategyProfitLoss(*strategy);
        CTrackedStrategy* raw = strategy.get();
        std::unique_ptr<CActionArgs> edit(Actions(STRATEGYTRACK_ACTION_EDIT, kImageEdit));
        std::unique_ptr<CActionArgs> remove(Actions(STRATEGYTRACK_ACTION_DELETE, kImageDelete));
        std::unique_ptr<CActionArgs> again(Actions(STRATEGYTRACK_ACTION_AGAIN, kImageOrder));
        std::unique_ptr<CActionArgs> reverse(Actions(STRATEGYTRACK_ACTION_REVERSE, kImageReverse));
        row = std::make_unique<CTrackDetailRec>(TRUE, raw, edit.release(), remove.release(), again.release(),
                                                reverse.release());
        raw->Row = row.get();
        // The tree owns the row from here (it deletes one it refuses; the
        // row does not own the strategy, which goes below).
        CTrackDetailRec* added = row.release();
        if (!tree->AddRecord2(added, 1, -1)) {
            release();
            return FALSE;
        }
        strategy.release();
        added->m_bPriceSeen = firstSeen;
        CXTPReportRecords* childs = added->HasChildren() ? added->GetChilds() : nullptr;
        if (childs && childs->GetCount() == static_cast<int>(seen.size()))
            for (int j = 0; j < childs->GetCount(); ++j)
                if (CTrackDetailRec* child = added->GetLegRow(j))
                    child->m_bPriceSeen = seen[static_cast<size_t>(j)];
        pView->AnalysisAdd(added);
        return TRUE;
    } catch (...) {
        // A row not yet in the tree goes with its buttons' lists; the
        // strategy it pointed at is freed on its own.
        if (row)
            row->SetOrder(nullptr);
        row.reset();
        release();
        return FALSE;
    }
}

double CalcTotalProfitLoss(CViewStrategyTrack* pView) {
    CDatReportCtrl* tree = pView ? pView->GetReport() : nullptr;
    CXTPReportRecords* records = tree && tree->m_hWnd ? tree->GetRecords() : nullptr;
    if (!records || records->GetCount() == 0)
        return kStrategyTrackNoTotal;
    double total = 0;
    for (int i = 0; i < records->GetCount(); ++i)
        if (auto* row = dynamic_cast<CTrackDetailRec*>(records->GetAt(i)); row && row->GetStrategy())
            total += CalcStrategyProfitLoss(*row->GetStrategy());
    return total;
}

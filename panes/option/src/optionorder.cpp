// Orders from the cells of the option T-quote.
#include "panes/option/optionorder.h"
#include "common/frame/framebars.h"

#include "common/base/appwnd.h"
#include "panes/quotelist/frameorderentry.h"
#include "win32/msgbox.h"
#include "panes/option/optionpanewnd.h"
#include "panes/option/optionspreadgridwnd.h"

#include "qvstock/stockkey.h"
#include "qvstock/qvdefs.h"
#include "qvtrade/order.h"
#include "qvtrade/orderutil.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace optionorder {

// Turns a grid cell into filled orders and hands them to the main frame through IFrameOrderEntry.
// OpenOrderFromCell serves the call and put grids and OrderSpreadFromCell the spread grid; both
// resolve the cell to a contract, look up its stock key in a pool and stop with FALSE when a step
// fails. TestOrderCell, or the test flag, asks the frame the same question without building an
// order. The builders for legs and the ratio helpers do not touch the pane, so they can be used on
// their own.
CString GetProductCode(const CString& optionId)
{
    CString code = optionId;
    // Two cuts, first at a 0 and then at a 1 in what is left; other digits stay. AB213000 becomes
    // AB213 and then AB2, so a digit 2 that belongs to the code survives.
    int cut = code.Find('0');
    if (cut >= 0)
        code = code.Left(cut);
    cut = code.Find('1');
    if (cut >= 0)
        code = code.Left(cut);
    return code;
}

// Puts a month in place of the star and what follows it: ABF*1.TF with 202406 gives ABF202406.TF.
// Without a star or a month the result is empty.
CString FuturesLegID(const CString& futuresId, const CString& monthText)
{
    const int star = futuresId.Find('*');
    if (star < 0 || monthText.IsEmpty())
        return CString();
    return futuresId.Left(star) + monthText + ".TF";
}

// Divides the futures' multiplier by the option's, both from the second cell of the first row that
// matches each code. It is a whole division: 200 and 50 give 4, but 50 and 200 give 0. Zero also
// stands for no ratio, when the star, a row or a usable number is missing.
int LegRatioFromTable(const CString& futuresId, const CString& optionId,
                      const std::vector<std::vector<CString>>& table)
{
    const int star = futuresId.Find('*');
    if (star < 0)
        return 0;
    const CString futuresCode = futuresId.Left(star);
    const CString optionCode = GetProductCode(optionId);
    const CString* futuresMult = nullptr;
    const CString* optionMult = nullptr;
    for (const auto& row : table) {
        if (row.size() <= 2)
            continue;
        if (!futuresMult && row[0].CompareNoCase(futuresCode) == 0)
            futuresMult = &row[1];
        if (!optionMult && row[0].CompareNoCase(optionCode) == 0)
            optionMult = &row[1];
    }
    if (!futuresMult || !optionMult)
        return 0;
    const int option = std::atoi(*optionMult);
    // atoi gives 0 for a text that is no number, and the division below must not see it.
    if (option == 0)
        return 0;
    return std::atoi(*futuresMult) / option;
}

// Copies the info table into plain vectors for LegRatioFromTable; without the table the ratio is
// 0.
int GetLegRatio(const CString& futuresId, const CString& optionId)
{
    std::vector<std::vector<CString>> table;
    if (const CArray<CStringArray>* info = CStockKey::GetInfoArray(12)) {
        for (INT_PTR i = 0; i < info->GetSize(); ++i) {
            std::vector<CString> row;
            for (INT_PTR j = 0; j < (*info)[i].GetSize(); ++j)
                row.push_back((*info)[i][j]);
            table.push_back(std::move(row));
        }
    }
    return LegRatioFromTable(futuresId, optionId, table);
}

BOOL FillOrderLeg(CStockKey* key, char side, int quantity, const CString& tsid, COrder& order)
{
    if (!key || (side != VT_BS_BUY && side != VT_BS_SELL))
        return FALSE;
    int deal = 0, market = -1;
    // The symbol type picks the deal type and market number, for type 6 together with the subtype.
    // A type not listed returns before the order is touched.
    switch (key->GetSymbolType()) {
    case 1: deal = 0; market = -1; break;
    case 6:
        if (key->GetSubType() == 1) {
            deal = 6;
            market = -1;
        } else {
            deal = 1;
            market = 5;
        }
        break;
    case 9: deal = 2; market = 6; break;
    case 12: deal = 5; market = -1; break;
    case 16: deal = 4; market = -1; break;
    default: return FALSE;
    }
    // Starts from a blank order, so nothing from an earlier use of the caller's object remains.
    order = COrder();
    order.DealType = deal;
    order.MarketNo = market;
    order.BS = side;
    order.Price = VTPrice();
    order.PT = VT_PT_MARKET;
    order.Cond = VT_COND_IOC;
    order.OT = 0;
    order.Vol = quantity;
    order.TSID = tsid;
    CString quoteId = key->GetReadID();
    if (quoteId.IsEmpty())
        quoteId = key->GetID();
    order.StockID = quoteId;
    CString code;
    COrderUtil::ConvertSymbol(quoteId, deal, order.ID, code);
    return TRUE;
}

// Field 1001 buys the call and sells the put, field 1003 the reverse. The bought leg is checked on
// field 50 and the sold one on field 49. On FALSE the call leg may already be filled, so callers
// must use neither.
BOOL BuildOptionLegs(CStockKey* call, CStockKey* put, unsigned field, int quantity, const CString& tsid,
                     COrder& callLeg, COrder& putLeg)
{
    if (!call || !put)
        return FALSE;
    CString callText, putText;
    char callSide, putSide;
    if (field == 1001) {
        call->GetFieldString(50, callText, 0);
        put->GetFieldString(49, putText, 0);
        callSide = VT_BS_BUY;
        putSide = VT_BS_SELL;
    } else if (field == 1003) {
        call->GetFieldString(49, callText, 0);
        put->GetFieldString(50, putText, 0);
        callSide = VT_BS_SELL;
        putSide = VT_BS_BUY;
    } else {
        return FALSE;
    }
    // The prices only check that both sides are quoted; the legs go at market.
    if (callText.IsEmpty() || putText.IsEmpty() || callText == "--" || putText == "--")
        return FALSE;
    return FillOrderLeg(call, callSide, quantity, tsid, callLeg) && FillOrderLeg(put, putSide, quantity, tsid, putLeg);
}

BOOL OpenOrderFromCell(COptionPaneWnd* pane, BOOL callSide, int visibleRow, int position)
{
    auto* frame = pane ? dynamic_cast<IFrameOrderEntry*>(GetMainFrameOfWnd(pane)) : nullptr;
    int row = -1;
    UINT field = 0;
    if (!frame || !pane->GridCellTarget(callSide, visibleRow, position, row, field))
        return FALSE;
    COptContract* contract = pane->GetContract(row, callSide);
    if (!contract || contract->IsPlaceholder() || contract->nIndex < 0)
        return FALSE;
    CStockKey* key = pane->GetContractPool().GetPoolStockKey(contract->szSymbolID);
    if (!key)
        return FALSE;
    // A quote column: order entry priced from the column (or, without a
    // price there, from the last or the reference price).
    if (field != 1001 && field != 1003)
        return field < 1000 && frame->OpenOrderEntry(key, static_cast<int>(field), FALSE, -1);
    // The arbitrage columns stand in the put grid, whose partners are the calls.
    if (callSide)
        return FALSE;
    // Once after each login, on the first arbitrage double click: the legs
    // are separate orders.
    if (frame->IsOrderNoticePending()) {
        // Cleared before the message box, whose own message loop must not find the notice still
        // pending.
        frame->ClearOrderNotice();
        ShowMessageId(pane, 51186, MB_OK);
    }
    const CString text = pane->GetArbitrageText(row, field);
    if (text == "--")
        return FALSE;
    CString symbol;
    UINT built = 0;
    std::vector<std::unique_ptr<COrder>> legs;
    // The order is built from the cell again; if that yields another field than the one resolved
    // above, nothing is opened.
    if (!pane->BuildOrderFromCell(callSide, visibleRow, position, symbol, built, legs) || built != field)
        return FALSE;
    // The legs go to the active trade pane's service; without a trade pane
    // no service takes them.
    const CString tsid = frame->GetOrderTradeServiceID();
    if (tsid.IsEmpty())
        return FALSE;
    for (auto& leg : legs)
        leg->TSID = tsid;
    auto list = std::make_unique<COrderLegList>(std::move(legs));
    // The frame owns the legs from here; they open unsent in its multi-order view.
    return frame->OpenMultiLegOrder(key, static_cast<int>(field), FALSE, text, std::move(list));
}

// Repeats the cell checks of OpenOrderFromCell, but shows no notice, builds no legs and does not
// look at the trade service. TRUE is therefore no promise that opening will succeed.
BOOL TestOrderCell(COptionPaneWnd* pane, BOOL callSide, int visibleRow, int position)
{
    auto* frame = pane ? dynamic_cast<IFrameOrderEntry*>(GetMainFrameOfWnd(pane)) : nullptr;
    int row = -1;
    UINT field = 0;
    if (!frame || !pane->GridCellTarget(callSide, visibleRow, position, row, field))
        return FALSE;
    COptContract* contract = pane->GetContract(row, callSide);
    if (!contract || contract->IsPlaceholder() || contract->nIndex < 0)
        return FALSE;
    CStockKey* key = pane->GetContractPool().GetPoolStockKey(contract->szSymbolID);
    if (!key)
        return FALSE;
    if (field == 1001 || field == 1003) {
        const CString text = pane->GetArbitrageText(row, field);
        return !callSide && text != "--" && frame->OpenMultiLegOrder(key, static_cast<int>(field), TRUE, text, nullptr);
    }
    return field < 1000 && frame->OpenOrderEntry(key, static_cast<int>(field), TRUE, -1);
}

BOOL BuildSpreadOrder(const CString& leg1, BOOL leg1Call, const CString& leg2, BOOL leg2Call,
                      const CString& priceText, int spreadType, COrder& order)
{
    CString text = priceText;
    text.Trim();
    if (leg1.IsEmpty() || leg2.IsEmpty() || text.IsEmpty() || text == "--")
        return FALSE;
    double price = std::atof(text.GetString());
    char first, second;
    // The spread type fixes the two sides and the sign of the price: a text of 12.5 becomes -12.5
    // for types 1 and 4 and stays 12.5 for 2 and 3. Other types sell a call leg and buy a put leg.
    switch (spreadType) {
    case 1: first = VT_BS_BUY; second = VT_BS_SELL; price = -price; break;
    case 2: first = VT_BS_SELL; second = VT_BS_BUY; break;
    case 3: first = VT_BS_BUY; second = VT_BS_SELL; break;
    case 4: first = VT_BS_SELL; second = VT_BS_BUY; price = -price; break;
    default:
        first = leg1Call ? VT_BS_SELL : VT_BS_BUY;
        second = leg2Call ? VT_BS_SELL : VT_BS_BUY;
        break;
    }
    order = COrder();
    order.DealType = VT_DEAL_OPTION_COMBO;
    // The two-leg option kind (product type 2 of the broker's records).
    order.TT = VT_TT_OPTION_COMBO;
    order.StockID = leg1;
    order.Leg2StockID = leg2;
    CString code;
    COrderUtil::ConvertSymbol(leg1, VT_DEAL_OPTION, order.ID, code);
    COrderUtil::ConvertSymbol(leg2, VT_DEAL_OPTION, order.Leg2ID, code);
    order.Leg1BS = first;
    order.Leg2BS = second;
    // The order's own side repeats that of the second leg.
    order.BS = second;
    order.Price = VTPrice::FromDouble(price);
    return TRUE;
}

BOOL OrderSpreadFromCell(COptionPaneWnd* pane, int visibleRow, int column, BOOL test)
{
    auto* frame = pane ? dynamic_cast<IFrameOrderEntry*>(GetMainFrameOfWnd(pane)) : nullptr;
    if (!frame || visibleRow < 0 || column != CSpreadQuoteGridWnd::kOrderColumn)
        return FALSE;
    CSpreadQuoteGridWnd& grid = pane->GetSpreadGrid();
    const int index = grid.GetFirstRow() + visibleRow;
    if (index < 0 || index >= static_cast<int>(grid.GetRows().size()))
        return FALSE;
    const COptionSpreadRow& row = grid.GetRows()[static_cast<size_t>(index)];
    const int legs = static_cast<int>(row.texts.size());
    if (legs < 1 || legs > 4)
        return FALSE;
    // The grid's own pool comes first; the pane's contract pool stands in when the grid has none.
    CStockkeyPoolMgr* pool = grid.GetPool() ? grid.GetPool() : &pane->GetContractPool();
    CStockKey* first = pool->GetPoolStockKey(row.texts[0].GetString());
    if (!first)
        return FALSE;
    // The test needs just the first leg's key and one to four texts. Opening asks for more: four
    // texts, a cell in the column, the second key and a trade dock.
    if (test)
        return frame->OpenOrderEntry(first, 48, TRUE, -1);
    if (legs < 4 || column >= static_cast<int>(row.cells.size()))
        return FALSE;
    CStockKey* second = pool->GetPoolStockKey(row.texts[1].GetString());
    auto* bars = dynamic_cast<IFrameBars*>(frame);
    if (!second || !bars || !bars->GetTradeDockManager())
        return FALSE;
    auto isCall = [](CStockKey* key) {
        CString right;
        key->GetExtAttrField(EXTATTR_OPTION, "V4", right);
        return right.CompareNoCase("C") == 0;
    };
    const CString& text = row.cells[static_cast<size_t>(column)].text;
    // The trade side must take the first leg, and a trade pane name the service.
    const CString tsid = frame->GetOrderTradeServiceID();
    // The frame is asked in test mode first, so an order it would refuse is not built at all.
    if (tsid.IsEmpty() || !frame->OpenMultiLegOrder(first, 48, TRUE, text, nullptr))
        return FALSE;
    auto order = std::make_unique<COrder>();
    if (!BuildSpreadOrder(row.texts[0], isCall(first), row.texts[1], isCall(second), text, pane->GetSpreadType(),
                          *order))
        return FALSE;
    order->TSID = tsid;
    // The two-leg order opens filled and unsent in the trade page's
    // multi-order view, where the user sends it; the frame owns it from here.
    auto list = std::make_unique<COrderLegList>();
    list->push_back(std::move(order));
    frame->OpenMultiLegOrder(first, 48, FALSE, text, std::move(list));
    return TRUE;
}

} // namespace optionorder

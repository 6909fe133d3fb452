// The strategy order entry's other ways of bringing legs in and keeping
// them: the contract pickers, the order files under "User\Strategy\", the
// legs kept in the view settings and the chosen account's open interest.
#include "trade/strategy/strategydeal.h"

#include "common/base/appwnd.h"
#include "kit/xtbutton.h"
#include "trade/strategy/strategycard.h"
#include "trade/strategy/strategylookup.h"
#include "trade/strategy/strategyrule.h"
#include "win32/menu.h"
#include "kit/xtppropexchange.h"
#include "qvcommon/qvcommon.h"
#include "qvreport/datreportctrl.h"
#include "qvs/qvsapi.h"
#include "qvstock/stockkey.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/stockmgr.h"
#include "qvtrade/symboldlg.h"
#include "qvtradeproxy/tradeproxy.h"
#include "qvtradeview/datviewinterface.h"
#include "quote/vdapi.h"
#include "win32/afxdlgs.h"
#include "win32/afxwin.h"
#include "zirevu/qvcutil.h"

#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// LoadString leaves the string empty when the id has no resource, so a missing text shows as an
// empty message rather than failing.
CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

} // namespace

// ---- the contract pickers -------------------------------------------------------

void CViewStrategyDeal::PickSymbol(int nDeal) {
    // The picker gets a list with the selected account, or an empty list when none is selected. A
    // missing account does not stop the pick.
    std::vector<AccInfo> accounts;
    if (const AccInfo* account = GetSelectedAccount())
        accounts.push_back(*account);
    // The customer chooses the contract and whether the leg buys or sells it.
    CString id, name;
    char side = VT_BS_BUY;
    // Any result other than 1, or an empty id, ends the pick without a message. The warning below
    // is kept for a contract that was chosen but could not become a leg.
    if (StrategyGetSymbol(nDeal, TRUE, this, id, name, side, nullptr, accounts) != 1 || id.IsEmpty())
        return;
    BeginWaitCursor();
    SymbolInfo info{};
    BOOL added = FALSE;
    // A picked leg starts with volume 1 and an empty group key, so it carries no link to other
    // legs. Any side other than sell is taken as buy.
    if (IsStrategySymbol(id, &info))
        added = AddLeg(id, name, side == VT_BS_SELL ? VT_BS_SELL : VT_BS_BUY, nDeal == VT_DEAL_OPTION, 1, CString());
    // The wait cursor ends before the message box can open, so the customer does not face a modal
    // box under an hourglass.
    EndWaitCursor();
    if (!added) {
        ShowMessageStr(this, Text(IDS_STRATEGYDEAL_NOT_A_LEG), MB_ICONWARNING);
        return;
    }
    RefreshGrid();
    Recalculate();
}

// Swaps the contract of an existing leg in place and returns TRUE only if it changed. All the
// checks, and adding the new contract to the pool, come before the first write to the order, so a
// refused choice leaves the leg as it was.
BOOL CViewStrategyDeal::ChangeLegContract(CStrategyDealRec* pRow) {
    COrder* order = pRow ? pRow->GetOrder() : nullptr;
    CStockMgr2* pool = StockMgr();
    if (!order || !pool)
        return FALSE;
    std::vector<AccInfo> accounts;
    if (const AccInfo* account = GetSelectedAccount())
        accounts.push_back(*account);
    const int deal = order->DealType == VT_DEAL_OPTION ? VT_DEAL_OPTION : VT_DEAL_FUTURE;
    // Another contract only: the leg keeps its side.
    CString id, name;
    char side = order->BS;
    // Picking the contract the leg already has counts as no change. Going on would add and then
    // delete the same pool key.
    if (StrategyGetSymbol(deal, FALSE, this, id, name, side, order->ID, accounts) != 1 || id.IsEmpty() ||
        id == order->StockID)
        return FALSE;
    SymbolInfo info{};
    // The kind must stay the same: value 9 marks an option here, so a future leg refuses an option
    // symbol and an option leg refuses anything else. The pool add stands last because it has an
    // effect, and short-circuiting keeps it from running for a symbol already refused.
    if (!IsStrategySymbol(id, &info) || (info.value == 9) != (deal == VT_DEAL_OPTION) || !pool->AddPoolStockKey(id, 0)) {
        ShowMessageStr(this, Text(IDS_STRATEGYDEAL_NOT_A_LEG), MB_ICONWARNING);
        return FALSE;
    }
    // A checked row leaves the analysis while its order still names the old contract, and comes
    // back only once the new contract, price and row items are in place.
    const BOOL checked = IsRowChecked(pRow);
    if (checked)
        AnalysisRemove(pRow);
    // The old key goes only after the new one was added above, so the leg is never left without a
    // contract in the pool.
    pool->DelPoolStockKey(order->StockID);
    if (CStockKey* key = pool->GetPoolStockKey(id)) {
        key->UpdateDBData(2, "");
        key->AddTickID(21);
    }
    order->StockID = id;
    char trade[64] = {};
    // The order's ID is the trade id when the lookup gives a non-empty one, otherwise the quote
    // symbol itself.
    order->ID = VDGetTradeID(id, trade, sizeof trade) && trade[0] ? CString(trade) : id;
    VTPrice now;
    pool->GetPriceNow(id, &now);
    order->PriceNow = now;
    // A limit price belonged to the old contract, so it is replaced by the new contract's current
    // price. Other price types keep the Price field they had.
    if (order->PT == VT_PT_LIMIT)
        order->Price = now;
    // A zero current price makes the row's price invalid, except for a market order, which needs
    // no price.
    pRow->m_bPriceValid = !now.IsZero() || order->PT == VT_PT_MARKET;
    // The picker may return no name; the name then comes from the pool key just added.
    if (name.IsEmpty())
        if (CStockKey* key = pool->GetPoolStockKey(id))
            name = key->GetName();
    pRow->BuildItems(SymbolDecimals(id), name);
    if (checked)
        AnalysisAdd(pRow);
    RefreshGrid();
    Recalculate();
    return TRUE;
}

// ---- legs kept as orders ----------------------------------------------------------

BOOL CViewStrategyDeal::AddLegOrder(const COrder& order, const CString& groupKey) {
    // Only futures and options orders that carry the strategy flag may become legs. Anything else
    // is refused here, which ExchangeOrders counts as skipped.
    if ((order.DealType != VT_DEAL_FUTURE && order.DealType != VT_DEAL_OPTION) || !(order.OrderFlags & VT_FLAG_STRATEGY))
        return FALSE;
    const CString symbol = order.StockID.IsEmpty() ? order.ID : order.StockID;
    if (!IsStrategySymbol(symbol))
        return FALSE;
    // The count taken before AddLeg does two jobs: it proves that exactly one row was added, and
    // it is the index of that new row. With 3 legs before, the count must become 4 and the new leg
    // is read at index 3.
    const int before = GetLegCount();
    if (!AddLeg(symbol, CString(), order.BS, order.DealType == VT_DEAL_OPTION, order.Vol, groupKey) ||
        GetLegCount() != before + 1)
        return FALSE;
    // The leg keeps the file's own order values.
    CStrategyDealRec* row = GetLeg(before);
    COrder* leg = row ? row->GetOrder() : nullptr;
    // The leg is already in the list at this point, so the result is TRUE even though there is no
    // order to copy values into.
    if (!leg)
        return TRUE;
    leg->Offset = order.Offset;
    leg->Cond = order.Cond;
    leg->PT = order.PT;
    // A zero price in the stored order does not overwrite the price the new leg already has.
    if (order.PT != VT_PT_MARKET && !order.Price.IsZero())
        leg->Price = order.Price;
    row->m_bPriceValid = leg->PT == VT_PT_MARKET || !leg->Price.IsZero();
    CString name;
    if (CStockMgr2* pool = StockMgr())
        if (CStockKey* key = pool->GetPoolStockKey(symbol))
            name = key->GetName();
    row->BuildItems(SymbolDecimals(symbol), name);
    // The row was changed after AddLeg made it, so the analysis is told to take the values copied
    // from the stored order.
    AnalysisUpdate(row, TRUE);
    return TRUE;
}

// One routine for both directions, so files and view settings share a layout. Storing returns 0;
// loading returns the number of entries that could not become legs. It also returns 0 without an
// exchange object or when the section cannot be opened.
int CViewStrategyDeal::ExchangeOrders(CXTPPropExchange* pPX) {
    if (!pPX)
        return 0;
    CXTPPropExchangeSection section(pPX, "Orders");
    if (!section.operator->())
        return 0;
    if (pPX->IsStoring()) {
        // Old entries are removed first; otherwise saving 2 legs over 5 could leave three stale
        // ones behind.
        section->EmptySection();
        // One entry per row that holds an order.
        std::vector<CStrategyDealRec*> rows;
        for (int i = 0; i < GetLegCount(); ++i)
            if (CStrategyDealRec* row = GetLeg(i); row && row->GetOrder())
                rows.push_back(row);
        // The enumerator needs the number of entries up front when storing, which is why the rows
        // with an order were gathered first.
        CXTPPropExchangeEnumeratorPtr entries(section->GetEnumerator("Order"));
        POSITION pos = entries->GetPosition(static_cast<DWORD>(rows.size()), FALSE);
        for (size_t i = 0; i < rows.size() && pos; ++i) {
            CXTPPropExchangeSection entry(entries->GetNext(pos));
            if (CStrategyDealRec* row = rows[i]; entry.operator->()) {
                row->GetOrder()->DoPropExchange(entry);
                // Which legs make one strategy, beside the order's own values.
                CString group = row->m_strGroupKey;
                // The group key is written into the same entry as the order and read back under
                // the same name below, so legs of one strategy stay together after a round trip.
                PX_String(entry, kStrategyGroupKeyEntry, group, "");
            }
        }
        return 0;
    }
    int skipped = 0;
    CXTPPropExchangeEnumeratorPtr entries(section->GetEnumerator("Order"));
    POSITION pos = entries->GetPosition();
    while (pos) {
        CXTPPropExchangeSection entry(entries->GetNext(pos));
        if (!entry.operator->())
            continue;
        COrder order;
        order.DoPropExchange(entry);
        CString group;
        PX_String(entry, kStrategyGroupKeyEntry, group, "");
        // A refused order is counted and the loop goes on, so one bad entry does not cost the
        // customer the others. Loaded legs join those already present, as nothing here clears the
        // list.
        if (!AddLegOrder(order, group))
            ++skipped;
    }
    RefreshGrid();
    Recalculate();
    return skipped;
}

// Returns the chosen path, or an empty string when the folder cannot be made or the dialog is
// cancelled. LoadOrderFile and SaveOrderFile both return FALSE for an empty path, so the result
// can be passed straight on.
CString CViewStrategyDeal::BrowseOrderFile(BOOL bOpen) {
    CString folder;
    folder.Format("%s\\%s", CQvcUtil::GetModulePath().GetString(), kStrategyOrdersFolder);
    if (!CQvcUtil::IsDir(folder)) {
        CString user;
        user.Format("%s\\User", CQvcUtil::GetModulePath().GetString());
        // CreateDirectory makes one level only, so "User" must exist before the orders folder
        // inside it can be created.
        if (!CQvcUtil::IsDir(user))
            ::CreateDirectory(user, nullptr);
        ::CreateDirectory(folder, nullptr);
        // The folder is tested again instead of checking each CreateDirectory result; what counts
        // is that it exists now.
        if (!CQvcUtil::IsDir(folder))
            return CString();
    }
    CFileDialog dlg(bOpen, "*.xml", nullptr, 0x89002, "Orders Data(*.xml)|*.xml||", this);
    dlg.m_ofn.lpstrInitialDir = folder;
    if (dlg.DoModal() != IDOK)
        return CString();
    return dlg.GetPathName();
}

BOOL CViewStrategyDeal::LoadOrderFile(const CString& path) {
    if (path.IsEmpty())
        return FALSE;
    m_bBusy = TRUE;
    BeginWaitCursor();
    CXTPPropExchangeXMLNode px(TRUE, nullptr, kStrategyOrdersFileRoot);
    // -1 means the file could not be read, 0 that no entry was refused, and a positive number how
    // many were. So -1 warns and returns FALSE, 3 warns but returns TRUE, and 0 returns TRUE
    // silently.
    int skipped = -1;
    if (px.LoadFromFile(path))
        skipped = ExchangeOrders(&px);
    EndWaitCursor();
    // The busy flag stays set through the whole exchange, including the grid refresh and
    // recalculation that ExchangeOrders runs at its end.
    m_bBusy = FALSE;
    if (skipped != 0)
        ShowMessageStr(this, Text(IDS_STRATEGYDEAL_FILE_SKIPPED), MB_ICONWARNING);
    return skipped >= 0;
}

BOOL CViewStrategyDeal::SaveOrderFile(const CString& path) {
    if (path.IsEmpty())
        return FALSE;
    BeginWaitCursor();
    CXTPPropExchangeXMLNode px(FALSE, nullptr, kStrategyOrdersFileRoot);
    ExchangeOrders(&px);
    px.SetCompactMode(FALSE);
    // The edition's own encoding: big5, or gb2312 in the simplified edition.
    px.SetEncoding(IsTraditionChinese() ? "big5" : "gb2312");
    const BOOL ok = SUCCEEDED(px.SaveToFile(path, TRUE));
    EndWaitCursor();
    return ok;
}

// ---- open interest --------------------------------------------------------------

void CViewStrategyDeal::OnQueryStateChanged(BOOL bFinished) {
    // A wait cursor while the query runs.
    if (!bFinished && !m_bQueryWait) {
        // m_bQueryWait pairs each BeginWaitCursor with one EndWaitCursor. MFC counts these calls,
        // so repeated notices of the same state must not call them again.
        BeginWaitCursor();
        m_bQueryWait = TRUE;
    } else if (bFinished && m_bQueryWait) {
        EndWaitCursor();
        m_bQueryWait = FALSE;
    }
}

// Builds one open interest request for the selected account and sends it. TRUE means it was sent
// and stands in the pending list; the answer is handled in OnQueryResult.
BOOL CViewStrategyDeal::MakeQueryRequests() {
    CDealMgr* mgr = DealMgr();
    const AccInfo* account = GetSelectedAccount();
    if (!mgr || !account)
        return FALSE;
    // The TSID of the main frame, when there is one, takes precedence over the view's own.
    CString tsid = GetDealTSID();
    if (CDatViewInterface* face = GetDatViewFace()) {
        const CString frameTsid = face->GetMainFrameTradeTSID(this);
        if (!frameTsid.IsEmpty())
            tsid = frameTsid;
    }
    ITSObject* object = mgr->GetTSObject(tsid.IsEmpty() ? nullptr : tsid.GetString());
    if (!object)
        return FALSE;
    const VTP_TFX_QUERYOI_INFO info{QueryTradeDate(tsid), 8, IsTrackedQuery() ? 0 : 1, 0};
    ITSRequest* request = nullptr;
    // The call may fail and still hand back a request, so a non-null pointer is released before
    // leaving.
    if (!VTPRequest_TFXQueryOI(object, &request, &info) || !request) {
        if (request)
            request->Release();
        return FALSE;
    }
    VTP_ACCOUNT_INFO block{};
    object->AddRef();
    if (!BuildAccountInfo(object, &block) || request->SetAccountInfo(&block) < 0) {
        request->Release();
        return FALSE;
    }
    request->AddRef();
    if (!SendQueryRequest(request)) {
        request->Release();
        return FALSE;
    }
    AddPendingRequest(request);
    return TRUE;
}

// Replaces the legs with the account's positions. Returns 1 once the answer was taken, even if it
// held no usable position, and 0 if it was refused, in which case this method has not cleared the
// legs.
int CViewStrategyDeal::OnQueryResult(ITSResult* pResult) {
    // The answer is taken for the account the combo shows now.
    const AccInfo* account = GetSelectedAccount();
    if (!pResult || !account || !IsAccountListed(account->account, account->kind) ||
        !OnAccountSelected(m_cbAccount.m_hWnd ? m_cbAccount.GetCurSel() : -1, TRUE))
        return 0;
    ITSResultTFXQueryOI* list = nullptr;
    if (!VTPResult_TFXQueryOI(pResult, &list, nullptr) || !list)
        return 0;
    // Clearing waits until the result list is in hand, so an unreadable answer does not wipe the
    // customer's legs.
    ClearLegs();
    RefreshGrid();
    // Positions of one symbol, side and kind become one leg of their total volume.
    struct Position {
        CString symbol;
        char side;
        BOOL option;
        std::int64_t vol;
    };
    std::vector<Position> positions;
    std::map<std::tuple<std::string, char, int>, size_t> index;
    for (int i = 0, n = list->GetCount(); i < n; ++i) {
        const RAZRecord* record = list->GetRecord(i);
        COrder o;
        if (!record || !o.ImportFutOptQueryOIData(record))
            continue;
        // Combination positions are passed over; only single contracts become legs here.
        if (o.TT == VT_TT_OPTION_COMBO || o.TT == VT_TT_FUTURE_COMBO)
            continue;
        const CString symbol = o.StockID.IsEmpty() ? o.ID : o.StockID;
        // Two buy records of 2 and 3 for one symbol and kind give one leg of 5, while a sell of
        // the same symbol has another key and stays a leg of its own.
        const auto key = std::make_tuple(std::string(symbol.GetString()), o.BS, o.TT);
        if (auto it = index.find(key); it != index.end()) {
            positions[it->second].vol += o.Vol;
            continue;
        }
        // The map holds the place in the vector, not the position itself, so legs are added in the
        // order their first records arrived rather than sorted by key.
        index[key] = positions.size();
        positions.push_back({symbol, o.BS == VT_BS_BUY ? static_cast<char>(VT_BS_BUY) : static_cast<char>(VT_BS_SELL),
                             o.TT == VT_TT_OPTION, o.Vol});
    }
    // The records are not used beyond this point; the loop below works from the values copied into
    // positions.
    list->Release();
    for (const Position& p : positions) {
        SymbolInfo info{};
        if (IsStrategySymbol(p.symbol, &info))
            AddLeg(p.symbol, CString(), p.side, info.value == 9, p.vol, CString());
    }
    if (GetLegCount() > 0) {
        RefreshGrid();
        Recalculate();
    }
    return 1;
}

// ---- the strategy buttons -----------------------------------------------------------

void CViewStrategyDeal::ReadStrategyButtons(CXTPPropExchange* pPX) {
    // Does nothing once references or buttons exist, so a repeated settings load does not double
    // the list.
    if (!pPX || !m_strategyRefs.empty() || !m_strategyButtons.empty())
        return;
    CXTPPropExchangeSection section(pPX, "StrategyButtons");
    if (!section.operator->())
        return;
    CXTPPropExchangeEnumeratorPtr entries(section->GetEnumerator("StrategyButton"));
    POSITION pos = entries->GetPosition(0, TRUE);
    // At most 10 references are kept. Entries without a "RefView" value read as -1, are dropped,
    // and do not count towards the limit.
    while (pos && m_strategyRefs.size() < 10) {
        CXTPPropExchangeSection entry(entries->GetNext(pos));
        DWORD ref = static_cast<DWORD>(-1);
        PX_DWord(&entry, "RefView", ref, static_cast<DWORD>(-1));
        if (ref != static_cast<DWORD>(-1))
            m_strategyRefs.push_back(static_cast<int>(ref));
    }
}

// Places the strategy buttons where the open interest button stands and then moves that button and
// its neighbours right. It runs only once for a set of buttons, since a second run would shift the
// neighbours again.
void CViewStrategyDeal::CreateStrategyButtons() {
    CWnd* oi = GetDlgItem(IDC_STRATEGYDEAL_QUERY_OI);
    if (m_strategyRefs.empty() || !m_strategyButtons.empty() || !oi || !m_hWnd)
        return;
    CRect at;
    oi->GetWindowRect(&at);
    ScreenToClient(&at);
    const int left = at.left;
    const int oiWidth = at.Width();
    CDatViewInterface* face = GetDatViewFace();
    for (size_t i = 0; i < m_strategyRefs.size(); ++i) {
        CString name;
        if (face)
            face->GetViewCaption(name, m_strategyRefs[i]);
        CString caption;
        caption.Format("%s ▼", name.GetString());
        CClientDC dc(this);
        CFont* old = dc.SelectObject(oi->GetFont());
        // A button is at least as wide as the open interest button, and wider if its caption plus
        // 30 pixels needs it. With a button of 60 and a caption of 50, the width is 80.
        const int width = std::max<int>(at.Width(), dc.GetTextExtent(caption).cx + 30);
        dc.SelectObject(old);
        CRect place(at.left, at.top, at.left + width, at.bottom);
        auto button = std::make_unique<CXTButton>();
        // The command id follows the reference's index, so the first id plus i always stands for
        // m_strategyRefs[i].
        if (!button->Create(caption, WS_CHILD | WS_VISIBLE | BS_NOTIFY, place, this,
                            kStrategyButtonFirstId + static_cast<UINT>(i)))
            continue;
        button->SetFont(oi->GetFont());
        button->SetXButtonStyle(0x1010);
        // Wide enough for its caption in its own font.
        {
            CClientDC own(button.get());
            CFont* before = own.SelectObject(button->GetFont());
            const int need = own.GetTextExtent(caption).cx + 30;
            own.SelectObject(before);
            if (need > place.Width()) {
                place.right = place.left + need;
                button->MoveWindow(&place);
            }
        }
        m_strategyButtons.push_back(std::move(button));
        // The next button starts 2 pixels after this one, and its rectangle goes back to the open
        // interest button's width so that a long caption does not widen its successors.
        at.left = place.right + 2;
        at.right = at.left + oiWidth;
    }
    // The buttons after them on their line move over by the room the new
    // ones take.
    const int shift = at.left - left;
    // No button was created, so the others stay where they are.
    if (shift <= 0)
        return;
    for (UINT id : {static_cast<UINT>(IDC_STRATEGYDEAL_QUERY_OI), static_cast<UINT>(IDC_STRATEGYDEAL_LOAD),
                    static_cast<UINT>(IDC_STRATEGYDEAL_STORE)})
        if (CWnd* w = GetDlgItem(static_cast<int>(id))) {
            CRect r;
            // GetWindowRect gives screen coordinates while MoveWindow wants those of the parent's
            // client area, hence the conversion before the shift.
            w->GetWindowRect(&r);
            ScreenToClient(&r);
            r.OffsetRect(shift, 0);
            w->MoveWindow(&r);
        }
}

// Shows the cards as a popup menu under the button and returns the chosen index, or -1 when there
// are no cards, the menu cannot be made or nothing is chosen.
int CViewStrategyDeal::PickStrategyCard(CViewStrategy* pCards, CWnd* pButton) {
    if (!pCards || pCards->GetCardCount() == 0)
        return -1;
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return -1;
    // Item ids start at 1 because TrackPopupMenu returns 0 for a cancelled menu. Choosing the
    // third card returns 3, which becomes index 2.
    for (int i = 0; i < pCards->GetCardCount(); ++i)
        menu.AppendMenu(MF_STRING, static_cast<UINT_PTR>(i + 1), pCards->GetCard(i)->m_strName);
    CRect rc;
    if (pButton)
        pButton->GetWindowRect(&rc);
    const UINT chosen = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTALIGN, rc.right, rc.bottom + 1, this);
    return chosen >= 1 && static_cast<int>(chosen) <= pCards->GetCardCount() ? static_cast<int>(chosen) - 1 : -1;
}

// Runs the card chosen from the view behind button n. TRUE comes only from AddStrategyPacks; a
// cancelled menu, dialog or wizard build ends in FALSE with no packs added.
BOOL CViewStrategyDeal::RunStrategyButton(int n) {
    if (n < 0 || n >= static_cast<int>(m_strategyRefs.size()))
        return FALSE;
    CDatViewInterface* face = GetDatViewFace();
    // The stored reference may now lead to no view or to one of another kind; the cast gives null
    // for both.
    auto* cards = face ? dynamic_cast<CViewStrategy*>(face->GetView(m_strategyRefs[static_cast<size_t>(n)])) : nullptr;
    if (!cards)
        return FALSE;
    const int index = PickStrategyCard(cards, n < GetStrategyButtonCount() ? m_strategyButtons[static_cast<size_t>(n)].get() : nullptr);
    CStrategyPane* card = cards->GetCard(index);
    CRuleBase* rule = card ? card->GetRule() : nullptr;
    if (!rule)
        return FALSE;
    if (card->m_nType == 0) {
        CStrategyPackVector* chosen = nullptr;
        CStrategyLookupDlg dlg(card, this);
        dlg.SetResultSlot(&chosen);
        const INT_PTR result = dlg.DoModal();
        // The dialog leaves its result through the slot, and the unique_ptr takes it over before
        // the result code is looked at, so it is also freed when the dialog was not confirmed.
        std::unique_ptr<CStrategyPackVector> packs(chosen);
        if (result != IDOK || !packs)
            return FALSE;
        return AddStrategyPacks(packs.get(), FALSE, TRUE);
    }
    if (card->m_nType == 1) {
        std::pair<int, int> target(-1, -1);
        face->GetViewTarget(target, 3);
        // The pair starts at -1, so a target that was not filled in stops here, before the wizard
        // opens.
        if (target.second < 0)
            return FALSE;
        rule->RunWizard(this, GetOwner(), target.second);
        if (!rule->Build(0))
            return FALSE;
        CStrategyPackVector packs;
        // The list gets a new pack built from the rule's one, so the rule's own pack is not put
        // into it.
        packs.Add(new CStrategyPack(rule->GetPack()));
        return AddStrategyPacks(&packs, FALSE, TRUE);
    }
    return FALSE;
}

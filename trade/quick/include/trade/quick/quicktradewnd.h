#pragma once
// The quick-trade window: one symbol on a price ladder on which a click
// places or cancels an order, under a bar that gives the account, symbol and
// quantity. It keeps the customer's orders of the symbol (queried from the
// active trading service), files them by price and side for the ladder, and
// sends new orders and cancels through CDealMgr::SendOrder.
#include "common/base/qvagent.h"
#include "trade/quick/qtinfownd.h"
#include "trade/quick/qtladderwnd.h"
#include "trade/quick/qtmodedata.h"

#include "qvtrade/dealmgr.h"
#include "qvtrade/order.h"
#include "qvtrade/quickbar.h"
#include "win32/afxwin.h"
#include "win32/ctrl.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CStockkeyPoolMgr;
class ITSRequest;

// Messages of the quick-trade window.
inline constexpr UINT WM_QT_REQUEST_DONE = 0x539;   // lParam 0 stock orders, 1 futures and options, 2 positions
inline constexpr UINT WM_QT_REQUEST_READ = 0x590;   // the window's deferred reading of an answer
inline constexpr UINT WM_QT_SETTINGS_CHANGED = 0x5D6;  // to the frame manager: wParam dialog, lParam record

// The trade notification record relayed with 0x496 (at most 384 bytes).
struct QTTradeNotifyRecord {
    char tsid[32];
    char account[32];
    int accountKind;    // 1 stock, 2 futures and options
    int reserved;
    int value;          // kind 0: a status code; kind 1: a two-digit code text;
                        // several orders: the entry count
    int entries[6];     // several orders: the value of each entry
    char orderIds[6][32];
    char tail[384 - 100 - 6 * 32];
};
static_assert(sizeof(QTTradeNotifyRecord) == 384);

// What a trade notification asks of a window following one account: 0
// nothing, 1 query again, 2 orders changed, 3 an order was filled. A record
// of filter type 1 naming an account matches only when `mask` shares a bit
// with the flags the active service's configuration holds for the record's
// account kind and two-digit code (GetServiceCodeFlags).
int MatchTradeNotify(int type, const void* record, int mask, const char* tsid, const char* account,
                     int accountKind);
// The same with the code flags read through `codeFlags` (account kind, code
// text, length).
int MatchTradeNotify(int type, const void* record, int mask, const char* tsid, const char* account,
                     int accountKind, DWORD (*codeFlags)(int, const char*, int));

// The bar of the quick-trade window: it hosts the trade library's order
// panels, one per deal kind (stock, futures, options), one shown at a time,
// and completes the orders the window sends with the shown panel's inputs.
class CQuickBarWnd3 : public CWnd {
    DECLARE_DYNAMIC(CQuickBarWnd3)
public:
    static constexpr UINT kFirstBarCmd = 30330;   // 30330 + slot selects a panel
    static constexpr int kSlots = 4;

    CQuickBarWnd3();
    ~CQuickBarWnd3() override;
    virtual BOOL Create(CWnd* pParent, UINT nID);

    void SetOwner(IQuickTradeContext* pOwner) { m_pOwner = pOwner; }
    void SetSettings(QTModeData* pSettings) { m_pSettings = pSettings; }
    // Shows the panel of a slot (command id 30330-30333), made on first use.
    void SelectBar(UINT id);
    // Completes an order with the shown panel's inputs; FALSE when one of
    // them is missing or wrong, or there is no panel.
    BOOL FillOrder(COrder& order);
    BOOL GetAccount(AccInfo& account) const;
    // Shows a symbol of a deal kind (0 stock, 1 futures, 2 options) in the
    // panel of that kind. Other kinds do nothing.
    void ShowSymbol(int deal, const CString& symbol);
    // The shown panel's check of a typed symbol (may rewrite both).
    BOOL ResolveSymbol(CString& symbol, int& deal) const;
    void ClearBar();
    int SetVolArray(const CUIntArray& presets);
    virtual int SelectQuantityPreset(int digit);
    void NotifyBars(const void* login, int flag);
    void Relayout();
    void RestoreLastStock();
    void SaveLastStock();
    int GetReportWidth() const;

    // The shown panel (null when its slot has none) and its slot.
    CQuickBarBase3* GetCurrentBar() const;
    CQuickBarBase3* GetBarOfSlot(int slot) const;
    int GetCurrentSlot() const { return m_nCurSlot; }
    // The deal kind of the shown panel (99 without one).
    int GetDeal() const;
    // The shown panel's quantity (lots for stocks, contracts otherwise; 0 none).
    long long GetQuantity() const;
    void SetQuantity(long long qty);

    // Commands 30330-30333: all four enabled, the current slot's checked.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // 0x5CC with wParam kQueryRequest asks for the query window of lParam's
    // kind (0 holdings, 1 or 2 open interest) for the shown panel's account;
    // the bar's right-click menu offers the one of the shown panel's kind.
    static constexpr WPARAM kQueryRequest = 5;
    // Opens that window modally; FALSE (nothing opened) for another kind or
    // when the panel has no account that the trading service lists.
    BOOL OpenQuery(int kind);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FreeSlots();
    LRESULT OnPanelRequest(UINT message, WPARAM wParam, LPARAM lParam);
    void OnBarContextMenu(CPoint screen);
    // Commands 30330-30333: another slot's panel is shown.
    void OnSelectBarCommand(UINT id);

    std::vector<QTBarCtx3*> m_slots;   // owned records; their panels owned too
    IQuickTradeContext* m_pOwner = nullptr;
    int m_nCurSlot = 0;
    CUIntArray m_presets;
    QTModeData* m_pSettings = nullptr;
};

class CQuickTradeWnd3 : public CWnd, public IQuickTradeContext {
public:
    static constexpr UINT kLadderId = 6632, kBarId = 6633, kInfoId = 1, kCmdSettings = 1101;
    enum : UINT { kTimerOrderTimeout = 1, kTimerPosTimeout = 2, kTimerOrderQuery = 3, kTimerPosQuery = 4 };

    CQuickTradeWnd3();
    ~CQuickTradeWnd3() override;
    BOOL Create(CWnd* pParent, UINT nID, const RECT& rect);

    // ---- Host operations
    void LoadSettings(const QTModeData* settings);
    void MergeSettings(const QTModeData* settings);
    void SetConnectionState(const void* login, int connected);
    void SaveLastStock();
    void CentreLadder();
    int GetReportWidth() const;
    void UpdateCaptionMark(int flag);
    virtual int ClearSymbol(int flag);

    // ---- IQuickTradeContext
    int CancelSide(char side) override;
    int CancelAtPrice(int nPrice, char side) override;
    int SendOrders(char side, int priceKind, const std::vector<int>& prices) override;
    int SendOrder(char side, int priceKind, int nPrice) override;
    int RefreshOrders(int flag) override;
    QTModeData* GetSettings() override { return m_pSettings.get(); }
    int ApplySettings(const QTModeData* settings, int notify) override;
    int SetSymbol(const CString& symbol, int deal, int clear) override;
    int TrimFinishedOrders() override;
    int ResetQueries() override;
    int ToggleInfoPanel(int flag) override;
    int SelectQuantityPreset(int digit) override;
    int FocusLadderIfHotKeys() override;
    int FocusLadder(int flag) override;
    int HandleKey(int vk) override;

    // ---- State the dialog and tests read
    CQTLadderWnd3* GetLadder() const { return m_pLadder.get(); }
    CQuickBarWnd3* GetBar() const { return m_pBar.get(); }
    CQuickTradeInfoWnd3* GetInfoPanel() const { return m_pInfo.get(); }
    // The window's agent of a kind (CTradeAgent, COrderAgent, CSymbolAgent);
    // null before the window is created and once it is destroyed.
    CQvAgent* GetAgent(int kind) { return m_agents.Find(kind); }
    int GetPositionCount() const { return static_cast<int>(m_positions.size()); }
    // The panel's positions of one record of the positions answer: a record
    // of the window's contract, its part held in two-leg positions apart
    // (VT_FLAG_POS_*), or the legs of a two-leg record that are the
    // window's contract; none for other contracts.
    std::vector<COrder> SymbolPositions(const COrder& record) const;
    // The settings sheet (WM_COMMAND 1101): its result, -1 when it did not open.
    int OnSettingsCommand();
    const CString& GetSymbol() const { return m_strSymbol; }
    int GetDeal() const { return m_nDeal; }
    // Orders filed under a price-side key ("612.0000-66").
    int GetFiledCount(const CString& priceSideKey) const;
    int GetFiledTotal() const;
    // A query waits to start or for its answer.
    BOOL IsQueryRunning() const { return m_nQueued != 0 || m_nAwaiting != 0; }
    // The price-side key of a price and a side.
    static CString PriceSideKey(const VTPrice& price, char side);

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    using Level = std::map<std::string, std::unique_ptr<COrder>>;
    struct Filed {
        std::unique_ptr<COrder> order;
        int sequence;  // position in the day's book
    };

    void RequestQueries();
    void RunOrderQuery();
    void RunPositionQuery();
    BOOL AccountPart(ITSObject* object, VTP_ACCOUNT_INFO& info) const;
    BOOL StartRequest(ITSRequest* request, ITSObject* object, LPARAM kind);
    void OnRequestDone(LPARAM kind);
    void OnRequestRead(LPARAM kind);
    void OnOrderAnswer(ITSResult* result, int kind);
    // FALSE when the answer holds no readable positions (nothing changes then).
    BOOL OnPositionAnswer(ITSResult* result);
    void FileOrders(std::vector<Filed>& orders);
    void Stamp(COrder& order) const;
    void OnTradeNotify(int type, const void* record);
    // The orders a notification names, looked up one by one and merged into
    // their price levels; a failed look-up reads the day's orders again.
    void QueryMultiOrders(int accountKind, const void* record);
    void QueryOneOrder(int accountKind, const void* record);
    // Merges one looked-up order: FALSE when the record is not an order.
    // `filled` is set for a futures or options order with fills.
    BOOL UpdateOneOrder(int accountKind, const RAZRecord* record, int action, int& filled);
    // Files one order in its level (replacing its earlier self) and has the
    // ladder redraw the level.
    void FileOne(std::unique_ptr<COrder> order);
    void RedrawLevel(const std::string& priceSideKey, const VTPrice& price, char side);
    void RequeryOrders();
    // The order is of the window's symbol: the same quote id, or the month a
    // continuous futures symbol is traded as.
    BOOL IsOfSymbol(const COrder& order) const;
    void OnOrderResult(const VTOrderResult* result);
    int SendNew(std::vector<std::unique_ptr<COrder>>& orders);
    int SendCancels(const std::vector<COrder*>& orders);
    int ScaledDecimals() const;
    // The service's trading date of a trade type's market; today without one.
    int TradeDate(int tt) const;
    void Layout(int cx, int cy);
    // The panel's order summary of every filed order.
    void UpdatePanelOrders();
    void UpdatePanelPositions();
    // Reads the open positions of the symbol at once; FALSE when that fails.
    BOOL QueryPositionsNow();
    void EmptyOrders();

    CQvAgentMap m_agents;
    std::unique_ptr<CQTLadderWnd3> m_pLadder;
    std::unique_ptr<CQuickTradeInfoWnd3> m_pInfo;
    std::unique_ptr<CQuickBarWnd3> m_pBar;
    CString m_strSymbol;
    int m_nDeal = 0;
    std::unique_ptr<CStockkeyPoolMgr> m_pPool;
    std::unique_ptr<QTModeData> m_pSettings;
    ITSRequest* m_pOrderRequest = nullptr;
    ITSRequest* m_pPosRequest = nullptr;
    int m_nOrderKind = 0;  // 0 stock, 1 futures and options: the kind of the pending order query
    std::vector<std::unique_ptr<COrder>> m_positions;
    std::map<std::string, Level> m_orders;  // price-side key -> order key -> order
    int m_bTrimRequest = 0;
    int m_bOrderFirst = 1;
    int m_bPosFirst = 1;
    int m_nTrimMark = 0;
    int m_nQueued = 0;    // bits: 1 order query, 2 position query waiting for their timers
    int m_nAwaiting = 0;  // bits: 1 order answer, 2 position answer on its way
};

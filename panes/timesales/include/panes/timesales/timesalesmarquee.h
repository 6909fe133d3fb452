#pragma once
// The ticker of the time-and-sales pane: each item shows the latest trade of
// one symbol of the pane's list (name, time, price, change with its
// triangle). The pane hands every trade to the window's store, which keeps
// at most ten rows (one per symbol: the pane removes a symbol's row before
// adding its new trade); the ticker takes them newest first and repeats the
// recent ones when nothing new arrives. With no trade at all it shows a
// status item: the date and time after a login, else a "not connected" text.
#include "panes/shared/marqueewnd.h"

#include <deque>

class CStockKey;
class CStockList;
class CStockkeyPoolMgr;
class RAZModeData;
struct RAZTradeData;

struct RAZTradeRow {
    int symbolIndex = 0;
    CString text;  // always empty
    CString timeText;
    CString name;
    CString priceText;
    CString changeText;
    int price = 0;
    int change = 0;
    int limitUp = 0;
    int limitDown = 0;
    int symbolType = 0;
    CString symbolId;
};

class RAZMarqueeItem : public CMarqueeItem {
public:
    void Draw(CDC* dc, CColorSet* scheme, RECT clip, int x, int y, int hoverPart, CFont* font0,
              CFont* font1) override;
    void Measure(CDC* dc, CFontRef* font0, CFontRef* font1) override;
    int HitTest(int x, int y) override;
    int GetWidth() override;
    RECT GetPartRect(int part) override;
    int GetTextWidth() override;
    // The name and the price, for any part.
    CString GetToolTipText(int part) const override;
    void CopyFrom(const CMarqueeItem& other) override;

    // Takes a trade row (row index = its symbol index).
    void SetRow(const RAZTradeRow& row);
    // A status item (row index -1): a time text and a name only.
    void SetStatus(const CString& time, const CString& name);
    void SetName(const CString& name) { m_text = name; }
    void SetTime(const CString& time) { m_timeText = time; }
    void SetPriceText(const CString& text) { m_priceText = text; }
    void SetPrice(int price) { m_price = price; }
    void SetChangeText(const CString& text) { m_changeText = text; }
    void SetChange(int change) { m_change = change; }
    void SetLimitUp(int price) { m_limitUp = price; }
    void SetLimitDown(int price) { m_limitDown = price; }
    void SetSymbolType(int type) { m_symbolType = type; }
    void SetSymbolId(const CString& id) { m_symbolId = id; }
    void SetRowIndex(int index) { m_rowIndex = index; }
    const CString& GetSymbolId() const { return m_symbolId; }
    int GetRowIndex() const { return m_rowIndex; }
    const CString& GetPriceText() const { return m_priceText; }
    // 1 plain, 2 up, 3 down, 4 at limit up, 5 at limit down.
    int GetColourState() const;

    RECT m_priceRect{0, 0, 0, 0};
    RECT m_changeRect{0, 0, 0, 0};
    RECT m_timeRect{0, 0, 0, 0};

private:
    int ItemHeight() const;
    CString m_priceText;
    CString m_changeText;
    CString m_timeText;
    int m_limitUp = 0;
    int m_limitDown = 0;
    int m_change = 0;
    int m_price = 0;
    int m_symbolType = 0;
    CString m_symbolId;
    int m_rowIndex = -1;
};

class RAZTradeStore {
public:
    // Adds the trade's row at the head of both lists (each dropping its
    // tail at the limit). Nothing for a symbol not in the list or the pool.
    void AddTrade(int symbolIndex, const RAZTradeData& trade);
    void RemoveSymbol(int symbolIndex);
    BOOL PopNewest(RAZTradeRow& row);
    // Appends copies of up to n rows of `source`, from its head, at the tail
    // of `destination`; TRUE when n rows were copied.
    static BOOL TopUp(std::deque<RAZTradeRow>& destination, const std::deque<RAZTradeRow>& source, int n);
    // Fills the items from the queued rows (topped up from the recent ones);
    // 1 when at least one item was filled.
    int FillItems(const CMarqueeItemArray& items);
    int FillStatusItems(const CMarqueeItemArray& items);
    BOOL FormatRow(RAZTradeRow& row, const RAZTradeData& trade) const;
    CStockKey* GetStockKey(int symbolIndex) const;
    void Clear() { m_queue.clear(); }
    void ClearRecent() { m_recent.clear(); }
    void SetLimit(int limit) { m_limit = limit; }
    int GetLimit() const { return m_limit; }
    void SetStockList(CStockList* list) { m_list = list; }
    void SetKeyPool(CStockkeyPoolMgr* pool) { m_pool = pool; }
    int GetQueueCount() const { return static_cast<int>(m_queue.size()); }
    int GetRecentCount() const { return static_cast<int>(m_recent.size()); }

private:
    std::deque<RAZTradeRow> m_queue;   // newest first
    std::deque<RAZTradeRow> m_recent;  // newest first
    int m_limit = 10;
    CStockList* m_list = nullptr;
    CStockkeyPoolMgr* m_pool = nullptr;
};

class RAZMarqueeWnd : public CMarqueeWnd {
public:
    void SetStockList(CStockList* list);
    void SetKeyPool(CStockkeyPoolMgr* pool);
    void SetModeData(RAZModeData* data) { m_settings = data; }
    void OnTrade(int symbolIndex, const RAZTradeData& trade);
    void RemoveSymbol(int symbolIndex);
    void SetRowLimit(int n);
    // Empties the store and the items; the next step loads again and the
    // new items enter at the right edge.
    void Reset();
    // Empties everything and loads again on the next step.
    void Restart();
    void RemeasureAll();
    void SetSpeed(int index) { m_speed.SetSpeed(index); }
    // The speed setting of the pane's settings ("MarqueeData").
    void SetMarqueeData(const CMarqueeData& data) { m_speed = data; }
    RAZTradeStore& GetStore() { return m_store; }

protected:
    CMarqueeItem* NewItem() override { return new RAZMarqueeItem; }
    int LoadItems(CMarqueeItemArray& items) override;
    void AppendItems(CMarqueeItemArray& items) override;
    CFont* GetItemFont(int kind) override;
    CFontRef* GetItemFontRef(int kind) override;
    void EraseBackground(CDC* dc) override;

    // The pane's menu where no trade is hit.
    void OnEmptyContextMenu(CWnd* parent, int screenX, int screenY) override;

    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    // On a trade's name: the trade's symbol menu; elsewhere the pane's menu.
    void OnContextMenu(CWnd* wnd, CPoint point);
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    RAZModeData* Settings() const;
    // Fills one new item; null when none can be made.
    RAZMarqueeItem* MakeItem();
    void NotifySymbolAt(CPoint point, int clickKind);

    CStockList* m_list = nullptr;
    CStockkeyPoolMgr* m_pool = nullptr;
    RAZModeData* m_settings = nullptr;
    BOOL m_guard = FALSE;
    RAZTradeStore m_store;
};

#pragma once
// CBarPaneWnd: the index bar pane (mode 2).
//
// A column of rows, one for each chosen item. An item is one statistic read
// from the ticks of one of six index symbols (the weighted, OTC, electronics,
// finance, Taiwan 50 and emerging-market indexes), drawn as two stacked
// horizontal bars split in proportion to two or five values: the state now
// (two thirds of the height) and a comparison about fifteen minutes earlier.
// The pane subscribes the index symbols in its own pool, asks for the tick
// kinds its items read, and repaints only the bars of the symbol and tick
// kind that changed. Its settings are a CBarModeData: the title switch, the
// items offered (BarID, in drawing order) and those chosen (Select).
#include "pages/view/panewnd.h"
#include "qvstock/stockkey.h"

#include <string>
#include <vector>

class CBarModeData;
class CFontRef;

// The bar area and tip of one drawn item.
struct BarItemRecord {
    RECT rect{0, 0, 0, 0};
    char tip[520] = {};
};

class CBarPaneWnd : public CPaneWnd {
    DECLARE_DYNCREATE(CBarPaneWnd)
public:
    static constexpr UINT kMenu = 8301;
    static constexpr UINT kCmdToggleTitle = 7502;
    static constexpr UINT kCmdFirstItem = 8212;
    static constexpr UINT kCmdLastItem = 8272;
    static constexpr UINT kStrItemsPopup = 40157;
    static constexpr int kSymbolCount = 6;
    static const char* const kIndexSymbols[kSymbolCount];
    enum Layout { kSideBySide = 0, kStacked = 1 };

    CBarPaneWnd();
    ~CBarPaneWnd() override;

    // ---- the item catalogue ----
    static int GetItemSymbolIndex(UINT id);
    static UINT GetItemLabelID(UINT id);
    // 1..13, 0 for an id outside the catalogue.
    static int GetItemFamily(UINT id);
    // The tick kind an item reads; -1 outside the catalogue.
    static int GetItemTickKind(UINT id);

    // ---- values read from a key's ticks ----
    // From tick i down to 1, the first timed tick at least `minutes` whole
    // minutes before tick i; 0 when none (or without a key, or i <= 0).
    static int FindTickMinutesBefore(CStockKey* key, int i, int kind, int minutes);
    // The first timed tick from 0 to i with a non-empty text in one of the
    // fields; i + 1 when none; 0 without a key or for i <= 0.
    static int FindFirstDataTick(CStockKey* key, int i, int kind, const std::vector<int>& fields);
    // Volumes of trades above and below the trade before, over ticks from..to.
    static void SumTradeVolumes(int from, int to, CStockKey* key, UINT* up, UINT* down);
    // Shares of each part in hundredths of a percent (two or five parts).
    static void ComputeShares(int parts, const UINT values[5], int shares[5]);

    // ---- CPaneWnd ----
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void InitialUpdate() override;
    void OnDraw(CDC* pDC);
    void Print(CDC* pDC, CPoint offset);
    void DrawToDC(CDC* pDC);
    void DrawContent(CDC* pDC, int scale) override;
    // Painting held back by the page resumes: one repaint when updates came.
    void HoldRepaint(BOOL hold) override;
    // The pane's tab hidden (the pool emptied) or shown (Reload).
    void SetSubscribed(BOOL subscribed) override;
    void OnFontChanged() override;

    CBarModeData* GetBarModeData() const;
    CStockkeyPoolMgr& GetPool() { return m_pool; }
    const std::vector<BarItemRecord>& GetItemRecords() const { return m_records; }
    int GetItemCount() const { return m_itemCount; }
    int GetLayout() const { return m_layout; }

    // Reload: records freed, symbols subscribed, records made, ticks asked, repaint.
    void Reload();
    // The context menu as it is shown (the caller owns it); null without settings.
    CMenu* BuildContextMenu(CMenu& holder);

    // ---- layout and painting of one item (used by the painters) ----
    int MeasureLabels(CDC* dc, int clientWidth);
    CRect GetRowRect(int labelWidth, int h, int layout, int clientRight) const;
    // glyph: the size of "國" in the text font.
    CRect GetBarRect(const CRect& title, int layout, int clientWidth, CSize glyph) const;
    void DrawItemTitle(CDC* dc, const CRect& r, const CString& label, int symbolIndex);

    // The painter of the item's family draws its row (nothing for an id
    // outside the catalogue).
    void DrawItem(CDC* dc, const CRect& client, const CString& label, UINT id);
    void DrawKind4Item(CDC* dc, const CRect& client, const CString& label, int symbolIndex);
    void DrawKind5Item(CDC* dc, const CRect& client, const CString& label, int symbolIndex);
    void DrawKind2Item(CDC* dc, const CRect& client, const CString& label, int symbolIndex);
    void DrawKind2RatioItem(CDC* dc, const CRect& client, const CString& label, UINT itemId);
    void DrawFieldPairItem(CDC* dc, const CRect& client, const CString& label, int symbolIndex, int kind,
                           int firstField, int secondField);
    void DrawKind6Item(CDC* dc, const CRect& client, const CString& label, int symbolIndex);
    void DrawKind7Item(CDC* dc, const CRect& client, const CString& label, int symbolIndex);
    void DrawTradeDirectionItem(CDC* dc, const CRect& client, const CString& label, int symbolIndex);

    int GetTickValue(int kind, int field, int tick, int symbolIndex);
    int GetTickDelta(int kind, int field, int symbolIndex, int c, int d);
    double GetRatioValue(BOOL current, int a, int b, int symbolIndex, UINT itemId, int field);

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    BOOL OnEraseBkgnd(CDC* pDC);
    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);
    void OnPaint();
    void OnContextMenu(CWnd* pWnd, CPoint point);
    BOOL OnNeedToolTipText(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    void OnToggleTitle();
    void OnUpdateToggleTitle(CCmdUI* pCmdUI);
    void OnSettings();
    void OnFontCommand(UINT id);
    void OnToggleItem(UINT id);
    LRESULT OnQuoteNotify(WPARAM kind, LPARAM data);
    LRESULT OnRepaintAll(WPARAM, LPARAM);
    LRESULT OnReloadData(WPARAM, LPARAM);
    void OnResetFontsCmd();
    DECLARE_MESSAGE_MAP()

public:
    // The settings sheet's result applied: the record takes the copy, then Reload.
    BOOL ApplySettings(const CBarModeData& edited);

private:
    struct Family;
    void FillBackground(CDC* dc, const CRect& r);
    void DrawItems(CDC* dc);
    void FreeItemRecords();
    void SubscribeSymbols();
    void AllocItemRecords();
    void RequestTicks();
    void InvalidateItems(int symbolIndex, int tickKind);
    CStockKey* KeyOf(int symbolIndex) const;
    void DrawFamily(CDC* dc, const CRect& client, const CString& label, int symbolIndex, UINT itemId, int family);
    // The two bars of the drawn item (record number = drawn count).
    void DrawRatioBars(const CString& timeText, CDC* dc, const CString& left, const CString& right,
                       const UINT current[5], const UINT compare[5], int order, CFontRef* font, CRect r, int parts,
                       UINT itemId, const CString& label);

    int m_drawn = 0;
    int m_itemCount = 0;
    CStockkeyPoolMgr m_pool;
    std::vector<BarItemRecord> m_records;
    std::string m_tipA;
    std::u16string m_tipW;
    int m_layout = kSideBySide;
    BOOL m_poolReady = FALSE;
};

#pragma once
// The Hong Kong page's bid/ask children (CHKPageWnd kinds 5 and 8).
//
// CTickBATableHKDataWnd: their base. It holds the broker queue of the page's
// Hong Kong stock (CHKBrokerQueue), reloads it when the symbol changes or a
// quote notification concerns the symbol, and keeps per side the display
// list (broker numbers and level separators) with the brokers' names.
//
// CTickBidAskWnd (kind 5): the five best levels in two columns, bid left and
// ask right, under the side labels and the best prices: each level's volume
// and, in parentheses, its count from the queue. A flat scroll bar (9686)
// scrolls the levels when fewer than five rows fit.
//
// CTickHKBrokerWnd (kind 8): the broker queue in two columns under the side
// labels, in grid mode (numbers only, up to four sub-columns of up to ten
// rows a side, a tip with the firm's name) or list mode (one broker a row
// with its name; the default). The icon button (8998) at the top right opens
// menu 8900 with the two modes (8901, 8902); a flat scroll bar (9683)
// scrolls long queues. The mode is not saved.
#include "panes/tick/hk/hkbrokerqueue.h"
#include "panes/tick/pane/ticknotoolchild.h"

#include <memory>
#include <string>
#include <vector>

class CFlatScrollbar;
class CImageList;
class CQVIconButton;
class CToolTipCtrl;

class CTickBATableHKDataWnd : public CTickNoToolChildWnd {
    DECLARE_DYNCREATE(CTickBATableHKDataWnd)
public:
    // The quote library's tick kind of the broker queue.
    static constexpr int kQueueKind = 9;

    CTickBATableHKDataWnd();
    ~CTickBATableHKDataWnd() override;

    CStockKey* GetStockKey() override;
    BOOL IsParentReady() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnFontChanged() override;
    void OnColorChanged() override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void DrawToDC(CDC* pDC, int scale) override;

    // 0 without a key or for a symbol that is no Hong Kong stock; else the
    // queue reloaded and 1.
    BOOL ReloadIfHKStock();
    // TRUE when the queue was decoded.
    BOOL ReloadQueue();
    void ResetLists();

    const CHKBrokerQueue& GetQueue() const { return m_queue; }
    int GetLevelBrokerCount(int level, int side) const { return m_queue.GetLevelBrokerCount(level, side); }
    int GetLevelPriceText(int level, int side, CString& text);
    int GetLevelValueText(int level, int side, CString& text) const {
        return m_queue.GetLevelValueText(level, side, text);
    }
    int GetLevelCount(int level, int side) const { return m_queue.GetLevelCount(level, side); }
    const std::vector<CString>& GetTexts(int side) const { return side == 0 ? m_bidTexts : m_askTexts; }
    const std::vector<CString>& GetNames(int side) const { return side == 0 ? m_bidNames : m_askNames; }
    const std::vector<int>& GetLevelSizes(int side) const { return side == 0 ? m_bidSizes : m_askSizes; }
    const std::vector<int>& GetMaxLevelSizes() const { return m_maxSizes; }
    BOOL IsDataChanged() const { return m_dataChanged; }

    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);

protected:
    // dataChanged set and the whole window invalidated.
    void MarkChanged();
    // Prints a control of this window into a DC that pictures the window
    // `scale` times: the control's client position is scaled, its size not.
    void PrintScrollBarScaled(CDC* pDC, CFlatScrollbar* bar, int scale);
    static bool IsHongKongStock(CStockKey* key);

    CHKBrokerQueue m_queue;
    std::vector<int> m_bidSizes;
    std::vector<int> m_askSizes;
    std::vector<int> m_maxSizes;
    const CArray<CStringArray>* m_brokerTable = nullptr;
    std::vector<CString> m_bidTexts, m_askTexts;
    std::vector<CString> m_bidNames, m_askNames;
    BOOL m_dataChanged = FALSE;

    DECLARE_MESSAGE_MAP()
};

class CTickBidAskWnd : public CTickBATableHKDataWnd {
    DECLARE_DYNCREATE(CTickBidAskWnd)
public:
    static constexpr int kLevels = 5;
    static constexpr UINT kScrollId = 9686;
    static constexpr UINT kStrBid = 42153;
    static constexpr UINT kStrAsk = 42154;

    CTickBidAskWnd();
    ~CTickBidAskWnd() override;

    void OnDraw(CDC* pDC) override;
    void OnColorChanged() override;
    void DrawToDC(CDC* pDC, int scale) override;

    // The first level shown after a scroll code with `visible` rows; -1
    // when the result is below 0 (the first row then becomes 0 without a
    // bar move), 5 or more when it is ignored.
    static int ScrollResult(int first, int visible, UINT code, int thumb);
    // "(" and "%3d)" of a count.
    static CString CountText(int count);

    int GetFirstRow() const { return m_firstRow; }
    int GetVisibleRows() const { return m_visibleRows; }
    BOOL NeedsScrollBar();
    CFlatScrollbar* GetScrollBar() const { return m_scroll.get(); }
    const CRect& GetBidRow(int r) const { return m_bidRows[r]; }
    const CRect& GetAskRow(int r) const { return m_askRows[r]; }
    const CRect& GetBidPriceCell() const { return m_bidPrice; }
    const CRect& GetAskPriceCell() const { return m_askPrice; }
    // The volume text of a level of a side, as the rows show it.
    CString VolumeText(int level, int side);

    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void LayoutHeader(CDC* pDC);
    void CountVisibleRows(CDC* pDC);
    void LayoutRows(CDC* pDC);
    void UpdateScrollBar();
    void DrawHeader(CDC* pDC);
    void DrawRows(CDC* pDC);
    void DrawTable(CDC* pDC);
    int MeasureVolumeColumn(CDC* pDC, int side);
    CString FitText(CDC* pDC, const CString& text, const CRect& rect, bool digits);
    void DrawCell(CDC* pDC, const CString& text, const CRect& rect, COLORREF text_, COLORREF fill, int format);

    CRect m_bidRows[kLevels];
    CRect m_askRows[kLevels];
    CRect m_bidLabel, m_askLabel, m_bidPrice, m_askPrice;
    std::unique_ptr<CFlatScrollbar> m_scroll;
    int m_firstRow = 0;
    int m_visibleRows = 0;
};

// A tip entry of the broker window's grid: the cell, a running id over both
// sides, the side (0 bid, 1 ask), the broker number and its firm's name (at
// most 259 characters).
struct CHKBrokerTip {
    CRect rect;
    int id = 0;
    int side = 0;
    int broker = 0;
    CString name;
};

class CTickHKBrokerWnd : public CTickBATableHKDataWnd {
    DECLARE_DYNCREATE(CTickHKBrokerWnd)
public:
    static constexpr int kRows = 10;
    static constexpr int kColumns = 4;
    static constexpr UINT kScrollId = 9683;
    static constexpr UINT kButtonId = 8998;
    static constexpr UINT kMenu = 8900;
    static constexpr UINT kCmdGrid = 8901;
    static constexpr UINT kCmdList = 8902;
    static constexpr UINT kButtonBitmap = 9564;
    static constexpr UINT kStrBid = 42155;
    static constexpr UINT kStrAsk = 42156;
    static constexpr int kModeGrid = 1;
    static constexpr int kModeList = 2;

    static constexpr UINT kButtonActiveBitmap = 9565;
    using Tip = CHKBrokerTip;

    CTickHKBrokerWnd();
    ~CTickHKBrokerWnd() override;

    BOOL IsParentReady() override;
    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnFontChanged() override;
    void OnColorChanged() override;
    void OnDataReload() override;
    void DrawToDC(CDC* pDC, int scale) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

    // The rows that fit for line heights h (digits) and t (text) over a
    // client from `top` to `bottom`, and the gap added to every row.
    static void CountRowsFor(int top, int bottom, int h, int t, int& rows, int& gap);
    // The scroll length of n slots over rows x columns (grid mode: each
    // sub-column's length when the list is spread over the columns).
    static int ScrollLengthFor(int n, int rows, int columns, int mode);
    // Whether a tip shows for a side's text (no tips for separators).
    static BOOL IsTipShown(int side, const CString& text);

    int GetMode() const { return m_mode; }
    int GetRows() const { return m_rows; }
    int GetColumns() const { return m_columns; }
    int GetFirstItem() const { return m_firstItem; }
    BOOL NeedsScrollBar();
    int GetScrollLength();
    CFlatScrollbar* GetScrollBar() const { return m_scroll.get(); }
    const CRect& GetCell(int side, int row, int column) const {
        return side == 0 ? m_bidCells[row][column] : m_askCells[row][column];
    }
    const std::vector<Tip>& GetTips() const { return m_tips; }
    const CRect& GetButtonRect() const { return m_buttonRect; }
    // The tip text of an entry, as the tip request answers it; FALSE when
    // no tip shows.
    BOOL GetTipText(int id, CString& text) const;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnModeButton();
    void OnModeCommand(UINT id);
    void OnUpdateModeCommand(CCmdUI* pCmdUI);
    BOOL OnNeedToolTipText(UINT id, NMHDR* pNMHDR, LRESULT* pResult);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void LayoutHeader(CDC* pDC);
    void CountRows(CDC* pDC);
    void CountColumns(CDC* pDC);
    void LayoutGridCells(CDC* pDC);
    void LayoutListCells(CDC* pDC);
    void Relayout();
    void UpdateScrollBar();
    void PlaceControls();
    void PlaceMenuButton();
    void DrawHeader(CDC* pDC);
    void DrawGrid(CDC* pDC);
    void DrawList(CDC* pDC);
    void DrawAll(CDC* pDC);
    void DrawCell(CDC* pDC, const CString& text, const CRect& rect, COLORREF colour, int format);
    int FindCellAt(CPoint point) const;
    int DigitLine(CDC* pDC);
    int TextLine(CDC* pDC);

    CRect m_bidCells[kRows][kColumns];
    CRect m_askCells[kRows][kColumns];
    CRect m_bidLabel, m_askLabel;
    int m_rows = 0;
    int m_columns = 0;
    int m_rowGap = 0;
    std::unique_ptr<CFlatScrollbar> m_scroll;
    int m_firstItem = 0;
    std::vector<Tip> m_tips;
    std::unique_ptr<CQVIconButton> m_button;
    // The button's two pictures (normal, under the mouse) and their icons.
    std::unique_ptr<CImageList> m_images[2];
    HICON m_icons[2] = {nullptr, nullptr};
    // The window's own tip control, raised when a tip text is given.
    std::unique_ptr<CToolTipCtrl> m_toolTip;
    CRect m_buttonRect;
    int m_mode = kModeList;
    std::string m_tipA;
    std::u16string m_tipW;
};

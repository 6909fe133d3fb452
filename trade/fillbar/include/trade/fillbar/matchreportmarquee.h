#pragma once
// The scrolling strip of the fill-report pane (mode 14): a ticker whose items
// each show one report of the customer's accounts in one line (time,
// account, symbol name, side, report kind, price, quantity, note). The
// reports come from the row feed embedded in the window (the 10 latest and
// those not shown yet), which the pane feeds from the message service; the
// tape takes one report at a time as it advances, newest first, and repeats
// the latest ones when no new ones arrive. With no report at all it shows
// the feed's placeholder (string 47461) again and again.
//
// Clicks change nothing; a right click anywhere gives the pane's menu; a
// pointer resting on a symbol name shows the symbol's id as a tip.
#include "panes/shared/marqueewnd.h"
#include "trade/fillbar/matchreportrow.h"

#include <string>

class CMatchReportModeData;

class CMatchReportMarqueeItem : public CMarqueeItem {
public:
    // Parts: 1 the symbol name.
    void Draw(CDC* dc, CColorSet* scheme, RECT clip, int x, int y, int hoverPart, CFont* font0,
              CFont* font1) override;
    // Nothing unless the dc and both fonts are given.
    void Measure(CDC* dc, CFontRef* font0, CFontRef* font1) override;
    int HitTest(int x, int y) override;
    // The note's right edge; 20 x the item height for an item never measured.
    int GetWidth() override;
    RECT GetPartRect(int part) override;
    int GetTextWidth() override;
    void CopyFrom(const CMarqueeItem& other) override;

    void SetRecord(const CMatchReportRow& row) { m_fill = row; }
    const CMatchReportRow& GetRecord() const { return m_fill; }
    CString GetSymbolId() const { return m_fill.symbol; }
    // Part 1: the symbol id; other parts "No ToolTip".
    CString GetToolTipText(int part) const override;
    // The price column's text as measured: " *" follows a price that has a
    // quantity.
    BOOL HasPriceMark() const { return !m_fill.priceText.IsEmpty() && !m_fill.quantityText.IsEmpty(); }

    RECT m_noteRect{0, 0, 0, 0};
    RECT m_timeRect{0, 0, 0, 0};
    RECT m_accountRect{0, 0, 0, 0};
    RECT m_nameRect{0, 0, 0, 0};
    RECT m_sideRect{0, 0, 0, 0};
    RECT m_marketRect{0, 0, 0, 0};
    RECT m_priceRect{0, 0, 0, 0};
    RECT m_qtyRect{0, 0, 0, 0};

private:
    int Height() const;
    CMatchReportRow m_fill;
};

class CMatchReportMarqueeWnd : public CMarqueeWnd {
public:
    CMatchReportMarqueeWnd() = default;

    // The base's window and timer, with tips.
    BOOL Create(CWnd* parent, int id);
    // A class of its own: double clicks, no cursor (the tape sets it).
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // Empties the feed and the tape and repaints.
    void Reset();
    // Measures every item again (after a font change) and repaints.
    void RemeasureAll();
    // Speed 1, 2, 3 of the pane's settings: speed index 0, 3, 6 (others
    // change nothing).
    void ApplySpeed();
    // The new reports of a stream record go to the feed; the tape takes them
    // at its next refill point.
    void AddNotices(const CMatchReportMessage& message, IMatchReportSymbols* symbols);
    // The feed starts again from these rows.
    void LoadFills(const CMatchReportRowStore& rows);
    CMatchReportFillStore& GetStore() { return m_store; }
    // The item under a hit code, or null.
    CMatchReportMarqueeItem* ItemAt(int code) const;

protected:
    CMarqueeItem* NewItem() override { return new CMatchReportMarqueeItem; }
    int LoadItems(CMarqueeItemArray& items) override;
    void AppendItems(CMarqueeItemArray& items) override;
    void OnEmptyContextMenu(CWnd* parent, int screenX, int screenY) override;
    CFont* GetItemFont(int kind) override;
    CFontRef* GetItemFontRef(int kind) override;
    void EraseBackground(CDC* dc) override;

    void OnContextMenu(CWnd* wnd, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CMatchReportModeData* Settings() const;

    CMatchReportFillStore m_store;
};

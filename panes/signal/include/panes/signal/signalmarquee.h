#pragma once
// The scrolling view of the signal pane (Type 2, child 9181): a ticker tape
// whose items each show one signal message in one line: time, the stock's
// caption, price, change with its triangle, and the message. Messages come
// from the window's `CSignalMsgSource`, which the pane feeds with new signal
// ticks; with none waiting the tape shows the kept ones again, and with none
// at all a status line. A click on a caption links the page to the stock, a
// right click opens the pane's menu for it (elsewhere the pane menu).
#include "panes/shared/marqueewnd.h"
#include "panes/signal/signalmsg.h"

class CSignalModeData;
class CSignalPaneWnd;

class CSignalMarqueeItem : public CMarqueeItem, public CSignalMsgItem {
public:
    void Draw(CDC* dc, CColorSet* scheme, RECT clip, int x, int y, int hoverPart, CFont* font0,
              CFont* font1) override;
    // Lays the five parts out from x = 50, 5 pixels apart, all as tall as
    // the tallest; nothing without both fonts.
    void Measure(CDC* dc, CFontRef* font0, CFontRef* font1) override;
    // 1 on the caption, else 0.
    int HitTest(int x, int y) override;
    int GetWidth() override;
    RECT GetPartRect(int part) override;
    int GetTextWidth() override;
    // The caption on part 1.
    CString GetToolTipText(int part) const override;
    void CopyFrom(const CMarqueeItem& other) override;

    void SetRecord(const CSignalMsgRec& rec) { m_rec = rec; }
    // Takes the record and, with `measure`, measures it at once (the queue
    // fills items without: the window measures the segment afterwards).
    void SetRecord(const CSignalMsgRec& rec, BOOL measure, CDC* dc, CFontRef* textFont, CFontRef* digitFont) {
        m_rec = rec;
        if (measure) Measure(dc, textFont, digitFont);
    }
    const CSignalMsgRec& GetRecord() const { return m_rec; }
    // The message source's hand-over: the record, measured later with the segment.
    void SetMessage(const CSignalMsgRec& rec, CFontRef*, CFontRef*) override { m_rec = rec; }

    RECT m_timeRect{0, 0, 0, 0};
    RECT m_captionRect{0, 0, 0, 0};
    RECT m_priceRect{0, 0, 0, 0};
    RECT m_changeRect{0, 0, 0, 0};
    RECT m_messageRect{0, 0, 0, 0};

private:
    int ItemHeight() const;
    CSignalMsgRec m_rec;
};

class CSignalMarqueeWnd : public CMarqueeWnd {
public:
    // Speed 1, 2, 3 of the settings: steps of speed index 0, 3, 6.
    static int SpeedIndexOf(int speed);

    CSignalMsgSource& GetSource() { return m_source; }
    void SetStockList(CStockList* list) { m_source.SetSymbolList(list); }
    void SetKeyPool(CStockkeyPoolMgr* pool) { m_source.SetPoolMgr(pool); }
    void SetModeData(CSignalModeData* settings) { m_source.SetModeData(settings); }
    // The queue takes the pane's signal settings.
    void ApplySettings();
    // The queue takes the symbol list and the pane's settings.
    void BindStockList(CStockList* list) {
        SetStockList(list);
        ApplySettings();
    }
    // Takes Speed from the pane's settings (other values change nothing).
    void ApplySpeed();
    int GetSpeedIndex() const { return m_speed.GetSpeed(); }
    // A new signal tick of kind 24 or 25 of the alert symbol at `alert`
    // becomes a message at the head of the queue; FALSE when none was made.
    BOOL OnQuote(int alert, int tick, int kind);
    // Empties the messages and the tape; new items enter at the right edge.
    void Clear();
    // A class of its own: double clicks, no cursor (the tape sets it).
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void RemeasureAll();

protected:
    CMarqueeItem* NewItem() override { return new CSignalMarqueeItem; }
    int LoadItems(CMarqueeItemArray& items) override;
    void AppendItems(CMarqueeItemArray& items) override;
    void OnEmptyContextMenu(CWnd* parent, int screenX, int screenY) override;
    CFont* GetItemFont(int kind) override;
    CFontRef* GetItemFontRef(int kind) override;
    void EraseBackground(CDC* dc) override;

    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnContextMenu(CWnd* wnd, CPoint point);
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CSignalPaneWnd* Pane() const;
    CSignalModeData* Settings() const;
    CSignalMarqueeItem* MakeItem();
    // The item whose caption is under a client point, or null.
    CSignalMarqueeItem* CaptionItemAt(CPoint point);

    CSignalMsgSource m_source;
};

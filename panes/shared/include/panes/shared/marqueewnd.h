#pragma once
// A one-line ticker tape: a child window in which a row of owner-drawn items
// scrolls from right to left and repeats without end. The base owns the item
// row, scrolling, painting, hit testing, hover, press and manual drag; the
// subclasses choose the item class, where the items come from, the fonts and
// what a click means.
//
// A CPostMsgTimerThread posts 0x403 every 20 ms; each step runs on the UI
// thread, and queued duplicates of 0x403 are dropped so that a busy UI thread
// never catches up on a backlog.
//
// Part 1 of an item has a tool tip (the item's text for it) and the item
// cursor of the colour scheme; elsewhere the window shows the free cursor.
//
// Hit code: segment * 10000 + item * 10 + part (1..9); 0 for nothing.
// Content: segment 0 from x = 0, items one after another by their widths, 20
// pixels after each segment; the content width W (at least 1) repeats. The
// scroll offset is the logical x of the client's left edge, negative while
// the content enters from the right.
#include "panes/shared/marqueetimer.h"
#include "win32/afxwin.h"

#include <string>
#include <vector>

class CColorSet;
class CFontRef;
class CMarqueeWnd;

// The speed setting: index 0..6 (default 3) and the font size (default 12).
class CMarqueeData {
public:
    int GetSpeed() const { return m_speed; }
    // The previous index; -1 (unchanged) outside 0..6.
    int SetSpeed(int index);
    int GetFontSize() const { return m_fontSize; }
    void SetFontSize(int size) { m_fontSize = size; }
    // Pixels per step, scaled up for fonts above 12; at least 1.
    int GetStepPixels() const;
    int GetTickDivider() const { return 1; }

private:
    int m_speed = 3;
    int m_fontSize = 12;
};

class CMarqueeItem {
public:
    virtual ~CMarqueeItem() = default;
    // Draws the item with its origin at (x, y); `hoverPart` is the part under
    // the pointer (1..9) or another value.
    virtual void Draw(CDC* dc, CColorSet* scheme, RECT clip, int x, int y, int hoverPart, CFont* font0,
                      CFont* font1);
    virtual void Measure(CDC* dc, CFontRef* font0, CFontRef* font1);
    // Part code (1..9) of an item-relative point; 0 for none.
    virtual int HitTest(int x, int y);
    virtual int GetWidth();
    virtual RECT GetPartRect(int part);
    virtual int GetTextWidth();
    // The tip of a part (at most 80 characters are shown); the base names
    // part 1 only.
    virtual CString GetToolTipText(int part) const;
    virtual void CopyFrom(const CMarqueeItem& other);
    virtual int GetBaseHeight() { return 10; }
    // The menu of a right click on part 1: the first submenu of menu 9001,
    // the window busy while it is open, its commands sent to the window.
    virtual void OnContextMenu(CMarqueeWnd* wnd, int screenX, int screenY);

    CString m_text = "test";
    RECT m_rect{0, 0, 0, 0};
};

using CMarqueeItemArray = std::vector<CMarqueeItem*>;

class CMarqueeWnd : public CWnd {
public:
    static constexpr UINT kStepMessage = 0x403;
    static constexpr int kStepPeriodMs = 20;
    static constexpr int kSegments = 9;
    static constexpr int kSegmentGap = 20;
    static constexpr int kTipChars = 80;

    CMarqueeWnd();
    ~CMarqueeWnd() override;

    // The child window (1 x 1 until its host places it) and its timer
    // thread; FALSE when either cannot be made.
    BOOL Create(CWnd* parent, int id);
    void SetActive(BOOL active) { m_active = active; }
    BOOL IsActive() const { return m_active; }
    BOOL IsLoaded() const { return m_loaded; }
    // Pauses (TRUE) or resumes (FALSE) the timer thread; a repeat does nothing.
    void PauseThread(BOOL pause);
    BOOL IsPaused() const { return m_paused; }
    BOOL SetBusy(BOOL busy);
    BOOL IsBusy() const { return m_busy; }
    // Deletes every item; the next items enter at the right edge.
    void ClearItems();
    virtual void MeasureSegment(int segment);
    // Paints the window (background and tiles) into `dc` through a buffer.
    void PaintBuffered(CDC* dc);
    int GetContentWidth() const;
    int GetScrollOffset() const { return m_offset; }
    void SetScrollOffset(int offset) { m_offset = offset; }
    int GetHoverCode() const { return m_hover; }
    int GetPressedCode() const { return m_pressed; }
    BOOL IsDragging() const { return m_dragging; }
    CMarqueeData& GetSpeedData() { return m_speed; }
    // The hit code of a client point.
    int HitTest(int x, int y);
    int GetSegmentCount() const { return m_segmentCount; }
    const CMarqueeItemArray& GetSegment(int i) const { return m_segments[i]; }
    // One step (what 0x403 and WM_TIMER do).
    void Step();
    // The item of a hit code, or null.
    CMarqueeItem* ItemAt(int code) const;
    // Clips children; without a class of its own, one with double clicks and
    // the arrow cursor.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The tool of a client point: the hit code, with the tool filled for
    // part 1 only (its rectangle the part's place in the client area); -1
    // where nothing is hit.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    // The tip text of a tool id (a hit code).
    CString GetTipText(int code) const;

protected:
    // ---- what subclasses override ----
    virtual void RefillItems();
    virtual void CopyItems(CMarqueeItemArray& dst, const CMarqueeItemArray& src);
    virtual void DeleteItems(CMarqueeItemArray& items);
    virtual BOOL CreateItems(CMarqueeItemArray& items, int count);
    virtual CMarqueeItem* NewItem() { return new CMarqueeItem; }
    // First filling of segment 0; 0 when there is nothing to show.
    virtual int LoadItems(CMarqueeItemArray& items);
    virtual void OnEmptyContextMenu(CWnd* parent, int screenX, int screenY);
    virtual CFont* GetItemFont(int kind);
    virtual CFontRef* GetItemFontRef(int kind);
    virtual void DrawTile(CDC* dc, RECT clip, int tileX);
    virtual void EraseBackground(CDC* dc);
    virtual void TrimScrolledItems(CMarqueeItemArray& items);
    virtual void AppendItems(CMarqueeItemArray& items);
    // A cursor of the resource module.
    virtual HCURSOR LoadItemCursor(int id);

    int TopMargin();
    CColorSet* Scheme();

    LRESULT OnStepMessage(WPARAM, LPARAM);
    void OnTimer(UINT_PTR id);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnCancelMode();
    void OnContextMenu(CWnd* wnd, CPoint point);
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnMouseLeave(WPARAM, LPARAM);
    void OnDestroy();
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    BOOL OnNeedToolText(UINT id, NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

    CMarqueeItemArray m_segments[kSegments];
    int m_segmentWidths[kSegments] = {};
    CMarqueeData m_speed;
    CPostMsgTimerThread m_timer;
    int m_segmentCount = 0;
    int m_offset = 0;
    int m_hover = 0;
    int m_pressed = 0;
    BOOL m_dragging = FALSE;
    BOOL m_busy = FALSE;
    int m_dragX = 0;
    int m_dragY = 0;
    BOOL m_loaded = FALSE;
    BOOL m_active = FALSE;
    BOOL m_paused = FALSE;
    int m_tick = 0;
    HCURSOR m_itemCursor = nullptr;
    HCURSOR m_freeCursor = nullptr;
    CString m_tipText;
    std::u16string m_wideTip;

private:
    void Load();
    void EndPress(BOOL recomputeHover);
    void SetHover(int code);
    int ClientWidth();
    // Scrolls the pixels by the change of offset and updates at once.
    void ScrollBy(int oldOffset);
};

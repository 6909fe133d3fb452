#pragma once
// The headline ticker of a news pane (Type 3): a marquee whose items show a
// headline's time (HH:MM) and title, fed by a NewsMarqueeFeed from the pane's
// headline list so that the latest headlines keep cycling and new ones come
// first. The fonts are those of the pane's news settings; without settings
// items are not measured and keep a width of 20 x 10 pixels.
#include "info/newsmarqueefeed.h"
#include "panes/shared/marqueewnd.h"

class CNewsModeData;
class CNewsTitleList;

class CNewsMarqueeItem : public CMarqueeItem {
public:
    void Draw(CDC* dc, CColorSet* scheme, RECT clip, int x, int y, int hoverPart, CFont* font0,
              CFont* font1) override;
    void Measure(CDC* dc, CFontRef* font0, CFontRef* font1) override;
    int HitTest(int x, int y) override;
    int GetWidth() override;
    RECT GetPartRect(int part) override;
    int GetTextWidth() override;
    // The headline's title, over its time and its title.
    CString GetToolTipText(int part) const override;
    void CopyFrom(const CMarqueeItem& other) override;
    // A headline has no menu of its own (empty space gives the pane's).
    void OnContextMenu(CMarqueeWnd*, int, int) override {}
    void SetHeadline(const NewsMarqueeItem& headline, CDC* dc, CFontRef* font);

    CString m_time = "--:--";
    CString m_title;
    CString m_symbols;
    NewsHeadlineRecord m_record{};
    RECT m_timeRect{0, 0, 0, 0};
    RECT m_titleRect{0, 0, 0, 0};
};

class CNewsMarqueeWnd : public CMarqueeWnd {
public:
    CNewsMarqueeWnd() = default;

    // A class of its own without double clicks (a second click is a second
    // press) and without a cursor (the tape sets it).
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // The queue starts again from the list; AddHeadlines takes only the new
    // ones; Clear empties the queue and the tape.
    void ResetHeadlines(CNewsTitleList* list);
    void AddHeadlines(CNewsTitleList* list);
    void Clear();
    // Speed 1, 2, 3 of the settings: speed index 0, 3, 6 (others unchanged).
    void ApplySpeedOf(const CNewsModeData* settings);
    // The same with the pane's settings.
    void ApplySpeed();
    // Measures every item again in the pane's fonts and repaints; FALSE
    // without settings.
    BOOL RemeasureAll();
    NewsMarqueeFeed& GetFeed() { return m_feed; }
    // The pane's headline list that the queue refills from (null without one).
    CNewsTitleList* GetNewsSource() const;
    // Opens the headline of a hit code in the main frame's message window;
    // FALSE when the code names no headline or there is no such window.
    BOOL OpenHeadlineAt(int code);

protected:
    // Releasing the button over a headline opens it, also at the end of a
    // drag of the tape.
    void OnLButtonUp(UINT flags, CPoint point);
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    // The pane's menu where no headline is hit.
    void OnEmptyContextMenu(CWnd* parent, int screenX, int screenY) override;

    CMarqueeItem* NewItem() override { return new CNewsMarqueeItem; }
    int LoadItems(CMarqueeItemArray& items) override;
    void AppendItems(CMarqueeItemArray& items) override;
    CFont* GetItemFont(int kind) override;
    CFontRef* GetItemFontRef(int kind) override;
    void EraseBackground(CDC* dc) override;

private:
    CNewsModeData* Settings() const;
    CNewsMarqueeItem* NextItem();

    NewsMarqueeFeed m_feed;
};

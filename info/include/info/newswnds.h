#pragma once
// The windows inside a news pane: the split window CNewsSplitWnd with the
// headline list CNewsTitleWnd on top and the story view CNewsDetailWnd below,
// both derived from CNewsChildWnd.
//
// The pane that holds the split window implements CNewsPaneLink; the
// children reach it through their parents (child -> split window -> pane) and
// read the pane's headline list and settings through it.
//
// Split rule: with two parts (Type 2) a pane W x H high is divided at
// c = H * TopSize / (TopSize + DownSize) (H when that is 0): the list gets
// (1, 1, W - 1, c - 1), the story (1, c + 1, W - 1, H - 1). A splitter drag
// never makes a part lower than its minimum height (list: one row, story:
// its caption); releasing the splitter beyond the top edge leaves the story
// alone (Type 4), beyond the bottom edge the list alone (Type 1); otherwise
// the two heights become TopSize and DownSize and Type 2.
#include "pages/view/childviewwnd.h"
#include "common/controls/gridbasewnd.h"
#include "info/headlinetip.h"
#include "dizi/qvsplitwnd.h"
#include "pages/view/panesplitwnd.h"
#include "common/stock/newscage.h"

#include <memory>
#include <string>
#include <vector>

class CNewsModeData;
class CNewsTitleList;
class CFontRef;
class CColorSet;
class CQVToolTip;

// What the news windows ask of their pane.
class CNewsPaneLink {
public:
    virtual ~CNewsPaneLink() = default;
    virtual CNewsTitleList* GetHeadlineList() = 0;
    virtual CNewsModeData* GetNewsModeData() = 0;
    // The window class of the split window's part 0 (the headline list) or
    // part 1 (the story); null for any other index.
    virtual CRuntimeClass* GetChildClass(int index) = 0;
    // Opens headline `index` in the story view (switching the story on when
    // it is not shown). Without `force` a pinned story stays (a pinned story
    // emptied by a reload comes back when its headline is found again).
    virtual void ShowArticle(int index, BOOL force) = 0;
    // The settings changed by a window (split sizes, Type, ShowDetailWnd).
    virtual void OnNewsSettingsChanged() = 0;
    // Shows (1) or hides (0) the story under the list and lays the pane out
    // by its Type; a hidden story's part goes once the handler that asked
    // has returned.
    virtual void SetShowDetail(BOOL show) = 0;
    // Kind 1 focuses the headline list (and repaints the story's caption),
    // kind 4 the story when both are shown; FALSE when nothing took it.
    virtual BOOL FocusChild(int kind) = 0;
    // The story's focus look, while both parts are shown.
    virtual void SetDetailFocusLook(BOOL on) = 0;
    // Repaints the caption and buttons of the story.
    virtual void RepaintDetailCaptions() = 0;
};

// The two areas of the split rule; returns the number of areas (1 or 2).
int NewsSplitAreas(int width, int height, int type, int topSize, int downSize, CRect areas[2]);
// Corrects the pointer's y during a splitter drag between `top` and `bottom`
// (client rectangle less the borders) for the parts' minimum heights; FALSE
// when the move is to be ignored.
BOOL CorrectNewsSplitterY(int& y, int top, int bottom, int minTop, int minBottom);

class CNewsChildWnd : public CChildPaneSplitWnd {
    DECLARE_DYNAMIC(CNewsChildWnd)
public:
    CNewsChildWnd() = default;
    virtual BOOL SetActive(int flag);
    virtual void RebuildLayout() {}
    virtual void OnFontChanged() {}
    virtual int GetMinHeight() { return 0; }
    // The pane's headline list changed; `scrollToTop` when the newest
    // headline should stay in view.
    virtual void OnTitleListChanged(int scrollToTop) { (void)scrollToTop; }
    virtual void ResetContent() {}
    virtual void OnColorsChanged() { Invalidate(FALSE); }
    virtual void DrawBackground(CDC* dc, const CRect& rect);
    virtual void OnActivated() {}
    // Paints the window's content into a device context at (x, y).
    virtual void DrawTo(CDC* dc, int x, int y) = 0;
    BOOL PreTranslateMessage(MSG* msg) override;

    int IsActiveChild() const { return m_active; }
    CNewsPaneLink* GetLink() const;
    CNewsModeData* GetSettings() const;
    // Hides the story view of a list-over-story pane (the story's close
    // button, a headline chosen in that layout); the pane rebuilds its parts
    // from a posted message, after the handler that asked has returned.
    void HideDetail();
    CNewsTitleList* GetList() const;
    CColorSet* GetScheme();
    COLORREF Colour(int entry, COLORREF fallback);
    // The settings' font of a kind (0 text), one size larger with `larger`.
    CFont* Font(bool larger);

protected:
    int m_active = 0;
};

// Moves the selection S and the top row T of a list of N headlines showing V
// rows. Commands: 1 line up, 2 line down, 3 page up, 4 page down (the
// selection stays), 5 page up and 6 page down with the selection, 7 scroll up,
// 8 scroll down, 9 scroll to `pos`, 11 first headline.
enum NewsNavCommand : int {
    NEWS_NAV_LINE_UP = 1, NEWS_NAV_LINE_DOWN = 2, NEWS_NAV_PAGE_UP = 3, NEWS_NAV_PAGE_DOWN = 4,
    NEWS_NAV_SEL_PAGE_UP = 5, NEWS_NAV_SEL_PAGE_DOWN = 6, NEWS_NAV_SCROLL_UP = 7, NEWS_NAV_SCROLL_DOWN = 8,
    NEWS_NAV_SCROLL_TO = 9, NEWS_NAV_FIRST = 11,
};
void NewsNavigate(int command, int pos, int count, int visible, int& selected, int& top);

class CNewsTitleWnd;
class CFlatScrollbar;
class CQVIconButton;
class CToolTipCtrl;

// The headline grid inside CNewsTitleWnd: three fixed columns (marker, time,
// title) without a header; row r shows headline T + r.
class CNewsTitleGrid : public CGridBaseWnd {
public:
    enum : UINT { kHoverTimer = 9083 };
    CNewsTitleGrid() = default;
    ~CNewsTitleGrid() override;

    CNewsTitleWnd* GetTitleWnd() const;
    int GetSelected() const { return m_selected; }
    int GetTop() const { return m_top; }
    int GetHover() const { return m_hover; }
    BOOL GetFocusLook() const { return m_focusLook; }
    void SetFocusLook(BOOL on);
    void Navigate(int command, int pos = 0);
    // The remembered selected and top headlines found again in the list.
    void KeepPosition();
    void FitSelection(int height);
    void ResetView();
    void ClearRecords();
    void UpdateRowHeight();
    void SetColumnWidthsFor(int width);
    // Selects a headline without opening it (the view follows).
    void SetSelection(int index);
    void OpenHeadline(int index);
    void ShowInMessageWindow(int index);
    CString BuildSymbolLinks(int index);
    // The headline under a point (time cell or title text), -1 when none.
    int HitTestHeadline(CPoint point) const;
    int RowFromPoint(CPoint point);
    // The tip text of a headline: "MM/DD HH:MM " and the title, at most 80 characters.
    CString TipText(int index) const;
    int Count() const;
    // The tip's tool under a point: the headline's absolute index, its full
    // row as the rectangle and the text asked back by notification.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    // The id of the tip's present tool (-1 when none).
    INT_PTR GetTipTool() const { return m_rowTip.Tool(); }
    void RememberSelected();
    void RememberTop();
    const NewsHeadlineRecord& SelectedRecord() const { return m_selectedRecord; }
    const NewsHeadlineRecord& TopRecord() const { return m_topRecord; }
    void SetRecords(const NewsHeadlineRecord& selected, const NewsHeadlineRecord& top);
    void Repaint();
    BOOL IsBare() { return IsInBareFullScreen(); }
    // The pointer's hit areas emptied until the rows are drawn again.
    void EmptyHitAreas();

    void DrawBackground(CDC* pDC, const RECT* area) override;
    int GetTextHeight() override;
    int GetRowHeight() override;
    void DrawRowCells(int row, const RECT* rowRect, CDC* pDC) override;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnTimer(UINT_PTR id);
    void OnSize(UINT type, int cx, int cy);
    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnShowWindow(BOOL show, UINT status);
    // The tip's text for the tool id of the notification (ANSI or wide).
    BOOL OnToolTipText(UINT id, NMHDR* hdr, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    CFont* RowFont() const;
    void SetTop(int top);
    void UpdateHover(CPoint point);
    void PopTip();
    void UpdateTitleTipTool(CPoint point);

    int m_selected = 0;
    int m_top = 0;
    int m_hover = -1;
    NewsHeadlineRecord m_selectedRecord{};
    NewsHeadlineRecord m_topRecord{};
    BOOL m_focusLook = TRUE;
    std::vector<CRect> m_markerAreas, m_timeAreas, m_titleAreas;
    CToolTipCtrl* m_tip = nullptr;
    CHeadlineRowTip m_rowTip;
};

class CNewsTitleWnd : public CNewsChildWnd {
    DECLARE_DYNCREATE(CNewsTitleWnd)
public:
    enum : UINT { kFirstId = 9073, kScrollId = 9074, kGridId = 9075 };
    CNewsTitleWnd() = default;
    ~CNewsTitleWnd() override;
    void RebuildLayout() override;
    void OnFontChanged() override;
    int GetMinHeight() override;
    void OnTitleListChanged(int scrollToTop) override;
    void ResetContent() override;
    void OnColorsChanged() override;
    void DrawTo(CDC* dc, int x, int y) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    virtual void Print(CDC* dc, double scale);
    virtual CNewsTitleGrid* CreateGrid() { return new CNewsTitleGrid; }
    virtual int GetCaptionHeight() const;

    CNewsTitleGrid* GetGrid() const { return m_grid; }
    // False once the window object is gone (the pane rebuilt its parts).
    std::shared_ptr<bool> Alive() const { return m_alive; }
    CFlatScrollbar* GetScrollBar() const { return m_scroll; }
    CQVIconButton* GetFirstButton() const { return m_first; }
    // S, or the index of the remembered selected headline.
    int GetSelected() const;
    int GetSelectedIndex() const;
    int GetTop() const;
    int GetTopIndex() const { return GetTop(); }
    int GetVisibleRowCount() const;
    int GetRowHeight() const;
    // Selects a headline, brings it into view and opens it.
    void Select(int index);
    void OpenSelected(int index);
    void GoToFirst();
    void UpdateScrollBar();
    void RepaintCaption();
    void OnTitlesRefilled();
    void AppendPrintCaption(CString& html) const;
    void AppendPrintRows(CString& html) const;
    // The selected and top headlines, kept when the parts are rebuilt.
    void GetState(NewsHeadlineRecord& selected, NewsHeadlineRecord& top) const;
    void SetState(const NewsHeadlineRecord& selected, const NewsHeadlineRecord& top);
    // The headline last opened with Enter (-1 when none): a second Enter on
    // it hides the story.
    int GetLastOpened() const { return m_lastOpened; }
    void SetLastOpened(int index) { m_lastOpened = index; }
    // The caption text: the chosen providers' names, with the marks of an
    // active category or symbol filter.
    CString CaptionText() const;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnSetFocus(CWnd* old);
    void OnKillFocus(CWnd* next);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnFirst();
    DECLARE_MESSAGE_MAP()

private:
    void Layout();
    void PaintCaption(CDC* dc, const CRect& client);

    CNewsTitleGrid* m_grid = nullptr;
    CFlatScrollbar* m_scroll = nullptr;
    CQVIconButton* m_first = nullptr;
    CQVToolTip* m_firstTip = nullptr;
    int m_lastOpened = -1;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

class CButton;
class CNewsHtml;
class CQVHtmlCtrl;
class CMapiFunctions;
class CNewsDetailBitmapButton;

// The cell of a story caption button's picture (16 x 16 cells): the column is
// the colour scheme's style (0 to 2); the row is 0, plus 16 while the story is
// pinned, plus 32 without the focus look, plus a further 32 when in addition
// the pane's frame is not active. A disabled button takes column style + 1,
// row 16.
CPoint NewsDetailButtonCell(int style, BOOL pinned, BOOL focusLook, BOOL frameActive, BOOL enabled);

// The story view: a caption with the headline's title and three buttons
// (mail, pin, close) over the article as an HTML page built from the pane's
// colours and font, the related-symbol links and the article text.
class CNewsDetailWnd : public CNewsChildWnd {
    DECLARE_DYNCREATE(CNewsDetailWnd)
public:
    enum : UINT { kLoadPageMsg = WM_APP + 0x152, kHtmlId = 9081, kCloseId = 9077, kPinId = 9078, kMailId = 9085, kCopyId = 9561, kSelectAllId = 9562 };

    CNewsDetailWnd();
    ~CNewsDetailWnd() override;
    void OnFontChanged() override;
    int GetMinHeight() override { return GetCaptionHeight(); }
    void OnTitleListChanged(int scrollToTop) override;
    void ResetContent() override;
    void OnColorsChanged() override;
    void DrawTo(CDC* dc, int x, int y) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // Shows headline `index` of the pane's list (the page keeps the focus
    // where it was); FALSE when there is no such headline (an empty page).
    BOOL ShowHeadline(int index);
    void ShowEmptyPage();
    int GetCurrentIndex() const { return m_index; }
    NewsHeadlineRecord GetCurrentHeadline() const { return m_record; }
    BOOL IsPinned() const { return m_pinned; }
    // TRUE while the page is empty (after a reload or a reset) until the next
    // headline is shown.
    BOOL IsPageEmpty() const { return m_pageEmpty; }
    void SetPinned(BOOL on) { m_pinned = on ? 1 : 0; }
    void SetFocusLook(BOOL on);
    BOOL GetFocusLook() const { return m_focusLook; }
    void RepaintCaption();
    // The page as the control holds it.
    CString GetDocumentContent();
    // The page last given to the control, and the fetched article text.
    const CString& GetPageHtml() const { return m_page; }
    const CString& GetArticle() const { return m_article; }
    // Copies the page's selection; FALSE when nothing is selected.
    BOOL CopySelection();
    // The shown headline's title and the page as rows of the pane's print
    // document.
    void AppendPrintHtml(CString& html);
    // Writes the page into a private file and hands it to the desktop's mail
    // program with the title as subject; FALSE when that could not start.
    BOOL SendByMail();
    int GetCaptionHeight() const;
    CQVHtmlCtrl* GetHtml() const;
    CQVToolTip* GetTips() const { return m_tips; }
    // The whole article's picture: with a laid-out document `out` becomes
    // (0, 0, width + 16, height + 16) and the document is kept as an image
    // for PrintDetail (the window shows the whole document for that moment
    // and gets its size and the page's scroll position back); otherwise
    // `out` is emptied and the image dropped.
    void MeasureDocument(CRect& out);
    // Paints the story at the DC's origin with every part at its place
    // times `scale`: background, caption, the buttons and the document (the
    // image kept by MeasureDocument, else the page as shown).
    void PrintDetail(CDC* dc, double scale);
    void ForgetDocumentImage() { m_image.clear(); m_imageWidth = m_imageHeight = 0; }
    int GetImageWidth() const { return m_imageWidth; }
    int GetImageHeight() const { return m_imageHeight; }

    // Page texts (also used by tests).
    CString BuildStyleSheet();
    CString BuildRelatedLinks(int index);
    CString BuildHeadlineHtml(const CString& styleSheet, int index);

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd* old);
    void OnKillFocus(CWnd* next);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnLButtonDown(UINT flags, CPoint point);
    // WM_CONTEXTMENU: from the page's control wParam is the menu's kind
    // (the text-selection kind gives the copy menu), else the window the
    // click was in (the copy menu while the page has a selection).
    LRESULT OnContextMenuMessage(WPARAM wParam, LPARAM lParam);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    void OnClose();
    void OnPin();
    void OnMail();
    void OnCopy();
    void OnSelectAll();
    LRESULT OnPageClick(WPARAM, LPARAM);
    LRESULT OnEventLink(WPARAM, LPARAM);
    LRESULT OnEventMenu(WPARAM, LPARAM);
    LRESULT OnOtherLink(WPARAM, LPARAM);
    LRESULT OnLoadPage(WPARAM, LPARAM);
    // The caption's tip text: the shown title (at most 80 characters).
    BOOL OnToolTipText(UINT id, NMHDR* hdr, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void Layout();
    void RefreshStyle();
    void LoadPageLater();
    void Paint(CDC* dc, const CRect& client);
    // The caption's colour entry: 203, 204 with the focus look, 205 while
    // the pane's frame is not the active one.
    int CaptionColourEntry() const;
    BOOL IsFrameActive() const;
    void DrawButton(CDC* dc, const CRect& rect, UINT id, BOOL pressed);
    // The caption's title as its tool tip (at most 80 characters).
    void UpdateCaptionTip();
    CString ShownTitle() const;
    void ScrollPage(int lines, bool page);
    void FocusHeadlines();
    friend class CNewsDetailBitmapButton;

    CNewsHtml* m_html = nullptr;
    NewsHeadlineRecord m_record{};
    CButton* m_close = nullptr;
    CNewsDetailBitmapButton* m_pin = nullptr;
    CNewsDetailBitmapButton* m_mail = nullptr;
    CQVToolTip* m_tips = nullptr;
    int m_index = -1;
    int m_imageWidth = 0;    // the document image kept by MeasureDocument
    int m_imageHeight = 0;
    std::vector<DWORD> m_image;
    int m_focusLook = 0;
    int m_pinned = 0;
    BOOL m_pageEmpty = TRUE;
    CString m_page;
    CString m_pageBase;
    BOOL m_loadPosted = FALSE;
    CString m_article;
    std::vector<std::string> m_mailFiles;   // removed when the window goes
    std::unique_ptr<CMapiFunctions> m_mailer;   // the desktop's mail program, looked for at creation
    CHeadlineRowTip m_captionTip;   // holds the caption tip's text while it shows
};

class CNewsSplitWnd : public CPaneSplitWnd {
    DECLARE_DYNCREATE(CNewsSplitWnd)
public:
    CNewsSplitWnd() = default;
    // Builds the parts for a Type (1 list, 2 list and story when
    // `showDetail`, 4 story) with the settings' split shares; parts that
    // already are those are kept (the list alone becomes the active part
    // again, with the focus when its frame is active). FALSE outside a news
    // pane.
    BOOL SetLayout(int type, BOOL showDetail);
    CNewsTitleWnd* GetTitleWnd() const;
    CNewsDetailWnd* GetDetailWnd() const;
    void SetActiveChild(CNewsChildWnd* child);
    CNewsChildWnd* GetActiveChild() const { return m_activeChild; }
    void RebuildChildren();
    void ChildrenFontChanged();
    void ResetChildren();
    // After the pane read its news again from the server: the headline list
    // forgets its remembered records, the story shows an empty page.
    void OnNewsReloaded();
    void ChildrenColorsChanged();
    void TitleListChanged(int scrollToTop);
    // Repaints the caption and buttons of the story (its look follows the
    // pane frame's activity).
    void RepaintDetailCaptions();
    CNewsChildWnd* GetChild(int pane) const;

    // The least height that shows both parts at their minimum heights (or
    // the one part), with the borders and the bar.
    int CalcMinHeight() const;

protected:
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnSetFocus(CWnd* old);
    // Below the least height the layout stays as it is until the window
    // grows again; otherwise the parts are scaled, and a part that would
    // fall below its minimum height while the other stays above its own
    // takes its minimum from the other.
    void OnSize(UINT type, int cx, int cy);
    void OnDrawPaneBorder(CDC* dc, CWnd* area, const CRect& rect) override;
    DECLARE_MESSAGE_MAP()

private:
    // The list part becomes the active part, taking the focus when the
    // pane's frame is the active one and the focus is not already in it.
    void FocusListPart();
    void DestroyParts();
    CNewsPaneLink* Link() const;
    void KeepMinHeights();

    CNewsChildWnd* m_activeChild = nullptr;
    int m_builtType = 0;   // 1 list, 2 list and story, 4 story
    int m_lastY = 0;
};

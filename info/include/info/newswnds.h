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
#include "app/childviewwnd.h"
#include "dizi/qvsplitwnd.h"
#include "info/newscage.h"

#include <string>
#include <vector>

class CNewsModeData;
class CNewsTitleList;
class CFontRef;
class CColorSet;

// What the news windows ask of their pane.
class CNewsPaneLink {
public:
    virtual ~CNewsPaneLink() = default;
    virtual CNewsTitleList* GetHeadlineList() = 0;
    virtual CNewsModeData* GetNewsModeData() = 0;
    // Opens headline `index` in the story view (switching the story on when
    // it is not shown).
    virtual void ShowArticle(int index) = 0;
    // The settings changed by a window (split sizes, Type, ShowDetailWnd).
    virtual void OnNewsSettingsChanged() = 0;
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
    CNewsTitleList* GetList() const;
    CColorSet* GetScheme();
    COLORREF Colour(int entry, COLORREF fallback);
    // The settings' font of a kind (0 text), one size larger with `larger`.
    CFont* Font(bool larger);

protected:
    int m_active = 0;
};

class CNewsTitleWnd : public CNewsChildWnd {
    DECLARE_DYNCREATE(CNewsTitleWnd)
public:
    CNewsTitleWnd() = default;
    void RebuildLayout() override;
    void OnFontChanged() override { RebuildLayout(); }
    int GetMinHeight() override { return m_rowHeight; }
    void OnTitleListChanged(int scrollToTop) override;
    void ResetContent() override;
    void DrawTo(CDC* dc, int x, int y) override;

    int GetSelected() const { return m_selected; }
    int GetTop() const { return m_top; }
    int GetRowHeight() const { return m_rowHeight; }
    int GetCaptionHeight() const;
    int GetVisibleRows() const;
    // The headline row under a client point, -1 when none.
    int HitRow(CPoint point) const;
    // Selects a headline and opens it in the story view.
    void Select(int index);
    // The selected and top headlines, kept when the parts are rebuilt.
    void GetState(NewsHeadlineRecord& selected, NewsHeadlineRecord& top) const;
    void SetState(const NewsHeadlineRecord& selected, const NewsHeadlineRecord& top);
    // The caption text: the chosen providers' names (all providers without a
    // provider filter), with the marks of an active category or symbol filter.
    CString CaptionText() const;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void Measure();
    void Paint(CDC* dc, const CRect& client);
    void Remember();

    int m_rowHeight = 18;
    int m_selected = -1;
    int m_top = 0;
    NewsHeadlineRecord m_selectedRecord{};
    NewsHeadlineRecord m_topRecord{};
};

class CButton;
class CNewsHtml;
class CQVHtmlCtrl;
class CQVToolTip;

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
    void OnContextMenu(CWnd* wnd, CPoint point);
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
    DECLARE_MESSAGE_MAP()

private:
    void Layout();
    void RefreshStyle();
    void LoadPageLater();
    void Paint(CDC* dc, const CRect& client);
    void DrawButton(CDC* dc, const CRect& rect, UINT id, BOOL pressed);
    CString ShownTitle() const;
    void ScrollPage(int lines, bool page);
    void FocusHeadlines();

    CNewsHtml* m_html = nullptr;
    NewsHeadlineRecord m_record{};
    CButton* m_close = nullptr;
    CButton* m_pin = nullptr;
    CButton* m_mail = nullptr;
    CQVToolTip* m_tips = nullptr;
    int m_index = -1;
    int m_focusLook = 0;
    int m_pinned = 0;
    CString m_page;
    CString m_pageBase;
    BOOL m_loadPosted = FALSE;
    CString m_article;
    std::vector<std::string> m_mailFiles;   // removed when the window goes
};

class CNewsSplitWnd : public CQVSplitWnd {
    DECLARE_DYNCREATE(CNewsSplitWnd)
public:
    CNewsSplitWnd() = default;
    // Builds the parts for a Type (1 list, 2 list and story when
    // `showDetail`, 4 story) with the settings' split shares; nothing happens
    // when the parts already are those.
    BOOL SetLayout(int type, BOOL showDetail);
    CNewsTitleWnd* GetTitleWnd() const;
    CNewsDetailWnd* GetDetailWnd() const;
    void SetActiveChild(CNewsChildWnd* child);
    CNewsChildWnd* GetActiveChild() const { return m_activeChild; }
    void RebuildChildren();
    void ChildrenFontChanged();
    void ResetChildren();
    void ChildrenColorsChanged();
    void TitleListChanged(int scrollToTop);
    CNewsChildWnd* GetChild(int pane) const;

protected:
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnSetFocus(CWnd* old);
    void OnDrawPaneBorder(CDC* dc, CWnd* area, const CRect& rect) override;
    DECLARE_MESSAGE_MAP()

private:
    void DestroyParts();
    CNewsPaneLink* Link() const;

    CNewsChildWnd* m_activeChild = nullptr;
    int m_builtType = 0;   // 1 list, 2 list and story, 4 story
    int m_lastY = 0;
};

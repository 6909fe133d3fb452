#pragma once
// The news pane (mode 11): the headlines of the news service that pass the
// pane's providers, categories and watch-list symbols, newest first, shown
// as a headline list (Type 1), a list with the story of the chosen headline
// below it (Type 2) or the story alone (Type 4), in the news split window
// (info/newswnds.h), or as a scrolling headline ticker (Type 3).
//
// The pane owns the headline list that its windows show and keeps it current
// from the news notifications the stock manager relays: a new headline
// (kind 18) enters the list at its place, keeping the selection; a
// synchronisation (kinds 12, 16, 17, 19) queries the list again, and 0x605
// asks the quote service for the news again. With the symbol filter on, the
// watch list is held as a stock list; a change of the user's lists (0x46e,
// kinds 1, 13 and 14) reads it again, and a list or a provider handed over by
// the page (0x602, 0x608) filters the headlines anew.
//
// The pane menu (9051) steps the font, toggles the list's title line, shows
// the ticker's speed and opens the settings; printing the pane alone prints
// the list and the story as one HTML page through the browser's print.
#include "info/newswnds.h"
#include "pages/view/panewnd.h"
#include "panes/news/newsmarqueewnd.h"

class CNewsFilterList;
class CNewsModeData;
class CNewsTitleList;
class CStockList;

class CNewsPaneWnd : public CPaneWnd, public CNewsPaneLink {
    DECLARE_DYNCREATE(CNewsPaneWnd)
public:
    static constexpr UINT kSplitId = 9071;
    static constexpr UINT kTickerId = 9082;
    static constexpr UINT kRefreshMessage = 0x605;
    static constexpr UINT kColorsMessage = 0x604;
    // Posted to itself: lay the parts out again after the story was hidden.
    static constexpr UINT kArrangeMessage = WM_APP + 0x153;

    CNewsPaneWnd();
    ~CNewsPaneWnd() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void InitialUpdate() override;
    void DrawContent(CDC* pDC, int scale) override;
    // Saved alone, the pane's picture holds the whole story: the story's
    // place in the pane plus its whole document (FALSE without a story or
    // a laid-out document).
    BOOL GetPictureSize(CSize* size) override;
    void OnFontChanged() override;
    // The story's caption follows the frame's activity.
    void OnPaneActivate(BOOL active) override;
    // The space key reaches the pane.
    BOOL WantsMessage(MSG* pMsg) override;
    // The ticker is held while painting is held; it repaints when released.
    void HoldRepaint(BOOL hold) override;
    // The ticker's thread runs only while the view shows it.
    void OnViewShow(BOOL shown) override;
    // Printing the pane alone: the list and the story through the browser.
    void PrintOwnContent() override;
    // The same page in the browser's print preview.
    BOOL PreviewOwnContent() override;
    // The page count of the story's document for a printable area (left,
    // top, right, bottom) at a scale: with `paging` the scaled height over
    // the area's height plus 2, else 1; GetPrintRemainder then gives what
    // the last whole page leaves over (0 without an area).
    BOOL PreparePrint(int scale, int left, int top, int right, int bottom, int paging, int) override;
    int GetPrintRemainder() const { return m_printRemainder; }
    BOOL CopyOwnSelection() override;

    // ---- what the news windows ask ----
    CNewsTitleList* GetHeadlineList() override { return m_list; }
    CNewsModeData* GetNewsModeData() override;
    CRuntimeClass* GetChildClass(int index) override;
    void ShowArticle(int index, BOOL force) override;
    void OnNewsSettingsChanged() override;
    void SetShowDetail(BOOL show) override;
    BOOL FocusChild(int kind) override;
    void SetDetailFocusLook(BOOL on) override;
    void RepaintDetailCaptions() override;

    CNewsSplitWnd& GetSplit() { return m_split; }
    CNewsMarqueeWnd& GetTicker() { return m_ticker; }
    // Fills a filter list from the settings: the chosen providers and
    // categories checked; a provider filter whose providers are all gone is
    // switched off (and the settings' provider list emptied).
    BOOL FillFilterList(CNewsFilterList* filter);
    // A new headline list for the settings; FALSE (old list kept) when
    // there is no news service or a category filter has no category chosen.
    BOOL QueryHeadlines();
    // The headline list of the settings, made beside the pane's (the
    // caller's); null when the query failed as above.
    CNewsTitleList* NewHeadlineList();
    // Shows the windows of the settings' Type.
    void Arrange();
    // The settings after the user changed them (copied in by the caller):
    // the headlines are queried again.
    void ApplySettings();
    // Takes `fresh` into the pane's settings and applies what differs: a new
    // filter or watch list queries again, new fonts or a new Type re-measure,
    // a new title line resets the parts. FALSE without a pane record.
    BOOL ApplySettings(const CNewsModeData& fresh);

    // The pane menu at a screen point (also for the ticker's empty space);
    // the ticker is held while the menu is open.
    void ShowContextMenu(CWnd* wnd, int x, int y);
    // The page printed: the headline list (with its title line when shown)
    // and the story as one HTML document.
    CString BuildPrintHtml() const;
    // The print header: the main frame's title in the header format.
    CString BuildPrintHeader() const;
    // Prints the page through a temporary browser control; FALSE when the
    // control cannot be made or the print did not happen.
    BOOL PrintHtml();
    // The same page in the browser's print preview; FALSE when the control
    // cannot be made or the preview could not be shown.
    BOOL PrintPreviewHtml();
    // The watch list of the symbol filter (null when the filter is off or
    // the list cannot be made).
    CStockList* GetWatchList() const { return m_watchList; }

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd* old);
    LRESULT OnQuoteNotify(WPARAM kind, LPARAM data);
    LRESULT OnRefresh(WPARAM, LPARAM);
    LRESULT OnColors(WPARAM, LPARAM);
    LRESULT OnArrange(WPARAM, LPARAM);
    // 0x602: a watch list from the page (with the symbol filter on).
    LRESULT OnSetList(WPARAM wParam, LPARAM);
    // 0x608: a provider code from the page becomes the provider filter.
    LRESULT OnSetProvider(WPARAM wParam, LPARAM);
    // 0x46e: the user's lists changed at the login service.
    LRESULT OnListNotify(WPARAM wParam, LPARAM lParam);
    // 6115: the settings sheet edits a copy; OK takes it and applies it.
    void OnSettings();
    void OnContextMenu(CWnd* wnd, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    // 6105-6107: font larger, smaller, default.
    void OnFontCommand(UINT id);
    void OnUpdateFontCommand(CCmdUI* pCmdUI);
    // 9052-9054: ticker speed fast, medium, slow (Speed 1-3).
    void OnSpeed(UINT id);
    void OnUpdateSpeed(CCmdUI* pCmdUI);
    // 7502: the headline list's title line.
    void OnToggleTitle();
    void OnUpdateToggleTitle(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    void CollectWatchSymbols(CNewsTitleList* list, CStringArray& symbols);
    int MergeHeadline(const void* notify);
    // A new stock list for the settings' watch list (none with the symbol
    // filter off).
    void CreateWatchListObject();
    void ReleaseWatchList();
    // Queries and hands the headlines to the ticker; FALSE when the query failed.
    BOOL LoadHeadlines();
    // The watch list's content changed: a new list, a new query, parts reset.
    void ReloadWatchList();
    void ApplyFonts();
    void ApplyColors();
    // The story's text arrived: the story under the list shows its
    // headline again; FALSE when there is no such story or its headline is
    // no longer listed.
    BOOL ReloadArticle();

    CNewsSplitWnd m_split;
    CNewsMarqueeWnd m_ticker;
    CNewsTitleList* m_list = nullptr;
    CStockList* m_watchList = nullptr;
    // The pinned story's headline kept over a reload of the news.
    NewsHeadlineRecord m_keptStory{};
    BOOL m_hasKeptStory = FALSE;
    int m_printRemainder = 0;
    BOOL m_wholeStoryPicture = FALSE;   // the next DrawContent draws the whole story
};

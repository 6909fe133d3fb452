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
// asks the quote service for the news again.
#include "info/newswnds.h"
#include "pages/panewnd.h"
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

    CNewsPaneWnd();
    ~CNewsPaneWnd() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void InitialUpdate() override;
    void DrawContent(CDC* pDC, int scale) override;
    void OnFontChanged() override;

    // ---- what the news windows ask ----
    CNewsTitleList* GetHeadlineList() override { return m_list; }
    CNewsModeData* GetNewsModeData() override;
    void ShowArticle(int index, BOOL force) override;
    void OnNewsSettingsChanged() override;

    CNewsSplitWnd& GetSplit() { return m_split; }
    CNewsMarqueeWnd& GetTicker() { return m_ticker; }
    // Fills a filter list from the settings: the chosen providers and
    // categories checked; a provider filter whose providers are all gone is
    // switched off (and the settings' provider list emptied).
    BOOL FillFilterList(CNewsFilterList* filter);
    // A new headline list for the settings; FALSE (old list kept) when
    // there is no news service or a category filter has no category chosen.
    BOOL QueryHeadlines();
    // Shows the windows of the settings' Type.
    void Arrange();
    // The settings after the user changed them (copied in by the caller).
    void ApplySettings();

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd* old);
    LRESULT OnQuoteNotify(WPARAM kind, LPARAM data);
    LRESULT OnRefresh(WPARAM, LPARAM);
    LRESULT OnColors(WPARAM, LPARAM);
    // 6115: the settings sheet edits a copy; OK takes it and applies it.
    void OnSettings();
    // The pane menu (9051), the ticker held while it is open.
    void OnContextMenu(CWnd* wnd, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void CollectWatchSymbols(CNewsTitleList* list, CStringArray& symbols);
    int MergeHeadline(const void* notify);

    CNewsSplitWnd m_split;
    CNewsMarqueeWnd m_ticker;
    CNewsTitleList* m_list = nullptr;
    // The pinned story's headline kept over a reload of the news.
    NewsHeadlineRecord m_keptStory{};
    BOOL m_hasKeptStory = FALSE;
};

// The news pane.
#include "panes/news/newspanewnd.h"

#include "common/base/appwnd.h"
#include "common/stock/stocklist.h"
#include "pages/view/paneframe.h"
#include "pages/view/paneservices.h"
#include "common/stock/stockmgr.h"
#include "common/stock/newslists.h"
#include "info/newsmodedata.h"
#include "kit/xtpcommandbars.h"
#include "panes/news/newssheet.h"
#include "qvlog/qvlog.h"
#include "qvstock/qvdefs.h"
#include "qvsymbol/qvsymbol.h"
#include "web/qvhtmlctrl.h"
#include "zirevu/dbchecker.h"

#include <algorithm>
#include <cstring>

namespace {

// Runs the news pane. A query fills m_list, which both the split window (headline list and story)
// and the ticker show; the Type in the mode data decides which of the two is visible, and Arrange
// puts that into effect. Changed settings and service notices lead to a new query or to a merge
// into m_list, after which both views are told. m_list and m_watchList are counted references,
// released when replaced and in the destructor. InitialUpdate has to run first: until IsReady,
// size changes and notices are ignored.
CQVLog g_log("NewsPane");

constexpr int kNewsMode = 11;
constexpr UINT kPaneMenu = 9051;
constexpr UINT kMsgPaneSyncValue = 0x608;
constexpr UINT kMsgUserListsChanged = 0x46E;
constexpr UINT kCmdSpeedFast = 9052;   // Speed 1
constexpr UINT kCmdSpeedSlow = 9054;   // Speed 3
constexpr UINT kCmdToggleTitle = 7502;
// The service delivered the text of a story (quote notification kind 20).
constexpr int kNewsArticleData = 20;

// The comparison is exact, so a code that differs only in case counts as not found.
bool InArray(const CStringArray& texts, const CString& text) {
    for (INT_PTR i = 0; i < texts.GetSize(); ++i)
        if (texts[i] == text) return true;
    return false;
}

} // namespace

IMPLEMENT_DYNCREATE(CNewsPaneWnd, CPaneWnd)

BEGIN_MESSAGE_MAP(CNewsPaneWnd, CPaneWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(CNewsPaneWnd::kRefreshMessage, OnRefresh)
    ON_MESSAGE(CNewsPaneWnd::kColorsMessage, OnColors)
    ON_MESSAGE(CNewsPaneWnd::kArrangeMessage, OnArrange)
    ON_MESSAGE(kMsgPaneSymbolList, OnSetList)
    ON_MESSAGE(kMsgPaneSyncValue, OnSetProvider)
    ON_MESSAGE(kMsgUserListsChanged, OnListNotify)
    ON_COMMAND(6115, OnSettings)
    ON_COMMAND(kCmdPanePageDefaults, PostRestorePage)
    ON_COMMAND_RANGE(6105, 6107, OnFontCommand)
    ON_UPDATE_COMMAND_UI_RANGE(6105, 6107, OnUpdateFontCommand)
    ON_COMMAND_RANGE(kCmdSpeedFast, kCmdSpeedSlow, OnSpeed)
    ON_UPDATE_COMMAND_UI_RANGE(kCmdSpeedFast, kCmdSpeedSlow, OnUpdateSpeed)
    ON_COMMAND(kCmdToggleTitle, OnToggleTitle)
    ON_UPDATE_COMMAND_UI(kCmdToggleTitle, OnUpdateToggleTitle)
    ON_WM_CONTEXTMENU()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CNewsPaneWnd::CNewsPaneWnd() = default;

// The list is released here and not in OnDestroy, so it outlives the child windows that show it.
CNewsPaneWnd::~CNewsPaneWnd() {
    if (m_list) m_list->Release();
    ReleaseWatchList();
}

BOOL CNewsPaneWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // Keeps the pane's own painting off the split window and the ticker that cover it.
    cs.style |= WS_CLIPCHILDREN;
    // A class of its own without cursor, brush or icon: the parts paint and
    // set the cursor over the whole pane.
    if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(0);
    return CPaneWnd::PreCreateWindow(cs);
}

// Null when the pane holds no news settings; callers test for it or pass it to code that accepts
// null.
CNewsModeData* CNewsPaneWnd::GetNewsModeData() { return dynamic_cast<CNewsModeData*>(GetModeData(kNewsMode)); }

CRuntimeClass* CNewsPaneWnd::GetChildClass(int index) {
    if (index == 0) return RUNTIME_CLASS(CNewsTitleWnd);
    if (index == 1) return RUNTIME_CLASS(CNewsDetailWnd);
    return nullptr;
}

int CNewsPaneWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CPaneWnd::OnCreate(lpcs) == -1) return -1;
    // Both children start without a size; InitialUpdate and Arrange place them. If either cannot
    // be created, -1 makes the creation of the whole pane fail.
    if (!m_split.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, kSplitId))
        return -1;
    if (!m_ticker.Create(this, static_cast<int>(kTickerId))) return -1;
    // The strip stands still until Arrange finds Type 3, so it does not run while hidden.
    m_ticker.PauseThread(TRUE);
    return 0;
}

void CNewsPaneWnd::OnDestroy() {
    // The children go while the pane still exists, because the ticker reaches its settings through
    // its parent.
    if (m_split.GetSafeHwnd()) m_split.DestroyWindow();
    if (m_ticker.GetSafeHwnd()) m_ticker.DestroyWindow();
    CPaneWnd::OnDestroy();
}

void CNewsPaneWnd::InitialUpdate() {
    // Guards against a second run, which would query and lay everything out again.
    if (IsReady()) return;
    CNewsModeData* settings = GetNewsModeData();
    CRect client;
    GetClientRect(&client);
    m_split.MoveWindow(&client, FALSE);
    if (settings) {
        // The watch list comes before the query, which narrows the headlines to its symbols.
        if (settings->GetFilterSymbol()) CreateWatchListObject();
        LoadHeadlines();
        m_ticker.ApplySpeedOf(settings);
        Arrange();
        // the parts lay their columns and areas out for the loaded headlines
        m_split.RebuildChildren();
        settings->RebindWatchList();
    }
    CPaneWnd::InitialUpdate();
}

void CNewsPaneWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // A size that arrives before the first update can be ignored, since InitialUpdate takes the
    // client area itself.
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0 || !IsReady()) return;
    // The window of the Type covers the pane, the other is hidden; a Type
    // this pane does not know shows neither.
    CNewsModeData* settings = GetNewsModeData();
    const int kind = settings ? settings->GetType() : 0;
    // Types 1 (list), 2 (list with story) and 4 (story alone) use the split window, 3 the ticker.
    const bool split = kind == 1 || kind == 2 || kind == 4, ticker = kind == 3;
    if (m_split.GetSafeHwnd()) {
        m_split.MoveWindow(0, 0, cx, cy, TRUE);
        m_split.ShowWindow(split ? SW_SHOW : SW_HIDE);
    }
    if (m_ticker.GetSafeHwnd()) {
        m_ticker.MoveWindow(0, 0, cx, cy, TRUE);
        m_ticker.ShowWindow(ticker ? SW_SHOW : SW_HIDE);
    }
}

void CNewsPaneWnd::OnSetFocus(CWnd*) {
    // The ticker takes no keys: the focus goes to the list or the story.
    CNewsModeData* settings = GetNewsModeData();
    const int kind = settings ? settings->GetType() : 0;
    // For the ticker the focus stays on the pane itself.
    if (m_split.GetSafeHwnd() && (kind == 1 || kind == 2 || kind == 4)) m_split.SetFocus();
}

void CNewsPaneWnd::CreateWatchListObject() {
    // The old object goes first, so after a failure, or with the symbol filter off, m_watchList is
    // null and not out of date.
    ReleaseWatchList();
    CNewsModeData* settings = GetNewsModeData();
    if (!settings || !settings->GetFilterSymbol() || !g_pStockMgr) return;
    CListID id = settings->GetWatchListID();
    CStockList* stocks = nullptr;
    // The pane keeps the reference it receives here; ReleaseWatchList gives it back.
    if (g_pStockMgr->CreateStockList(&id, &stocks, TRUE) && stocks) m_watchList = stocks;
}

void CNewsPaneWnd::ReleaseWatchList() {
    if (m_watchList) m_watchList->Release();
    m_watchList = nullptr;
}

// Leaves symbols as it is when the symbol filter is off. A watch list that could not be created
// earlier is tried again here.
void CNewsPaneWnd::CollectWatchSymbols(CNewsTitleList* list, CStringArray& symbols) {
    CNewsModeData* settings = GetNewsModeData();
    if (!settings || !settings->GetFilterSymbol() || !list) return;
    if (!m_watchList) CreateWatchListObject();
    if (m_watchList) list->CollectSymbols(m_watchList, nullptr, symbols);
}

BOOL CNewsPaneWnd::LoadHeadlines() {
    // When the query fails, the ticker's feed is left alone along with the old list.
    if (!GetNewsModeData() || !QueryHeadlines()) return FALSE;
    m_ticker.ResetHeadlines(m_list);
    return TRUE;
}

void CNewsPaneWnd::ReloadWatchList() {
    // Clearing comes first because ResetHeadlines renews only the feed, not the items already on
    // the strip.
    m_ticker.Clear();
    CreateWatchListObject();
    // If this fails, m_list is still the former list, and both views go on with that one.
    QueryHeadlines();
    m_ticker.ResetHeadlines(m_list);
    m_split.ResetChildren();
    Arrange();
}

// Copies the pane's choices into the filter lists offered by the service. It can also change the
// settings themselves: when no stored provider is offered, their provider list is emptied and the
// provider filter switched off.
BOOL CNewsPaneWnd::FillFilterList(CNewsFilterList* filter) {
    CNewsModeData* settings = GetNewsModeData();
    if (!filter || !settings || !g_pStockMgr || !g_pStockMgr->FillNewsFilterList(filter)) return FALSE;
    filter->SetCategoryFilter(settings->GetFilterCat());
    filter->SetProviderFilter(settings->GetFilterProvider());
    filter->SetSymbolFilter(settings->GetFilterSymbol());
    int ticked = 0;
    // With A, B and C offered and B and X stored, only B is checked and ticked is 1; X stays in
    // the settings because one provider did match.
    for (int i = 0; i < filter->GetProviderCount(); ++i) {
        NewsProviderRecord p;
        const bool on = filter->GetProvider(i, &p) &&
                        InArray(settings->GetProviderList(), NewsFieldText(p.code, sizeof p.code));
        filter->SetProviderCheck(i, on);
        ticked += on;
    }
    // The count is also 0 when no provider was stored, so a provider filter with nothing checked
    // never reaches the query.
    if (ticked == 0) {
        // none of the chosen providers is offered any more
        filter->SetProviderFilter(FALSE);
        // Logged only when a choice is really lost, not on each query of a pane without providers.
        if (settings->GetFilterProvider() || settings->GetProviderList().GetSize() > 0)
            g_log.Write(QVLOG_INFO, "news pane: no chosen provider is offered; provider filter off");
        settings->SetProviderList(CStringArray());
        settings->SetFilterProvider(0);
    }
    // Stored categories that are no longer offered are simply not checked; unlike the providers,
    // they stay in the settings.
    for (int i = 0; i < filter->GetCategoryCount(); ++i) {
        NewsCategoryRecord c;
        filter->SetCategoryCheck(i, filter->GetCategory(i, &c) &&
                                        InArray(settings->GetCategoryList(), NewsFieldText(c.code, sizeof c.code)));
    }
    return TRUE;
}

// Runs a full query into a new list and leaves m_list alone. The caller owns the result and must
// release it; null stands for any failure.
CNewsTitleList* CNewsPaneWnd::NewHeadlineList() {
    if (!g_pStockMgr) return nullptr;
    CNewsTitleList* fresh = g_pStockMgr->NewNewsTitleList();
    if (!fresh) return nullptr;
    CNewsFilterList filter;
    // Without a filter list the query still runs, narrowed by the watch list's symbols at most.
    const BOOL haveFilter = FillFilterList(&filter);
    CStringArray symbols, categories;
    CollectWatchSymbols(fresh, symbols);
    SortNewsTexts(symbols);
    if (haveFilter && filter.IsCategoryFilter()) {
        fresh->GetCheckedCategories(&filter, categories);
        // A category filter with no offered category checked counts as a failed query, not as a
        // query for everything.
        if (categories.GetSize() == 0) {
            fresh->Release();
            return nullptr;
        }
        // the chosen categories decide: the providers do not narrow them
        filter.SetProviderFilter(FALSE);
    }
    if (!fresh->QueryTitles(haveFilter ? &filter : nullptr, &symbols, &categories, "", "", -1)) {
        fresh->Release();
        return nullptr;
    }
    return fresh;
}

BOOL CNewsPaneWnd::QueryHeadlines() {
    CNewsTitleList* fresh = NewHeadlineList();
    if (!fresh) return FALSE;
    // The old list is given up only after the new one has succeeded; the reference from
    // NewHeadlineList passes to m_list as it is.
    if (m_list) m_list->Release();
    m_list = fresh;
    return TRUE;
}

// Adds a single delivered headline to the live list, using the same symbol, provider and category
// choices as a full query. OnQuoteNotify refreshes the views only for a result above 0.
int CNewsPaneWnd::MergeHeadline(const void* notify) {
    if (!m_list || !notify) return 0;
    CNewsFilterList filter;
    const BOOL haveFilter = FillFilterList(&filter);
    CStringArray symbols, categories;
    CollectWatchSymbols(m_list, symbols);
    SortNewsTexts(symbols);
    if (haveFilter && filter.IsCategoryFilter()) {
        m_list->GetCheckedCategories(&filter, categories);
        filter.SetProviderFilter(FALSE);
    }
    return m_list->QueryTitlesEx(static_cast<const NewsNotifyRecord*>(notify), haveFilter ? &filter : nullptr,
                                 &symbols, &categories, "", "", -1);
}

void CNewsPaneWnd::Arrange() {
    CNewsModeData* settings = GetNewsModeData();
    if (!settings || !m_split.GetSafeHwnd()) return;
    const int type = settings->GetType();
    if (type < 1 || type > 4) return;   // a Type this pane does not know changes nothing
    CRect client;
    GetClientRect(&client);
    // The ticker and the split window take turns: one is hidden before the other is shown, and the
    // strip's thread runs only for Type 3.
    if (type == 3) {
        m_split.ShowWindow(SW_HIDE);
        m_ticker.MoveWindow(&client, FALSE);
        m_ticker.ShowWindow(SW_SHOW);
        m_ticker.SetActive(TRUE);
        m_ticker.PauseThread(FALSE);
        m_ticker.Invalidate(FALSE);
        return;
    }
    // The strip is stopped before it is hidden, so nothing scrolls behind the split window.
    m_ticker.SetActive(FALSE);
    m_ticker.PauseThread(TRUE);
    m_ticker.ShowWindow(SW_HIDE);
    m_split.MoveWindow(&client, FALSE);
    // Type 3 has already returned, so the fallback to 1 stands for Type 1 itself.
    m_split.SetLayout(type == 2 || type == 4 ? type : 1, settings->GetShowDetailWnd());
    m_split.ShowWindow(SW_SHOW);
    // The parts hear of the list only after SetLayout, which may just have created them.
    m_split.TitleListChanged(TRUE);
    if (type == 2 && settings->GetShowDetailWnd()) {
        CNewsTitleWnd* titles = m_split.GetTitleWnd();
        // The story area should not stay blank: the selected headline is shown again or, with none
        // selected, the first row is chosen. FALSE respects a pinned story.
        const int selected = titles ? titles->GetSelected() : -1;
        if (selected >= 0) ShowArticle(selected, FALSE);
        else if (titles && m_list && m_list->GetCount() > 0) titles->Select(0);
    } else if (type == 4) {
        // The story alone has no list to choose from: it opens on the newest.
        CNewsDetailWnd* detail = m_split.GetDetailWnd();
        // Only an empty story window gets the newest headline, so arranging again does not replace
        // the story being read.
        if (detail && detail->GetCurrentIndex() < 0 && m_list && m_list->GetCount() > 0) ShowArticle(0, FALSE);
    }
    m_split.Invalidate(FALSE);
}

void CNewsPaneWnd::SetShowDetail(BOOL show) {
    CNewsModeData* settings = GetNewsModeData();
    if (!settings) return;
    const int before = settings->GetShowDetailWnd();
    // The choice is stored for any Type, but only Type 2 changes its layout here and marks the
    // page as modified.
    settings->SetShowDetailWnd(show ? 1 : 0);
    if (!m_split.GetSafeHwnd() || settings->GetType() != 2) return;
    if (show) {
        if (!m_split.GetDetailWnd()) {
            m_split.SetLayout(2, TRUE);
            m_split.TitleListChanged(FALSE);
        }
    } else if (m_split.GetDetailWnd()) {
        // the story's part may be the window that asked: it goes after its handler
        PostMessage(kArrangeMessage, 0, 0);
    }
    // Compared with the earlier value, so asking for the state already set does not mark the page.
    if (before != settings->GetShowDetailWnd()) SetPageModified(1, FALSE, FALSE);
}

LRESULT CNewsPaneWnd::OnArrange(WPARAM, LPARAM) {
    CNewsModeData* settings = GetNewsModeData();
    if (!IsReady() || !settings || settings->GetType() != 2) return 0;
    const BOOL show = settings->GetShowDetailWnd();
    // Things may have changed since the message was posted. If the story was hidden and shown
    // again meanwhile, its window exists and the setting is on, so nothing is left to do.
    if ((m_split.GetDetailWnd() != nullptr) == (show != 0)) return 0;
    Arrange();
    if (!show)
        if (CNewsTitleWnd* titles = m_split.GetTitleWnd()) titles->SetFocus();
    return 0;
}

// Kind 1 is the list, kind 4 the story, and the story counts only when two areas are shown. The
// result tells whether there was a part to act on.
BOOL CNewsPaneWnd::FocusChild(int kind) {
    if (!m_split.GetSafeHwnd()) return FALSE;
    CNewsDetailWnd* detail = m_split.GetAreaCount() == 2 ? m_split.GetDetailWnd() : nullptr;
    if (kind == 1) {
        BOOL done = FALSE;
        if (CNewsTitleWnd* titles = m_split.GetTitleWnd()) {
            m_split.SetActiveChild(titles);
            titles->SetFocus();
            done = TRUE;
        }
        if (detail) {
            detail->RepaintCaption();
            done = TRUE;
        }
        return done;
    }
    if (kind == 4 && detail) {
        m_split.SetActiveChild(detail);
        detail->SetFocus();
        return TRUE;
    }
    return FALSE;
}

void CNewsPaneWnd::SetDetailFocusLook(BOOL on) {
    if (!m_hWnd || !m_split.GetSafeHwnd() || m_split.GetAreaCount() != 2) return;
    if (CNewsDetailWnd* detail = m_split.GetDetailWnd()) detail->SetFocusLook(on);
}

void CNewsPaneWnd::RepaintDetailCaptions() {
    if (m_split.GetSafeHwnd()) m_split.RepaintDetailCaptions();
}

// Shows the headline at index unless the story is pinned; force overrides the pin. In the pinned
// case index is not used at all, only the headline kept by OnRefresh.
void CNewsPaneWnd::ShowArticle(int index, BOOL force) {
    CNewsModeData* settings = GetNewsModeData();
    if (!settings) return;
    // a headline chosen while the story is hidden shows it
    if (settings->GetType() == 2 && (!settings->GetShowDetailWnd() || !m_split.GetDetailWnd())) SetShowDetail(TRUE);
    CNewsDetailWnd* detail = m_split.GetDetailWnd();
    if (!detail) return;
    if (force || !detail->IsPinned()) {
        // A newly shown headline makes the kept one obsolete; otherwise a later call could bring
        // back the wrong story.
        m_hasKeptStory = FALSE;
        detail->ShowHeadline(index);
        return;
    }
    // A pinned story stays; one emptied by a reload comes back once its
    // headline is in the list again.
    if (detail->IsPageEmpty() && m_hasKeptStory && m_list) {
        // The kept headline is looked up by its record, since a reload can give it another index.
        const int found = m_list->FindTitle(&m_keptStory);
        if (found >= 0) {
            m_hasKeptStory = FALSE;
            m_keptStory = NewsHeadlineRecord{};
            detail->ShowHeadline(found);
        }
    }
}

void CNewsPaneWnd::OnNewsSettingsChanged() { SetPageModified(1, FALSE, FALSE); }

void CNewsPaneWnd::ApplySettings() {
    m_ticker.Clear();
    // When the query under the new settings fails, the list is emptied, so headlines chosen by the
    // old filter do not stay on view.
    if (!QueryHeadlines() && m_list) m_list->Clear();
    m_ticker.ResetHeadlines(m_list);
    m_ticker.ApplySpeedOf(GetNewsModeData());
    m_split.ResetChildren();
    // The fonts may have been changed along with the filters, so the parts take them over before
    // Arrange lays them out.
    m_split.ChildrenFontChanged();
    Arrange();
}

void CNewsPaneWnd::OnSettings() {
    CNewsModeData* settings = GetNewsModeData();
    if (!settings || IsPageLocked()) return;
    CSingleDBChecker gate;
    if (!gate.Check(this)) return;
    CNewsModeSheet sheet(this);
    // The sheet works on its own record. Only OK leads on to ApplySettings; any other result
    // leaves this method without taking the record over.
    sheet.GetRecord().Assign(*settings);
    sheet.GetRecord() = *settings;
    if (qvDoModal(&sheet, 0, 1, 0) != IDOK) return;
    if (ApplySettings(sheet.GetRecord())) Invalidate();
}

void CNewsPaneWnd::OnContextMenu(CWnd* wnd, CPoint point) {
    if (GetCurrentModeNo() != kNewsMode) return;
    ShowContextMenu(wnd, point.x, point.y);
}

void CNewsPaneWnd::ShowContextMenu(CWnd*, int x, int y) {
    CPoint point(x, y);
    if (!GetNewsModeData()) return;
    CMenu menu;
    if (!menu.LoadMenu(kPaneMenu)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    ActivateInPage();
    // Both coordinates are -1 when the menu was called up by the keyboard; it then opens at the
    // pane's top left corner.
    if (point.x == -1 && point.y == -1) {
        CRect r;
        GetWindowRect(&r);
        point = r.TopLeft();
    }
    FilterContextMenu(popup);
    AppendPanePrefMenuItem(popup);
    TrimMenuForSimpleMode(popup);
    // The pane can be destroyed while the menu is open. The handle is copied beforehand because no
    // member may be touched after that, not even m_hWnd.
    HWND self = m_hWnd;
    // SetBusy returns the earlier state, which is put back after the menu, so a hold set by a
    // caller survives.
    const BOOL held = m_ticker.SetBusy(TRUE);
    // TPM_RETURNCMD hands back the chosen command without sending it, so it runs only after the
    // check that the pane still exists.
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this);
    if (!::IsWindow(self)) return;
    m_ticker.SetBusy(held);
    RunMenuCommand(chosen);
}

LRESULT CNewsPaneWnd::OnQuoteNotify(WPARAM wParam, LPARAM lParam) {
    if (!IsReady() || !GetNewsModeData()) return 0;
    CNewsModeData* settings = GetNewsModeData();
    switch (static_cast<int>(wParam)) {
    case VDS_GROUP:
        // Only a change that the frame accepts as its own rebinds the settings; the reload check
        // below follows in either case.
        if (CPaneFrame* frame = GetPaneFrame();
            frame && frame->OnSymbolListChanged(reinterpret_cast<const void*>(lParam)))
            settings->RebindWatchList();
        [[fallthrough]];
    case VDS_SYMBOL_TABLE:
    case VDS_GROUP_TYPE:
        // the watch list's content may have changed
        if (!settings->GetFilterSymbol() || (m_watchList && m_watchList->IsCurrent())) break;
        // Reached only with the symbol filter on and a watch list object that is missing or no
        // longer current.
        ReloadWatchList();
        break;
    case VDS_NEWS:
    case VDS_NEWS_SYNC:
    case VDS_NEWS_DAYS:
    case VDS_NEWS_HEADLINES: {
        // The watch list is built anew so that the query uses its present symbols.
        if (settings->GetFilterSymbol()) CreateWatchListObject();
        // A failed query counts as an empty list; as many headlines as
        // before change nothing.
        CNewsTitleList* fresh = NewHeadlineList();
        if ((m_list ? m_list->GetCount() : 0) == (fresh ? fresh->GetCount() : 0)) {
            if (fresh) fresh->Release();
            break;
        }
        if (m_list) m_list->Release();
        // After a failed query this is null, which is why other methods test m_list before using
        // it.
        m_list = fresh;
        m_ticker.AddHeadlines(m_list);
        CNewsTitleWnd* titles = m_split.GetTitleWnd();
        // TRUE only while the list stands at its first row, which tells a reader at the top from
        // one who has scrolled down.
        m_split.TitleListChanged(titles && titles->GetTop() == 0);
        break;
    }
    case VDS_NEWS_HEADLINE:
        // A headline that the merge does not add leaves both views untouched.
        if (MergeHeadline(reinterpret_cast<const void*>(lParam)) > 0) {
            m_ticker.AddHeadlines(m_list);
            CNewsTitleWnd* titles = m_split.GetTitleWnd();
            m_split.TitleListChanged(titles && titles->GetTop() == 0);
        }
        break;
    case kNewsArticleData:
        ReloadArticle();
        break;
    default:
        break;
    }
    return 0;
}

BOOL CNewsPaneWnd::ReloadArticle() {
    // Only the story under the list: its headline is found again and its
    // text read anew.
    if (!m_split.GetSafeHwnd() || m_split.GetAreaCount() != 2 || !m_list) return FALSE;
    auto* detail = dynamic_cast<CNewsDetailWnd*>(m_split.GetChild(1));
    if (!detail || detail->GetCurrentIndex() < 0) return FALSE;
    // Copied by value, because ShowHeadline below replaces the detail window's current headline.
    const NewsHeadlineRecord record = detail->GetCurrentHeadline();
    // Headlines added meanwhile shift the rows, so the story is found by its record and not by its
    // old index.
    const int found = m_list->FindTitle(&record);
    if (found < 0) return FALSE;
    return detail->ShowHeadline(found);
}

LRESULT CNewsPaneWnd::OnRefresh(WPARAM, LPARAM) {
    CNewsModeData* settings = GetNewsModeData();
    if (!IsReady() || !settings || !g_pStockMgr) return 0;
    // A pinned story is remembered before the store is cleared; ShowArticle brings it back once
    // its headline is in the list again.
    if (CNewsDetailWnd* detail = m_split.GetDetailWnd(); detail && detail->IsPinned() && detail->GetCurrentIndex() >= 0) {
        // only the fields that find the headline again: the arrays go with the store
        m_keptStory = detail->GetCurrentHeadline();
        m_keptStory.codeCount = 0;
        m_keptStory.codes = nullptr;
        m_keptStory.count2 = 0;
        m_keptStory.array2 = nullptr;
        m_hasKeptStory = TRUE;
    }
    const CStringArray& providers = settings->GetProviderList();
    // With chosen providers only their news is dropped from the store; with none the whole store
    // is cleared.
    if (providers.GetSize() > 0) {
        for (INT_PTR i = 0; i < providers.GetSize(); ++i) g_pStockMgr->RemoveProviderNews(providers[i]);
        if (m_list) m_list->UpdateNews(&providers);
    } else {
        g_pStockMgr->ClearNews();
        if (m_list) m_list->UpdateNews(nullptr);
    }
    // The parts are told last, when the store and the list have both been dealt with.
    m_split.OnNewsReloaded();
    return 0;
}

LRESULT CNewsPaneWnd::OnColors(WPARAM, LPARAM) {
    if (IsReady()) ApplyColors();
    return 0;
}

void CNewsPaneWnd::ApplyColors() {
    Invalidate(FALSE);
    m_split.ChildrenColorsChanged();
    if (m_ticker.GetSafeHwnd()) m_ticker.Invalidate(FALSE);
}

void CNewsPaneWnd::ApplyFonts() {
    m_split.ChildrenFontChanged();
    // The ticker's items keep measured rectangles, so a new font needs them measured again, not
    // just redrawn.
    m_ticker.RemeasureAll();
}

void CNewsPaneWnd::OnPaneActivate(BOOL active) {
    CPaneWnd::OnPaneActivate(active);
    if (m_split.GetSafeHwnd()) m_split.RepaintDetailCaptions();
}

void CNewsPaneWnd::OnFontChanged() {
    if (!IsReady()) return;
    // The fonts come before Arrange, so the layout already works with the new ones.
    ApplyFonts();
    if (!GetNewsModeData()) return;
    Arrange();
    SetPageModified(2, FALSE, FALSE);
}

void CNewsPaneWnd::DrawContent(CDC* pDC, int scale) {
    // The flag set by GetPictureSize is taken and cleared at once, so it serves a single drawing
    // even if this method returns early.
    const BOOL whole = m_wholeStoryPicture;
    m_wholeStoryPicture = FALSE;
    CNewsModeData* settings = GetNewsModeData();
    if (pDC && settings && settings->GetType() == 3 && m_ticker.GetSafeHwnd()) {
        // The strip is held as busy while it paints into the DC, then gets its earlier state back.
        const BOOL busy = m_ticker.SetBusy(TRUE);
        m_ticker.PaintBuffered(pDC);
        m_ticker.SetBusy(busy);
        return;
    }
    if (!pDC || !m_split.GetSafeHwnd()) return;
    // The parts at their places in the pane; the DC's mapping scales what
    // they draw, their places move on the device by `scale`.
    const int f = std::max(scale, 1);
    const CPoint origin = pDC->GetViewportOrg();
    for (int i = 0; i < m_split.GetAreaCount(); ++i) {
        CNewsChildWnd* child = m_split.GetChild(i);
        if (!child || !child->GetSafeHwnd()) continue;
        CRect r;
        child->GetWindowRect(&r);
        ScreenToClient(&r);
        // The viewport origin is in device units and is not scaled by the mapping, hence the
        // factor: at scale 2 a child at (0, 120) starts 240 device pixels below the original
        // origin.
        pDC->SetViewportOrg(origin.x + f * r.left, origin.y + f * r.top);
        if (auto* titles = dynamic_cast<CNewsTitleWnd*>(child)) {
            titles->Print(pDC, f);
        } else if (auto* detail = dynamic_cast<CNewsDetailWnd*>(child)) {
            CRect document;
            // The whole document has to be measured before PrintDetail, which otherwise has no
            // image of it to draw from.
            if (whole) detail->MeasureDocument(document);
            detail->PrintDetail(pDC, f);
            // the image was for this picture only
            if (whole) detail->ForgetDocumentImage();
        } else {
            child->DrawTo(pDC, 0, 0);
        }
        // Each child starts from the caller's origin, and the DC goes back with it unchanged.
        pDC->SetViewportOrg(origin);
    }
}

// Works out the size of a picture that holds the whole story, not just its visible part. On
// success it sets the flag that the next DrawContent uses up, so it has to be called before the
// drawing.
BOOL CNewsPaneWnd::GetPictureSize(CSize* size) {
    // Cleared first, so a failed call does not leave an older request standing.
    m_wholeStoryPicture = FALSE;
    CNewsModeData* settings = GetNewsModeData();
    CNewsDetailWnd* detail = m_split.GetSafeHwnd() ? m_split.GetDetailWnd() : nullptr;
    CQVHtmlCtrl* html = detail ? detail->GetHtml() : nullptr;
    if (!size || !settings || settings->GetType() == 3 || !html || !html->GetSafeHwnd()) return FALSE;
    const int height = html->GetHtmlDocHeight(), width = height > 0 ? html->GetHtmlDocWidth() : 0;
    if (height <= 0 || width <= 0) return FALSE;
    CRect place;
    detail->GetWindowRect(&place);
    ScreenToClient(&place);
    // With the story at (0, 200), a caption of 20 and a document of 600 by 900, the picture is 616
    // by 1136.
    size->cx = place.left + width + 16;
    size->cy = place.top + detail->GetCaptionHeight() + height + 16;
    m_wholeStoryPicture = TRUE;
    return TRUE;
}

// The symbol search behind the symbol boxes and the symbol edit bar: the
// request on the simulated market, the drop-down's recent symbols, results,
// separator and more-entry, its keys, and the bar's delayed show.
#include "common/paint/symbolbartheme.h"
#include "common/symbol/symboleditbar.h"
#include "common/symbol/symbolhistory.h"
#include "common/symbol/symbolsearch.h"
#include "common/base/threadpool.h"
#include "common/base/sysparam.h"
#include "kit/xtpcommandbars.h"
#include "win32/app.h"
#include "stock_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using stocktest::StockFixture;

// The owner of a bar: counts executes of the symbol box and show requests,
// and keeps the search results posted to it.
class COwnerWnd : public CWnd {
public:
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pInfo) override {
        if (nID == static_cast<UINT>(kSymbolEditControlId) && nCode == MAKELONG(CBN_XTP_EXECUTE, WM_NOTIFY)) {
            ++executes;
            // As an owner that opens a dialog or hides the bar: the box's
            // edit window loses the focus while its text is handled.
            if (takeFocus) SetFocus();
            return TRUE;
        }
        return CWnd::OnCmdMsg(nID, nCode, pExtra, pInfo);
    }
    LRESULT OnShowBar(WPARAM, LPARAM) {
        ++shows;
        return 0;
    }
    LRESULT OnResult(WPARAM wParam, LPARAM) {
        results.emplace_back(reinterpret_cast<CSymbolSearchResult*>(wParam));
        return 0;
    }
    int executes = 0;
    BOOL takeFocus = FALSE;
    int shows = 0;
    std::vector<std::unique_ptr<CSymbolSearchResult>> results;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnerWnd, CWnd)
    ON_MESSAGE(WM_SHOW_SYMBOL_BAR, OnShowBar)
    ON_MESSAGE(WM_SYMBOLSEARCH_RESULT, OnResult)
END_MESSAGE_MAP()

void Pump() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

std::vector<std::string> Ids(const CStringArray& ids) {
    std::vector<std::string> out;
    for (int i = 0; i < ids.GetSize(); ++i) out.emplace_back(ids.GetAt(i).GetString());
    return out;
}

class SymbolEdit : public StockFixture {
protected:
    void SetUp() override {
        StockFixture::SetUp();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED, 0, 0, 300, 60, nullptr, nullptr));
    }
    void TearDown() override {
        owner.DestroyWindow();
        GetSymbolHistory().Clear();
        StockFixture::TearDown();
    }
    // The result the request posts to the owner.
    CSymbolSearchResult* Search(const char* text, const char* order, const char* allowed, BOOL* ran = nullptr) {
        CSymbolSearchRequest request(&owner, text, mgr->GetSymbolListMgr(), mgr->GetSymbolTableMgr(), 51);
        request.SetExchangeOrder(order);
        request.SetAllowedExchanges(allowed);
        const BOOL done = request.Run();
        if (ran) *ran = done;
        owner.results.clear();
        Pump();
        return owner.results.size() == 1 ? owner.results[0].get() : nullptr;
    }
    std::vector<std::string> Entries(CQVSymbolEditComboBox* combo) {
        std::vector<std::string> out;
        for (int i = 0; i < combo->GetCount(); ++i) out.emplace_back(combo->GetListBoxText(i).GetString());
        return out;
    }
    COwnerWnd owner;
};

TEST_F(SymbolEdit, TheRequestPostsTheMatchingIdsOrEmptyResults) {
    struct Case {
        const char* text;
        const char* order;
        const char* allowed;
        std::vector<std::string> expected;   // empty: no ids
    } const cases[] = {
        {".", "", "", {}},                      // a lone "." asks nothing
        {"0050.TW", "", "HK", {}},             // the exchange is not allowed
        {"2330.TW", "", "", {"2330.TW"}},      // an exact symbol
        {"2330.TW", "", "tw,HK", {"2330.TW"}}, // allowed pieces ignore case
    };
    for (const Case& c : cases) {
        CSymbolSearchResult* result = Search(c.text, c.order, c.allowed);
        ASSERT_NE(result, nullptr) << c.text;
        EXPECT_STREQ(result->m_strText.GetString(), c.text);
        EXPECT_EQ(Ids(result->m_ids), c.expected) << c.text;
    }
}

TEST_F(SymbolEdit, TypedCodesAreSearchedExchangeByExchangeInCodeOrder) {
    CSymbolSearchResult* result = Search("23", "1", "");
    ASSERT_NE(result, nullptr);
    const std::vector<std::string> ids = Ids(result->m_ids);
    ASSERT_FALSE(ids.empty());
    for (const std::string& id : ids) EXPECT_EQ(id.rfind("23", 0), 0u) << id;
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())) << "by code";
    EXPECT_NE(std::find(ids.begin(), ids.end(), "2330.TW"), ids.end());
}

// The exchange order is asked piece by piece (an empty piece is exchange 0),
// each exchange's ids appended whole, and no further exchange is asked once
// 51 ids are gathered.
TEST_F(SymbolEdit, ExchangesAreAskedInTheGivenOrderUntilTheLimitIsReached) {
    for (const char* text : {"23", "2", "1"}) {
        std::vector<std::string> expected;
        for (const char* exchange : {"1", "0", "3"}) {
            if (expected.size() >= 51) break;
            CSymbolSearchResult* one = Search(text, exchange, "");
            ASSERT_NE(one, nullptr);
            const std::vector<std::string> ids = Ids(one->m_ids);
            expected.insert(expected.end(), ids.begin(), ids.end());
        }
        CSymbolSearchResult* all = Search(text, "1,,3", "");
        ASSERT_NE(all, nullptr) << text;
        EXPECT_EQ(Ids(all->m_ids), expected) << text;
    }
}

TEST_F(SymbolEdit, WithoutServicesTheRunFailsAndStillAnswers) {
    CSymbolSearchRequest request(&owner, "23", nullptr, nullptr, 51);
    EXPECT_FALSE(request.Run());
    owner.results.clear();
    Pump();
    ASSERT_EQ(owner.results.size(), 1u);
    EXPECT_EQ(owner.results[0]->m_ids.GetSize(), 0);
    // Without a window the result goes nowhere.
    CSymbolSearchRequest alone(nullptr, "23", mgr->GetSymbolListMgr(), mgr->GetSymbolTableMgr(), 51);
    EXPECT_TRUE(alone.Run());
    owner.results.clear();
    Pump();
    EXPECT_TRUE(owner.results.empty());
}

// A search still running when its window goes: the window's object gone
// first is only a failed post, and the results queued for a window being
// destroyed are deleted with it, never left in the queue.
TEST_F(SymbolEdit, AWindowGoneBeforeItsResultsArriveLosesNothing) {
    auto* gone = new COwnerWnd;
    ASSERT_TRUE(gone->CreateEx(0, nullptr, "gone", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    CSymbolSearchRequest late(gone, "23", nullptr, nullptr, 51);
    gone->DestroyWindow();
    delete gone;
    EXPECT_FALSE(late.Run());

    COwnerWnd closing;
    ASSERT_TRUE(closing.CreateEx(0, nullptr, "closing", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    CSymbolSearchRequest queued(&closing, "23", nullptr, nullptr, 51);
    EXPECT_FALSE(queued.Run());
    EXPECT_FALSE(queued.Run());
    ::PostMessage(closing.m_hWnd, WM_NULL, 0, 0);
    DiscardQueuedSearchResults(closing.m_hWnd);
    MSG msg;
    EXPECT_FALSE(::PeekMessage(&msg, closing.m_hWnd, WM_SYMBOLSEARCH_RESULT, WM_SYMBOLSEARCH_RESULT, PM_NOREMOVE));
    EXPECT_TRUE(::PeekMessage(&msg, closing.m_hWnd, WM_NULL, WM_NULL, PM_REMOVE)) << "other messages stay";
    closing.DestroyWindow();
    Pump();
    EXPECT_TRUE(closing.results.empty());
}

// A request whose search waits for the test to let it go.
class HeldRequest : public CSymbolSearchRequest {
public:
    using CSymbolSearchRequest::CSymbolSearchRequest;
    BOOL Run() override {
        std::unique_lock<std::mutex> lock(m);
        entered = true;
        cv.notify_all();
        cv.wait(lock, [this] { return released; });
        return CSymbolSearchRequest::Run();
    }
    void WaitEntered() {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [this] { return entered; });
    }
    void Release() {
        std::lock_guard<std::mutex> lock(m);
        released = true;
        cv.notify_all();
    }
    std::mutex m;
    std::condition_variable cv;
    bool entered = false;
    bool released = false;
};

// The symbol boxes' searches run on the pool while the stock manager can
// free the list and table they read: closing waits for the running search,
// and a request made before the close never searches afterwards.
TEST_F(SymbolEdit, ClosingTheServicesWaitsForARunningSearchAndStopsTheQueuedOnes) {
    HeldRequest running(&owner, "23", mgr->GetSymbolListMgr(), mgr->GetSymbolTableMgr(), 51);
    HeldRequest queued(&owner, "23", mgr->GetSymbolListMgr(), mgr->GetSymbolTableMgr(), 51);
    queued.Release();
    std::thread worker([&] { CSymbolSearchRequest::RunFromPool(CSymbolSearchRequest::kPoolValue,
                                                               reinterpret_cast<uintptr_t>(&running)); });
    running.WaitEntered();
    std::atomic<bool> closed{false};
    std::thread closer([&] {
        CloseSymbolSearches();
        closed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(closed) << "the close went on under a running search";
    running.Release();
    worker.join();
    closer.join();
    EXPECT_TRUE(closed);

    EXPECT_FALSE(CSymbolSearchRequest::RunFromPool(CSymbolSearchRequest::kPoolValue,
                                                   reinterpret_cast<uintptr_t>(&queued)));
    EXPECT_FALSE(queued.entered) << "a request of the closed services searched";
    owner.results.clear();
    Pump();
    ASSERT_EQ(owner.results.size(), 2u);
    EXPECT_FALSE(owner.results[0]->m_ids.GetSize() == 0) << "the running search ended whole";
    EXPECT_EQ(owner.results[1]->m_ids.GetSize(), 0) << "the stopped one still answers";

    HeldRequest later(&owner, "23", mgr->GetSymbolListMgr(), mgr->GetSymbolTableMgr(), 51);
    later.Release();
    EXPECT_TRUE(CSymbolSearchRequest::RunFromPool(CSymbolSearchRequest::kPoolValue,
                                                  reinterpret_cast<uintptr_t>(&later)));
    EXPECT_TRUE(later.entered);
    owner.results.clear();
    Pump();
    EXPECT_EQ(owner.results.size(), 1u);
}

class SymbolEditBar : public SymbolEdit {
protected:
    void SetUp() override {
        SymbolEdit::SetUp();
        ASSERT_TRUE(bar.CreateToolBar(CQVSymbolEditToolBar::kStyle, &owner));
        bar.SetPaintManager(new CSymbolBarTheme);
        bar.CreateSymbolCombo(110);
        combo = bar.GetCombo();
        ASSERT_NE(combo, nullptr);
        ASSERT_NE(combo->GetSymbolEdit(), nullptr);
        ASSERT_TRUE(combo->GetSymbolEdit()->GetSafeHwnd());
    }
    void TearDown() override {
        bar.DestroyWindow();
        SymbolEdit::TearDown();
    }
    CQVSymbolEditToolBar bar;
    CQVSymbolEditComboBox* combo = nullptr;
};

TEST_F(SymbolEditBar, RecentSymbolsASeparatorFiftyResultsAndTheMoreEntry) {
    GetSymbolHistory().Clear();
    for (const char* id : {"2330.TW", "1101.TW"}) GetSymbolHistory().Add(id);
    CStringArray results;
    for (int i = 0; i < 60; ++i) {
        CString id;
        id.Format("%d.TW", 1000 + i);
        results.Add(id);
    }
    combo->FillWithResults("1", results);
    std::vector<std::string> entries = Entries(combo);
    ASSERT_EQ(entries.size(), 53u);
    EXPECT_EQ(entries[0], "1101.TW");   // the recent symbol that holds "1"
    EXPECT_EQ(entries[1], "-");
    EXPECT_EQ(entries[2], "1000.TW");
    EXPECT_EQ(entries[51], "1049.TW");
    EXPECT_EQ(entries[52], ">");
    // No results: the recent symbols alone; an empty text takes every one.
    combo->FillWithResults("1", CStringArray());
    EXPECT_EQ(Entries(combo), (std::vector<std::string>{"1101.TW"}));
    EXPECT_EQ(combo->FillFromHistory(""), 2);
    EXPECT_EQ(Entries(combo), (std::vector<std::string>{"1101.TW", "2330.TW"}));

    // A bar restricted to "TW" without history: no recent symbols, no "-",
    // and an exchange outside the list starts no search.
    bar.SetUseHistory(FALSE);
    bar.SetAllowedExchanges("TW");
    CStringArray mixed;
    for (const char* id : {"2330.TW", "0005.HK", "2331.TW"}) mixed.Add(id);
    combo->FillWithResults("23", mixed);
    EXPECT_EQ(Entries(combo), (std::vector<std::string>{"2330.TW", "2331.TW"}));
    CQVSymbolEditComboBoxEdit* edit = combo->GetSymbolEdit();
    edit->StartSearch(combo, "23");
    EXPECT_STREQ(edit->GetLastSearched().GetString(), "23");
    edit->StartSearch(combo, "0005.HK");
    EXPECT_STREQ(edit->GetLastSearched().GetString(), "23");
}

TEST_F(SymbolEditBar, AResultForTheCurrentTextFillsTheListAndALateOneIsDropped) {
    ASSERT_TRUE(CThreadPool::Instance().Start(1, 4, 16));
    CQVSymbolEditComboBoxEdit* edit = combo->GetSymbolEdit();
    edit->StartSearch(combo, "2330.TW");
    EXPECT_EQ(edit->GetPendingCount(), 1);
    // The worker's answer arrives as a posted message.
    for (int i = 0; i < 2000 && edit->GetPendingCount() > 0; ++i) {
        Pump();
        ::Sleep(5);
    }
    EXPECT_EQ(edit->GetPendingCount(), 0);
    EXPECT_EQ(Entries(combo), (std::vector<std::string>{"2330.TW"}));
    // A result for a text the user has typed past changes nothing.
    auto* late = new CSymbolSearchResult;
    late->m_strText = "23";
    late->m_ids.Add("2303.TW");
    edit->SendMessage(WM_SYMBOLSEARCH_RESULT, reinterpret_cast<WPARAM>(late), 0);
    EXPECT_EQ(Entries(combo), (std::vector<std::string>{"2330.TW"}));
}

TEST_F(SymbolEditBar, ListKeysStepOverTheSeparatorAndEnterExecutesOnce) {
    GetSymbolHistory().Clear();
    GetSymbolHistory().Add("2330.TW");
    CStringArray results;
    results.Add("2303.TW");
    combo->FillWithResults("2", results);
    ASSERT_EQ(Entries(combo), (std::vector<std::string>{"2330.TW", "-", "2303.TW"}));
    // The combo's kind of drop-down, driven here without showing it.
    struct TestList : CQVSymbolEditComboBoxList {
        void Attach(CXTPControlComboBox* c) { m_pCombo = c; }
    };
    TestList testList;
    testList.Attach(combo);
    CQVSymbolEditComboBoxList* list = &testList;
    if (const char* dir = std::getenv("SORVIK_PICS_DIR")) {
        list->SetSelection(2);
        if (list->Popup(0, 0, nullptr)) {
            Pump();
            win32ui::RenderWindowToPng(list->GetSafeHwnd(), (std::string(dir) + "/symbol_edit_list.png").c_str());
            list->SetPopuped(FALSE);
        }
        owner.ShowWindow(SW_SHOWNA);
        bar.SetSymbolText("2330.TW");
        Pump();
        win32ui::RenderWindowToPng(bar.GetSafeHwnd(), (std::string(dir) + "/symbol_edit_bar.png").c_str());
        // On a dark pane: the pane's background and text colours.
        bar.SetBackColor(RGB(0, 0, 0));
        bar.SetTextColor(RGB(255, 255, 0));
        Pump();
        win32ui::RenderWindowToPng(bar.GetSafeHwnd(), (std::string(dir) + "/symbol_edit_bar_dark.png").c_str());
    }
    // The first drop-down is ten rows high with few recent symbols, and
    // keeps its height afterwards.
    TestList sizing;
    sizing.Attach(combo);
    const CSize first = sizing.CalcDynamicLayout(-1, 0);
    EXPECT_GE(first.cy, 10 * 10);
    EXPECT_GE(first.cx, combo->GetDropDownWidth());
    for (int i = 0; i < 15; ++i) GetSymbolHistory().Add(CString("110") + char('0' + i % 10) + ".TW");
    EXPECT_EQ(sizing.CalcDynamicLayout(-1, 0).cy, first.cy);
    GetSymbolHistory().Clear();
    GetSymbolHistory().Add("2330.TW");
    list->SetSelection(0);
    EXPECT_TRUE(list->OnHookKeyDown(VK_DOWN, 0));
    EXPECT_EQ(list->GetSelection(), 2);
    EXPECT_TRUE(list->OnHookKeyDown(VK_UP, 0));
    EXPECT_EQ(list->GetSelection(), 0);
    // Enter on an entry: its text, one execute, none from the loss of focus after.
    list->SetSelection(2);
    combo->GetSymbolEdit()->SetFocus();
    EXPECT_TRUE(list->OnHookKeyDown(VK_RETURN, 0));
    EXPECT_STREQ(bar.GetSymbolText().GetString(), "2303.TW");
    EXPECT_EQ(owner.executes, 1);
    owner.SetFocus();
    EXPECT_EQ(owner.executes, 1);
    // Enter on "-" does nothing (the loss of focus left the recent symbols alone).
    EXPECT_EQ(Entries(combo), (std::vector<std::string>{"2330.TW"}));
    combo->FillWithResults("2", results);
    list->SetSelection(1);
    EXPECT_EQ(list->OnHookKeyDown(VK_RETURN, 0), 2);   // left to the edit window
    EXPECT_EQ(owner.executes, 1);
    // Losing the focus executes, unless the bar says not to.
    combo->GetSymbolEdit()->SetFocus();
    owner.SetFocus();
    EXPECT_EQ(owner.executes, 2);
    bar.SetExecuteOnKillFocus(FALSE);
    combo->GetSymbolEdit()->SetFocus();
    owner.SetFocus();
    EXPECT_EQ(owner.executes, 2);
}

TEST_F(SymbolEditBar, ADelayedShowAsksTheOwnerOnceUntilTheBarIsHidden) {
    bar.ShowDelayed(TRUE, FALSE);
    bar.ShowDelayed(TRUE, FALSE);
    EXPECT_TRUE(bar.IsDelayArmed());
    bar.SendMessage(WM_TIMER, CQVSymbolEditToolBar::kShowTimer, 0);
    EXPECT_EQ(owner.shows, 1);
    // Still armed after its tick: a further delayed show waits for HideBar.
    EXPECT_TRUE(bar.IsDelayArmed());
    bar.HideBar(FALSE);
    EXPECT_TRUE(bar.IsDelayArmed());
    bar.HideBar(TRUE);
    EXPECT_FALSE(bar.IsDelayArmed());
    EXPECT_FALSE(bar.IsVisible());
    bar.ShowDelayed(FALSE, TRUE);
    EXPECT_TRUE(bar.IsVisible());
    EXPECT_EQ(::GetFocus(), combo->GetSymbolEdit()->GetSafeHwnd());
    bar.SetSymbolText("2330.TW");
    EXPECT_STREQ(bar.GetSymbolText().GetString(), "2330.TW");
    EXPECT_TRUE(bar.IsOwnWindow(combo->GetSymbolEdit()));
    EXPECT_FALSE(bar.IsOwnWindow(&owner));
}

} // namespace

namespace {

// The symbol bar theme's rectangles: filled in the back colour and framed in
// the text colour by state.
TEST(SymbolBarTheme, RectanglesFollowTheControlState)
{
    win32ui::EnsureTestApplication();
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    CWindowDC screen(nullptr);   // a colour bitmap (a memory DC's own is one bit deep)
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 40, 40));
    CBitmap* old = dc.SelectObject(&bitmap);
    CSymbolBarTheme theme;
    const COLORREF back = RGB(0, 0, 64), text = RGB(255, 255, 0), paper = RGB(255, 255, 255);
    theme.SetBackColor(back);
    theme.SetTextColor(text);
    EXPECT_EQ(theme.GetEditBackColor(), back);
    struct Case {
        BOOL selected, pressed, enabled, checked, popuped;
        COLORREF edge, inside;
    } const cases[] = {
        {FALSE, FALSE, TRUE, FALSE, FALSE, paper, paper},   // nothing to draw
        {TRUE, FALSE, TRUE, FALSE, FALSE, text, back},     // hovered: framed
        {FALSE, FALSE, TRUE, TRUE, FALSE, back, back},     // checked: filled, no frame
        {FALSE, FALSE, TRUE, FALSE, TRUE, text, text},     // popped up: all in the text colour
        {TRUE, FALSE, FALSE, FALSE, FALSE, text, back},    // disabled but selected: framed
        {FALSE, FALSE, FALSE, FALSE, FALSE, paper, paper}, // disabled: nothing
    };
    for (const Case& c : cases) {
        dc.FillSolidRect(0, 0, 40, 40, paper);
        theme.DrawRectangle(&dc, CRect(5, 5, 25, 25), c.selected, c.pressed, c.enabled, c.checked, c.popuped,
                            xtpBarTypeNormal, xtpBarTop);
        EXPECT_EQ(dc.GetPixel(5, 15), c.edge) << c.selected << c.enabled << c.checked << c.popuped;
        EXPECT_EQ(dc.GetPixel(15, 15), c.inside) << c.selected << c.enabled << c.checked << c.popuped;
    }
    dc.SelectObject(old);
}

} // namespace

namespace {

// A bar given a pane's colours shows its box in them: the edit window's
// brush and text colour, and the drop-down button's face under the arrow.
TEST_F(SymbolEditBar, ABarGivenColoursPaintsItsBoxInThem)
{
    const COLORREF back = RGB(0, 0, 0), text = RGB(255, 255, 0);
    CWnd* edit = combo->GetEditCtrl();
    ASSERT_TRUE(edit && edit->GetSafeHwnd());
    CClientDC editDC(edit);
    // Until then the box sits on white with light blue text.
    struct Case {
        bool coloured;
        COLORREF brush, text;
    } const cases[] = {{false, RGB(255, 255, 255), RGB(68, 162, 255)}, {true, back, text}};
    for (const Case& c : cases) {
        if (c.coloured) {
            bar.SetBackColor(back);
            bar.SetTextColor(text);
        }
        auto brush = reinterpret_cast<HBRUSH>(
            bar.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(editDC.GetSafeHdc()),
                            reinterpret_cast<LPARAM>(edit->GetSafeHwnd())));
        LOGBRUSH lb{};
        ASSERT_TRUE(brush && ::GetObject(brush, sizeof lb, &lb)) << c.coloured;
        EXPECT_EQ(lb.lbColor, c.brush) << c.coloured;
        EXPECT_EQ(editDC.GetTextColor(), c.text) << c.coloured;
    }

    CRect client;
    bar.GetClientRect(&client);
    CWindowDC screen(nullptr);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, client.Width() + 1, client.Height() + 1));
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, client.Width() + 1, client.Height() + 1, RGB(255, 255, 255));
    auto* theme = dynamic_cast<CSymbolBarTheme*>(bar.GetPaintManager());
    ASSERT_TRUE(theme);
    theme->DrawControlComboBox(&dc, combo, TRUE);
    const CRect button = combo->GetDropDownButtonRect();
    ASSERT_FALSE(button.IsRectEmpty());
    // The corner of the button's face, away from the arrow in its middle.
    EXPECT_EQ(dc.GetPixel(button.left + 2, button.top + 2), back);
    EXPECT_EQ(dc.GetPixel(button.right - 3, button.bottom - 3), back);
    dc.SelectObject(old);
}

// The bar's face takes the pane's colour; floating, the bar is framed twice
// in the kit's line colour 61 on its face colour 30, with the inner corner
// pixel set.
TEST_F(SymbolEditBar, ItsFaceTakesThePanesColourAndFloatingItIsFramedTwice)
{
    const COLORREF back = RGB(0, 0, 64);
    bar.SetBackColor(back);
    auto* theme = dynamic_cast<CSymbolBarTheme*>(bar.GetPaintManager());
    ASSERT_TRUE(theme);
    CWindowDC screen(nullptr);
    const auto paint = [&](std::vector<CPoint> at) {
        CRect client;
        bar.GetClientRect(&client);
        CDC dc;
        CBitmap bitmap;
        std::vector<COLORREF> seen;
        if (!dc.CreateCompatibleDC(nullptr) || !bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height()))
            return seen;
        CBitmap* old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, client.Width(), client.Height(), RGB(255, 255, 255));
        theme->FillCommandBarEntry(&dc, &bar);
        for (CPoint& p : at) {
            if (p.x < 0) p.x += client.Width();
            if (p.y < 0) p.y += client.Height();
            seen.push_back(dc.GetPixel(p.x, p.y));
        }
        dc.SelectObject(old);
        return seen;
    };
    EXPECT_EQ(paint({{0, 0}, {3, 3}, {-1, -1}}), (std::vector<COLORREF>{back, back, back}));
    ASSERT_TRUE(bar.SetPosition(xtpBarFloating));
    ASSERT_EQ(bar.GetPosition(), xtpBarFloating);
    const COLORREF line = GetXtremeColor(61), face = GetXtremeColor(30);
    ASSERT_NE(line, face);
    EXPECT_EQ(paint({{0, 5}, {1, 5}, {2, 5}, {2, 2}, {3, 3}, {-1, 5}, {-2, 5}, {-3, 5}}),
              (std::vector<COLORREF>{line, line, face, line, face, line, line, face}));
}

} // namespace

namespace {

// The bar's special keys and an open input-method composition: Tab and
// Shift+Tab are used up, Escape is the box's own while its edit window has
// the focus, and a composing input method keeps Enter, Up and Down.
TEST_F(SymbolEditBar, SpecialKeysAndAComposingInputMethod) {
    CWnd* edit = combo->GetEditCtrl();
    owner.SetFocus();
    EXPECT_EQ(bar.ProcessSpecialKey(xtpKeyNext), xtpSpecialKeyHandled);
    EXPECT_EQ(bar.ProcessSpecialKey(xtpKeyPrev), xtpSpecialKeyHandled);
    EXPECT_EQ(bar.ProcessSpecialKey(xtpKeyEscape), xtpSpecialKeyHandled);
    edit->SetFocus();
    EXPECT_EQ(bar.ProcessSpecialKey(xtpKeyEscape), xtpSpecialKeyUnused);
    EXPECT_NE(bar.ProcessSpecialKey(xtpKeyReturn), xtpSpecialKeyPassThrough);
    edit->SendMessage(WM_IME_STARTCOMPOSITION, 0, 0);
    ASSERT_TRUE(combo->IsComposing());
    EXPECT_EQ(bar.ProcessSpecialKey(xtpKeyReturn), xtpSpecialKeyPassThrough);
    for (UINT key : {VK_RETURN, VK_UP, VK_DOWN}) EXPECT_EQ(combo->OnHookKeyDown(key, 0), 2) << key;
    // A click while composing starts no search.
    combo->OnClick(FALSE);
    EXPECT_TRUE(combo->GetSymbolEdit()->GetLastSearched().IsEmpty());
    edit->SendMessage(WM_IME_ENDCOMPOSITION, 0, 0);
    EXPECT_FALSE(combo->IsComposing());
    // Insert and F7 to F9 go on, to the owner's shortcuts.
    for (UINT key : {VK_INSERT, VK_F7, VK_F8, VK_F9}) EXPECT_EQ(combo->OnHookKeyDown(key, 0), 2) << key;
    EXPECT_EQ(::GetFocus(), edit->GetSafeHwnd());
    // Enter runs the box once, although the owner takes the focus while it
    // handles the text (the loss of focus would run it again).
    owner.executes = 0;
    owner.takeFocus = TRUE;
    EXPECT_TRUE(combo->OnHookKeyDown(VK_RETURN, 0));
    owner.takeFocus = FALSE;
    EXPECT_EQ(owner.executes, 1);
    EXPECT_NE(::GetFocus(), edit->GetSafeHwnd());
    // The controls' rectangle is within the bar's one-pixel border.
    CRect controls;
    bar.CalcControlsRect(CRect(0, 0, 300, 40), controls);
    EXPECT_GE(controls.Width(), combo->GetRect().right + 1);
    EXPECT_GE(controls.Height(), combo->GetRect().bottom + 1);
}

class EditBarTestApp : public CWinApp {
public:
    EditBarTestApp() { SetRegistryKey("Velmora\\SymbolEditBarTest"); }
};

// The drop-down of a bar that stands in a pane (no frame's command bars):
// typing opens it and goes on into the box while it is open; its bottom
// edge drags the height that is kept ("SymbolWindowHeight").
class SymbolEditBarDropDown : public SymbolEditBar {
protected:
    void SetUp() override {
        SymbolEditBar::SetUp();
        app = std::make_unique<EditBarTestApp>();
        owner.ShowWindow(SW_SHOWNA);
        bar.MoveWindow(0, 0, 300, 26);
        bar.RepositionControls();
        Pump();
        GetSymbolHistory().Clear();
        for (const char* id : {"0050.TW", "2330.TW"}) GetSymbolHistory().Add(id);
        combo->GetEditCtrl()->SetFocus();
    }
    void TearDown() override {
        xtpkit::SetPopupBarResponder(nullptr);
        bar.SetExecuteOnKillFocus(FALSE);
        SymbolEditBar::TearDown();
        app.reset();
    }
    std::unique_ptr<EditBarTestApp> app;
};

TEST_F(SymbolEditBarDropDown, TypingOpensItAndGoesOnIntoTheBox) {
    HWND edit = combo->GetEditCtrl()->GetSafeHwnd();
    int opened = 0;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        ++opened;
        EXPECT_NE(dynamic_cast<CQVSymbolEditComboBoxList*>(popup), nullptr);
        if (opened > 1) return 0;
        constexpr LPARAM kCharQueued = static_cast<LPARAM>(1) << 28;
        for (int i = 0; i < 2; ++i) {
            ::PostMessage(edit, WM_KEYDOWN, '3', kCharQueued);
            ::PostMessage(edit, WM_CHAR, '3', 0);
        }
        ::PostMessage(edit, WM_KEYDOWN, VK_ESCAPE, 0);
        ::PostMessage(edit, WM_CANCELMODE, 0, 0);
        return xtpkit::PopupRunLoop;
    });
    ::SendMessage(edit, WM_CHAR, '2', 0);
    Pump();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(combo->GetDroppedState());
    EXPECT_STREQ(bar.GetSymbolText().GetString(), "233");
    // Without RemRecentSymbol typing leaves it closed.
    g_pSysParam->m_remRecentSymbol = 0;
    ::SendMessage(edit, WM_CHAR, '0', 0);
    Pump();
    g_pSysParam->m_remRecentSymbol = 1;
    EXPECT_EQ(opened, 1);
    EXPECT_STREQ(bar.GetSymbolText().GetString(), "2330");
}

TEST_F(SymbolEditBarDropDown, ItsBottomEdgeDragsTheHeightThatIsKept) {
    int before = 0, after = 0, stored = -2;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        auto* list = dynamic_cast<CQVSymbolEditComboBoxList*>(popup);
        EXPECT_TRUE(list);
        if (!list) return 0;
        CRect rc;
        list->GetWindowRect(&rc);
        before = rc.Height();
        const CRect grip = list->GetGripRect();
        list->OnTrackLButtonDown(grip.CenterPoint());
        EXPECT_TRUE(list->IsTrackDragging());
        list->OnTrackMouseMove(CPoint(grip.CenterPoint().x, grip.CenterPoint().y + 40));
        list->OnTrackLButtonUp(CPoint(grip.CenterPoint().x, grip.CenterPoint().y + 40));
        EXPECT_FALSE(list->IsTrackDragging());
        list->GetWindowRect(&rc);
        after = rc.Height();
        stored = GetSymbolHistory().GetWindowHeight();
        // Dragged up past its minimum, it stops at five rows.
        list->OnTrackLButtonDown(list->GetGripRect().CenterPoint());
        list->OnTrackMouseMove(CPoint(grip.CenterPoint().x, 0));
        list->OnTrackLButtonUp(CPoint(grip.CenterPoint().x, 0));
        list->GetWindowRect(&rc);
        EXPECT_EQ(rc.Height(), list->GetMinimumHeight());
        return 0;
    });
    combo->OnClick(FALSE);
    Pump();
    ASSERT_GT(before, 0);
    EXPECT_EQ(after, before + 40);
    EXPECT_EQ(stored, before + 40);
}

} // namespace

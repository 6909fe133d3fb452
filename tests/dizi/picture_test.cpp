// Pictures to look at, written only when SORVIK_PICS_DIR names a folder: a page
// with a vertical strip of page tabs and a split of three areas, each with
// its pane tabs over quote rows.
#include "dizi/fontref.h"
#include "dizi/multidoctabctrl.h"
#include "dizi/qvsplitwnd.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

CFontRef* g_font = nullptr;

class CPicArea : public CWnd {
    DECLARE_DYNCREATE(CPicArea)

protected:
    int OnCreate(LPCREATESTRUCT cs) {
        if (CWnd::OnCreate(cs) < 0) return -1;
        m_tabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, 9300);
        const COLORREF scheme[5] = {RGB(0, 0, 0), RGB(40, 40, 96), RGB(0, 0, 0), RGB(255, 255, 0), RGB(160, 160, 160)};
        m_tabs.SetColorStyle(scheme, 5);
        m_tabs.SetTabFont(g_font);
        const char* names[] = {"報價", "走勢", "成交明細"};
        for (int i = 0; i < 3; ++i) m_tabs.InsertItem(i, names[i]);
        m_tabs.SetCurSel(0);
        return 0;
    }
    void OnSize(UINT, int cx, int) { m_tabs.MoveWindow(0, 0, cx, 22); }
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnPaint() {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, RGB(0, 0, 0));
        dc.SelectObject(g_font->GetFont());
        dc.SetBkMode(TRANSPARENT);
        const char* rows[][3] = {{"台積電", "1085.00", "+15.00"}, {"鴻海", "212.50", "-1.50"},
                                 {"聯發科", "1390.00", "+20.00"}, {"富邦金", "88.30", "-0.40"},
                                 {"國泰金", "63.10", "+0.20"},   {"中華電", "131.00", "0.00"}};
        int y = 28;
        for (const auto& row : rows) {
            const char sign = row[2][0];
            dc.SetTextColor(RGB(220, 220, 220));
            dc.TextOut(8, y, row[0]);
            dc.SetTextColor(sign == '+' ? RGB(255, 60, 60) : sign == '-' ? RGB(0, 210, 0) : RGB(230, 230, 230));
            dc.TextOut(110, y, row[1]);
            dc.TextOut(200, y, row[2]);
            y += 20;
        }
    }
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()
    CMultiDocTabCtrl m_tabs{1};
};
IMPLEMENT_DYNCREATE(CPicArea, CWnd)
BEGIN_MESSAGE_MAP(CPicArea, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(Pictures, PageWithThreeAreasAndPageTabs) {
    const char* dir = std::getenv("SORVIK_PICS_DIR");
    if (!dir || !*dir) return;   // only when asked
    win32ui::EnsureTestApplication();
    g_font = CFontRef::Acquire("新細明體", 13, FW_NORMAL);
    ASSERT_NE(g_font, nullptr);
    CWnd page;
    page.CreateEx(0, nullptr, "page", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 820, 420, nullptr, nullptr);
    CMultiDocTabCtrl tabs(0);
    tabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 25, 420), &page, 9301);
    const COLORREF scheme[5] = {RGB(0, 0, 0), RGB(96, 48, 0), RGB(0, 0, 0), RGB(255, 255, 255), RGB(170, 170, 170)};
    tabs.SetColorStyle(scheme, 5);
    tabs.SetTabFont(g_font);
    const char* names[] = {"自選股", "大盤", "期貨選擇權"};
    for (int i = 0; i < 3; ++i) tabs.InsertItem(i, names[i]);
    tabs.SetCurSel(0);
    CQVSplitWnd split;
    split.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(28, 0, 820, 420), &page, 1);
    CArea layout;
    layout.SetSinglePane(1000, 1000);
    layout.Split(0, 0);
    layout.Split(1, 1);
    ASSERT_TRUE(split.CreatePanes(layout, nullptr, RUNTIME_CLASS(CPicArea)));
    page.ShowWindow(SW_SHOW);
    win32ui::PumpPendingMessages();
    const std::string path = std::string(dir) + "/dizi_page.png";
    EXPECT_TRUE(win32ui::RenderWindowToPng(page.m_hWnd, path.c_str()));
    page.DestroyWindow();
    win32ui::PumpPendingMessages();
    g_font->Release();
}

} // namespace

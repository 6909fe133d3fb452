// Tool bars loaded from tool-bar resources (buttons, sizes, images from icon
// resources or a bitmap strip) and their button tips, asked of the frame with
// TTN_NEEDTEXT and otherwise taken from the command's string.
#include "kit_fixture.h"

#include "win32/afxext.h"
#include "win32/commctrl.h"
#include "win32/cstring.h"
#include "win32/icon.h"

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <cstring>
#include <map>

namespace {

constexpr UINT ID_BUY = 3401;
constexpr UINT ID_SELL = 3402;
constexpr UINT ID_QUOTE = 3403;
constexpr UINT ID_NOTIP = 3404;
constexpr UINT kRedIcon = 9401;
constexpr UINT kBlueIcon = 9402;

const char* kIconBar = R"(<toolbar width="16" height="16">
  <button id="3401" icon="9401"/>
  <button id="3402" icon="9402"/>
  <separator/>
  <button id="3403" icon="9401"/>
  <button id="3404"/>
</toolbar>)";

const char* kRedSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">
<rect x="2" y="2" width="28" height="28" fill="#e00000"/></svg>)";
const char* kBlueSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">
<rect x="2" y="2" width="28" height="28" fill="#0000e0"/></svg>)";

bool TestIcons(UINT id, const char*, bool cursor, const unsigned char** data, size_t* size) {
    const char* svg = cursor ? nullptr : id == kRedIcon ? kRedSquare : id == kBlueIcon ? kBlueSquare : nullptr;
    if (!svg) return false;
    *data = reinterpret_cast<const unsigned char*>(svg);
    *size = std::strlen(svg);
    return true;
}

bool TestToolBars(UINT id, const char* name, const char** xml, size_t* size) {
    if (id != 9400 && !(name && std::string(name) == "ORDERBAR")) return false;
    *xml = kIconBar;
    *size = std::strlen(kIconBar);
    return true;
}

bool TestStrings(UINT id, std::string& out) {
    static const std::map<UINT, std::string> texts = {
        {ID_BUY, "以委託價買進\n買進"},
        {ID_SELL, "以委託價賣出\n賣出"},
        {ID_QUOTE, "查詢報價\n報價"},
        {ID_NOTIP, "沒有提示的命令"},
        {AFX_IDS_IDLEMESSAGE, "就緒"},
    };
    auto it = texts.find(id);
    if (it == texts.end()) return false;
    out = it->second;
    return true;
}

class CTipFrame : public CFrameWnd {
public:
    CToolBar bar;
    CWnd pane;
    std::vector<UINT_PTR> asked;
    bool sellAllowed = false;
    // The frame gives its own tip for the quote button, leaves the others.
    BOOL OnToolTipText(UINT, NMHDR* nm, LRESULT* result) {
        asked.push_back(nm->idFrom);
        if (nm->idFrom == ID_QUOTE) {
            auto* info = reinterpret_cast<NMTTDISPINFOA*>(nm);
            std::snprintf(info->szText, sizeof info->szText, "%s", "即時報價（框架）");
        }
        *result = 0;
        return TRUE;
    }
    void OnBuy() {}
    void OnQuote() {}
    void OnUpdateSell(CCmdUI* ui) { ui->Enable(sellAllowed); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTipFrame, CFrameWnd)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
    ON_COMMAND(ID_BUY, OnBuy)
    ON_COMMAND(ID_QUOTE, OnQuote)
    ON_UPDATE_COMMAND_UI(ID_SELL, OnUpdateSell)
END_MESSAGE_MAP()

bool Visible(HWND h) { return ::IsWindow(h) && (::GetWindowLongPtr(h, GWL_STYLE) & WS_VISIBLE); }

// The thread's tip window of windows that enable tips (owned by the frame).
HWND TipOf(HWND owner) {
    struct Search {
        HWND owner;
        HWND found;
    } s{owner, nullptr};
    ::EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            char cls[64] = "";
            ::GetClassName(w, cls, sizeof(cls));
            if (std::string(cls) == TOOLTIPS_CLASS && ::GetWindow(w, GW_OWNER) == s->owner) s->found = w;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
}

class ToolBarResources : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        win32::SetIconResourceLoader(&TestIcons);
        AfxSetToolBarResourceLoader(&TestToolBars);
        SetStringResourceLoader(&TestStrings);
    }
    void TearDown() override {
        if (frame) {
            frame->DestroyWindow();   // the frame deletes itself with its window
            win32ui::PumpPendingMessages();
        }
        SetStringResourceLoader(nullptr);
        AfxSetToolBarResourceLoader(nullptr);
        win32::SetIconResourceLoader(nullptr);
        KitTest::TearDown();
    }
    CTipFrame* MakeFrame() {
        frame = new CTipFrame;
        if (!frame->Create(nullptr, "下單", WS_OVERLAPPEDWINDOW, CRect(0, 0, 360, 200))) return nullptr;
        frame->pane.Create(AFX_WND, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST);
        frame->ShowWindow(SW_SHOW);
        return frame;
    }
    CTipFrame* frame = nullptr;
};

struct ParseCase {
    const char* name;
    const char* xml;
    bool ok;
    int items;
    int width;
};

const ParseCase kParseCases[] = {
    {"IconsAndSeparator", kIconBar, true, 5, 16},
    {"BitmapWithDefaultSize", R"(<toolbar bitmap="0x12C"><button id="1"/></toolbar>)", true, 1, 16},
    {"Empty", R"(<toolbar width="24" height="24"/>)", true, 0, 24},
    {"NotAToolBar", R"(<dialog id="1"/>)", false, 0, 0},
    {"ButtonWithoutId", R"(<toolbar><button icon="3"/></toolbar>)", false, 0, 0},
    {"ZeroId", R"(<toolbar><button id="0"/></toolbar>)", false, 0, 0},
    {"UnknownElement", R"(<toolbar><combo id="4"/></toolbar>)", false, 0, 0},
    {"HugeImages", R"(<toolbar width="4000"/>)", false, 0, 0},
    {"BrokenXml", R"(<toolbar><button id="1"></toolbar>)", false, 0, 0},
};

class ToolBarResourceParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ToolBarResourceParse, ReadsOrRefuses) {
    const ParseCase& c = GetParam();
    AFX_TOOLBAR_RESOURCE res;
    std::string why;
    ASSERT_EQ(AfxParseToolBarResource(c.xml, res, &why), c.ok) << why;
    if (!c.ok) {
        EXPECT_FALSE(why.empty());
        return;
    }
    EXPECT_EQ(static_cast<int>(res.items.size()), c.items);
    EXPECT_EQ(res.sizeImage.cx, c.width);
}

INSTANTIATE_TEST_SUITE_P(Kit, ToolBarResourceParse, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolBarResources, LoadedBarHasTheButtonsSizesAndIconImages) {
    CTipFrame* f = MakeFrame();
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->bar.CreateEx(f, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS));
    EXPECT_FALSE(f->bar.LoadToolBar(9999));   // no such resource
    ASSERT_TRUE(f->bar.LoadToolBar("ORDERBAR"));
    ASSERT_EQ(f->bar.GetCount(), 5);
    const UINT ids[] = {ID_BUY, ID_SELL, ID_SEPARATOR, ID_QUOTE, ID_NOTIP};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(f->bar.GetItemID(i), ids[i]) << i;
    EXPECT_TRUE(f->bar.GetButtonStyle(2) & TBBS_SEPARATOR);
    CRect first;
    f->bar.GetItemRect(0, &first);
    EXPECT_EQ(first.Size(), CSize(23, 23));   // the image and 7 pixels

    f->RecalcLayout();
    f->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    win32ui::PumpPendingMessages();
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    CRect client;
    f->bar.GetClientRect(&client);
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateBitmap(client.Width(), client.Height(), 1, 32, nullptr));
    CBitmap* old = mem.SelectObject(&bmp);
    f->bar.DoPaint(&mem);
    auto centre = [&](int index) {
        CRect r;
        f->bar.GetItemRect(index, &r);
        return mem.GetPixel(r.CenterPoint().x, r.CenterPoint().y);
    };
    // Buy and quote are red, sell is disabled by its handler: grey.
    EXPECT_GT(GetRValue(centre(0)), 200);
    EXPECT_LT(GetBValue(centre(0)), 60);
    EXPECT_GT(GetRValue(centre(3)), 200);
    COLORREF sell = centre(1);
    EXPECT_EQ(GetRValue(sell), GetGValue(sell));
    EXPECT_EQ(GetGValue(sell), GetBValue(sell));
    f->sellAllowed = true;
    f->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    f->bar.DoPaint(&mem);
    EXPECT_GT(GetBValue(centre(1)), 200);   // blue once enabled
    EXPECT_LT(GetRValue(centre(1)), 60);
    // The button without an icon shows the face only.
    EXPECT_EQ(centre(4), ::GetSysColor(COLOR_BTNFACE));
    mem.SelectObject(old);
}

TEST_F(ToolBarResources, FlyByShowsTheButtonsPromptInTheStatusBar) {
    CTipFrame* f = MakeFrame();
    ASSERT_TRUE(f);
    CStatic status;
    ASSERT_TRUE(status.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 170, 360, 190), f, AFX_IDW_STATUS_BAR));
    ASSERT_TRUE(f->bar.CreateEx(f, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_FLYBY));
    ASSERT_TRUE(f->bar.LoadToolBar("ORDERBAR"));
    f->RecalcLayout();
    win32ui::PumpPendingMessages();
    auto statusText = [&] {
        CString text;
        status.GetWindowText(text);
        return std::string(text.GetString());
    };
    auto moveTo = [&](int index) {
        CRect r;
        f->bar.GetItemRect(index, &r);
        win32ui::SimulateMouse(f->bar.GetSafeHwnd(), WM_MOUSEMOVE, r.CenterPoint().x, r.CenterPoint().y);
        win32ui::PumpPendingMessages();
    };
    moveTo(0);
    EXPECT_EQ(statusText(), "以委託價買進");   // the text before the tip
    moveTo(1);
    EXPECT_EQ(statusText(), "以委託價賣出");   // a disabled button tells too
    moveTo(4);
    EXPECT_EQ(statusText(), "沒有提示的命令");
    moveTo(2);                                   // a separator is no button
    EXPECT_EQ(statusText(), "就緒");
    moveTo(3);
    EXPECT_EQ(statusText(), "查詢報價");
    f->bar.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(statusText(), "就緒");

    // Without the style the status bar is left alone.
    f->bar.SetBarStyle(f->bar.GetBarStyle() & ~CBRS_FLYBY);
    status.SetWindowText("");
    moveTo(0);
    EXPECT_EQ(statusText(), "");
}

struct TipCase {
    const char* name;
    UINT id;
    const char* expected;   // nullptr: no tip shows
};

const TipCase kTipCases[] = {
    {"CommandStringSecondLine", ID_BUY, "買進"},
    {"FrameAnswersFirst", ID_QUOTE, "即時報價（框架）"},
    {"StringWithoutTipLine", ID_NOTIP, nullptr},
};

class ToolBarTips : public ToolBarResources, public ::testing::WithParamInterface<TipCase> {};

TEST_P(ToolBarTips, HoverAsksTheFrameThenTheCommandString) {
    const TipCase& c = GetParam();
    CTipFrame* f = MakeFrame();
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->bar.CreateEx(f, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS));
    ASSERT_TRUE(f->bar.LoadToolBar(9400));
    f->RecalcLayout();
    win32ui::PumpPendingMessages();
    const int index = f->bar.CommandToIndex(c.id);
    CRect r;
    f->bar.GetItemRect(index, &r);
    win32ui::SimulateMouse(f->bar.GetSafeHwnd(), WM_MOUSEMOVE, r.CenterPoint().x, r.CenterPoint().y, 0);
    HWND tip = TipOf(f->GetSafeHwnd());
    ASSERT_TRUE(tip);
    ::SendMessage(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 20);
    EXPECT_TRUE(f->asked.empty());   // nothing asked before the delay
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return !f->asked.empty(); }));
    const bool shown = win32ui::PumpMessagesUntil([&] { return Visible(tip); }, c.expected ? 5000 : 200);
    EXPECT_EQ(f->asked.front(), c.id);
    EXPECT_EQ(shown, c.expected != nullptr);
    if (c.expected) {
        TOOLINFO ti{};
        ti.cbSize = sizeof ti;
        ASSERT_TRUE(::SendMessage(tip, TTM_GETCURRENTTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
        EXPECT_EQ(ti.uId, c.id);
        EXPECT_EQ(ti.hwnd, f->bar.GetSafeHwnd());
        if (const char* dir = std::getenv("SORVIK_PICTURES"); dir && c.id == ID_BUY) {
            // The frame with its bar, and the tip where it shows.
            std::string framePng = std::string(dir) + "/toolbar_frame.png";
            std::string tipPng = std::string(dir) + "/toolbar_tip.png";
            ASSERT_TRUE(win32ui::RenderWindowToPng(f->GetSafeHwnd(), framePng.c_str()));
            ASSERT_TRUE(win32ui::RenderWindowToPng(tip, tipPng.c_str()));
            QImage whole(framePng.c_str()), part(tipPng.c_str());
            CRect fr, tr, cr;
            f->GetWindowRect(&fr);
            ::GetWindowRect(tip, &tr);
            QPainter p(&whole);
            p.drawImage(tr.left - fr.left, tr.top - fr.top, part);
            p.end();
            whole.save((std::string(dir) + "/toolbar_with_tip.png").c_str());
        }
        // The mouse leaves the bar for the view: the tip hides.
        win32ui::SimulateMouse(f->pane.GetSafeHwnd(), WM_MOUSEMOVE, 5, 5, 0);
        win32ui::PumpPendingMessages();
        EXPECT_FALSE(Visible(tip));
    }
}

INSTANTIATE_TEST_SUITE_P(Kit, ToolBarTips, ::testing::ValuesIn(kTipCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

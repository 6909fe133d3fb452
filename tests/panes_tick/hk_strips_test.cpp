// The credit-rate strip of the Hong Kong page (kind 7) on the simulated
// market.
#include "tick_pane_fixture.h"

#include "panes/tick/hkmoduleview.h"
#include "panes/tick/tickhkstrips.h"
#include "qvstock/qvstock.h"
#include "common/stockmgr.h"
#include "common/stocklist.h"
#include "qvsymbol/qvsymbol.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace ticktest;

namespace {

std::string S(const CString& s) { return s.GetString(); }

TEST(HKCreditRate, DatesValuesAndFonts) {
    struct Date {
        int date;
        const char* text;
    } dates[] = {{20261218, "2026/12/18"}, {2026121, ""}, {0, ""}, {-20261218, ""}, {120261218, ""}};
    for (const Date& d : dates) EXPECT_EQ(S(CTickCreditRateWnd::FormatRecordDate(d.date)), d.text) << d.date;
    EXPECT_EQ(CTickCreditRateWnd::ShownValueCount(3), 2) << "A, B and C show A and B";
    EXPECT_EQ(CTickCreditRateWnd::ShownValueCount(2), 2);
    struct Value {
        const char* text;
        bool digits;
    } values[] = {{"12", true}, {"0", false}, {"abc", false}, {"70%", true}};
    for (const Value& v : values) EXPECT_EQ(CTickCreditRateWnd::IsDigitValue(v.text), v.digits) << v.text;
}

class HKStrips : public TickPaneFixture {
protected:
    CHKModuleViewWnd* ShowView(const char* symbol) {
        auto* child = dynamic_cast<CTickHKWnd*>(ShowSubKind(symbol, CTickHKWnd::kKind, 1));
        if (!child) return nullptr;
        host.ShowWindow(SW_SHOW);
        win32ui::PumpMessagesUntil([] { return false; }, 100);
        return child->GetModuleView();
    }
    void Run(CHKPageWnd& page, int seconds) {
        clock.Advance(static_cast<int64_t>(seconds) * 1000);
        relayed.clear();
        VDPump();
        for (auto& [code, bytes] : relayed)
            page.SendMessage(WM_QUOTE_NOTIFY, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(bytes.data()));
    }
    void Picture(CWnd* w, const char* name) {
        w->InvalidateRect(nullptr, TRUE);
        win32ui::PumpMessagesUntil([] { return false; }, 150);
        if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
            std::filesystem::create_directories(dir);
            EXPECT_TRUE(win32ui::RenderWindowToPng(w->m_hWnd, (std::string(dir) + "/" + name).c_str()));
        }
    }
};

// The stock's lenders share the latest date: the strip starts on the first
// record and then takes them in turn on the page's rotation.
TEST_F(HKStrips, CreditRateStripRotatesTheLatestRecords) {
    CHKModuleViewWnd* view = ShowView("0005.HK");
    ASSERT_NE(view, nullptr);
    CHKPageWnd& page = view->GetPage();
    Run(page, 10);
    auto* strip = dynamic_cast<CTickCreditRateWnd*>(page.GetChild(7));
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip->GetSafeHwnd());
    ASSERT_EQ(strip->RebuildRecords(), 2);
    ASSERT_EQ(strip->GetRotation().size(), 2u);
    EXPECT_EQ(strip->GetCurrentRecord(), 0);
    const CStringArray* first = strip->GetRecord(0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->GetSize(), 3);
    EXPECT_EQ(S(strip->GetLatestDate()), std::to_string(strip->GetRecordDate(1)));
    EXPECT_EQ(S(CTickCreditRateWnd::FormatRecordDate(strip->GetRecordDate(0))).size(), 10u);
    for (int want : {0, 1, 0}) {
        strip->OnSlowRefresh();
        EXPECT_EQ(strip->GetCurrentRecord(), want);
    }
    EXPECT_EQ(strip->GetRecord(2), nullptr);
    Picture(strip, "hk_credit_rate.png");
}

} // namespace

// The indicator title line: its texts follow the values, the line names and
// the edition from one layout to the next, whatever it kept between them.
#include "chart/taindicator.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One title line whose name is the resource text `nameId` and the period.
class TitleProbe : public CTAIndicator {
public:
    explicit TitleProbe(int period) : CTAIndicator(Param(period), nullptr) {
        m_values.Resize(3);
        for (size_t i = 0; i < 3; ++i) m_values.SetValue(i, 0, 100.0 * static_cast<double>(i + 1));
    }
    static TAIndicatorParam Param(int period) {
        TAIndicatorParam p;
        p.id = 3001;
        p.params = {period};
        return p;
    }
    int GetDrawKind() const override { return 1; }
    CString GetLineName(int line) const override {
        // Counted before anything else, so a title that reuses a name it already has leaves the
        // count unchanged.
        ++nameCalls;
        CString name;
        name.LoadString(nameId);
        // Period 5 gives the resource text followed by "5"; any line but 0 has an empty name.
        return line == 0 ? name + CString(std::to_string(GetParam(0)).c_str()) : CString();
    }
    // Writes straight into the values and tells the title nothing, so a changed number has to be
    // noticed at the next layout.
    void Set(int bar, double v) { m_values.SetValue(static_cast<size_t>(bar), 0, v); }

    UINT nameId = 10018;
    mutable int nameCalls = 0;
};

class TitleLine : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        dc.CreateCompatibleDC(nullptr);
    }
    // The edition is chosen through a free function and outlives the fixture, so it is put back
    // for whichever test runs next.
    void TearDown() override { sorvik::res::SelectEdition(sorvik::res::Edition::Traditional); }
    CString Text(TitleProbe& probe, int bar, int decimals) {
        std::vector<TATitleItem> items;
        probe.MeasureTitle(&dc, 0, 0, 1000, bar, decimals, &items);
        // Any count of items but one yields "(none)", which fails the caller's text comparison
        // instead of indexing an empty list.
        return items.size() == 1 ? items[0].text : CString("(none)");
    }
    // Unlike Text, this reads back the items that the drawing itself left in the probe.
    CString Drawn(TitleProbe& probe, int bar, int decimals) {
        probe.DrawTitle(&dc, 0, 0, 1000, bar, decimals);
        std::vector<TATitleItem> items;
        probe.GetDrawnTitleItems(&items);
        return items.size() == 1 ? items[0].text : CString("(none)");
    }
    CDC dc;
};

TEST_F(TitleLine, ValueTextsFollowTheValuesAndTheDecimals) {
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    // One probe serves all rows, so each row meets whatever the row before left behind.
    TitleProbe probe(5);
    const CString name = CString("預設資料組5 ");
    struct Case {
        int bar;
        double value;
        int decimals;
        const char* text;
    };
    // The same value twice, a changed value, other decimals, another bar,
    // a missing value and back.
    const Case cases[] = {
        {2, 1234.0, 2, "12.34"}, {2, 1234.0, 2, "12.34"}, {2, 1235.0, 2, "12.35"}, {2, 1235.0, 1, "123.5"},
        {1, 200.0, 2, "2.00"},   {2, kTAMissing, 2, ""},   {2, 1236.0, 2, "12.36"},
    };
    CString none;
    // Loaded after the edition is selected, because the text depends on it.
    none.LoadString(41169);
    for (const Case& c : cases) {
        probe.Set(c.bar, c.value);
        // The empty text in the missing row is a placeholder; the resource text is expected there.
        const CString want = name + (c.value == kTAMissing ? none : CString(c.text));
        EXPECT_EQ(Text(probe, c.bar, c.decimals), want) << c.bar << " " << c.value << " " << c.decimals;
        EXPECT_EQ(Drawn(probe, c.bar, c.decimals), want) << c.bar << " " << c.value << " " << c.decimals;
    }
}

TEST_F(TitleLine, NamesAreAskedOnceAndAgainInTheOtherEdition) {
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    TitleProbe probe(10);
    EXPECT_EQ(Text(probe, 2, 2), CString("預設資料組10 3.00"));
    EXPECT_EQ(Drawn(probe, 2, 2), CString("預設資料組10 3.00"));
    // Measuring asked for the name and drawing reused it.
    EXPECT_EQ(probe.nameCalls, 1);
    sorvik::res::SelectEdition(sorvik::res::Edition::Simplified);
    // Value, bar and decimals are unchanged, so the edition alone must cause the second request.
    EXPECT_EQ(Drawn(probe, 2, 2), CString("默认数据组10 3.00"));
    EXPECT_EQ(probe.nameCalls, 2);
}

} // namespace

// The report colour table: light and dark colours by colour id.
#include "trade/acct/acctcolors.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ColorCase {
    const char* name;
    int id;
    COLORREF light;
    COLORREF dark;
};

// Colours as the report table lists them (red, green, blue).
constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0);

class MatchColorTable : public ::testing::TestWithParam<ColorCase> {};

TEST_P(MatchColorTable, LightAndDark) {
    const ColorCase& c = GetParam();
    CMatchColorSet light;            // a new selector is light
    CMatchColorSet dark(0);
    EXPECT_EQ(light.GetColor(c.id), c.light);
    EXPECT_EQ(dark.GetColor(c.id), c.dark);
    EXPECT_EQ(light.GetCellBkColor(c.id), c.light);
    EXPECT_EQ(dark.GetCellBkColor(c.id), c.dark);
}

INSTANTIATE_TEST_SUITE_P(
    Ids, MatchColorTable,
    ::testing::Values(
        // every report
        ColorCase{"contrast_text", 1, kBlack, kWhite}, ColorCase{"window_back", 2, RGB(241, 242, 242), RGB(36, 36, 36)},
        ColorCase{"limit_up_back_red", 3, kRed, kRed}, ColorCase{"limit_down_back_green", 4, RGB(0, 192, 0), RGB(0, 192, 0)},
        // outside every group: the colour of id 1
        ColorCase{"gap_0", 0, kBlack, kWhite}, ColorCase{"gap_5", 5, kBlack, kWhite}, ColorCase{"gap_6", 6, kBlack, kWhite},
        ColorCase{"gap_42", 42, kBlack, kWhite}, ColorCase{"gap_43", 43, kBlack, kWhite},
        ColorCase{"gap_99", 99, kBlack, kWhite}, ColorCase{"gap_113", 113, kBlack, kWhite},
        ColorCase{"gap_148", 148, kBlack, kWhite}, ColorCase{"gap_168", 168, kBlack, kWhite},
        ColorCase{"gap_203", 203, kBlack, kWhite}, ColorCase{"gap_228", 228, kBlack, kWhite},
        ColorCase{"gap_255", 255, kBlack, kWhite}, ColorCase{"above_271", 271, kBlack, kWhite},
        ColorCase{"negative", -1, kBlack, kWhite}, ColorCase{"far_negative", -70000, kBlack, kWhite},
        // stock fills by order
        ColorCase{"first_7", 7, kRed, kRed}, ColorCase{"id_9", 9, RGB(0, 0, 255), RGB(255, 162, 252)},
        ColorCase{"id_11", 11, kRed, RGB(255, 162, 252)}, ColorCase{"id_19", 19, kWhite, RGB(36, 36, 36)},
        ColorCase{"run_21_23", 22, RGB(0, 140, 0), RGB(0, 196, 0)}, ColorCase{"id_24", 24, RGB(255, 0, 255), RGB(247, 142, 28)},
        ColorCase{"id_34", 34, RGB(61, 183, 180), RGB(255, 162, 252)}, ColorCase{"last_41", 41, RGB(0, 140, 0), RGB(0, 196, 0)},
        // stock fill query, merged fills, further grids
        ColorCase{"id_44", 44, kRed, kRed}, ColorCase{"id_59", 59, RGB(0, 144, 213), RGB(62, 188, 239)},
        ColorCase{"id_62", 62, RGB(0, 140, 0), RGB(0, 196, 0)}, ColorCase{"id_65", 65, kRed, kRed},
        ColorCase{"id_98", 98, RGB(0, 140, 0), RGB(0, 196, 0)}, ColorCase{"id_104", 104, RGB(51, 102, 255), RGB(51, 102, 255)},
        ColorCase{"id_111", 111, RGB(36, 36, 36), kWhite}, ColorCase{"id_126", 126, RGB(0, 140, 0), RGB(0, 196, 0)},
        // inventory, margin
        ColorCase{"id_129", 129, RGB(51, 102, 255), RGB(255, 162, 252)}, ColorCase{"id_144", 144, RGB(0, 144, 213), RGB(0, 255, 255)},
        ColorCase{"id_147", 147, RGB(0, 140, 0), RGB(0, 196, 0)}, ColorCase{"id_166", 166, RGB(51, 102, 255), RGB(255, 162, 252)},
        // futures and options fills
        ColorCase{"id_170", 170, kRed, RGB(255, 162, 252)}, ColorCase{"id_196", 196, RGB(0, 140, 0), kRed},
        ColorCase{"id_197", 197, kRed, RGB(0, 196, 0)}, ColorCase{"id_198", 198, RGB(0, 140, 0), RGB(255, 162, 252)},
        ColorCase{"id_202", 202, RGB(0, 140, 0), RGB(0, 196, 0)},
        // open interest
        ColorCase{"id_205", 205, kBlack, kWhite}, ColorCase{"id_207", 207, RGB(0, 0, 255), RGB(0, 0, 255)},
        ColorCase{"id_226", 226, RGB(36, 36, 36), kWhite}, ColorCase{"id_233", 233, RGB(0, 0, 255), RGB(0, 0, 255)},
        ColorCase{"id_253", 253, RGB(36, 36, 36), kWhite}, ColorCase{"id_264", 264, RGB(0, 140, 0), RGB(0, 196, 0)},
        ColorCase{"last_270", 270, RGB(51, 102, 255), RGB(51, 102, 255)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MatchColorSet, NonZeroIndexesAreLight) {
    CMatchColorSet set;
    EXPECT_EQ(set.GetColorSetIndex(), 1);
    for (int index : {1, 2, -1, 100}) {
        set.SetColorSetIndex(index);
        EXPECT_EQ(set.GetColor(19), kWhite) << index;
        EXPECT_FALSE(set.IsDark()) << index;
    }
    set.SetColorSetIndex(0);
    EXPECT_EQ(set.GetColor(19), RGB(36, 36, 36));
    EXPECT_TRUE(set.IsDark());
}

TEST(MatchColorSet, CopiesCarryTheChoice) {
    CMatchColorSet dark(0);
    CMatchColorSet copy(dark);
    EXPECT_EQ(copy.GetColorSetIndex(), 0);
    CMatchColorSet assigned;
    assigned = dark;
    EXPECT_EQ(assigned.GetColor(1), kWhite);
}

TEST(MatchColorSet, ASharedSelectorRecoloursEveryHolder) {
    // A window and two of its rows hold the same selector; a row made on its
    // own keeps a light one of its own.
    auto window = std::make_shared<CMatchColorSet>();
    CMatchColorSetPtr row1 = window, row2 = window;
    CMatchColorSetPtr loneRow = std::make_shared<CMatchColorSet>();
    window->SetColorSetIndex(0);
    EXPECT_EQ(row1->GetColor(2), RGB(36, 36, 36));
    EXPECT_EQ(row2->GetColor(2), RGB(36, 36, 36));
    EXPECT_EQ(loneRow->GetColor(2), RGB(241, 242, 242));
}

TEST(MatchColorSet, EveryGroupedIdHasAColourOfItsGroup) {
    // Inside the groups no id falls back to the colour of id 1 unless the
    // table gives it black or white itself (ids 1, 205-206, 229-230, 256-257
    // in the light set are black).
    for (int id = 1; id <= kMatchClrLastId; ++id) {
        if (!CMatchColorSet::IsGroupedId(id)) {
            EXPECT_EQ(CMatchColorSet::LookupColor(id, false), kBlack) << id;
            continue;
        }
        const bool blackByTable = id == 1 || id == 205 || id == 206 || id == 229 || id == 230 || id == 256 || id == 257;
        if (!blackByTable) { EXPECT_NE(CMatchColorSet::LookupColor(id, false), kBlack) << id; }
    }
    int grouped = 0;
    for (int id = -5; id <= 300; ++id) grouped += CMatchColorSet::IsGroupedId(id) ? 1 : 0;
    // 4 + 35 + 19 + 34 + 12 + 12 + 19 + 17 + 34 + 22 + 25 + 15 ids.
    EXPECT_EQ(grouped, 248);
}

TEST(MatchColorSet, LimitBackgroundsRedUpGreenDown) {
    for (int index : {0, 1}) {
        CMatchColorSet set(index);
        const COLORREF up = set.GetColor(kMatchClrLimitUpBack), down = set.GetColor(kMatchClrLimitDownBack);
        EXPECT_GT(GetRValue(up), GetGValue(up)) << "limit up is red";
        EXPECT_GT(GetGValue(down), GetRValue(down)) << "limit down is green";
    }
}

} // namespace

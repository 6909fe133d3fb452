// The bar, value and indicator-parameter records: missing values, growing
// the value lists, equality, and value semantics (copies own their lists).
#include "chart/tarecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>
#include <vector>

namespace {

using Values = std::vector<double>;

// Returns a copy, so a list taken here stays as it was when the bar changes later.
Values ExtrasOf(const TAKData& b) { return b.extras; }

// Rebuilds the list through the point's own accessors. The loop stops at GetValueCount because an
// index at or past the count reads as the missing marker, not as an error.
Values ValuesOf(const TAValueData& p) {
    Values out;
    for (unsigned k = 0; k < p.GetValueCount(); ++k) out.push_back(p.GetValue(k));
    return out;
}

} // namespace

TEST(BarRecord, ConstructionAndFields) {
    const TAKData empty;
    EXPECT_EQ(empty.GetDate(), 0);
    EXPECT_EQ(empty.GetClose(), 0);
    EXPECT_EQ(empty.GetVolume(), 0.0);
    EXPECT_TRUE(empty.extras.empty());

    const TAKData dated(20240605, Values{1.5, 2.5});
    EXPECT_EQ(dated.GetDate(), 20240605);
    EXPECT_EQ(dated.GetTime(), 0);
    EXPECT_EQ(dated.GetOpen(), 0);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(ExtrasOf(dated), (Values{1.5, 2.5}));

    // The order is date, time, open, high, low, close, volume. The four prices differ, so two
    // fields swapped by the constructor would show.
    TAKData bar(20240605, 93000, 100, 120, 90, 110, 3000.0);
    EXPECT_EQ(bar.GetTime(), 93000);
    EXPECT_EQ(bar.GetOpen(), 100);
    EXPECT_EQ(bar.GetHigh(), 120);
    EXPECT_EQ(bar.GetLow(), 90);
    EXPECT_EQ(bar.GetClose(), 110);
    EXPECT_EQ(bar.GetVolume(), 3000.0);
    EXPECT_TRUE(bar.extras.empty());
    bar.SetDate(20240606);
    bar.SetTime(100000);
    bar.SetOpen(1);
    bar.SetHigh(4);
    bar.SetLow(0);
    bar.SetClose(3);
    bar.SetVolume(7.5);
    EXPECT_EQ(bar.GetDate(), 20240606);
    EXPECT_EQ(bar.GetTime(), 100000);
    EXPECT_EQ(bar.GetOpen() + bar.GetHigh() + bar.GetLow() + bar.GetClose(), 8);
    EXPECT_EQ(bar.GetVolume(), 7.5);

    const TAKData full(20240605, 0, 1, 2, 3, 4, 5.0, Values{9.0});
    EXPECT_EQ(ExtrasOf(full), (Values{9.0}));
}

// One call of SetExtra(value, index) on a bar whose extras are `before`; `after` is the whole list
// expected, so a changed neighbour or a wrong length fails too.
struct ExtraCase {
    const char* name;
    Values before;
    double value;
    unsigned index;
    Values after;
};

class BarExtras : public ::testing::TestWithParam<ExtraCase> {};

TEST_P(BarExtras, SetExtraPutsTheValueAtItsIndex) {
    const ExtraCase& c = GetParam();
    TAKData bar(20240605, c.before);
    bar.SetExtra(c.value, c.index);
    EXPECT_EQ(ExtrasOf(bar), c.after);
    EXPECT_EQ(bar.GetExtra(c.index), c.value);
}

// Writing past the end grows the list to index + 1 and pads with 0.0: {4.0} with 5.5 at index 3
// gets two zeros at 1 and 2. Padded slots therefore read as zero, not as missing. The case names
// become test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BarExtras,
                         ::testing::Values(ExtraCase{"GapFilledWithZeros", {4.0}, 5.5, 3, {4.0, 0.0, 0.0, 5.5}},
                                           ExtraCase{"AppendedRightAfter", {4.0}, 7.0, 1, {4.0, 7.0}},
                                           ExtraCase{"Overwritten", {4.0, 6.0}, 1.0, 0, {1.0, 6.0}},
                                           ExtraCase{"IntoAnEmptyList", {}, 2.0, 0, {2.0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing extra is told by its index alone: with two extras, index 2 is the first one past the
// end. The marker is a power of two, exact in a double, so comparing with == is sound.
TEST(BarRecord, MissingExtrasReadAsTheMarker) {
    const TAKData two(20240605, Values{1.0, 2.0});
    EXPECT_EQ(two.GetExtra(3), -2147483648.0);
    EXPECT_EQ(two.GetExtra(2), -2147483648.0);
    EXPECT_EQ(two.GetExtra(1), 2.0);
    EXPECT_EQ(TAKData().GetExtra(0), -2147483648.0);
}

TEST(BarRecord, CopiesOwnTheirExtrasAndSwapExchangesAll) {
    TAKData a(20240605, 0, 1, 2, 3, 4, 5.0, Values{1.0, 2.0});
    TAKData b(a);
    // Changing the copy after it is made is what shows a shared list: `a` would then read 9.0 as
    // well.
    b.SetExtra(9.0, 0);
    EXPECT_EQ(a.GetExtra(0), 1.0) << "the copy has its own list";
    TAKData c;
    c = a;
    EXPECT_EQ(ExtrasOf(c), ExtrasOf(a));
    // Assigning through a reference reaches the same object without a plain `c = c`, which some
    // compilers warn about.
    TAKData& same = c;
    c = same;   // copy-and-swap: assigning to itself changes nothing
    EXPECT_EQ(ExtrasOf(c), (Values{1.0, 2.0}));
    EXPECT_EQ(c.GetClose(), 4);

    // This bar has no extras while `a` has two, so the swap must exchange lists of different
    // lengths along with the fields.
    TAKData d(20240101, 10, 7, 8, 6, 7, 1.0);
    swap(a, d);
    EXPECT_EQ(a.GetDate(), 20240101);
    EXPECT_EQ(a.GetTime(), 10);
    EXPECT_TRUE(a.extras.empty());
    EXPECT_EQ(d.GetDate(), 20240605);
    EXPECT_EQ(d.GetVolume(), 5.0);
    EXPECT_EQ(ExtrasOf(d), (Values{1.0, 2.0}));
}

TEST(ValueRecord, GetAndSetValues) {
    TAValueData p;
    EXPECT_EQ(p.GetDate(), 0);
    EXPECT_EQ(p.GetValue(0), -2147483648.0);
    // The value comes first, the index second: 1.0 at index 2 of an empty point makes three
    // values, the first two zero.
    p.SetValue(1.0, 2);
    EXPECT_EQ(ValuesOf(p), (Values{0.0, 0.0, 1.0}));
    EXPECT_EQ(p.GetValue(3), -2147483648.0);
    // SetValues replaces the list and its length: three values become one, and nothing of the old
    // list remains behind it.
    p.SetValues(Values{4.0});
    EXPECT_EQ(ValuesOf(p), (Values{4.0}));
    // Past the values kept inside the point.
    p.SetValue(8.0, 20);
    // Setting index 20 raises the count from 1 to 21, with zeros between the old value and the new
    // one.
    EXPECT_EQ(p.GetValueCount(), 21u);
    EXPECT_EQ(p.GetValue(19), 0.0);
    EXPECT_EQ(p.GetValue(20), 8.0);
    p.SetDate(20240605);
    p.SetTime(93000);
    EXPECT_EQ(p.GetDate(), 20240605);
    EXPECT_EQ(p.GetTime(), 93000);
}

struct EqualityCase {
    const char* name;
    Values a, b;
    bool equal;
};

class ValueEquality : public ::testing::TestWithParam<EqualityCase> {};

// Date and time are the same on both sides, so the values alone decide the result.
TEST_P(ValueEquality, ComparesDateTimeAndEveryValue) {
    const EqualityCase& c = GetParam();
    EXPECT_EQ(TAValueData(20240605, 0, c.a) == TAValueData(20240605, 0, c.b), c.equal);
}

// A longer list is unequal even when its first values match. NaN differs from itself, so a point
// holding one is unequal even to its own copy; comparing the bytes instead would break that case.
INSTANTIATE_TEST_SUITE_P(Cases, ValueEquality,
                         ::testing::Values(EqualityCase{"BothEmpty", {}, {}, true},
                                           EqualityCase{"Same", {1.0, 2.0}, {1.0, 2.0}, true},
                                           EqualityCase{"Longer", {1.0, 2.0}, {1.0, 2.0, 3.0}, false},
                                           EqualityCase{"OneValueDiffers", {1.0, 2.0}, {1.0, 2.5}, false},
                                           EqualityCase{"NaNNeverEqual", {NAN}, {NAN}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ValueRecord, DateOrTimeMakesPointsUnequal) {
    EXPECT_FALSE(TAValueData(20240605, 0, {}) == TAValueData(20240606, 0, {}));
    EXPECT_FALSE(TAValueData(20240605, 0, {}) == TAValueData(20240605, 1, {}));
}

TEST(ValueRecord, CopySelfAssignmentSwapAndMove) {
    // Parentheses make sixteen zeros; braces would make a single value of 16. The loop then gives
    // each slot its own index, so a value lost or moved by a copy shows.
    Values many(16);
    for (size_t i = 0; i < many.size(); ++i) many[i] = static_cast<double>(i);
    TAValueData a(20240605, 0, many);
    TAValueData b(a);
    b.SetValue(-1.0, 15);
    EXPECT_EQ(a.GetValue(15), 15.0) << "the copy has its own values";
    TAValueData& self = a;
    a = self;
    EXPECT_EQ(ValuesOf(a), many);
    TAValueData c(20240101, 5, {7.0});
    swap(a, c);
    EXPECT_EQ(ValuesOf(a), (Values{7.0}));
    EXPECT_EQ(a.GetTime(), 5);
    EXPECT_EQ(ValuesOf(c), many);
    TAValueData moved(std::move(c));
    EXPECT_EQ(ValuesOf(moved), many);
    // Reading `c` after the move is deliberate: the point promises to be empty then, so index 13,
    // which held 13.0, reads as missing.
    EXPECT_EQ(c.GetValue(13), -2147483648.0) << "a moved-from point holds no values";
    // A point moved onto itself keeps its values, the spilled ones too.
    TAValueData& alias = moved;
    // An assignment that took the source's values and then emptied the source would leave nothing
    // here, as both are one object.
    moved = std::move(alias);
    EXPECT_EQ(ValuesOf(moved), many);
}

TEST(IndicatorParam, ValueSemanticsAndVirtualDestructor) {
    // Checked at compile time: deleting a derived parameter object through a pointer to this type
    // is undefined without a virtual destructor.
    static_assert(std::has_virtual_destructor_v<TAIndicatorParam>);
    const TAIndicatorParam none;
    EXPECT_EQ(none.id, 0);
    EXPECT_EQ(none.symbolType, 0);
    EXPECT_TRUE(none.text.IsEmpty());
    EXPECT_TRUE(none.params.empty() && none.lineFlags.empty());

    TAIndicatorParam a(3001, 1, "MA", {5, 0, 0, 0}, {0, 0, 0, 0});
    TAIndicatorParam b(a);
    // Both the number list and the text are changed in the copy, since each could be shared on its
    // own.
    b.params[0] = 10;
    b.text = "other";
    EXPECT_EQ(a.params[0], 5);
    EXPECT_EQ(a.text, "MA");
    TAIndicatorParam c;
    c = a;
    TAIndicatorParam& same = c;
    c = same;
    EXPECT_EQ(c.id, 3001);
    EXPECT_EQ(c.params, (std::vector<int>{5, 0, 0, 0}));
    // Before the swap `c` equals `a` and `b` holds the changed values, so each must end with the
    // other's text and lists.
    swap(c, b);
    EXPECT_EQ(c.text, "other");
    EXPECT_EQ(c.params[0], 10);
    EXPECT_EQ(b.text, "MA");
    EXPECT_EQ(b.lineFlags.size(), 4u);
}

// Symbol handles, relation codes, a symbol's extended attributes, the pool's
// search and the volume average.
#include "quote_fixture.h"

#include <string>
#include <vector>

using namespace quotetest;

namespace {

// Exercises calls that answer outside the tick stream, mostly by asking for the same fact in two
// ways. Relation codes fetched through a handle must match the relation records fetched by id, and
// raw attribute records must match the fields a CStockKey reads. Buffers handed out by the VD
// calls go back through VDFree, and a handle works only until VDReleaseSymbol. The pool search and
// the volume average are checked against fixed cases.
class QuoteCalls : public QuoteFixture {};

struct RelationCase {
    const char* id;
    int kind;
};

TEST_F(QuoteCalls, RelationCodesAgreeWithTheRelationRecords) {
    const RelationCase cases[] = {{"2330.TW", 2}, {"2330.TW", 3}, {"TSE.TW", 4}, {"TSE.TW", 5},
                                  {"TX00.TF", 7}, {"TSE23.TW", 4}, {"2330.TW", 1}};
    for (const RelationCase& c : cases) {
        char padded[20];
        // The id is filled with blanks to 19 characters, which with the terminator takes exactly
        // the 20 bytes of the buffer.
        std::snprintf(padded, sizeof padded, "%-19s", c.id);
        int h = VDGetSymbol(padded);
        ASSERT_NE(h, 0) << c.id;
        void* codes = nullptr;
        int n = 0;
        ASSERT_TRUE(VDGetSymbolRelationID(h, c.kind, &codes, &n)) << c.id;
        void* recs = nullptr;
        int m = 0;
        ASSERT_TRUE(VDGetSymbolRelation(c.id, c.kind, &recs, &m));
        ASSERT_EQ(n, m) << c.id << " kind " << c.kind;
        for (int i = 0; i < n; ++i) {
            // Codes lie end to end in 19-byte cells without terminators, so the length must be
            // given and the trailing blanks cut. For a cell of blanks, npos + 1 is 0 and the whole
            // string is erased.
            std::string code(static_cast<const char*>(codes) + 19 * i, 19);
            code.erase(code.find_last_not_of(' ') + 1);
            EXPECT_EQ(code, static_cast<const SymbolInfo*>(recs)[i].id);
        }
        VDFree(codes);
        VDFree(recs);
        EXPECT_FALSE(VDGetSymbolRelationID(h, 9, &codes, &n)) << "no kind 9";
        EXPECT_TRUE(VDReleaseSymbol(h));
        EXPECT_FALSE(VDReleaseSymbol(h)) << "given back once";
        EXPECT_FALSE(VDGetSymbolRelationID(h, c.kind, &codes, &n)) << "a released handle";
    }
    EXPECT_EQ(VDGetSymbol("NOSUCH.TW"), 0);
    EXPECT_EQ(VDGetSymbol("                   "), 0);
    // The error text belongs to the call just before, so no other call may come between.
    EXPECT_STREQ(VDLastError(), "no symbol given");
}

TEST_F(QuoteCalls, ExtendedAttributesOfOneSymbol) {
    for (const char* id : {"2330.TW", "TSE.TW", "0005.HK", "TSE23.TW"}) {
        void* recs = nullptr;
        int n = 0;
        ASSERT_TRUE(VDGetExtendedAttr(id, &recs, &n)) << id;
        ASSERT_GT(n, 0) << id;
        CStockKey key(id);
        int last = 0;
        for (int i = 0; i < n; ++i) {
            // A record is 130 bytes: a 16-bit group number, then up to 128 bytes of text. Text
            // that fills its space may have no terminator, hence strnlen.
            const char* rec = static_cast<const char*>(recs) + 130 * i;
            int16_t group;
            std::memcpy(&group, rec, 2);
            // Starting from 0, this also demands positive group numbers without repeats.
            EXPECT_GT(group, last) << "groups in order";
            last = group;
            CString v1;
            ASSERT_TRUE(key.GetExtAttrField(group, "V1", v1)) << id << " group " << group;
            // the record's text holds the item (cut at the record's 128 bytes)
            std::string text(rec + 2, strnlen(rec + 2, 128));
            std::string item = "V1=" + std::string(v1.GetString());
            size_t at = text.find("V1=");
            ASSERT_NE(at, std::string::npos) << id;
            // Only what fits is compared: if "V1=" starts at byte 100 of a full text, the first 28
            // characters of the item must match.
            EXPECT_EQ(text.substr(at), item.substr(0, text.size() - at)) << id << " group " << group;
        }
        VDFree(recs);
    }
    void* recs = nullptr;
    int n = 0;
    EXPECT_FALSE(VDGetExtendedAttr("", &recs, &n));
}

TEST_F(QuoteCalls, PoolSearchFindsItsOwnKeys) {
    CStockkeyPoolMgr pool;
    ASSERT_TRUE(pool.Init("search"));
    ASSERT_TRUE(pool.AddPoolStockKey("2330.TW"));
    EXPECT_NE(pool.Search("2330.TW"), nullptr);
    // Equal pointers show that both spellings lead to the one key held by the pool.
    EXPECT_EQ(pool.Search(" 2330.tw "), pool.Search("2330.TW")) << "blanks and case do not matter";
    EXPECT_EQ(pool.Search("1101.TW"), nullptr) << "not in the pool";
    EXPECT_EQ(pool.Search(""), nullptr);
    EXPECT_EQ(pool.Search(nullptr), nullptr);
}

// The result is volume * 100 / count: 100 over 3 gives 3333. A count of zero or a missing input
// gives QV_MISSING, and so does 2000000000 over 1, whose result would not fit an int.
TEST(VolumeAverage, HundredthsOfTheAverageSize) {
    struct Case {
        int volume, count, average;
    };
    const Case cases[] = {{100, 3, 3333},           {5000, 41, 12195},       {0, 7, 0},
                          {7, 0, QV_MISSING},       {QV_MISSING, 3, QV_MISSING}, {10, QV_MISSING, QV_MISSING},
                          {2000000000, 1, QV_MISSING}, {-300, 3, -10000}};
    for (const Case& c : cases)
        EXPECT_EQ(CStockAttr::CalcVolumeAverage(c.volume, c.count), c.average) << c.volume << "/" << c.count;
}

} // namespace

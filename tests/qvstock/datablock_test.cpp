// Stored data blocks (the basic attributes of a symbol) and information data copies.
#include "fixture.h"
#include "qvstock/stockkey.h"
#include "sim/exchange.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using DataBlocks = qvstocktest::QuoteFixture;

std::string Row(const char* name, const std::string& value) {
    return std::string("<td class=\"t03\">") + name + "</td><td class=\"t04\">" + value + "</td>";
}

TEST_F(DataBlocks, ProfileOfAStockIsAnnouncedAndRead) {
    CStockKey key("2330.TW");
    ASSERT_TRUE(key.IsBound());
    ASSERT_TRUE(key.UpdateDBData(DB_PROFILE, ""));
    VDPump();
    std::vector<const unsigned char*> recs = Records(VDS_DB_DATA);
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(recs[0]), "2330.TW");
    int16_t kind;
    std::memcpy(&kind, recs[0] + 20, 2);
    EXPECT_EQ(kind, DB_PROFILE);

    CString body;
    ASSERT_TRUE(key.GetDBBlockData(DB_PROFILE, body, ""));
    std::string b = body.GetString();
    EXPECT_EQ(b.rfind("<body>", 0), 0u);
    EXPECT_EQ(b.substr(b.size() - 7), "</body>");
    EXPECT_NE(b.find(Row("代號", "2330")), std::string::npos);
    EXPECT_NE(b.find(Row("名稱", key.GetName().GetString())), std::string::npos);
    EXPECT_NE(b.find(Row("市場別", "上市")), std::string::npos);
    EXPECT_NE(b.find(Row("每張股數", "1,000")), std::string::npos);
    // the capital is the shares at a par value of 10
    long long shares = key.GetData()->Static().shares;
    ASSERT_GT(shares, 0);
    std::string capital = std::to_string(shares * 10);
    for (int i = static_cast<int>(capital.size()) - 3; i > 0; i -= 3) capital.insert(static_cast<size_t>(i), ",");
    EXPECT_NE(b.find(Row("實收資本額", capital + " 元")), std::string::npos) << b;
    // the same body a second time, and after a release a new one of the same content
    CString again;
    ASSERT_TRUE(key.GetDBBlockData(DB_PROFILE, again, ""));
    EXPECT_EQ(again, body);
    EXPECT_TRUE(key.ReleaseDBData(DB_PROFILE, ""));
    EXPECT_FALSE(key.ReleaseDBData(DB_PROFILE, ""));
    ASSERT_TRUE(key.GetDBBlockData(DB_PROFILE, again, ""));
    EXPECT_EQ(again, body);
}

TEST_F(DataBlocks, OnlyABlockTheKeyDoesNotHoldIsAnnounced) {
    CStockKey key("2330.TW");
    ASSERT_TRUE(key.IsBound());
    // Each step: what is done to the key, then whether asking for the block
    // announces it (a view that reloads on the announcement asks again).
    struct Step {
        const char* what;
        bool announced;
    } const steps[] = {{"first", true}, {"held", false}, {"released", true}, {"held", false}, {"cleared", true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (std::string(s.what) == "released") key.ReleaseDBData(DB_PROFILE, "");
        if (std::string(s.what) == "cleared") key.ClearBuffer(1);
        notes.clear();
        ASSERT_TRUE(key.UpdateDBData(DB_PROFILE, ""));
        VDPump();
        EXPECT_EQ(Records(VDS_DB_DATA).size(), s.announced ? 1u : 0u);
    }
}

TEST_F(DataBlocks, ProfilesOfDerivativesAndRefusals) {
    CStockKey warrant("030001.TW");
    CString body;
    ASSERT_TRUE(warrant.GetDBBlockData(DB_PROFILE, body));
    std::string b = body.GetString();
    EXPECT_NE(b.find(Row("類別", "認購權證")), std::string::npos) << b;
    EXPECT_NE(b.find(Row("行使比例", "0.1000")), std::string::npos) << b;
    int expiry = warrant.GetData()->Static().expiry;
    char date[16];
    std::snprintf(date, sizeof date, "%04d/%02d/%02d", expiry / 10000, expiry / 100 % 100, expiry % 100);
    EXPECT_NE(b.find(Row("最後交易日", date)), std::string::npos) << b;

    CStockKey none;
    body = "left over";
    EXPECT_FALSE(none.GetDBBlockData(DB_PROFILE, body));
    EXPECT_TRUE(body.IsEmpty());
    CStockKey stock("2330.TW");
    EXPECT_FALSE(stock.GetDBBlockData(DB_DAILY_60, body));   // items, not a block
    // items of a kind are released as well
    ASSERT_GT(stock.GetDBItemCount(DB_DAILY_60, ""), 0);
    EXPECT_TRUE(stock.ReleaseDBData(DB_DAILY_60, ""));
    EXPECT_FALSE(stock.ReleaseDBData(DB_DAILY_60, ""));
}

TEST_F(DataBlocks, InformationDataIsTheCallersCopyOfATable) {
    QVInfoData data;
    ASSERT_TRUE(CStockKey::GetInfoData(INFO_INDUSTRIES, data));
    const CArray<CStringArray>* table = CStockKey::GetInfoArray(INFO_INDUSTRIES);
    ASSERT_NE(table, nullptr);
    ASSERT_GT(data.GetSize(), 0);
    ASSERT_EQ(data.GetSize(), table->GetSize());
    for (INT_PTR i = 0; i < data.GetSize(); ++i) EXPECT_EQ(data.GetAt(i).GetAt(0), table->GetAt(i).GetAt(0));
    // freeing the shared tables leaves the copy whole
    CStockKey::FreeInfoData();
    EXPECT_GT(data.GetSize(), 0);
    EXPECT_FALSE(CStockKey::GetInfoData(QV_INFO_TYPE_COUNT + 1, data));
    EXPECT_EQ(data.GetSize(), 0);
}

} // namespace

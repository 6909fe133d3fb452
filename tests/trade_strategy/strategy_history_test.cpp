// The strategy history store: the file's exact text, records read back, and
// damaged files or records that lose nothing more than themselves.
#include "test_home.h"
#include "trade/strategy/strategyhistory.h"
#include "win32/encoding.h"
#include "win32/files.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Checks the strategy store through real files: a test saves the store's file or writes one by
// hand in a temporary home folder, loads it into a CStrategyHistory, then compares text, records
// or keys. The fixture's Read and Write open the path the store itself uses, in binary, so \r\n
// and \n stay distinct. Load takes the folder and Save takes nothing, so every test that saves
// calls Load first, even when there is no file to read. Reading back is done with a second store,
// so the values come from the file and not from memory.
class StrategyHistory : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so a file saved by one test is not found by the
    // next.
    sorvik::test::TempHome home;

    CString Folder() const { return CString(home.str().c_str()); }
    fs::path File() const { return home.path() / CStrategyHistory::kFileName; }

    // A file that cannot be opened reads as an empty string, which then fails the text comparison.
    std::string Read(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The unnamed stream closes at the end of the statement, so the text is on disk before a
    // following Load. Earlier content is replaced.
    void Write(const std::string& text) const {
        std::ofstream(File(), std::ios::binary) << text;
    }
};

// The two header lines end in \n, while the record lines after them end in \r\n.
const char kHeader[] = "<?xml version='1.0' encoding='big5' ?>\n<V3Strategys>\n";

TEST_F(StrategyHistory, SavesTheFileByteForByteAndReadsItBack) {
    CStrategyHistory store;
    EXPECT_FALSE(store.Load(Folder()));  // no file yet
    // 800.5 and 61.25 are exact in binary and fit in three decimals, so the values read back can
    // be compared with EXPECT_EQ.
    auto spread = std::make_unique<CStrategyRecord>(20261218, 1500, 800.5);
    spread->AddUnit("TXO20000L6", 1, 105);
    spread->AddUnit("TXO20100L6", -2, 61.25);
    // The store takes over the record here and spread is empty afterwards; the returned key is the
    // way back to it.
    const CString key = store.Add(std::move(spread));
    store.Add(std::make_unique<CStrategyRecord>());  // no legs
    ASSERT_TRUE(store.Save());

    // Keys are generated, so the expected text has to take the second one from the store.
    const std::string second = store.GetAt(1)->GetKey().GetString();
    // Spacing counts too: two blanks before Price, one before the closing bracket, and no line end
    // after the last tag.
    EXPECT_EQ(Read(File()), std::string(kHeader) + "<V3Strategy Key='" + key.GetString() +
                                "' CreateDate='20261218' Profit='1500.000' Loss='800.500' >\r\n"
                                "<Unit ProdID='TXO20000L6' Vol='1'  Price='105.000' />\r\n"
                                "<Unit ProdID='TXO20100L6' Vol='-2'  Price='61.250' />\r\n"
                                "</V3Strategy>\r\n"
                                "<V3Strategy Key='" + second +
                                "' CreateDate='0' Profit='0.000' Loss='0.000' >\r\n"
                                "</V3Strategy>\r\n"
                                "</V3Strategys>");

    CStrategyHistory again;
    ASSERT_TRUE(again.Load(Folder()));
    ASSERT_EQ(again.GetCount(), 2);
    const CStrategyRecord* r = again.FindByKey(key);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetCreateDate(), 20261218);
    double profit = 0, loss = 0;
    r->GetLimits(profit, loss);
    EXPECT_EQ(profit, 1500);
    EXPECT_EQ(loss, 800.5);
    ASSERT_EQ(r->GetUnitCount(), 2);
    EXPECT_STREQ(r->GetUnit(1)->m_productId.GetString(), "TXO20100L6");
    EXPECT_EQ(r->GetUnit(1)->m_volume, -2);
    EXPECT_EQ(r->GetUnit(1)->m_price, 61.25);
    EXPECT_EQ(again.GetAt(1)->GetUnitCount(), 0);
    // An index equal to the count gives null.
    EXPECT_EQ(again.GetAt(2), nullptr);
}

TEST_F(StrategyHistory, EmptyStoreAndEscapedValues) {
    CStrategyHistory store;
    store.Load(Folder());
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Read(File()), std::string(kHeader) + "</V3Strategys>");

    auto odd = std::make_unique<CStrategyRecord>();
    // Attribute values are quoted with ', so a raw ' would end ProdID early, and a raw & or < is
    // not allowed there in XML.
    odd->AddUnit("A&B'<", 1, 0);
    store.Add(std::move(odd));
    ASSERT_TRUE(store.Save());
    CStrategyHistory again;
    ASSERT_TRUE(again.Load(Folder()));
    ASSERT_EQ(again.GetCount(), 1);
    EXPECT_STREQ(again.GetAt(0)->GetUnit(0)->m_productId.GetString(), "A&B'<");
}

// The simplified edition writes its own encoding line and reads the file back.
TEST_F(StrategyHistory, TheSimplifiedEditionWritesGb2312) {
    // The code page selects the encoding line; it is put back so that later tests again get the
    // big5 header.
    const UINT saved = win32::GetACP();
    win32::SetACP(CP_GB2312);
    CStrategyHistory store;
    EXPECT_FALSE(store.Load(Folder()));
    ASSERT_TRUE(store.Save());
    const std::string empty = Read(File());
    auto record = std::make_unique<CStrategyRecord>(20270104, 0, 0);
    record->AddUnit("TXO20000A7", -1, 0);
    const CString key = store.Add(std::move(record));
    ASSERT_TRUE(store.Save());
    CStrategyHistory again;
    const BOOL read = again.Load(Folder());
    win32::SetACP(saved);
    EXPECT_EQ(empty, "<?xml version='1.0' encoding='gb2312' ?>\n<V3Strategys>\n</V3Strategys>");
    ASSERT_TRUE(read);
    ASSERT_NE(again.FindByKey(key), nullptr);
    EXPECT_EQ(again.FindByKey(key)->GetUnit(0)->m_volume, -1);
}

TEST_F(StrategyHistory, DamagedRecordsDropOnlyThemselves) {
    // K1 lacks an attribute in its unit and K2 one in the record itself; either way the whole
    // record is dropped. Both stand before K3, so reading must go on after a bad record.
    Write(std::string(kHeader) +
          "<V3Strategy Key='K1' CreateDate='1' Profit='1' Loss='1' >\r\n"
          "<Unit ProdID='A' Vol='1' />\r\n"  // no Price
          "</V3Strategy>\r\n"
          "<V3Strategy Key='K2' CreateDate='2' Profit='2' >\r\n"  // no Loss
          "</V3Strategy>\r\n"
          "<V3Strategy Key='K3' CreateDate='3' Profit='3' Loss='3' >\r\n"
          "<Unit ProdID='B' Vol='-1'  Price='9.5' />\r\n"
          "</V3Strategy>\r\n"
          "</V3Strategys>");
    CStrategyHistory store;
    ASSERT_TRUE(store.Load(Folder()));
    ASSERT_EQ(store.GetCount(), 1);
    EXPECT_STREQ(store.GetAt(0)->GetKey().GetString(), "K3");
}

TEST_F(StrategyHistory, UnreadableFileIsKeptAside) {
    // The second text is well-formed XML with the wrong root. The first header line is 38
    // characters plus \n, so the 13 characters of the root tag start at offset 39; a change to
    // kHeader must be carried over to these numbers.
    const std::string texts[] = {std::string("not xml <"),
                                 std::string(kHeader).replace(39, 13, "<Other>") + "</Other>"};
    for (const std::string& text : texts) {
        Write(text);
        CStrategyHistory store;
        EXPECT_FALSE(store.Load(Folder())) << text;
        EXPECT_EQ(store.GetCount(), 0);
        ASSERT_TRUE(store.Save());  // the empty store does not replace what the user had
    }
    // Each damaged file under a name of its own: the second does not replace the first.
    std::set<std::string> kept;
    // rfind with position 0 matches only at the start of the name. What follows the prefix differs
    // per file, so the kept files are compared by content, as a set because directory order is not
    // fixed.
    for (const auto& e : fs::directory_iterator(home.path()))
        if (e.path().filename().string().rfind("StrategyHistory.xml.bad-", 0) == 0)
            kept.insert(Read(e.path()));
    EXPECT_EQ(kept, std::set<std::string>(std::begin(texts), std::end(texts)));
}

TEST_F(StrategyHistory, KeysAndRemoval) {
    CStrategyHistory store;
    const CString key = store.Add(std::make_unique<CStrategyRecord>());
    const std::string k = key.GetString();
    // 32 hex digits and 4 hyphens.
    ASSERT_EQ(k.size(), 36u);
    for (size_t i = 0; i < k.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            EXPECT_EQ(k[i], '-');
            continue;
        }
        ASSERT_TRUE(std::isxdigit(static_cast<unsigned char>(k[i]))) << k;
        // Indexes 14 to 17 are the third group: its letters are lower case, those of the other
        // groups upper case. Digits have no case and are skipped.
        const bool third = i > 13 && i < 18;
        if (std::isalpha(static_cast<unsigned char>(k[i]))) {
            EXPECT_EQ(std::islower(static_cast<unsigned char>(k[i])) != 0, third) << k;
        }
    }
    EXPECT_NE(store.Add(std::make_unique<CStrategyRecord>()), key);
    // A null record gets an empty key and is not stored: the count further down is 1 after one of
    // two records is removed.
    EXPECT_EQ(store.Add(nullptr), CString());

    // Two records of one key: only the first goes.
    store.GetAt(1)->SetKey(key);
    // The profit of 7 marks the second record, so the lookup after the removal shows which of the
    // two stayed.
    store.GetAt(1)->SetLimits(7, 0);
    EXPECT_TRUE(store.RemoveByKey(key));
    ASSERT_EQ(store.GetCount(), 1);
    double profit = 0, loss = 0;
    store.FindByKey(key)->GetLimits(profit, loss);
    EXPECT_EQ(profit, 7);
    EXPECT_FALSE(store.RemoveAt(1));
    EXPECT_TRUE(store.RemoveAt(0));
    EXPECT_FALSE(store.RemoveByKey(key));
    EXPECT_EQ(store.FindByKey(""), nullptr);
}

} // namespace

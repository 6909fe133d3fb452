// The cross-market batch classes on their own: what they send per market,
// the typed copies in the caller block, and the order blocks of the answer.
#include "hkrecords.h"
#include "overseas_read.h"
#include "tshld/razfactory.h"
#include "tshld/raztext.h"
#include "tsapi/tsstockrecords.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using hktest::Read;
using hktest::Result;

namespace {

const char* kBatchServer = "http://127.0.0.1:9/hk/";

std::unique_ptr<RAZRequest> BatchMake(int sub) {
    RAZRequestList list;
    if (!CreateTSRequests(16, 6, sub, list) || list.size() != 1)
        return nullptr;
    return std::move(list[0]);
}

// Builds the batch; the decoded batch XML sent as p0.
std::string BuildBatch(RAZRequest& r, RAZBatchMap& map, RAZResult& result) {
    RAZTextList account(7);
    account[1] = "A111";
    RAZAccountList accounts{&account};
    r.BuildBatch(0, kBatchServer, &accounts, nullptr, &map, &result);
    CString params = r.GetParamText();
    int at = params.Find("p0=");
    return at < 0 ? std::string() : UrlDecode(params.Mid(at + 3).SpanExcluding("&")).str();
}

Result ParseBatch(RAZRequest& r, const std::string& answer, RAZResult& result, int* ok = nullptr) {
    RAZJob job;
    job.answer = answer.c_str();
    int parsed = r.ParseAnswer(&job, &result);
    if (ok)
        *ok = parsed;
    return Read(result.ToXml());
}

std::string BatchB(const Result::Block& b, size_t r, size_t f) {
    return r < b.records.size() && f < b.records[r].size() ? b.records[r][f] : std::string();
}

} // namespace

TEST(OverseasBatch, OrdersAreConvertedPerMarketAndCopiedForTheHost) {
    std::unique_ptr<RAZRequest> r = BatchMake(3);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetApiName(), "eXMultiOrder");
    RAZBatchMap map;
    RAZBatchGroup& s = map["0"];
    s.descs = {{"g1", 1}};
    s.rows = {{"9900001", "20260105", "0", "0", "2", "2330", "3", "L", "600", "R", "cid1"},
              {"9900001", "20260105", "1", "0", "1", "2330", "3", "L", "600"},
              {"9900001", "20260105", "5", "0", "1", "2330", "3", "L", "600", "", "", "pb", "pt"}};
    s.extras.resize(3);
    RAZBatchGroup& f = map["1"];
    f.descs = {{"g2", 2}};
    f.rows = {{"F900001", "20260105", "1", "TXF", "1", "L", "18000", "2", "0", "1", "", "", "", "cidf"}};
    f.extras.resize(1);
    RAZBatchGroup& h = map["2"];
    h.descs = {{"g3", 3}};
    h.rows = {{"HK1", "20260105", "HK", "0700", "2", "L", "300", "100"}};
    h.extras.resize(1);

    RAZResult result;
    RAZCallerBlock block;
    result.SetCallerBlock(&block);
    std::string xml = BuildBatch(*r, map, result);
    EXPECT_EQ(r->GetUrl(), CString(kBatchServer) + "eXMultiOrder.aspx");
    EXPECT_NE(xml.find("<Data id='g1' mk='S'><Row aid='9900001'  p0='20260105' p1='0' p2='0' p3='S'"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("p8='F' p9='' p10=''"), std::string::npos) << xml;  // time in force, empty second side
    EXPECT_NE(xml.find("<Data id='g3' mk='HK'><Row aid='HK1'  p0='20260105' p1='HK' p2='0700' p3='S'"),
              std::string::npos)
        << xml;

    ASSERT_EQ(block.entries.size(), 3u);
    ASSERT_EQ(block.entries[0]->records.size(), 3u);
    const auto* s0 = dynamic_cast<const TSOrderRecord*>(block.entries[0]->records[0].get());
    ASSERT_TRUE(s0);
    EXPECT_EQ(s0->Member(1), "9900001");
    EXPECT_EQ(s0->Member(7), "2330");
    EXPECT_EQ(s0->Member(8), "2");       // the host's code, not the letter sent
    EXPECT_EQ(s0->Member(12), "3000");   // board lots kept as shares
    EXPECT_EQ(s0->Member(25), "cid1");
    EXPECT_EQ(s0->Member(36), "");
    EXPECT_EQ(block.entries[0]->records[1]->Member(12), "3");  // odd lot: shares as given
    EXPECT_EQ(block.entries[0]->records[2]->Member(36), "pb");
    EXPECT_EQ(block.entries[0]->records[2]->Member(30), "pt");
    const auto* f0 = dynamic_cast<const RAZFutureOrderRecord*>(block.entries[1]->records[0].get());
    ASSERT_TRUE(f0);
    EXPECT_EQ(f0->Member(7), "TXF");
    EXPECT_EQ(f0->Member(9), "1");
    EXPECT_EQ(f0->Member(14), "1");
    EXPECT_EQ(f0->Member(30), "cidf");
    const auto* h0 = dynamic_cast<const CTSHKOrderRecord*>(block.entries[2]->records[0].get());
    ASSERT_TRUE(h0);
    EXPECT_EQ(h0->Member(1), "HK1");
    EXPECT_EQ(h0->Member(5), "20260105");
    EXPECT_EQ(h0->Member(6), "HK");

    int ok = -1;
    Result answer = ParseBatch(
        *r,
        "<Result ServerTime='t'>"
        "<Data id='g1' mk='S'><Row OrderNo='S1' TDate='20260105' OID='11' Mode='1' IsPreOrder='N' Type='' "
        "CreateTime='20260105 090000' UpdateTime='20260105 090001' Qoriginal='3000' Qnext='0' Qcurrent='3000' "
        "Qmatched='0' Code='0' CanCancel='Y' CanModify='Y' State='30' StateMsg='ok' AvgPrice='0' PriceType='L' "
        "Price='600' CID='cid1' Source='5' /><Row ErrCode='E20' ErrMsg='bad' Code='E9' IsPreOrder='Y' /></Data>"
        "<Data id='g2' mk='F'><Row ErrMsg='no' Type='1' /></Data>"
        "<Data id='g3' mk='hk'><Row OrderNo='H1' OID='5' TDate='20260105' Type='0' Mode='1' /></Data>"
        "</Result>",
        result, &ok);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(answer.code, 0);
    ASSERT_EQ(answer.blocks.size(), 3u);
    const Result::Block& bs = answer.blocks[0];
    EXPECT_EQ(bs.id, "g1");
    EXPECT_EQ(BatchB(bs, 0, 0), "0");
    EXPECT_EQ(BatchB(bs, 0, 3), "0");
    EXPECT_EQ(BatchB(bs, 0, 4), "S1");
    EXPECT_EQ(BatchB(bs, 0, 6), "11");
    EXPECT_EQ(BatchB(bs, 0, 7), "1");
    EXPECT_EQ(BatchB(bs, 0, 8), "1");
    EXPECT_EQ(BatchB(bs, 1, 0), "8200");
    EXPECT_EQ(BatchB(bs, 1, 1), "E20");
    EXPECT_EQ(BatchB(bs, 1, 3), "1");  // a stock order keeps its kind on error
    EXPECT_EQ(BatchB(bs, 1, 8), "0");
    EXPECT_EQ(BatchB(bs, 1, 9), "E9");
    const Result::Block& bf = answer.blocks[1];
    EXPECT_EQ(BatchB(bf, 0, 0), "8200");
    EXPECT_EQ(BatchB(bf, 0, 3), "");
    EXPECT_EQ(BatchB(bf, 0, 8), "1");
    const Result::Block& bh = answer.blocks[2];
    EXPECT_EQ(bh.mk, "hk");
    EXPECT_EQ(BatchB(bh, 0, 4), "H1");
    EXPECT_EQ(BatchB(bh, 0, 5), "5");         // order id before date in this table
    EXPECT_EQ(BatchB(bh, 0, 6), "20260105");
    EXPECT_EQ(BatchB(bh, 0, 3), "0");
    // Each record runs up to the highest field set for its own row: an
    // overseas row after stock rows carries no F8 to F10 of theirs.
    EXPECT_EQ(bs.records[0].size(), 11u);
    EXPECT_EQ(bh.records[0].size(), 8u);

    // The typed copies are completed from the answer.
    EXPECT_EQ(s0->Member(13), "S1");
    EXPECT_EQ(s0->Member(23), "11");
    EXPECT_EQ(s0->Member(16), "3000");
    EXPECT_EQ(s0->Member(17), "3");
    EXPECT_EQ(s0->Member(21), "30");
    EXPECT_EQ(s0->Member(20), "0");
    EXPECT_EQ(s0->Member(29), "3000");
    EXPECT_EQ(s0->Member(18), "20260105");
    EXPECT_EQ(s0->Member(19), "090000");
    EXPECT_EQ(s0->Member(33), "090001");
    EXPECT_EQ(block.entries[0]->records[1]->Member(2), "E20");
    EXPECT_EQ(block.entries[0]->records[1]->Member(3), "bad");
    EXPECT_EQ(block.entries[0]->records[1]->Member(13), "");
    EXPECT_EQ(f0->Member(3), "no");
    EXPECT_EQ(f0->Member(19), "");
    EXPECT_EQ(block.entries[2]->text[1], "hk");
    EXPECT_EQ(h0->Member(2), "");
    EXPECT_EQ(h0->Member(13), "");
}

TEST(OverseasBatch, MoreAnswerGroupsThanBatchGroupsShareTheLastEntry) {
    std::unique_ptr<RAZRequest> r = BatchMake(1);
    RAZBatchMap map;
    RAZBatchGroup& h = map["0"];
    h.descs = {{"a", 3}};
    h.rows = {{"HK1", "", "HK", "0700", "1", "L", "300", "100"}};
    h.extras.resize(1);
    RAZResult result;
    RAZCallerBlock block;
    result.SetCallerBlock(&block);
    BuildBatch(*r, map, result);
    Result answer = ParseBatch(*r,
                               "<Result><Data id='a' mk='HK'><Row OrderNo='H1' /></Data>"
                               "<Data id='b' mk='HK'><Row ErrCode='E10' ErrMsg='x' /><Row OrderNo='H3' /></Data>"
                               "</Result>",
                               result);
    ASSERT_EQ(answer.blocks.size(), 2u);
    EXPECT_EQ(answer.blocks[1].records.size(), 2u);
    ASSERT_EQ(block.entries.size(), 1u);
    EXPECT_EQ(block.entries[0]->text[0], "b");
    EXPECT_EQ(block.entries[0]->text[1], "HK");
    // Rows of the later group merge into the entry by position: the overseas
    // copy learns the verdict; the row past the copies only makes its record.
    ASSERT_EQ(block.entries[0]->records.size(), 1u);
    EXPECT_EQ(block.entries[0]->records[0]->Member(2), "E10");
    EXPECT_EQ(block.entries[0]->records[0]->Member(3), "x");

    // A group of an unknown mark is read as nothing and written as nothing.
    std::unique_ptr<RAZRequest> odd = BatchMake(1);
    RAZResult oddResult;
    BuildBatch(*odd, map, oddResult);
    int ok = -1;
    Result unknown = ParseBatch(*odd, "<Result><Data id='z' mk='X'><Row OrderNo='?' /></Data></Result>", oddResult, &ok);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(unknown.code, 0);
    EXPECT_TRUE(unknown.blocks.empty());

    // Without a caller block the order blocks are still written.
    std::unique_ptr<RAZRequest> bare = BatchMake(1);
    RAZResult plain;
    BuildBatch(*bare, map, plain);
    Result noBlock = ParseBatch(*bare, "<Result><Data id='a' mk='HK'><Row OrderNo='H9' /></Data></Result>", plain);
    ASSERT_EQ(noBlock.blocks.size(), 1u);
    EXPECT_EQ(BatchB(noBlock.blocks[0], 0, 4), "H9");
}

TEST(OverseasBatch, CancelsTakeTheirKindFromTheStoredOrder) {
    std::unique_ptr<RAZRequest> r = BatchMake(4);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetApiName(), "eXMultiCancelOrder");
    RAZBatchMap map;
    RAZBatchGroup& s = map["0"];
    s.descs = {{"s", 1}};
    s.rows = {{"9900001", "", "20260105", "0", "0", "11", "S1", "2330", "2", "", "", "", ""},
              {"9900001", "", "20260105", "0", "0", "12", "S2", "2330", "1", "", "", "", "1"}};
    s.extras.resize(2);
    RAZBatchGroup& f = map["1"];
    f.descs = {{"f", 2}};
    f.rows = {{"F900001", "", "20260105", "21", "F1", "", "x", "", "", "7"}};
    f.extras = {{"", "TXF", "MXF"}};
    RAZBatchGroup& h = map["2"];
    h.descs = {{"h", 3}};
    h.rows = {{"HK1", "", "20260105", "HK", "0", "5", "H1", "0700", "2", "", "", "Y"}};
    h.extras.resize(1);
    RAZResult result;
    RAZCallerBlock block;
    result.SetCallerBlock(&block);
    std::string xml = BuildBatch(*r, map, result);
    EXPECT_NE(xml.find("p6='2330' p7='S'"), std::string::npos) << xml;
    EXPECT_NE(xml.find("p6='0700' p7='S'"), std::string::npos) << xml;
    ASSERT_EQ(block.entries.size(), 3u);
    const RAZRecord* fr = block.entries[1]->records[0].get();
    EXPECT_EQ(fr->Member(7), "TXF");
    EXPECT_EQ(fr->Member(15), "MXF");
    EXPECT_EQ(fr->Member(18), "7");
    EXPECT_EQ(fr->Member(28), "21");
    EXPECT_EQ(block.entries[2]->records[0]->Member(22), "5");
    EXPECT_EQ(block.entries[2]->records[0]->Member(29), "Y");

    Result answer = ParseBatch(*r,
                               "<Result>"
                               "<Data id='s' mk='S'><Row OrderNo='S1' Mode='1' UpdateTime='20260105 100000' "
                               "Qcurrent='0' /><Row OrderNo='S2' Code='3' /></Data>"
                               "<Data id='f' mk='F'><Row OrderNo='F1' ODID='d1' /></Data>"
                               "<Data id='h' mk='HK'><Row OrderNo='H1' ODID='9' Type='' /></Data>"
                               "</Result>",
                               result);
    ASSERT_EQ(answer.blocks.size(), 3u);
    EXPECT_EQ(BatchB(answer.blocks[0], 0, 3), "0");  // stored kind empty
    EXPECT_EQ(BatchB(answer.blocks[0], 1, 3), "1");  // stored kind
    EXPECT_EQ(BatchB(answer.blocks[0], 1, 8), "0");
    EXPECT_EQ(BatchB(answer.blocks[1], 0, 3), "7");
    EXPECT_EQ(BatchB(answer.blocks[2], 0, 3), "0");
    EXPECT_EQ(BatchB(answer.blocks[2], 0, 8), "9");
    const RAZRecord* s0 = block.entries[0]->records[0].get();
    EXPECT_EQ(s0->Member(34), "1");
    EXPECT_EQ(s0->Member(28), "0");
    EXPECT_EQ(s0->Member(32), "20260105");
    EXPECT_EQ(s0->Member(33), "100000");
}

TEST(OverseasBatch, AGroupOfAnotherKindGoesAsGivenAndFailedOverseasRowsKeepNoKind) {
    std::unique_ptr<RAZRequest> r = BatchMake(3);
    RAZBatchMap map;
    RAZBatchGroup& odd = map["0"];
    odd.descs = {{"x", 7}};
    odd.rows = {{"9900001", "20260105", "0", "0", "2", "2330", "3", "L", "600", "1", "", "2"}};
    odd.extras.resize(1);
    RAZBatchGroup& h = map["1"];
    h.descs = {{"h", 3}};
    h.rows = {{"HK1", "20260105", "HK", "0700", "9", "L", "300", "100"}};
    h.extras.resize(1);
    RAZResult result;
    RAZCallerBlock block;
    result.SetCallerBlock(&block);
    std::string xml = BuildBatch(*r, map, result);
    // The other kind: no mark, every code as the host gave it, no copy.
    EXPECT_NE(xml.find("<Data id='x' mk=''><Row aid='9900001'  p0='20260105' p1='0' p2='0' p3='2' p4='2330' p5='3' "
                       "p6='L' p7='600' p8='1' p9='' p10='2'"),
              std::string::npos)
        << xml;
    // A side code outside 1 to 6 goes out empty; the copy keeps it.
    EXPECT_NE(xml.find("<Row aid='HK1'  p0='20260105' p1='HK' p2='0700' p3=''"), std::string::npos) << xml;
    ASSERT_EQ(block.entries.size(), 2u);
    EXPECT_TRUE(block.entries[0]->records.empty());
    ASSERT_EQ(block.entries[1]->records.size(), 1u);
    EXPECT_EQ(block.entries[1]->records[0]->Member(8), "");

    Result answer = ParseBatch(*r,
                               "<Result><Data id='x' mk=''><Row OrderNo='?' /></Data>"
                               "<Data id='h' mk='HK'><Row ErrMsg='no' Type='0' Mode='1' /></Data></Result>",
                               result);
    ASSERT_EQ(answer.blocks.size(), 1u);
    const Result::Block& bh = answer.blocks[0];
    EXPECT_EQ(bh.id, "h");
    EXPECT_EQ(BatchB(bh, 0, 0), "8200");
    EXPECT_EQ(BatchB(bh, 0, 2), "no");
    EXPECT_EQ(BatchB(bh, 0, 3), "");   // no kind for a refused overseas order
    EXPECT_EQ(BatchB(bh, 0, 7), "1");
    EXPECT_EQ(bh.records[0].size(), 8u);
}

// The record model without services: message records decoded (short and
// unknown ones skipped), duplicates dropped, orders grouped with their fills
// and statuses, two-leg fills merged, display lines, statistics with fees and
// the sell tax, merged fills, and the account-query answers.
#include "acct_records.h"
#include "dizi/feespec.h"
#include "trade/acct/acctanswers.h"
#include "trade/acct/acctformat.h"
#include "trade/acct/acctrecord.h"
#include "trade/acct/acctstats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using accttest::FutRec;
using accttest::StockRec;

namespace {

// Returns the record even when decoding fails, so a caller that passes a bad record must look at
// ok before it reads a field. The string's own size goes in as the length, which is how a
// shortened record reaches the decoder's length check.
AuthMatchData Decoded(const std::string& rec, bool* ok = nullptr) {
    AuthMatchData d;
    bool r = CReportRecordModel::DecodeMessageRecord(rec.data(), static_cast<int>(rec.size()), d);
    if (ok)
        *ok = r;
    return d;
}

// Builds one block in which every record takes exactly length bytes: shorter strings are filled
// with blanks and longer ones cut, because LoadRecords finds the next record by that step. The
// ASSERT ends this helper alone; a failure is recorded, but the calling test runs on.
void Load(CReportRecordModel& m, const std::vector<std::string>& recs, int length = 128) {
    std::string block;
    for (const auto& r : recs) {
        std::string x = r;
        x.resize(static_cast<std::size_t>(length), ' ');
        block += x;
    }
    // The answer is 1 for a block that could be taken in, even when some or all of its records are
    // skipped. What was kept has to be checked through the record lists afterwards.
    ASSERT_EQ(m.LoadRecords(block.data(), static_cast<int>(recs.size()), length), 1);
}

// The pointer leads into the list that was passed in, so it is good for as long as that list is
// unchanged. A missing order number gives null, which a caller has to check before reading from
// the result.
const AuthArrangeData* Find(const AuthArrangeList& list, const char* authNo) {
    for (const auto& a : list)
        if (a.Order.AuthNo == authNo)
            return &a;
    return nullptr;
}

// Each row changes the default stock record in one or two places and lists what must come out. For
// the rows with ok false the numbers are fillers, since the loop leaves them unread.
TEST(AcctRecordDecode, StockRecordsByTable) {
    struct Case {
        const char* what;
        StockRec rec;
        bool ok;
        int kind, changeCode, market, tradeClass, creditKind;
    };
    // Takes a small function that edits a default record, so a table row shows just the fields in
    // which it differs.
    auto rec = [](auto f) {
        StockRec r;
        f(r);
        return r;
    };
    // The event is read as a number with blanks around it ignored: " 4" is a cancel like "04",
    // while "1x" and an empty field are refused. An unknown class, in contrast, keeps the record
    // and gives class 999. The length rows pin the limits: 77 bytes is the shortest plain record,
    // yet the emerging class is refused even at 127 bytes. Credit characters are translated, '3'
    // to kind 5 and '4' to kind 6.
    const Case cases[] = {
        {"new order", rec([](StockRec&) {}), true, 1, 0, 0, 0, 0},
        {"event 02 is an order too", rec([](StockRec& r) { r.event = "02"; }), true, 1, 0, 0, 0, 0},
        {"quantity change", rec([](StockRec& r) { r.event = "03"; }), true, 64, 2, 0, 0, 0},
        {"cancel", rec([](StockRec& r) { r.event = "04"; }), true, 32, 1, 0, 0, 0},
        {"fill", rec([](StockRec& r) { r.event = "88"; }), true, 4, 0, 0, 0, 0},
        {"odd lot", rec([](StockRec& r) { r.cls = '2'; }), true, 1, 0, 0, 1, 0},
        {"class 1", rec([](StockRec& r) { r.cls = '1'; }), true, 1, 0, 0, 2, 0},
        {"emerging", rec([](StockRec& r) { r.cls = '3'; }), true, 1, 0, 5, 9, 0},
        {"unknown class", rec([](StockRec& r) { r.cls = 'x'; }), true, 1, 0, 0, 999, 0},
        {"margin purchase", rec([](StockRec& r) { r.credit = '3'; }), true, 1, 0, 0, 0, 5},
        {"short sale", rec([](StockRec& r) { r.credit = '4'; }), true, 1, 0, 0, 0, 6},
        {"unknown event", rec([](StockRec& r) { r.event = "05"; }), false, 0, 0, 0, 0, 0},
        {"blank event", rec([](StockRec& r) { r.event = "  "; }), false, 0, 0, 0, 0, 0},
        {"blank-padded cancel", rec([](StockRec& r) { r.event = " 4"; }), true, 32, 1, 0, 0, 0},
        {"event with a letter", rec([](StockRec& r) { r.event = "1x"; }), false, 0, 0, 0, 0, 0},
        {"76 bytes", rec([](StockRec& r) { r.length = 76; }), false, 0, 0, 0, 0, 0},
        {"77 bytes", rec([](StockRec& r) { r.length = 77; }), true, 1, 0, 0, 0, 0},
        {"emerging in 127 bytes", rec([](StockRec& r) { r.cls = '3'; r.length = 127; }), false, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        bool ok = false;
        AuthMatchData d = Decoded(c.rec.str(), &ok);
        EXPECT_EQ(ok, c.ok) << c.what;
        // A refused record has no fields worth comparing, and a wrong ok value has already been
        // reported by the line above. Testing both sides keeps one wrong row from adding a string
        // of follow-up failures.
        if (!ok || !c.ok)
            continue;
        EXPECT_EQ(d.Kind, c.kind) << c.what;
        EXPECT_EQ(d.ChangeCode, c.changeCode) << c.what;
        EXPECT_EQ(d.Market, c.market) << c.what;
        EXPECT_EQ(d.TradeClass, c.tradeClass) << c.what;
        EXPECT_EQ(d.CreditKind, c.creditKind) << c.what;
        EXPECT_EQ(d.AuthNo, "A0001") << c.what;
        EXPECT_EQ(d.Symbol, "2330") << c.what;
        EXPECT_EQ(d.Side, 'B') << c.what;
        // The price is held twice: as whole hundredths, 58000, and as the decimal price, 58000 /
        // 100 = 580.0. The integer form is the one to use where products must be exact.
        EXPECT_EQ(d.PriceUnits, 58000) << c.what;
        EXPECT_DOUBLE_EQ(d.Price, 580.0) << c.what;
        EXPECT_EQ(d.SeqNo, 1) << c.what;
        EXPECT_EQ(d.Time, CReportRecordModel::MakeTime(20240605, 93000)) << c.what;
    }
    // a fill's amount is the exact product of quantity and price
    StockRec f;
    f.event = "88";
    f.cls = '2';
    f.qty = 300;
    f.price = 1235;  // 12.35
    AuthMatchData d = Decoded(f.str());
    EXPECT_EQ(d.Qty, 300);
    // Both factors are integers, so nothing is rounded: 300 * 1235 = 370500 hundredths, and Amount
    // is that divided by 100, 3705.0.
    EXPECT_EQ(d.AmountUnits, 300 * 1235);
    EXPECT_DOUBLE_EQ(d.Amount, 3705.0);
    // not records of this model
    bool ok = true;
    // This text is 124 bytes long, well past the 77-byte limit, so it is refused for its content
    // and not for its size. The next one differs from a good stock record in its first character
    // alone, which shows that this character takes part in choosing the layout. The last has one
    // byte and must be refused before any later field is read.
    Decoded("12ABCDEFGHIJKLMNOPQRSTUV" + std::string(100, ' '), &ok);
    EXPECT_FALSE(ok);
    Decoded("2" + StockRec().str().substr(1), &ok);
    EXPECT_FALSE(ok);
    Decoded("1", &ok);
    EXPECT_FALSE(ok);
}

// Works like the stock table, with the product and the presence of a second leg as further inputs.
// It also checks the two symbols, because a futures or options record can name two contracts.
TEST(AcctRecordDecode, FuturesAndOptionsRecordsByTable) {
    struct Case {
        const char* what;
        FutRec rec;
        bool ok;
        int kind, changeCode, market, tradeClass;
        const char* symbol;
        const char* leg2;
    };
    auto rec = [](auto f) {
        FutRec r;
        f(r);
        return r;
    };
    // Product and second leg together choose the market and class: one futures leg gives 1 and 5,
    // two give 6 and 10, one option leg gives 2 and 6, two give 3 and 8. An unknown product is not
    // refused; it is kept with market 1, class 999 and no symbols. Event 06 is a price change
    // here, reported as kind 64 with change code 3. The shortest record accepted is 94 bytes.
    const Case cases[] = {
        {"futures", rec([](FutRec&) {}), true, 1, 0, 1, 5, "TXFF4", ""},
        {"futures spread", rec([](FutRec& r) { r.leg2 = "TXFG4"; r.leg2Side = 'S'; }), true, 1, 0, 6, 10, "TXFF4", "TXFG4"},
        {"option", rec([](FutRec& r) { r.product = 'O'; r.leg1 = "TXO17000F4"; }), true, 1, 0, 2, 6, "TXO17000F4", ""},
        {"option combination", rec([](FutRec& r) { r.product = 'O'; r.leg1 = "TXO17000F4"; r.leg2 = "TXO17100F4"; }),
         true, 1, 0, 3, 8, "TXO17000F4", "TXO17100F4"},
        {"unknown product", rec([](FutRec& r) { r.product = 'X'; }), true, 1, 0, 1, 999, "", ""},
        {"price change", rec([](FutRec& r) { r.event = "06"; }), true, 64, 3, 1, 5, "TXFF4", ""},
        {"quantity change", rec([](FutRec& r) { r.event = "03"; }), true, 64, 2, 1, 5, "TXFF4", ""},
        {"cancel", rec([](FutRec& r) { r.event = "04"; }), true, 32, 1, 1, 5, "TXFF4", ""},
        {"fill", rec([](FutRec& r) { r.event = "88"; }), true, 4, 0, 1, 5, "TXFF4", ""},
        {"unknown event", rec([](FutRec& r) { r.event = "07"; }), false, 0, 0, 0, 0, "", ""},
        {"blank-padded price change", rec([](FutRec& r) { r.event = "6 "; }), true, 64, 3, 1, 5, "TXFF4", ""},
        {"93 bytes", rec([](FutRec& r) { r.length = 93; }), false, 0, 0, 0, 0, "", ""},
        {"94 bytes", rec([](FutRec& r) { r.length = 94; }), true, 1, 0, 1, 5, "TXFF4", ""},
    };
    for (const auto& c : cases) {
        bool ok = false;
        AuthMatchData d = Decoded(c.rec.str(), &ok);
        EXPECT_EQ(ok, c.ok) << c.what;
        if (!ok || !c.ok)
            continue;
        EXPECT_EQ(d.Kind, c.kind) << c.what;
        EXPECT_EQ(d.ChangeCode, c.changeCode) << c.what;
        EXPECT_EQ(d.Market, c.market) << c.what;
        EXPECT_EQ(d.TradeClass, c.tradeClass) << c.what;
        EXPECT_EQ(d.Symbol, c.symbol) << c.what;
        EXPECT_EQ(d.Leg2Symbol, c.leg2) << c.what;
        EXPECT_DOUBLE_EQ(d.Price, 17400.0) << c.what;
        // The amount stays 0 even for the fill row, unlike stock fills, whose amount is quantity
        // times price. Code that adds up amounts gets nothing from these records.
        EXPECT_EQ(d.Amount, 0) << c.what;
    }
    // A combination carries a side and a price for each leg. Prices come in thousandths, so 125500
    // is 125.5 and 98000 is 98.0.
    FutRec combo;
    combo.product = 'O';
    combo.leg1 = "TXO17000F4";
    combo.leg2 = "TXO17100F4";
    combo.leg1Side = 'B';
    combo.leg2Side = 'S';
    combo.price = 125500;
    combo.price2 = 98000;
    combo.priceType = '1';
    combo.cond = '2';
    combo.code = 'Z';
    AuthMatchData d = Decoded(combo.str());
    EXPECT_EQ(d.Leg1Side, 'B');
    EXPECT_EQ(d.Leg2Side, 'S');
    EXPECT_DOUBLE_EQ(d.Leg1Price, 125.5);
    EXPECT_DOUBLE_EQ(d.Leg2Price, 98.0);
    // Price type and condition are translated and not taken over as digits: '1' becomes 4 and '2'
    // becomes 3. The code character is passed through as it came.
    EXPECT_EQ(d.PriceType, 4);
    EXPECT_EQ(d.Condition, 3);
    EXPECT_EQ(d.CodeChar, 'Z');
}

TEST(AcctRecordModel, ShortAndUnknownRecordsAreSkippedAndRepeatsAddNothing) {
    CReportRecordModel m;
    StockRec order, fill, cancel, unknown;
    // The cancel below keeps the default sequence number 1, the same as the order's, and also its
    // order number, quantity and price. The two must still count as different records, so the
    // duplicate check cannot rest on those fields alone.
    fill.event = "88";
    fill.seq = 2;
    cancel.event = "04";
    unknown.event = "77";
    FutRec fut;
    // a block of 128-byte records, one cut short inside the block: only the
    // short one is lost (records are read by their own length)
    Load(m, {order.str(), unknown.str(), fill.str(), cancel.str(), fut.str(), std::string(128, ' ')});
    // Six records went in. The one with event 77 and the blank one are dropped without spoiling
    // their neighbours, which leaves three stock records and one futures record.
    EXPECT_EQ(m.StockRecords.size(), 3u) << "the order, the fill, and the cancel of equal quantity and price";
    EXPECT_EQ(m.FutOptRecords.size(), 1u);
    // the same push again adds nothing
    Load(m, {order.str(), fill.str(), cancel.str(), fut.str()});
    EXPECT_EQ(m.StockRecords.size(), 3u);
    EXPECT_EQ(m.FutOptRecords.size(), 1u);
    // a fill with another sequence number is another fill
    fill.seq = 3;
    Load(m, {fill.str()});
    EXPECT_EQ(m.StockRecords.size(), 4u);
    // records shorter than the stock layout: none read
    Load(m, {StockRec().str().substr(0, 60)}, 60);
    // Load still saw the answer 1 for this block of 60-byte records, so a successful return does
    // not mean that anything was added. The unchanged count is what shows that the record was
    // passed over.
    EXPECT_EQ(m.StockRecords.size(), 4u);
    // futures price changes: same quantity and price at another time is a new record
    FutRec change;
    // Three loads follow, but two records are added: the change at the default time and the one at
    // 09:31. The third load repeats the second and is dropped, so with the order from the first
    // block the count is 3.
    change.event = "06";
    Load(m, {change.str()});
    change.time = "093100";
    Load(m, {change.str()});
    Load(m, {change.str()});
    EXPECT_EQ(m.FutOptRecords.size(), 3u);
    // a null or unreadable block changes nothing
    EXPECT_EQ(m.LoadRecords(nullptr, 2, 128), 0);
    EXPECT_EQ(m.LoadMessages(nullptr), 0);
    // Clearing has to forget the duplicate keys together with the records. If the keys stayed, the
    // order loaded next would be taken for a repeat and the list would remain empty.
    m.ClearStock();
    EXPECT_TRUE(m.StockRecords.empty());
    Load(m, {order.str()});
    EXPECT_EQ(m.StockRecords.size(), 1u) << "emptied keys let the stream load again";
}

// A message-service answer as the service hands it over.
class FakeAnswer : public IMSGData {
public:
    // The kind decides how the records are applied: '0' adds them to what the model holds, and '1'
    // is a full answer that replaces it. The remaining fields let a test withhold the header or
    // make the read fail.
    char kind = '0';
    bool readable = true;
    bool hasHeader = true;
    MsgHeader header{};
    int mark3 = 0;
    std::vector<std::string> recs;

    int GetStatus() override { return 0; }
    // Null stands for an answer without a header, in which case there is no date or sequence
    // number to move the mark with. Otherwise the pointer leads into this object and lives as long
    // as it does.
    const MsgHeader* GetHeader() override { return hasHeader ? &header : nullptr; }
    char GetKind() override { return kind; }
    int GetMark3() override { return mark3; }
    int GetCount() override { return static_cast<int>(recs.size()); }
    // The length is fixed, so every string in recs must have at least 128 bytes; ReadRecords
    // copies that many from each without looking at its size.
    int GetLength() override { return 128; }
    // The caller provides GetCount() * 128 bytes. A failing read returns before the first copy, so
    // the buffer is left as it was and must not be decoded.
    BOOL ReadRecords(void* buffer) override {
        if (!readable)
            return FALSE;
        for (std::size_t i = 0; i < recs.size(); ++i)
            std::memcpy(static_cast<char*>(buffer) + i * 128, recs[i].data(), 128);
        return TRUE;
    }
};

// All steps share one model and one query, so each starts from the records and the mark that the
// step before it left. Changing the order of the steps changes the expected counts.
TEST(AcctNoticeAnswer, RecordsMoveTheMarkOnlyWhenTheyCouldBeRead) {
    CReportRecordModel m;
    CReportNoticeQuery q(0);
    StockRec first;
    FakeAnswer a;
    a.header.tradeDate = 20240605;
    a.header.lastSeq = 1;
    a.mark3 = 7;
    a.recs = {first.str()};
    EXPECT_TRUE(q.ReadAnswer(a, m));
    MsgContinueMark mark;
    m.GetMark(0, mark);
    // The three mark values come from three places in the answer: the header's trade date, the
    // header's last sequence number, and GetMark3().
    EXPECT_EQ(mark.Values[0], 20240605);
    EXPECT_EQ(mark.Values[1], 1);
    EXPECT_EQ(mark.Values[2], 7);
    ASSERT_EQ(m.StockRecords.size(), 1u);

    // an increment whose records cannot be read: nothing changed, the mark
    // stays before them so that the next query asks for them again
    StockRec second;
    second.authNo = "A0002";
    second.seq = 2;
    // The copy keeps the date, the third mark value and kind '0' of the good answer. The later
    // sequence number, the new record and the failing read are the differences that matter.
    FakeAnswer lost = a;
    lost.header.lastSeq = 2;
    lost.recs = {second.str()};
    lost.readable = false;
    EXPECT_FALSE(q.ReadAnswer(lost, m));
    m.GetMark(0, mark);
    EXPECT_EQ(mark.Values[1], 1);
    EXPECT_EQ(m.StockRecords.size(), 1u);

    // a full answer that cannot be read still emptied the model (and its
    // mark): the report is rebuilt from what is left, and the next query
    // starts from the beginning
    lost.kind = '1';
    // The result tells whether the model changed, not whether the records arrived. The same
    // unreadable answer gave false as an increment, but as a full one it emptied the model, so it
    // gives true and the report must be drawn again.
    EXPECT_TRUE(q.ReadAnswer(lost, m));
    EXPECT_TRUE(m.StockRecords.empty());
    m.GetMark(0, mark);
    EXPECT_EQ(mark.Values[0], 0);
    EXPECT_EQ(mark.Values[1], 0);

    // a full answer that can be read replaces everything held
    FakeAnswer full = a;
    full.kind = '1';
    full.header.lastSeq = 2;
    full.recs = {second.str()};
    // Puts the first order back, so that the full answer has something to replace. The single
    // record left afterwards must be A0002; had the answer been merged, there would be two.
    Load(m, {first.str()});
    EXPECT_TRUE(q.ReadAnswer(full, m));
    ASSERT_EQ(m.StockRecords.size(), 1u);
    EXPECT_EQ(m.StockRecords[0].AuthNo, "A0002");
    m.GetMark(0, mark);
    EXPECT_EQ(mark.Values[1], 2);

    // without a header the records are merged and the mark is kept
    FakeAnswer bare;
    // The kind is still '0', so A0003 joins the A0002 already held and the count becomes 2. With
    // no header to read, the mark keeps sequence number 2, although the new record has number 3.
    bare.hasHeader = false;
    StockRec third;
    third.authNo = "A0003";
    third.seq = 3;
    bare.recs = {third.str()};
    EXPECT_TRUE(q.ReadAnswer(bare, m));
    EXPECT_EQ(m.StockRecords.size(), 2u);
    m.GetMark(0, mark);
    EXPECT_EQ(mark.Values[1], 2);
}

TEST(AcctRecordModel, OrdersGetTheirStatusesQuantitiesAndFillLines) {
    CReportRecordModel m;
    // What qty means depends on the event. In a cancel it is the quantity taken off: A0005 goes
    // from 3000 to 1000 by a cancel of 2000. In a quantity change it is the quantity that remains:
    // A0006 ends at its 3000, with the old 5000 in qty2. In the fills below, qty2 is the total
    // filled so far.
    auto stock = [](const char* no, const char* ev, long long qty, long long qty2, int seq, const char* time = "090000",
                    long long price = 58000, char cls = '2') {
        StockRec r;
        r.authNo = no;
        r.event = ev;
        r.qty = qty;
        r.qty2 = qty2;
        r.seq = seq;
        r.time = time;
        r.price = price;
        r.cls = cls;
        return r.str();
    };
    Load(m, {
                stock("A0001", "01", 3000, 0, 1), stock("A0001", "04", 3000, 0, 2, "090100"),   // cancelled
                stock("A0002", "01", 2000, 0, 3),                                              // pending
                stock("A0003", "01", 3000, 0, 4), stock("A0003", "88", 1000, 1000, 5, "090200"), // partly
                stock("A0004", "01", 2000, 0, 6), stock("A0004", "88", 1000, 1000, 7, "090300"),
                stock("A0004", "88", 1000, 2000, 8, "090300"),                                  // filled, one line
                stock("A0005", "01", 3000, 0, 9), stock("A0005", "88", 1000, 1000, 10, "090400"),
                stock("A0005", "04", 2000, 0, 11, "090500"),                                    // rest cancelled
                stock("A0006", "01", 5000, 0, 12), stock("A0006", "03", 3000, 5000, 13, "090600"), // reduced to 3000
            });
    // The second argument picks futures and options when true and stocks when false; the third
    // asks for fills to be merged by price. The list is reached through a plain pointer which the
    // test reads but does not free, and which must be checked for null first.
    AuthArrangeList* list = m.ArrangeByAuthNo(3, false, false);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 6u);
    struct Want {
        const char* no;
        int status, qty, filled, lines;
    };
    // Status 500 is an open order with no fill, 501 one that is partly filled, 502 one with
    // nothing left to fill, and 0 one cancelled without a fill. A0005 reaches 502 through its
    // cancel: 3000 - 2000 leaves 1000, all of it filled.
    const Want wants[] = {
        {"A0001", 0, 0, 0, 0},    {"A0002", 500, 2000, 0, 0}, {"A0003", 501, 3000, 1000, 1},
        {"A0004", 502, 2000, 2000, 1}, {"A0005", 502, 1000, 1000, 1}, {"A0006", 500, 3000, 0, 0},
    };
    for (const auto& w : wants) {
        const AuthArrangeData* a = Find(*list, w.no);
        ASSERT_NE(a, nullptr) << w.no;
        EXPECT_EQ(a->Order.Status, w.status) << w.no;
        EXPECT_EQ(a->Order.Qty, w.qty) << w.no;
        EXPECT_EQ(a->Order.FilledQty, w.filled) << w.no;
        EXPECT_EQ(a->GetFillRowCount(), w.lines) << w.no;
    }
    // two fills of one time and price are one line of their sum
    MatchFillRow row;
    // Fill rows count from 0. An index past the end or below zero gives false, as the two checks
    // further down show, so a caller can loop until the call fails.
    ASSERT_TRUE(Find(*list, "A0004")->GetFillRow(0, row));
    EXPECT_EQ(row.Qty, 2000);
    EXPECT_EQ(row.Amount, 2000 * 580);
    EXPECT_EQ(row.Side, 'B');
    EXPECT_FALSE(Find(*list, "A0004")->GetFillRow(1, row));
    EXPECT_FALSE(Find(*list, "A0004")->GetFillRow(-1, row));
    // a cancelled order shows its filled quantity as its quantity
    AuthMatchData line;
    // The first fill row goes into the display line itself, and just the rows after it become
    // sub-lines. A0005 has one row, so its SubLines list is empty even though it has a fill.
    ASSERT_TRUE(CReportRecordModel::MakeDisplayRecord(*Find(*list, "A0005"), line));
    EXPECT_EQ(line.ChangeCode, 1);
    EXPECT_EQ(line.Qty, 1000);
    EXPECT_EQ(line.FilledQty, 1000);
    EXPECT_DOUBLE_EQ(line.FillPrice, 580.0);
    EXPECT_EQ(line.FillAmount, 580000);
    EXPECT_TRUE(line.SubLines.empty());
    // an order without fills: no fill values, no sub-lines
    ASSERT_TRUE(CReportRecordModel::MakeDisplayRecord(*Find(*list, "A0002"), line));
    // The same variable held A0005's 1000 filled shares a moment ago. The zeros therefore also
    // show that MakeDisplayRecord clears old fill values and does not merely leave them alone.
    EXPECT_EQ(line.FilledQty, 0);
    EXPECT_EQ(line.FillTime, 0);
    EXPECT_TRUE(line.SubLines.empty());
    // the fills of an order sorted by time: the sorted copy holds kind 4 only
    AuthMatchList fills;
    // These are the single fills and not the merged rows: one of A0003, two of A0004 and one of
    // A0005 make four. The two of A0004 share a time, so the order check below has to allow equal
    // neighbours.
    m.GetSortedStockFills(3, fills);
    ASSERT_EQ(fills.size(), 4u);
    for (std::size_t i = 1; i < fills.size(); ++i)
        EXPECT_LE(fills[i - 1].Time, fills[i].Time);
}

TEST(AcctRecordModel, FillsOfOnePriceMergeAndCarryRunningTotals) {
    CReportRecordModel m;
    auto fill = [](const char* no, long long qty, int seq, const char* time, long long price) {
        StockRec r;
        r.authNo = no;
        r.event = "88";
        r.cls = '2';
        r.qty = qty;
        r.seq = seq;
        r.time = time;
        r.price = price;
        return r.str();
    };
    // The orders keep the default time of 09:30, which is later than all the fills loaded below.
    // Grouping must therefore find the order record of a number wherever it falls in time.
    auto order = [](const char* no, long long qty, int seq) {
        StockRec r;
        r.authNo = no;
        r.cls = '2';
        r.qty = qty;
        r.seq = seq;
        return r.str();
    };
    Load(m, {order("B0001", 3000, 1), fill("B0001", 1000, 2, "090000", 58000), fill("B0001", 1000, 3, "090500", 57900),
             fill("B0001", 1000, 4, "091000", 58000), order("B0002", 1000, 5), fill("B0002", 1000, 6, "092000", 58100)});
    AuthArrangeList* plain = m.ArrangeByAuthNo(3, false, false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(Find(*plain, "B0001")->GetFillRowCount(), 3) << "without the merge flag: apart in time";
    // With the merge flag, rows are joined by price even when another price came between them.
    // B0001 has 1000 at 580, 1000 at 579 and 1000 at 580, which gives a row of 2000 at 580 and one
    // of 1000 at 579. The row totals run 2000, then 3000, and go on into the next order of the
    // same group: 3000 + 1000 = 4000 for B0002.
    AuthArrangeList* merged = m.ArrangeByAuthNo(8, false, true);
    ASSERT_NE(merged, nullptr);
    const AuthArrangeData* a = Find(*merged, "B0001");
    ASSERT_EQ(a->GetFillRowCount(), 2);
    EXPECT_EQ(a->CumQty, 3000);
    EXPECT_EQ(Find(*merged, "B0002")->CumQty, 4000) << "running total of the symbol, side and credit kind";
    MatchFillRow row;
    ASSERT_TRUE(a->GetFillRow(0, row));
    EXPECT_EQ(row.Qty, 2000);
    EXPECT_EQ(row.CumQty, 2000);
    ASSERT_TRUE(a->GetFillRow(1, row));
    EXPECT_EQ(row.Qty, 1000);
    EXPECT_EQ(row.CumQty, 3000);
    AuthMatchData line;
    ASSERT_TRUE(CReportRecordModel::MakeDisplayRecord(*a, line));
    // The line shows the quantity of its first price, 2000, and not the 3000 of the whole order.
    // The other 1000, at 579, are found in the sub-line, so a sum over an order must include both.
    EXPECT_EQ(line.FilledQty, 2000);
    ASSERT_EQ(line.SubLines.size(), 1u);
    EXPECT_EQ(line.SubLines[0].FilledQty, 1000);
    EXPECT_DOUBLE_EQ(line.SubLines[0].FillPrice, 579.0);
}

// Each leg of a combination's fill arrives as a record of its own. The table checks that the pair
// becomes one fill with two rows, whatever the order of arrival, and that a single leg does not
// break the layout.
TEST(AcctRecordModel, TwoLegFillsMergeByTable) {
    struct Case {
        const char* what;
        std::vector<int> legs;  // which legs arrive as fills: 1 first, 2 second
        int fills;              // fill lines of the order
        double leg1Price, leg2Price;
    };
    // A lone leg still gives two rows, because the order itself has two legs. Its two prices are
    // fillers, as the price checks run just for the cases in which both legs arrived.
    const Case cases[] = {
        {"both legs", {1, 2}, 2, 125.5, 98.0},
        {"both legs, second first", {2, 1}, 2, 125.5, 98.0},
        {"one leg only", {1}, 2, 0, 0},
    };
    for (const auto& c : cases) {
        CReportRecordModel m;
        FutRec order;
        order.product = 'O';
        order.authNo = "C0001";
        order.leg1 = "TXO17000F4";
        order.leg2 = "TXO17100F4";
        order.leg1Side = 'B';
        order.leg2Side = 'S';
        order.side = 'B';
        order.seq = 1;
        std::vector<std::string> recs{order.str()};
        for (int leg : c.legs) {
            FutRec f;
            f.product = 'O';
            f.event = "88";
            f.authNo = "C0001";
            f.leg1 = leg == 1 ? "TXO17000F4" : "TXO17100F4";
            f.leg1Side = leg == 1 ? 'B' : 'S';
            f.side = 'B';
            f.price = leg == 1 ? 125500 : 98000;
            // Both legs carry the same sequence number while their times differ by a second. The
            // pair must therefore be matched without asking for equal times.
            f.seq = 7;  // one fill, two legs
            f.time = leg == 1 ? "100000" : "100001";
            recs.push_back(f.str());
        }
        Load(m, recs);
        AuthArrangeList* list = m.ArrangeByAuthNo(3, true, false);
        ASSERT_NE(list, nullptr) << c.what;
        ASSERT_EQ(list->size(), 1u) << c.what;
        const AuthArrangeData& a = list->front();
        EXPECT_EQ(a.Order.Market, 3) << c.what;
        // Two leg records of one fill must not be counted as two contracts. The filled quantity is
        // 1 whether one leg arrived or both.
        EXPECT_EQ(a.Order.FilledQty, 1) << c.what << ": one fill, whichever legs arrived";
        ASSERT_EQ(a.GetFillRowCount(), c.fills) << c.what;
        // After the merge the first entry of Fills is the combination: its market has gone from 2
        // to 3 and it names the second leg. Row 0 is the order's first leg at 125.5 and row 1 its
        // second at 98.0, also when the second leg's record came first.
        if (c.legs.size() == 2) {
            ASSERT_EQ(a.Fills.size(), 2u);
            EXPECT_EQ(a.Fills[0].Market, 3) << c.what;
            EXPECT_EQ(a.Fills[0].Leg2Symbol, "TXO17100F4") << c.what;
            MatchFillRow r0, r1;
            ASSERT_TRUE(a.GetFillRow(0, r0));
            ASSERT_TRUE(a.GetFillRow(1, r1));
            EXPECT_DOUBLE_EQ(r0.Price, c.leg1Price) << c.what;
            EXPECT_EQ(r0.Side, 'B') << c.what;
            EXPECT_DOUBLE_EQ(r1.Price, c.leg2Price) << c.what;
            EXPECT_EQ(r1.Side, 'S') << c.what;
            EXPECT_EQ(r0.Amount, 0);
        } else {
            EXPECT_EQ(a.Fills[0].Market, 2) << c.what << ": the lone leg stays a plain fill";
        }
        // the display line: the fill lines, the second leg's line
        AuthMatchData line;
        ASSERT_TRUE(CReportRecordModel::MakeDisplayRecord(a, line));
        // One sub-line in every case: the display line takes row 0 itself, and the second leg's
        // row goes below it.
        EXPECT_EQ(line.SubLines.size(), 1u) << c.what;
    }
    // a two-leg order without fills still shows its second leg's line
    CReportRecordModel m;
    FutRec order;
    order.product = 'F';
    order.leg2 = "TXFG4";
    order.leg2Side = 'S';
    Load(m, {order.str()});
    AuthArrangeList* list = m.ArrangeByAuthNo(3, true, false);
    ASSERT_NE(list, nullptr);
    AuthMatchData line;
    ASSERT_TRUE(CReportRecordModel::MakeDisplayRecord(list->front(), line));
    ASSERT_EQ(line.SubLines.size(), 1u);
    // A sub-line describes a single leg, so the side of the order's second leg is found in its
    // Leg1Side field.
    EXPECT_EQ(line.SubLines[0].Leg1Side, 'S');
}

// Order and fill of one second sort in no fixed order: a combination's fill
// met before its order record has no leg prices and still makes a line.
TEST(AcctRecordModel, FillAheadOfItsTwoLegOrderStillMakesALine) {
    FutRec order;
    order.product = 'O';
    order.authNo = "C0002";
    order.leg1 = "TXO17000F4";
    order.leg2 = "TXO17100F4";
    order.leg1Side = 'B';
    order.leg2Side = 'S';
    FutRec fill = order;
    fill.event = "88";
    // The fill starts as a copy of the order, so its second symbol has to be removed. It then
    // decodes as a plain option fill, as single leg records do.
    fill.leg2.clear();
    fill.price = 125500;
    fill.seq = 2;
    AuthArrangeData a;
    // Build is called directly so that the sequence is fixed, with the fill before its order.
    // Class 8 below shows that the order's data is still taken from the later record.
    a.Build({Decoded(fill.str()), Decoded(order.str())}, false);
    EXPECT_EQ(a.Order.TradeClass, 8);
    // One row here, against two for the lone leg in TwoLegFillsMergeByTable. When the fill is
    // processed the second leg is not yet known, so there is nothing to split it into.
    ASSERT_EQ(a.GetFillRowCount(), 1);
    MatchFillRow row;
    ASSERT_TRUE(a.GetFillRow(0, row));
    EXPECT_DOUBLE_EQ(row.Price, 125.5) << "the fill's own price";
    EXPECT_EQ(row.Side, 'B');
    AuthMatchData line;
    ASSERT_TRUE(CReportRecordModel::MakeDisplayRecord(a, line));
    EXPECT_DOUBLE_EQ(line.FillPrice, 125.5);
    EXPECT_EQ(line.FilledQty, 1);
}

// Fees of 0.1425% (at least 20) and a sell tax of 0.3%.
class AcctStats : public ::testing::Test {
protected:
    // The rates are set through free functions and do not belong to a model, so they have to be in
    // place before a test asks for statistics. If either spec is not accepted, the ASSERT keeps
    // the test body from running with wrong rates.
    void SetUp() override {
        ASSERT_GT(SetupFeeSpec("FeeRate=0.001425,20"), 0);
        ASSERT_GT(SetupTaxSpec("TaxRate=0.003"), 0);
    }
    void TearDown() override {
        SetupFeeSpec("");
        SetupTaxSpec("");
    }
};

TEST_F(AcctStats, FeesPerFillPriceAndTheSellTax) {
    CReportRecordModel m;
    auto rec = [](const char* no, const char* ev, char side, long long qty, long long price, int seq,
                  const char* time = "090000") {
        StockRec r;
        r.authNo = no;
        r.event = ev;
        r.side = side;
        r.cls = '2';
        r.qty = qty;
        r.price = price;
        r.seq = seq;
        r.time = time;
        return r.str();
    };
    Load(m, {
                rec("S0001", "01", 'B', 2000, 58000, 1),                 // buy 2000 at 580
                rec("S0001", "88", 'B', 1000, 57550, 2, "090100"),       // filled at 575.5
                rec("S0001", "88", 'B', 1000, 58000, 3, "090200"),       // and at 580
                rec("S0002", "01", 'S', 1000, 61000, 4),                 // sell 1000 at 610
                rec("S0002", "88", 'S', 1000, 61000, 5, "090300"),
                rec("S0003", "01", 'B', 1000, 57000, 6),                 // cancelled unfilled
                rec("S0003", "04", 'B', 1000, 57000, 7, "090400"),
                rec("S0004", "01", 'S', 1000, 62000, 8),                 // open sell, unfilled
            });
    BSStatisticsData s;
    ASSERT_TRUE(m.CalcBSStatistics(s));
    // Repeats the expected rule: the fraction is dropped and the minimum of 20 applied afterwards,
    // for each amount separately. The fills give 820.0875, 826.5 and 869.25, so the fees are 820 +
    // 826 + 869 = 2515. A fee on the sum of the two buys could differ, since the fraction would be
    // dropped once instead of twice.
    auto fee = [](double amount) { return std::max(20.0, std::trunc(amount * 0.001425)); };
    auto tax = [](double amount) { return std::trunc(amount * 0.003); };
    EXPECT_DOUBLE_EQ(s.BuyByFills, 575500.0 + 580000.0);
    // The order side uses the order's price: 2000 * 580 = 1,160,000, against 1,155,500 paid in the
    // fills. S0003 adds nothing to either figure, because its cancel took off the whole quantity.
    EXPECT_DOUBLE_EQ(s.BuyByOrders, 1160000.0);
    EXPECT_DOUBLE_EQ(s.SellByFills, 610000.0);
    EXPECT_DOUBLE_EQ(s.SellByOrders, 610000.0 + 620000.0) << "an unfilled sell counts by orders";
    EXPECT_DOUBLE_EQ(s.FeeByFills, fee(575500) + fee(580000) + fee(610000)) << "one fee per fill price";
    EXPECT_DOUBLE_EQ(s.FeeByOrders, fee(1160000) + fee(610000) + fee(620000));
    EXPECT_DOUBLE_EQ(s.TaxByFills, tax(610000)) << "no tax on buying";
    EXPECT_DOUBLE_EQ(s.TaxByOrders, tax(610000) + tax(620000));
    EXPECT_DOUBLE_EQ(s.DiffByFills, s.SellByFills - s.BuyByFills);
    // Fees and tax are taken off whatever the sign of the difference. Here it is 610,000 -
    // 1,155,500 = -545,500, and the costs make it lower still.
    EXPECT_DOUBLE_EQ(s.NetByFills, s.SellByFills - s.BuyByFills - s.FeeByFills - s.TaxByFills);
    EXPECT_DOUBLE_EQ(s.NetByOrders, s.SellByOrders - s.BuyByOrders - s.FeeByOrders - s.TaxByOrders);
    EXPECT_NE(s.NetByFills, s.NetByOrders);
}

TEST_F(AcctStats, FillsWhoseOrderTheStreamHasNotBroughtPayOnTheirOwnAmount) {
    CReportRecordModel m;
    StockRec f;
    f.authNo = "L0001";
    f.event = "88";
    f.cls = '2';
    f.qty = 1000;
    f.price = 58000;
    Load(m, {f.str()});
    BSStatisticsData s;
    ASSERT_TRUE(m.CalcBSStatistics(s));
    EXPECT_DOUBLE_EQ(s.BuyByFills, 0) << "no order, no side";
    // The record itself says 'B', yet the amount is in neither side's hands until its order is
    // known. The fee is still charged on the fill: 580000 * 0.001425 = 826.5, cut to 826. Using
    // the hundredths, 58,000,000, would make it a hundred times too large.
    EXPECT_DOUBLE_EQ(s.FeeByFills, std::trunc(580000 * 0.001425)) << "the fee of 580,000, not of its hundredths";
    EXPECT_DOUBLE_EQ(s.FeeByOrders, 0);
}

TEST_F(AcctStats, MergedFillsPerSymbolAndClass) {
    CReportRecordModel m;
    // No order records are loaded in this test. The merger works from the fills alone and takes
    // the side from them, unlike the statistics above.
    auto fill = [](const char* no, const char* sym, char side, char cls, long long qty, long long price, int seq) {
        StockRec r;
        r.authNo = no;
        r.symbol = sym;
        r.event = "88";
        r.side = side;
        r.cls = cls;
        r.qty = qty;
        r.price = price;
        r.seq = seq;
        return r.str();
    };
    Load(m, {fill("M0001", "2330", 'B', '0', 1000, 58000, 1), fill("M0002", "2330", 'B', '0', 2000, 58000, 2),
             fill("M0003", "2330", 'B', '0', 1000, 59000, 3), fill("M0004", "2317", 'S', '0', 3000, 10050, 4)});
    auto& byClass = m.BuildTradeMerger(true);
    ASSERT_EQ(byClass.size(), 2u);
    // The test does not rely on the sequence of the groups, so it picks them by the symbol of
    // their first line. That needs every group to have at least one line.
    const TradeMergerData* tsmc = byClass[0].Lines[0].Symbol == "2330" ? &byClass[0] : &byClass[1];
    const TradeMergerData* hon = tsmc == &byClass[0] ? &byClass[1] : &byClass[0];
    EXPECT_EQ(tsmc->Lines.size(), 2u) << "one line per price, order numbers apart";
    EXPECT_EQ(tsmc->Buy.Qty, 4000);
    EXPECT_DOUBLE_EQ(tsmc->Buy.Amount, 2330000.0);
    // The average is weighted by quantity: 3000 at 580 and 1000 at 590 make 2,330,000, and divided
    // by 4000 that is 582.5. The plain mean of the two prices would be 585. With no quantity, as
    // for the other symbol's buys, the average is 0 and no division takes place.
    EXPECT_DOUBLE_EQ(tsmc->Buy.AvgPrice, 582.5);
    EXPECT_EQ(tsmc->Sell.Qty, 0);
    EXPECT_EQ(hon->Buy.Qty, 0) << "only sells: buy totals 0";
    EXPECT_DOUBLE_EQ(hon->Buy.AvgPrice, 0);
    EXPECT_DOUBLE_EQ(hon->Sell.AvgPrice, 100.5);
    auto& byOrder = m.BuildTradeMerger(false);
    ASSERT_EQ(byOrder.size(), 2u);
    // The group is looked up again in the new result, because the earlier pointer belongs to the
    // earlier build. The other pointer, hon, is not renewed and must not be read from here on.
    tsmc = byOrder[0].Lines[0].Symbol == "2330" ? &byOrder[0] : &byOrder[1];
    EXPECT_EQ(tsmc->Lines.size(), 3u) << "per order number";
    m.ClearTradeMerger();
    EXPECT_TRUE(m.TradeMerger.empty());
}

// ---- answers ----

template <typename T>
void Put(std::string& rec, int at, T v) {
    // Fields in these records lie at offsets such as 2 or 21, where a direct store could be
    // misaligned, so the bytes are copied. The type of v sets how many bytes are written, which is
    // why the calls name std::int32_t or std::uint16_t where width matters. There is no bounds
    // check: rec must already have its full length.
    std::memcpy(rec.data() + at, &v, sizeof v);
}
// Copies just the characters, with no terminator and no filling. Where a field needs trailing
// blanks, they must be in the text or already in the record.
void PutText(std::string& rec, int at, const std::string& s) { std::memcpy(rec.data() + at, s.data(), s.size()); }

TEST(AcctAnswers, SummaryRecordsByTable) {
    struct Case {
        const char* status;
        int want;
    };
    // The status is a character, of which '0' and '1' are known. Everything else tried, a blank
    // included, becomes -1, the same value that ResetSummary sets.
    const Case cases[] = {{"0", 0}, {"1", 1}, {"2", -1}, {" ", -1}};
    for (const auto& c : cases) {
        CReportRecordModel m;
        std::string rec(ACCT_F030_LENGTH, '\0');
        PutText(rec, 0, c.status);
        rec[1] = 'Y';
        Put(rec, 2, 100.0);
        Put(rec, 10, 200.0);
        Put(rec, 18, 166.5);
        ASSERT_EQ(m.SetSummaryValues(rec.data(), GetSummaryType("F030"), ACCT_F030_LENGTH), 1);
        EXPECT_EQ(m.Summary.Status, c.want) << c.status;
        EXPECT_EQ(m.Summary.Flag, 'Y');
        EXPECT_DOUBLE_EQ(m.Summary.Value5, 166.5);
    }
    CReportRecordModel m;
    std::string q(ACCT_Q011_LENGTH, '\0');
    for (int i = 0; i < 8; ++i)
        Put(q, i * 8, 10.0 * (i + 1));
    ASSERT_EQ(m.SetSummaryValues(q.data(), SUMMARY_Q011, ACCT_Q011_LENGTH), 1);
    // The doubles 10 to 80 lie in the record in rising order, but the fields do not follow it.
    // QueryValue1 takes the second and QueryValue2 the first, then QueryValue3 to QueryValue8 take
    // the eighth down to the third. Distinct values make any swap show up.
    const double want[] = {20, 10, 80, 70, 60, 50, 40, 30};
    const double got[] = {m.QuerySummary.QueryValue1, m.QuerySummary.QueryValue2, m.QuerySummary.QueryValue3,
                          m.QuerySummary.QueryValue4, m.QuerySummary.QueryValue5, m.QuerySummary.QueryValue6,
                          m.QuerySummary.QueryValue7, m.QuerySummary.QueryValue8};
    for (int i = 0; i < 8; ++i)
        EXPECT_DOUBLE_EQ(got[i], want[i]) << i;
    // shorter than the layout: refused, nothing read
    EXPECT_EQ(m.SetSummaryValues(q.data(), SUMMARY_Q011, ACCT_Q011_LENGTH - 1), 0);
    EXPECT_EQ(m.SetSummaryValues(nullptr, SUMMARY_F022, 16), 0);
    EXPECT_EQ(m.SetSummaryValues(q.data(), SUMMARY_NONE, 4), 1) << "a code that is not applied changes nothing";
    m.ClearQuerySummary();
    EXPECT_EQ(m.QuerySummary.QueryValue1, 0);
    m.BalanceDate = 12345;
    m.Summary.Status = 1;
    m.ResetSummary();
    EXPECT_EQ(m.BalanceDate, 0);
    EXPECT_EQ(m.Summary.Status, -1);
    EXPECT_EQ(m.Summary.Flag, ' ');
}

TEST(AcctAnswers, MarginDetailsAndOpenInterest) {
    CReportRecordModel m;
    std::string f(2 * ACCT_F023_LENGTH, '\0');
    // The first record uses offsets 0 to 39 and the second starts at 40. The symbols are loaded as
    // 2330, then 1101, so that the sorted list has something to reorder. Kinds 1 and 2 in the
    // record become credit kinds 5 and 6.
    Put<std::uint16_t>(f, 0, 1);
    PutText(f, 2, "2330  ");
    Put<std::int32_t>(f, 8, 20240605);
    Put<std::uint32_t>(f, 12, 1000);
    Put(f, 16, 348000.0);
    Put<std::uint16_t>(f, 40, 2);
    PutText(f, 42, "1101  ");
    ASSERT_EQ(m.LoadFinanceDetails(f.data(), 2, "F023", ACCT_F023_LENGTH), 1);
    const FinanceDetailList& sorted = m.GetSortedFinanceDetails();
    ASSERT_EQ(sorted.size(), 2u);
    EXPECT_EQ(sorted[0]->Symbol, "1101");
    EXPECT_EQ(sorted[0]->CreditKind, 6);
    EXPECT_EQ(sorted[1]->CreditKind, 5);
    EXPECT_EQ(sorted[1]->Qty, 1000u);
    EXPECT_EQ(sorted[1]->Date, CReportRecordModel::MakeTime(20240605, 0));
    EXPECT_DOUBLE_EQ(sorted[1]->Amount1, 348000.0);
    // Both this call and the empty one below return 0, but they leave different states. A record
    // that is too short leaves the two rows held, while an empty answer removes them, so the
    // return value alone does not tell which happened.
    EXPECT_EQ(m.LoadFinanceDetails(f.data(), 1, "F023", 39), 0) << "a record shorter than the layout";
    EXPECT_EQ(m.FinanceDetails.size(), 2u);
    EXPECT_EQ(m.LoadFinanceDetails(nullptr, 0, "F023", 40), 0);
    EXPECT_TRUE(m.FinanceDetails.empty());

    struct Case {
        char product, legs;
        int firstMarket;
        bool second;
    };
    // The product gives the first leg's market, and two legs raise an option from 2 to 3 but leave
    // a future at 1. The second leg, where there is one, is expected to have market 3 for both
    // products.
    const Case cases[] = {{'F', 'N', 1, false}, {'O', 'N', 2, false}, {'O', 'Y', 3, true}, {'F', 'Y', 1, true}};
    for (const auto& c : cases) {
        std::string q(ACCT_Q030_LENGTH, ' ');
        q[0] = c.product;
        q[1] = c.legs;
        // The field is ten bytes wide with blanks on both sides of the symbol. The expected
        // "TXFF4" shows that both ends are trimmed.
        PutText(q, 2, "  TXFF4   ");
        q[12] = 'B';
        Put<std::int32_t>(q, 21, 3);
        Put(q, 33, 17400.0);
        Put(q, 41, -12.75);
        PutText(q, 65, "TXFG4     ");
        q[75] = 'S';
        // Emptied before each case, so that the size check counts the pair of this case and not
        // one left from the case before.
        m.ClearOIHold();
        ASSERT_EQ(m.LoadOIRecords(OI_HOLD, q.data(), 1, ACCT_Q030_LENGTH), 1);
        ASSERT_EQ(m.GetOIHold().size(), 1u);
        const FXOPTOIPair& p = *m.GetOIHold()[0];
        EXPECT_EQ(p.First->Market, c.firstMarket) << c.product << c.legs;
        EXPECT_EQ(p.First->Symbol, "TXFF4");
        EXPECT_EQ(p.First->Side, 'B');
        EXPECT_EQ(p.First->Qty2, 3);
        EXPECT_DOUBLE_EQ(p.First->Price, 17400.0);
        EXPECT_EQ(p.First->Value4, -12) << "truncated toward zero";
        EXPECT_EQ(p.First->LegKind, 4);
        EXPECT_EQ(p.Second != nullptr, c.second);
        if (p.Second) {
            EXPECT_EQ(p.Second->Market, 3);
            EXPECT_EQ(p.Second->Symbol, "TXFG4");
            EXPECT_EQ(p.Second->Side, 'S');
        }
    }
    // A refused length leaves the pair of the last case in place. An empty answer of the right
    // length clears its list, as the end of the "Q050" test shows.
    EXPECT_EQ(m.LoadOIRecords(OI_HOLD, std::string(200, ' ').data(), 2, 100), 0) << "shorter than 128 bytes";
    EXPECT_EQ(m.GetOIHold().size(), 1u);

    // After a date and a double come two blocks of 40 bytes, at 12 and at 52, with the same
    // layout: date, order number, fill number, symbol, side, price, quantity. The block that comes
    // first in the record ends up as Second, and the later one as First.
    std::string q20(ACCT_Q020_LENGTH, ' ');
    Put<std::int32_t>(q20, 0, 20240606);
    Put(q20, 4, 40000.0);
    Put<std::int32_t>(q20, 12, 20240605);
    PutText(q20, 16, "F0002");
    PutText(q20, 21, "00000009");
    PutText(q20, 29, "TXFF4     ");
    q20[39] = 'S';
    Put(q20, 40, 17600.0);
    Put<std::int32_t>(q20, 48, 2);
    Put<std::int32_t>(q20, 52, 20240604);
    PutText(q20, 56, "F0001");
    PutText(q20, 61, "00000003");
    PutText(q20, 69, "TXFF4     ");
    q20[79] = 'B';
    Put(q20, 80, 17400.0);
    Put<std::int32_t>(q20, 88, 2);
    ASSERT_EQ(m.LoadOIRecords(OI_OFFSET, q20.data(), 1, ACCT_Q020_LENGTH), 1);
    const FXOPTOIPair& p = *m.GetOIOffset().at(0);
    ASSERT_TRUE(p.Second);
    EXPECT_EQ(p.Second->AuthNo, "F0002");
    EXPECT_EQ(p.Second->MatchNo, 9);
    EXPECT_EQ(p.Second->Qty, 2);
    // 2 * 17600 * 0.0001 is 3.52, and Scaled keeps the whole part, 3. First would reach 3.48 by
    // the same sum, but its Scaled stays 0, so the value is worked out for Second alone.
    EXPECT_DOUBLE_EQ(p.Second->ScaledD, 2 * 17600.0 * 0.0001);
    EXPECT_EQ(p.Second->Scaled, 3);
    EXPECT_EQ(p.First->Scaled, 0);
    EXPECT_EQ(p.First->AuthNo, "F0001");
    EXPECT_EQ(p.First->Side, 'B');
    EXPECT_EQ(p.First->Date1, CReportRecordModel::MakeTime(20240604, 0));
}

// The summary types that fill Value1 to Value7, each in its own order, and a
// "Q050" detail record, whose legs carry a date, an order number and a fill
// number in front of the holding fields.
TEST(AcctAnswers, AccountSummariesAndOpenInterestDetail) {
    CReportRecordModel m;
    std::string f22(ACCT_F022_LENGTH, '\0');
    Put(f22, 0, 1.0);
    Put(f22, 8, 2.0);
    std::string f31(ACCT_F031_LENGTH, '\0');
    Put<std::uint16_t>(f31, 0, 2);
    for (int i = 0; i < 5; ++i)
        Put(f31, 2 + 8 * i, 30.0 + i);
    std::string f40(ACCT_F040_LENGTH, '\0');
    Put(f40, 0, 6.0);
    Put(f40, 8, 7.0);
    // The three types write into one Summary, so the sequence counts. F031 comes last because it
    // also fills Value1 and Value2, and the 1.0 and 2.0 from F022 have to be checked before they
    // are overwritten.
    ASSERT_EQ(m.SetSummaryValues(f22.data(), GetSummaryType("F022"), ACCT_F022_LENGTH), 1);
    ASSERT_EQ(m.SetSummaryValues(f40.data(), GetSummaryType("F040"), ACCT_F040_LENGTH), 1);
    EXPECT_DOUBLE_EQ(m.Summary.Value1, 1.0);
    EXPECT_DOUBLE_EQ(m.Summary.Value2, 2.0);
    EXPECT_DOUBLE_EQ(m.Summary.Value6, 6.0);
    EXPECT_DOUBLE_EQ(m.Summary.Value7, 7.0);
    ASSERT_EQ(m.SetSummaryValues(f31.data(), GetSummaryType("F031"), ACCT_F031_LENGTH), 1);
    // Here the status is a 16-bit number that is taken as it stands, so 2 stays 2. In an F030
    // record the character '2' becomes -1.
    EXPECT_EQ(m.Summary.Status, 2);
    const double got[] = {m.Summary.Value3, m.Summary.Value4, m.Summary.Value1, m.Summary.Value2, m.Summary.Value5};
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(got[i], 30.0 + i) << i;
    EXPECT_DOUBLE_EQ(m.Summary.Value6, 6.0) << "F031 leaves the F040 values";

    std::string q(ACCT_Q050_LENGTH, ' ');
    q[0] = 'O';
    q[1] = 'Y';
    Put<std::int32_t>(q, 2, 20240603);
    PutText(q, 6, "K0001");
    PutText(q, 11, "00000012");
    PutText(q, 19, " TXO18000F");
    q[29] = 'S';
    Put(q, 30, 1.5);
    Put<std::int32_t>(q, 38, 4);
    Put(q, 42, 2.5);
    Put(q, 50, 120.0);
    Put(q, 58, 99.9);
    Put(q, 66, 5.5);
    Put(q, 74, 6.5);
    // The second leg repeats the first leg's layout 80 bytes further on: the date at 2 and 82, the
    // quantity at 38 and 118, the price at 50 and 130. The doubles at 110, 122 and 146 are left as
    // blanks, so the fields read from them hold no useful number and are not checked.
    Put<std::int32_t>(q, 82, 20240604);
    PutText(q, 86, "K0002");
    PutText(q, 91, "00000013");
    PutText(q, 99, "TXO18200F ");
    q[109] = 'X';
    Put<std::int32_t>(q, 118, 7);
    Put(q, 130, 95.0);
    Put(q, 138, -3.9);
    Put(q, 154, 8.5);
    ASSERT_EQ(m.LoadOIRecords(OI_DETAIL, q.data(), 1, ACCT_Q050_LENGTH), 1);
    ASSERT_EQ(m.GetOIDetail().size(), 1u);
    const FXOPTOIPair& p = *m.GetOIDetail()[0];
    const FXOPTOIData& a = *p.First;
    EXPECT_EQ(a.Market, 3);
    EXPECT_EQ(a.LegKind, 4);
    EXPECT_EQ(a.Date1, CReportRecordModel::MakeTime(20240603, 0));
    EXPECT_EQ(a.AuthNo, "K0001");
    EXPECT_EQ(a.MatchNo, 12);
    EXPECT_EQ(a.Symbol, "TXO18000F");
    EXPECT_EQ(a.Side, 'S');
    EXPECT_DOUBLE_EQ(a.Value2, 1.5);
    EXPECT_EQ(a.Qty2, 4);
    EXPECT_DOUBLE_EQ(a.Value3, 2.5);
    EXPECT_DOUBLE_EQ(a.Price, 120.0);
    EXPECT_EQ(a.Value4, 99);
    EXPECT_DOUBLE_EQ(a.Value5, 5.5);
    EXPECT_DOUBLE_EQ(a.Value6, 6.5);
    ASSERT_TRUE(p.Second);
    const FXOPTOIData& b = *p.Second;
    EXPECT_EQ(b.Market, 3);
    EXPECT_EQ(b.Date1, CReportRecordModel::MakeTime(20240604, 0));
    EXPECT_EQ(b.AuthNo, "K0002");
    EXPECT_EQ(b.MatchNo, 13);
    EXPECT_EQ(b.Symbol, "TXO18200F");
    // The record has 'X' here, which is neither 'B' nor 'S', and it is reported as 'N'.
    EXPECT_EQ(b.Side, 'N');
    EXPECT_EQ(b.Qty2, 7);
    EXPECT_DOUBLE_EQ(b.Price, 95.0);
    // -3.9 becomes -3 and the first leg's 99.9 becomes 99: the fraction is cut off on both sides
    // of zero, with no rounding.
    EXPECT_EQ(b.Value4, -3);
    EXPECT_DOUBLE_EQ(b.Value6, 8.5);
    EXPECT_EQ(m.LoadOIRecords(OI_DETAIL, nullptr, 0, ACCT_Q050_LENGTH), 0);
    EXPECT_TRUE(m.GetOIDetail().empty());
}

TEST(AcctFormat, SummaryTypesFontSetAndPricesWithoutSymbol) {
    EXPECT_EQ(GetSummaryType("F022"), SUMMARY_F022);
    EXPECT_EQ(GetSummaryType("Q011"), SUMMARY_Q011);
    // "F023" is a known query but its answer is a list of details, so it has no summary type.
    // Codes are compared with their case, and null is accepted and gives SUMMARY_NONE.
    EXPECT_EQ(GetSummaryType("F023"), SUMMARY_NONE);
    EXPECT_EQ(GetSummaryType("f022"), SUMMARY_NONE);
    EXPECT_EQ(GetSummaryType(nullptr), SUMMARY_NONE);
    EXPECT_EQ(FormatPrice(12.5, nullptr, "%.2f"), "12.50");
    EXPECT_EQ(FormatPrice(1.5, nullptr, "%.3f"), "1.500");
    EXPECT_DOUBLE_EQ(RoundPriceUnits(nullptr, 12.345), 12.345);
    // Without a symbol there is no divisor to apply, so the units come back unchanged: 1235 and
    // not 12.35. In the same way rounding keeps 12.345, and the limit checks answer false.
    EXPECT_DOUBLE_EQ(UnitsToPrice(nullptr, 1235), 1235);
    EXPECT_FALSE(IsAtLimitUp(nullptr));
    EXPECT_FALSE(IsPriceAtLimitDown(nullptr, 10));
    EXPECT_EQ(GetLastPriceText(nullptr).Value, QuoteValueText::kMissing);

    const CString faces[4] = {"A", "B", "C", "D"};
    const int sizes[4] = {12, 13, 14, 15};
    CReportFontSet a(faces, sizes), b;
    // The setters hand back the value they replace, here the old face "B" and below the old size
    // 15. For a slot that does not exist nothing is stored and the answer is 0.
    EXPECT_EQ(a.SetFace(1, "E"), "B");
    EXPECT_EQ(a.SetSize(3, 16), 15);
    b = a;
    EXPECT_EQ(b.GetFace(1), "E");
    EXPECT_EQ(b.GetSize(3), 16);
    CReportFontSet c;
    c.Swap(b);
    EXPECT_EQ(c.GetFace(0), "A");
    EXPECT_EQ(a.SetSize(7, 1), 0) << "no slot 7";
}

TEST(AcctRecordModel, SharedOperations) {
    // The divisor turns whole price units into a price and depends on the market: 58000 in market
    // 0 is 580.0, and 125500 in market 6 would be 125.5. In market 4 the units already are the
    // price.
    EXPECT_EQ(CReportRecordModel::GetPriceDivisor(0), 100);
    EXPECT_EQ(CReportRecordModel::GetPriceDivisor(5), 100);
    EXPECT_EQ(CReportRecordModel::GetPriceDivisor(6), 1000);
    EXPECT_EQ(CReportRecordModel::GetPriceDivisor(4), 1);
    // The suffix decides the market, and a symbol without one counts as market 0.
    EXPECT_EQ(CReportRecordModel::GetMarketOfSymbol("2330.TW"), 0);
    EXPECT_EQ(CReportRecordModel::GetMarketOfSymbol("6488.TE"), 5);
    EXPECT_EQ(CReportRecordModel::GetMarketOfSymbol("0700.HK"), 4);
    EXPECT_EQ(CReportRecordModel::GetMarketOfSymbol("2330"), 0);
    EXPECT_EQ(CReportRecordModel::GetLotSize(1, 0, "TXFF4"), 1);
    EXPECT_EQ(CReportRecordModel::GetLotSize(0, 1, "2330"), 1);
    // 0 is the answer for a date that cannot be turned into a time, be it an empty one or one from
    // 1899. Callers can therefore use 0 as "no time", as long as they do not take it for a real
    // moment.
    EXPECT_EQ(CReportRecordModel::MakeTime(0, 0), 0);
    EXPECT_EQ(CReportRecordModel::MakeTime(18991231, 120000), 0);
    EXPECT_NE(CReportRecordModel::MakeTime(20240605, 0), 0);
    CReportRecordModel m;
    MsgContinueMark mark;
    mark.Values[0] = 20240605;
    mark.Values[1] = 12;
    mark.Values[2] = 2;
    // Marks are kept separately by the second argument. After this call the mark of 0 must still
    // be empty, and the reset of 1 below must clear its date as well as its sequence number.
    m.SetMark(mark, 1);
    MsgContinueMark out;
    m.GetMark(1, out);
    EXPECT_EQ(out.Values[1], 12);
    m.GetMark(0, out);
    EXPECT_EQ(out.Values[1], 0);
    m.ResetMark(1);
    m.GetMark(1, out);
    EXPECT_EQ(out.Values[0], 0);
}

} // namespace

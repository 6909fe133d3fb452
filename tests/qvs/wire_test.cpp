// The session protocol's frames: a message comes back as it went, and every
// malformed payload is refused with a reason.
#include "qvs/wire.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using qvs::wire::Message;
using qvs::wire::Type;

std::string Payload(const std::string& frame) { return frame.substr(qvs::wire::kHeaderSize); }

TEST(QvsWire, MessageComesBackAsItWent) {
    Message m(Type::LoginResult, 0x01020304);
    m.AddInt("code", 0);
    m.Add("li.28.TSE", "12");
    m.Add("bytes", std::string("a\0b\x1f\xff", 5));
    m.Add("empty", "");
    std::string frame = qvs::wire::Encode(m);
    // header: the payload's length, little-endian
    ASSERT_EQ(frame.size(), 4u + 1 + 4 + 2 + (1 + 4 + 4 + 1) + (1 + 9 + 4 + 2) + (1 + 5 + 4 + 5) + (1 + 5 + 4 + 0));
    EXPECT_EQ(static_cast<unsigned char>(frame[0]), frame.size() - 4);
    EXPECT_EQ(qvs::wire::FrameSize(frame, nullptr), static_cast<long long>(frame.size()));
    EXPECT_EQ(qvs::wire::FrameSize(frame.substr(0, frame.size() - 1), nullptr), 0);
    std::string error;
    auto back = qvs::wire::DecodePayload(Payload(frame), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->type, Type::LoginResult);
    EXPECT_EQ(back->id, 0x01020304u);
    EXPECT_EQ(back->fields, m.fields);
    EXPECT_EQ(back->Int("code", -1), 0);
    EXPECT_EQ(back->Int("li.28.TSE"), 12);
    EXPECT_EQ(back->Int("bytes", -7), -7) << "not a number";
    EXPECT_FALSE(back->Find("missing"));
}

struct BadCase {
    const char* name;
    std::string payload;
    const char* reason;
};

class QvsWireBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(QvsWireBad, IsRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(qvs::wire::DecodePayload(GetParam().payload, &error));
    EXPECT_EQ(error, GetParam().reason);
}

std::string S(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes)
        s.push_back(static_cast<char>(b));
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Payloads, QvsWireBad,
    ::testing::Values(BadCase{"Empty", "", "message header truncated"},
                      BadCase{"ShortHeader", S({1, 0, 0}), "message header truncated"},
                      BadCase{"UnknownType", S({0, 1, 0, 0, 0, 0, 0}), "unknown message type"},
                      BadCase{"TypeTooHigh", S({12, 1, 0, 0, 0, 0, 0}), "unknown message type"},
                      BadCase{"MissingField", S({7, 1, 0, 0, 0, 1, 0}), "field truncated"},
                      BadCase{"EmptyName", S({7, 1, 0, 0, 0, 1, 0, 0}), "empty field name"},
                      BadCase{"NameCut", S({7, 1, 0, 0, 0, 1, 0, 3, 'a'}), "field truncated"},
                      BadCase{"ValueLengthCut", S({7, 1, 0, 0, 0, 1, 0, 1, 'a', 1, 0}), "field truncated"},
                      BadCase{"ValueCut", S({7, 1, 0, 0, 0, 1, 0, 1, 'a', 3, 0, 0, 0, 'x'}), "field truncated"},
                      BadCase{"ValueTooLong", S({7, 1, 0, 0, 0, 1, 0, 1, 'a', 0, 0, 0, 0x7f}), "field value too long"},
                      BadCase{"TrailingBytes", S({7, 1, 0, 0, 0, 0, 0, 9}), "bytes after the last field"},
                      BadCase{"TooManyFields", S({7, 1, 0, 0, 0, 0xff, 0xff}), "too many fields"}),
    [](const auto& info) { return info.param.name; });

TEST(QvsWire, FrameLongerThanTheLimitIsRefused) {
    std::string error;
    EXPECT_EQ(qvs::wire::FrameSize(S({0, 0, 0x20, 0}), &error), -1);
    EXPECT_EQ(error, "frame too long");
    EXPECT_EQ(qvs::wire::FrameSize(S({0, 0, 0x10, 0}), nullptr), 0) << "exactly the limit waits for its bytes";
}

TEST(QvsWire, OversizedMessagesAreNotEncoded) {
    Message m(Type::Data, 1);
    m.Add("big", std::string(qvs::wire::kMaxValue + 1, 'x'));
    EXPECT_TRUE(qvs::wire::Encode(m).empty());
    Message n(Type::Data, 1);
    n.Add(std::string(256, 'k'), "v");
    EXPECT_TRUE(qvs::wire::Encode(n).empty());
}

TEST(QvsWire, UnitsSplitAndJoin) {
    const std::vector<std::string> parts{"0", "", "TSE", "a b"};
    std::string joined = qvs::wire::JoinUnits(parts);
    EXPECT_EQ(joined, std::string("0\x1f\x1fTSE\x1f" "a b"));
    EXPECT_EQ(qvs::wire::SplitUnits(joined), parts);
    EXPECT_EQ(qvs::wire::SplitUnits(""), std::vector<std::string>{""});
}

} // namespace

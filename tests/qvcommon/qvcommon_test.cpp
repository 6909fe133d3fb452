/*
 * Checks the common layer's last error and its message boxes. An error is set as a code with
 * optional texts and read back as a code, a text or a cut copy in the caller's buffer. A message
 * box goes to the installed responder; without one the default button answers and the text is
 * logged. The fixture clears the responder and the error code around the tests, while the tests
 * that depend on the string edition select it themselves.
 */
#include "qvcommon/qvcommon.h"

#include "qvlog/qvlog.h"
#include "qvlog/qvlogfile.h"
#include "resources/strings.h"
#include "test_home.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Removes any responder and caption left by a test.
class QvCommonTest : public ::testing::Test {
protected:
    void SetUp() override { qvResetErrCode(); }
    // Responders here capture locals of the test body by reference, so none may stay installed
    // once the body has returned.
    void TearDown() override {
        qvSetMessageResponder(nullptr);
        qvResetErrCode();
    }
};

// The main thread sets 35997 first, yet the second thread must start from 0, and its own 35998
// must not replace the main thread's code.
TEST_F(QvCommonTest, ErrorCodeBelongsToItsThread) {
    _qvSetErrCode(35997, 0, 0);
    int seenByOther = -1;
    std::string otherText;
    std::thread t([&] {
        seenByOther = qvGetErrCode();
        _qvSetErrCode(35998);
        otherText = qvGetErrText();
    });
    // The thread writes the two locals, so they may be read only after the join.
    t.join();
    EXPECT_EQ(seenByOther, 0);
    EXPECT_EQ(otherText, "Error 35998");
    EXPECT_EQ(qvGetErrCode(), 35997);
    EXPECT_EQ(qvGetErrText(), "Error 35997");
    qvResetErrCode();
    EXPECT_EQ(qvGetErrCode(), 0);
    EXPECT_EQ(qvGetErrText(), "");
}

TEST_F(QvCommonTest, ErrorTextIsTheStringOfTheCodeWithItsTexts) {
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    _qvSetErrCode(36075, "big5", "unused");
    EXPECT_EQ(qvGetErrText(), "<?xml version='1.0' encoding='big5' ?>\n");
    // Without a text the placeholder is filled with nothing; the text "big5" of the call before
    // must not linger.
    _qvSetErrCode(36075);
    EXPECT_EQ(qvGetErrText(), "<?xml version='1.0' encoding='' ?>\n");
    qvSetErrText(2, "disk full");
    EXPECT_EQ(qvGetErrCode(), 2);
    EXPECT_EQ(qvGetErrText(), "disk full");
}

TEST_F(QvCommonTest, ErrStringIsCutOnACharacterBoundary) {
    qvSetErrText(7, "\xE5\x9C\x8B\xE5\x9C\x8B");   // two three-byte characters
    struct Case {
        int size;
        std::string want;
    };
    // The size counts the closing zero byte. Size 3 leaves two bytes, too few for a three-byte
    // character; size 6 leaves five, enough for one; only size 7 holds both characters and the
    // zero.
    const Case cases[] = {{1, ""}, {3, ""}, {4, "\xE5\x9C\x8B"}, {6, "\xE5\x9C\x8B"}, {7, "\xE5\x9C\x8B\xE5\x9C\x8B"}, {256, "\xE5\x9C\x8B\xE5\x9C\x8B"}};
    for (const Case& c : cases) {
        // The buffer is filled with 'x' so that a missing zero byte shows up as a wrong text.
        std::vector<char> buf(static_cast<size_t>(c.size), 'x');
        EXPECT_EQ(qvGetErrString(buf.data(), c.size), 7);
        EXPECT_EQ(std::string(buf.data()), c.want) << c.size;
    }
    EXPECT_EQ(qvGetErrString(nullptr, 0), 7);
}

TEST_F(QvCommonTest, ResponderReadsTheBoxAndAnswers) {
    std::vector<QvMessageBox> seen;
    qvSetCaption("Sorvik");
    qvSetMessageResponder([&](const QvMessageBox& box) {
        seen.push_back(box);
        return IDYES;
    });
    HWND owner = reinterpret_cast<HWND>(0x1234);
    EXPECT_EQ(qvShowMessageStr(owner, "Save?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), IDYES);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].owner, owner);
    EXPECT_EQ(seen[0].caption, "Sorvik");
    EXPECT_EQ(seen[0].text, "Save?");
    EXPECT_EQ(seen[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    // The box carries the answer its default button stands for: the second button of a Yes/No box
    // is No.
    EXPECT_EQ(seen[0].defaultAnswer, IDNO);
    // IDYES is no button of an OK/Cancel box: the default answer is taken.
    EXPECT_EQ(qvShowMessageStr(nullptr, "Go on?", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
    // TearDown does not touch the caption, so the test clears it here.
    qvSetCaption(nullptr);
}

TEST_F(QvCommonTest, MessageByIdIsFormattedWithItsArguments) {
    sorvik::res::SelectEdition(sorvik::res::Edition::Simplified);
    std::string text;
    qvSetMessageResponder([&](const QvMessageBox& box) {
        text = box.text;
        return IDOK;
    });
    EXPECT_EQ(qvShowMessage(nullptr, 36075, MB_OK, "gb2312"), IDOK);
    EXPECT_EQ(text, "<?xml version='1.0' encoding='gb2312' ?>\n");
    EXPECT_EQ(qvShowMessage(nullptr, 60108), IDOK);
    EXPECT_EQ(text, "CN");
    // An id without a string still gives a readable text, made of "Message" and the number.
    EXPECT_EQ(qvShowMessage(nullptr, 59999, MB_OK), IDOK);
    EXPECT_EQ(text, "Message 59999");
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
}

TEST_F(QvCommonTest, ErrMessageShowsTheLastErrorWithTheStopIcon) {
    QvMessageBox seen;
    qvSetMessageResponder([&](const QvMessageBox& box) {
        seen = box;
        return IDOK;
    });
    _qvSetErrCode(35997, 0, 0);
    qvShowErrMessage();
    EXPECT_EQ(seen.text, "Error 35997");
    // The mask leaves only the icon bits, so the button kind does not matter to the comparison. A
    // type passed by the caller replaces the default stop icon.
    EXPECT_EQ(seen.type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
    qvShowErrMessage(nullptr, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(seen.type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
}

TEST_F(QvCommonTest, WithoutResponderTheDefaultButtonIsPressed) {
    struct Case {
        UINT type;
        int want;
    };
    // The table is run through both qvDefaultAnswer and a real box call, so the two cannot drift
    // apart. MB_OKCANCEL with MB_DEFBUTTON2, for example, must give IDCANCEL from both.
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON3, IDYES},   // no third button: the first
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE},
        {9, IDOK},                           // unknown kind: an OK box
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qvDefaultAnswer(c.type), c.want) << c.type;
        EXPECT_EQ(qvShowMessageStr(nullptr, "question", c.type), c.want) << c.type;
    }
}

TEST_F(QvCommonTest, WithoutResponderTheTextGoesToTheLog) {
    sorvik::test::TempHome home;
    std::string folder = QVLogDefaultFolder();
    ASSERT_TRUE(QVLogInit(folder.c_str(), 15, 255, TRUE, FALSE, 0));
    CQVLog program;
    ASSERT_TRUE(program.storage(folder.c_str(), "QV", "Qv", TRUE, FALSE));
    testing::internal::CaptureStderr();
    EXPECT_EQ(qvShowMessageStr(nullptr, "The file was not written", MB_OK), IDOK);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("The file was not written"), std::string::npos);
    std::string text, error;
    // The file is read before QVLogFini, so the entry must be readable while the log is still
    // open. The 1 in "answered 1" is IDOK.
    ASSERT_TRUE(qvlog::ReadAllText(program.GetFilePath(), text, &error)) << error;
    QVLogFini();
    EXPECT_NE(text.find("qvCommon\t"), std::string::npos) << text;
    EXPECT_NE(text.find("The file was not written (answered 1)"), std::string::npos) << text;
}

TEST_F(QvCommonTest, SettingAResponderGivesBackThePreviousOne) {
    qvSetMessageResponder([](const QvMessageBox&) { return IDNO; });
    // The setter hands back the old responder as a callable object: it can be called directly, and
    // installing it again brings its answers back.
    QvMessageResponder previous = qvSetMessageResponder([](const QvMessageBox&) { return IDYES; });
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous(QvMessageBox{}), IDNO);
    EXPECT_EQ(qvShowMessageStr(nullptr, "?", MB_YESNO), IDYES);
    qvSetMessageResponder(previous);
    EXPECT_EQ(qvShowMessageStr(nullptr, "?", MB_YESNO), IDNO);
}

TEST_F(QvCommonTest, TraditionChineseFollowsTheEdition) {
    sorvik::res::SelectEdition(sorvik::res::Edition::Simplified);
    EXPECT_FALSE(IsTraditionChinese());
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    EXPECT_TRUE(IsTraditionChinese());
}

} // namespace

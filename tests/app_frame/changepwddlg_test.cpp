// The password change dialog: what it refuses before any request, that a
// refused or failed change keeps it open, the rows it shows in both forms,
// and its picture.
#include "frame_fixture.h"

#include "trade/connection/changepwddlg.h"
#include "app/managers/qvcmgr.h"
#include "win32/wndtest.h"

#include <functional>
#include <string>

namespace frametest {
namespace {

struct PlainCase {
    const char* text;
    bool plain;
};

TEST(ChangePwdDlg, PlainPasswordText) {
    // Only ASCII letters and digits appear in the accepted texts. A space, a tab, a comma, a full
    // stop or a double-byte character makes the whole text fail, wherever it stands.
    const PlainCase cases[] = {{"abc123", true}, {"ABC", true}, {"ab c", false}, {"ab,c", false},
                               {"a.b", false},    {"密碼1", false}, {"a\tb", false}};
    for (const PlainCase& c : cases) EXPECT_EQ(CChangePwdDlg::IsPlainPasswordText(c.text) != FALSE, c.plain) << c.text;
}

class ChangePwdTest : public FrameTest {
protected:
    // Runs the dialog: types the three boxes, presses OK, records the
    // message shown and whether the dialog was still open, then cancels.
    struct Outcome {
        std::string message;
        bool stayedOpen = false;
        bool oldBoxFocused = false;
        INT_PTR result = 0;
    };
    // The responder is called while DoModal is still running, so the locals it captures by
    // reference outlive every use. `look` runs before the boxes are typed and sees the dialog as
    // it opened. Clearing `asked` first makes its front entry the first message of this run.
    Outcome Run(CChangePwdDlg& dlg, const char* oldPwd, const char* newPwd, const char* confirm,
                const std::function<void(HWND)>& look = nullptr) {
        Outcome out;
        asked.clear();
        sorvik::test::ScopedResponder<win32ui::DialogResponder> answer(
            win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
                if (look) look(e.hDlg);
                ::SetDlgItemText(e.hDlg, 6511, oldPwd);
                ::SetDlgItemText(e.hDlg, 6512, newPwd);
                ::SetDlgItemText(e.hDlg, 6513, confirm);
                win32ui::ClickDlgItem(e.hDlg, IDOK);
                out.stayedOpen = ::IsWindow(e.hDlg) && ::IsWindowVisible(e.hDlg);
                // Without this click a dialog that refused OK would keep DoModal from returning.
                // It also means that a result of IDCANCEL goes with a dialog that stayed open.
                if (out.stayedOpen) win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
            });
        out.result = dlg.DoModal();
        if (!asked.empty()) out.message = asked.front().text;
        return out;
    }
    std::string Text(UINT id) { return CStrUtil::LoadResourceString(id).GetString(); }
};

struct RefusalCase {
    const char* name;
    const char* oldPwd;
    const char* newPwd;
    const char* confirm;
    UINT message;   // 0: the label's "empty" message
};

// The dialog is given "secret" as the current password. Two blanks count as an empty old password,
// while " secret " gets past the old-password check and on to the comparison of the new texts, so
// blanks around the old password don't matter. The last three rows repeat the same text in both
// new boxes, which leaves only the character rule to refuse them.
const RefusalCase kRefusals[] = {
    {"old_empty", "  ", "abc123", "abc123", 0},
    {"old_wrong", "secret9", "abc123", "abc123", 60109},
    {"confirmation_differs", " secret ", "abc123", "abc124", 37072},
    {"space_in_new", "secret", "ab c12", "ab c12", 51291},
    {"comma_in_new", "secret", "ab,c12", "ab,c12", 51291},
    {"double_byte_in_new", "secret", "密碼12", "密碼12", 51291},
};

class ChangePwdRefusal : public ChangePwdTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ChangePwdRefusal, RefusedBeforeAnyRequestAndStaysOpen) {
    // The state must be connected here, or the refusal could come from the connection check, which
    // has its own message (37198).
    ASSERT_EQ(SetPrimaryConnState(1), 1);
    CChangePwdDlg dlg(frame);
    dlg.SetCurrentPassword("secret");
    const Outcome out = Run(dlg, GetParam().oldPwd, GetParam().newPwd, GetParam().confirm);
    // A row with message 0 expects the label of the old password box followed by string 37220,
    // joined without a space.
    const std::string expected = GetParam().message ? Text(GetParam().message) : "舊密碼" + Text(37220);
    EXPECT_EQ(out.message, expected);
    EXPECT_TRUE(out.stayedOpen);
    EXPECT_EQ(out.result, IDCANCEL);
    // The state is set by a plain function call and not held in the fixture, so it is put back for
    // the tests that follow.
    SetPrimaryConnState(0);
}

// The row names become part of the test names, so each must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(ChangePwdDlg, ChangePwdRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChangePwdTest, NothingIsSentWhileDisconnected) {
    SetPrimaryConnState(0);
    CChangePwdDlg dlg(frame);
    dlg.SetCurrentPassword("secret");
    // These texts break none of the rules in kRefusals, so the missing connection is what remains
    // to refuse them.
    const Outcome out = Run(dlg, "secret", "abc123", "abc123");
    EXPECT_EQ(out.message, Text(37198));
    EXPECT_TRUE(out.stayedOpen);
}

TEST_F(ChangePwdTest, AFailedChangeShowsTheServicesTextAndStaysOpen) {
    // Connected as far as the frame knows, but no session answers: the
    // request fails and the dialog keeps the typed texts.
    ASSERT_EQ(SetPrimaryConnState(1), 1);
    CChangePwdDlg dlg(frame);
    dlg.SetCurrentPassword("secret");
    const Outcome out = Run(dlg, "secret", "abc123", "abc123");
    // The wording of the failure is left open. It must only be non-empty and differ from string
    // 37197.
    EXPECT_FALSE(out.message.empty());
    EXPECT_NE(out.message, Text(37197));
    EXPECT_TRUE(out.stayedOpen);
    EXPECT_EQ(out.result, IDCANCEL);
    SetPrimaryConnState(0);
}

TEST_F(ChangePwdTest, NoticeFormShowsTheRedLineAboveThePasswordRows) {
    struct Shown {
        bool notice = false, rule = false, accounts = false;
        int noticeBottom = 0, oldTop = 0, okTop = 0, confirmBottom = 0;
    };
    auto look = [](HWND h, Shown& s) {
        auto rect = [h](int id) {
            // The rectangles are in screen coordinates, so positions compare correctly between
            // controls of one dialog wherever it opens.
            RECT rc{};
            ::GetWindowRect(::GetDlgItem(h, id), &rc);
            return rc;
        };
        s.notice = ::IsWindowVisible(::GetDlgItem(h, 6964));
        s.rule = ::IsWindowVisible(::GetDlgItem(h, 6527));
        s.accounts = ::IsWindowVisible(::GetDlgItem(h, 670));
        s.noticeBottom = rect(6964).bottom;
        s.oldTop = rect(6511).top;
        s.okTop = rect(IDOK).top;
        s.confirmBottom = rect(6513).bottom;
    };
    for (bool notice : {false, true}) {
        Shown s;
        CChangePwdDlg dlg(frame);
        dlg.SetNoticeForm(notice);
        const std::string png = std::string(::testing::TempDir()) + (notice ? "changepwd_notice.png" : "changepwd.png");
        // The returned outcome is dropped. What counts is recorded by the callback, before Run
        // types anything or presses OK.
        Run(dlg, "", "", "", [&](HWND h) {
            look(h, s);
            win32ui::RenderWindowToPng(h, png.c_str());
        });
        EXPECT_EQ(s.notice, notice);
        EXPECT_FALSE(s.rule);       // the login password has no length rule
        EXPECT_FALSE(s.accounts);   // nor accounts
        if (notice) EXPECT_GT(s.oldTop, s.noticeBottom);
        EXPECT_GT(s.okTop, s.confirmBottom);
        std::printf("picture: %s\n", png.c_str());
    }
}

} // namespace
} // namespace frametest

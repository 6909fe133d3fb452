// The advance/decline mode tool strip: the ten views of its list with the
// record's view selected, a picked view and another display type stored in
// the strip's copy with one notice each, the same type or no choice stored
// as nothing.
#include "pages/modes/modetoolstrips.h"

#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "resources/ui.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

class CNoticeCounter : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MODETOOL_CHANGED) ++notices;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int notices = 0;
};

class AdvModeTool : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "strip host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 60),
                                    nullptr, 0));
        strip.reset(dynamic_cast<CAdvModeToolDlg*>(GetModeToolClass(3)->CreateObject()));
        ASSERT_TRUE(strip && strip->CreateDlg(&parent));
    }
    void TearDown() override {
        xtpkit::SetPopupBarResponder(nullptr);
        strip.reset();
        parent.DestroyWindow();
    }
    HWND List() const { return ::GetDlgItem(strip->m_hWnd, CAdvModeToolDlg::kViewList); }
    int SelectedData() const {
        const auto at = ::SendMessage(List(), CB_GETCURSEL, 0, 0);
        return static_cast<int>(::SendMessage(List(), CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
    }
    CAdvModeData* Copy() const { return dynamic_cast<CAdvModeData*>(strip->GetModeData()); }

    CNoticeCounter parent;
    std::unique_ptr<CAdvModeToolDlg> strip;
};

TEST_F(AdvModeTool, ListShowsTheRecordsViewOrTheFirst) {
    ASSERT_EQ(::SendMessage(List(), CB_GETCOUNT, 0, 0), CAdvModeToolDlg::kViewCount);
    CString text, expected;
    expected.LoadString(CAdvModeToolDlg::kViewTextFirst + 9);
    ::SendMessage(List(), CB_GETLBTEXT, 9, reinterpret_cast<LPARAM>(text.GetBuffer(64)));
    text.ReleaseBuffer();
    EXPECT_EQ(text, expected);
    EXPECT_FALSE(text.IsEmpty());
    struct Case {
        int advId;
        int selected;
    };
    for (const Case& c : {Case{4, 4}, Case{10, 10}, Case{11, 1}, Case{1, 1}}) {
        CAdvModeData record;
        record.SetAdvID(c.advId);
        strip->SetModeData(&record);
        EXPECT_EQ(SelectedData(), c.selected) << c.advId;
        EXPECT_EQ(Copy()->GetAdvID(), c.advId) << "kept until the user picks a view";
    }
    EXPECT_EQ(parent.notices, 0);
}

TEST_F(AdvModeTool, PickedViewIsStoredAndTold) {
    ::SendMessage(List(), CB_SETCURSEL, 6, 0);
    strip->SendMessage(WM_COMMAND, MAKEWPARAM(CAdvModeToolDlg::kViewList, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(List()));
    EXPECT_EQ(Copy()->GetAdvID(), 7);
    EXPECT_EQ(parent.notices, 1);
}

TEST_F(AdvModeTool, TypeMenuChecksTheTypeAndStoresAnother) {
    struct Case {
        int type;
        int chosen;
        int checkedItem;  // 0: none checked
        int stored;
        int notices;
    };
    const Case cases[] = {
        {2, 1, 2, 1, 1},  // another type
        {2, 2, 2, 2, 0},  // the same type
        {1, 0, 1, 1, 0},  // nothing chosen
        {5, 2, 0, 2, 1},  // an unknown type checks nothing
    };
    for (const Case& c : cases) {
        CAdvModeData record;
        record.SetType(c.type);
        strip->SetModeData(&record);
        // A fresh menu for each case: the check marks stay from the last show.
        strip->InitControls();
        parent.notices = 0;
        int checked = 0;
        xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
            for (int i = 0; i < popup->GetControlCount(); ++i)
                if (popup->GetControl(i)->GetChecked()) checked = popup->GetControl(i)->GetID();
            return c.chosen;
        });
        strip->SendMessage(WM_COMMAND, MAKEWPARAM(CAdvModeToolDlg::kTypeButton, BN_CLICKED), 0);
        EXPECT_EQ(checked, c.checkedItem) << c.type << "/" << c.chosen;
        EXPECT_EQ(Copy()->GetType(), c.stored) << c.type << "/" << c.chosen;
        EXPECT_EQ(parent.notices, c.notices) << c.type << "/" << c.chosen;
    }
}

TEST_F(AdvModeTool, TypeButtonTakesTheStripsHeight) {
    strip->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 22));
    CRect r;
    strip->GetDlgItem(CAdvModeToolDlg::kTypeButton)->GetWindowRect(&r);
    strip->ScreenToClient(&r);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.bottom, 22);
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        std::filesystem::create_directories(dir);
        parent.ShowWindow(SW_SHOWNA);
        strip->ShowWindow(SW_SHOWNA);
        strip->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(strip->m_hWnd, (std::string(dir) + "/mode-strip-Adv.png").c_str()));
    }
}

} // namespace

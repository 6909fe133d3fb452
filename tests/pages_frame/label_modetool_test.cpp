// The label-only mode tool strips: each is the strip of its mode, shows the
// mode's name, copies a record of its mode's class and ignores any other.
#include "pages/modetoolstrips.h"

#include "pages/advmodedata.h"
#include "pages/modeclasstable.h"
#include "resources/ui.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct StripCase {
    const char* name;
    int mode;
    UINT nameString;
};

class LabelModeTool : public ::testing::TestWithParam<StripCase> {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "strip host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 60),
                                    nullptr, 0));
    }
    void TearDown() override { parent.DestroyWindow(); }
    CWnd parent;
};

TEST_P(LabelModeTool, ShowsTheModesNameAndCopiesOnlyItsOwnRecord) {
    const StripCase& c = GetParam();
    CRuntimeClass* cls = GetModeToolClass(c.mode);
    ASSERT_NE(cls, nullptr);
    std::unique_ptr<CBaseModeToolDlg> strip(dynamic_cast<CBaseModeToolDlg*>(cls->CreateObject()));
    ASSERT_TRUE(strip);
    ASSERT_TRUE(strip->CreateDlg(&parent));
    CString label, expected;
    strip->GetDlgItem(CLabelModeToolDlg::kLabel)->GetWindowText(label);
    expected.LoadString(c.nameString);
    EXPECT_EQ(label, expected);

    // A record of the mode's class is copied, another class is ignored.
    std::unique_ptr<CModeData> own(CModeClassTable::CreateModeData(c.mode));
    ASSERT_TRUE(own);
    own->SetFontSize(18);
    strip->SetModeData(own.get());
    ASSERT_NE(strip->GetModeData(), own.get());
    EXPECT_EQ(strip->GetModeData()->GetFontSize(), 18);
    EXPECT_EQ(strip->GetModeData()->GetRuntimeClass(), own->GetRuntimeClass());
    CAdvModeData other;
    other.SetFontSize(12);
    strip->SetModeData(&other);
    EXPECT_EQ(strip->GetModeData()->GetFontSize(), 18);
}

INSTANTIATE_TEST_SUITE_P(Modes, LabelModeTool,
                         ::testing::Values(StripCase{"IndexBoard", 2, 36003}, StripCase{"Signal", 8, 36009},
                                           StripCase{"Sector", 9, 36010}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

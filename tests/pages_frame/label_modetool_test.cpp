// The label-only mode tool strips: each is the strip of its mode, shows the
// mode's name, copies a record of its mode's class and ignores any other.
// The quote list and multi-chart strips: controls stretched to the strip's
// height, messages that change nothing, the multi-chart drop-down's menu.
#include "pages/modes/modetoolstrips.h"

#include "pages/modes/advmodedata.h"
#include "pages/modes/modeclasstable.h"
#include "panes/bidask/bidaskmodedata.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "resources/ui.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>
#include <string>

namespace {

// A nameString of 0 means that the label only has to be non-empty. With labelled false the label
// control must not exist at all. A null record lets the mode table create the record.
struct StripCase {
    const char* name;
    int mode;
    UINT nameString;
    bool labelled = true;
    // The record class when the mode table does not make the mode's record.
    CRuntimeClass* record = nullptr;
};

// Only the parent lives in the fixture. The strip is a local of the test body, so it is deleted
// before TearDown destroys the parent window.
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
    // The object is made from the runtime class alone. The cast gives null if that class is not a
    // CBaseModeToolDlg, which the next assertion catches.
    std::unique_ptr<CBaseModeToolDlg> strip(dynamic_cast<CBaseModeToolDlg*>(cls->CreateObject()));
    ASSERT_TRUE(strip);
    ASSERT_TRUE(strip->CreateDlg(&parent));
    CString label, expected;
    // Read before any record is handed over, so the text has to come from creating the strip.
    if (c.labelled) strip->GetDlgItem(CLabelModeToolDlg::kLabel)->GetWindowText(label);
    if (!c.labelled) {
        EXPECT_EQ(strip->GetDlgItem(CLabelModeToolDlg::kLabel), nullptr);
    } else if (c.nameString) {
        expected.LoadString(c.nameString);
        EXPECT_EQ(label, expected);
    } else {
        EXPECT_FALSE(label.IsEmpty());
    }

    // A record of the mode's class is copied, another class is ignored.
    std::unique_ptr<CModeData> own(c.record ? static_cast<CModeData*>(c.record->CreateObject())
                                            : CModeClassTable::CreateModeData(c.mode));
    ASSERT_TRUE(own);
    // A marker value, used below to recognise this record's content in the strip.
    own->SetFontSize(18);
    strip->SetModeData(own.get());
    // A different address with the same font size shows that the strip holds its own copy. The
    // equal runtime class shows that the copy has the full record class and not just a base of it.
    ASSERT_NE(strip->GetModeData(), own.get());
    EXPECT_EQ(strip->GetModeData()->GetFontSize(), 18);
    EXPECT_EQ(strip->GetModeData()->GetRuntimeClass(), own->GetRuntimeClass());
    // The size 12 differs from 18, so a wrongly accepted record would show. This relies on
    // CAdvModeData not being the record class of a listed mode.
    CAdvModeData other;
    other.SetFontSize(12);
    strip->SetModeData(&other);
    EXPECT_EQ(strip->GetModeData()->GetFontSize(), 18);

    // Printed into a DC the strip shows its controls on its background.
    strip->MoveWindow(0, 0, 300, 24, TRUE);
    CClientDC screen(&parent);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    // Made from the screen DC and not from mem: a new memory DC holds a monochrome bitmap, and a
    // bitmap compatible with it would have no colours to compare.
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 300, 24));
    CBitmap* old = mem.SelectObject(&bitmap);
    // Fills the bitmap with a key colour first, so that pixels the strip leaves untouched can be
    // told from those it paints.
    mem.FillSolidRect(0, 0, 300, 24, RGB(1, 2, 3));
    strip->PrintToDC(&mem, 1);
    int background = 0, drawn = 0;
    // Sorts each pixel into one of three groups: the strip's background colour, the untouched key
    // colour, which is not counted, and everything else, which must come from the controls.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 300; ++x) {
            const COLORREF p = mem.GetPixel(x, y);
            if (p == strip->GetBackColor()) ++background;
            else if (p != RGB(1, 2, 3)) ++drawn;
        }
    // The bitmap is declared after mem and so is destroyed first. GDI does not delete a bitmap
    // that is still selected into a DC, so the old one goes back in.
    mem.SelectObject(old);
    EXPECT_GT(background, 0) << "the strip's background";
    EXPECT_GT(drawn, 0) << "its controls";
}

// BidAsk is the row that uses both exceptions: it has no label, and it names its record class
// itself.
INSTANTIATE_TEST_SUITE_P(Modes, LabelModeTool,
                         ::testing::Values(StripCase{"IndexBoard", 2, 36003}, StripCase{"Signal", 8, 36009},
                                           StripCase{"Sector", 9, 36010}, StripCase{"QuoteList", 4, 0},
                                           StripCase{"MultiChart", 12, 0}, StripCase{"TimeAndSales", 5, 0},
                                           StripCase{"UserPane", 13, 36014}, StripCase{"FillReport", 14, 36015},
                                           StripCase{"Performance", 16, 36017}, StripCase{"BidAsk", 7, 0, false, RUNTIME_CLASS(CBidAskModeData)}),
                         [](const auto& info) { return std::string(info.param.name); });

// A parent that counts the strip's notices and commands.
class CCountingParent : public CWnd {
public:
    // WM_COMMAND is counted as well, so a strip that passed a button's command up would be
    // noticed. Counting does not alter the handling, as each message still goes on to CWnd.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MODETOOL_CHANGED || message == WM_COMMAND) ++heard;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int heard = 0;
};

// Each id in stretched must exist in the strip, because the test uses the control without checking
// for null. The menus field counts menus opened, not buttons present.
struct ShownCase {
    const char* name;
    int mode;
    std::vector<int> stretched;
    // The drop-downs among 741 to 743 that show a menu.
    int menus;
};

class ShownModeTool : public ::testing::TestWithParam<ShownCase> {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "strip host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 60),
                                    nullptr, 0));
    }
    // The responder refers to locals of the test body, which are gone by now, so it must not stay
    // installed.
    void TearDown() override {
        xtpkit::SetPopupBarResponder(nullptr);
        parent.DestroyWindow();
    }
    CCountingParent parent;
};

TEST_P(ShownModeTool, ControlsTakeTheStripsHeightAndChangeNothing) {
    const ShownCase& c = GetParam();
    std::unique_ptr<CBaseModeToolDlg> strip(dynamic_cast<CBaseModeToolDlg*>(GetModeToolClass(c.mode)->CreateObject()));
    ASSERT_TRUE(strip && strip->CreateDlg(&parent));
    // Sends the size as a message, with width 600 and height 26 packed in lParam. The strip lays
    // out its controls from that, whatever size its window has.
    strip->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 26));
    for (int id : c.stretched) {
        CRect r;
        strip->GetDlgItem(id)->GetWindowRect(&r);
        // GetWindowRect gives screen coordinates. Converted to the strip's own, a control of full
        // height runs from 0 to 26.
        strip->ScreenToClient(&r);
        EXPECT_EQ(r.top, 0) << id;
        EXPECT_EQ(r.bottom, 26) << id;
    }
    int menus = 0;
    bool anyChecked = false;
    // Answers 1 rather than 0, so each menu ends with a choice and not a dismissal. The test can
    // then show that even a choice sends nothing to the parent.
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        ++menus;
        for (int i = 0; i < popup->GetControlCount(); ++i)
            if (popup->GetControl(i) && popup->GetControl(i)->GetChecked()) anyChecked = true;
        return 1;
    });
    const std::unique_ptr<CModeData> before(CModeClassTable::CreateModeData(c.mode));
    // The same four ids are sent to each strip, whether or not it has such a drop-down. Option
    // opens three menus, for 741 to 743, while QuoteList opens none although it has 741 and 742.
    for (int id : {741, 742, 743, 1101}) strip->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    EXPECT_EQ(menus, c.menus) << "each drop-down shows its menu";
    EXPECT_FALSE(anyChecked);
    // The parent is new for each test, so this covers creating and sizing the strip as well as the
    // clicks.
    EXPECT_EQ(parent.heard, 0) << "nothing is told to the parent";
    // The mode's name is part of the file name, so that the parameter rows do not overwrite each
    // other's picture.
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        parent.ShowWindow(SW_SHOWNA);
        strip->MoveWindow(0, 0, 600, 24, TRUE);
        strip->ShowWindow(SW_SHOWNA);
        strip->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(strip->m_hWnd, (std::string(dir) + "/mode-strip-" + c.name + ".png").c_str()));
    }
}

// A stretched button need not open a menu: MultiChart stretches both 741 and 742 but expects one
// menu.
INSTANTIATE_TEST_SUITE_P(Modes, ShownModeTool,
                         ::testing::Values(ShownCase{"QuoteList", 4, {1121, 741, 742, 1101, 1102}, 0},
                                           ShownCase{"MultiChart", 12, {1121, 741, 1122, 1101, 742}, 1},
                                           ShownCase{"TimeAndSales", 5, {1121, 741, 742}, 1},
                                           ShownCase{"Option", 6, {741, 742, 743}, 3},
                                           ShownCase{"News", 11, {741}, 1},
                                           ShownCase{"BidAsk", 7, {741}, 1},
                                           ShownCase{"UserPane", 13, {1121}, 0},
                                           ShownCase{"Performance", 16,
                                                     {1121, 1122, 1123, 1124, 1125, 1126, 1101, 1102, 1103, 1104, 1105,
                                                      1106, 741},
                                                     1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The controls no handler reads are attached to objects of their classes.
TEST(PlainModeToolControls, EachIsAttachedToItsClass) {
    // This test has no fixture, so it prepares the application, the resources and the parent
    // itself.
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "strip host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 60),
                                nullptr, 0));
    struct Case {
        int mode;
        int id;
        CRuntimeClass* cls;
    };
    const Case cases[] = {
        {4, 651, RUNTIME_CLASS(CModeToolLabel)}, {4, 1121, RUNTIME_CLASS(CEdit)},  {4, 742, RUNTIME_CLASS(CXTButton)},
        {4, 1275, RUNTIME_CLASS(CComboBox)},     {12, 1122, RUNTIME_CLASS(CEdit)}, {12, 741, RUNTIME_CLASS(CXTButton)},
        {5, 1121, RUNTIME_CLASS(CEdit)},         {5, 741, RUNTIME_CLASS(CXTButton)}, {16, 1126, RUNTIME_CLASS(CEdit)},
        {13, 1121, RUNTIME_CLASS(CEdit)},
    };
    // Each row gets a strip of its own, even where the mode repeats, and the strip is deleted at
    // the end of its pass, before the parent window is destroyed.
    for (const Case& c : cases) {
        std::unique_ptr<CBaseModeToolDlg> strip(dynamic_cast<CBaseModeToolDlg*>(GetModeToolClass(c.mode)->CreateObject()));
        ASSERT_TRUE(strip && strip->CreateDlg(&parent)) << c.mode;
        CWnd* control = nullptr;
        // Two unrelated casts are tried because either strip class can offer GetPlainControl. A
        // strip that is neither leaves control null and fails the assertion below.
        if (auto* label = dynamic_cast<CLabelModeToolDlg*>(strip.get())) control = label->GetPlainControl(c.id);
        if (auto* menus = dynamic_cast<CMenuShownModeToolDlg*>(strip.get())) control = menus->GetPlainControl(c.id);
        ASSERT_NE(control, nullptr) << c.mode << "/" << c.id;
        // IsKindOf also accepts classes derived from the named one. The handle comparison then
        // ties the object to the dialog's actual control with that id.
        EXPECT_TRUE(control->IsKindOf(c.cls)) << c.mode << "/" << c.id;
        EXPECT_EQ(control->GetSafeHwnd(), ::GetDlgItem(strip->m_hWnd, c.id)) << c.mode << "/" << c.id;
    }
    parent.DestroyWindow();
}

} // namespace

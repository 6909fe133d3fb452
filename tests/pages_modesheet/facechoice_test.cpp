// The font face choice that most settings pages share: both face lists hold
// the installed faces alike, vertical faces left out; a face is found by its
// beginning in any case, an empty or unknown face falls back to the default
// face of its kind, and to no selection when that is not installed either.
#include "common/paint/fontmgr.h"
#include "pages/modes/modesheet.h"
#include "resources/strings.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FaceChoicePage : public CModePropertyPage {
public:
    FaceChoicePage() : CModePropertyPage(0) {}
    using CModePropertyPage::ShowFaceChoice;
    using CModePropertyPage::kDefaultDigitFace;
    using CModePropertyPage::kDefaultTextFace;
};

std::vector<std::string> Items(CComboBox& combo) {
    std::vector<std::string> out;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString text;
        combo.GetLBText(i, text);
        out.emplace_back(text.GetString());
    }
    return out;
}

std::string Selected(CComboBox& combo) {
    if (combo.GetCurSel() < 0) return std::string();
    CString text;
    combo.GetLBText(combo.GetCurSel(), text);
    return text.GetString();
}

TEST(FaceChoice, ListsAndFallbacks) {
    win32ui::EnsureTestApplication();
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    ASSERT_NE(g_pFontMgr, nullptr);
    CMapStringToString* faces = g_pFontMgr->GetFaceNames();
    ASSERT_NE(faces, nullptr);
    faces->SetAt("Sorvik Test Face", "Sorvik Test Face");
    faces->SetAt("@Sorvik Test Face", "@Sorvik Test Face");
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    CComboBox text, digit;
    ASSERT_TRUE(text.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 120, 200), &parent, 100));
    ASSERT_TRUE(digit.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 120, 200), &parent, 101));

    FaceChoicePage::ShowFaceChoice(text, "sorvik TEST", FaceChoicePage::kDefaultTextFace);
    FaceChoicePage::ShowFaceChoice(digit, "", FaceChoicePage::kDefaultDigitFace);
    EXPECT_EQ(Items(text), Items(digit)) << "the same faces in the same order";
    for (const std::string& face : Items(text)) EXPECT_NE(face.front(), '@') << face;
    EXPECT_EQ(Selected(text), "Sorvik Test Face") << "found by its beginning, in any case";

    struct Case {
        const char* face;
        UINT fallback;
    };
    for (const Case& c : {Case{"", FaceChoicePage::kDefaultTextFace}, Case{"No Such Face", FaceChoicePage::kDefaultTextFace},
                          Case{"", FaceChoicePage::kDefaultDigitFace}}) {
        FaceChoicePage::ShowFaceChoice(text, c.face, c.fallback);
        const CString fallback = CStrUtil::LoadResourceString(c.fallback);
        const int at = text.FindString(-1, fallback);
        EXPECT_EQ(text.GetCurSel(), at) << "'" << c.face << "': the default face, or nothing when it is not installed";
    }
    faces->RemoveKey("Sorvik Test Face");
    faces->RemoveKey("@Sorvik Test Face");
    parent.DestroyWindow();
}

} // namespace

// The news bar's settings dialog on the simulated news service: what it
// fills in, the filter switches and the trees' notices, the refusals of a
// filter with nothing checked, the keys it collects (a sub-category with
// its partly checked parent), and its picture in both editions.
#include "app/mainframe/newsbarsettingdlg.h"
#include "news_fixture.h"

#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "scoped_responder.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

CStringArray Texts(std::initializer_list<const char*> texts) {
    CStringArray out;
    for (const char* t : texts) out.Add(t);
    return out;
}

std::vector<std::string> Std(const CStringArray& a) {
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) out.emplace_back(a[i].GetString());
    return out;
}

// The record starts zeroed and each copy stops one byte short of its field, so all three texts
// stay terminated; a longer one is cut at the field's size. An empty parent marks a top-level
// category.
NewsCategoryRecord Category(const char* parent, const char* code, const char* name) {
    NewsCategoryRecord r{};
    std::strncpy(r.parent, parent, sizeof r.parent - 1);
    std::strncpy(r.code, code, sizeof r.code - 1);
    std::strncpy(r.name, name, sizeof r.name - 1);
    return r;
}

NewsProviderRecord Provider(const char* code, const char* name) {
    NewsProviderRecord r{};
    std::strncpy(r.code, code, sizeof r.code - 1);
    std::strncpy(r.name, name, sizeof r.name - 1);
    return r;
}

// Runs the dialog without a user: message boxes are answered with OK and their texts gathered in
// asked, and Run plays the dialog itself. The expected tree labels are the Traditional edition's.
class NewsBarDialog : public newstest::NewsFixture {
protected:
    void SetUp() override {
        NewsFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // looked for here before going on.
        if (HasFatalFailure()) return;
        sorvik::res::InstallResourceLoaders();
        boxes.Install(qvSetMessageResponder, [this](const QvMessageBox& box) {
            asked.emplace_back(box.text);
            return IDOK;
        });
    }
    void TearDown() override {
        // The message responder holds this fixture's pointer, so it is taken out before the
        // fixture goes. The edition is set back as well, because one test switches it.
        boxes.Restore();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        NewsFixture::TearDown();
    }
    // Runs the dialog; `act` gets it while it is up and returns whether to
    // press OK (else Cancel); records whether OK left it open.
    INT_PTR Run(CNewsBarSettingDlg& dlg, const std::function<bool(HWND)>& act) {
        // DoModal does not return until the dialog ends, so the work is done in this responder,
        // which the dialog calls while it is up. It stays installed until DoModal has returned.
        sorvik::test::ScopedResponder<win32ui::DialogResponder> answer(
            win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
                const bool ok = act(e.hDlg);
                win32ui::ClickDlgItem(e.hDlg, ok ? IDOK : IDCANCEL);
                stayedOpen = ::IsWindow(e.hDlg) && ::IsWindowVisible(e.hDlg);
                // A refused OK leaves the dialog up, and DoModal would then never return; Cancel
                // ends it after stayedOpen has recorded the refusal.
                if (stayedOpen) win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
            });
        return dlg.DoModal();
    }
    // Looks through the top level and one level of children, and takes the first item whose text
    // matches. A name that is not in the tree gives -2.
    static int Mark(CCheckTreeCtrl& tree, const char* name) {
        for (HTREEITEM top = tree.GetRootItem(); top; top = tree.GetNextSiblingItem(top)) {
            if (tree.GetItemText(top) == name) return tree.GetMark(top);
            for (HTREEITEM c = tree.GetChildItem(top); c; c = tree.GetNextSiblingItem(c))
                if (tree.GetItemText(c) == name) return tree.GetMark(c);
        }
        return -2;
    }
    static void Picture(HWND dlg, const char* name) {
        const char* dir = std::getenv("SORVIK_TEST_PNG_DIR");
        // Pictures are written only when the variable names a directory; an ordinary run skips
        // them.
        if (!dir) return;
        win32ui::RenderWindowToPng(dlg, (std::filesystem::path(dir) / name).string().c_str());
    }
    sorvik::test::ScopedResponder<QvMessageResponder> boxes;
    std::vector<std::string> asked;
    bool stayedOpen = false;
};

TEST_F(NewsBarDialog, FillsFromTheServiceAndTheSettings) {
    // The box offers 3 to 10 rows, which makes 8 entries, and the entry is the row count less 3: 3
    // rows give entry 0, 6 give 3 and 10 give 7.
    const struct {
        int rows, entry;
    } rows[] = {{3, 0}, {10, 7}, {6, 3}};
    for (const auto& c : rows) {
        CNewsBarSettingDlg dlg;
        dlg.GetSettings().SetRows(c.rows);
        dlg.GetSettings().SetFilterProvider(1);
        // The lower-case code must still check its provider. The item count below must equal the
        // filter list's, so a stored code adds no item of its own.
        dlg.GetSettings().SetProviderList(Texts({"co", "NONE"}));
        Run(dlg, [&](HWND h) {
            EXPECT_EQ(::SendDlgItemMessage(h, 1275, CB_GETCOUNT, 0, 0), 8);
            EXPECT_EQ(::SendDlgItemMessage(h, 1275, CB_GETCURSEL, 0, 0), c.entry) << c.rows;
            EXPECT_EQ(::IsDlgButtonChecked(h, 1198), BST_CHECKED);
            EXPECT_EQ(::IsDlgButtonChecked(h, 1199), BST_UNCHECKED);
            CCheckTreeCtrl& providers = dlg.GetProviderTree();
            EXPECT_EQ(static_cast<int>(providers.GetCount()), dlg.GetFilterList().GetProviderCount());
            EXPECT_EQ(Mark(providers, "公司動態"), CCheckTreeCtrl::kChecked) << "codes match in any case";
            EXPECT_EQ(Mark(providers, "市場快訊"), CCheckTreeCtrl::kUnchecked);
            EXPECT_GT(::SendDlgItemMessage(h, 1276, CB_GETCOUNT, 0, 0), 0);
            return false;
        });
    }
}

TEST_F(NewsBarDialog, SwitchesAndTreeNoticesFollowEachOther) {
    CNewsBarSettingDlg dlg;
    dlg.GetSettings().SetFilterProvider(1);
    dlg.GetSettings().SetProviderList(Texts({"CO", "FX"}));
    Run(dlg, [&](HWND h) {
        CCheckTreeCtrl& providers = dlg.GetProviderTree();
        ::CheckDlgButton(h, 1198, BST_UNCHECKED);
        ::SendMessage(h, WM_COMMAND, MAKEWPARAM(1198, BN_CLICKED), 0);
        // CheckDlgButton sends no notification, so the click was sent by hand. Switching the
        // filter off takes the marks from both providers that the settings had checked.
        EXPECT_EQ(Mark(providers, "公司動態"), CCheckTreeCtrl::kUnchecked);
        EXPECT_EQ(Mark(providers, "匯市"), CCheckTreeCtrl::kUnchecked);
        // A tree tells the dialog through WM_LBUTTONDOWN, with its control id in wParam and in
        // lParam whether anything is checked. Tree 1225 drives box 1198 and tree 1226 drives 1199.
        // The rows share one dialog, so each starts from the state the last one left: the third
        // undoes the second, and the final row names neither tree and leaves 1198 checked.
        const struct {
            WPARAM tree;
            LPARAM any;
            int box;
            UINT state;
        } notices[] = {{1225, 1, 1198, BST_CHECKED}, {1226, 1, 1199, BST_CHECKED}, {1226, 0, 1199, BST_UNCHECKED},
                       {1225, 2, 1198, BST_CHECKED}, {1300, 0, 1198, BST_CHECKED}};
        for (const auto& n : notices) {
            ::SendMessage(h, WM_LBUTTONDOWN, n.tree, n.any);
            EXPECT_EQ(::IsDlgButtonChecked(h, n.box), n.state) << n.tree << " " << n.any;
        }
        return false;
    });
}

TEST_F(NewsBarDialog, SwitchedOnFilterWithNothingCheckedIsRefused) {
    // With both filters on and both trees empty, only the provider message comes up: the check
    // ends at the first refusal, so a single box is expected in every case.
    const struct {
        int provider, category;
        UINT message;
    } cases[] = {{1, 0, 43513}, {0, 1, 43514}, {1, 1, 43513}};
    for (const auto& c : cases) {
        // The responder only appends, so texts from the case before would spoil the count.
        asked.clear();
        CNewsBarSettingDlg dlg;
        Run(dlg, [&](HWND h) {
            ::CheckDlgButton(h, 1198, c.provider ? BST_CHECKED : BST_UNCHECKED);
            ::CheckDlgButton(h, 1199, c.category ? BST_CHECKED : BST_UNCHECKED);
            return true;
        });
        EXPECT_TRUE(stayedOpen) << c.message;
        ASSERT_EQ(asked.size(), 1u) << c.message;
        EXPECT_EQ(asked[0], CStrUtil::LoadResourceString(c.message).str());
    }
}

TEST_F(NewsBarDialog, SubCategoryChecksItsParentPartlyAndBothAreStored) {
    // Categories in the service's order: the children of a parent follow
    // it; a child whose parent is not found goes to the top level.
    auto fill = [](CNewsBarSettingDlg& dlg) {
        // Replaces the service's records with a fixed set once the dialog is up, then builds the
        // trees again from it. Parent 1 gets two children and parent 2 gets one; parent 9 does not
        // exist, so 91 becomes a third root.
        dlg.GetFilterList().SetRecords({Provider("MKT", "市場快訊"), Provider("FX", "匯市")},
                                       {Category("", "1", "市場"), Category("", "2", "公司"),
                                        Category("1", "11", "上市"), Category("1", "12", "上櫃"),
                                        Category("2", "21", "電子"), Category("9", "91", "其他")});
        dlg.FillTrees();
    };
    auto find = [](CCheckTreeCtrl& tree, const char* name) -> HTREEITEM {
        for (HTREEITEM top = tree.GetRootItem(); top; top = tree.GetNextSiblingItem(top)) {
            if (tree.GetItemText(top) == name) return top;
            for (HTREEITEM c = tree.GetChildItem(top); c; c = tree.GetNextSiblingItem(c))
                if (tree.GetItemText(c) == name) return c;
        }
        return nullptr;
    };
    {
        // A stored parent with one of its two children reads back partly checked.
        CNewsBarSettingDlg dlg;
        dlg.GetSettings().SetFilterCat(1);
        // Code 1 alone would not tell a full check from a partial one. Since 12 is stored and 11
        // is not, the parent must read back as partly checked.
        dlg.GetSettings().SetCategoryList(Texts({"1", "12"}));
        Run(dlg, [&](HWND) {
            fill(dlg);
            CCheckTreeCtrl& categories = dlg.GetCategoryTree();
            EXPECT_EQ(Mark(categories, "市場"), CCheckTreeCtrl::kPartial);
            EXPECT_EQ(Mark(categories, "上櫃"), CCheckTreeCtrl::kChecked);
            EXPECT_EQ(Mark(categories, "上市"), CCheckTreeCtrl::kUnchecked);
            int roots = 0;
            for (HTREEITEM top = categories.GetRootItem(); top; top = categories.GetNextSiblingItem(top)) ++roots;
            EXPECT_EQ(roots, 3) << "two top-level categories and the orphan";
            return false;
        });
    }
    CNewsBarSettingDlg dlg;
    CNewsBarModeData& s = dlg.GetSettings();
    const INT_PTR result = Run(dlg, [&](HWND h) {
        fill(dlg);
        CCheckTreeCtrl& categories = dlg.GetCategoryTree();
        HTREEITEM child = find(categories, "上櫃");
        // An ASSERT returns without a value, which this lambda cannot do because it must return a
        // bool; hence the EXPECT followed by a plain return.
        EXPECT_NE(child, nullptr);
        if (!child) return false;
        // Marking the one child makes the parent partial and also sends the tree's notice, which
        // switches the category filter on. Without that switch the collected keys would belong to
        // a filter that is off.
        categories.ToggleItem(child);
        EXPECT_EQ(Mark(categories, "市場"), CCheckTreeCtrl::kPartial);
        EXPECT_EQ(::IsDlgButtonChecked(h, 1199), BST_CHECKED) << "the tree's notice";
        ::SendDlgItemMessage(h, 1275, CB_SETCURSEL, 2, 0);
        Picture(h, "newsbar-setting-tw.png");
        return true;
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(asked.empty());
    // The partly checked parent is stored ahead of its child, the same form that the block above
    // reads back.
    EXPECT_EQ(Std(s.GetCategoryList()), (std::vector<std::string>{"1", "12"}));
    EXPECT_EQ(s.GetProviderList().GetSize(), 0);
    // Entry 2 of the row box, set before OK, stands for 3 + 2 = 5 rows.
    EXPECT_EQ(s.GetRows(), 5);
    EXPECT_EQ(s.GetFilterCat(), 1);
    EXPECT_EQ(s.GetFilterProvider(), 0);
}

TEST_F(NewsBarDialog, SimplifiedEditionPicture) {
    // The edition has to be chosen before the dialog is made, so that its resources come from that
    // edition.
    sorvik::res::SelectEdition(sorvik::res::Edition::Simplified);
    CNewsBarSettingDlg dlg;
    dlg.GetSettings().SetFilterProvider(1);
    dlg.GetSettings().SetProviderList(Texts({"MKT"}));
    Run(dlg, [&](HWND h) {
        EXPECT_EQ(::SendDlgItemMessage(h, 1275, CB_GETCOUNT, 0, 0), 8);
        Picture(h, "newsbar-setting-cn.png");
        return false;
    });
}

} // namespace

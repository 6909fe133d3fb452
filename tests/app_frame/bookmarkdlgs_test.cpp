// The bookmark dialogs: the name check, the add-bookmark dialog into a
// category or folder, the category order, the organiser's editing of one
// category, and the bar's menu button with its commands; pictures of the
// dialogs for a person to look at.
#include "frame_fixture.h"
#include "keyboard.h"

#include "app/mainframe/bookmarkbar.h"
#include "app/mainframe/bookmarkdlgs.h"
#include "app/mainframe/bookmarkorganizedlg.h"
#include "app/mainframe/bookmarkstore.h"
#include "common/base/qvcpathmgr.h"
#include "kit/xtpcommandbars.h"
#include "win32/encoding.h"
#include "win32/files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace frametest {
namespace {

namespace fs = std::filesystem;

std::string Native() { return win32::ResolvePath(GetBookmarkFilePath().str()); }

// A file of two categories: 行情 with one item and a folder 期貨 (one item
// below it), and an empty 新聞.
void WriteFile(const std::string& extraItems = "")
{
    const std::string body =
        "<BOOKMARK><CATEGORY Name='行情'><ITEM Text='台股' Url='page://a.qvp'/>" + extraItems +
        "<FOLDER Name='期貨'><ITEM Text='台指' Url='page://b.qvp'/></FOLDER></CATEGORY>"
        "<CATEGORY Name='新聞'/></BOOKMARK>";
    fs::create_directories(fs::path(Native()).parent_path());
    std::ofstream(Native(), std::ios::binary)
        << "<?xml version='1.0' encoding='big5' ?>\n" + win32::FromUtf8(body, CP_BIG5);
}

std::vector<std::string> Texts(const BookmarkFolder& folder)
{
    std::vector<std::string> out;
    for (const auto& e : folder.Children)
        out.push_back(e->kind == 4 ? static_cast<BookmarkItem*>(e.get())->Text.str()
                                   : "[" + static_cast<BookmarkFolder*>(e.get())->Name.str() + "]");
    return out;
}

BookmarkFolder Category(int index)
{
    BookmarkCategoryList list;
    LoadBookmarkCategories(list);
    return index < list.GetSize() ? list[index] : BookmarkFolder(6);
}

class BookmarkDialogs : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        WriteFile();
    }
    // Runs a modal dialog; `act` gets its window while it is up.
    void RunModal(CDialog& dlg, const std::function<void(HWND)>& act, const std::string& png = "") {
        sorvik::test::ScopedResponder<win32ui::DialogResponder> answer(
            win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
                if (!png.empty()) {
                    const char* dir = std::getenv("SORVIK_FRAME_PICTURES");
                    const std::string path = (fs::path(dir ? dir : home->str()) / (png + ".png")).string();
                    win32ui::RenderWindowToPng(e.hDlg, path.c_str());
                }
                act(e.hDlg);
            });
        dlg.DoModal();
    }
    std::vector<UINT> Messages() const {
        std::vector<UINT> ids;
        for (const AskedBox& a : asked)
            for (UINT id : {62926u, 62927u, 62988u, 62989u, 62995u})
                if (a.text == CStrUtil::LoadResourceString(id).str()) ids.push_back(id);
        return ids;
    }
};

TEST_F(BookmarkDialogs, NameCheckTrimsAndRefuses) {
    struct Case {
        std::string text;
        bool ok;
        UINT message;
    };
    const Case cases[] = {
        {"  行情  ", true, 0},        {"", false, 62989},          {"   ", false, 62989},
        {std::string(61, 'a'), true, 0}, {std::string(62, 'a'), false, 62988},
        {std::string(30, 'x') + "行", true, 0},  // 32 bytes in the edition's code page
        {"a:b", false, 0},
    };
    for (const Case& c : cases) {
        asked.clear();
        CString text(c.text.c_str());
        EXPECT_EQ(CheckBookmarkName(text, frame) != FALSE, c.ok) << c.text;
        if (c.message) {
            ASSERT_EQ(Messages().size(), 1u) << c.text;
            EXPECT_EQ(Messages()[0], c.message) << c.text;
        }
        if (c.ok) EXPECT_EQ(text, CString(c.text.c_str()).Trim()) << c.text;
        if (!c.ok && !c.message) EXPECT_FALSE(asked.empty()) << c.text;   // the file-name check says why
    }
}

TEST_F(BookmarkDialogs, NameDialogTakesTheTrimmedNameAndStaysOpenOnARefusal) {
    CBookmarkNameDlg dlg(frame, "舊名", 4);
    bool stayed = false;
    CString caption;
    RunModal(dlg, [&](HWND h) {
        char text[64] = {};
        ::GetWindowText(h, text, sizeof text);
        caption = text;
        ::SetDlgItemText(h, 1121, "");
        win32ui::ClickDlgItem(h, IDOK);
        stayed = ::IsWindow(h) && ::IsWindowVisible(h);
        ::SetDlgItemText(h, 1121, "  新名 ");
        win32ui::ClickDlgItem(h, IDOK);
    }, "bookmark-name-tw");
    EXPECT_EQ(caption, CStrUtil::LoadResourceString(62935));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(dlg.GetName(), "新名");
}

TEST_F(BookmarkDialogs, AddDialogOffersAFreeNameAndStoresTheAddressWhole) {
    // The page's title is taken in the category: the dialog offers "(1)".
    const char* url = "page://x.qvp?a=1&b=<2>";
    CBookmarkAddDlg dlg(0, "台股", url, frame);
    CString offered;
    RunModal(dlg, [&](HWND h) {
        char text[64] = {};
        ::GetDlgItemText(h, 1121, text, sizeof text);
        offered = text;
        win32ui::ClickDlgItem(h, IDOK);
    }, "bookmark-add-tw");
    EXPECT_EQ(offered, "台股(1)");
    EXPECT_TRUE(dlg.WasAdded());
    BookmarkFolder cat = Category(0);
    ASSERT_EQ(Texts(cat), (std::vector<std::string>{"台股", "[期貨]", "台股(1)"}));
    auto* added = static_cast<BookmarkItem*>(cat.Children[2].get());
    EXPECT_EQ(UnescapeBookmarkUrl(added->Url), url);

    // Typing the taken name back is refused after the dialog closed.
    asked.clear();
    CBookmarkAddDlg again(0, "台股", url, frame);
    RunModal(again, [&](HWND h) {
        ::SetDlgItemText(h, 1121, "台指");
        win32ui::ClickDlgItem(h, IDOK);
    });
    EXPECT_FALSE(again.WasAdded());
    EXPECT_EQ(Messages(), std::vector<UINT>{62927});
}

TEST_F(BookmarkDialogs, AddDialogRefusesAFullFolder) {
    std::string items;
    for (int i = 0; i < 28; ++i) items += "<ITEM Text='p" + std::to_string(i) + "' Url='page://p.qvp'/>";
    WriteFile(items);   // 30 entries in the category
    CBookmarkAddDlg dlg(0, "新頁", "page://n.qvp", frame);
    RunModal(dlg, [&](HWND h) { win32ui::ClickDlgItem(h, IDOK); });
    EXPECT_FALSE(dlg.WasAdded());
    EXPECT_EQ(Messages(), std::vector<UINT>{62926});
}

TEST_F(BookmarkDialogs, OrderDialogMovesCategoriesAndItsButtonsFollow) {
    CBookmarkOrderDlg dlg(frame);
    struct State {
        bool up, down;
    };
    std::vector<State> states;
    RunModal(dlg, [&](HWND h) {
        HWND list = ::GetDlgItem(h, 1225);
        auto look = [&] {
            states.push_back({::IsWindowEnabled(::GetDlgItem(h, 1101)) != FALSE,
                              ::IsWindowEnabled(::GetDlgItem(h, 1102)) != FALSE});
        };
        look();   // nothing chosen
        ::SendMessage(list, LB_SETCURSEL, 0, 0);
        ::SendMessage(h, WM_COMMAND, MAKEWPARAM(1225, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        look();   // the first
        win32ui::ClickDlgItem(h, 1102);
        look();   // moved down: now the last
        win32ui::ClickDlgItem(h, IDOK);
    }, "bookmark-order-tw");
    ASSERT_EQ(states.size(), 3u);
    EXPECT_FALSE(states[0].up || states[0].down);
    EXPECT_TRUE(!states[1].up && states[1].down);
    EXPECT_TRUE(states[2].up && !states[2].down);
    EXPECT_EQ(Category(0).Name, "新聞");
    EXPECT_EQ(Category(1).Name, "行情");
}

// The organiser, driven through its operations while it is up.
TEST_F(BookmarkDialogs, OrganiserEditsTheCategoryAndWritesOnlyOnOk) {
    CBookmarkOrganizeDlg dlg(frame, 0, "行情");
    std::vector<UINT> messages;
    RunModal(dlg, [&](HWND h) {
        CTreeCtrl& tree = dlg.GetBookmarkTree();
        // A source item: the first top menu's first page.
        CTreeCtrl& source = dlg.GetSourceTree();
        dlg.GetSourceList().SetCurSel(1);
        dlg.FillSourceTree();
        HTREEITEM first = source.GetRootItem();
        ASSERT_TRUE(first);
        source.SelectItem(first);
        const CString name = source.GetItemText(first);
        // Twice into the category: the second copy is renamed.
        tree.SelectItem(nullptr);
        EXPECT_TRUE(dlg.AddFromSource());
        EXPECT_TRUE(dlg.AddFromSource());
        const BookmarkFolder& cat = dlg.GetCategories()[0];
        ASSERT_EQ(cat.Children.size(), 4u);
        EXPECT_EQ(static_cast<BookmarkItem*>(cat.Children[3].get())->Text, name + "(1)");
        // Into the folder 期貨 the caption stays as it is.
        HTREEITEM folder = tree.GetNextSiblingItem(tree.GetRootItem());
        tree.SelectItem(folder);
        EXPECT_TRUE(dlg.AddFromSource());
        const auto* futures = static_cast<BookmarkFolder*>(cat.Children[1].get());
        ASSERT_EQ(futures->Children.size(), 2u);
        EXPECT_EQ(static_cast<BookmarkItem*>(futures->Children[1].get())->Text, name);
        // Folders nest three levels deep, no more.
        tree.SelectItem(folder);
        EXPECT_TRUE(dlg.NewFolder("二"));
        EXPECT_TRUE(dlg.NewFolder("三"));
        asked.clear();
        EXPECT_FALSE(dlg.NewFolder("四"));
        messages = Messages();
        // Renaming: an item may take a folder's name, not another item's.
        HTREEITEM item = tree.GetRootItem();
        asked.clear();
        EXPECT_TRUE(dlg.RenameEntry(item, "期貨"));
        EXPECT_FALSE(dlg.RenameEntry(item, name));
        const std::vector<UINT> renamed = Messages();
        messages.insert(messages.end(), renamed.begin(), renamed.end());
        // Move the first entry down and back; the first cannot go up.
        tree.SelectItem(tree.GetRootItem());
        EXPECT_FALSE(dlg.MoveUp());
        EXPECT_TRUE(dlg.MoveDown());
        EXPECT_EQ(Texts(cat)[1], "期貨");
        EXPECT_TRUE(dlg.MoveUp());
        EXPECT_EQ(Texts(cat)[0], "期貨");
        // Delete the last entry.
        HTREEITEM last = tree.GetRootItem();
        while (tree.GetNextSiblingItem(last)) last = tree.GetNextSiblingItem(last);
        tree.SelectItem(last);
        EXPECT_TRUE(dlg.DeleteSelected());
        EXPECT_EQ(cat.Children.size(), 3u);
        // Nothing is written before OK.
        EXPECT_EQ(Texts(Category(0)), (std::vector<std::string>{"台股", "[期貨]"}));
        win32ui::ClickDlgItem(h, IDOK);
    }, "bookmark-organise-tw");
    EXPECT_EQ(messages, (std::vector<UINT>{62995, 62927}));
    const BookmarkFolder cat = Category(0);
    ASSERT_EQ(cat.Children.size(), 3u);
    EXPECT_EQ(Texts(cat)[0], "期貨");
    EXPECT_EQ(Texts(cat)[1], "[期貨]");
}

// A deleted entry hands the selection to the next visible item after it and
// all it holds, else to the previous visible one; the last leaves none.
TEST_F(BookmarkDialogs, OrganiserDeleteSelectsTheNextVisibleEntry) {
    const std::string body = "<BOOKMARK><CATEGORY Name='行情'><FOLDER Name='期貨'>"
                             "<ITEM Text='台指' Url='page://b.qvp'/><ITEM Text='電指' Url='page://c.qvp'/></FOLDER>"
                             "<ITEM Text='台股' Url='page://a.qvp'/></CATEGORY></BOOKMARK>";
    std::ofstream(Native(), std::ios::binary)
        << "<?xml version='1.0' encoding='big5' ?>\n" + win32::FromUtf8(body, CP_BIG5);
    CBookmarkOrganizeDlg dlg(frame, 0, "行情");
    std::vector<std::string> chosen;
    RunModal(dlg, [&](HWND h) {
        CTreeCtrl& tree = dlg.GetBookmarkTree();
        auto selected = [&] {
            HTREEITEM sel = tree.GetSelectedItem();
            return sel ? tree.GetItemText(sel).str() : std::string("(none)");
        };
        HTREEITEM folder = tree.GetRootItem();
        HTREEITEM last = tree.GetNextSiblingItem(tree.GetChildItem(folder));
        ASSERT_TRUE(last);
        // A new folder at the end, deleted: the entry above it is chosen.
        ASSERT_TRUE(dlg.NewFolder("新"));
        EXPECT_TRUE(dlg.DeleteSelected());
        chosen.push_back(selected());
        tree.SelectItem(last);   // 電指, the last of the folder
        EXPECT_TRUE(dlg.DeleteSelected());
        chosen.push_back(selected());
        tree.SelectItem(tree.GetChildItem(folder));   // 台指, now alone in it
        EXPECT_TRUE(dlg.DeleteSelected());
        chosen.push_back(selected());
        EXPECT_TRUE(dlg.DeleteSelected());   // 台股, the last entry
        chosen.push_back(selected());
        EXPECT_TRUE(dlg.DeleteSelected());   // 期貨, the only one left
        chosen.push_back(selected());
        EXPECT_FALSE(dlg.DeleteSelected());
        win32ui::ClickDlgItem(h, IDCANCEL);
    });
    EXPECT_EQ(chosen, (std::vector<std::string>{"台股", "台股", "台股", "期貨", "(none)"}));
}

// Rename edits the label in place: Enter takes the typed name, a name in use
// is refused and the edit opens again on the same item, Escape leaves the
// label as it was and the dialog open, OK takes an edit in progress.
TEST_F(BookmarkDialogs, OrganiserRenamesALabelInPlace) {
    CBookmarkOrganizeDlg dlg(frame, 0, "行情");
    std::vector<std::string> labels;
    bool openAfterEscape = false;
    RunModal(dlg, [&](HWND h) {
        CTreeCtrl& tree = dlg.GetBookmarkTree();
        dlg.GetSourceList().SetCurSel(1);
        dlg.FillSourceTree();
        dlg.GetSourceTree().SelectItem(dlg.GetSourceTree().GetRootItem());
        ASSERT_TRUE(dlg.AddFromSource());   // the new item is selected
        HTREEITEM added = tree.GetSelectedItem();
        win32ui::ClickDlgItem(h, 1105);
        CEdit* edit = dlg.GetLabelEdit();
        ASSERT_TRUE(edit);
        EXPECT_EQ(dlg.GetEditedItem(), added);
        EXPECT_EQ(edit->GetLimitText(), 60u);
        CString shown;
        edit->GetWindowText(shown);
        EXPECT_EQ(shown, tree.GetItemText(added));
        edit->SetWindowText("大盤");
        ASSERT_TRUE(sorvik::test::PressKey(VK_RETURN));
        EXPECT_FALSE(dlg.GetLabelEdit());
        labels.push_back(tree.GetItemText(added).str());
        // Another item's caption: refused, and the edit is open again.
        asked.clear();
        ASSERT_TRUE(dlg.BeginLabelEdit(added));
        dlg.GetLabelEdit()->SetWindowText("台股");
        ASSERT_TRUE(sorvik::test::PressKey(VK_RETURN));
        EXPECT_EQ(Messages(), (std::vector<UINT>{62927}));
        ASSERT_TRUE(dlg.GetLabelEdit());
        EXPECT_EQ(dlg.GetEditedItem(), added);
        labels.push_back(tree.GetItemText(added).str());
        const char* dir = std::getenv("SORVIK_FRAME_PICTURES");
        win32ui::RenderWindowToPng(
            h, (fs::path(dir ? dir : home->str()) / "bookmark-organise-rename-tw.png").string().c_str());
        ASSERT_TRUE(sorvik::test::PressKey(VK_ESCAPE));
        EXPECT_FALSE(dlg.GetLabelEdit());
        openAfterEscape = ::IsWindow(h) && ::IsWindowVisible(h);
        labels.push_back(tree.GetItemText(added).str());
        // OK while a label is edited takes the edit first.
        ASSERT_TRUE(dlg.BeginLabelEdit(added));
        dlg.GetLabelEdit()->SetWindowText("加權");
        win32ui::ClickDlgItem(h, IDOK);
    });
    EXPECT_TRUE(openAfterEscape);
    EXPECT_EQ(labels, (std::vector<std::string>{"大盤", "大盤", "大盤"}));
    EXPECT_EQ(Texts(Category(0)), (std::vector<std::string>{"台股", "[期貨]", "加權"}));
}

TEST_F(BookmarkDialogs, OrganiserCancelWritesNothingAndAFullFolderRefuses) {
    std::string items;
    for (int i = 0; i < 28; ++i) items += "<ITEM Text='p" + std::to_string(i) + "' Url='page://p.qvp'/>";
    WriteFile(items);
    CBookmarkOrganizeDlg dlg(frame, 0, "行情");
    RunModal(dlg, [&](HWND h) {
        dlg.GetSourceList().SetCurSel(1);
        dlg.FillSourceTree();
        dlg.GetSourceTree().SelectItem(dlg.GetSourceTree().GetRootItem());
        dlg.GetBookmarkTree().SelectItem(nullptr);
        EXPECT_FALSE(dlg.AddFromSource());
        EXPECT_FALSE(dlg.NewFolder("新"));
        EXPECT_TRUE(dlg.RenameEntry(dlg.GetBookmarkTree().GetRootItem(), "改名"));
        win32ui::ClickDlgItem(h, IDCANCEL);
    });
    EXPECT_EQ(Messages(), (std::vector<UINT>{62926, 62926}));
    EXPECT_EQ(Category(0).Children.size(), 30u);
    EXPECT_EQ(Texts(Category(0))[0], "台股");
}

TEST_F(BookmarkDialogs, BarMenuButtonCarriesTheCommandsTheFrameHandles) {
    frame->SendMessage(WM_COMMAND, kCmdToggleBookmarkBar, 0);
    CBookmarkToolBar* bar = frame->GetBookmarkBar();
    ASSERT_TRUE(bar);
    auto* button = dynamic_cast<CXTPControlPopup*>(bar->GetControls()->FindControl(kBookmarkMenuButton));
    ASSERT_TRUE(button && button->GetCommandBar());
    CXTPCommandBar* menu = button->GetCommandBar();
    // The bar: the category list, the menu button, the current page as a
    // bookmark, then (after a separator) the entries.
    CXTPControls* controls = bar->GetControls();
    ASSERT_GE(controls->GetCount(), 4);
    EXPECT_EQ(controls->GetAt(0)->GetID(), static_cast<int>(kBookmarkCategoryList));
    EXPECT_EQ(controls->GetAt(1)->GetID(), static_cast<int>(kBookmarkMenuButton));
    EXPECT_EQ(controls->GetAt(2)->GetID(), static_cast<int>(kCmdBookmarkAddPage));
    EXPECT_EQ(bar->FindFirstEntryControl(), 3);
    EXPECT_TRUE(controls->GetAt(3)->GetBeginGroup());
    // The page and category commands need a chosen category on the bar
    // shown; a new category only the bar; the menu button is always there.
    struct Probe : CCmdUI {
        int enabled = -1;
        void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    };
    auto state = [&](UINT id) {
        Probe probe;
        probe.m_nID = id;
        frame->OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &probe, nullptr);
        return probe.enabled;
    };
    const UINT gated[] = {kCmdBookmarkAddPage,        kCmdBookmarkOrganise,         kCmdBookmarkRenameCategory,
                          kCmdBookmarkDeleteCategory, kCmdBookmarkOrderCategories, kCmdBookmarkOrganiseBar};
    for (UINT id : gated)
        EXPECT_EQ(state(id), 1) << id;
    bar->SetVisible(FALSE);
    for (UINT id : gated)
        EXPECT_EQ(state(id), 0) << id;
    EXPECT_EQ(state(kCmdBookmarkAddCategory), 1);
    EXPECT_EQ(state(kBookmarkMenuButton), 1);
    bar->SetVisible(TRUE);
    for (UINT id : {kCmdBookmarkAddPage, kCmdBookmarkOrganise, kCmdBookmarkAddCategory, kCmdBookmarkRenameCategory,
                    kCmdBookmarkDeleteCategory, kCmdBookmarkOrderCategories}) {
        EXPECT_TRUE(menu->GetControls()->FindControl(static_cast<int>(id))) << id;
        AFX_CMDHANDLERINFO info{};
        EXPECT_TRUE(frame->OnCmdMsg(id, CN_COMMAND, nullptr, &info)) << id;
    }
    // Deleting the chosen category asks first; "no" keeps it.
    answer = IDNO;
    asked.clear();
    frame->SendMessage(WM_COMMAND, kCmdBookmarkDeleteCategory, 0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, CStrUtil::LoadResourceString(62997).str());
    BookmarkCategoryList list;
    LoadBookmarkCategories(list);
    EXPECT_EQ(list.GetSize(), 2);
}

// The simplified edition's dialogs, for a person to look at.
// The saved-pages source lists the user's saved pages (".qap") by title.
TEST_F(BookmarkDialogs, SavedPagesSourceListsTheUsersPages) {
    ASSERT_TRUE(GetQvcPathMgr().Init());
    const fs::path pages = win32::NativePath(GetQvcPathMgr().GetUserPageDir().GetString());
    fs::create_directories(pages);
    std::ofstream(pages / "Mine.qap") << "<Page Version='116'/>";
    std::ofstream(pages / "notes.txt") << "x";
    CBookmarkOrganizeDlg dlg(frame, 0, "行情");
    std::vector<std::string> names;
    RunModal(dlg, [&](HWND h) {
        dlg.GetSourceList().SetCurSel(0);
        dlg.FillSourceTree();
        CTreeCtrl& source = dlg.GetSourceTree();
        for (HTREEITEM item = source.GetRootItem(); item; item = source.GetNextSiblingItem(item))
            names.push_back(source.GetItemText(item).GetString());
        ::SendMessage(h, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(names, (std::vector<std::string>{"Mine"}));
}

class BookmarkDialogsSimplified : public BookmarkDialogs {
protected:
    BookmarkDialogsSimplified() { edition = sorvik::res::Edition::Simplified; }
};

TEST_F(BookmarkDialogsSimplified, Pictures) {
    auto cancel = [](HWND h) { win32ui::ClickDlgItem(h, IDCANCEL); };
    CString caption;
    CBookmarkNameDlg name(frame, "", 2);
    RunModal(name, [&](HWND h) {
        char text[64] = {};
        ::GetWindowText(h, text, sizeof text);
        caption = text;
        cancel(h);
    }, "bookmark-name-cn");
    EXPECT_EQ(caption, CStrUtil::LoadResourceString(62933));
    CBookmarkAddDlg add(0, "台股", "page://a.qvp", frame);
    RunModal(add, cancel, "bookmark-add-cn");
    EXPECT_FALSE(add.WasAdded());
    CBookmarkOrderDlg order(frame);
    RunModal(order, cancel, "bookmark-order-cn");
    CBookmarkOrganizeDlg organise(frame, 0, "行情");
    RunModal(organise, [&](HWND h) {
        organise.GetSourceList().SetCurSel(1);
        organise.FillSourceTree();
        cancel(h);
    }, "bookmark-organise-cn");
}

} // namespace
} // namespace frametest

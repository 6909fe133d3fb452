// New pages from layouts: the built-in layouts listed with thumbnails in the
// new-page dialog, the choice returned and remembered, the main frame's
// new-page command, and the save-layout dialog's thumbnail list.
#include "logged_in_session.h"
#include "app/mainframe/menuconfigservices.h"
#include "app/doc/childframe.h"
#include "app/doc/pagedoctemplate.h"
#include "app/doc/qvdoc.h"
#include "app/mainframe/mainframe.h"
#include "common/menu/menuconfig.h"
#include "common/base/qvcpathmgr.h"
#include "dizi/qviconbutton.h"
#include "pages/dialogs/newpagedlg.h"
#include "pages/records/pagelayout.h"
#include "pages/records/pagerecord.h"
#include "pages/dialogs/savepagedlg.h"

#include "qvcommon/qvcommon.h"
#include "qvrcfile/qvrcfile.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "test_home.h"
#include "win32/app.h"
#include "win32/dlg.h"
#include "win32/files.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The constructor sets the registry key, so it is in place before the fixture loads the menu
// configuration or creates the frame.
class NewPageTestApp : public CWinApp {
public:
    NewPageTestApp() : CWinApp("NewPageTest") { SetRegistryKey("Velmora\\NewPageTest"); }
};

// Each test gets its own main frame, built in SetUp and destroyed in TearDown. Members are
// constructed in the order they are declared and destroyed in reverse, so the login outlives the
// frame pointer, the app object and the test home.
class NewPageTest : public ::testing::Test {
    // Commands of the main frame run only for a logged-in user.
    sorvik::test::LoggedInSession loggedIn_;

protected:
    // The steps depend on each other: the path manager must be initialised before its user data
    // directory can be handed to qvRCSetPath, and the menu configuration is loaded before the
    // frame is created. A failed ASSERT leaves SetUp at once and skips the test body, but TearDown
    // still runs and has to cope with a half-built fixture.
    void SetUp() override
    {
        RegisterProgramMenuServices();
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(GetQvcPathMgr().Init());
        ASSERT_TRUE(qvRCSetPath(GetQvcPathMgr().GetUserDataDir()));
        ASSERT_TRUE(qvRCFileInit("TW")) << qvRcGetLastError();
        // The remembered layout is static and outlives any dialog, so a choice made by an earlier
        // test in the same process would otherwise be preselected here.
        CNewPageDlg::ForgetRemembered();
        app_ = std::make_unique<NewPageTestApp>();
        ASSERT_TRUE(GetMenuConfig()->Load());
        main_ = new CMainFrame;
        main_->SetFrameNumber(1);
        // On failure the pointer is cleared before FAIL() returns, which keeps TearDown away from
        // a frame that was never loaded.
        if (!main_->LoadFrame(2, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr)) {
            main_ = nullptr;
            FAIL() << qvGetErrText();
        }
    }
    void TearDown() override
    {
        if (main_ && ::IsWindow(main_->GetSafeHwnd()))
            main_->DestroyWindow();
        // Messages posted while the frame was being destroyed are handled now, while the app
        // object still exists.
        win32ui::PumpPendingMessages();
        app_.reset();
        CNewPageDlg::ForgetRemembered();
        qvRCFileFini();
    }
    // Runs the new-page dialog with `act` while it is up; its result.
    INT_PTR RunNewPage(const std::function<void(CNewPageDlg&, HWND)>& act, CString* layout = nullptr)
    {
        // DoModal returns only when the dialog has closed, so the responder is installed first and
        // `act` runs from inside the modal call. It is up to `act` to close the dialog, with OK,
        // Cancel or Enter on the list.
        CNewPageDlg dialog(main_);
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(
            win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
                // The responder is told of other dialogs too; the template id keeps `act` from
                // running on one of those.
                if (e.templateId == kNewPageDialog)
                    act(dialog, e.hDlg);
            });
        const INT_PTR result = dialog.DoModal();
        // Read after the modal call but while the dialog object is still alive, and for every
        // result, not just IDOK.
        if (layout)
            *layout = dialog.GetLayout();
        return result;
    }
    static void Select(CQVFolderListCtrl* list, int index)
    {
        // The last argument is the mask of state bits to change and the one before it their new
        // values; the test that clears the selection passes 0 with the same mask.
        list->SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        list->EnsureVisible(index, FALSE);
    }
    static CString Text(UINT id)
    {
        // An id missing from the string table leaves the text empty, which the listing test uses
        // to skip gaps in the range of layout ids.
        CString text;
        text.LoadString(id);
        return text;
    }

    // Constructed with the fixture, so it already exists when SetUp initialises the path manager,
    // and it is destroyed only after TearDown.
    sorvik::test::TempHome home_;
    std::unique_ptr<NewPageTestApp> app_;
    // Not deleted by the fixture: TearDown destroys the window, and an MFC frame frees its own
    // object when its window goes.
    CMainFrame* main_ = nullptr;
};

TEST(LayoutNames, ABuiltInLayoutIsListedUnderTheTextBeforeItsFirstDot)
{
    // "a.b.qao" sets the first dot apart from the last, since cutting at the last one would show
    // "a.b". A text without a dot is shown whole, and a dot in first place leaves nothing.
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {{"四等分.qao", "四等分"}, {"無副檔名", "無副檔名"}, {"a.b.qao", "a"}, {".qao", ""}};
    for (const auto& c : cases)
        EXPECT_STREQ(CLayoutFolderListCtrl::DisplayNameOf(c.text), c.shown) << c.text;
}

TEST_F(NewPageTest, ListsTheBuiltInLayoutsWithThumbnailsAndReturnsTheWholeText)
{
    // The expected rows are gathered straight from the string table, skipping empty ids, so an
    // index into `texts` is also the row number in the list.
    std::vector<CString> texts;
    for (UINT id = kStrBuiltInLayoutFirst; id <= kStrBuiltInLayoutLast; ++id)
        if (!Text(id).IsEmpty())
            texts.push_back(Text(id));
    // Catches a string table that did not load, and makes the later use of index 6 valid.
    ASSERT_GE(texts.size(), 10u);
    CString chosen;
    const INT_PTR result = RunNewPage(
        [&](CNewPageDlg& dialog, HWND hDlg) {
            CLayoutFolderListCtrl* list = dialog.GetFolderList();
            ASSERT_TRUE(list);
            EXPECT_EQ(list->GetMode(), CLayoutFolderListCtrl::kBuiltInMode);
            EXPECT_EQ(list->GetDispStyle(), 3);
            ASSERT_EQ(list->GetItemCount(), static_cast<int>(texts.size()));
            // Every layout's thumbnail comes from the packed system store.
            CDC mem;
            mem.CreateCompatibleDC(nullptr);
            CBitmap bitmap;
            // At 80 by 60 the bitmap is larger than the 72 by 48 given to each preview, which
            // starts at the origin.
            bitmap.CreateBitmap(80, 60, 1, 32, nullptr);
            // The old bitmap is selected back before the block ends, because `bitmap` is destroyed
            // before `mem` and GDI should not delete a bitmap still selected into a DC.
            CBitmap* old = mem.SelectObject(&bitmap);
            for (int i = 0; i < list->GetItemCount(); ++i) {
                FolderItemInfo info;
                ASSERT_TRUE(list->GetItemInfo(i, info));
                // In built-in mode the path is the whole string table text, extension included;
                // the name is derived from it.
                EXPECT_EQ(info.path, texts[static_cast<size_t>(i)]);
                EXPECT_EQ(info.name, CLayoutFolderListCtrl::DisplayNameOf(info.path));
                EXPECT_FALSE(info.folder);
                // The structure travels as an address in LPARAM. The test takes a TRUE result as a
                // drawn thumbnail and does not look at the pixels.
                FolderPreviewParam preview{i, mem.GetSafeHdc(), 0, 0, 72, 48};
                EXPECT_TRUE(list->SendNotify(CQVFolderListCtrl::kPreview, reinterpret_cast<LPARAM>(&preview)))
                    << info.path.GetString();
            }
            mem.SelectObject(old);
            char note[256] = {};
            ::GetDlgItemText(hDlg, kNewPageNote, note, sizeof note);
            EXPECT_STREQ(note, Text(kStrNewPageNote));
            for (int id : {1101, 1102, 1103, 1104, 1105, 1106, 1107, 1109})
                EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hDlg, id))) << id;
            Select(list, 6);
            // The picture is written only when the variable is set. It is taken after the
            // selection, so that the chosen row shows, and before OK closes the window.
            if (const char* dir = std::getenv("SORVIK_PICS_DIR"))
                win32ui::RenderWindowToPng(hDlg, (std::string(dir) + "/dialog_201.png").c_str());
            win32ui::ClickDlgItem(hDlg, IDOK);
        },
        &chosen);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(chosen, texts[6]);
    EXPECT_EQ(CNewPageDlg::RememberedLayout(), texts[6]);
}

TEST_F(NewPageTest, OkAndEnterDoNothingWithoutALayoutAndActivatingOneEndsTheDialog)
{
    CString chosen;
    const INT_PTR result = RunNewPage(
        [&](CNewPageDlg& dialog, HWND hDlg) {
            CLayoutFolderListCtrl* list = dialog.GetFolderList();
            // Clears whatever selection the dialog opened with, row by row.
            for (int i = 0; i < list->GetItemCount(); ++i)
                list->SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hDlg, IDOK)));
            // DM_GETDEFID returns the default button's id in the low word and a flag in the high
            // word, hence LOWORD. With nothing selected the default is an id other than IDOK.
            EXPECT_EQ(LOWORD(::SendMessage(hDlg, DM_GETDEFID, 0, 0)), kNewPageNoDefault);
            win32ui::ClickDlgItem(hDlg, IDOK);   // refused: the dialog stays
            ASSERT_TRUE(::IsWindow(hDlg));
            Select(list, 2);
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hDlg, IDOK)));
            EXPECT_EQ(LOWORD(::SendMessage(hDlg, DM_GETDEFID, 0, 0)), IDOK);
            // Enter on the list (as a double click) activates the layout.
            ::SendMessage(list->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0);
        },
        &chosen);
    EXPECT_EQ(result, IDOK);
    // Row 2 matches the first id plus 2 only while no id before it is empty; the other tests that
    // add an offset to the first id count on the same.
    EXPECT_EQ(chosen, Text(kStrBuiltInLayoutFirst + 2));
}

TEST_F(NewPageTest, ReopeningOffersTheLastLayoutAndForgetsOneNoLongerListed)
{
    ASSERT_EQ(RunNewPage([&](CNewPageDlg& dialog, HWND hDlg) {
                  Select(dialog.GetFolderList(), 4);
                  win32ui::ClickDlgItem(hDlg, IDOK);
              }),
              IDOK);
    const CString last = CNewPageDlg::RememberedLayout();
    ASSERT_FALSE(last.IsEmpty());
    // The second opening preselects row 4, and cancelling it must leave the remembered layout as
    // it was.
    RunNewPage([&](CNewPageDlg& dialog, HWND hDlg) {
        EXPECT_EQ(dialog.GetFolderList()->GetSelectedIndex(), 4);
        win32ui::ClickDlgItem(hDlg, IDCANCEL);
    });
    EXPECT_EQ(CNewPageDlg::RememberedLayout(), last);

    // The same layout missing from the string table.
    static const UINT missing = kStrBuiltInLayoutFirst + 4;
    // `missing` is static, so the lambda can use it without a capture. For that id it reports
    // failure before any lookup; all other ids go to the real table.
    SetStringResourceLoader([](UINT id, std::string& out) {
        return id != missing && sorvik::res::FindString(id, out);
    });
    RunNewPage([&](CNewPageDlg& dialog, HWND hDlg) {
        // Row 4 now holds another layout, so the search goes by text and must find nothing.
        EXPECT_EQ(dialog.GetFolderList()->GetSpecifiedIndex(last), -1);
        win32ui::ClickDlgItem(hDlg, IDCANCEL);
    });
    // The full table is put back before the last check, so later tests do not run with the gap.
    sorvik::res::InstallResourceLoaders();
    EXPECT_TRUE(CNewPageDlg::RememberedLayout().IsEmpty());
}

TEST_F(NewPageTest, TheNewPageCommandOpensAPageOfTheChosenLayout)
{
    ASSERT_TRUE(main_->GetPageTemplate()->OpenPage(nullptr, 0, 0));   // the screen's first page
    // "四等分" (two by two) is the seventh built-in layout.
    const CString four = Text(kStrBuiltInLayoutFirst + 6);
    // Stays -1 if the dialog never opens or does not list the layout, so the single check after
    // the command covers both.
    int index = -1;
    sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            auto* dialog = dynamic_cast<CNewPageDlg*>(e.dialog);
            if (!dialog)
                return;
            index = dialog->GetFolderList()->GetSpecifiedIndex(four);
            Select(dialog->GetFolderList(), index);
            win32ui::ClickDlgItem(e.hDlg, IDOK);
        });
    // SendMessage returns only after the command has run, modal dialog included, so `index` and
    // the new page can be examined straight away.
    main_->SendMessage(WM_COMMAND, kCmdNewPage, 0);
    ASSERT_GE(index, 0);
    CChildFrame* frame = main_->FindScreenFrame(main_->GetCurrentScreen());
    ASSERT_TRUE(frame);
    auto* doc = dynamic_cast<CqvDoc*>(frame->GetActiveDocument());
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->GetPageInfo());
    EXPECT_EQ(doc->GetPageInfo()->GetAreaCount(), 4);
    // Pending is a shared slot from which a new document takes its layout. Left filled, it would
    // shape the next page opened, so it must be empty after success and after failure alike.
    EXPECT_TRUE(CPageLayout::Pending().IsEmpty());

    // A layout that cannot be read opens nothing and says so (35042).
    std::vector<std::string> shown;
    sorvik::test::ScopedResponder<QvMessageResponder> messages(qvSetMessageResponder, [&](const QvMessageBox& box) {
        shown.emplace_back(box.text);
        return IDOK;
    });
    EXPECT_FALSE(main_->NewPageFromLayout("不存在.qao", TRUE));
    EXPECT_TRUE(CPageLayout::Pending().IsEmpty());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("不存在.qao"), std::string::npos);
}

TEST_F(NewPageTest, TheSaveLayoutDialogListsTheUsersLayoutsWithThumbnails)
{
    const std::filesystem::path layouts = win32::NativePath(GetQvcPathMgr().GetUserLayoutDir().GetString());
    std::filesystem::create_directories(layouts);
    CPageLayout layout;
    ASSERT_TRUE(CqvDoc::ReadLayoutFromStore(Text(kStrBuiltInLayoutFirst + 3), layout));
    // The slot is filled before OnNewDocument, which builds the page from it, and emptied by hand
    // afterwards because no frame command is involved here.
    CPageLayout::Pending() = layout;
    CqvDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CPageLayout::Pending().Clear();
    ASSERT_EQ(doc.GetPageInfo()->GetAreaCount(), 3);
    ASSERT_TRUE(doc.SaveLayout((layouts / "左一右二.qao").string().c_str()));
    // A subfolder beside the file gives the list one row of each kind.
    std::filesystem::create_directories(layouts / "舊版面");

    CSaveLayoutDlg dialog(main_);
    sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            auto* list = dynamic_cast<CLayoutFolderListCtrl*>(dialog.GetFolderList());
            ASSERT_TRUE(list);
            EXPECT_EQ(list->GetMode(), CLayoutFolderListCtrl::kFolderMode);
            EXPECT_EQ(list->GetDispStyle(), 3);
            ASSERT_EQ(list->GetItemCount(), 2);   // the folder first, then the layout
            CDC mem;
            mem.CreateCompatibleDC(nullptr);
            CBitmap bitmap;
            bitmap.CreateBitmap(80, 60, 1, 32, nullptr);
            CBitmap* old = mem.SelectObject(&bitmap);
            FolderPreviewParam folder{0, mem.GetSafeHdc(), 0, 0, 72, 48};
            FolderPreviewParam file{1, mem.GetSafeHdc(), 0, 0, 72, 48};
            // A folder has no thumbnail and a layout file has one; a null parameter is refused as
            // well.
            EXPECT_FALSE(list->SendNotify(CQVFolderListCtrl::kPreview, reinterpret_cast<LPARAM>(&folder)));
            EXPECT_TRUE(list->SendNotify(CQVFolderListCtrl::kPreview, reinterpret_cast<LPARAM>(&file)));
            EXPECT_FALSE(list->SendNotify(CQVFolderListCtrl::kPreview, 0));
            mem.SelectObject(old);
            // The Layout place button shows the layout picture, pressed in
            // as the place shown.
            auto* place = dynamic_cast<CQVIconButton*>(
                CWnd::FromHandlePermanent(::GetDlgItem(e.hDlg, kSavePlaceButton)));
            // FromHandlePermanent finds only an object already attached to the window, so this
            // also proves that the dialog bound the control to a CQVIconButton.
            ASSERT_TRUE(place);
            EXPECT_EQ(place->GetDisplayStyle(), 2);
            EXPECT_TRUE(::SendMessage(place->m_hWnd, BM_GETSTATE, 0, 0) & BST_PUSHED);
            CBitmap places;
            // The unsigned suffix picks the overload that takes a resource id.
            ASSERT_TRUE(places.LoadBitmap(52u));
            BITMAP info{};
            places.GetBitmap(&info);
            EXPECT_EQ(info.bmWidth, 128);   // four 32 x 32 places
            EXPECT_EQ(info.bmHeight, 32);
            Select(list, 1);
            if (const char* dir = std::getenv("SORVIK_PICS_DIR"))
                win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/dialog_204_thumbs.png").c_str());
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

} // namespace

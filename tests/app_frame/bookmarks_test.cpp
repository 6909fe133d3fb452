// The bookmark file and the frame's bookmark bar: the default file, a write
// read back, the category edits and their refusals, a damaged file kept
// aside and never saved over, the bar's buttons from the file, and a
// bookmark's address run by the frame.
#include "frame_fixture.h"

#include "app/mainframe/bookmarkbar.h"
#include "app/mainframe/bookmarkstore.h"
#include "common/controls/qvtoolbar.h"
#include "kit/xtpcommandbars.h"
#include "win32/files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace frametest {
namespace {

namespace fs = std::filesystem;

std::string BookmarkFile() { return win32::ResolvePath(GetBookmarkFilePath().str()); }

void WriteRaw(const std::string& bytes)
{
    fs::create_directories(fs::path(BookmarkFile()).parent_path());
    std::ofstream(BookmarkFile(), std::ios::binary) << bytes;
}

std::string ReadRaw(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

int KeptCopies()
{
    int n = 0;
    for (const auto& e : fs::directory_iterator(fs::path(BookmarkFile()).parent_path()))
        if (e.path().filename().string().rfind("BookMark.xml.bad-", 0) == 0)
            ++n;
    return n;
}

std::vector<std::string> CategoryNames()
{
    BookmarkCategoryList list;
    LoadBookmarkCategories(list);
    std::vector<std::string> names;
    for (int i = 0; i < list.GetSize(); ++i)
        names.push_back(list[i].Name.str());
    return names;
}

// A file in the edition's form: its declaration and Big5 bytes.
void WriteUtf8File(const std::string& body)
{
    WriteRaw("<?xml version='1.0' encoding='big5' ?>\n" + win32::FromUtf8(body, CP_BIG5));
}

using Bookmarks = FrameTest;

TEST_F(Bookmarks, DefaultFileEndsWithTheFiveCategories)
{
    fs::remove(BookmarkFile());
    ASSERT_TRUE(CreateDefaultBookmarkFile());
    EXPECT_FALSE(CreateDefaultBookmarkFile());   // never over a file that is there
    const std::vector<std::string> names = CategoryNames();
    ASSERT_GE(names.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(names[names.size() - 5 + static_cast<size_t>(i)],
                  CStrUtil::LoadResourceString(62990 + static_cast<UINT>(i)).str());
    EXPECT_EQ(ReadRaw(BookmarkFile()).rfind("<?xml version='1.0' encoding='big5' ?>\n", 0), 0u);
}

TEST_F(Bookmarks, WholeFileWriteReadsBack)
{
    BookmarkCategoryList list;
    BookmarkFolder category(6);
    category.Name = "行情";
    auto folder = std::make_unique<BookmarkFolder>(5);
    folder->Name = "A&B'C";
    auto quoted = std::make_unique<BookmarkItem>();
    quoted->Text = "<報價> & \"更多\"";
    quoted->Url = "http://x/?q=\"2330\"&a=1";
    folder->Children.push_back(std::move(quoted));
    auto nameless = std::make_unique<BookmarkItem>();
    nameless->Url = "page://x.qvp";   // no caption: dropped on reading
    folder->Children.push_back(std::move(nameless));
    auto unnamed = std::make_unique<BookmarkFolder>(5);   // no name: dropped
    category.Children.push_back(std::move(folder));
    category.Children.push_back(std::move(unnamed));
    list.Add(std::move(category));
    SaveBookmarkCategories(list, nullptr);
    EXPECT_TRUE(asked.empty());

    BookmarkCategoryList back;
    LoadBookmarkCategories(back);
    ASSERT_EQ(back.GetSize(), 1);
    EXPECT_EQ(back[0].Name, "行情");
    ASSERT_EQ(back[0].Children.size(), 1u);
    const auto* readFolder = dynamic_cast<const BookmarkFolder*>(back[0].Children[0].get());
    ASSERT_TRUE(readFolder);
    EXPECT_EQ(readFolder->Name, "A&B'C");
    ASSERT_EQ(readFolder->Children.size(), 1u);
    const auto* item = dynamic_cast<const BookmarkItem*>(readFolder->Children[0].get());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Text, "<報價> & \"更多\"");
    // The address's quotation marks read back as entities; opening undoes them.
    EXPECT_EQ(item->Url, "http://x/?q=&quot;2330&quot;&a=1");
    EXPECT_EQ(UnescapeBookmarkUrl(item->Url), "http://x/?q=\"2330\"&a=1");
}

TEST_F(Bookmarks, CategoryEditsAndTheirRefusals)
{
    WriteUtf8File("<BOOKMARK><CATEGORY Name='Quotes'><FOLDER Name='f'><ITEM Text='Deep' Url='u'/></FOLDER>"
                  "</CATEGORY></BOOKMARK>");
    int index = -1;
    EXPECT_TRUE(AddBookmarkCategory(index, "News", frame));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(AddBookmarkCategory(index, "quotes", frame));   // letter case aside
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, CStrUtil::LoadResourceString(62927).str());
    for (int i = 2; i < kMaxBookmarkCategories; ++i)
        ASSERT_TRUE(AddBookmarkCategory(index, ("C" + std::to_string(i)).c_str(), frame));
    EXPECT_EQ(index, 19);
    EXPECT_FALSE(AddBookmarkCategory(index, "One more", frame));
    EXPECT_EQ(asked.back().text, CStrUtil::LoadResourceString(62925).str());

    EXPECT_TRUE(FindBookmarkCategory("NEWS", index));
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(BookmarkItemTextExists("deep", 0));
    EXPECT_FALSE(BookmarkItemTextExists("deep", 1));
    EXPECT_FALSE(BookmarkItemTextExists("deep", 20));
    EXPECT_FALSE(RenameBookmarkCategoryTo(1, "News", "NEWS", frame));   // same name: nothing changes
    EXPECT_EQ(CategoryNames()[1], "News");
    EXPECT_TRUE(RenameBookmarkCategoryTo(1, "News", "Headlines", frame));
    EXPECT_EQ(CategoryNames()[1], "Headlines");

    while (!CategoryNames().empty())
        ASSERT_TRUE(DeleteBookmarkCategory(0));
    EXPECT_FALSE(DeleteBookmarkCategory(0));
    msxml::IXMLDOMDocumentPtr doc;
    msxml::IXMLDOMElementPtr root;
    EXPECT_TRUE(OpenBookmarkDocument(doc, root));   // an empty root reads
}

bool RefuseToKeep(const std::string&) { return false; }

TEST_F(Bookmarks, DamagedFileIsKeptAsideAndNeverSavedOver)
{
    const std::string damaged = "<BOOKMARK><CATEGORY Name='x'>";
    WriteRaw(damaged);
    // The bar finds it unreadable: it is set aside, the user is told, and a
    // fresh default file takes its place.
    ASSERT_TRUE(frame->BuildBookmarkBar(0, 1));
    EXPECT_EQ(KeptCopies(), 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_GE(CategoryNames().size(), 5u);

    // One that cannot be set aside stays as it was, whatever is saved.
    WriteRaw(damaged);
    win32::SetKeepDamagedFileHook(RefuseToKeep);
    msxml::IXMLDOMDocumentPtr doc;
    msxml::IXMLDOMElementPtr root;
    EXPECT_FALSE(OpenBookmarkDocument(doc, root));
    EXPECT_TRUE(IsBookmarkFileHeld());
    BookmarkCategoryList list;
    list.SetSize(1);
    list[0].Name = "new";
    SaveBookmarkCategories(list, nullptr);
    int index = -1;
    EXPECT_FALSE(AddBookmarkCategory(index, "new", nullptr));
    EXPECT_FALSE(CreateDefaultBookmarkFile());
    win32::SetKeepDamagedFileHook(nullptr);
    EXPECT_EQ(ReadRaw(BookmarkFile()), damaged);
    EXPECT_EQ(KeptCopies(), 1);
}

TEST_F(Bookmarks, CaptionsAndTipsAreCutByBytes)
{
    EXPECT_EQ(ShortenBookmarkCaption("1234567890123456"), "1234567890123456");
    EXPECT_EQ(ShortenBookmarkCaption("12345678901234567"), "1234567890123456...");
    EXPECT_EQ(ShortenBookmarkCaption("台積電台積電台積電"), "台積電台積電台積...");   // 2 bytes a character
    EXPECT_EQ(ShortenBookmarkCaption("1台積電台積電台積電"), "1台積電台積電台積...");   // cut after byte 16
    const CString sixtyOne(std::string(61, 'a').c_str());
    EXPECT_EQ(LimitBookmarkText(sixtyOne), sixtyOne);
    EXPECT_EQ(LimitBookmarkText(sixtyOne + "b").str(), std::string(60, 'a'));
}

TEST_F(Bookmarks, BarShowsTheChosenCategoryAndOpensItsEntries)
{
    WriteUtf8File("<BOOKMARK>"
                  "<CATEGORY Name='First'><ITEM Text='Only' Url='u'/></CATEGORY>"
                  "<CATEGORY Name='常用頁面'>"
                  "<ITEM Text='自訂畫面' Url='page://[SORVIK.INSTALLFOLDER]\\Missing.qvp'/>"
                  "<FOLDER Name='行情'><ITEM Text='a' Url='u1'/><FOLDER Name='sub'><ITEM Text='b' Url='u2'/></FOLDER>"
                  "</FOLDER></CATEGORY></BOOKMARK>");
    ASSERT_TRUE(frame->BuildBookmarkBar(1, 1));
    CBookmarkToolBar* bar = frame->GetBookmarkBar();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->IsVisible());
    ASSERT_TRUE(bar->GetCategoryList());
    EXPECT_EQ(bar->GetCategoryList()->GetCount(), 2);
    EXPECT_EQ(bar->GetCategorySel(), 1);
    const int first = bar->FindFirstEntryControl();
    ASSERT_GE(first, 0);
    CXTPControl* item = bar->GetControls()->GetAt(first);
    CXTPControl* folder = bar->GetControls()->GetAt(first + 1);
    EXPECT_EQ(item->GetCaption(), "自訂畫面");
    EXPECT_EQ(item->GetIconId(), static_cast<int>(kBookmarkItemIcon));
    ASSERT_TRUE(dynamic_cast<CBMCtrlPopup*>(folder));
    EXPECT_EQ(folder->GetCaption(), "行情");
    EXPECT_EQ(folder->GetIconId(), static_cast<int>(kBookmarkFolderIcon));

    // The folder's pop-up is built when it opens; a sub-folder's entries take
    // the ids after it, handed back when the sub-folder closes.
    std::vector<int> ids;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        for (int i = 0; i < popup->GetControlCount(); ++i)
            ids.push_back(popup->GetControl(i)->GetID());
        return 0;
    });
    auto* popup = static_cast<CBMCtrlPopup*>(folder);
    popup->OnSetPopup(TRUE);
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(frame->m_bookmarkMenuCommands.size(), 2u);
    EXPECT_EQ(g_nextBookmarkMenuId, static_cast<int>(kBookmarkMenuFirst) + 2);
    popup->OnSetPopup(FALSE);
    EXPECT_EQ(g_nextBookmarkMenuId, static_cast<int>(kBookmarkMenuFirst));

    // An item runs its address with the placeholders expanded.
    asked.clear();
    frame->SendMessage(WM_COMMAND, kBookmarkEntryFirst, 0);
    ASSERT_FALSE(asked.empty());
    EXPECT_NE(asked.back().text.find("Missing.qvp"), std::string::npos);
    EXPECT_EQ(asked.back().text.find("[SORVIK."), std::string::npos);

    // Another category from the list is remembered and shown.
    bar->SetCategorySel(0);
    frame->SendMessage(WM_COMMAND, kBookmarkCategoryList, 0);
    EXPECT_EQ(frame->GetRegistry().LoadInt("BMBar", "LastGroup", -1), 0);
    EXPECT_EQ(frame->m_bookmarkBarCommands.size(), 1u);

    // The show command hides and shows it, and its state is kept.
    frame->SendMessage(WM_COMMAND, kCmdToggleBookmarkBar, 0);
    EXPECT_FALSE(frame->GetBookmarkBar()->IsVisible());
    EXPECT_EQ(frame->GetRegistry().LoadInt("BMBar", "Visible", -1), 0);
    frame->SendMessage(WM_COMMAND, kCmdToggleBookmarkBar, 0);
    EXPECT_TRUE(frame->GetBookmarkBar()->IsVisible());

    const char* wanted = std::getenv("SORVIK_FRAME_PICTURES");
    frame->ShowWindow(SW_RESTORE);
    frame->MoveWindow(0, 0, 1000, 500);
    frame->GetBookmarkBar()->SetCategorySel(1);
    frame->BuildBookmarkBar(1, 1);
    frame->RecalcLayout();
    win32ui::PumpPendingMessages();
    const std::string png = (fs::path(wanted ? wanted : home->str()) / "bookmark-bar.png").string();
    EXPECT_TRUE(win32ui::RenderWindowToPng(frame->m_hWnd, png.c_str()));
}

// A custom tool bar may carry a list of the bookmark categories (group
// 25341): built with the bar it shows the bookmark bar with the lists
// filled, and a choice in it shows that category on the bookmark bar.
TEST_F(Bookmarks, AToolBarsCategoryListFollowsTheBookmarkBarAndChoosesItsCategory)
{
    WriteUtf8File("<BOOKMARK>"
                  "<CATEGORY Name='First'><ITEM Text='Only' Url='u'/></CATEGORY>"
                  "<CATEGORY Name='Second'><ITEM Text='a' Url='u1'/><ITEM Text='b' Url='u2'/></CATEGORY>"
                  "</BOOKMARK>");
    ASSERT_TRUE(frame->BuildBookmarkBar(0, 0));
    CMainFrame::CustomBar& custom = frame->GetCustomBar(0);
    custom.commands.RemoveAll();
    custom.commands.Add(6001);
    custom.commands.Add(25341);
    ASSERT_TRUE(frame->BuildCustomToolBar(0, TRUE));
    auto* tools = dynamic_cast<CQVToolBar*>(frame->GetToolBar(CMainFrame::kCustomBar0));
    ASSERT_TRUE(tools && tools->GetTipBox());
    CBookmarkToolBar* bookmarks = frame->GetBookmarkBar();
    EXPECT_TRUE(bookmarks->IsVisible());
    ASSERT_EQ(tools->GetTipBox()->GetCount(), 2);
    EXPECT_EQ(tools->GetTipText(1), "Second");
    EXPECT_EQ(tools->GetTipSel(), 0);
    tools->SetTipSel(1);
    tools->GetTipBox()->OnExecute();
    win32ui::PumpPendingMessages();
    EXPECT_EQ(bookmarks->GetCategorySel(), 1);
    EXPECT_EQ(frame->GetRegistry().LoadInt("BMBar", "LastGroup", -1), 1);
    EXPECT_EQ(frame->m_bookmarkBarCommands.size(), 2u);
    EXPECT_EQ(tools->GetTipSel(), 1);
}

} // namespace
} // namespace frametest

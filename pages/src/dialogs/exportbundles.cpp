// Page and symbol-list bundles written by the export commands 6015 and 6019.
//
// A bundle is the packed file of qvrcfile's bundles (storage "Test"), built
// under a temporary name and put in place only when complete. Streams:
// "FileHeadFileCount" (4 bytes), then per entry i "FileContentFileExt_i"
// (4 bytes, 0 for a page file), "FileContentQalFileName_i" (empty for a page
// file), "FileContentFileName_i" (the page's path under the user's Page
// folder) and "FileContentFileText_i" (the page file's bytes); a list bundle
// has "FileContentSymbolList_i", the list in its page-file text form.
#include "pages/dialogs/exportdlgs.h"

#include "common/base/qvcpathmgr.h"
#include "common/stock/stockmgr.h"
#include "qvcommon/qvcommon.h"
#include "qvrcfile/qvssfile.h"
#include "qvsymbol/qvsymbol.h"
#include "win32/afxdlgs.h"
#include "win32/files.h"
#include "zirevu/dbchecker.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr char kStorage[] = "Test";
constexpr UINT kStrExported = 47402;
constexpr UINT kStrNotExported = 47403;
constexpr UINT kStrPageUnreadable = 35042;

std::string Entry(const char* word, int index) { return std::string("FileContent") + word + "_" + std::to_string(index); }

bool WriteInt(ISSStorage* bundle, const std::string& name, int32_t value)
{
    return bundle->WriteStream(name.c_str(), &value, sizeof value) != FALSE;
}

bool WriteText(ISSStorage* bundle, const std::string& name, const std::string& text)
{
    return bundle->WriteStream(name.c_str(), text.data(), static_cast<DWORD>(text.size())) != FALSE;
}

bool EndsWithNoCase(const std::string& text, const char* suffix)
{
    const size_t n = std::char_traits<char>::length(suffix);
    if (text.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != std::tolower(static_cast<unsigned char>(suffix[i])))
            return false;
    return true;
}

// The page files (".qap") of `folder` and its sub-folders: the folder's own
// files first, then each sub-folder's, each level in name order.
void CollectPages(const fs::path& folder, CStringArray& out)
{
    std::error_code ec;
    std::vector<fs::path> files, folders;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        std::error_code typeError;
        if (e.is_directory(typeError))
            folders.push_back(e.path());
        else if (EndsWithNoCase(e.path().filename().string(), ".qap"))
            files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    for (const fs::path& f : files)
        out.Add(f.string().c_str());
    for (const fs::path& f : folders)
        CollectPages(f, out);
}

// The page's name in the bundle: its path under the user's Page folder, with
// "\" between the folders.
std::string BundleName(const std::string& native, const std::string& root)
{
    std::string name = native;
    if (!root.empty() && native.size() > root.size() + 1 && native.compare(0, root.size(), root) == 0 &&
        native[root.size()] == '/')
        name = native.substr(root.size() + 1);
    else
        name = fs::path(native).filename().string();
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

CString g_lastPageExportFolder;
CString g_lastListExportFolder;

void Report(CWnd* owner, BOOL written)
{
    qvShowMessage(owner ? owner->GetSafeHwnd() : nullptr, written ? kStrExported : kStrNotExported,
                  MB_OK | (written ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
}

} // namespace

void ExpandExportFolders(CStringArray& paths)
{
    CStringArray files, found;
    for (int i = 0; i < paths.GetSize(); ++i) {
        const std::string native = win32::ResolvePath(paths[i].GetString());
        std::error_code ec;
        if (fs::is_directory(native, ec))
            CollectPages(native, found);
        else
            files.Add(paths[i]);
    }
    files.Append(found);
    paths.RemoveAll();
    paths.Append(files);
}

BOOL ExportPageBundle(const CString& bundlePath, const CStringArray& paths, CWnd* owner)
{
    if (bundlePath.IsEmpty() || paths.GetSize() == 0 || !IsExportTargetAllowed(bundlePath, "qao"))
        return FALSE;
    std::string root = win32::ResolvePath(GetQvcPathMgr().GetUserPageDir().GetString());
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    // Every page is read before the bundle is begun, so that an unreadable
    // one leaves an earlier bundle at the path as it was.
    std::vector<std::pair<std::string, std::string>> pages;   // name, bytes
    for (int i = 0; i < paths.GetSize(); ++i) {
        const std::string native = win32::ResolvePath(paths[i].GetString());
        std::string bytes;
        if (!win32::ReadWholeFile(native, bytes)) {
            qvShowMessage(owner ? owner->GetSafeHwnd() : nullptr, kStrPageUnreadable, MB_OK | MB_ICONEXCLAMATION,
                          paths[i].GetString(), "");
            return FALSE;
        }
        pages.emplace_back(BundleName(native, root), std::move(bytes));
    }
    ISSStorage* bundle = nullptr;
    if (!ssFileOpen(bundlePath, kStorage, 0, SS_MODE_WRITE, &bundle) || !bundle)
        return FALSE;
    bool ok = WriteInt(bundle, "FileHeadFileCount", static_cast<int32_t>(pages.size()));
    for (size_t i = 0; ok && i < pages.size(); ++i) {
        const int n = static_cast<int>(i);
        ok = WriteInt(bundle, Entry("FileExt", n), 0) && WriteText(bundle, Entry("QalFileName", n), std::string()) &&
             WriteText(bundle, Entry("FileName", n), pages[i].first) &&
             WriteText(bundle, Entry("FileText", n), pages[i].second);
    }
    const BOOL released = bundle->Release();
    return ok && released;
}

BOOL ExportSymbolListBundle(const CString& folder, const CString& fileName, const CStringArray& ids,
                            CQVSymbolListMgr* manager)
{
    if (!manager && g_pStockMgr)
        manager = g_pStockMgr->GetSymbolListMgr();
    if (folder.IsEmpty() || fileName.IsEmpty() || ids.GetSize() == 0 || !manager)
        return FALSE;
    CString path = folder;
    while (!path.IsEmpty() && (path.Right(1) == "\\" || path.Right(1) == "/"))
        path = path.Left(path.GetLength() - 1);
    path += "\\" + fileName;
    if (!IsExportTargetAllowed(path, "qsl"))
        return FALSE;
    std::vector<std::string> texts;
    for (int i = 0; i < ids.GetSize(); ++i) {
        CListID id;
        id.SetData(LISTTYPE_USER, ids[i]);
        if (!manager->CheckSymbolListExist(ids[i], LISTTYPE_USER) || !id.SetNameAndList(manager))
            return FALSE;
        texts.emplace_back(id.ToStringForList().GetString());
    }
    ISSStorage* bundle = nullptr;
    if (!ssFileOpen(path, kStorage, 0, SS_MODE_WRITE, &bundle) || !bundle)
        return FALSE;
    bool ok = WriteInt(bundle, "FileHeadFileCount", static_cast<int32_t>(texts.size()));
    for (size_t i = 0; ok && i < texts.size(); ++i)
        ok = WriteText(bundle, Entry("SymbolList", static_cast<int>(i)), texts[i]);
    const BOOL released = bundle->Release();
    return ok && released;
}

void RunPageExport(CWnd* owner)
{
    CSingleDBChecker gate;
    if (!gate.Check(owner))
        return;
    CExportPageDlg dialog(owner, g_lastPageExportFolder);
    if (qvDoModal(&dialog, 0, 1, 0) != IDOK)
        return;
    g_lastPageExportFolder = dialog.GetExportFolder();
    CStringArray paths;
    paths.Copy(dialog.GetPagePaths());
    ExpandExportFolders(paths);
    Report(owner, ExportPageBundle(dialog.GetTargetPath(), paths, owner));
}

void RunSymbolListExport(CWnd* owner)
{
    CSingleDBChecker gate;
    if (!gate.Check(owner))
        return;
    CExportSymbolListDlg dialog(g_lastListExportFolder, owner);
    if (qvDoModal(&dialog, 0, 1, 0) != IDOK)
        return;
    g_lastListExportFolder = dialog.GetExportFolder();
    Report(owner, ExportSymbolListBundle(dialog.GetExportFolder(), dialog.GetFileName(), dialog.GetListIds()));
}

void ForgetExportFolders()
{
    g_lastPageExportFolder.Empty();
    g_lastListExportFolder.Empty();
    CExportPageDlg::ForgetFolder();
}

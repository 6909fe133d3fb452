// Page and symbol-list bundles written by the export commands 6015 and 6019.
// A favourites link (".qal") goes in as entry of ext 1 with its path under the
// favourites folder: a web page with the HTML server turned into
// "[SORVIK.HTMLSERVER]", a module or a built-in page by address alone, a
// link to a page file with that file's bytes.
//
// A bundle is the packed file of qvrcfile's bundles (storage "Test"), built
// under a temporary name and put in place only when complete. Streams:
// "FileHeadFileCount" (4 bytes), then per entry i "FileContentFileExt_i"
// (4 bytes, 0 for a page file), "FileContentQalFileName_i" (empty for a page
// file), "FileContentFileName_i" (the page's path under the user's Page
// folder) and "FileContentFileText_i" (the page file's bytes); a list bundle
// has "FileContentSymbolList_i", the list in its page-file text form.
#include "pages/dialogs/exportdlgs.h"

#include "common/base/appservices.h"
#include "common/base/qvcpathmgr.h"
#include "common/stock/stockmgr.h"
#include "qvcommon/qvcommon.h"
#include "qvrcfile/qvssfile.h"
#include "qvsymbol/qvsymbol.h"
#include "win32/afxdlgs.h"
#include "win32/files.h"
#include "zirevu/dbchecker.h"
#include "zirevu/xmldoc.h"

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
constexpr UINT kStrPageNotRead = 35043;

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

// The page files (".qap", or the favourites links ".qal" with `extension`)
// of `folder` and its sub-folders: the folder's own files first, then each
// sub-folder's, each level in name order.
void CollectPages(const fs::path& folder, CStringArray& out, const char* extension = ".qap")
{
    std::error_code ec;
    std::vector<fs::path> files, folders;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        std::error_code typeError;
        if (e.is_directory(typeError))
            folders.push_back(e.path());
        else if (EndsWithNoCase(e.path().filename().string(), extension))
            files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    for (const fs::path& f : files)
        out.Add(f.string().c_str());
    for (const fs::path& f : folders)
        CollectPages(f, out, extension);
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

// One entry of a page bundle: a page file (ext 0) or a favourites link
// (ext 1) with its path under the favourites folder.
struct BundleEntry {
    int32_t ext = 0;
    std::string linkName;
    std::string name;
    bool hasFile = true;
    std::string bytes;
};

// `path` without `folder` and the separator after it (compared without
// case); `path` itself when it does not lie in the folder.
std::string RelativeName(const CString& path, const CString& folder)
{
    const int n = folder.GetLength();
    if (n == 0 || path.GetLength() <= n + 1 || (path[n] != '\\' && path[n] != '/') ||
        path.Left(n).CompareNoCase(folder) != 0)
        return path.GetString();
    return path.Mid(n + 1).GetString();
}

// The address a favourites link file keeps (its Param's "Url"); empty when
// the file cannot be read.
CString ReadLinkFileUrl(const CString& path)
{
    CXmlDoc doc;
    CString url;
    if (!doc.LoadFile(path) || !doc.GetRoot())
        return url;
    if (msxml::IXMLDOMNodePtr param = doc.SelectSingleNode("/*/Param"))
        CXmlUtil::GetAttr(param, "Url", url);
    return url;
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
    // A folder of the user's favourites gives its links.
    const CString favouriteDir = GetQvcPathMgr().GetUserFavoriteDir();
    const CString favourites =
        favouriteDir.IsEmpty() ? CString() : CString(win32::ResolvePath(favouriteDir.GetString()).c_str()).MakeLower();
    for (int i = 0; i < paths.GetSize(); ++i) {
        const std::string native = win32::ResolvePath(paths[i].GetString());
        std::error_code ec;
        const bool links = !favourites.IsEmpty() && CString(native.c_str()).MakeLower().Find(favourites) >= 0;
        if (fs::is_directory(native, ec))
            CollectPages(native, found, links ? ".qal" : ".qap");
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
    const CString favourites = GetQvcPathMgr().GetUserFavoriteDir();
    const CString htmlServer = g_pStockMgr ? g_pStockMgr->GetHtmlServer() : CString();
    // Every entry is read before the bundle is begun, so that an unreadable
    // page leaves an earlier bundle at the path as it was.
    std::vector<BundleEntry> entries;
    for (int i = 0; i < paths.GetSize(); ++i) {
        BundleEntry entry;
        CString path = paths[i];
        if (path.Find(".qal") >= 0) {
            // A favourites link: a web page, a module or a built-in page keep
            // only the address; a link to a page file carries that file.
            entry.ext = 1;
            entry.linkName = RelativeName(path, favourites);
            CString address = ReadLinkFileUrl(path);
            CString scheme;
            if (address.Find("[SORVIK.RCFILE]") >= 0) {
                scheme = "Page://";
                entry.hasFile = false;
            } else if (address.Find("http") >= 0) {
                if (!htmlServer.IsEmpty())
                    address.Replace(htmlServer, "[SORVIK.HTMLSERVER]");
                scheme = "http://";
                entry.hasFile = false;
            } else if (address.Find("module") >= 0) {
                entry.hasFile = false;
            } else {
                scheme = "Page://";
            }
            entry.name = address.Mid(scheme.GetLength()).GetString();
            if (entry.hasFile) {
                const IAppServices* app = GetAppServices();
                path = app ? app->ExpandUrlMacros(entry.name.c_str()) : CString(entry.name.c_str());
            }
        }
        if (entry.hasFile) {
            const std::string native = win32::ResolvePath(path.GetString());
            if (!win32::ReadWholeFile(native, entry.bytes)) {
                qvShowMessage(owner ? owner->GetSafeHwnd() : nullptr, kStrPageNotRead, MB_OK | MB_ICONEXCLAMATION,
                              path.GetString(), "");
                return FALSE;
            }
            entry.name = BundleName(native, root);
        }
        entries.push_back(std::move(entry));
    }
    ISSStorage* bundle = nullptr;
    if (!ssFileOpen(bundlePath, kStorage, 0, SS_MODE_WRITE, &bundle) || !bundle)
        return FALSE;
    bool ok = WriteInt(bundle, "FileHeadFileCount", static_cast<int32_t>(entries.size()));
    for (size_t i = 0; ok && i < entries.size(); ++i) {
        const int n = static_cast<int>(i);
        const BundleEntry& e = entries[i];
        ok = WriteInt(bundle, Entry("FileExt", n), e.ext) && WriteText(bundle, Entry("QalFileName", n), e.linkName) &&
             WriteText(bundle, Entry("FileName", n), e.name) &&
             (!e.hasFile || e.bytes.empty() || WriteText(bundle, Entry("FileText", n), e.bytes));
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

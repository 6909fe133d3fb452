// CMainFrame: the packed bundles of pages and favourites links (".qao") and
// of symbol lists (".qsl"): written from a chosen list, read back by the
// import commands 6016 and 6020.
//
// A page bundle (storage "Test") holds "FileHeadFileCount" and per entry i
// "FileContentFileExt_i" (1 for a favourites link), "FileContentQalFileName_i"
// (a link's path under the favourites folder), "FileContentFileName_i" (a
// page's path under the Page folder, or a link's address) and
// "FileContentFileText_i" (the page's bytes). A list bundle holds
// "FileContentSymbolList_i", each list in its list text form.
//
// Names from a bundle stay inside the folder they are written to: a name
// with a drive, a leading backslash or a ".." part is refused. A file that
// exists already is kept; the imported one gets "(1)", "(2)", ... before its
// extension.
#include "app/mainframe/mainframe.h"

#include "pages/dialogs/exportdlgs.h"
#include "pages/records/pageurl.h"
#include "app/doc/qvdoc.h"
#include "common/base/qvcpathmgr.h"
#include "common/base/appservices.h"
#include "common/stock/stockmgr.h"
#include "qvcommon/qvcommon.h"
#include "qvrcfile/qvrcfile.h"
#include "qvrcfile/qvssfile.h"
#include "qvrcfile/qvundata.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "win32/afxdlgs.h"
#include "win32/files.h"
#include "win32/msgbox.h"
#include "zirevu/attrset.h"
#include "zirevu/dbchecker.h"
#include "zirevu/xmldoc.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr char kStorage[] = "Test";
constexpr char kHead[] = "FileHead";
constexpr char kContent[] = "FileContent";
constexpr UINT kStrPageImportTitle = 47400;
constexpr UINT kStrListImportTitle = 47401;
constexpr UINT kStrImported = 47404;
constexpr UINT kStrNotImported = 47405;
constexpr UINT kStrResetSystemFilesFailed = 47409;
constexpr UINT kStrListFiles = 62984;
constexpr UINT kMsgBundleUnreadable = 35042;
constexpr int kErrLinkFile = 35062;
constexpr int kMaxUniqueMark = 100;

CString g_lastPageImportFolder;
CString g_lastListImportFolder;

std::string Entry(const char* word, int index) { return std::string(word) + "_" + std::to_string(index); }

int ReadBundleInt(ISSStorage* bundle, const std::string& group, const std::string& key, int fallback)
{
    const std::string name = group + key;
    DWORD size = 0, read = 0;
    int32_t value = 0;
    if (!bundle->StreamExists(name.c_str()) || !bundle->GetStreamSize(name.c_str(), &size) || size != sizeof value ||
        !bundle->ReadStream(name.c_str(), &value, sizeof value, &read) || read != sizeof value)
        return fallback;
    return value;
}

// The bytes of a stream; FALSE when it is missing, empty or unreadable.
BOOL ReadBundleBytes(ISSStorage* bundle, const std::string& group, const std::string& key, std::string& out)
{
    const std::string name = group + key;
    DWORD size = 0, read = 0;
    out.clear();
    if (!bundle->StreamExists(name.c_str()) || !bundle->GetStreamSize(name.c_str(), &size) || size == 0)
        return FALSE;
    out.resize(size);
    if (!bundle->ReadStream(name.c_str(), out.data(), size, &read) || read != size) {
        out.clear();
        return FALSE;
    }
    return TRUE;
}

CString ReadBundleText(ISSStorage* bundle, const std::string& group, const std::string& key, LPCSTR fallback)
{
    std::string bytes;
    if (!ReadBundleBytes(bundle, group, key, bytes))
        return fallback;
    // A text ends at its first zero byte.
    return CString(bytes.c_str());
}

// A relative name that stays below the folder it is put under.
BOOL IsContainedName(const CString& name)
{
    if (name.IsEmpty() || name[0] == '\\' || name[0] == '/' || name.Find(':') >= 0)
        return FALSE;
    CString rest = name;
    rest.Replace('/', '\\');
    for (int start = 0; start <= rest.GetLength();) {
        int end = rest.Find('\\', start);
        if (end < 0)
            end = rest.GetLength();
        const CString part = rest.Mid(start, end - start);
        if (part == "..")
            return FALSE;
        start = end + 1;
    }
    return TRUE;
}

BOOL FileExists(const CString& path)
{
    std::error_code ec;
    return fs::exists(win32::ResolvePath(path.GetString()), ec) ? TRUE : FALSE;
}

// Creates the file (it must not exist yet) with the bytes.
BOOL WriteNewFile(const CString& path, const std::string& bytes)
{
    const std::string native = win32::ResolvePath(path.GetString());
    std::error_code ec;
    if (fs::exists(native, ec))
        return FALSE;
    return win32::AtomicSave(native, bytes) ? TRUE : FALSE;
}

CString FolderOf(const CString& path)
{
    const int cut = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return cut > 0 ? path.Left(cut) : CString();
}

} // namespace

CString CMainFrame::MakeUniquePath(const CString& path)
{
    if (!FileExists(path))
        return path;
    // The mark goes before the extension of the file name (the end when it
    // has none), never into a folder's name.
    const int nameStart = std::max(path.ReverseFind('\\'), path.ReverseFind('/')) + 1;
    int dot = path.Find('.', nameStart);
    if (dot < 0)
        dot = path.GetLength();
    const CString head = path.Left(dot), tail = path.Mid(dot);
    CString candidate = path;
    for (int n = 1; n <= kMaxUniqueMark && FileExists(candidate); ++n)
        candidate.Format("%s(%d)%s", head.GetString(), n, tail.GetString());
    return candidate;
}

BOOL CMainFrame::CreateLinkFile(const CString& address, const CString& linkName, int kind)
{
    const CString favourites = GetQvcPathMgr().GetUserFavoriteDir();
    CString path;
    if (!linkName.IsEmpty()) {
        if (!IsContainedName(linkName)) {
            _qvSetErrCode(kErrLinkFile);
            return FALSE;
        }
        path = favourites + "\\" + linkName;
    } else {
        CString name = address;
        name.Replace(".qap", ".qal");
        const int cut = std::max(name.ReverseFind('\\'), name.ReverseFind('/'));
        path = favourites + "\\" + name.Mid(cut + 1);
    }
    gfnBuildFolders(FolderOf(path));
    path = MakeUniquePath(path);
    const char* scheme = kind == 2 ? "http://" : kind == 3 ? "" : "page://";
    CPageUrl url;
    CXmlDoc doc;
    if (!url.Parse(CString(scheme) + address) || !doc.LoadString("<Link/>")) {
        _qvSetErrCode(kErrLinkFile);
        return FALSE;
    }
    IAttrSetPtr set(CXmlAttrSet::Create(doc.GetRoot(), TRUE), false);
    if (!set || !url.Save(set) || !WriteNewFile(path, CqvDoc::FileBytes(set->GetXml()))) {
        _qvSetErrCode(kErrLinkFile);
        return FALSE;
    }
    return TRUE;
}

// The export commands (6015, 6019) write the bundles through the export
// dialogs' writer; the frame offers the same operations.
BOOL CMainFrame::ExportPageBundle(const CString& bundlePath, const CStringArray& paths)
{
    return ::ExportPageBundle(bundlePath, paths, this);
}

BOOL CMainFrame::ExportSymbolListBundle(const CString& folder, const CString& fileName, const CStringArray& names)
{
    return ::ExportSymbolListBundle(folder, fileName, names, nullptr);
}

BOOL CMainFrame::ImportPageBundle(const CString& bundlePath, const CString& targetFolder)
{
    ISSStorage* bundle = nullptr;
    if (bundlePath.IsEmpty() || targetFolder.IsEmpty() || !ssFileOpen(bundlePath, kStorage, 0, SS_MODE_READ, &bundle) ||
        !bundle)
        return FALSE;
    const int count = ReadBundleInt(bundle, kHead, "FileCount", 0);
    BOOL ok = TRUE;
    for (int i = 0; i < count; ++i) {
        CString name = ReadBundleText(bundle, kContent, Entry("FileName", i), "UnNamed");
        int kind = name.Find("[SORVIK.RCFILE]") >= 0       ? 1
                         : name.Find("[SORVIK.HTMLSERVER]") >= 0 ? 2
                         : name.Find("module") >= 0              ? 3
                                                                 : 0;
        const BOOL link = ReadBundleInt(bundle, kContent, Entry("FileExt", i), 0) == 1;
        std::string bytes;
        const BOOL hasText = ReadBundleBytes(bundle, kContent, Entry("FileText", i), bytes);
        // A link without a page file is a web page on another server than
        // the HTML server: it comes back as a web link.
        if (kind == 0 && link && !hasText)
            kind = 2;
        if (kind == 0) {
            if (!IsContainedName(name)) {
                ok = FALSE;
                break;
            }
            CString target = targetFolder + "\\" + name;
            gfnBuildFolders(FolderOf(target));
            target = MakeUniquePath(target);
            if (!hasText) {
                qvShowMessage(GetSafeHwnd(), kMsgBundleUnreadable, MB_OK | MB_ICONEXCLAMATION, bundlePath.GetString(), "");
                ok = FALSE;
                break;
            }
            if (!WriteNewFile(target, bytes)) {
                ok = FALSE;
                break;
            }
            name = target;
        }
        if (link)
            CreateLinkFile(name, ReadBundleText(bundle, kContent, Entry("QalFileName", i), ""), kind);
    }
    bundle->Release();
    return ok;
}

BOOL CMainFrame::ImportSymbolListBundle(const CString& bundlePath)
{
    ISSStorage* bundle = nullptr;
    if (bundlePath.IsEmpty() || !ssFileOpen(bundlePath, kStorage, 0, SS_MODE_READ, &bundle) || !bundle)
        return FALSE;
    const int count = ReadBundleInt(bundle, kHead, "FileCount", 0);
    for (int i = 0; i < count; ++i) {
        const CString text = ReadBundleText(bundle, kContent, Entry("SymbolList", i), "");
        CListID list;
        if (!text.IsEmpty() && list.FromStringForList(text) && g_pStockMgr)
            g_pStockMgr->AddSymbolList(&list);
    }
    bundle->Release();
    return TRUE;
}

// ---- the commands ---------------------------------------------------------------

namespace {

// The file-open dialog of an import; FALSE when cancelled.
BOOL AskBundle(CWnd* owner, LPCSTR extension, const CString& filter, UINT titleId, const CString& folder, CString& chosen)
{
    CFileDialog dialog(TRUE, extension, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter, owner);
    const CString title = CStrUtil::LoadResourceString(titleId);
    const CString start = CString(win32::ResolvePath(folder.GetString()).c_str());
    dialog.m_ofn.lpstrTitle = title;
    dialog.m_ofn.lpstrInitialDir = start;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    chosen = dialog.GetPathName();
    return !chosen.IsEmpty();
}

void ReportImport(CWnd* owner, BOOL imported)
{
    qvShowMessage(owner->GetSafeHwnd(), imported ? kStrImported : kStrNotImported,
                  MB_OK | (imported ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
}

} // namespace

void CMainFrame::OnImportPageBundle()
{
    CSingleDBChecker checker;
    if (!checker.Check(this))
        return;
    const CString folder = g_lastPageImportFolder.IsEmpty() ? GetQvcPathMgr().GetUserPageDir() : g_lastPageImportFolder;
    CString chosen;
    if (!AskBundle(this, "qao", "qao Files (*.qao)|*.qao|", kStrPageImportTitle, folder, chosen))
        return;
    ReportImport(this, ImportPageBundle(chosen, GetQvcPathMgr().GetUserPageDir()));
    g_lastPageImportFolder = FolderOf(chosen);
}

void CMainFrame::OnImportSymbolListBundle()
{
    CSingleDBChecker checker;
    if (!checker.Check(this))
        return;
    const CString folder = g_lastListImportFolder.IsEmpty() ? GetQvcPathMgr().GetUserListDir()
                                                            : g_lastListImportFolder;
    CString chosen;
    const CString filter = CStrUtil::LoadResourceString(kStrListFiles) + "(*.qsl)|*.qsl||";
    if (!AskBundle(this, "qsl", filter, kStrListImportTitle, folder, chosen))
        return;
    ReportImport(this, ImportSymbolListBundle(chosen));
    g_lastListImportFolder = FolderOf(chosen);
}

void CMainFrame::OnResetSystemFiles()
{
    // The page view of a page answers 6122 itself (its own system page);
    // here every packed system file goes back to its installed form.
    if (!qvRcDoResetSysFileAll())
        ShowLastError(kStrResetSystemFilesFailed, "");
}

void CMainFrame::OnUpdateResetSystemFiles(CCmdUI* pCmdUI)
{
    const CqvDoc* doc = GetActiveDoc();
    pCmdUI->Enable(doc && doc->IsPageDoc() && doc->GetModifiedLevel() != 0);
}

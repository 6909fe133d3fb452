// The main frame's common pages: CommonPage.xml in the user's data folder,
// and command 6000 that edits the list in the common pages organiser.
#include "app/mainframe/mainframe.h"

#include "pages/records/pageurl.h"
#include "common/base/qvcpathmgr.h"
#include "common/base/appservices.h"
#include "pages/dialogs/commonpagedlg.h"
#include "qvcommon/qvcommon.h"
#include "win32/afxdlgs.h"
#include "win32/files.h"
#include "win32/msgbox.h"
#include "zirevu/xmldoc.h"

#include <filesystem>
#include <system_error>

namespace {

// Keeps the user's list of common pages in two parallel arrays, urls and names, and mirrors them
// in an XML file. Loading fills the arrays by the index stored with each entry; saving writes each
// complete pair back under its array position. The organiser command loads first, lets a dialog
// edit copies of the arrays, and on OK overwrites the members and saves them.
constexpr UINT kStrCommonPagesNotSaved = 62960;
constexpr char kPageScheme[] = "page://";

// An empty user data folder gives an empty path, which the callers take as "no file" instead of
// writing to the root of a drive.
CString CommonPageFile()
{
    CString folder = GetQvcPathMgr().GetUserDataDir();
    if (folder.IsEmpty())
        return folder;
    return folder + "\\CommonPage.xml";
}

} // namespace

BOOL CMainFrame::SaveCommonPages()
{
    const CString path = CommonPageFile();
    if (path.IsEmpty()) {
        qvShowMessage(GetSafeHwnd(), kStrCommonPagesNotSaved, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    IAppServices* app = GetAppServices();
    CString text = CXmlWriter::Declaration(IsTraditionChinese() ? 950 : 936);
    text += "\n<COMMONUSEPAGE>\n";
    for (int i = 0; i < m_commonPageUrls.GetSize() && i < m_commonPageNames.GetSize(); ++i) {
        // Half a pair counts as no entry, so both halves are emptied. The position still counts:
        // with slots 0 and 2 filled, the file gets Index 0 and 2 and the gap survives a reload.
        if (m_commonPageUrls[i].IsEmpty() || m_commonPageNames[i].IsEmpty()) {
            m_commonPageUrls[i].Empty();
            m_commonPageNames[i].Empty();
            continue;
        }
        CString url = BuildUrlText(URL_PAGE, m_commonPageUrls[i], CString());
        if (app)
            url = app->CollapseUrlMacros(url);
        text.AppendFormat("\t<PAGE Index='%d' Url='%s' Name='%s'/>\n", i, CXmlWriter::Escape(url).GetString(),
                          CXmlWriter::Escape(m_commonPageNames[i]).GetString());
    }
    text += "</COMMONUSEPAGE>\n";
    if (!CXmlWriter::SaveText(path, text, IsTraditionChinese() ? 950 : 936)) {
        qvShowMessage(GetSafeHwnd(), kStrCommonPagesNotSaved, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

void CMainFrame::LoadCommonPages()
{
    const CString path = CommonPageFile();
    std::error_code ec;
    // The overload with an error code does not throw; a path that cannot be examined counts as a
    // missing file and the arrays stay as they are.
    if (path.IsEmpty() || !std::filesystem::exists(win32::NativePath(path.GetString()), ec))
        return;
    CXmlDoc doc;
    if (!doc.LoadFile(path) || !doc.GetRoot())
        return;
    for (const msxml::IXMLDOMNodePtr& node : doc.GetRoot()->childNodes()) {
        if (!node || node->nodeType() != msxml::NODE_ELEMENT)
            continue;
        int index = 0;
        if (!CXmlUtil::GetAttr(node, "Index", index))
            continue;
        CString url, name;
        // An element without an Index is passed over, but one with an Index and no Url or Name
        // ends the reading; entries before it are kept.
        if (!CXmlUtil::GetAttr(node, "Url", url) || !CXmlUtil::GetAttr(node, "Name", name))
            break;
        // The arrays are not grown here, so an index from the file must fit both of them.
        if (index < 0 || index >= m_commonPageUrls.GetSize() || index >= m_commonPageNames.GetSize())
            continue;
        if (!url.IsEmpty() && !name.IsEmpty()) {
            m_commonPageUrls[index] = url;
            m_commonPageNames[index] = name;
        }
    }
}

void CMainFrame::OnOrganizeCommonPages()
{
    // The stored list first, so that OK never drops entries not read yet.
    LoadCommonPages();
    IAppServices* app = GetAppServices();
    CStringArray paths, names;
    for (int i = 0; i < m_commonPageUrls.GetSize(); ++i) {
        CString path = m_commonPageUrls[i];
        if (app && !path.IsEmpty())
            path = app->ExpandUrlMacros(path);
        // The dialog works on paths without the scheme; the match ignores case, and sizeof minus
        // one leaves out the closing zero.
        if (path.Left(static_cast<int>(sizeof kPageScheme - 1)).CompareNoCase(kPageScheme) == 0)
            path = path.Mid(static_cast<int>(sizeof kPageScheme - 1));
        paths.Add(path);
        names.Add(i < m_commonPageNames.GetSize() ? m_commonPageNames[i] : CString());
    }
    CCommonPageDlg dialog(paths, names, this);
    if (qvDoModal(&dialog, 0, 1, 0) != IDOK)
        return;
    const CStringArray& resultNames = dialog.GetResultNames();
    const CStringArray& resultPaths = dialog.GetPaths();
    // Emptying each slot first removes entries that a now shorter result would otherwise leave
    // behind.
    for (int i = 0; i < m_commonPageUrls.GetSize(); ++i)
        m_commonPageUrls[i].Empty();
    for (int i = 0; i < m_commonPageNames.GetSize(); ++i)
        m_commonPageNames[i].Empty();
    for (int i = 0; i < resultNames.GetSize() && i < kMaxCommonPages && i < resultPaths.GetSize(); ++i) {
        m_commonPageUrls[i] = resultPaths[i];
        m_commonPageNames[i] = resultNames[i];
    }
    SaveCommonPages();
}

// The page-number table and PageNo.xml.
//
// PageNo.xml, in the edition's code page:
//
//     <?xml version='1.0' encoding='big5' ?>
//     <Configuration>
//     \t<Page ID='500' URL='page://C:\Data\a.qao'/>
//     \t<Page ID='501' URL=''/>
//     ... every user number 500 to 999, in order, empty ones included
//     </Configuration>
//
// Lines end in "\n"; URL values carry the five XML escapes. Reading takes every
// /Configuration/Page element (ID read as a 16-bit number, URL as text) and
// keeps only the ids of the user range; a later element with the same id wins.
#include "common/menu/pagenumbers.h"

#include "win32/encoding.h"
#include "win32/files.h"
#include "win32/msgbox.h"
#include "zirevu/xmldoc.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr int kReserved[] = {891, 893, 895, 981, 983, 985};

bool InRange(int n) { return n >= 0 && n < CPageNoTable::kCount; }

} // namespace

CString GetPageTitle(const CString& address)
{
    // The program's own paths use '/', addresses of Windows form '\\'.
    const int slash = std::max(address.ReverseFind('\\'), address.ReverseFind('/'));
    if (slash < 0)
        return address;
    CString rest = address.Mid(slash + 1);
    const int dot = rest.Find('.');
    return dot < 0 ? rest : rest.Left(dot);
}

CPageNoTable::CPageNoTable() = default;

CPageNoTable& CPageNoTable::Instance()
{
    static CPageNoTable table;
    return table;
}

BOOL CPageNoTable::IsReservedNumber(int n)
{
    for (int r : kReserved)
        if (r == n)
            return TRUE;
    return FALSE;
}

CString CPageNoTable::FilePath(const CString& folder) const
{
    return folder + "\\PageNo.xml";
}

BOOL CPageNoTable::SetFolderAndLoad(const CString& folder)
{
    m_folder = folder;
    return Load();
}

BOOL CPageNoTable::Load()
{
    ClearUserEntries();
    msxml::IXMLDOMDocumentPtr doc;
    if (!CXMLHelper::ParseXMLFile(FilePath(m_folder), doc))
        return FALSE;
    for (const msxml::IXMLDOMNodePtr& node : doc->selectNodes("/Configuration/Page")) {
        int id = 0;
        if (!CXmlUtil::GetAttr(node, "ID", id))
            continue;
        const int n = static_cast<int16_t>(id);
        if (!IsUserNumber(n))
            continue;
        const CString url = CXmlUtil::GetAttr(node, "URL", "");
        m_primary[n].address = url;
        m_primary[n].title = GetPageTitle(url);
    }
    return TRUE;
}

BOOL CPageNoTable::Save()
{
    if (m_folder.IsEmpty())
        return FALSE;  // no data folder known yet
    CString text = CXmlWriter::Declaration();
    text += "\n<Configuration>\n";
    for (int n = kFirstUser; n < kCount; ++n)
        text.AppendFormat("\t<Page ID='%d' URL='%s'/>\n", n, CXmlWriter::Escape(m_primary[n].address).GetString());
    text += "</Configuration>\n";
    return CXmlWriter::SaveText(FilePath(m_folder), text);
}

BOOL CPageNoTable::Get(int n, CString* address, CString* title) const
{
    if (address)
        address->Empty();
    if (title)
        title->Empty();
    if (!InRange(n))
        return FALSE;
    const Entry* e = !m_primary[n].address.IsEmpty() ? &m_primary[n]
                     : !m_code[n].address.IsEmpty()  ? &m_code[n]
                                                     : nullptr;
    if (!e)
        return FALSE;
    if (address)
        *address = e->address;
    if (title)
        *title = e->title;
    return TRUE;
}

BOOL CPageNoTable::HasAddress(int n) const
{
    return InRange(n) && !m_primary[n].address.IsEmpty();
}

int CPageNoTable::GetFirstFreeUserNumber() const
{
    for (int n = kFirstUser; n < kCount; ++n)
        if (m_primary[n].address.IsEmpty())
            return n;
    return -1;
}

void CPageNoTable::SetUserPage(int n, const CString& address)
{
    if (!IsUserNumber(n))
        return;
    m_primary[n].address = address;
    m_primary[n].title = address.IsEmpty() ? CString() : GetPageTitle(address);
}

void CPageNoTable::SetSystemEntry(int n, const CString& address, const CString& title)
{
    if (!IsSystemNumber(n))
        return;
    m_primary[n] = {address, title};
}

void CPageNoTable::SetCodeEntry(int n, const CString& address, const CString& title)
{
    if (!InRange(n))
        return;
    m_code[n] = {address, title};
}

void CPageNoTable::ClearSystemEntries()
{
    for (int n = 0; n < kFirstUser; ++n)
        m_primary[n] = {};
}

void CPageNoTable::ClearUserEntries()
{
    for (int n = kFirstUser; n < kCount; ++n)
        m_primary[n] = {};
}

void CPageNoTable::ClearCodeEntries()
{
    for (int n = 0; n < kFirstUser; ++n)
        m_code[n] = {};
    for (int r : kReserved)
        m_code[r] = {};
}

void CPageNoTable::SetCompanionTag(const char* key, const char* tag)
{
    m_companion.SetAt(key ? key : "", CString(tag));
}

BOOL CPageNoTable::GetCompanionTag(const char* key, CString& tag) const
{
    tag.Empty();
    if (!m_companion.Lookup(key ? key : "", tag))
        return FALSE;
    return !tag.IsEmpty();
}

void CPageNoTable::ClearCompanionTags()
{
    m_companion.RemoveAll();
}

void CPageNoTable::ReplaceInFile(const CString& oldText, const CString& newText, const CString& folder)
{
    if (oldText.IsEmpty() || newText.IsEmpty())
        return;
    m_folder = folder;
    const CString path = FilePath(folder);
    const std::string native = win32::ResolvePath(path.str());
    std::string bytes;
    if (!win32::ReadWholeFile(native, bytes))
        return;
    // The file is in the edition's code page; the texts compared are UTF-8.
    const std::string text = win32::ToUtf8(bytes);
    const CString oldEscaped = CXmlWriter::Escape(oldText);
    const CString newEscaped = CXmlWriter::Escape(newText);

    std::vector<CString> lines;
    CString tail;
    size_t start = 0;
    while (start < text.size()) {
        const size_t lf = text.find('\n', start);
        if (lf == std::string::npos) {
            tail = CString(text.substr(start));  // a last line without a line feed stays as it is
            break;
        }
        CString line(text.substr(start, lf - start));
        line.Trim();
        line.Replace(oldEscaped, newEscaped);
        lines.push_back(line);
        start = lf + 1;
    }
    if (!tail.IsEmpty())
        lines.push_back(tail);

    CString out;
    for (const CString& line : lines) {
        out += line;
        out += '\n';
    }
    if (!CXmlWriter::SaveText(path, out)) {
        CString message = "Can not write to " + path;
        ::MessageBox(nullptr, message, "Can not write file!", MB_OK);
    }
}

// ---- the program's store ----------------------------------------------------------------

void CPageNoStore::SetMenuPage(int n, LPCTSTR address, LPCTSTR name)
{
    if (IsMenuCode(n))
        CPageNoTable::Instance().SetSystemEntry(n, address ? address : "", name ? name : "");
}

void CPageNoStore::SetModulePage(int n, LPCTSTR address, LPCTSTR desc)
{
    if (n >= 0 && n < CPageNoTable::kCount)
        CPageNoTable::Instance().SetCodeEntry(n, address ? address : "", desc ? desc : "");
}

void CPageNoStore::ClearMenuPages() { CPageNoTable::Instance().ClearSystemEntries(); }

void CPageNoStore::ClearModulePages() { CPageNoTable::Instance().ClearCodeEntries(); }

BOOL CPageNoStore::GetPage(int n, CString& address, CString& name)
{
    return CPageNoTable::Instance().Get(n, &address, &name);
}

void CPageNoStore::SetCompanionPage(LPCTSTR key, LPCTSTR name)
{
    CPageNoTable::Instance().SetCompanionTag(key ? key : "", name ? name : "");
}

BOOL CPageNoStore::LookupCompanionPage(LPCTSTR key, CString& name)
{
    return CPageNoTable::Instance().GetCompanionTag(key ? key : "", name);
}

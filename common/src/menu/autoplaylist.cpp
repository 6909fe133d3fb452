// Auto-play lists and their file.
//
// AutoPlayList.xml, in the edition's code page:
//
//     <?xml version='1.0' encoding='big5' ?>
//     <AutoPlayList>
//     	<List Name = 'name' ID = 'id' >
//     		<Item Name = 'page' Url = 'address' Time = '10' />
//     	</List>
//     </AutoPlayList>
//
// values with the five XML escapes. The file is written by write-then-rename.
#include "common/menu/autoplaylist.h"

#include "msxml/msxml.h"
#include "qvlog/qvlog.h"
#include "resources/strings.h"
#include "win32/encoding.h"
#include "win32/msgbox.h"
#include "win32/files.h"
#include "win32/ole.h"
#include "win32/winbase.h"
#include "win32/winuser.h"
#include "zirevu/textutil.h"
#include "zirevu/xmldoc.h"

#include <cstdlib>
#include <string>

namespace {

CQVLog g_log("AutoPlayList");

// Starts with a backslash because it is appended to a folder given without one.
constexpr const char* kFileName = "\\AutoPlayList.xml";

CString Esc(const CString& text) { return CXmlWriter::Escape(text); }

}  // namespace

// ---- list ---------------------------------------------------------------------------

CString CAutoPlayList::NewID()
{
    GUID g{};
    CoCreateGuid(&g);
    CString id;
    // The layout is the usual 8-4-4-4-12 digits without braces. The third group is in lower case,
    // and since ids are compared as exact text, the format matters to anything that rebuilds one.
    id.Format("%08lX-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X", static_cast<unsigned long>(g.Data1), g.Data2,
              g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
              g.Data4[7]);
    return id;
}

BOOL CAutoPlayList::GetItem(int index, CAutoPlayItem& out) const
{
    if (index < 0 || index >= GetItemCount())
        return FALSE;
    out = m_items[static_cast<size_t>(index)];
    return TRUE;
}

// Name, id and address are escaped, as a quote inside them would end the attribute early; the time
// is a formatted number and needs no escaping.
void CAutoPlayList::WriteXml(CString& text) const
{
    text += "\t<List Name = '" + Esc(m_name) + "' ID = '" + Esc(m_id) + "' >\n";
    for (const CAutoPlayItem& item : m_items) {
        CString time;
        time.Format("%d", item.GetTime());
        text += "\t\t<Item Name = '" + Esc(item.GetName()) + "' Url = '" + Esc(item.GetUrl()) + "' Time = '" + time +
                "' />\n";
    }
    text += "\t</List>\n";
}

// FALSE on a missing attribute can leave the items read before it in the list, so Load throws such
// a list away.
BOOL CAutoPlayList::ReadXml(const msxml::IXMLDOMNodePtr& node)
{
    if (!node || !CXmlUtil::GetAttr(node, "Name", m_name) || !CXmlUtil::GetAttr(node, "ID", m_id))
        return FALSE;
    m_items.clear();
    for (const msxml::IXMLDOMNodePtr& child : node->childNodes()) {
        // The line breaks and tabs between the items are text nodes and are passed over.
        if (!child || child->nodeType() != msxml::NODE_ELEMENT)
            continue;
        CString name, url, time;
        if (!CXmlUtil::GetAttr(child, "Name", name) || !CXmlUtil::GetAttr(child, "Url", url) ||
            !CXmlUtil::GetAttr(child, "Time", time))
            return FALSE;
        // A Time that does not start with a number becomes 0.
        m_items.emplace_back(name, url, std::atoi(time.GetString()));
    }
    return TRUE;
}

// ---- store --------------------------------------------------------------------------

CAutoPlayListStore::CAutoPlayListStore() { m_selection.InitHashTable(17); }

// The store owns its lists, so they are deleted with it.
CAutoPlayListStore::~CAutoPlayListStore() { Clear(); }

// The list handed out still belongs to the store; the pointer is dead once that list is removed,
// replaced or cleared.
BOOL CAutoPlayListStore::GetAt(int index, CAutoPlayList*& out) const
{
    if (index < 0 || index >= GetCount())
        return FALSE;
    out = m_lists[static_cast<size_t>(index)];
    return TRUE;
}

// An empty id matches nothing, and among lists with the same id the first one is found.
int CAutoPlayListStore::IndexOfID(const CString& id) const
{
    if (id.IsEmpty())
        return -1;
    for (size_t i = 0; i < m_lists.size(); ++i)
        if (m_lists[i]->GetID() == id)
            return static_cast<int>(i);
    return -1;
}

BOOL CAutoPlayListStore::FindByID(const CString& id, CAutoPlayList*& out) const
{
    // An unknown id arrives at GetAt as -1 and is refused there, leaving out as it was.
    return GetAt(IndexOfID(id), out);
}

// The store takes over the list and deletes it later. Ids are not compared here, so a second list
// with a held id is accepted.
BOOL CAutoPlayListStore::Add(CAutoPlayList* list)
{
    if (!list)
        return FALSE;
    m_lists.push_back(list);
    return TRUE;
}

// The store takes over the list on TRUE; on FALSE it still belongs to the caller.
BOOL CAutoPlayListStore::ReplaceByID(const CString& id, CAutoPlayList* list)
{
    const int at = IndexOfID(id);
    if (at < 0 || !list)
        return FALSE;
    // Putting back the very list already held must not delete it.
    if (m_lists[static_cast<size_t>(at)] != list)
        delete m_lists[static_cast<size_t>(at)];
    m_lists[static_cast<size_t>(at)] = list;
    return TRUE;
}

BOOL CAutoPlayListStore::RemoveByID(const CString& id)
{
    const int at = IndexOfID(id);
    if (at < 0)
        return FALSE;
    // Erasing drops just the pointer, so the list itself is deleted first.
    delete m_lists[static_cast<size_t>(at)];
    m_lists.erase(m_lists.begin() + at);
    return TRUE;
}

// Load calls this first, so after a failed load the store is empty rather than holding the former
// lists.
void CAutoPlayListStore::Clear()
{
    for (CAutoPlayList* list : m_lists)
        delete list;
    m_lists.clear();
    m_selection.RemoveAll();
}

// A key without a stored selection gives -1.
int CAutoPlayListStore::GetSelection(int key) const
{
    int index = -1;
    return m_selection.Lookup(key, index) ? index : -1;
}

CString CAutoPlayListStore::BuildText() const
{
    CXmlWriter w;
    CString declaration;
    // The declaration is a resource format filled with an encoding text: 36077 for code page 936,
    // 36076 for any other.
    declaration.Format(CStrUtil::LoadResourceString(36075).GetString(),
                       CStrUtil::LoadResourceString(w.GetCodePage() == 936 ? 36077 : 36076).GetString());
    // An empty resource text falls back to the writer's own declaration, so the file still starts
    // with one.
    CString text = declaration.IsEmpty() ? CXmlWriter::Declaration() + "\n" : declaration;
    text += "<AutoPlayList>\n";
    for (const CAutoPlayList* list : m_lists)
        list->WriteXml(text);
    text += "</AutoPlayList>\n";
    return text;
}

BOOL CAutoPlayListStore::Save(const CString& folder) const
{
    if (folder.IsEmpty())
        return FALSE;
    CString error;
    if (!CXmlWriter::SaveText(folder + kFileName, BuildText(), CP_ACP, &error)) {
        g_log.Write(QVLOG_WARN, "%s%s not saved: %s", folder.GetString(), kFileName, error.GetString());
        return FALSE;
    }
    return TRUE;
}

// FALSE means an empty folder, a file that does not parse or a missing root element. TRUE does not
// promise that all lists were read, as the reading may stop part way.
BOOL CAutoPlayListStore::Load(const CString& folder)
{
    Clear();
    msxml::IXMLDOMDocumentPtr doc;
    if (folder.IsEmpty() || !CXMLHelper::ParseXMLFile(folder + kFileName, doc))
        return FALSE;
    const msxml::IXMLDOMNodePtr root = doc->selectSingleNode("/AutoPlayList");
    if (!root)
        return FALSE;
    for (const msxml::IXMLDOMNodePtr& node : root->childNodes()) {
        if (!node || node->nodeType() != msxml::NODE_ELEMENT)
            continue;
        auto* list = new CAutoPlayList;
        if (!list->ReadXml(node)) {
            // The reading stops at a list it cannot read; the lists before it stay.
            g_log.Write(QVLOG_WARN, "%s%s: a list lacks an attribute", folder.GetString(), kFileName);
            // The list is not in the store yet, so nothing else would delete it.
            delete list;
            break;
        }
        m_lists.push_back(list);
    }
    return TRUE;
}

// Works on the text of the file alone: lists already loaded keep their old values until the next
// Load. The search is literal, so a text holding an escaped character has to be passed in its
// escaped form.
void CAutoPlayListStore::ReplaceInFile(const CString& from, const CString& to, const CString& folder)
{
    if (from.IsEmpty() || to.IsEmpty())
        return;
    const CString path = folder + kFileName;
    std::string bytes;
    if (!win32::ReadWholeFile(win32::ResolvePath(path.str()), bytes))
        return;
    // Converted before the search, so the file's bytes and the given texts meet in one encoding.
    const std::string text = win32::ToUtf8(bytes);
    CString out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t lf = text.find('\n', start);
        const size_t end = lf == std::string::npos ? text.size() : lf;
        CString line(text.substr(start, end - start));
        // Trimming removes the indentation and a carriage return at the end; the XML means the
        // same without them.
        line.Trim();
        line.Replace(from, to);
        out += line;
        out += '\n';
        // Steps over the line feed. For "a\nb" the lines start at 0 and 2, and the next start, 4,
        // ends the loop; the last line gains a line feed.
        start = end + 1;
    }
    // A read-only file is written all the same.
    ::SetFileAttributes(path, FILE_ATTRIBUTE_NORMAL);
    if (!CXmlWriter::SaveText(path, out))
        ::MessageBox(nullptr, "Can not write to " + path, "Can not write file!", MB_OK);
}

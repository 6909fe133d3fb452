// The default page map of the menu XML.
#include "common/menu/defaultpagemap.h"

#include "zirevu/xmldoc.h"

namespace {

constexpr char kPlaceholder[] = "[SORVIK.RCFILE]\\";

CString ElementName(const msxml::IXMLDOMNodePtr& node)
{
    const CString name = node ? node->nodeName() : CString();
    // The DOM names text and comment nodes with a leading '#'; giving them an empty name lets the
    // callers skip them.
    return name.IsEmpty() || name[0] == '#' ? CString() : name;
}

} // namespace

// Adds to what the maps hold, as only Clear empties them. FALSE leaves the entries read up to that
// point in place.
BOOL CDefaultPageMap::Read(const CXmlDoc& doc)
{
    msxml::IXMLDOMNodePtr map = doc.SelectSingleNode("/*/DefaultPageMap");
    if (!map)
        return FALSE;
    for (const msxml::IXMLDOMNodePtr& exch : map->childNodes()) {
        if (ElementName(exch) != "ExchID")
            continue;
        CString id;
        if (!CXmlUtil::GetAttr(exch, "ID", id))
            return FALSE;
        for (const msxml::IXMLDOMNodePtr& symbol : exch->childNodes()) {
            const CString name = ElementName(symbol);
            if (name.IsEmpty())
                continue;
            CString type, subType, page;
            if (name != "Symbol" || !CXmlUtil::GetAttr(symbol, "ST", type) ||
                !CXmlUtil::GetAttr(symbol, "SST", subType) || !CXmlUtil::GetAttr(symbol, "MapPage", page))
                break;
            // ID 1 with ST 2 and SST 0 is kept under "1,2,0", the form LookupMapPage has to be
            // asked with.
            m_pages[id + "," + type + "," + subType] = page;
        }
    }
    msxml::IXMLDOMNodePtr special = doc.SelectSingleNode("/*/SpPage");
    if (!special)
        return FALSE;
    int position = 0;
    for (const msxml::IXMLDOMNodePtr& page : special->childNodes()) {
        const CString name = ElementName(page);
        if (name.IsEmpty())
            continue;
        if (name == "Page") {
            CString pageName;
            if (!CXmlUtil::GetAttr(page, "Name", pageName))
                return FALSE;
            CString number;
            number.Format("%d", position);
            m_special[pageName] = number;
        }
        // Counts other named elements too: a Page after one Page and one other element gets "2".
        ++position;
    }
    return TRUE;
}

CString CDefaultPageMap::LookupMapPage(const CString& key) const
{
    const auto it = m_pages.find(key);
    return it == m_pages.end() ? CString() : it->second;
}

BOOL CDefaultPageMap::IsSpecialPage(const CString& path) const
{
    CString text = path;
    text.Trim(' ');
    if (text.IsEmpty())
        return FALSE;
    const int at = text.Find(kPlaceholder);
    if (at < 0)
        return FALSE;
    // sizeof counts the closing NUL, hence the -1. The name is what follows the placeholder, so
    // "Main\" after it looks up "Main".
    CString name = text.Mid(at + static_cast<int>(sizeof(kPlaceholder)) - 1);
    name.TrimRight('\\');
    const auto it = m_special.find(name);
    return it != m_special.end() && !it->second.IsEmpty();
}

void CDefaultPageMap::Clear()
{
    m_pages.clear();
    m_special.clear();
}

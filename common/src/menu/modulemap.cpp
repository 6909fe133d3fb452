// Module maps: groups of named addresses read from the menu XML (Module/Map/
// Node, SalesMenu/<version>/Map/Node), built from the news providers, or from
// the user's favourites folder.
#include "common/menu/modulemap.h"

#include "common/menu/menuconfig.h"
#include "common/menu/menuservices.h"
#include "common/menu/menuconfig_text.h"
#include "msxml/msxml.h"
#include "win32/cfile.h"
#include "zirevu/xmldoc.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr unsigned kIdsNewsGroup = 36012;
constexpr unsigned kIdsAllProviders = 43692;
// Extensions of the files a folder scan lists: the user's favourites links
// and saved pages, and system page files.
constexpr const char* kListedExtensions[] = {"qal", "qap", "qvp"};

bool IsListedFile(const CString& name) {
    for (const char* extension : kListedExtensions) {
        const CString wanted = CString(".") + extension;
        if (name.GetLength() > wanted.GetLength() && name.Right(wanted.GetLength()).CompareNoCase(wanted) == 0)
            return true;
    }
    return false;
}

msxml::IXMLDOMNodePtr Select(const CXmlDoc& doc, const CString& xpath) {
    msxml::IXMLDOMElementPtr root = doc.GetRoot();
    msxml::IXMLDOMNodePtr out;
    if (!root || FAILED(root.selectSingleNode(xpath.GetString(), &out))) return nullptr;
    return out;
}

} // namespace

CString MakeModuleAddress(int id) {
    CString s;
    s.Format("module://5?%d", id);
    return s;
}

CMenuConfig& CModuleMap::Owner() const { return m_owner ? *m_owner : *g_pMenuConfig; }

// An integer attribute; false when absent or not a number.
static bool IntAttr(const msxml::IXMLDOMElementPtr& el, const char* name, int& value) {
    CString text;
    if (el.getAttribute(name, &text) != S_OK) return false;
    char* end = nullptr;
    long v = std::strtol(text.GetString(), &end, 10);
    if (text.IsEmpty() || *end != '\0') return false;
    value = static_cast<int>(v);
    return true;
}

// Reads the "Map" children of a map node into the map.
static void ReadMaps(CModuleMap& map, CMenuConfig& config, const msxml::IXMLDOMNodePtr& node) {
    for (msxml::IXMLDOMNodePtr m = node.firstChild(); m; m = m.nextSibling()) {
        msxml::IXMLDOMElementPtr child(m);
        if (!child || child.nodeName() != "Map") continue;
        CModuleGroup group;
        CString desc;
        if (!IntAttr(child, "ID", group.m_nID) || child.getAttribute("Name", &group.m_strName) != S_OK ||
            !IntAttr(child, "Col", group.m_nCol))
            continue;
        if (child.getAttribute("Desc", &desc) == S_OK && !desc.IsEmpty()) config.RegisterAddressDesc(group.m_strName, desc);
        for (msxml::IXMLDOMNodePtr n = child.firstChild(); n; n = n.nextSibling()) {
            msxml::IXMLDOMElementPtr el(n);
            if (!el || el.nodeName() != "Node") continue;
            CModuleItem item;
            if (el.getAttribute("Name", &item.m_strName) != S_OK || el.getAttribute("Url", &item.m_strUrl) != S_OK)
                continue;
            CString itemDesc;
            if (el.getAttribute("Desc", &itemDesc) == S_OK && !itemDesc.IsEmpty())
                config.RegisterAddressDesc(item.m_strUrl, itemDesc);
            int code = -1;
            if (IntAttr(el, "Code", code) && code != -1) config.SetModulePage(code, item.m_strUrl, itemDesc);
            IntAttr(el, "AccFlag", item.m_nAccFlag);
            group.m_items.push_back(std::move(item));
        }
        map.AddGroup(group);
    }
}

int CModuleMap::LoadFromMenuXml(const CXmlDoc& doc) {
    RemoveAll();
    msxml::IXMLDOMNodePtr node;
    CString key = Owner().Services().GetUserExtraValue("FullMenuKey");
    if (!key.IsEmpty() && menutext::IsXmlName(key)) {
        CString rights = "//UserAuth/Module";
        rights.Replace(CMenuConfig::kRightsPlaceholder, key);
        node = Select(doc, rights);
    }
    if (!node) node = Select(doc, "//Module");
    if (!node) return 0;
    ReadMaps(*this, Owner(), node);
    return 1;
}

int CModuleMap::LoadSalesMenu(const CXmlDoc& doc) {
    RemoveAll();
    msxml::IXMLDOMNodePtr node;
    CString version = Owner().Services().GetUserExtraValue("SalesMenu");
    if (!version.IsEmpty() && menutext::IsXmlName(version)) {
        CString path = "/Configuration/SalesMenu/Version";
        path.Replace("Version", version);
        node = Select(doc, path);
    }
    if (!node) node = Select(doc, "/Configuration/SalesMenu/DefaultVersion");
    if (!node) return 0;
    ReadMaps(*this, Owner(), node);
    return 1;
}

int CModuleMap::BuildNewsGroup(LPCTSTR urlTemplate) {
    RemoveAll();
    CString pattern = urlTemplate ? urlTemplate : "";
    CModuleGroup group;
    group.m_nID = kNewsGroupId;
    group.m_strName = menutext::LoadText(kIdsNewsGroup);
    group.m_nCol = 2;
    std::vector<IMenuServices::NamedCode> providers;
    Owner().Services().GetNewsProviders(providers);
    CModuleItem all;
    all.m_strName = menutext::LoadText(kIdsAllProviders);
    all.m_strUrl = menutext::FillPattern(pattern, "");
    group.m_items.push_back(all);
    if (providers.size() != 1) {
        for (const auto& p : providers) {
            CModuleItem item;
            item.m_strName = p.name;
            item.m_strUrl = menutext::FillPattern(pattern, p.code);
            group.m_items.push_back(item);
        }
    }
    AddGroup(group);
    return 1;
}

namespace {

struct FolderEntry {
    CString name;   // folder name or file title
    CString path;
};

// The sub-folders and page files of a folder, each sorted by name.
bool ListFolder(const CString& folder, std::vector<FolderEntry>& folders, std::vector<FolderEntry>& files) {
    CFileFind finder;
    CString pattern = folder;
    char sep = folder.Find('/') >= 0 ? '/' : '\\';
    if (!pattern.IsEmpty() && pattern[pattern.GetLength() - 1] != '\\' && pattern[pattern.GetLength() - 1] != '/')
        pattern += sep;
    pattern += "*";
    BOOL more = finder.FindFile(pattern);
    if (!more) return false;
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDots()) continue;
        if (finder.IsDirectory()) {
            folders.push_back({finder.GetFileName(), finder.GetFilePath()});
            continue;
        }
        CString name = finder.GetFileName();
        if (IsListedFile(name)) files.push_back({finder.GetFileTitle(), finder.GetFilePath()});
    }
    auto byName = [](const FolderEntry& a, const FolderEntry& b) { return a.name.Compare(b.name) < 0; };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    return true;
}

bool ScanFolder(CMenuConfig& config, const CString& folder, const CString& name, int& nextId,
                std::vector<CModuleGroup>& out) {
    size_t slot = out.size();
    out.emplace_back();
    out[slot].m_nID = nextId++;
    out[slot].m_strName = name;
    out[slot].m_nCol = 2;
    config.RegisterAddressDesc(MakeModuleAddress(out[slot].m_nID), name);
    std::vector<FolderEntry> folders, files;
    bool ok = ListFolder(folder, folders, files);
    for (const FolderEntry& f : folders) {
        CModuleItem item;
        item.m_strName = f.name;
        item.m_strUrl = MakeModuleAddress(nextId);
        out[slot].m_items.push_back(item);
        ok = ScanFolder(config, f.path, f.name, nextId, out) && ok;
    }
    for (const FolderEntry& f : files) {
        if (f.name.IsEmpty() || f.path.IsEmpty()) continue;
        CModuleItem item;
        item.m_strName = f.name;
        item.m_strUrl = f.path;
        out[slot].m_items.push_back(item);
    }
    return ok;
}

} // namespace

int CModuleMap::BuildFromFolder(LPCTSTR folder, int firstId) {
    RemoveAll();
    CString path = folder ? folder : "";
    if (path.IsEmpty()) return 0;
    CString own = path;
    own.TrimRight("\\/");
    int cut = std::max(own.ReverseFind('\\'), own.ReverseFind('/'));
    CString name = cut >= 0 ? own.Mid(cut + 1) : own;
    int nextId = firstId;
    std::vector<CModuleGroup> groups;
    bool ok = ScanFolder(Owner(), path, name, nextId, groups);
    if (!groups.empty()) {
        groups[0].m_strName = m_strText;
        Owner().RegisterAddressDesc(MakeModuleAddress(groups[0].m_nID), m_strText);
    }
    for (const CModuleGroup& g : groups) AddGroup(g);
    return ok ? 1 : 0;
}

BOOL CModuleMap::FindGroupIndex(int id, int& index) const {
    for (size_t i = 0; i < m_groups.size(); ++i) {
        if (m_groups[i].m_nID == id) {
            index = static_cast<int>(i);
            return TRUE;
        }
    }
    return FALSE;
}

int CModuleMap::GetGroup(int id, CModuleGroup& group) {
    if (id == kNewsGroupId) {
        // Group 5000 lives in the news-provider map, which rebuilds it from its
        // own template; any other map asked for it hands the request on and
        // keeps its own groups.
        CModuleMap* news = Owner().GetUrlMap(kNewsGroupId);
        if (news && news != this) return news->GetGroup(kNewsGroupId, group);
        BuildNewsGroup(m_strText);
    }
    if (id == kMergedGroupId) {
        CModuleGroup merged;
        merged.m_nID = kMergedGroupId;
        CModuleMap* news = Owner().GetUrlMap(kNewsGroupId);
        CModuleGroup newsGroup;
        if (news && news->GetGroup(kNewsGroupId, newsGroup)) merged.m_items = newsGroup.m_items;
        int index = -1;
        if (FindGroupIndex(kMergedSourceGroupId, index)) {
            const CModuleGroup& source = m_groups[static_cast<size_t>(index)];
            merged.m_strName = source.m_strName;
            merged.m_items.insert(merged.m_items.end(), source.m_items.begin(), source.m_items.end());
        }
        group = merged;
        return 1;
    }
    int index = -1;
    if (!FindGroupIndex(id, index)) return 0;
    group = m_groups[static_cast<size_t>(index)];
    return 1;
}

// The help menu page of the side pane.
#include "trade/sidepane/sidepanepages.h"

#include "common/base/appservices.h"
#include "msxml/msxml.h"
#include "zirevu/xmldoc.h"

namespace {

// Trailing white space of all kinds goes and one line feed comes back, so "<Menu/> \r\n" is stored
// as "<Menu/>\n". An empty text becomes "\n", which IsEmpty no longer reports as empty.
CString TrimmedWithLineFeed(const CString& text) {
    CString s = text;
    s.TrimRight();
    s += "\n";
    return s;
}

// This text goes in front of the menu text before parsing; without the application services the
// menu text is parsed as it stands.
CString RegionHeader() {
    IAppServices* app = GetAppServices();
    return app ? app->GetRegionText() : CString();
}

// The "Menu" element of a menu text, or null.
msxml::IXMLDOMNodePtr LoadMenu(CXmlDoc& doc, const CString& menuText) {
    // A text that does not parse gives null, which the callers treat like a menu without entries.
    if (!doc.LoadString(RegionHeader() + menuText)) return nullptr;
    return doc.SelectSingleNode("/Menu");
}

// Counts nodes of every kind, also those ReadChildren passes over, so TRUE does not promise that
// the tree received an item.
BOOL HasChildNode(const msxml::IXMLDOMNodePtr& node) {
    if (!node) return FALSE;
    msxml::IXMLDOMNodeListPtr children = node->childNodes();
    long count = 0;
    return children && children->get_length(&count) == S_OK && count > 0;
}

// Only S_OK counts as found; another success code such as S_FALSE reads as a missing attribute.
BOOL Attribute(const msxml::IXMLDOMElementPtr& element, const char* name, CString& out) {
    return element->getAttribute(name, &out) == S_OK;
}

// Whether the side pane's tree holds the help menu: it is empty or filled by
// another page after the pane selected the help tab without filling it.
bool TreeLacksMenu(CTreeCtrl* tree) {
    if (tree->GetCount() == 0) return true;
    // A tree of another class carries no page id, so for it only the item count decides.
    auto* pane = dynamic_cast<CTarvelPaneTreeCtrl*>(tree);
    return pane && pane->GetPageId() != CTarvelPaneDlg::kPageHelp;
}

// The side pane's tree is about to hold the help menu.
void ClaimTree(CTreeCtrl* tree) {
    if (auto* pane = dynamic_cast<CTarvelPaneTreeCtrl*>(tree)) pane->SetPageId(CTarvelPaneDlg::kPageHelp);
}

} // namespace

// Takes digits only: "012" gives 12, while "", "-3" and "1a" give -1. Folders carry the same -1 as
// item data, so OnSelChanged ignores an entry whose code is refused.
int CHelpMenuPage::ParseCode(const CString& text) {
    if (text.IsEmpty()) return -1;
    long value = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
        if (value > 0x7FFFFFFF) return -1;
    }
    return static_cast<int>(value);
}

// SetData, Rebuild and SelectCurrentCode get no tree argument and work on this pointer. Until it
// is set, SetData returns TRUE and keeps nothing of what it was given.
BOOL CHelpMenuPage::AttachTree(CTreeCtrl* tree) {
    m_tree = tree;
    return TRUE;
}

BOOL CHelpMenuPage::InsertTab(CTabCtrl* tab, int position) { return InsertTabOf(tab, position, kTabText, kTabImage); }

BOOL CHelpMenuPage::AddTabTip(CWnd* tab, CToolTipCtrl* tip, int position) {
    // Removing first keeps the tool id from being registered twice when the tab row is built
    // again. The result is ignored because the first time there is nothing to remove.
    RemoveTipOf(tab, tip, kTabTip);
    return AddTipOf(tab, tip, position, kTabTip);
}

BOOL CHelpMenuPage::RemoveTabTip(CWnd* tab, CToolTipCtrl* tip) { return RemoveTipOf(tab, tip, kTabTip); }

BOOL CHelpMenuPage::Populate(CTreeCtrl* tree) {
    if (!m_tree) m_tree = tree;
    // A tree that already has items is left alone. Rebuild must run first because it fills
    // m_items, where SelectCurrentCode looks up the code remembered by SetData.
    if (m_tree && m_tree->GetCount() == 0) {
        Rebuild();
        SelectCurrentCode();
    }
    return TRUE;
}

// Only the texts are dropped; the tree items and both maps stay until a later Rebuild with a new
// menu text.
void CHelpMenuPage::Clear() {
    m_currentAddress.Empty();
    m_currentCode.Empty();
    m_menuText.Empty();
}

// Walks the elements depth first and appends the items in document order. The untyped argument
// must point to an IXMLDOMNodePtr, and m_tree must be set.
void CHelpMenuPage::ReadChildren(void* nodePtr, HTREEITEM parent) {
    const msxml::IXMLDOMNodePtr& node = *static_cast<const msxml::IXMLDOMNodePtr*>(nodePtr);
    msxml::IXMLDOMNodeListPtr children = node->childNodes();
    long count = 0;
    if (!children || children->get_length(&count) != S_OK) return;
    for (long i = 0; i < count; ++i) {
        msxml::IXMLDOMElementPtr element = children->item(i);
        // A child that is no element, a comment for instance, leaves the pointer null.
        if (!element) continue;
        const CString name = element->tagName();
        CString text;
        if (name == "PopupMenu") {
            // A folder without a text is left out together with everything below it.
            if (!Attribute(element, "Text", text)) continue;
            HTREEITEM folder = m_tree->InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, text, 1, 1, 0,
                                                  0, static_cast<LPARAM>(-1), parent, TVI_LAST);
            if (!folder) continue;
            msxml::IXMLDOMNodePtr child = element;
            ReadChildren(&child, folder);
        } else if (name == "MenuItem") {
            CString url;
            if (!Attribute(element, "Text", text) || !Attribute(element, "Url", url)) continue;
            CString codeText;
            const BOOL hasCode = Attribute(element, "Code", codeText);
            // An entry without a code gets -1 too: it is shown, but selecting it requests no page.
            const int code = hasCode ? ParseCode(codeText) : -1;
            m_addresses[code] = url;
            HTREEITEM entry = m_tree->InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, text, 2, 2, 0, 0,
                                                 static_cast<LPARAM>(code), parent, TVI_LAST);
            // The key is the code as written, not its number, so "007" is not found by "7". If a
            // code occurs twice, the later item wins.
            if (entry && hasCode) m_items[std::string(codeText.GetString())] = entry;
        }
    }
}

BOOL CHelpMenuPage::Rebuild() {
    if (!m_tree) return TRUE;
    // Leaves here before anything is cleared, so the tree keeps its present items and the caller
    // has to deal with them.
    if (m_menuText.IsEmpty()) return FALSE;
    // Both maps go together with the items: m_items holds handles that DeleteAllItems makes
    // invalid.
    m_addresses.clear();
    m_items.clear();
    m_tree->SetRedraw(FALSE);
    m_tree->DeleteAllItems();
    CXmlDoc doc;
    msxml::IXMLDOMNodePtr menu = LoadMenu(doc, m_menuText);
    BOOL result = FALSE;
    if (menu) {
        ReadChildren(&menu, TVI_ROOT);
        result = HasChildNode(menu);
    }
    m_tree->SetRedraw(TRUE);
    m_tree->Invalidate();
    return result;
}

// Parses the stored text afresh and leaves the tree alone, so SetData can check a menu that is
// already shown.
BOOL CHelpMenuPage::MenuHasChildren() const {
    if (m_menuText.IsEmpty()) return FALSE;
    CXmlDoc doc;
    return HasChildNode(LoadMenu(doc, m_menuText));
}

BOOL CHelpMenuPage::SelectCurrentCode() {
    if (!m_tree) return TRUE;
    if (m_currentCode.IsEmpty() || m_tree->GetCount() == 0) return FALSE;
    // SelectItem raises the selection notice before it returns. The flag makes OnSelChanged stop
    // there, so a code set by the host is not sent back to the owner as a page request.
    m_selecting = TRUE;
    auto it = m_items.find(std::string(m_currentCode.GetString()));
    if (it != m_items.end()) {
        m_tree->SelectItem(it->second);
        // Expanding by code raises no expansion notice, so OnItemExpanding does not run and the
        // open folder image is set here for each ancestor.
        for (HTREEITEM up = m_tree->GetParentItem(it->second); up; up = m_tree->GetParentItem(up)) {
            m_tree->SetItemImage(up, 0, 0);
            m_tree->Expand(up, TVE_EXPAND);
        }
    }
    m_selecting = FALSE;
    // TRUE also when the code is not in the menu; the selection then stays as it was.
    return TRUE;
}

BOOL CHelpMenuPage::OnSelChanged(CTarvelPageEvent& event) {
    HTREEITEM item = tarvelpane::EventItem(event);
    if (!m_tree || !item) return FALSE;
    // The narrowing to int brings the stored -1 back even where item data is 64 bits wide.
    const auto data = static_cast<int>(static_cast<LPARAM>(m_tree->GetItemData(item)));
    if (data == -1) return FALSE;
    if (m_selecting) return TRUE;
    m_currentCode.Format("%d", data);
    auto it = m_addresses.find(data);
    if (it == m_addresses.end()) return FALSE;
    m_currentAddress = it->second;
    // The message carries the address of a member, so it is sent and not posted: a later selection
    // or Clear would change the text before a posted message was read.
    if (event.owner && event.owner->GetSafeHwnd())
        event.owner->SendMessage(tarvelpane::kMsgHelpAddress, reinterpret_cast<WPARAM>(&m_currentAddress), 0);
    return TRUE;
}

BOOL CHelpMenuPage::OnItemExpanding(CTarvelPageEvent& event) {
    HTREEITEM item = tarvelpane::EventItem(event);
    if (!m_tree || !item) return TRUE;
    m_tree->SetRedraw(FALSE);
    // Image 0 is the open folder and 1 the closed one; any action other than a plain expand shows
    // the folder as closed.
    const int image = tarvelpane::EventAction(event) == TVE_EXPAND ? 0 : 1;
    m_tree->SetItemImage(item, image, image);
    m_tree->SetRedraw(TRUE);
    m_tree->Invalidate();
    return TRUE;
}

BOOL CHelpMenuPage::SetData(int kind, const CString& text) {
    if (!m_tree) return TRUE;
    switch (kind) {
    case 0: {
        // Letter case is ignored, so a text that differs from the stored one only in case does not
        // replace it.
        const BOOL differs = text.CompareNoCase(m_menuText) != 0;
        if (differs || TreeLacksMenu(m_tree)) {
            // The same menu is built again when the tree does not show it.
            if (differs) m_menuText = TrimmedWithLineFeed(text);
            // The page id is set before the build, so that the next call with the same text does
            // not find the tree in another page's name.
            ClaimTree(m_tree);
            const BOOL result = Rebuild();
            // Covers the case where Rebuild left early. With no stored menu, an empty text and
            // another page's items in the tree, nothing differs, Rebuild returns FALSE at once,
            // and those foreign items are removed here.
            if (!result && m_tree->GetCount() > 0) {
                m_tree->SelectItem(nullptr);
                m_tree->DeleteAllItems();
            }
            return result;
        }
        if (MenuHasChildren()) return TRUE;
        if (m_tree->GetCount() > 0) {
            m_tree->SelectItem(nullptr);
            m_tree->DeleteAllItems();
        }
        return FALSE;
    }
    case 1:
        // With items present the code is selected at once. With an empty tree it is only
        // remembered for the next Populate, and without a menu text it is dropped.
        if (m_tree->GetCount() > 0) {
            m_currentCode = text;
            return SelectCurrentCode();
        }
        if (!m_menuText.IsEmpty())
            m_currentCode = text;
        else
            m_currentCode.Empty();
        return FALSE;
    case 2: return FALSE;
    default: return TRUE;
    }
}

// The news pane's settings sheet: the filter page (watch list, providers,
// categories).
#include "panes/news/newssheet.h"

#include "common/base/appwnd.h"
#include "common/stock/stockmgr.h"
#include "pages/modes/modedata.h"
#include "qvsymbol/qvsymbol.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

// The two texts ApplyChanges shows when a filter box is ticked but its tree has nothing marked.
constexpr UINT kNoProvider = 43513;
constexpr UINT kNoCategory = 43514;

// A zero-terminated text field of a fixed-size record.
CString Field(const char* field, size_t width) { return CString(field, static_cast<int>(strnlen(field, width))); }

} // namespace

// WM_LBUTTONDOWN is taken as a plain message here: the handler reads wParam as a tree's control id
// and lParam as its new state. A real click has only small key flags in wParam, which never equal
// 1225 or 1226.
BEGIN_MESSAGE_MAP(CNewsFilterPage, CModePropertyPage)
    ON_BN_CLICKED(1102, OnChooseList)
    ON_BN_CLICKED(1198, OnProviderFilter)
    ON_BN_CLICKED(1199, OnCategoryFilter)
    ON_MESSAGE(WM_LBUTTONDOWN, OnTreeCheckChanged)
END_MESSAGE_MAP()

CNewsModeData* CNewsFilterPage::Record() const
{
    return SheetRecord<CNewsModeData, CNewsModeSheet>();
}

void CNewsFilterPage::DoDataExchange(CDataExchange* pDX)
{
    CModePropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1225, m_providers);
    DDX_Control(pDX, 1226, m_categories);
}

BOOL CNewsFilterPage::OnInitDialog()
{
    // The base call attaches both trees through DoDataExchange, so it must come before they are
    // used below.
    CModePropertyPage::OnInitDialog();
    for (CCheckTreeCtrl* tree : {&m_categories, &m_providers}) {
        if (CFont* font = GetFont())
            tree->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
        // A mark is shown as an item image, and AnyTopChecked reads it back from there, so the
        // images are loaded before the trees are filled.
        tree->LoadImages();
    }
    InitControls();
    return TRUE;
}

void CNewsFilterPage::InitControls()
{
    if (!Record() || !GetSafeHwnd())
        return;
    ShowListFilter();
    // Emptied first, so that running this again does not pile up entries. Without a stock manager
    // the list stays empty, and so do both trees.
    m_filter.Clear();
    if (g_pStockMgr)
        g_pStockMgr->FillNewsFilterList(&m_filter);
    CheckDlgButton(1198, Record()->GetFilterProvider() ? BST_CHECKED : BST_UNCHECKED);
    FillProviderTree();
    CheckDlgButton(1199, Record()->GetFilterCat() ? BST_CHECKED : BST_UNCHECKED);
    FillCategoryTree();
}

// ---- the watch list ----

void CNewsFilterPage::ShowListFilter()
{
    CNewsModeData* record = Record();
    CheckDlgButton(1200, record->GetFilterSymbol() ? BST_CHECKED : BST_UNCHECKED);
    const CListID* id = record->GetListID(1);
    // With no list in the record, m_list gets kind 0 and an empty id, which the test below treats
    // as the default list.
    m_list.SetData(id ? id->GetType() : 0, id ? id->GetID().GetString() : "", TRUE);
    if (m_list.GetType() != 0) {
        ShowListName(m_list.GetType(), m_list.GetID());
        return;
    }
    // The default list: its name.
    CString name;
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    int index = -1;
    // Each step depends on the one before. If any of them fails the name stays empty and the label
    // is cleared rather than left with an old text.
    if (lists && lists->GetDefaultListIdx(&index) && index >= 0) {
        QVSymbolListInfo info{};
        if (lists->GetQVSymbolListInfo(index, &info, 1))
            lists->GetQVSymbolListName(info.id, name, 1);
    }
    SetDlgItemText(1122, name.GetString());
}

void CNewsFilterPage::ShowListName(int kind, const CString& name)
{
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    CString text;
    switch (kind) {
    case 1:
    case 6:
        if (lists)
            lists->GetQVSymbolListName(name.GetString(), text, kind);
        break;
    case 2:
    case 7:
        // Kinds 2 and 7 share the group lookup and differ in its first argument: 1 for kind 2, 101
        // for kind 7. Kinds 1 and 6 above pass the kind itself instead.
        if (lists)
            lists->GetGroupName(kind == 2 ? 1 : 101, name.GetString(), text, 1);
        break;
    default: {
        // Other kinds: the list id's text without its kind and comma.
        CListID* id = Record() ? Record()->GetListID(1) : nullptr;
        if (id) {
            text = id->ToString();
            // Cuts exactly two characters, which fits a kind of one digit: "3,ABC" becomes "ABC".
            // A text of two characters or fewer has nothing after the comma and gives an empty
            // label.
            text = text.GetLength() > 2 ? text.Mid(2) : CString();
        }
        break;
    }
    }
    SetDlgItemText(1122, text.GetString());
}

void CNewsFilterPage::OnChooseList()
{
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    if (!lists)
        return;
    // The dialog starts from the current choice and writes the new one into these locals, so
    // cancelling leaves m_list as it was.
    int kind = m_list.GetType();
    CString name = m_list.GetID();
    if (!CQVSymbolListMgr::DoSelectUI(lists, g_pStockMgr->GetSymbolTableMgr(), m_hWnd, kind, name, 0, FALSE))
        return;
    ShowListName(kind, name);
    // Only the page's own copy changes here; the record gets the list in ApplyChanges. The box is
    // ticked as well, since a chosen list has no effect while the symbol filter is off.
    FillListIDByKind(&m_list, kind, name);
    CheckDlgButton(1200, BST_CHECKED);
}

// ---- the trees ----

CString CNewsFilterPage::ItemKey(const CCheckTreeCtrl& tree, HTREEITEM item) const
{
    // The item data is an index into the record vector of its tree, and the tree's address tells
    // which vector that is. An index past the end gives an empty key instead of a read outside the
    // vector.
    const auto at = static_cast<size_t>(tree.GetItemData(item));
    if (&tree == &m_providers)
        return at < m_providerRecords.size() ? Field(m_providerRecords[at].code, sizeof m_providerRecords[at].code)
                                             : CString();
    return at < m_categoryRecords.size() ? Field(m_categoryRecords[at].code, sizeof m_categoryRecords[at].code)
                                         : CString();
}

// Marks the first item whose code matches, ignoring case, looking at each top item and then its
// children. A code the tree doesn't have is passed over, so it drops out of the record at the next
// ApplyChanges, which collects codes from the trees only.
void CNewsFilterPage::CheckByKey(CCheckTreeCtrl& tree, const CString& key)
{
    for (HTREEITEM top = tree.GetRootItem(); top; top = tree.GetNextSiblingItem(top)) {
        if (strcasecmp(ItemKey(tree, top).GetString(), key.GetString()) == 0) {
            tree.SetMark(top, CCheckTreeCtrl::kChecked);
            return;
        }
        for (HTREEITEM child = tree.GetChildItem(top); child; child = tree.GetNextSiblingItem(child))
            if (strcasecmp(ItemKey(tree, child).GetString(), key.GetString()) == 0) {
                tree.SetMark(child, CCheckTreeCtrl::kChecked);
                return;
            }
    }
}

void CNewsFilterPage::FillProviderTree()
{
    m_providers.DeleteAllItems();
    // A negative count is taken as 0; cast to size_t as it is, it would ask for an enormous
    // vector.
    m_providerRecords.assign(static_cast<size_t>(std::max(m_filter.GetProviderCount(), 0)), NewsProviderRecord{});
    for (size_t i = 0; i < m_providerRecords.size(); ++i)
        m_filter.GetProvider(static_cast<int>(i), &m_providerRecords[i]);
    for (size_t i = 0; i < m_providerRecords.size(); ++i) {
        // Field stops at the field's width, so a name that fills it without a terminating zero is
        // not read past its end.
        const CString name = Field(m_providerRecords[i].name, sizeof m_providerRecords[i].name);
        HTREEITEM item = m_providers.InsertItem(name.GetString(), 0, 0, TVI_ROOT, TVI_LAST);
        // The index, not a pointer, ties the item to its record. ItemKey relies on it, so the
        // vector must keep its order while the tree has items.
        m_providers.SetItemData(item, i);
        m_providers.EnsureVisible(item);
    }
    // The stored codes are marked last, once every item they could match is in the tree.
    const CStringArray& chosen = Record()->GetProviderList();
    for (INT_PTR i = 0; i < chosen.GetSize(); ++i)
        CheckByKey(m_providers, chosen[i]);
}

void CNewsFilterPage::FillCategoryTree()
{
    m_categories.DeleteAllItems();
    m_categoryRecords.assign(static_cast<size_t>(std::max(m_filter.GetCategoryCount(), 0)), NewsCategoryRecord{});
    for (size_t i = 0; i < m_categoryRecords.size(); ++i)
        m_filter.GetCategory(static_cast<int>(i), &m_categoryRecords[i]);
    auto insert = [&](size_t i, HTREEITEM parent) {
        const CString name = Field(m_categoryRecords[i].name, sizeof m_categoryRecords[i].name);
        HTREEITEM item = m_categories.InsertItem(name.GetString(), 0, 0, parent, TVI_LAST);
        m_categories.SetItemData(item, i);
        m_categories.EnsureVisible(item);
    };
    // Top-level categories go in during a pass of their own, because a sub-category can only be
    // inserted under an item that already exists.
    for (size_t i = 0; i < m_categoryRecords.size(); ++i)
        if (m_categoryRecords[i].parent[0] == '\0')
            insert(i, TVI_ROOT);
    // Sub-categories come grouped by parent, in their parents' order: the
    // search for a parent goes on from the previous one. Once it runs past
    // the last category the rest stay at the top level.
    HTREEITEM from = m_categories.GetRootItem();
    for (size_t i = 0; i < m_categoryRecords.size(); ++i) {
        const NewsCategoryRecord& rec = m_categoryRecords[i];
        if (rec.parent[0] == '\0')
            continue;
        const CString parentKey = Field(rec.parent, sizeof rec.parent);
        HTREEITEM parent = from;
        // With top items A and B and sub-categories a1 of A, b1 and b2 of B, the search stays on A
        // for a1, steps to B for b1 and stays there for b2. Codes are compared with case here,
        // unlike in CheckByKey.
        while (parent && ItemKey(m_categories, parent) != parentKey)
            parent = m_categories.GetNextSiblingItem(parent);
        from = parent;
        if (parent) {
            insert(i, parent);
            m_categories.Expand(parent, TVE_EXPAND);
        } else {
            insert(i, TVI_ROOT);
        }
    }
    const CStringArray& chosen = Record()->GetCategoryList();
    for (INT_PTR i = 0; i < chosen.GetSize(); ++i)
        CheckByKey(m_categories, chosen[i]);
    // A checked parent with unchecked children is partly checked.
    for (HTREEITEM top = m_categories.GetRootItem(); top; top = m_categories.GetNextSiblingItem(top)) {
        // The record lists codes without telling full from partial marks, so the difference is
        // worked out again here. An unchecked parent is left alone.
        if (m_categories.GetMark(top) == CCheckTreeCtrl::kUnchecked)
            continue;
        int children = 0, checked = 0;
        for (HTREEITEM child = m_categories.GetChildItem(top); child; child = m_categories.GetNextSiblingItem(child)) {
            ++children;
            checked += m_categories.GetMark(child) != CCheckTreeCtrl::kUnchecked ? 1 : 0;
        }
        // A parent with three children of which one is marked gives 3 against 1 and becomes
        // partial. Without children it is 0 against 0 and the parent stays fully checked.
        if (children != checked)
            m_categories.SetMark(top, CCheckTreeCtrl::kPartial);
    }
}

void CNewsFilterPage::OnProviderFilter()
{
    // Unticking the box drops all marks in the tree. Ticking it marks nothing, so the user still
    // has to choose a provider before ApplyChanges accepts the page.
    if (IsDlgButtonChecked(1198) != BST_CHECKED)
        m_providers.ResetAllItems(CCheckTreeCtrl::kUnchecked);
}

void CNewsFilterPage::OnCategoryFilter()
{
    if (IsDlgButtonChecked(1199) != BST_CHECKED)
        m_categories.ResetAllItems(CCheckTreeCtrl::kUnchecked);
}

LRESULT CNewsFilterPage::OnTreeCheckChanged(WPARAM wParam, LPARAM lParam)
{
    // Ties each tree to its box: 1225 to 1198 and 1226 to 1199. Any other sender gives 0 and is
    // ignored, as is any lParam other than 0 or 1.
    const UINT box = wParam == 1225 ? 1198 : wParam == 1226 ? 1199 : 0;
    if (box && (lParam == 0 || lParam == 1))
        CheckDlgButton(static_cast<int>(box), lParam == 1 ? BST_CHECKED : BST_UNCHECKED);
    return 0;
}

// Looks at the top level only. A partial mark counts too, because anything but kUnchecked is
// accepted, so a category with just some children marked is enough.
BOOL CNewsFilterPage::AnyTopChecked(const CCheckTreeCtrl& tree)
{
    for (HTREEITEM top = tree.GetRootItem(); top; top = tree.GetNextSiblingItem(top)) {
        TVITEM item{};
        item.mask = TVIF_HANDLE | TVIF_IMAGE;
        item.hItem = top;
        if (tree.GetItem(&item) && item.iImage != CCheckTreeCtrl::kUnchecked)
            return TRUE;
    }
    return FALSE;
}

// ---- applying ----

BOOL CNewsFilterPage::ApplyChanges()
{
    CNewsModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return TRUE;
    const BOOL providerOn = IsDlgButtonChecked(1198) == BST_CHECKED;
    const BOOL categoryOn = IsDlgButtonChecked(1199) == BST_CHECKED;
    UINT refusal = 0;
    // Both checks run before anything is written, so a refusal leaves the record untouched. If
    // both filters lack a choice, only the provider message is shown.
    if (providerOn && !AnyTopChecked(m_providers))
        refusal = kNoProvider;
    else if (categoryOn && !AnyTopChecked(m_categories))
        refusal = kNoCategory;
    if (refusal) {
        ShowMessageId(this, refusal, 0);
        // The sheet may be showing its other page, so this one is brought forward to let the user
        // see what was refused.
        if (auto* sheet = dynamic_cast<CPropertySheet*>(GetParentSheet()))
            sheet->SetActivePage(this);
        return FALSE;
    }
    record->SetFilterSymbol(IsDlgButtonChecked(1200) == BST_CHECKED ? 1 : 0);
    CListID list;
    // The id is built afresh from the page's kind and name, the two values that OnChooseList and
    // ShowListFilter keep in m_list.
    FillListIDByKind(&list, m_list.GetType(), m_list.GetID());
    record->SetListID(list);
    record->SetFilterProvider(providerOn ? 1 : 0);
    CStringArray providers;
    for (HTREEITEM top = m_providers.GetRootItem(); top; top = m_providers.GetNextSiblingItem(top)) {
        // Providers are stored only when fully checked; a partial mark is not enough here, in
        // contrast to the categories below.
        if (m_providers.GetMark(top) == CCheckTreeCtrl::kChecked)
            providers.Add(ItemKey(m_providers, top));
        for (HTREEITEM child = m_providers.GetChildItem(top); child; child = m_providers.GetNextSiblingItem(child))
            if (m_providers.GetMark(child) == CCheckTreeCtrl::kChecked)
                providers.Add(ItemKey(m_providers, child));
    }
    record->SetProviderList(providers);
    record->SetFilterCat(categoryOn ? 1 : 0);
    CStringArray categories;
    for (HTREEITEM top = m_categories.GetRootItem(); top; top = m_categories.GetNextSiblingItem(top)) {
        // Partly checked parents are stored along with their marked children: a parent with one of
        // three children marked adds two codes. FillCategoryTree needs the parent's code to bring
        // the partial mark back, as it skips unchecked parents.
        if (m_categories.GetMark(top) != CCheckTreeCtrl::kUnchecked)
            categories.Add(ItemKey(m_categories, top));
        for (HTREEITEM child = m_categories.GetChildItem(top); child; child = m_categories.GetNextSiblingItem(child))
            if (m_categories.GetMark(child) != CCheckTreeCtrl::kUnchecked)
                categories.Add(ItemKey(m_categories, child));
    }
    record->SetCategoryList(categories);
    return TRUE;
}

BOOL CNewsFilterPage::OnApply()
{
    const BOOL result = ApplyChanges();
    // After a refusal the page stays open for correction, so the trees and their records must be
    // kept.
    if (result)
        FreeRecordBuffers();
    return result;
}

void CNewsFilterPage::OnCancel()
{
    // The trees are emptied while their windows still exist, before the base class handles the
    // cancel.
    FreeRecordBuffers();
    CModePropertyPage::OnCancel();
}

void CNewsFilterPage::FreeRecordBuffers()
{
    // The trees point into the buffers: empty them first.
    if (m_providers.GetSafeHwnd())
        m_providers.DeleteAllItems();
    if (m_categories.GetSafeHwnd())
        m_categories.DeleteAllItems();
    m_providerRecords.clear();
    m_categoryRecords.clear();
}

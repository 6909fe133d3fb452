// The news bar's settings dialog.
#include "app/mainframe/newsbarsettingdlg.h"

#include "common/base/appwnd.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "resources/strings.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

constexpr UINT kNoProvider = 43513;
constexpr UINT kNoCategory = 43514;
constexpr UINT kDefaultFace = 36021;
constexpr int kMinRows = 3;
constexpr int kMaxRows = 10;

// A record field that fills its width has no closing zero; strnlen stops at the width, so an
// 8-byte field with 8 characters gives all 8.
CString Field(const char* field, size_t width) { return CString(field, static_cast<int>(strnlen(field, width))); }

BOOL AnyTopChecked(const CCheckTreeCtrl& tree) {
    // A partly checked item counts as well, so a category with only some children chosen passes
    // the test in Collect.
    for (HTREEITEM top = tree.GetRootItem(); top; top = tree.GetNextSiblingItem(top))
        if (tree.GetMark(top) != CCheckTreeCtrl::kUnchecked) return TRUE;
    return FALSE;
}

} // namespace

IMPLEMENT_DYNAMIC(CNewsBarSettingDlg, CDialog)

BEGIN_MESSAGE_MAP(CNewsBarSettingDlg, CDialog)
    ON_BN_CLICKED(CNewsBarSettingDlg::kProviderBox, OnProviderFilter)
    ON_BN_CLICKED(CNewsBarSettingDlg::kCategoryBox, OnCategoryFilter)
    ON_MESSAGE(WM_LBUTTONDOWN, OnTreeCheckChanged)
END_MESSAGE_MAP()

CNewsBarSettingDlg::CNewsBarSettingDlg() : CDialog(kTemplate, nullptr) {}

CNewsBarSettingDlg::~CNewsBarSettingDlg() = default;

void CNewsBarSettingDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kRowsCombo, m_rows);
    DDX_Control(pDX, kFontSizeCombo, m_fontSize);
    DDX_Control(pDX, kFaceCombo, m_face);
    DDX_Control(pDX, kProviderTree, m_providers);
    DDX_Control(pDX, kCategoryTree, m_categories);
}

BOOL CNewsBarSettingDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Font and images are set before Refresh inserts the first items into the trees.
    for (CCheckTreeCtrl* tree : {&m_providers, &m_categories}) {
        if (CFont* font = GetFont()) tree->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
        tree->LoadImages();
    }
    Refresh();
    return TRUE;
}

CString CNewsBarSettingDlg::ItemKey(const CCheckTreeCtrl& tree, HTREEITEM item) const {
    // The item data is an index into the records copied by the fill methods, not a pointer; an
    // index past the end gives an empty key. The tree is told apart by its address, and anything
    // but m_providers is looked up among the categories.
    const auto at = static_cast<size_t>(tree.GetItemData(item));
    if (&tree == &m_providers)
        return at < m_providerRecords.size() ? Field(m_providerRecords[at].code, sizeof m_providerRecords[at].code)
                                             : CString();
    return at < m_categoryRecords.size() ? Field(m_categoryRecords[at].code, sizeof m_categoryRecords[at].code)
                                         : CString();
}

// Marks the first item whose key matches without regard to case, taking a top-level item and then
// its children before the next top-level one. A key that is not in the tree marks nothing, so it
// drops out of the settings at the next successful Collect.
void CNewsBarSettingDlg::CheckByKey(CCheckTreeCtrl& tree, const CString& key) {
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

void CNewsBarSettingDlg::Refresh() {
    // The filter list is filled first, because both trees copy their records from it.
    m_filter.Clear();
    if (g_pStockMgr) g_pStockMgr->FillNewsFilterList(&m_filter);

    m_face.ResetContent();
    if (g_pFontMgr)
        if (CMapStringToString* faces = g_pFontMgr->GetFaceNames()) {
            POSITION pos = faces->GetStartPosition();
            while (pos) {
                CString key, value;
                faces->GetNextAssoc(pos, key, value);
                m_face.AddString(key);
            }
        }

    m_rows.ResetContent();
    for (int rows = kMinRows; rows <= kMaxRows; ++rows) {
        CString text;
        text.Format("%d", rows);
        m_rows.AddString(text);
    }
    // The combo index is the row count less 3: 5 rows select entry 2, and Collect adds the 3
    // again.
    m_rows.SetCurSel(m_settings.GetRows() - kMinRows);

    CheckDlgButton(kProviderBox, m_settings.GetFilterProvider() ? BST_CHECKED : BST_UNCHECKED);
    FillProviderTree();
    CheckDlgButton(kCategoryBox, m_settings.GetFilterCat() ? BST_CHECKED : BST_UNCHECKED);
    FillCategoryTree();

    FillFontSizeCombo(&m_fontSize);
    // A record without its own size shows the system's.
    SelectFontSizeCombo(&m_fontSize, m_settings.GetFontSize() > 0 ? m_settings.GetFontSize() : GetSystemDefaultFontSize());
    const CString face = m_settings.GetTextFontFace();
    int at = face.IsEmpty() ? -1 : m_face.FindStringExact(-1, face);
    // An empty face, or one missing from the list, falls back to the default face. If that is
    // missing too, -1 leaves nothing selected, and Collect then keeps the stored face.
    if (at < 0) at = m_face.FindStringExact(-1, CStrUtil::LoadResourceString(kDefaultFace));
    m_face.SetCurSel(at);
}

void CNewsBarSettingDlg::FillProviderTree() {
    m_providers.DeleteAllItems();
    // A negative count becomes zero. The records start zeroed and are copied before any item is
    // added, because each item keeps its index into this vector.
    m_providerRecords.assign(static_cast<size_t>(std::max(m_filter.GetProviderCount(), 0)), NewsProviderRecord{});
    for (size_t i = 0; i < m_providerRecords.size(); ++i) m_filter.GetProvider(static_cast<int>(i), &m_providerRecords[i]);
    for (size_t i = 0; i < m_providerRecords.size(); ++i) {
        const CString name = Field(m_providerRecords[i].name, sizeof m_providerRecords[i].name);
        HTREEITEM item = m_providers.InsertItem(name.GetString(), 0, 0, TVI_ROOT, TVI_LAST);
        m_providers.SetItemData(item, i);
        m_providers.EnsureVisible(item);
    }
    // The marks come last, since CheckByKey needs both the items and their records.
    const CStringArray& chosen = m_settings.GetProviderList();
    for (INT_PTR i = 0; i < chosen.GetSize(); ++i) CheckByKey(m_providers, chosen[i]);
}

void CNewsBarSettingDlg::FillCategoryTree() {
    m_categories.DeleteAllItems();
    m_categoryRecords.assign(static_cast<size_t>(std::max(m_filter.GetCategoryCount(), 0)), NewsCategoryRecord{});
    for (size_t i = 0; i < m_categoryRecords.size(); ++i) m_filter.GetCategory(static_cast<int>(i), &m_categoryRecords[i]);
    auto insert = [&](size_t i, HTREEITEM parent) {
        const CString name = Field(m_categoryRecords[i].name, sizeof m_categoryRecords[i].name);
        HTREEITEM item = m_categories.InsertItem(name.GetString(), 0, 0, parent, TVI_LAST);
        m_categories.SetItemData(item, i);
        m_categories.EnsureVisible(item);
    };
    // Top-level categories go in first, so that a sub-category can find its parent whatever the
    // order of the records.
    for (size_t i = 0; i < m_categoryRecords.size(); ++i)
        if (m_categoryRecords[i].parent[0] == '\0') insert(i, TVI_ROOT);
    // Sub-categories come grouped by parent in their parents' order: the
    // search goes on from the parent found last; past the last top-level
    // category the rest stay at the top level.
    HTREEITEM from = m_categories.GetRootItem();
    for (size_t i = 0; i < m_categoryRecords.size(); ++i) {
        const NewsCategoryRecord& rec = m_categoryRecords[i];
        if (rec.parent[0] == '\0') continue;
        const CString parentKey = Field(rec.parent, sizeof rec.parent);
        // With top levels A and B and sub-categories of A, B and A in that order, the last search
        // starts at B, finds no A and ends with null; it and all later sub-categories then go to
        // the root.
        HTREEITEM parent = from;
        while (parent && ItemKey(m_categories, parent) != parentKey) parent = m_categories.GetNextSiblingItem(parent);
        from = parent;
        insert(i, parent ? parent : TVI_ROOT);
    }
    const CStringArray& chosen = m_settings.GetCategoryList();
    for (INT_PTR i = 0; i < chosen.GetSize(); ++i) CheckByKey(m_categories, chosen[i]);
    // A checked top-level category with unchecked children is partly checked.
    for (HTREEITEM top = m_categories.GetRootItem(); top; top = m_categories.GetNextSiblingItem(top)) {
        if (m_categories.GetMark(top) == CCheckTreeCtrl::kUnchecked) continue;
        int children = 0, checked = 0;
        for (HTREEITEM child = m_categories.GetChildItem(top); child; child = m_categories.GetNextSiblingItem(child)) {
            ++children;
            checked += m_categories.GetMark(child) != CCheckTreeCtrl::kUnchecked ? 1 : 0;
        }
        // A category with 3 children of which 1 is marked becomes partial; one without children
        // compares 0 with 0 and stays checked.
        if (children != checked) m_categories.SetMark(top, CCheckTreeCtrl::kPartial);
    }
}

void CNewsBarSettingDlg::OnProviderFilter() {
    // Switching the filter off drops all marks. Switching it on leaves the tree alone, and Collect
    // then demands at least one marked top-level item.
    if (IsDlgButtonChecked(kProviderBox) != BST_CHECKED) m_providers.ResetAllItems(CCheckTreeCtrl::kUnchecked);
}

void CNewsBarSettingDlg::OnCategoryFilter() {
    if (IsDlgButtonChecked(kCategoryBox) != BST_CHECKED) m_categories.ResetAllItems(CCheckTreeCtrl::kUnchecked);
}

LRESULT CNewsBarSettingDlg::OnTreeCheckChanged(WPARAM wParam, LPARAM lParam) {
    // Expects a tree's id in wParam and 1 or 0 in lParam, and ticks or clears the box that belongs
    // to that tree. Other ids and values change nothing. CheckDlgButton sends no click message, so
    // the filter handlers do not run and the marks stay.
    const int box = wParam == kProviderTree ? kProviderBox : wParam == kCategoryTree ? kCategoryBox : 0;
    if (box && (lParam == 0 || lParam == 1)) CheckDlgButton(box, lParam == 1 ? BST_CHECKED : BST_UNCHECKED);
    return 0;
}

// Copies the controls into m_settings. It returns FALSE, after a message, if a filter is on but
// its tree has no marked top-level item.
BOOL CNewsBarSettingDlg::Collect() {
    m_settings.SetRows(m_rows.GetCurSel() + kMinRows);
    m_settings.SetFontSize(GetFontSizeComboSel(&m_fontSize));
    if (const int sel = m_face.GetCurSel(); sel >= 0) {
        CString face;
        m_face.GetLBText(sel, face);
        m_settings.SetTextFontFace(face);
    }
    const BOOL providerOn = IsDlgButtonChecked(kProviderBox) == BST_CHECKED;
    const BOOL categoryOn = IsDlgButtonChecked(kCategoryBox) == BST_CHECKED;
    const BOOL providersValid = !providerOn || AnyTopChecked(m_providers);
    const BOOL categoriesValid = !categoryOn || AnyTopChecked(m_categories);
    if (!providersValid || !categoriesValid) {
        // Only one message appears: if both filters fail, it is the provider's.
        ShowMessageId(this, providersValid ? kNoCategory : kNoProvider, 0);
        return FALSE;
    }
    m_settings.SetFilterProvider(providerOn ? 1 : 0);
    CStringArray providers;
    for (HTREEITEM top = m_providers.GetRootItem(); top; top = m_providers.GetNextSiblingItem(top)) {
        if (m_providers.GetMark(top) == CCheckTreeCtrl::kChecked) providers.Add(ItemKey(m_providers, top));
        // FillProviderTree puts every provider at the top level, so with the tree as filled there
        // this loop finds nothing.
        for (HTREEITEM child = m_providers.GetChildItem(top); child; child = m_providers.GetNextSiblingItem(child))
            if (m_providers.GetMark(child) == CCheckTreeCtrl::kChecked) providers.Add(ItemKey(m_providers, child));
    }
    m_settings.SetProviderList(providers);
    m_settings.SetFilterCat(categoryOn ? 1 : 0);
    CStringArray categories;
    for (HTREEITEM top = m_categories.GetRootItem(); top; top = m_categories.GetNextSiblingItem(top)) {
        // Partly checked categories are stored too, along with their marked children: on the next
        // fill the parent is marked by its key and FillCategoryTree works out the partial state
        // again.
        if (m_categories.GetMark(top) != CCheckTreeCtrl::kUnchecked) categories.Add(ItemKey(m_categories, top));
        for (HTREEITEM child = m_categories.GetChildItem(top); child; child = m_categories.GetNextSiblingItem(child))
            if (m_categories.GetMark(child) != CCheckTreeCtrl::kUnchecked) categories.Add(ItemKey(m_categories, child));
    }
    m_settings.SetCategoryList(categories);
    return TRUE;
}

void CNewsBarSettingDlg::FreeRecords() {
    // The trees point into the copies: empty them first.
    if (m_providers.GetSafeHwnd()) m_providers.DeleteAllItems();
    if (m_categories.GetSafeHwnd()) m_categories.DeleteAllItems();
    m_providerRecords.clear();
    m_categoryRecords.clear();
}

void CNewsBarSettingDlg::OnOK() {
    // Collect must run before FreeRecords, since ItemKey reads the keys from the records. If it
    // fails, the dialog stays open with its trees and records intact.
    if (!Collect()) return;
    FreeRecords();
    EndDialog(IDOK);
}

// The option T-quote pane: choosing the product, the expiry month (or
// strike) and the side shown, and keeping the choice in the settings.
#include "panes/option/optionpanewnd.h"

#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "pages/view/paneframe.h"
#include "pages/view/paneservices.h"
#include "panes/option/optionmodedata.h"
#include "qvs/qvsapi.h"
#include "quote/vdapi.h"
#include "qvstock/qvdefs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Item data of the side choices: the string ids of the two sides.
constexpr DWORD_PTR kCallSideData = 43401;
constexpr DWORD_PTR kPutSideData = 43402;

// Information table 17: one option product per row of more than four
// columns (exchange name, product group, class, display name, product id,
// hidden flag).
const CArray<CStringArray>* ProductTable()
{
    return CStockKey::GetInfoArray(17);
}

// The product classes of a group, distinct, in table order.
void ClassesOf(const CString& group, CStringArray& out)
{
    out.RemoveAll();
    if (g_pStockMgr)
        g_pStockMgr->GetInfoThirdFields(group, out);
}

// The display names and ids of a group's class, hidden products left out.
void ProductsOf(const CString& group, const CString& cls, CStringArray& names, CStringArray& ids)
{
    names.RemoveAll();
    ids.RemoveAll();
    if (g_pStockMgr)
        g_pStockMgr->GetInfoItems(group, cls, names, ids);
}

int FindNoCase(const CStringArray& list, const CString& text)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i].CompareNoCase(text) == 0)
            return static_cast<int>(i);
    return -1;
}

CString JoinGroupInfo(const CString& group, const CString& cls, const CString& id)
{
    return group + "," + cls + "," + id;
}

} // namespace

// ---- the month ----

CString COptionPaneWnd::GetActiveItemText(COptionModeData* settings) const
{
    if (!settings)
        return CString();
    const CString text = settings->GetActiveItem();
    // The spread view lists months without their weeks: a weekly month's
    // choice is read as its month.
    if (m_nType != 1 || text.Find(',') < 0 || settings->m_showType != 4)
        return text;
    for (const auto& m : m_series.Months()) {
        CString weekly, monthly;
        weekly.Format("%d,%s%s", 1, m->szMonth, m->szWeek);
        monthly.Format("%d,%s", 1, m->szMonth);
        if (text.CompareNoCase(weekly) != 0)
            continue;
        return m->IsStandard() ? text : monthly;
    }
    return text;
}

BOOL COptionPaneWnd::HasWeeklyMonth() const
{
    if (m_nType != 1)
        return FALSE;
    for (const auto& m : m_series.Months())
        if (!m->IsStandard())
            return TRUE;
    return FALSE;
}

int COptionPaneWnd::FindStandardMonth(int* index) const
{
    const int from = index ? *index : 0;
    return m_nType == 1 ? m_series.FindStandardMonth(from) : from;
}

int COptionPaneWnd::FindComboItem(CComboBox* combo, const CString& text)
{
    if (!combo || !combo->GetSafeHwnd() || text.IsEmpty())
        return -1;
    for (int i = 0; i < combo->GetCount(); ++i) {
        CString item;
        combo->GetLBText(i, item);
        if (item == text)
            return i;
    }
    return -1;
}

// ---- the product ----

void COptionPaneWnd::GetExchangeGroups(CStringArray& names, CStringArray& groups)
{
    names.RemoveAll();
    groups.RemoveAll();
    if (const CArray<CStringArray>* table = ProductTable()) {
        for (INT_PTR i = 0; i < table->GetSize(); ++i) {
            const CStringArray& row = (*table)[i];
            if (row.GetSize() <= 4)
                continue;
            bool seen = false;
            for (INT_PTR k = 0; k < names.GetSize() && !seen; ++k)
                seen = names[k] == row[0] && groups[k] == row[1];
            if (!seen) {
                names.Add(row[0]);
                groups.Add(row[1]);
            }
        }
    }
    FilterGroupsByRights(names, groups);
}

void COptionPaneWnd::FilterGroupsByRights(CStringArray& names, CStringArray& groups)
{
    // The exchanges the user holds a login right for (by exchange id).
    std::vector<CString> allowed;
    void* exchBlock = nullptr;
    int exchCount = 0;
    QVS_AUTHINFO* rights = nullptr;
    int rightCount = 0;
    const BOOL haveExch = VDGetExch(&exchBlock, &exchCount, 1) && exchBlock;
    const BOOL haveRights = QVSGetLoginInfoAuth(0, &rights, &rightCount) && rights;
    if (haveExch && haveRights) {
        const auto* exch = static_cast<const QVExchRecord*>(exchBlock);
        for (int e = 0; e < exchCount; ++e) {
            for (int r = 0; r < rightCount; ++r) {
                char number[sizeof rights[r].ID + 1] = {};
                std::memcpy(number, rights[r].ID, sizeof rights[r].ID);
                if (exch[e].exchId != static_cast<int16_t>(std::atoi(number)))
                    continue;
                char name[sizeof exch[e].name + 1] = {};
                std::memcpy(name, exch[e].name, sizeof exch[e].name);
                char code[sizeof exch[e].code + 1] = {};
                std::memcpy(code, exch[e].code, sizeof exch[e].code);
                allowed.emplace_back(name);
                // The product table may name the exchange by its code.
                if (code[0])
                    allowed.emplace_back(code);
                break;
            }
        }
    }
    if (rights)
        QVSFree(rights);
    if (exchBlock)
        VDFree(exchBlock);
    for (INT_PTR i = names.GetSize() - 1; i >= 0; --i) {
        if (std::find(allowed.begin(), allowed.end(), names[i]) != allowed.end())
            continue;
        names.RemoveAt(i);
        groups.RemoveAt(i);
    }
}

CString COptionPaneWnd::DefaultSymbolGroupInfo() const
{
    CStringArray names, groups, classes, productNames, ids;
    GetExchangeGroups(names, groups);
    if (groups.GetSize() == 0)
        return CString();
    ClassesOf(groups[0], classes);
    if (classes.GetSize() == 0)
        return CString();
    ProductsOf(groups[0], classes[0], productNames, ids);
    if (ids.GetSize() == 0)
        return CString();
    return JoinGroupInfo(groups[0], classes[0], ids[0]);
}

void COptionPaneWnd::FixSymbolGroupInfo(CString& text)
{
    const int first = text.Find(',');
    const int second = first < 0 ? -1 : text.Find(',', first + 1);
    if (second < 0 || second == first + 1) {
        text = DefaultSymbolGroupInfo();
        if (COptionModeData* s = GetSettings(); s && !text.IsEmpty())
            s->SetSymbolGroupInfo(text);
        return;
    }
    const CString storedGroup = text.Left(first);
    const CString storedClass = text.Mid(first + 1, second - first - 1);
    const CString storedId = text.Mid(text.ReverseFind(',') + 1);
    CStringArray names, groups, classes;
    GetExchangeGroups(names, groups);
    if (groups.GetSize() == 0)
        return;
    // The last group that lists the stored class.
    CString group, cls;
    for (INT_PTR g = 0; g < groups.GetSize(); ++g) {
        ClassesOf(groups[g], classes);
        const int at = FindNoCase(classes, storedClass);
        if (at >= 0) {
            group = groups[g];
            cls = classes[at];
        }
    }
    if (group.IsEmpty()) {
        // Else the stored group (when allowed) with its first class, or the
        // first group that has classes.
        group = FindNoCase(groups, storedGroup) >= 0 ? groups[FindNoCase(groups, storedGroup)] : groups[0];
        ClassesOf(group, classes);
        if (classes.GetSize() == 0) {
            group.Empty();
            for (INT_PTR g = 0; g < groups.GetSize() && group.IsEmpty(); ++g) {
                ClassesOf(groups[g], classes);
                if (classes.GetSize() > 0)
                    group = groups[g];
            }
            if (group.IsEmpty())
                return;
        }
        cls = classes[0];
    }
    CStringArray productNames, ids;
    ProductsOf(group, cls, productNames, ids);
    if (ids.GetSize() == 0)
        return;
    const int at = FindNoCase(ids, storedId);
    const CString rebuilt = JoinGroupInfo(group, cls, at >= 0 ? ids[at] : ids[0]);
    if (rebuilt.CompareNoCase(text) == 0)
        return;
    if (COptionModeData* s = GetSettings())
        s->SetSymbolGroupInfo(rebuilt);
    text = rebuilt;
}

void COptionPaneWnd::ValidateSymbolGroupInfo()
{
    COptionModeData* s = GetSettings();
    if (!s)
        return;
    CString text = s->GetSymbolGroupInfo();
    if (!text.IsEmpty()) {
        FixSymbolGroupInfo(text);
    } else {
        text = DefaultSymbolGroupInfo();
        s->SetSymbolGroupInfo(text);
    }
    if (!text.IsEmpty())
        s->SetSymbolID(text.Mid(text.ReverseFind(',') + 1));
}

void COptionPaneWnd::SetGroupInfoSymbol(const CString& id)
{
    COptionModeData* s = GetSettings();
    if (!s)
        return;
    const CString text = s->GetSymbolGroupInfo();
    int commas = 0;
    for (int i = 0; i < text.GetLength(); ++i)
        commas += text[i] == ',';
    if (commas == 2)
        s->SetSymbolGroupInfo(text.Left(text.ReverseFind(',') + 1) + id);
}

BOOL COptionPaneWnd::FillProductCombo(const CString& symbol, CQVCustomizeComboBox& combo)
{
    CStringArray row;
    if (!combo.GetSafeHwnd() || !g_pStockMgr || !g_pStockMgr->FindInfoRow(symbol, row) || row.GetSize() <= 4)
        return FALSE;
    CStringArray names, groups;
    GetExchangeGroups(names, groups);
    if (groups.GetSize() == 0)
        return FALSE;
    int group = 0;
    for (INT_PTR g = 0; g < groups.GetSize(); ++g)
        if (names[g] == row[0] && groups[g] == row[1]) {
            group = static_cast<int>(g);
            break;
        }
    CStringArray classes;
    ClassesOf(groups[group], classes);
    if (classes.GetSize() == 0)
        return FALSE;
    int cls = 0;
    for (INT_PTR c = 0; c < classes.GetSize(); ++c)
        if (classes[c] == row[2]) {
            cls = static_cast<int>(c);
            break;
        }
    CStringArray productNames, ids;
    ProductsOf(groups[group], classes[cls], productNames, ids);
    m_arrProducts.Copy(ids);
    if (productNames.GetSize() == 0 || productNames.GetSize() != ids.GetSize())
        return FALSE;
    combo.ResetContent();
    int sel = 0;
    for (INT_PTR i = 0; i < productNames.GetSize(); ++i) {
        combo.AddString(productNames[i]);
        if (productNames[i] == row[3] && ids[i] == row[4] && sel == 0)
            sel = static_cast<int>(i);
    }
    combo.SetCurSel(sel);
    combo.SetCurSelString("");
    return TRUE;
}

void COptionPaneWnd::EnsureProductCombo()
{
    if (!m_cbProduct.GetSafeHwnd() || m_cbProduct.GetCount() > 0)
        return;
    COptionModeData* s = GetSettings();
    for (int pass = 0; pass < 2; ++pass) {
        m_arrProducts.RemoveAll();
        ValidateSymbolGroupInfo();
        if (s)
            s->GetSymbol(m_strSymbolID);
        FillProductCombo(m_strSymbolID, m_cbProduct);
        if (m_cbProduct.GetCount() > 0 || !s)
            break;
        // A stored group choice that lists nothing is forgotten.
        s->SetSymbolGroupInfo("");
    }
}

void COptionPaneWnd::SelectProductInCombo()
{
    COptionModeData* s = GetSettings();
    if (!s || !m_cbProduct.GetSafeHwnd())
        return;
    const int at = FindNoCase(m_arrProducts, s->GetSymbolID());
    if (at >= 0 && at != m_cbProduct.GetCurSel()) {
        m_cbProduct.SetCurSel(at);
        m_cbProduct.SetCurSelString("");
    }
}

void COptionPaneWnd::SyncProductCombo(COptionModeData* settings)
{
    if (!settings)
        return;
    EnsureProductCombo();
    if (FindNoCase(m_arrProducts, settings->GetSymbolID()) >= 0) {
        SelectProductInCombo();
    } else if (m_cbProduct.GetSafeHwnd() && m_arrProducts.GetSize() > 0) {
        FillProductCombo(settings->GetSymbolID(), m_cbProduct);
        SelectProductInCombo();
    }
}

BOOL COptionPaneWnd::ChangeSymbol(const CString& id)
{
    COptionModeData* s = GetSettings();
    if (id.IsEmpty() || !s || id.CompareNoCase(m_strSymbolID) == 0)
        return FALSE;
    if (!s->SetSymbol(id, FALSE, FALSE))
        return FALSE;
    m_strSymbolID = s->GetSymbolID();
    SetGroupInfoSymbol(m_strSymbolID);
    // The spread view starts the new product on its rising strikes.
    ResetSpreadState();
    Reload(TRUE, TRUE, TRUE, FALSE, FALSE);
    SetPageModified(1, 0, 0);
    RefreshAll();
    return TRUE;
}

void COptionPaneWnd::OnSelProduct()
{
    SetFocus();
    m_nHitMiddleRow = 0;
    const int sel = m_cbProduct.GetCurSel();
    if (sel >= 0 && sel < m_arrProducts.GetSize()) {
        m_cbProduct.SetCurSelString("");
        m_cbProduct.Invalidate(FALSE);
        if (ChangeSymbol(m_arrProducts[sel])) {
            RefreshCombos();
            m_bCentred = FALSE;
            CentreATMRow();
        }
    }
    if (CPaneFrame* frame = GetPaneFrame()) {
        if (frame->IsMultiSync())
            frame->UpdateActivePaneTab();
        else
            frame->UpdateTabNames(TRUE);
    }
}

BOOL COptionPaneWnd::FindProductOfSymbol(CString& id) const
{
    CString list;
    COptionModeData::GetOptionProductList(list);
    int start = 0;
    while (start < list.GetLength()) {
        int comma = list.Find(',', start);
        if (comma < 0)
            comma = list.GetLength();
        const CString product = list.Mid(start, comma - start);
        start = comma + 1;
        if (product.IsEmpty())
            continue;
        if (product.CompareNoCase(id) == 0) {
            id = product;
            return TRUE;
        }
        CStringArray related;
        if (g_pStockMgr && g_pStockMgr->GetRelationIDs(product, 4, related) && FindNoCase(related, id) >= 0) {
            id = product;
            return TRUE;
        }
    }
    return FALSE;
}

LRESULT COptionPaneWnd::OnSetSymbol(WPARAM wParam, LPARAM)
{
    COptionModeData* s = GetSettings();
    const char* text = reinterpret_cast<const char*>(wParam);
    if (!s || !text || !*text)
        return 0;
    CString id(text);
    if (id.CompareNoCase(m_strSymbolID) == 0)
        return 0;
    int symbolType = 0;
    if (g_pStockMgr)
        g_pStockMgr->LookUpSymbolGetInt(110, id, "", &symbolType);
    if (symbolType == 24) {
        s->SetSymbolID(id);
        return 0;
    }
    if (!FindProductOfSymbol(id) || id.CompareNoCase(m_strSymbolID) == 0 || !s->SetSymbol(id, FALSE, FALSE))
        return 0;
    m_strSymbolID = s->GetSymbolID();
    SetGroupInfoSymbol(m_strSymbolID);
    ResetSpreadState();
    Reload(TRUE, TRUE, TRUE, FALSE, FALSE);
    SyncProductCombo(s);
    SetPageModified(1, 0, 0);
    RefreshAll();
    return 0;
}

void COptionPaneWnd::CollectRelatedContracts(CStockKey* record, CStringArray& out)
{
    CString list;
    if (!record || !g_pStockMgr || !record->GetExtAttrField(EXTATTR_RELATED_PRODUCTS, "V1", list))
        return;
    int start = 0;
    while (start <= list.GetLength()) {
        int comma = list.Find(',', start);
        if (comma < 0)
            comma = list.GetLength();
        CString product = list.Mid(start, comma - start);
        start = comma + 1;
        product.Trim();
        if (product.IsEmpty())
            continue;
        CStringArray related;
        if (g_pStockMgr->GetRelationIDs(product, 4, related))
            out.Append(related);
    }
}

// ---- the side shown ----

void COptionPaneWnd::FillSideCombos()
{
    CString callText, putText, callTail, putTail;
    callText.LoadString(43401);
    putText.LoadString(43402);
    callTail.LoadString(43407);
    putTail.LoadString(43408);
    const CString a = callText + callTail, b = putText + putTail;
    struct Item {
        const CString* text;
        DWORD_PTR data;
    };
    const Item callItems[] = {{&a, kCallSideData}, {&b, kPutSideData}};
    const Item putItems[] = {{&b, kPutSideData}, {&a, kCallSideData}};
    for (auto [combo, items] : {std::pair{&m_cbCallSide, callItems}, std::pair{&m_cbPutSide, putItems}}) {
        if (!combo->GetSafeHwnd())
            continue;
        combo->ResetContent();
        for (int i = 0; i < 2; ++i)
            combo->SetItemData(combo->AddString(*items[i].text), items[i].data);
        combo->SetCurSel(0);
        combo->SetCurSelString("");
    }
}

void COptionPaneWnd::ResetSideCombo()
{
    CQVCustomizeComboBox* combo = m_nShowType == 2 ? &m_cbCallSide : (m_nShowType == 3 ? &m_cbPutSide : nullptr);
    if (combo && combo->GetSafeHwnd()) {
        combo->SetCurSel(0);
        combo->SetCurSelString("");
    }
}

void COptionPaneWnd::PlaceSideCombos()
{
    if (!m_cbCallSide.GetSafeHwnd() || !m_cbPutSide.GetSafeHwnd())
        return;
    const CRect none(0, 0, 0, 0);
    if (m_nShowType != 2 && m_nShowType != 3) {
        m_cbCallSide.MoveWindow(&none, FALSE);
        m_cbPutSide.MoveWindow(&none, FALSE);
        return;
    }
    CQVCustomizeComboBox& shown = m_nShowType == 2 ? m_cbCallSide : m_cbPutSide;
    CQVCustomizeComboBox& other = m_nShowType == 2 ? m_cbPutSide : m_cbCallSide;
    const CRect cell = m_rcCallHeader.IsRectEmpty() ? m_rcPutHeader : m_rcCallHeader;
    const int width = m_rcMiddle.Width();
    const int x = std::max(cell.left + (cell.Width() - width) / 2, cell.left + 16);
    CRect rect(x, cell.top + 2, std::min(x + width, cell.right), cell.top + 2 + 3 * cell.Height());
    shown.MoveWindow(&rect, FALSE);
    other.MoveWindow(&none, FALSE);
}

void COptionPaneWnd::ShowSideCombos()
{
    if (!m_cbCallSide.GetSafeHwnd() || !m_cbPutSide.GetSafeHwnd())
        return;
    m_cbCallSide.ShowWindow(m_nShowType == 2 ? SW_SHOW : SW_HIDE);
    m_cbPutSide.ShowWindow(m_nShowType == 3 ? SW_SHOW : SW_HIDE);
}

void COptionPaneWnd::PlaceProductCombo()
{
    if (!m_cbProduct.GetSafeHwnd())
        return;
    if (m_cbProduct.GetCount() == 0 || m_rcTitle.IsRectEmpty()) {
        m_cbProduct.MoveWindow(0, 0, 0, 0, FALSE);
        m_cbProduct.ShowWindow(SW_HIDE);
        return;
    }
    CFontRef* font = GetTextFont();
    int widest = 0;
    for (int i = 0; i < m_cbProduct.GetCount(); ++i) {
        CString item;
        m_cbProduct.GetLBText(i, item);
        widest = std::max(widest, font ? font->CalcTextSizeCached(nullptr, item).cx : item.GetLength() * 8);
    }
    const int width = std::min(m_rcTitle.Width() / 3, widest + 28);
    m_cbProduct.MoveWindow(m_rcTitle.left + 2, m_rcTitle.top + 2, width, 200, FALSE);
    m_cbProduct.ShowWindow(SW_SHOW);
    m_rcTitle.left = std::min(m_rcTitle.right, m_rcTitle.left + width + 8);
}

void COptionPaneWnd::RefreshCombos()
{
    if (m_cbProduct.GetSafeHwnd() && m_cbProduct.IsWindowEnabled())
        m_cbProduct.Invalidate(FALSE);
    if (m_cbMonth.GetSafeHwnd() && m_cbMonth.IsWindowEnabled())
        m_cbMonth.Invalidate(FALSE);
    for (CQVCustomizeComboBox* combo : {&m_cbCallSide, &m_cbPutSide, &m_cbFutures})
        if (combo->GetSafeHwnd() && combo->IsWindowVisible())
            combo->Invalidate(TRUE);
}

void COptionPaneWnd::OnSideChosen(BOOL callCombo)
{
    CQVCustomizeComboBox& combo = callCombo ? m_cbCallSide : m_cbPutSide;
    if (!m_pRowSet)
        return;
    SetFocus();
    const int sel = combo.GetCurSel();
    const DWORD_PTR other = callCombo ? kPutSideData : kCallSideData;
    if (sel < 0 || combo.GetItemData(sel) != other) {
        if (combo.IsWindowVisible())
            combo.Invalidate(FALSE);
        return;
    }
    const int showType = callCombo ? 3 : 2;
    m_nShowType = showType;
    if (COptionModeData* s = GetSettings())
        s->m_showType = showType;
    ApplyShowType();
    combo.SetCurSel(0);
    combo.SetCurSelString("");
    SetPageModified(2, 0, 0);
    RefreshAll();
}

void COptionPaneWnd::OnSelCallSide()
{
    OnSideChosen(TRUE);
}

void COptionPaneWnd::OnSelPutSide()
{
    OnSideChosen(FALSE);
}

void COptionPaneWnd::ApplyShowType()
{
    if (!m_pRowSet && m_cbMonth.GetSafeHwnd())
        m_cbMonth.ResetContent();
    COptionModeData* s = GetSettings();
    if (s && (s->GetType() == 2 ? 2 : 1) != m_nType) {
        // Months against strikes: the groups are made again.
        m_nType = s->GetType() == 2 ? 2 : 1;
        TakeColumns();
        TakeTransposed();
        Reload(FALSE, TRUE, FALSE, FALSE, TRUE);
    }
    // The columns: the settings' fields, then the arbitrage columns in show
    // type 1 only.
    TakeColumns();
    if (m_nShowType == 4) {
        // Spreads read one month's strikes in rising order.
        m_nSpreadTop = 0;
        if (m_nType != 1 || !m_bStrikeAscending || HasWeeklyMonth()) {
            ResetSpreadState();
            Reload(FALSE, TRUE, FALSE, FALSE, TRUE);
        }
        BuildSpreadRows();
    }
    // The quote panel's split as the settings keep it.
    LoadSplitterRect();
    RecalcColumns();
    Layout();
    m_bCentred = FALSE;
    CentreATMRow();
    m_poolSpot.ClearPoolStockKey();
    SubscribeVisibleRows(TRUE);
    SubscribeSpots();
    BuildEngines(TRUE, FALSE);
    ComputeArbitrage(TRUE);
    ResetSideCombo();
    ApplyQuotePanelSettings();
    SendContractsToQuotePanel(TRUE, TRUE);
}

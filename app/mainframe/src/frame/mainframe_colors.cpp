// The main frame's colour preset and colour rule commands.
#include "app/mainframe/mainframe.h"
#include "app/mainframe/screencolors.h"
#include "app/mainframe/noticebar.h"

#include "common/frame/framemgrservices.h"
#include "common/base/appwnd.h"
#include "app/mainframe/colorruledlgs.h"
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "common/base/sysparam.h"
#include "qvs/qvsapi.h"
#include "qvstock/stockkey.h"
#include "qvtitle/qvtitle.h"
#include "win32/afxdlgs.h"
#include "zirevu/dbchecker.h"
#include "zirevu/textutil.h"

#include <vector>

namespace {

constexpr int kSelectableColours = 64;
constexpr int kCategoryInfoTable = 6;
constexpr int kQvsColorRulesChanged = 25;
// The account windows' colour choice and the message that re-reads it.
constexpr UINT kCmdMatchColorDark = 6287;
constexpr UINT kMsgEnterQueryScreen = 0x60B;
// Scheme entries of the default colours of the first six categories, three
// styles each.
constexpr int kCategoryDefaultEntries[6] = {389, 392, 410, 413, 416, 419};
// White for the first style and black for the other two: used from the seventh category on, and
// for the first six too when the frame has no scheme.
constexpr int kLaterCategoryDefaults[3] = {0xFFFFFF, 0, 0};

// The numbers of a comma-separated text.
std::vector<int> ParseNumbers(const CString& text)
{
    CUIntArray2 numbers;
    numbers.FromString(text);
    std::vector<int> out;
    // The cast brings a stored 4294967295 back to -1, undoing the unsigned form JoinRows writes.
    for (INT_PTR i = 0; i < numbers.GetSize(); ++i) out.push_back(static_cast<int>(numbers[i]));
    return out;
}

// Writes the values row after row, so that value s of row i lands at position 3*i + s, where the
// colour commands look for it. Names and keys are not written: a row is known by its position
// alone, so the order of the rows must not change between reading and writing. No rows give an
// empty text.
CString JoinRows(const std::vector<ColorRuleRow>& rows)
{
    CString text, one;
    for (const ColorRuleRow& r : rows)
        for (int v : r.value) {
            // Stored as 32-bit unsigned numbers: a rule code -1 is 4294967295.
            one.Format(text.IsEmpty() ? "%u" : ",%u", static_cast<unsigned>(v));
            text += one;
        }
    return text;
}

// The frames' schemes read the changed list again (1 the field rules, 2 the
// symbol colours): every main frame's through the frame manager, else this
// frame's.
void RefreshColorRulesEverywhere(CMainFrame* self, int which)
{
    if (IFrameMgrServices* mgr = GetFrameMgrServices(); mgr && mgr->GetMainFrameCount() > 0)
        mgr->ReloadColorLists(which);
    else
        self->ReloadColorList(which);
}

// Gives the dialog one palette for each of the three styles. The buffer starts as zeros, so
// without a scheme the dialog still gets full palettes, all black.
template <class Dialog>
void LoadColumnPalettes(CColorSet* scheme, Dialog& dlg)
{
    for (int style = 0; style < 3; ++style) {
        std::vector<COLORREF> colours(kSelectableColours, 0);
        if (scheme) scheme->LoadPalette(kSelectableColours, colours.data(), style);
        dlg.SetColumnPalette(style, kSelectableColours, colours.data());
    }
}

} // namespace

// Reloads the scheme first and tells the windows afterwards, so that they repaint from the new
// list. A number other than 1 or 2 reloads nothing but still repaints.
void CMainFrame::ReloadColorList(int which)
{
    if (m_colorSet) {
        if (which == 1)
            m_colorSet->ReloadFieldRules();
        else if (which == 2)
            m_colorSet->ReloadSymbolColors();
    }
    // A frame without a window has its scheme up to date by now and has nothing to repaint.
    if (!GetSafeHwnd())
        return;
    SendMessageToDescendants(kMsgColorsChanged, 0, 0, TRUE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE);
}

void CMainFrame::OnCategoryColors()
{
    CSingleDBChecker checker;
    if (!checker.Check(this) || !g_pSysParam)
        return;
    const CArray<CStringArray>* infos = CStockKey::GetInfoArray(kCategoryInfoTable);
    const int categories = infos ? static_cast<int>(infos->GetSize()) : 0;
    std::vector<int> stored = ParseNumbers(g_pSysParam->GetSymbolColor());
    // The stored text counts as a whole or not at all: with 8 categories it must hold 24 numbers,
    // and 23 or 27 bring back the defaults for every category. The reads at 3*i + style below rely
    // on this.
    if (static_cast<int>(stored.size()) != 3 * categories)
        stored.clear();
    std::vector<ColorRuleRow> rows(static_cast<size_t>(categories));
    for (int i = 0; i < categories; ++i) {
        ColorRuleRow& row = rows[static_cast<size_t>(i)];
        const CStringArray& entry = infos->GetAt(i);
        // The name is the entry's second text; a shorter entry leaves it empty.
        row.name = entry.GetSize() > 1 ? entry.GetAt(1) : CString();
        row.key = i;
        for (int style = 0; style < 3; ++style) {
            if (!stored.empty())
                row.value[style] = stored[static_cast<size_t>(3 * i + style)];
            else if (i < 6)
                row.value[style] = m_colorSet ? static_cast<int>(m_colorSet->GetPresetColor(kCategoryDefaultEntries[i] + style, -1))
                                              : kLaterCategoryDefaults[style];
            else
                row.value[style] = kLaterCategoryDefaults[style];
        }
    }
    CCategoryColorDlg dlg(this);
    dlg.SetRows(categories, rows.data());
    LoadColumnPalettes(m_colorSet, dlg);
    if (qvDoModal(&dlg) != IDOK)
        return;
    dlg.GetRows(categories, rows.data());
    // Every row is written, changed or not, so defaults that were only shown become stored values
    // once the dialog is confirmed. The text is set and saved before the refresh, so that the
    // schemes do not reload the old list.
    g_pSysParam->SetSymbolColor(JoinRows(rows));
    g_pSysParam->Save();
    RefreshColorRulesEverywhere(this, 2);
    QVSCall("", -1, kQvsColorRulesChanged, "");
}

void CMainFrame::OnFieldColorRules()
{
    CSingleDBChecker checker;
    if (!checker.Check(this) || !g_pSysParam)
        return;
    RODIvuviRer* titles = g_pStockMgr ? g_pStockMgr->GetTitleMgr() : nullptr;
    // Without a title manager there are no rows, so the loop below does not touch the null
    // pointer.
    const int fields = titles ? titles->GetFieldCount() : 0;
    const std::vector<int> stored = ParseNumbers(g_pSysParam->GetFieldColor());
    std::vector<ColorRuleRow> rows(static_cast<size_t>(fields));
    for (int i = 0; i < fields; ++i) {
        ColorRuleRow& row = rows[static_cast<size_t>(i)];
        // Fields are numbered from 1 and rows from 0: row 0 holds field 1.
        row.name = titles->GetFieldName(i + 1).Left(32);
        row.key = i + 1;
        for (int style = 0; style < 3; ++style) {
            const size_t at = static_cast<size_t>(3 * i + style);
            // Unlike the category colours, a text of another length is used as far as it goes, in
            // whole rows. Seven numbers fill rows 0 and 1; row 2 would need positions 6 to 8, so
            // all three of its values become -1, as do those of later rows.
            row.value[style] = at < stored.size() && static_cast<size_t>(3 * i + 2) < stored.size() ? stored[at] : -1;
        }
    }
    CFieldColorDlg dlg(this);
    dlg.SetRows(fields, rows.data());
    LoadColumnPalettes(m_colorSet, dlg);
    if (qvDoModal(&dlg) != IDOK)
        return;
    dlg.GetRows(fields, rows.data());
    g_pSysParam->SetFieldColor(JoinRows(rows));
    g_pSysParam->Save();
    RefreshColorRulesEverywhere(this, 1);
    QVSCall("", -1, kQvsColorRulesChanged, "");
}

void CMainFrame::OnColorPreset(UINT nID)
{
    if (nID < kCmdColorPresetFirst || nID > kCmdColorPresetLast)
        return;
    // Kept even without a scheme: the menu check and ApplyScreenColorSet read the choice from
    // here.
    m_colorPreset = static_cast<int>(nID - kCmdColorPresetFirst);
    if (m_colorSet) {
        // The scheme shows preset 0 for the numbers it has no colours of;
        // the style number stays the one chosen.
        m_colorSet->SelectPreset(m_colorPreset);
        m_colorSet->SetPreset(m_colorPreset);
    }
    SendMessageToDescendants(kMsgColorsChanged, 0, 0, TRUE);
    // The notice window floats in a frame of its own.
    if (CNoticeBar* notice = GetNoticeWindow(); notice && notice->GetSafeHwnd())
        notice->ReapplyColors();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE);
    IFrameMgrServices* mgr = GetFrameMgrServices();
    // So do the frame manager's system-message windows.
    if (mgr)
        mgr->SendToMessageWindows(kMsgColorsChanged);
    // Hosted components that read the scheme are told.
    if (mgr && mgr->GetMainFrameWnd(0) == this)
        mgr->NotifyHostColorChanged();
}

// Sets the scheme up for the kind of screen shown. An account screen ignores framePreset and takes
// preset 2 when matchColorSet is 1, else preset 0. Another screen goes back to the frame's preset
// and switches the style override off, so the account style does not stay behind.
void ApplyScreenColorSet(CColorSet* scheme, BOOL accountScreen, int matchColorSet, int framePreset)
{
    if (!scheme)
        return;
    if (accountScreen) {
        // The account screen's colours, and the colour rules' style with
        // them (so that field and category colours suit its background).
        const int preset = matchColorSet == 1 ? 2 : 0;
        scheme->SelectPreset(preset);
        scheme->SetOverrideStyle(preset);
        scheme->SetStyleOverride(1);
    } else {
        scheme->SelectPreset(framePreset);
        scheme->SetStyleOverride(0);
    }
}

void CMainFrame::OnMatchColorSet(UINT nID)
{
    m_matchColorSet = nID != kCmdMatchColorDark ? 1 : 0;
    // The choice shows at once only on an account screen, the tab kind 2. On another screen it is
    // just remembered, and the frame's own preset is selected again.
    ApplyScreenColorSet(m_colorSet, TabKind(m_currentScreen) == 2, m_matchColorSet, m_colorPreset);
    SendMessageToDescendants(kMsgEnterQueryScreen, 0, 0, TRUE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE);
}

void CMainFrame::OnUpdateMatchColorSet(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    // The distance from the dark command is the stored choice: 6287 gives 0 and 6288 gives 1,
    // matching what OnMatchColorSet sets.
    pCmdUI->SetCheck(static_cast<int>(pCmdUI->m_nID - kCmdMatchColorDark) == m_matchColorSet ? 1 : 0);
}

void CMainFrame::OnUpdateColorPreset(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    pCmdUI->Enable(TRUE);
    // The reverse of OnColorPreset: preset 2 checks the command two above the first.
    pCmdUI->SetCheck(pCmdUI->m_nID == kCmdColorPresetFirst + static_cast<UINT>(m_colorPreset));
}

// Tick pane: the benchmark lists of its symbol and the benchmark dialog.
#include "panes/tick/pane/tickpanewnd.h"

#include "common/stock/stockmgr.h"
#include "common/symbol/symbolinput.h"
#include "panes/tick/related/tickbenchmark.h"
#include "panes/tick/chart/tickchartwnd.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/stockkey.h"
#include "zirevu/dbchecker.h"

#include <utility>

// Forwards to the free function below, so code without a pane can run the same loading. StepSymbol
// calls it with reload TRUE after a symbol change.
BOOL CTickPaneWnd::LoadBenchmarkLists(CTickModeData* data, CStockKey* key, BOOL reload)
{
    return LoadSymbolBenchmarkLists(data, key, reload);
}

BOOL LoadSymbolBenchmarkLists(CTickModeData* data, CStockKey* key, BOOL reload)
{
    if (!data)
        return FALSE;
    // The index starts at the default and is replaced only by a number stored under the index key.
    // Without a key, or when the read fails, the default stands until the check on the related
    // list further down.
    const CString indexKey = BenchmarkKeyText(kBenchmarkIndexKey);
    const CString customKey = BenchmarkKeyText(kBenchmarkCustomKey);
    int index = CTickBenchmarkList::GetDefaultIndex();
    if (key && !key->fnStockDataGetInt(indexKey, index))
        index = CTickBenchmarkList::GetDefaultIndex();
    int refreshed = 0;
    // Kind 1 goes first, then kind 0, the only kind with custom slots. A kind whose list is
    // missing is skipped and not counted in refreshed.
    for (int kind : {1, 0}) {
        CTickBenchmarkList* current = data->GetBenchmarkList(kind);
        if (!current)
            continue;
        // Without a key there is nothing to load from, so old items are dropped. The refreshed
        // count then stays 0 and the function returns FALSE.
        if (!key) {
            current->GetItems().clear();
            continue;
        }
        // The new list is built aside and moved over the current one at the end, because the
        // current list may still be needed as the source of the checks.
        CTickBenchmarkList candidates(kind);
        candidates.LoadCandidates(key, g_pStockMgr);
        if (candidates.GetCount() > 0) {
            CTickBenchmarkList stored(kind);
            if (reload || current->GetCount() == 0)
                stored.LoadFromKey(key);
            // Stored checks win if any were read; otherwise the user's checks in memory carry
            // over. With reload FALSE and three current items, stored stays empty, so the three
            // items' checks are copied to the fresh candidates.
            const CTickBenchmarkList& source = stored.GetCount() > 0 ? stored : *current;
            source.CopyCheckedTo(&candidates);
        }
        candidates.SaveToKey(key);
        if (kind == 0) {
            const int n = key->fnStockDataGetSizeOfStringArray(customKey);
            // Stops at the shorter of the stored array and the slot count, so an oversized array
            // cannot write past the last slot.
            for (int i = 0; i < n && i < CTickBenchmarkList::kCustomSlots; ++i) {
                CString id, display;
                int flag = 0;
                key->fnStockDataGetStringFromArray(customKey, i, id);
                // Only a stored 1 counts as checked; a failed read, 0 or 2 leaves the slot
                // unchecked.
                const bool checked = key->fnStockDataGetIntFromArray(customKey, i, flag) && flag == 1;
                // A symbol the symbol library does not know leaves an empty slot.
                const bool known = !id.IsEmpty() && GetSymbolInfoName(id, display);
                candidates.SetCustomSymbolAt(i, known ? id : CString());
                candidates.SetCustomCheckedAt(i, known && checked);
            }
        }
        *current = std::move(candidates);
        ++refreshed;
    }
    // An empty related list cannot be the chosen one: a stored index of 1 falls back to 0 here,
    // after the lists have been replaced.
    const CTickBenchmarkList* related = data->GetBenchmarkList(1);
    if (!related || related->GetCount() == 0)
        index = 0;
    data->SetBenchmarkListIndex(index);
    // TRUE needs both kinds refreshed; with one list missing the other is still loaded, yet the
    // result is FALSE.
    return refreshed == 2;
}

// Answers for the list in use only: a symbol checked in the other list does not count. Symbols are
// compared without regard to case, and nothing matches while benchmarks are hidden.
BOOL CTickPaneWnd::IsBenchmarkSymbol(const CString& id)
{
    CTickModeData* data = GetTickModeData(1);
    if (!data || !data->GetShowBenchmark() || id.IsEmpty())
        return FALSE;
    const CTickBenchmarkList* list = data->GetBenchmarkList(data->GetBenchmarkListIndex());
    if (!list)
        return FALSE;
    for (int i = 0; i < list->GetCount(); ++i)
        if (list->IsCheckedAt(i) && list->GetSymbolAt(i).CompareNoCase(id) == 0)
            return TRUE;
    // Custom slots belong to list 0, so they are looked at only when that list is chosen.
    if (data->GetBenchmarkListIndex() == 0)
        for (int i = 0; i < list->GetCustomCount(); ++i)
            if (list->IsCustomCheckedAt(i) && list->GetCustomSymbolAt(i).CompareNoCase(id) == 0)
                return TRUE;
    return FALSE;
}

// Lets the dialog work on its own state, then copies just the differences into the mode data.
// Saving and redrawing follow only if at least one difference was found.
void CTickPaneWnd::EditBenchmarks()
{
    CTickModeData* data = GetTickModeData(1);
    CStockKey* key = GetStockKey();
    if (!data || !key)
        return;
    // The guard is a local of the whole method, so it stays alive while the modal dialog runs and
    // until the results are saved.
    CSingleDBChecker guard;
    if (!guard.Check(this))
        return;
    CTickBenchmarkList* list0 = data->GetBenchmarkList(0);
    CTickBenchmarkList* list1 = data->GetBenchmarkList(1);
    CTickBenchmarkDlg dialog(data->GetShowBenchmark(), data->GetBenchmarkListIndex(), list0, list1, this);
    if (dialog.DoModal() != IDOK)
        return;
    bool changed = false;
    if (dialog.GetShowBenchmark() != data->GetShowBenchmark()) {
        data->SetShowBenchmark(dialog.GetShowBenchmark());
        changed = true;
    }
    if (dialog.GetListIndex() != data->GetBenchmarkListIndex()) {
        data->SetBenchmarkListIndex(dialog.GetListIndex());
        changed = true;
    }
    for (int p = 0; p < 2; ++p) {
        CTickBenchmarkList* mine = data->GetBenchmarkList(p);
        const CTickBenchmarkList* edited = dialog.GetList(p);
        if (!mine || !edited)
            continue;
        // Items are matched by position, up to the shorter list, and only their checks are taken
        // over; the item symbols stay as they are.
        for (int i = 0; i < mine->GetCount() && i < edited->GetCount(); ++i)
            if (mine->IsCheckedAt(i) != edited->IsCheckedAt(i)) {
                mine->SetCheckedAt(i, edited->IsCheckedAt(i));
                changed = true;
            }
        if (p != 0)
            continue;
        for (int i = 0; i < edited->GetCustomCount(); ++i) {
            if (mine->IsCustomCheckedAt(i) != edited->IsCustomCheckedAt(i)) {
                mine->SetCustomCheckedAt(i, edited->IsCustomCheckedAt(i));
                changed = true;
            }
            // A change of letter case alone is no change, so the slot keeps its old spelling.
            if (mine->GetCustomSymbolAt(i).CompareNoCase(edited->GetCustomSymbolAt(i)) != 0) {
                mine->SetCustomSymbolAt(i, edited->GetCustomSymbolAt(i));
                changed = true;
            }
        }
    }
    // OK without a difference ends here: no write to the key, no page marked as modified, no
    // repaint.
    if (!changed)
        return;
    const CString indexKey = BenchmarkKeyText(kBenchmarkIndexKey);
    key->fnStockDataRemoveInt(indexKey);
    // This is the value LoadSymbolBenchmarkLists reads back under the same key at the next load.
    key->fnStockDataSetInt(indexKey, data->GetBenchmarkListIndex());
    key->fnUpdateStockFile();
    list0->SaveToKey(key);
    list0->SaveCustom(key);
    list1->SaveToKey(key);
    MarkPageModified(2);
    InvalidateShownChildren();
    if (auto* chart = dynamic_cast<CTickChartWnd*>(GetChild(tickpane::kTickChartKind)); chart && chart->GetSafeHwnd())
        chart->OnBenchmarkChanged();
}

void CTickPaneWnd::OnUpdateBenchmarks(CCmdUI* pCmdUI)
{
    CTickModeData* data = GetTickModeData(1);
    // One list with items is enough. Custom slots are not counted, so without candidates in either
    // list the command is disabled and unchecked, even if benchmarks are switched on.
    const bool items = data && ((data->GetBenchmarkList(0) && data->GetBenchmarkList(0)->GetCount() > 0) ||
                                (data->GetBenchmarkList(1) && data->GetBenchmarkList(1)->GetCount() > 0));
    pCmdUI->Enable(GetStockKey() && items);
    pCmdUI->SetCheck(items && data->GetShowBenchmark() ? 1 : 0);
}

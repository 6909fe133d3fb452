#pragma once
// Benchmark lists of a tick pane: other symbols whose curves the tick chart
// draws beside the pane's own.
//
// List 0 (kind 0) holds the benchmarks the quote service gives for the
// pane's symbol, each with the service's default check, and five custom
// slots the user fills; list 1 (kind 1) holds the symbols related to it
// (relation kind 7), all checked by default. Only checked entries count.
//
// A list is stored per symbol in the quote library's stock data of the
// symbol's CStockKey, under a key text: an integer (the kind), an array of
// symbol ids and a parallel array of flags (1 checked, anything else not).
// The key texts are resource strings whose texts are the same in both
// editions, so that a symbol's lists stay readable after the language
// changes.
//
// CTickBenchmarkDlg (template 353) edits both lists, the show switch and the
// active list of a tick pane.
#include "win32/cstring.h"
#include "win32/dlg.h"

#include <array>
#include <memory>
#include <vector>

class CStockKey;
class CStockMgr;
class CTickModeData;

// String ids of the key texts of the tick pane's active list index, of the
// two stored lists and of list 0's custom slots.
inline constexpr UINT kBenchmarkIndexKey = 39114;
inline constexpr UINT kBenchmarkList0Key = 39115;
inline constexpr UINT kBenchmarkList1Key = 39116;
inline constexpr UINT kBenchmarkCustomKey = 63722;
// The key text of one of those ids.
CString BenchmarkKeyText(UINT id);

struct CTickBenchmarkItem {
    CString symbolId;
    bool checked = false;
};

class CTickBenchmarkList {
public:
    static constexpr int kCustomSlots = 5;

    explicit CTickBenchmarkList(int kind);
    CTickBenchmarkList(const CTickBenchmarkList& other) = default;
    CTickBenchmarkList& operator=(const CTickBenchmarkList& other);
    void Swap(CTickBenchmarkList& other) noexcept;

    int GetKind() const { return m_kind; }
    std::vector<CTickBenchmarkItem>& GetItems() { return m_items; }
    const std::vector<CTickBenchmarkItem>& GetItems() const { return m_items; }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    int GetCheckedCount() const;
    CString GetSymbolAt(int i) const;
    bool IsCheckedAt(int i) const;
    void SetCheckedAt(int i, bool checked);
    // Carries this list's check states to the target's items of the same
    // symbol id (exact comparison). FALSE for no target or another kind.
    BOOL CopyCheckedTo(CTickBenchmarkList* target) const;

    // One stored list under a key text of a symbol's stock data.
    static void Save(CStockKey* key, const char* keyText, int kind, const std::vector<CTickBenchmarkItem>& items);
    static void Load(CStockKey* key, const char* keyText, int& kind, std::vector<CTickBenchmarkItem>& items);
    void SaveToKey(CStockKey* key) const;
    void LoadFromKey(CStockKey* key);
    void SaveCustom(CStockKey* key) const;
    // Replaces the items with the quote service's candidates for the symbol;
    // no candidates leave them as they are.
    void LoadCandidates(CStockKey* key, CStockMgr* stockMgr);

    std::vector<CTickBenchmarkItem>& GetCustomItems() { return m_custom; }
    const std::vector<CTickBenchmarkItem>& GetCustomItems() const { return m_custom; }
    int GetCustomCount() const { return static_cast<int>(m_custom.size()); }
    int GetCheckedCustomCount() const;
    CString GetCustomSymbolAt(int i) const;
    bool IsCustomCheckedAt(int i) const;
    void SetCustomSymbolAt(int i, const CString& id);
    void SetCustomCheckedAt(int i, bool checked);
    BOOL EnsureCustomSlot(int i);

    static int GetDefaultIndex() { return 1; }
    // The key text of a kind's stored list; empty for a kind other than 0 and 1.
    static CString KeyTextOfKind(int kind);

private:
    int m_kind;
    std::vector<CTickBenchmarkItem> m_items;
    std::vector<CTickBenchmarkItem> m_custom;
};

// Fills both benchmark lists of a settings record for a symbol (list 1,
// then list 0): each becomes the symbol's default list of its kind with the
// checks of the list the symbol keeps (read from the key when `reload` or
// when the record's list is empty), else the record's own checks, and is
// kept back in the symbol. Without a key both lists are emptied. The
// record's active list becomes the symbol's (1 when it keeps none; 0 when
// list 1 is empty). TRUE when both lists were filled.
BOOL LoadSymbolBenchmarkLists(CTickModeData* data, CStockKey* key, BOOL reload);

inline constexpr UINT kBenchmarkDialog = 353;

class CCheckListBox;
class CQVIconButton;
class CQVToolTip;

class CTickBenchmarkDlg : public CDialog {
public:
    // Controls of template 353.
    static constexpr int kShow = 1198;
    static constexpr int kListChoice = 1275;
    static constexpr int kCheckList = 1225;
    static constexpr int kPickFirst = 1102;    // ..1106
    static constexpr int kEditFirst = 1122;    // ..1126
    static constexpr int kRowCheckFirst = 1199;  // ..1203
    static constexpr int kRowLabel = 1151;
    static constexpr int kRowLabel2 = 1152;
    static constexpr int kNote = 1153;
    static constexpr UINT kMsgResolveRow = 0x4C8;
    // The pick buttons' picture: cell 2 of bitmap 55 (16 x 16 cells).
    static constexpr UINT kPickBitmap = 55;
    static constexpr int kPickBitmapCell = 2;

    CTickBenchmarkDlg(bool showBenchmark, int listIndex, const CTickBenchmarkList* list0,
                      const CTickBenchmarkList* list1, CWnd* parent);
    ~CTickBenchmarkDlg() override;

    bool GetShowBenchmark() const { return m_bShow; }
    int GetListIndex() const { return m_nListIndex; }
    CTickBenchmarkList* GetList(int index);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }
    CString ItemText(int id) const;
    bool IsChecked(int id) const;
    void SetChecked(int id, bool on);
    int ComboSelectionData() const;
    void FillCombo();
    void FillCheckList(const CTickBenchmarkList& list);
    void StoreChecks(CTickBenchmarkList& list);
    void Relayout();
    void FillRows();
    static CString GetRowDisplayText(const CString& id);
    BOOL PickSymbol(const CString& text, CString& id, CString& rowText);
    bool IsDuplicateRow(int i, const CString& rowText) const;
    BOOL ResolveRowText(int i, bool fromPick);
    BOOL GuardedResolve(int i, bool fromPick);
    BOOL ResolveRow(int i, bool fromCheckBox);
    int RowOfEdit(HWND hwnd) const;

    bool m_bShow;
    int m_nListIndex;
    int m_nShownIndex;
    std::array<CTickBenchmarkList, 2> m_result;
    std::array<CTickBenchmarkList, 2> m_work;
    std::array<CString, CTickBenchmarkList::kCustomSlots> m_rowIds;
    std::array<CString, CTickBenchmarkList::kCustomSlots> m_rowTexts;
    std::array<CString, CTickBenchmarkList::kCustomSlots> m_rowLastTexts;
    BOOL m_bBusy = FALSE;
    RECT m_rcList{};
    RECT m_rcNote{};
    std::unique_ptr<CQVToolTip> m_tooltip;
    std::unique_ptr<CCheckListBox> m_checks;
    std::array<std::unique_ptr<CQVIconButton>, CTickBenchmarkList::kCustomSlots> m_pickButtons;
};

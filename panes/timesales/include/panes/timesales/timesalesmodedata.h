#pragma once
// The settings of a time-and-sales pane (mode 5): the symbol list whose trades
// it shows, the number of grids, the view (1 grids, 2 marquee, 3 both), the
// marquee speed, the message, field and header switches, and the columns.
//
// Stored as the pane's "Mode" element in the page XML. "MarqueeData" is
// required on reading: a record without it refuses to load (and with it the
// page); the speed is taken only when the whole record was read.
#include "pages/modes/modedata.h"
#include "pages/modes/panecolumnsettings.h"
#include "qvsymbol/qvsymbol.h"
#include "win32/afxcoll.h"

class CMarqueeData;

class RAZModeData : public CModeData, public IPaneColumnSettings {
    DECLARE_DYNCREATE(RAZModeData)
public:
    static constexpr int kMsgCount = 3;
    static constexpr int kFieldCount = 12;
    static constexpr int kMaxMarqueeSpeed = 6;

    RAZModeData();
    RAZModeData(const RAZModeData&) = delete;
    // Copies every setting but the symbol; leaves the base's switches alone.
    RAZModeData& operator=(const RAZModeData& other);

    // ---- the base's operations ----
    void Normalize() override;
    void CopyFrom(const CModeData& other) override;
    // Fonts to the defaults; the list becomes an empty user list.
    void ResetFont() override;
    // "...|<list id>;..." takes the list id after the first '|'.
    void ApplyCommandText(const CString& text, int flag) override;
    BOOL Save(IAttrSet* set, int version) override;
    BOOL Load(IAttrSet* set, int version) override;
    CListID* GetListID(int checkFlag) override;
    void SetListID(CListID& id) override;
    BOOL HasListID() const override { return TRUE; }
    BOOL GetSymbol(CString& out) const override;
    BOOL SetSymbol(const CString&, BOOL, BOOL) override { return FALSE; }
    BOOL IsSymbolKnown(int reserved) const override;
    void ClearSymbol() override { m_symbolId.Empty(); }
    void StripUserSettings() override;
    void DropUnsavedSymbol() override;
    BOOL IsSymbolLocked() const override { return m_lockSymbol != 0; }

    void RegisterListID();
    void ReloadListID();
    const CListID& GetListIDValue() const { return m_listId; }

    int GetShowTitle() const { return m_showTitle; }
    void SetShowTitle(int v) { m_showTitle = v; }
    int SetLockSymbol(int v) { return m_lockSymbol = v; }
    // Number of grids side by side.
    int GetColumn() const override { return m_column; }
    void SetColumn(int v) override { m_column = v; }
    // 1 grids, 2 marquee, 3 both.
    int GetType() const { return m_type; }
    int SetType(int v) { return m_type = v; }
    const CString& GetNote() const { return m_note; }
    void SetNote(const CString& v) { m_note = v; }
    int GetMarqueeSpeed() const { return m_marqueeSpeed; }
    // The ticker's speed setting at the record's level.
    CMarqueeData GetMarqueeData() const;
    // Returns the previous level; a level outside 0..6 is refused.
    int SetMarqueeSpeed(int level);
    int GetStockList() const { return m_stockList; }
    void SetStockList(int v) { if (v >= 0) m_stockList = v; }
    int GetTitleList() const { return m_titleList; }
    void SetTitleList(int v) { if (v >= 0) m_titleList = v; }
    int GetShowMsg(int i) const { return i >= 0 && i < kMsgCount ? m_showMsg[i] : 0; }
    int SetShowMsg(int i, int v) { if (i >= 0 && i < kMsgCount) m_showMsg[i] = v; return i; }
    int GetShowField(int i) const { return i >= 0 && i < kFieldCount ? m_showField[i] : 0; }
    int SetShowField(int i, int v) { if (i >= 0 && i < kFieldCount) m_showField[i] = v; return i; }
    // 0 the name, 1..4 the alternative names (fields 164, 155, 156, 157).
    int GetNameField() const { return m_nameField; }
    void SetNameField(int v) { m_nameField = v; }
    int GetShowHeader() const { return m_showHeader; }
    int SetShowHeader(int v) { return m_showHeader = v; }
    int GetShowUpDownSymbol() const { return m_showUpDownSymbol; }
    int SetShowUpDownSymbol(int v) { return m_showUpDownSymbol = v; }
    int GetShowSymbolIDField() const { return m_showSymbolIdField; }
    void SetShowSymbolIDField(int v) { m_showSymbolIdField = v; }
    int GetShowSymbolnNameField() const { return m_showSymbolNameField; }
    void SetShowSymbolnNameField(int v) { m_showSymbolNameField = v; }
    const CUIntArray& GetSelectField() const { return m_selectField; }
    void SetSelectField(const CUIntArray& a) { m_selectField.Copy(a); }
    const CUIntArray& GetCheckField() const { return m_checkField; }
    void SetCheckField(const CUIntArray& a) { m_checkField.Copy(a); }
    void SetLoadedSymbolID(const CString& v) { m_loadedSymbolId = v; }

private:
    CString m_symbolId;
    CString m_loadedSymbolId;
    int m_showTitle = 1;
    int m_lockSymbol = 0;
    int m_column = 1;
    CString m_note;
    int m_type = 1;
    int m_marqueeSpeed = 3;
    int m_stockList = 0;
    int m_titleList = 0;
    CListID m_listId;
    int m_showMsg[kMsgCount] = {1, 1, 1};
    int m_showField[kFieldCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int m_nameField = 0;
    int m_showHeader = 1;
    int m_showUpDownSymbol = 1;
    int m_showSymbolIdField = 1;
    int m_showSymbolNameField = 1;
    CUIntArray m_selectField;
    CUIntArray m_checkField;
};

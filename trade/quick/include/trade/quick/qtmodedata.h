#pragma once
// QTModeData: the settings of one quick-trade dialog (0-4) and of the window
// inside it: quantity presets, how clicks on the price ladder act, order
// confirmation, spread orders, hot keys, font size and colours, the dialog's
// place, the last symbol and order inputs and the recent symbols.
//
// The five records are kept together in "QTBarSetting.xml" in the user's
// data folder; QTSaveSettingsFile writes all five at once.
#include "win32/afxcoll.h"
#include "win32/cstring.h"
#include "win32/types.h"

class CXmlDoc;

class QTModeData {
public:
    static constexpr int kMaxColourItems = 14;
    static constexpr int kRecords = 5;

    QTModeData();
    virtual ~QTModeData() = default;
    QTModeData(const QTModeData& other) { CopyFrom(other); }
    QTModeData& operator=(const QTModeData& other) {
        if (this != &other) CopyFrom(other);
        return *this;
    }

    // Sets the index and reads that record from the file in the user's data
    // folder (or from `path`); what the file does not give keeps its value.
    // FALSE when the file is missing or does not parse or has no "Result"
    // root (the record unchanged); such a file is set aside under a
    // time-stamped name (win32::KeepDamagedFile) and the user told once, or,
    // when it cannot be set aside, left in place and not saved over.
    BOOL Load(int index);
    BOOL LoadFrom(LPCTSTR path, int index);
    // The part of LoadFrom after the file is read: takes record `index` from
    // a settings document; what it does not give keeps its value.
    void ReadFrom(const CXmlDoc& doc, int index);
    // The record's element text.
    void ToXml(CString& text) const;
    // Every member except the legacy text.
    void CopyFrom(const QTModeData& other);
    // Only the fields all dialogs share: click modes, confirmation, spread
    // orders (the spread flag as read) and the hot keys.
    void MergeShared(const QTModeData& other);
    // Reads the legacy registry values (section "Settings").
    void LoadLegacyRegistry();
    // The legacy "TradeBarSettingNew" text taken into the record (the part of
    // LoadLegacyRegistry that reads the text).
    void ApplyLegacyText(const CString& text);

    // ---- Accessors
    int GetIndex() const { return m_nIndex; }
    void SetIndex(int index) { m_nIndex = index; }
    void GetPresets(CUIntArray& out) const { out.Copy(m_presets); }
    // Entries that are 0 are dropped.
    void SetPresets(const CUIntArray& presets);
    int GetLockFlag() const { return m_nLockMatchPrice; }
    void SetLockFlag(int v) { m_nLockMatchPrice = v; }
    int GetDblClk() const { return m_nDblClk; }
    void SetDblClk(int v) { m_nDblClk = v; }
    int GetRBtnDel() const { return m_nRBtnDel; }
    void SetRBtnDel(int v) { m_nRBtnDel = v; }
    int GetShowCom() const { return m_nShowCom; }
    void SetShowCom(int v) { m_nShowCom = v; }
    // 0 while the hot keys are on.
    int GetSpreadOrder() const { return m_nKeyEnable ? 0 : m_nSpreadOrder; }
    int GetStoredSpreadOrder() const { return m_nSpreadOrder; }
    void SetSpreadOrder(int v) { m_nSpreadOrder = v; }
    int GetSpreadPt() const { return m_nSpreadPt; }
    void SetSpreadPt(int v) { m_nSpreadPt = v; }
    int GetSpreadNum() const { return m_nSpreadNum; }
    void SetSpreadNum(int v) { m_nSpreadNum = v; }
    int GetSideBar() const { return m_nSideBar; }
    void SetSideBar(int v) { m_nSideBar = v; }
    const CString& GetLegacyText() const { return m_strLegacy; }
    int GetFiveCenter() const { return m_nFiveCenter; }
    void SetFiveCenter(int v) { m_nFiveCenter = v; }
    void GetLastStock(CString& symbol, int& deal) const {
        symbol = m_strLastProdID;
        deal = m_nLastDeal;
    }
    void SetLastStock(const CString& symbol, int deal) {
        m_strLastProdID = symbol;
        m_nLastDeal = deal;
    }
    void GetLastInputs(int& vol, int& offset, int& cond, int& tt, int& ot) const;
    void SetLastInputs(int vol, int offset, int cond, int tt, int ot);
    int GetKeyEnable() const { return m_nKeyEnable; }
    void SetKeyEnable(int v) { m_nKeyEnable = v; }
    void GetKeyCheck(CUIntArray& out) const { out.Copy(m_keyCheck); }
    void SetKeyCheck(const CUIntArray& list) { m_keyCheck.Copy(list); }
    int GetFontSize() const { return m_nFontSize; }
    void SetFontSize(int v) { m_nFontSize = v; }
    // The colour list: triples of background, text colour and item index.
    const CString& GetColourText() const { return m_strColour; }
    void SetColourText(const CString& text) { m_strColour = text; }
    void GetRecentSymbols(CStringArray& out) const { out.Copy(m_recent); }
    void SetRecentSymbols(const CStringArray& list) { m_recent.Copy(list); }
    int GetTopMost() const { return m_nTopMost; }
    void SetTopMost(int v) { m_nTopMost = v; }
    void GetDlgPos(int& x, int& y) const { x = m_nXPt, y = m_nYPt; }
    void SetDlgPos(int x, int y) { m_nXPt = x, m_nYPt = y; }
    void GetDlgSize(int& cx, int& cy) const { cx = m_nCX, cy = m_nCY; }
    void SetDlgSize(int cx, int cy) { m_nCX = cx, m_nCY = cy; }
    int GetShown() const { return m_nShow; }
    void SetShown(int v) { m_nShow = v; }

    // A colour of an item of the colour list (which: 0 background, 1 text).
    // 1 and the value when found. When the list ends first the value is
    // 0xFFFFFF for a background, 0 for a text colour and the result 0; after
    // 14 triples without a match the value is left and the result is 0.
    int GetItemColour(COLORREF& value, int item, int which) const;
    // Sets that colour of the first triple of the item; nothing when absent.
    void SetItemColour(COLORREF value, int item, int which);

private:
    int m_nIndex = 0;
    CUIntArray m_presets;
    int m_nLockMatchPrice = 1;
    int m_nDblClk = 1;
    int m_nRBtnDel = 0;
    int m_nShowCom = 0;
    int m_nSpreadOrder = 0;
    int m_nSpreadPt = 1;
    int m_nSpreadNum = 1;
    int m_nSideBar = 1;
    CString m_strLegacy;
    int m_nFiveCenter = 1;
    int m_nLastDeal = 99;
    CString m_strLastProdID;
    int m_nLastVol = 0;
    int m_nLastOffset = 4;
    int m_nLastCond = 32;
    int m_nLastTT = 0;
    int m_nLastOT = 0;
    int m_nKeyEnable = 0;
    CUIntArray m_keyCheck;
    int m_nFontSize = 1;
    CString m_strColour;
    CStringArray m_recent;
    int m_nTopMost = 1;
    int m_nXPt = 0, m_nYPt = 0;
    int m_nCX = 0, m_nCY = 0;
    int m_nShow = 0;
};

// The settings file in the user's data folder.
CString QTSettingsFilePath();
// Writes the five records (in index order) to `path` (the user's file when
// null): the edition's declaration, "<Result>", each record's element text,
// "</Result>". The file is replaced only when the new one is wholly written,
// and never while it is a damaged file a load could not set aside.
BOOL QTSaveSettingsFile(const QTModeData* records, int count, LPCTSTR path = nullptr, CString* error = nullptr);

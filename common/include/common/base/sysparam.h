#pragma once
// The user's general preferences: default font size and faces, keyboard mode,
// home pages, tab and grid options, automatic sorting, the exchange choice and
// a few switches other windows read. One object for the whole program
// (g_pSysParam), kept in "SysParam.xml" of a data folder, plus three values in
// the "Settings" section of the application's registry key.
#include "win32/afx.h"
#include "win32/afxcoll.h"

#include <array>

class CSysParam {
public:
    CSysParam();
    CSysParam(const CSysParam&) = delete;
    CSysParam& operator=(const CSysParam&) = delete;

    // Remembers the folder and loads its SysParam.xml; on success the alert
    // history switch becomes 0. FALSE, with the defaults, when the file is
    // missing, does not parse or lacks /SysParam or one of its required
    // attributes; a file that is there but unusable is logged and kept as
    // "SysParam.xml.bad". SaveSettingByAcc keeps its value on failure.
    BOOL LoadFrom(const CString& folder);
    BOOL Reload();
    // Writes SysParam.xml of the folder (write-then-rename) and, on success,
    // tells the session service's family of programs (code 12).
    BOOL Save();
    // The defaults, except the exchange choice, the exchange order and the
    // simulated-quote switch.
    void ResetDefaults();
    // Rewrites <to>\Data\SysParam.xml line by line, `from` replaced by `to`
    // (the settings folder moved between per-user and per-account).
    void ReplaceInDataFile(const CString& from, const CString& to);

    // The font size of the screen: 16 wider than 1024 pixels, 15 at 1024,
    // 14 narrower.
    static int ScreenDefaultFontSize();

    const CString& GetCustomPage0() const { return m_customPage0; }
    void SetCustomPage0(const CString& path) { m_customPage0 = path; }
    const CString& GetCustomPage1() const { return m_customPage1; }
    void SetCustomPage1(const CString& path) { m_customPage1 = path; }
    void SetDefaultFont(int size) { m_defaultFont = size; }
    // The system default font size (pixels), read by the font sets.
    int GetDefaultFont() const { return m_defaultFont; }
    void GetDefaultFontFaces(CString& text, CString& digit) const;
    void SetDefaultFontFaces(const CString& text, const CString& digit);
    const CString& GetSymbolColor() const { return m_symbolColor; }
    void SetSymbolColor(const CString& text) { m_symbolColor = text; }
    const CString& GetFieldColor() const { return m_fieldColor; }
    void SetFieldColor(const CString& text) { m_fieldColor = text; }
    void SetKeyBoardType(int type) { m_keyBoardType = type > 0; }
    // Read by the page document and the view windows.
    int GetKeyBoardType() const { return m_keyBoardType; }
    int GetAutoSavePage() const { return m_autoSavePage; }
    int GetUseSymbolEditBar() const { return m_useSymbolEditBar; }
    void SetAutoSavePage(int on) { m_autoSavePage = on > 0; }
    // ---- read by the main frames (settings section) ----
    int GetSaveSettingByAcc() const { return m_saveSettingByAcc; }
    void SetSaveSettingByAcc(int on) { m_saveSettingByAcc = on > 0; }
    int GetDefExchMode() const { return m_defExchMode; }
    void SetDefExchMode(int mode) { m_defExchMode = mode; }
    void GetUserDefExch(CUIntArray& ids) const;
    void SetUserDefExch(const CUIntArray& ids);
    void GetUserDefExchOrder(CUIntArray& ids) const;
    void SetUserDefExchOrder(const CUIntArray& ids);
    int GetHomePageType(int slot) const;
    void SetHomePageType(int slot, int kind);
    CString GetHomePageUrl(int slot) const;
    void SetHomePageUrl(int slot, const CString& url);
    int GetLastPage() const { return 0; }
    void SetLastPage(int on) { m_lastPage = on > 0; }
    int GetUseLastPage() const { return 0; }
    void SetUseLastPage(int on) { m_useLastPage = on > 0; }
    // The stored "UseLastPage" switch itself: when on, the main frame offers
    // the pages of the last run in a dialog shortly after it starts.
    int GetUseLastPageStored() const { return m_useLastPage ? 1 : 0; }
    int GetLastTVMode() const { return m_lastTVMode; }
    void SetLastTVMode(int on) { m_lastTVMode = on > 0; }
    int GetSingleTab() const { return m_singleTab; }
    void SetSingleTab(int on) { m_singleTab = on > 0; }
    int GetSingleBigTab() const { return m_singleBigTab; }
    int GetSingleFrameDockingInspect() const { return m_singleFrameDockingInspect; }
    void SetSingleFrameDockingInspect(int on) { m_singleFrameDockingInspect = on > 0; }
    int GetGridLineType() const { return m_gridLineType; }
    void SetGridLineType(int type) { m_gridLineType = type; }
    BOOL IsGridLineType1() const { return m_gridLineType == 1; }
    BYTE GetShowDataUpdateBkClr() const { return m_showDataUpdateBkClr; }
    void SetShowDataUpdateBkClr(BYTE on) { m_showDataUpdateBkClr = on ? 1 : 0; }
    int GetAutoRegulateTime() const { return m_autoRegulateTime; }
    void SetAutoRegulateTime(int on) { m_autoRegulateTime = on > 0; }
    int GetNewsFont() const { return m_newsFont; }
    void SetNewsFont(int size) { m_newsFont = size; }
    BYTE GetFieldAutoSort() const { return m_fieldAutoSort; }
    void SetFieldAutoSort(BYTE on) { m_fieldAutoSort = on ? 1 : 0; }
    int GetFieldAutoSortSecs() const { return m_fieldAutoSortSecs; }
    BYTE GetShowTSEKData() const { return m_showTSEKData; }
    void SetShowTSEKData(BYTE on) { m_showTSEKData = on ? 1 : 0; }
    BYTE GetShowSimQuote() const { return m_showSimQuote; }
    void SetShowSimQuote(BYTE on) { m_showSimQuote = on ? 1 : 0; }
    BYTE GetFixCursorCommodity() const { return m_fixCursorCommodity; }
    BYTE GetRTSortRight() const { return m_rtSortRight; }
    void SetRTSortRight(BYTE on) { m_rtSortRight = on ? 1 : 0; }
    int GetShowAlertHist() const { return m_showAlertHist; }
    void SetShowAlertHist(int value) { m_showAlertHist = value; }
    const CString& GetFolder() const { return m_folder; }
    void SetFolder(const CString& folder) { m_folder = folder; }

    // "Settings" section of the application's key (DWORDs).
    DWORD GetUseMultiMarket() const;
    BOOL SetUseMultiMarket(DWORD value);
    DWORD GetSettleType() const;
    BOOL SetSettleType(DWORD value);
    DWORD GetSettleTypeLogin() const;
    BOOL SetSettleTypeLogin(DWORD value);

    // Read by other windows, written by the system parameter dialog.
    int m_invalidIDType = 1;     // 0..2
    int m_autoSavePage = 1;      // save a changed page without asking
    int m_keyBoardType = 0;      // 1: views take hot keys before symbol entry
    int m_remRecentSymbol = 1;   // remember typed symbols
    int m_saveSettingByAcc = 0;  // settings folder per trading account
    int m_defaultFont = 16;      // points
    // Typed symbols go into the main frame's own symbol edit bar (8163)
    // rather than the floating symbol-input bar.
    int m_useSymbolEditBar = 0;

private:
    CString m_folder;
    int m_custom0 = 1;
    int m_custom1 = 1;
    CString m_customPage0;
    CString m_customPage1;
    CString m_textFont;
    CString m_digitFont;
    CString m_symbolColor;
    CString m_fieldColor;
    int m_defExchMode = 0;
    CUIntArray m_userDefExch;
    CUIntArray m_userDefExchOrder;
    std::array<int, 3> m_homePageType{};
    std::array<CString, 3> m_homePageUrl;
    int m_lastPage = 0;
    int m_singleTab = 1;
    int m_singleBigTab = 0;
    int m_singleFrameDockingInspect = 0;
    int m_lastTVMode = 1;
    int m_useLastPage = 0;
    int m_gridLineType = 0;
    BYTE m_showDataUpdateBkClr = 0;
    int m_autoRegulateTime = 1;
    int m_newsFont = 16;
    BYTE m_fieldAutoSort = 0;
    int m_fieldAutoSortSecs = 10;
    BYTE m_showTSEKData = 0;
    BYTE m_fixCursorCommodity = 0;
    BYTE m_showSimQuote = 1;
    BYTE m_rtSortRight = 0;
    int m_showAlertHist = 0;
    BOOL m_damagedHeld = FALSE;  // the file did not read and could not be set aside

    BOOL LoadFile();
    BOOL RejectFile(const CString& path, LPCSTR reason, int savedByAcc);
    CString BuildText() const;
};

// The program's system parameters (never null).
extern CSysParam* const g_pSysParam;

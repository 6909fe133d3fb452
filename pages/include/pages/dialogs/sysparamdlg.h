#pragma once
// The system parameter sheet: three pages over the program's system
// parameters (g_pSysParam). Page 1 (template 219) holds the fonts, the two
// custom pages, the invalid-id choice, the mini-mode hot keys, the
// per-account settings and the time regulation; page 2 (template 220) the
// keyboard mode, the recent symbols, the three home pages and the tab, grid
// and display options; page 3 (template 223) the exchanges that symbol entry
// searches, in their order, and the source of the listed stocks' daily and
// longer bars. Each page reads the parameters when first shown and writes
// them back every time it is left; some changes are announced to the session
// service at once (codes 24, 26, 27, 28, 29, 31, 32). Saving the file is the
// caller's job.
#include "win32/afxcoll.h"
#include "win32/afxdlgs.h"
#include "win32/ctrl.h"
#include "win32/tooltip.h"

#include <array>
#include <vector>

inline constexpr UINT kSysParamPage1Template = 219;
inline constexpr UINT kSysParamPage2Template = 220;
inline constexpr UINT kSysParamPage3Template = 223;
inline constexpr UINT kSysParamCaption = 60090;

class CSysparmTab1 : public CPropertyPage {
    DECLARE_DYNCREATE(CSysparmTab1)
public:
    CSysparmTab1();

protected:
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void ShowCustomPage(const CString& path, int emptyId, int setId, int editId);
    void FollowCustomRadios();
    // FALSE (message shown, edit focused) when the checked path names no file.
    BOOL TakeCustomPage(int setId, int editId, UINT message, CString& out);
    void BrowseCustomPage(int editId);
    CComboBox* Combo(int id);
    CEdit* Edit(int id);
    BOOL m_bInit = FALSE;
    CComboBox m_combo[5];  // 1275-1279
    CEdit m_edit[2];       // 1121, 1122
};

class CSysparmTab2 : public CPropertyPage {
    DECLARE_DYNCREATE(CSysparmTab2)
public:
    CSysparmTab2();

protected:
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void ShowSlot(int slot);
    int SelectedSlot() const;
    void TakeActivePage();
    CComboBox* Combo(int id) const;
    BOOL m_bInit = FALSE;
    mutable CComboBox m_combo[3];  // 1275-1277
    // The home-page slots while the page is open.
    std::array<int, 3> m_kind{};
    std::array<CString, 3> m_address;
    std::array<CString, 3> m_defaultName;
};

class CSysparmTab3 : public CPropertyPage {
    DECLARE_DYNCREATE(CSysparmTab3)
public:
    CSysparmTab3();

    // The exchanges of the list as they stand: ids in list order and whether
    // each is checked.
    struct Row {
        UINT id = 0;
        CString code;
        CString name;
        BOOL checked = TRUE;
    };
    // The rows the page starts with. `known` is the quote service's exchange
    // list, `authorised` the login's exchange ids in their order (empty: every
    // known exchange, in the list's order). Mode 1 with a stored order lists
    // the stored order first, the chosen ones checked, and then the other
    // authorised exchanges unchecked; otherwise the authorised order, all
    // checked.
    static std::vector<Row> StartRows(const std::vector<Row>& known, const std::vector<UINT>& authorised, int mode,
                                      const CUIntArray& order, const CUIntArray& chosen);

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void FollowMode();
    void MoveSelected(int step);
    void InsertRow(int index, const Row& row);
    BOOL m_bInit = FALSE;
    BOOL m_bFilling = FALSE;
    CListCtrl m_list;  // 1226
    CToolTipCtrl m_tips;
    std::vector<Row> m_rows;  // the exchanges, by their item data
};

class CSysparamDlg : public CPropertySheet {
    DECLARE_DYNAMIC(CSysparamDlg)
public:
    CSysparamDlg(const char* caption, CWnd* parent = nullptr, UINT firstPage = 0);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    CSysparmTab1& GetPage1() { return m_page1; }
    CSysparmTab2& GetPage2() { return m_page2; }
    CSysparmTab3& GetPage3() { return m_page3; }

protected:
    BOOL OnInitDialog() override;

private:
    CSysparmTab1 m_page1;
    CSysparmTab2 m_page2;
    CSysparmTab3 m_page3;
    int m_index1 = 0;
    int m_index2 = 1;
};

#pragma once
// The pages of the last run, offered again: a modeless dialog over the
// disabled main frame with one checked row per page (title and address both
// known). OK keeps the checked pages as "title;address" texts, Cancel and
// the close box keep none; either way the dialog destroys its window and
// posts WM_COMMAND kCmdDone to its parent, which re-enables itself and
// reopens the kept pages.
#include "win32/afxcoll.h"
#include "win32/ctrl.h"
#include "win32/dlg.h"

#include <vector>

class CLastPagesDlg : public CDialog {
    DECLARE_DYNAMIC(CLastPagesDlg)
public:
    static constexpr UINT kTemplateId = 212;
    static constexpr UINT kListId = 1225;
    static constexpr UINT kCmdDone = 6014;

    CLastPagesDlg();
    ~CLastPagesDlg() override;

    // The offered pages: title, address, title, address ...
    CStringArray& GetOfferedPages() { return m_offered; }
    // The kept pages ("title;address"), read after the dialog finished.
    const CStringArray& GetChosenPages() const { return m_chosen; }

    // Creates the dialog on `parent`, shows and centres it.
    BOOL Open(CWnd* parent);
    CCheckListBox& GetList() { return m_list; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    void Finish();

    CStringArray m_offered;
    CStringArray m_chosen;
    // The pair index of each row of the list.
    std::vector<int> m_rowPairs;
    CCheckListBox m_list;
    int m_nReserved1 = 0;
    int m_nReserved2 = 0;
};

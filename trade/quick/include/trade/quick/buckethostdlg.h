#pragma once
// The dialogs around the order basket window:
//   CBucketHostDlg      the floating basket dialog (template 25173) holding
//                       the program's one basket window of instance "X";
//                       a pin in its caption (and item 16 of its system
//                       menu) keeps it above the other windows; minimising
//                       hides it.
//   CBucketNameDlg      asks for a tab name (template 25191): trimmed, not
//                       empty, at most 32 bytes, and with the file-name
//                       check on a name a file may carry.
//   CBucketTabOrderDlg  puts the tabs of a kind in a new order (template
//                       217): up and down move the selected entry. Only
//                       the tabs before the first one without a name are
//                       listed; OK hands back every tab, the unlisted ones
//                       in their places after the listed.
#include "dizi/ownerdrawcaptiondlg.h"
#include "dizi/qviconbutton.h"
#include "win32/afxwin.h"
#include "win32/ctrl.h"
#include "win32/dlg.h"

#include <vector>

class CBucketOrderMgr;
class CBucketTab;
class CDatBucketWnd;

class CBucketHostDlg : public COwnerDrawCaptionDlg {
    DECLARE_DYNAMIC(CBucketHostDlg)
public:
    static constexpr UINT kTemplateId = 25173;
    static constexpr UINT kBasketId = 9911;
    static constexpr UINT kCmdPin = 16;
    static constexpr int kPinSize = 16;

    CBucketHostDlg(HICON icon, CWnd* pParent);
    ~CBucketHostDlg() override;

    // Creates the dialog modeless (hidden).
    BOOL CreateHost(CWnd* pParent);
    CDatBucketWnd* GetBasket() const { return m_pBasket; }
    // The store the basket works on (before CreateHost); the frame
    // manager's when none is set.
    void SetStore(CBucketOrderMgr* pStore) { m_pStore = pStore; }
    BOOL IsPinned() const { return m_bPinned; }
    void SetPinned(BOOL bPinned);
    // The pin's rectangle, window coordinates; empty without a caption.
    CRect GetPinRect() const;
    // A login (TRUE) or logout at a trading service: the dialog hides; on
    // login the basket shows its kind again from the store just loaded.
    void ApplyLoginState(LPCTSTR lpszTSID, BOOL bLoggedIn);

    BOOL OnInitDialog() override;
    void DrawTitleBarDetail(CDC* pDC) override;
    void SetToolTips() override;
    // The title ends short of the pin.
    int GetTitleRight(const CRect& caption) const override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override { ShowWindow(SW_HIDE); }

private:
    void ApplyPinned();
    void PlaceBasket();

    CDatBucketWnd* m_pBasket = nullptr;
    CBucketOrderMgr* m_pStore = nullptr;
    BOOL m_bPinned = TRUE;
    BOOL m_bPinHot = FALSE;
};

class CBucketNameDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 25191;
    static constexpr int kMaxName = 32;

    CBucketNameDlg(CWnd* pOwner, const CString& title, const CString& prompt);

    void SetInitialText(const CString& text) { m_strInitial = text; }
    void SetFileNameCheck(BOOL bCheck) { m_bCheckFileName = bCheck; }
    const CString& GetName() const { return m_strName; }
    // The OK step: TRUE when the text in the edit is a name (then the result).
    BOOL AcceptName();

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;

private:
    CString m_strTitle;
    CString m_strPrompt;
    CString m_strName;
    CString m_strInitial;
    BOOL m_bCheckFileName = FALSE;
};

class CBucketTabOrderDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 217;

    CBucketTabOrderDlg(std::vector<CBucketTab*>& tabs, CWnd* pOwner);

    BOOL OnInitDialog() override;
    void MoveUp();
    void MoveDown();
    CListBox& GetList() { return m_list; }
    CQVIconButton& GetUpButton() { return m_btnUp; }
    CQVIconButton& GetDownButton() { return m_btnDown; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    void SetButtonStates();
    void Swap(int a, int b);

    CListBox m_list;
    CQVIconButton m_btnUp;
    CQVIconButton m_btnDown;
    CButton m_btnHidden;
    std::vector<CBucketTab*>& m_tabs;
};

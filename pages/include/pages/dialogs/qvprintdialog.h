#pragma once
// The print dialogs of the views. CQVPrintDialog: the print dialog on the
// program's print template (8433) with the paper's orientation (8431
// portrait, 8432 landscape); for a news pane the orientation cannot be chosen
// for the selection range. With the show flag off, DoModal only makes the
// printer DC from the stored settings. CQVImageFileDialog: the bitmap-save
// dialog with a choice between the whole view (1) and the active pane (2).
#include "win32/afxdlgs.h"

constexpr UINT kPrintTemplate = 8433;
enum : UINT { IDC_PRINT_PORTRAIT = 8431, IDC_PRINT_LANDSCAPE = 8432 };

class CQVPrintDialog : public CPrintDialog {
    DECLARE_DYNAMIC(CQVPrintDialog)
public:
    CQVPrintDialog(BOOL bPrintSetupOnly, BOOL bShowDialog, DWORD dwFlags, CWnd* pParentWnd = nullptr);

    BOOL m_bRangeEnabled = TRUE;          // the all-pages radio may be chosen
    int m_nOrientation = DMORIENT_PORTRAIT;
    BOOL m_bOrientForSelection = TRUE;    // FALSE for a news pane
    BOOL m_bShowDialog;

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnPortrait();
    void OnLandscape();
    void OnRange(UINT nID);
    void EnableOrientation(BOOL bEnable);
    DECLARE_MESSAGE_MAP()
};

class CQVImageFileDialog : public CFileDialog {
    DECLARE_DYNAMIC(CQVImageFileDialog)
public:
    CQVImageFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags, LPCSTR lpszFilter,
                       int nInitialChoice, CWnd* pParentWnd = nullptr);
    INT_PTR DoModal() override;
    // 1 whole view, 2 active pane.
    int GetChoice() const { return CFileDialog::GetChoice() + 1; }

private:
    CString m_strTitle;
};

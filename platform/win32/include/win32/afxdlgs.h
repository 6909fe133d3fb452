#pragma once
// MFC's standard dialogs: CDialog (dlg.h), the file dialog, property sheets
// and pages, and the common library's modal runner qvDoModal.
#include "win32/dlg.h"
#include "win32/print.h"

#include <functional>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// File dialog

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_EXPLORER 0x00080000
#define OFN_NODEREFERENCELINKS 0x00100000
#define OFN_LONGNAMES 0x00200000
#define OFN_ENABLESIZING 0x00800000

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;      // pairs of "text\0pattern\0", ended by "\0"
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;      // 1-based
    LPSTR lpstrFile;         // in: initial name; out: the chosen path(s)
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    void* lpfnHook;
    LPCSTR lpTemplateName;
};
using OPENFILENAMEA = OPENFILENAME;
using LPOPENFILENAME = OPENFILENAME*;

// Runs the file dialog of the structure; TRUE with the chosen path(s) in
// lpstrFile, FALSE on Cancel (or when the buffer is too small).
BOOL GetOpenFileName(LPOPENFILENAME ofn);
BOOL GetSaveFileName(LPOPENFILENAME ofn);

class CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    // lpszFilter: "Text files (*.txt)|*.txt|All files (*.*)|*.*||".
    explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr, DWORD dwSize = 0, BOOL bVistaStyle = TRUE);
    ~CFileDialog() override;

    OPENFILENAME m_ofn{};
    BOOL m_bOpenFileDialog;

    INT_PTR DoModal() override;
    CString GetPathName() const;   // full path of the (first) chosen file
    CString GetFileName() const;   // name with extension
    CString GetFileExt() const;    // extension without the dot
    CString GetFileTitle() const;  // name without extension
    CString GetFolderPath() const;
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;

    // Radio buttons shown in place of the file-type row: the row's label
    // becomes `label`, the file-type list is hidden and one radio button per
    // text stands in its place (in the face `fontFace` at 9 points when
    // given); `chosen` (0-based) starts checked. GetChoice gives the one
    // checked when the dialog ended with OK, else the starting one.
    void SetChoices(const CString& label, const std::vector<CString>& texts, int chosen, const CString& fontFace);
    int GetChoice() const { return m_nChoice; }

protected:
    BOOL m_bPickFolders = FALSE;      // CFolderPickerDialog: folders, not files
    std::string m_choiceLabel;
    std::vector<std::string> m_choices;
    std::string m_choiceFont;
    int m_nChoice = -1;

private:
    std::string m_filter;             // in the structure's form
    std::vector<char> m_fileBuffer;
    std::string m_title;
    std::vector<std::string> m_chosen;
};

// The folder browser: picks one existing folder, starting in `lpszFolder`
// (m_ofn.lpstrTitle gives the caption). GetPathName / GetFolderPath give the
// chosen folder.
class CFolderPickerDialog : public CFileDialog {
    DECLARE_DYNAMIC(CFolderPickerDialog)
public:
    explicit CFolderPickerDialog(LPCSTR lpszFolder = nullptr, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
    CString GetFolderPath() const { return GetPathName(); }

private:
    std::string m_startFolder;
};

namespace win32ui {

// What a file-dialog responder sees and answers: fill `files` (full paths)
// and return IDOK, or return IDCANCEL.
struct FileDialogEvent {
    bool open = true;
    std::string title;
    std::string initialDir;
    std::string fileName;
    std::string defaultExt;
    std::vector<std::pair<std::string, std::string>> filters;  // (text, patterns)
    DWORD flags = 0;
    bool folders = false;   // a folder browser: `files` gets the one folder
    // Radio buttons in place of the file-type row (CFileDialog::SetChoices);
    // the responder may change `chosen`.
    std::string choiceLabel;
    std::vector<std::string> choices;
    std::string choiceFont;
    int chosen = -1;
    std::vector<std::string> files;
};
using FileDialogResponder = std::function<int(FileDialogEvent&)>;
FileDialogResponder SetFileDialogResponder(FileDialogResponder responder);

} // namespace win32ui

// ---------------------------------------------------------------------------
// Print dialog

// Controls of a print template (PD_ENABLEPRINTTEMPLATE): the printer's name
// (static or list), the button that opens the printer's full settings (paper,
// orientation, copies: the system's print dialog in set-up mode), the range
// radios with the page edits, and the copies edit. A template may leave any
// of them out.
#define IDC_PRINT_PRINTER 1139
#define IDC_PRINT_PROPERTIES 1025
#define IDC_PRINT_ALL 1056
#define IDC_PRINT_SELECTION 1057
#define IDC_PRINT_PAGES 1058
#define IDC_PRINT_FROM 1152
#define IDC_PRINT_TO 1153
#define IDC_PRINT_COPIES 1154

// MFC's print dialog over PRINTDLG (m_pd). Without a template DoModal is the
// system's print dialog (PrintDlg). With PD_ENABLEPRINTTEMPLATE and
// m_pd.lpPrintTemplateName (MAKEINTRESOURCE id of a registered dialog
// template) it is a dialog of that template: OnInitDialog fills the controls
// above from m_pd, OnOK takes them back (range flags, pages, copies) and, with
// PD_RETURNDC, makes the printer DC. Derived dialogs add controls of their own
// to the template and handle them as in any dialog.
class CPrintDialog : public CDialog {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                          PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);
    ~CPrintDialog() override;

    PRINTDLG m_pd{};

    INT_PTR DoModal() override;
    // The default printer's settings into m_pd without showing anything.
    BOOL GetDefaults();
    // A DC for the printer of m_pd (kept in m_pd.hDC, deleted with the dialog
    // unless the caller takes it).
    HDC CreatePrinterDC();
    HDC GetPrinterDC() const { return m_pd.hDC; }
    // The settings block, locked (unlocked by the dialog's destruction); null
    // without one.
    DEVMODE* GetDevMode() const;
    CString GetDeviceName() const;
    int GetCopies() const;
    int GetFromPage() const { return m_pd.nFromPage; }
    int GetToPage() const { return m_pd.nToPage; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    BOOL PrintAll() const { return !PrintSelection() && !PrintRange(); }
    // Whether DoModal shows the template dialog (else the system's dialog).
    BOOL UsesTemplate() const;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL LoadDialogTemplate(DlgTemplateEx& out) override;
    void OnPrinterProperties();
    // Enables the page edits while the page range is chosen.
    void UpdatePageEdits();
    mutable HGLOBAL m_hLockedDevMode = nullptr;
    DECLARE_MESSAGE_MAP()
};

// ---------------------------------------------------------------------------
// Property sheets

#define PSN_FIRST (0U - 200U)
#define PSN_SETACTIVE (PSN_FIRST - 0)
#define PSN_KILLACTIVE (PSN_FIRST - 1)
#define PSN_APPLY (PSN_FIRST - 2)
#define PSN_RESET (PSN_FIRST - 3)
#define PSN_HELP (PSN_FIRST - 5)
#define PSN_WIZBACK (PSN_FIRST - 6)
#define PSN_WIZNEXT (PSN_FIRST - 7)
#define PSN_WIZFINISH (PSN_FIRST - 8)
#define PSN_QUERYCANCEL (PSN_FIRST - 9)
#define PSNRET_NOERROR 0
#define PSNRET_INVALID 1
#define PSNRET_INVALID_NOCHANGEPAGE 2
#define PSM_CHANGED (WM_USER + 104)
#define PSM_UNCHANGED (WM_USER + 109)
#define PSH_PROPTITLE 0x00000001
#define PSH_WIZARD 0x00000020
#define PSH_NOAPPLYNOW 0x00000080
#define PSH_HASHELP 0x00000200
#define PSH_MODELESS 0x00000400
#define PSP_USETITLE 0x00000008
#define PSP_HASHELP 0x00000020
#define PSWIZB_BACK 0x00000001
#define PSWIZB_NEXT 0x00000002
#define PSWIZB_FINISH 0x00000004
#define PSWIZB_DISABLEDFINISH 0x00000008
#define PSBTN_BACK 0
#define PSBTN_NEXT 1
#define PSBTN_FINISH 2
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5
#define PSBTN_HELP 6
#define ID_APPLY_NOW 0x3021
#define ID_WIZBACK 0x3023
#define ID_WIZNEXT 0x3024
#define ID_WIZFINISH 0x3025
#define AFX_IDC_TAB_CONTROL 0x3020

struct PSHNOTIFY {
    NMHDR hdr;
    LPARAM lParam;
};
using LPPSHNOTIFY = PSHNOTIFY*;

struct PROPSHEETPAGE {
    DWORD dwSize = 0;
    DWORD dwFlags = 0;
    LPCSTR pszTitle = nullptr;
};
struct PROPSHEETHEADER {
    DWORD dwSize = 0;
    DWORD dwFlags = 0;
    LPCSTR pszCaption = nullptr;
    UINT nStartPage = 0;
};

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage();
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    explicit CPropertyPage(LPCSTR lpszTemplateName, UINT nIDCaption = 0);
    void Construct(UINT nIDTemplate, UINT nIDCaption = 0);

    PROPSHEETPAGE m_psp;
    CString m_strCaption;

    // Marks the page changed: the sheet's Apply button follows.
    void SetModified(BOOL bChanged = TRUE);
    BOOL IsModified() const { return m_bChanged; }
    void CancelToClose();
    LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);
    CPropertySheet* GetSheet() const { return m_pSheet; }

    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    virtual BOOL OnApply();
    virtual void OnReset();
    void OnOK() override;
    void OnCancel() override;
    virtual BOOL OnQueryCancel();
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    virtual BOOL OnWizardFinish();

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL LoadDialogTemplate(DlgTemplateEx& out) override;
    friend class CPropertySheet;
    CPropertySheet* m_pSheet = nullptr;
    BOOL m_bChanged = FALSE;
    BOOL m_bFirstSetActive = TRUE;
    UINT m_nIDCaption = 0;
};

class CPropertySheet : public CDialog {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;
    void Construct(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    void Construct(LPCSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    PROPSHEETHEADER m_psh;

    // Modeless sheet (dwStyle -1: a captioned pop-up).
    virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = static_cast<DWORD>(-1), DWORD dwExStyle = 0);
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage* pPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return m_nActive; }
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    void SetTitle(LPCSTR lpszText, UINT nStyle = 0);
    CTabCtrl* GetTabControl() const;
    void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
    BOOL IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }
    void SetWizardButtons(DWORD dwFlags);
    void SetFinishText(LPCSTR lpszText);
    BOOL PressButton(int nButton);
    void EndDialog(int nEndID);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    BOOL LoadDialogTemplate(DlgTemplateEx& out) override;
    LRESULT OnPageChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnPageUnchanged(WPARAM wParam, LPARAM lParam);
    LRESULT SendPage(CPropertyPage* page, UINT code, LPARAM lParam = 0);
    BOOL ActivatePage(int nPage, bool notifyOld);
    bool ApplyAll();
    void UpdateButtons();
    RECT PageRect();

    std::vector<CPropertyPage*> m_pages;
    int m_nActive = -1;
    CString m_strCaption;
    CString m_strFinish;
    DWORD m_wizButtons = PSWIZB_BACK | PSWIZB_NEXT;
    mutable CTabCtrl m_tab;
    BOOL m_bModeless = FALSE;
    DECLARE_MESSAGE_MAP()
};

// The common library's modal runner: runs the dialog (or sheet) modally and
// returns its result; -1 for a null dialog. The further arguments are the
// callers' options of that library and change nothing here.
int qvDoModal(CDialog* pDlg, int nOption1 = 0, int nOption2 = 1, int nOption3 = 0);

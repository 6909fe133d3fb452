#pragma once
// Dialogs: CDialog from templates (dlgtemplate.h), modal and modeless, the
// dialog keyboard (Tab, Enter, Escape), dialog data exchange (DDX / DDV), the
// flat dialog calls, and the hook by which tests answer modal dialogs.
//
// DoModal disables the owner, shows the dialog and runs a nested message
// loop until EndDialog. When a dialog responder is installed it is called
// once the dialog is initialised and shown; it may fill controls and press
// buttons. A modal dialog still open after that, on a platform where nobody
// can answer (see NobodyToAnswer in msgbox.h), is ended with IDCANCEL and
// logged: a test never hangs on a dialog.
#include "win32/ctrl.h"
#include "win32/dlgtemplate.h"
#include "win32/msgbox.h"
#include "win32/timeutil.h"

#include <functional>
#include <memory>

// Dialog messages and styles
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B
#define WM_NEXTDLGCTL 0x0028
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_3DLOOK 0x04L
#define DS_FIXEDSYS 0x08L
#define DS_NOFAILCREATE 0x10L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L
#define DS_SETFOREGROUND 0x200L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)
#define IDC_STATIC (-1)
#define WC_DIALOG "#32770"

// Framework string ids of the data-exchange messages (a string table may
// give them; built-in texts are used otherwise).
#define AFX_IDP_PARSE_INT 0xF110
#define AFX_IDP_PARSE_INT_RANGE 0xF111
#define AFX_IDP_PARSE_REAL 0xF113
#define AFX_IDP_PARSE_REAL_RANGE 0xF114
#define AFX_IDP_PARSE_STRING_SIZE 0xF115
#define AFX_IDP_PARSE_DATETIME 0xF119

// Flat dialog calls
LONG GetDialogBaseUnits();
BOOL MapDialogRect(HWND hDlg, LPRECT rect);
BOOL EndDialog(HWND hDlg, INT_PTR result);
BOOL CheckDlgButton(HWND hDlg, int id, UINT check);
UINT IsDlgButtonChecked(HWND hDlg, int id);
BOOL CheckRadioButton(HWND hDlg, int first, int last, int check);
UINT GetDlgItemInt(HWND hDlg, int id, BOOL* translated, BOOL isSigned);
BOOL SetDlgItemInt(HWND hDlg, int id, UINT value, BOOL isSigned);
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL previous);
HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL previous);

class CDialog;

// Dialog data exchange: one direction per call of DoDataExchange.
class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);
    BOOL m_bSaveAndValidate;   // TRUE: controls -> members (and validation)
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
    int m_idLastControl = 0;

    // The control with the id (remembered for DDV and Fail); a missing control
    // is a programming error reported on stderr and fails the exchange.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Ends a failed validation: focus goes back to the last control (its text
    // selected when it is an edit) and UpdateData returns FALSE.
    [[noreturn]] void Fail();
};

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, short& value);
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Text(CDataExchange* pDX, int nIDC, char* value, int nMaxLen);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
void DDX_Check(CDataExchange* pDX, int nIDC, BOOL& value, int);
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Slider(CDataExchange* pDX, int nIDC, int& value);
void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value);
void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CTime& value);
void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, COleDateTime& value);
void DDX_IPAddress(CDataExchange* pDX, int nIDC, DWORD& value);

// Validation (on save only). A failure shows a message box (owner: the
// dialog) and calls pDX->Fail().
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);  // bytes in the code page
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);
void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal);
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal);
void DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal);
void DDV_MinMaxSlider(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    UINT m_nIDHelp = 0;
    LPCSTR m_lpszTemplateName = nullptr;
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

    // Modeless creation (shown when the template has WS_VISIBLE).
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    BOOL CreateIndirect(const DlgTemplateEx& dialogTemplate, CWnd* pParentWnd = nullptr);
    // Modal run; returns the EndDialog result, -1 when the dialog could not be made.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);
    // Template the dialog is made from (for DoModal without an id, set
    // InitModalIndirect first).
    BOOL InitModalIndirect(const DlgTemplateEx& dialogTemplate, CWnd* pParentWnd = nullptr);

    virtual BOOL OnInitDialog();
    virtual void OnSetFont(CFont* pFont);
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT lpRect) const;
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    CWnd* GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    BOOL IsModal() const { return m_bModal; }
    // The result given to EndDialog (-1 while open).
    int GetResult() const { return m_nModalResult; }
    BOOL IsEnded() const { return m_bEnded; }

protected:
    LRESULT HandleInitDialog(WPARAM, LPARAM);
    LRESULT HandleSetFont(WPARAM, LPARAM);
    LRESULT OnGetDefIdMsg(WPARAM, LPARAM);
    LRESULT OnSetDefIdMsg(WPARAM, LPARAM);
    LRESULT OnNextDlgCtlMsg(WPARAM, LPARAM);
    void OnClose();
    void PostNcDestroy() override;
    // The template of this dialog (from m_nIDTemplate / m_lpszTemplateName or
    // InitModalIndirect); false when there is none.
    virtual BOOL LoadDialogTemplate(DlgTemplateEx& out);
    // Creates the dialog window and its controls (WM_INITDIALOG included).
    BOOL CreateFromTemplate(const DlgTemplateEx& t, CWnd* pParentWnd, bool modal);

    BOOL m_bModal = FALSE;
    BOOL m_bEnded = FALSE;
    UINT m_nDefID = IDOK;
    HFONT m_hDlgFont = nullptr;
    BOOL m_bOwnFont = FALSE;
    std::unique_ptr<DlgTemplateEx> m_pIndirect;
    friend class CPropertySheet;
    DECLARE_MESSAGE_MAP()
};

namespace win32ui {

struct DialogEvent {
    HWND hDlg = nullptr;
    CDialog* dialog = nullptr;
    UINT templateId = 0;
    std::string caption;
};
// Called when a modal dialog is up (initialised and shown).
using DialogResponder = std::function<void(const DialogEvent&)>;
DialogResponder SetDialogResponder(DialogResponder responder);

// Responder helpers: text of a control, a click on a button (BN_CLICKED to
// the dialog, as a person's click).
void ClickDlgItem(HWND hDlg, int id);

} // namespace win32ui

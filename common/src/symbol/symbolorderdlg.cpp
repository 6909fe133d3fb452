// The list-edit dialog of a quote list: buttons that the list's editor carries
// out at once, and the typed symbol resolved by look-up or the search dialog.
#include "common/symbol/symbolorderdlg.h"

#include "common/stock/stockmgr.h"
#include "common/symbol/symbolinput.h"
#include "common/base/sysparam.h"
#include "qvstock/qvdefs.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "dizi/qvtooltip.h"

#include <cstring>
#include <string>

namespace {

// Image of each button (1101 to 1109) in the strip of bitmap 55.
constexpr int kButtonImages[9] = {3, 4, 7, 3, 4, 2, 8, 9, 10};

CString TrimmedId(const char* text, size_t max) {
    size_t n = 0;
    while (n < max && text[n]) ++n;
    while (n > 0 && text[n - 1] == ' ') --n;
    return CString(std::string(text, n).c_str());
}

} // namespace

BEGIN_MESSAGE_MAP(CSymbolOrderDlg, CDialog)
    ON_BN_CLICKED(CSymbolOrderDlg::kRowUp, OnRowUp)
    ON_BN_CLICKED(CSymbolOrderDlg::kRowDown, OnRowDown)
    ON_BN_CLICKED(CSymbolOrderDlg::kDelete, OnDelete)
    ON_BN_CLICKED(CSymbolOrderDlg::kMoveUp, OnMoveUp)
    ON_BN_CLICKED(CSymbolOrderDlg::kMoveDown, OnMoveDown)
    ON_BN_CLICKED(CSymbolOrderDlg::kSearch, OnSearch)
    ON_COMMAND_RANGE(CSymbolOrderDlg::kInsertAt, CSymbolOrderDlg::kReplace, OnInsert)
    ON_CONTROL(EN_KILLFOCUS, CSymbolOrderDlg::kInputEdit, OnInputKillFocus)
END_MESSAGE_MAP()

CSymbolOrderDlg::CSymbolOrderDlg(const CString& current, BOOL atTop, BOOL atBottom, CSymbolListEditor* editor)
    : CDialog(IDD, editor ? editor->GetListWnd() : nullptr), m_pEditor(editor), m_strCurrent(current),
      m_bAtTop(atTop), m_bAtBottom(atBottom)
{
}

CSymbolOrderDlg::~CSymbolOrderDlg()
{
    if (m_pToolTip) {
        m_pToolTip->DestroyWindow();
        delete m_pToolTip;
    }
}

void CSymbolOrderDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kInputEdit, m_input);
    DDX_Control(pDX, kCurrentEdit, m_currentEdit);
    for (int i = 0; i < 9; ++i) DDX_Control(pDX, kRowUp + i, m_buttons[i]);
}

BOOL CSymbolOrderDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pToolTip = new CQVToolTip;
    if (!m_pToolTip->Create(this)) return FALSE;
    m_pToolTip->AddWindowTool(&m_buttons[kSearch - kRowUp], CStrUtil::LoadResourceString(kSearchTip));

    CFont* font = GetFont();
    for (int i = 0; i < 9; ++i) {
        if (kRowUp + i != kSearch && font)
            m_buttons[i].SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
        m_buttons[i].SetBitmap(kButtonBitmap, 16, 16, kButtonImages[i], RGB(192, 192, 192));
    }
    UpdateButtons();
    RefreshCurrentSymbol();
    m_input.SetFocus();
    return TRUE;
}

void CSymbolOrderDlg::EnableButton(int id, BOOL enable)
{
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(enable);
}

void CSymbolOrderDlg::UpdateButtons()
{
    if (!m_pEditor || m_pEditor->GetListRowCount() <= 0) {
        for (int id : {kReplace, kRowUp, kRowDown, kDelete, kMoveUp, kMoveDown}) EnableButton(id, FALSE);
        return;
    }
    EnableButton(kReplace, TRUE);
    // Up moves are offered off the first row, down moves off the last row;
    // a single row can only be deleted.
    const BOOL up = !m_bAtTop, down = !m_bAtBottom;
    EnableButton(kRowUp, up);
    EnableButton(kMoveUp, up);
    EnableButton(kRowDown, down);
    EnableButton(kMoveDown, down);
    EnableButton(kDelete, TRUE);
}

void CSymbolOrderDlg::RefreshCurrentSymbol()
{
    CString display;
    m_strCurrentText = GetSymbolInfoName(m_strCurrent, display) ? display : m_strCurrent;
    m_currentEdit.SetWindowText(m_strCurrentText);
    m_currentEdit.SendMessage(EM_SETREADONLY, TRUE, 0);
}

BOOL CSymbolOrderDlg::ResolveInput(BOOL forceDialog, BOOL& direct)
{
    direct = FALSE;
    CString text;
    m_input.GetWindowText(text);
    text.Trim();

    CString id;
    BOOL found = FALSE;
    if (!forceDialog && g_pStockMgr) {
        found = g_pStockMgr->LookUpSymbolGetString(SYMFLD_EXISTS, text, "", id);
        if (!found) found = g_pStockMgr->LookUpNameGetSymbolID(text, id);
        direct = found;
    }
    if (!found) {
        CQVSymbolListMgr* listMgr = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
        if (!listMgr) return FALSE;
        if (g_pSysParam) {
            CUIntArray order;
            g_pSysParam->GetUserDefExchOrder(order);
            CString orderText;
            for (INT_PTR i = 0; i < order.GetSize(); ++i) orderText.AppendFormat(i ? ",%u" : "%u", order[i]);
            if (!orderText.IsEmpty()) listMgr->LoadDefExchOrder(orderText);
        }
        SymbolInfo info;
        std::memset(&info, 0, sizeof info);
        if (!CQVSymbolListMgr::DoSearchUI(listMgr, g_pStockMgr->GetSymbolTableMgr(), GetSafeHwnd(), text, &info, 1,
                                          nullptr))
            return FALSE;
        id = TrimmedId(info.id, sizeof info.id);
    }
    // Only a symbol the list manager knows becomes the symbol to insert.
    CString display;
    if (GetSymbolInfoName(id, display)) {
        m_strInsert = id;
        m_strInputText = display;
        m_input.SetWindowText(display);
    }
    return TRUE;
}

void CSymbolOrderDlg::RunOperation(Operation op)
{
    if (!m_pEditor) return;
    (m_pEditor->*op)(m_strCurrent, m_bAtTop, m_bAtBottom);
    UpdateButtons();
    RefreshCurrentSymbol();
}

void CSymbolOrderDlg::OnRowUp() { RunOperation(&CSymbolListEditor::SelectPrevRow); }
void CSymbolOrderDlg::OnRowDown() { RunOperation(&CSymbolListEditor::SelectNextRow); }
void CSymbolOrderDlg::OnDelete() { RunOperation(&CSymbolListEditor::DeleteCurrentSymbol); }
void CSymbolOrderDlg::OnMoveUp() { RunOperation(&CSymbolListEditor::MoveCurrentSymbolUp); }
void CSymbolOrderDlg::OnMoveDown() { RunOperation(&CSymbolListEditor::MoveCurrentSymbolDown); }

void CSymbolOrderDlg::OnSearch()
{
    BOOL direct = FALSE;
    ResolveInput(TRUE, direct);
}

void CSymbolOrderDlg::OnInsert(UINT id)
{
    BOOL direct = FALSE;
    if (!m_pEditor || !ResolveInput(FALSE, direct)) return;
    if (id == kInsertAt)
        m_pEditor->InsertSymbolAtCurrent(m_strInsert, m_strCurrent, m_bAtTop, m_bAtBottom);
    else if (id == kInsertAfter)
        m_pEditor->InsertSymbolAfterCurrent(m_strInsert, m_strCurrent, m_bAtTop, m_bAtBottom);
    else
        m_pEditor->ReplaceCurrentSymbol(m_strInsert, m_strCurrent, m_bAtTop, m_bAtBottom);
    UpdateButtons();
    RefreshCurrentSymbol();
    m_input.SetWindowText("");
}

BOOL CSymbolOrderDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && ::GetFocus() == m_input.GetSafeHwnd()) {
        BOOL direct = FALSE;
        // Enter inserts only a text that resolved without the search dialog;
        // a symbol picked there waits in the edit for an insert button.
        if (ResolveInput(FALSE, direct) && direct && m_pEditor) {
            m_pEditor->InsertSymbolAfterCurrent(m_strInsert, m_strCurrent, m_bAtTop, m_bAtBottom);
            m_input.SetWindowText("");
            m_input.SetFocus();
            UpdateButtons();
            RefreshCurrentSymbol();
        }
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CSymbolOrderDlg::OnInputKillFocus()
{
    CString text;
    m_input.GetWindowText(text);
    if (text.CompareNoCase(m_strInputText) == 0) return;
    // A text changed after the last resolution is never inserted under the
    // old symbol.
    m_strInsert.Empty();
    CString display;
    if (GetSymbolInfoName(text, display)) m_strInsert = text;
}

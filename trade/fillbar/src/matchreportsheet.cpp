// The fill-report pane's settings sheet and its display page.
#include "trade/fillbar/matchreportsheet.h"
#include "common/paint/windowhelpers.h"
#include "common/stock/featurecheck.h"

#include "common/paint/fontmgr.h"
#include "resources/strings.h"
#include "win32/wnddc.h"

namespace {

constexpr int kMode = 14;
constexpr char kInstance[] = "019A0778-1123-44b5-9F83-D36B924ABEBE";
constexpr UINT kSpeedTexts = 44002;   // 44002..44004
constexpr UINT kDefaultTextFace = 36021;
constexpr UINT kDefaultDigitFace = 36022;
constexpr int kSeparatorMargin = 7;

// The first item that begins with the face (any case), else the one that
// begins with the default face.
void SelectFace(CComboBox& combo, const CString& face, UINT fallback)
{
    const CString defaultFace = CStrUtil::LoadResourceString(fallback);
    int at = combo.FindString(-1, face.IsEmpty() ? defaultFace : face);
    if (at < 0)
        at = combo.FindString(-1, defaultFace);
    combo.SetCurSel(at);
}

CString SelectedText(CComboBox& combo)
{
    CString text;
    if (const int at = combo.GetCurSel(); at >= 0)
        combo.GetLBText(at, text);
    return text;
}

} // namespace

// ---- display page ----

BEGIN_MESSAGE_MAP(CMatchReportDisplayPage, CModePropertyPage)
    ON_WM_PAINT()
    ON_BN_CLICKED(CMatchReportDisplayPage::kListRadio, OnListType)
    ON_BN_CLICKED(CMatchReportDisplayPage::kStripRadio, OnStripType)
END_MESSAGE_MAP()

CMatchReportModeData* CMatchReportDisplayPage::Record() const
{
    return SheetRecord<CMatchReportModeData, CMatchReportModeSheet>();
}

void CMatchReportDisplayPage::DoDataExchange(CDataExchange* pDX)
{
    CModePropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, kSpeedCombo, m_speed);
    DDX_Control(pDX, kSizeCombo, m_size);
    DDX_Control(pDX, kTextFaceCombo, m_textFace);
    DDX_Control(pDX, kDigitFaceCombo, m_digitFace);
}

BOOL CMatchReportDisplayPage::OnInitDialog()
{
    CModePropertyPage::OnInitDialog();
    for (int id : {1151, 1152})
        if (CWnd* item = GetDlgItem(id))
            item->ShowWindow(SW_HIDE);
    InitControls();
    return TRUE;
}

void CMatchReportDisplayPage::OnPaint()
{
    CPaintDC dc(this);
    for (int id : {1151, 1152})
        DrawDlgSeparatorLine(&dc, this, id, kSeparatorMargin);
}

void CMatchReportDisplayPage::InitControls()
{
    if (!Record() || !GetSafeHwnd())
        return;
    ShowShowType();
    FillFaceCombo(m_textFace, CString());
    FillFaceCombo(m_digitFace, CString());
    ShowFonts();
    ShowSpeed();
    CheckDlgButton(kTitleBox, Record()->GetShowTitle() ? BST_CHECKED : BST_UNCHECKED);
    ShowKinds();
}

void CMatchReportDisplayPage::ShowShowType()
{
    switch (Record()->GetShowType()) {
    case 0:
        CheckDlgButton(kListRadio, BST_CHECKED);
        CheckDlgButton(kStripRadio, BST_UNCHECKED);
        m_speed.EnableWindow(FALSE);
        break;
    case 1:
        CheckDlgButton(kListRadio, BST_UNCHECKED);
        CheckDlgButton(kStripRadio, BST_CHECKED);
        m_speed.EnableWindow(TRUE);
        break;
    default: break;   // an unknown kind shows no choice
    }
}

void CMatchReportDisplayPage::OnListType()
{
    CheckDlgButton(kListRadio, BST_CHECKED);
    CheckDlgButton(kStripRadio, BST_UNCHECKED);
    m_speed.EnableWindow(FALSE);
}

void CMatchReportDisplayPage::OnStripType()
{
    CheckDlgButton(kListRadio, BST_UNCHECKED);
    CheckDlgButton(kStripRadio, BST_CHECKED);
    m_speed.EnableWindow(TRUE);
}

void CMatchReportDisplayPage::ShowSpeed()
{
    m_speed.ResetContent();
    for (UINT i = 0; i < 3; ++i)
        m_speed.AddString(CStrUtil::LoadResourceString(kSpeedTexts + i));
    const int speed = Record()->GetSpeed();
    m_speed.SetCurSel(speed == 1 ? 0 : speed == 2 ? 1 : 2);
}

void CMatchReportDisplayPage::ShowFonts()
{
    CMatchReportModeData* record = Record();
    FillFontSizeCombo(&m_size);
    SelectFontSizeCombo(&m_size, record->GetFontSize());
    SelectFace(m_textFace, record->GetTextFontFace(), kDefaultTextFace);
    SelectFace(m_digitFace, record->GetDigitFontFace(), kDefaultDigitFace);
}

void CMatchReportDisplayPage::ShowKinds()
{
    CUIntArray kinds;
    Record()->GetDisType(&kinds);
    CheckDlgButton(kKind1Box, BST_UNCHECKED);
    CheckDlgButton(kKind2Box, BST_UNCHECKED);
    for (INT_PTR i = 0; i < kinds.GetSize(); ++i) {
        if (kinds[i] == 1)
            CheckDlgButton(kKind1Box, BST_CHECKED);
        if (kinds[i] == 2)
            CheckDlgButton(kKind2Box, BST_CHECKED);
    }
    // a kind the login's reports do not support is not offered
    ::EnableWindow(::GetDlgItem(m_hWnd, kKind1Box), IsSupportedReportKind(1));
    ::EnableWindow(::GetDlgItem(m_hWnd, kKind2Box), IsSupportedReportKind(2));
}

void CMatchReportDisplayPage::StoreShowType()
{
    const BOOL strip =
        IsDlgButtonChecked(kListRadio) != BST_CHECKED && IsDlgButtonChecked(kStripRadio) == BST_CHECKED;
    Record()->SetShowType(strip ? 1 : 0);
}

void CMatchReportDisplayPage::StoreSpeed()
{
    const int at = m_speed.GetCurSel();
    Record()->SetSpeed(at == 0 ? 1 : at == 1 ? 2 : 3);
}

void CMatchReportDisplayPage::StoreFonts()
{
    CMatchReportModeData* record = Record();
    record->SetFontSize(GetFontSizeComboSel(&m_size));
    record->SetTextFontFace(SelectedText(m_textFace));
    record->SetDigitFontFace(SelectedText(m_digitFace));
}

void CMatchReportDisplayPage::StoreKinds()
{
    m_kinds.RemoveAll();
    if (IsDlgButtonChecked(kKind1Box) == BST_CHECKED)
        m_kinds.Add(1);
    if (IsDlgButtonChecked(kKind2Box) == BST_CHECKED)
        m_kinds.Add(2);
    Record()->SetDisType(&m_kinds);
}

BOOL CMatchReportDisplayPage::ApplyChanges()
{
    if (!Record() || !GetSafeHwnd())
        return TRUE;
    StoreShowType();
    StoreSpeed();
    StoreFonts();
    Record()->SetShowTitle(IsDlgButtonChecked(kTitleBox) == BST_CHECKED ? 1 : 0);
    StoreKinds();
    return TRUE;
}

// ---- sheet ----

BEGIN_MESSAGE_MAP(CMatchReportModeSheet, CModePropertySheet)
    ON_COMMAND_RANGE(1115, 1116, OnPageAccelerator)
END_MESSAGE_MAP()

CMatchReportModeSheet::CMatchReportModeSheet(CWnd* pane) : CModePropertySheet(kInstance, pane, kMode)
{
    AddPage(&m_display);
    AddPage(&m_accounts);
}

CMatchReportModeSheet::~CMatchReportModeSheet() = default;

BOOL CMatchReportModeSheet::OnInitDialog()
{
    CModePropertySheet::OnInitDialog();
    // Invisible buttons whose mnemonics switch pages: Alt+G display, Alt+I accounts.
    m_pageKeys[0].Create("(&G)", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 1115);
    m_pageKeys[1].Create("(&I)", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 1116);
    return TRUE;
}

void CMatchReportModeSheet::OnPageAccelerator(UINT id) { SetActivePage(static_cast<int>(id - 1115)); }

void CMatchReportModeSheet::OnRestoreDefault()
{
    auto* defaults = dynamic_cast<CMatchReportModeData*>(AskRestoreDefaults(kMode));
    if (!defaults)
        return;
    m_record.CopyFrom(*defaults);
    m_record.Normalize();
    RefreshOpenedPages();
}

BOOL CMatchReportModeSheet::OnSaveAsDefault()
{
    auto* defaults = dynamic_cast<CMatchReportModeData*>(ApplyAndAskSaveDefaults(kMode));
    if (!defaults)
        return FALSE;
    defaults->CopyFrom(m_record);
    defaults->SetFontStored(TRUE);
    return SaveDefaultRecords();
}

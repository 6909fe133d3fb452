// The news pane's settings sheet and its display page.
#include "panes/news/newssheet.h"

#include "common/base/appwnd.h"
#include "common/base/qvcpathmgr.h"
#include "common/paint/fontmgr.h"
#include "pages/records/defaultpanerecord.h"
#include "pages/records/panerecord.h"
#include "resources/strings.h"
#include "win32/wnddc.h"

namespace {

// The sheet's constructor and both default functions must be given the same mode number, or
// defaults would be saved under one mode and restored from another.
constexpr int kMode = 11;
constexpr char kInstance[] = "0C61C97E-AFA5-45a1-81C1-86AAB17840AC";
// The three texts need consecutive ids, as ShowSpeed adds 0, 1 and 2 to this one.
constexpr UINT kSpeedTexts = 44002;   // 44002..44004
constexpr UINT kDefaultFace = 36021;
// These controls only mark places: OnInitDialog hides them and OnPaint has the lines drawn for the
// same ids.
constexpr int kSeparators[] = {1151, 1152};

} // namespace

// ---- display page ----

BEGIN_MESSAGE_MAP(CNewsDisplayPage, CModePropertyPage)
    ON_WM_PAINT()
    ON_BN_CLICKED(1178, UpdateSpeedState)
    ON_BN_CLICKED(1179, UpdateSpeedState)
    ON_BN_CLICKED(1180, UpdateSpeedState)
END_MESSAGE_MAP()

CNewsModeData* CNewsDisplayPage::Record() const
{
    // Can be null. InitControls and ApplyChanges test it once, and the Show and Store methods they
    // call rely on that test.
    return SheetRecord<CNewsModeData, CNewsModeSheet>();
}

void CNewsDisplayPage::DoDataExchange(CDataExchange* pDX)
{
    CModePropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1179, m_listKind);
    DDX_Control(pDX, 1180, m_storyKind);
    DDX_Control(pDX, 1178, m_stripKind);
    DDX_Control(pDX, 1199, m_titleCheck);
    DDX_Control(pDX, 1277, m_speed);
    DDX_Control(pDX, 1276, m_size);
    DDX_Control(pDX, 1275, m_face);
}

BOOL CNewsDisplayPage::OnInitDialog()
{
    // The base call comes first because it runs DoDataExchange, which attaches the control members
    // that InitControls fills.
    CModePropertyPage::OnInitDialog();
    for (int id : kSeparators)
        if (CWnd* item = GetDlgItem(id))
            item->ShowWindow(SW_HIDE);
    InitControls();
    return TRUE;
}

void CNewsDisplayPage::OnPaint()
{
    CPaintDC dc(this);
    DrawSeparators(dc, kSeparators);
}

void CNewsDisplayPage::InitControls()
{
    if (!Record() || !GetSafeHwnd())
        return;
    // The face list must be filled before ShowFont searches it, and UpdateSpeedState comes last
    // because it reads the buttons that ShowType sets.
    FillFaceCombo(m_face, CString());
    ShowType();
    ShowSpeed();
    ShowFont();
    ShowTitleCheck();
    UpdateSpeedState();
}

void CNewsDisplayPage::ShowType()
{
    // Setting a check from code does not clear the other buttons of the group, so all three are
    // cleared first.
    for (CButton* kind : {&m_listKind, &m_storyKind, &m_stripKind})
        kind->SetCheck(BST_UNCHECKED);
    switch (Record()->GetType()) {
    case 1: m_listKind.SetCheck(BST_CHECKED); break;
    case 2: m_storyKind.SetCheck(BST_CHECKED); break;
    case 3: m_stripKind.SetCheck(BST_CHECKED); break;
    default: break;   // an unknown kind shows no choice and is kept
    }
}

void CNewsDisplayPage::ShowTitleCheck()
{
    m_titleCheck.SetCheck(Record()->GetShowTitle() ? BST_CHECKED : BST_UNCHECKED);
}

void CNewsDisplayPage::StoreTitleCheck()
{
    Record()->SetShowTitle(m_titleCheck.GetCheck() == BST_CHECKED ? 1 : 0);
}

void CNewsDisplayPage::ShowSpeed()
{
    m_speed.ResetContent();
    for (UINT i = 0; i < 3; ++i)
        m_speed.AddString(CStrUtil::LoadResourceString(kSpeedTexts + i));
    const int speed = Record()->GetSpeed();
    // Speed 1 is entry 0 and speed 3 is entry 2; any other value shows as the middle entry. A
    // stored 7 would therefore come back from StoreSpeed as 2. The combo must stay unsorted, since
    // positions stand for speeds.
    m_speed.SetCurSel(speed == 1 ? 0 : speed == 3 ? 2 : 1);
}

void CNewsDisplayPage::ShowFont()
{
    CNewsModeData* record = Record();
    FillFontSizeCombo(&m_size);
    SelectFontSizeCombo(&m_size, record->GetFontSize());
    const CString fallback = CStrUtil::LoadResourceString(kDefaultFace);
    const CString face = record->GetTextFontFace().IsEmpty() ? fallback : record->GetTextFontFace();
    // The stored face is looked for first, then the default one. If neither is installed, at stays
    // negative and the combo ends up with no selection.
    int at = m_face.FindString(-1, face);
    if (at < 0)
        at = m_face.FindString(-1, fallback);
    m_face.SetCurSel(at);
}

void CNewsDisplayPage::UpdateSpeedState()
{
    // With no button checked, as for an unknown type, neither branch runs and the combo stays as
    // it is.
    if (m_listKind.GetCheck() == BST_CHECKED || m_storyKind.GetCheck() == BST_CHECKED)
        m_speed.EnableWindow(FALSE);
    else if (m_stripKind.GetCheck() == BST_CHECKED)
        m_speed.EnableWindow(TRUE);
}

void CNewsDisplayPage::StoreType()
{
    CNewsModeData* record = Record();
    // The type and the detail flag are written together, so that only type 2 has the detail
    // window. With no button checked both keep their old values, which preserves an unknown type.
    if (m_listKind.GetCheck() == BST_CHECKED) {
        record->SetType(1);
        record->SetShowDetailWnd(0);
    } else if (m_storyKind.GetCheck() == BST_CHECKED) {
        record->SetType(2);
        record->SetShowDetailWnd(1);
    } else if (m_stripKind.GetCheck() == BST_CHECKED) {
        record->SetType(3);
        record->SetShowDetailWnd(0);
    }
}

void CNewsDisplayPage::StoreSpeed()
{
    const int at = m_speed.GetCurSel();
    Record()->SetSpeed(at == 0 ? 1 : at == 1 ? 2 : 3);
}

void CNewsDisplayPage::StoreFont()
{
    CNewsModeData* record = Record();
    record->SetFontSize(GetFontSizeComboSel(&m_size));
    // Without a selection the face is stored empty, which ShowFont reads as the default face.
    CString face;
    if (m_face.GetCurSel() >= 0)
        m_face.GetLBText(m_face.GetCurSel(), face);
    record->SetTextFontFace(face);
}

BOOL CNewsDisplayPage::ApplyChanges()
{
    CNewsModeData* record = Record();
    // A property page gets its window when it is first shown. A page never opened leaves the
    // record alone and must not hold up the sheet, hence TRUE.
    if (!record || !GetSafeHwnd())
        return TRUE;
    StoreType();
    StoreSpeed();
    StoreFont();
    StoreTitleCheck();
    return TRUE;
}

// ---- sheet ----

BEGIN_MESSAGE_MAP(CNewsModeSheet, CModePropertySheet)
    ON_COMMAND_RANGE(1115, 1116, OnPageAccelerator)
END_MESSAGE_MAP()

CNewsModeSheet::CNewsModeSheet(CWnd* pane) : CModePropertySheet(kInstance, pane, kMode)
{
    // The order of the pages fixes their index, and OnPageAccelerator depends on it: 1115 gives 0,
    // the display page, and 1116 gives 1, the filter page.
    AddPage(&m_display);
    AddPage(&m_filter);
}

CNewsModeSheet::~CNewsModeSheet() = default;

BOOL CNewsModeSheet::OnInitDialog()
{
    CModePropertySheet::OnInitDialog();
    // Invisible buttons whose mnemonics switch pages: Alt+G display, Alt+R filter.
    m_pageKeys[0].Create("(&G)", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 1115);
    m_pageKeys[1].Create("(&R)", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 1116);
    return TRUE;
}

void CNewsModeSheet::OnPageAccelerator(UINT id) { SetActivePage(static_cast<int>(id - 1115)); }

void CNewsModeSheet::OnRestoreDefault() { RestoreDefaultsInto(m_record, kMode); }

BOOL CNewsModeSheet::OnSaveAsDefault() { return SaveAsDefaultsFrom(m_record, kMode); }

// The advance/decline pane's settings sheet and its page.
#include "panes/adv/advmodesheet.h"

#include "common/base/qvcpathmgr.h"
#include "common/paint/fontmgr.h"
#include "resources/strings.h"
#include "win32/wnddc.h"

namespace {

// Edits the sheet's own record, m_record, through one page of controls. InitControls carries the
// record into the controls, and the click and selection handlers write single values back at once.
// OnOK adds the line width and the two font faces, which have no handler of their own. The sheet
// also exchanges the whole record with the stored defaults, in either direction.
constexpr int kMode = 3;
constexpr char kInstance[] = "ACEA367F-CC39-4df6-B2A6-B5912269885E";
constexpr int kCharts = 10;

// The chart combo offers only 1 to 10, so these two values can reach the page only through the
// record it is given.
BOOL IsMainland(int adv) { return adv == 11 || adv == 12; }

} // namespace

BEGIN_MESSAGE_MAP(CAdvDisplayPage, CModePropertyPage)
    ON_WM_PAINT()
    ON_CONTROL(CBN_SELCHANGE, 1275, OnChartChanged)
    ON_CONTROL(CBN_SELCHANGE, 1276, OnSizeChanged)
    ON_BN_CLICKED(1199, OnTitleClicked)
    ON_BN_CLICKED(1200, OnOverlapClicked)
    ON_BN_CLICKED(1178, OnTypeClicked)
    ON_BN_CLICKED(1179, OnTypeClicked)
END_MESSAGE_MAP()

CAdvDisplayPage::~CAdvDisplayPage() = default;

CAdvModeData* CAdvDisplayPage::Record() const { return SheetRecord<CAdvModeData, CAdvModeSheet>(); }

void CAdvDisplayPage::DoDataExchange(CDataExchange* pDX)
{
    CModePropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1178, m_one);
    DDX_Control(pDX, 1179, m_two);
    DDX_Control(pDX, 1199, m_title);
    DDX_Control(pDX, 1200, m_overlap);
    DDX_Control(pDX, 1276, m_size);
    DDX_Control(pDX, 1275, m_chart);
    DDX_Control(pDX, 1278, m_textFace);
    DDX_Control(pDX, 1279, m_digitFace);
    DDX_Control(pDX, 1277, m_lineWidth);
}

BOOL CAdvDisplayPage::OnInitDialog()
{
    CModePropertyPage::OnInitDialog();
    // The control itself stays hidden; OnPaint hands its id to DrawSeparators.
    if (CWnd* line = GetDlgItem(1151))
        line->ShowWindow(SW_HIDE);
    // Must follow the base call, during which DoDataExchange attaches the control members to their
    // windows.
    InitControls();
    return TRUE;
}

void CAdvDisplayPage::OnPaint()
{
    // Constructing CPaintDC validates the update region; without it Windows would keep sending
    // WM_PAINT.
    CPaintDC dc(this);
    static constexpr int kSeparator[] = {1151};
    DrawSeparators(dc, kSeparator);
}

void CAdvDisplayPage::InitControls()
{
    // Without a window the controls cannot be filled, so a page that has not been created yet is
    // left alone.
    CAdvModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return;
    ShowFaceChoice(m_textFace, record->GetTextFontFace(), kDefaultTextFace);
    ShowFaceChoice(m_digitFace, record->GetDigitFontFace(), kDefaultDigitFace);
    m_chart.ResetContent();
    int selected = 0;
    for (int i = 0; i < kCharts; ++i) {
        const int at = m_chart.AddString(CStrUtil::LoadResourceString(kFirstChartText + static_cast<UINT>(i)));
        // Each row carries its AdvID, so OnChartChanged reads the id from the item and not from
        // the row's position.
        m_chart.SetItemData(at, static_cast<DWORD_PTR>(i + 1));
        if (i + 1 == record->GetAdvID())
            selected = at;
    }
    m_chart.SetCurSel(selected);
    m_overlap.EnableWindow(m_chart.GetItemData(selected) == 1);
    int type = record->GetType();
    if (IsMainland(record->GetAdvID())) {
        m_one.EnableWindow(FALSE);
        m_two.EnableWindow(FALSE);
        // Overlap applies to AdvID 1 only, so it is cleared in the record before the check box is
        // set from it below.
        record->SetOverlap(0);
        type = 2;
    } else {
        m_one.EnableWindow(TRUE);
        m_two.EnableWindow(TRUE);
    }
    m_one.SetCheck(type == 1 ? BST_CHECKED : BST_UNCHECKED);
    m_two.SetCheck(type == 2 ? BST_CHECKED : BST_UNCHECKED);
    m_title.SetCheck(record->GetShowTitle() ? BST_CHECKED : BST_UNCHECKED);
    m_overlap.SetCheck(record->GetOverlap() ? BST_CHECKED : BST_UNCHECKED);
    FillFontSizeCombo(&m_size);
    SelectFontSizeCombo(&m_size, record->GetFontSize());
    m_lineWidth.FillWidths();
    const int width = record->GetLineWidth() - 1;
    // Widths 1 to 5 map to rows 0 to 4: a width of 3 selects row 2. A width of 7 gives 6, which is
    // out of range, so no row is selected. OnOK adds the 1 back.
    m_lineWidth.SetCurSel(width >= 0 && width <= 4 ? width : -1);
}

void CAdvDisplayPage::OnChartChanged()
{
    CAdvModeData* record = Record();
    const int at = m_chart.GetCurSel();
    if (!record || at < 0)
        return;
    const int d = static_cast<int>(m_chart.GetItemData(at));
    record->SetAdvID(d);
    if (IsMainland(d)) {
        m_one.EnableWindow(FALSE);
        m_two.EnableWindow(FALSE);
        m_overlap.EnableWindow(FALSE);
        if (m_two.GetCheck() != BST_CHECKED) {
            m_two.SetCheck(BST_CHECKED);
            m_one.SetCheck(BST_UNCHECKED);
            // SetCheck sends no BN_CLICKED, so the handler is called directly to get the new Type
            // into the record. The same holds for OnOverlapClicked below.
            OnTypeClicked();
        }
        if (m_overlap.GetCheck() == BST_CHECKED)
            m_overlap.SetCheck(BST_UNCHECKED);
        OnOverlapClicked();
    } else {
        m_one.EnableWindow(TRUE);
        m_two.EnableWindow(TRUE);
        m_overlap.EnableWindow(TRUE);
    }
    // Has the last word over both branches: the overlap box is enabled for AdvID 1 and disabled
    // for the others.
    m_overlap.EnableWindow(d == 1);
}

void CAdvDisplayPage::OnSizeChanged()
{
    if (CAdvModeData* record = Record())
        record->SetFontSize(GetFontSizeComboSel(&m_size));
}

void CAdvDisplayPage::OnTitleClicked()
{
    if (CAdvModeData* record = Record())
        record->SetShowTitle(m_title.GetCheck() == BST_CHECKED ? 1 : 0);
}

void CAdvDisplayPage::OnOverlapClicked()
{
    if (CAdvModeData* record = Record())
        record->SetOverlap(m_overlap.GetCheck() == BST_CHECKED ? 1 : 0);
}

void CAdvDisplayPage::OnTypeClicked()
{
    CAdvModeData* record = Record();
    if (!record)
        return;
    // Both radio buttons lead here, so the checked one decides. With neither checked, Type keeps
    // its value.
    if (m_two.GetCheck() == BST_CHECKED)
        record->SetType(2);
    else if (m_one.GetCheck() == BST_CHECKED)
        record->SetType(1);
}

void CAdvDisplayPage::OnOK()
{
    CAdvModeData* record = Record();
    if (!record)
        return;
    record->SetLineWidth(m_lineWidth.GetCurSel() + 1);
    CString face;
    if (m_textFace.GetCurSel() >= 0)
        m_textFace.GetLBText(m_textFace.GetCurSel(), face);
    record->SetTextFontFace(face);
    // Clears the text face, which would otherwise be stored as the digit face when that combo has
    // no selection.
    face.Empty();
    if (m_digitFace.GetCurSel() >= 0)
        m_digitFace.GetLBText(m_digitFace.GetCurSel(), face);
    record->SetDigitFontFace(face);
}

// ---- sheet ----

CAdvModeSheet::CAdvModeSheet(CWnd* pane) : CModePropertySheet(kInstance, pane, kMode) { AddPage(&m_page); }

CAdvModeSheet::~CAdvModeSheet() = default;

BOOL CAdvModeSheet::OnInitDialog()
{
    CModePropertySheet::OnInitDialog();
    return TRUE;
}

void CAdvModeSheet::OnRestoreDefault()
{
    auto* defaults = dynamic_cast<CAdvModeData*>(AskRestoreDefaults(kMode));
    // Null, or a record of another type, ends the restore with the working record untouched.
    if (!defaults)
        return;
    m_record.Assign(*defaults);
    m_record.CopyFrom(*defaults);
    // The controls still show the old values until the pages are filled again from m_record.
    RefreshOpenedPages();
}

BOOL CAdvModeSheet::OnSaveAsDefault()
{
    // The line width and faces reach m_record only in the page's OnOK, so m_record is read after
    // this call and not before.
    auto* defaults = dynamic_cast<CAdvModeData*>(ApplyAndAskSaveDefaults(kMode));
    if (!defaults)
        return FALSE;
    defaults->Assign(m_record);
    defaults->CopyFrom(m_record);
    // Set after both copies, so neither can overwrite the flag.
    defaults->SetFontStored(TRUE);
    return SaveDefaultRecords();
}

// The quick report's page of the page wizard.
#include "trade/reports/quickreportsetpage.h"

#include "win32/afxdlgs.h"

namespace {

enum : UINT {
    kStrQuickReport = 36016,  // the first step
    kStrStepFirst = 47143,    // further steps, their second lines from 47242
    kStrStepSecondFirst = 47242,
    kStrFinish = 47100,       // the last step
};

enum : UINT {
    kMsgSetWizButtons = WM_USER + 112,   // to the sheet: lParam the buttons
    kSheetBack = 12323,
    kSheetNext = 12324,
};

constexpr LPARAM kBackAndFinish = 5;   // PSWIZB_BACK | PSWIZB_FINISH

CRect QuickSetChildRect(CWnd* parent, CWnd* child) {
    CRect r;
    child->GetWindowRect(&r);
    parent->ScreenToClient(&r);
    return r;
}

CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

} // namespace

BEGIN_MESSAGE_MAP(CQuickReportSetPage, CQuickReportPropertyPage)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

std::vector<std::pair<CString, CString>> CQuickReportSetPage::MakeSteps(int pageCount) {
    std::vector<std::pair<CString, CString>> steps{{Text(kStrQuickReport), CString()}};
    for (int k = 0; k <= pageCount - 2; ++k)
        steps.emplace_back(Text(kStrStepFirst + static_cast<UINT>(k)), Text(kStrStepSecondFirst + static_cast<UINT>(k)));
    steps.emplace_back(Text(kStrFinish), CString());
    return steps;
}

void CQuickReportSetPage::BuildStepTab() {
    if (CWnd* placeholder = GetDlgItem(kStepPlaceholder)) {
        placeholder->ShowWindow(SW_HIDE);
        placeholder->GetWindowRect(&m_placeholder);
        ScreenToClient(&m_placeholder);
        if (!m_stepsCreated)
            m_stepsCreated = m_steps.Create(WS_CHILD | WS_VISIBLE, m_placeholder, this, kStepTabId) != FALSE;
    }
    if (!m_stepsCreated)
        return;
    m_steps.RemoveAllItems();
    auto* sheet = dynamic_cast<CPropertySheet*>(GetParentSheet());
    const int pages = sheet ? sheet->GetPageCount() : 1;
    for (const auto& [title, second] : MakeSteps(pages))
        m_steps.AddItem(title, second.IsEmpty() ? nullptr : second.GetString());
    m_steps.SetActiveItem(1);
    m_steps.SetFixedItem(1);
}

void CQuickReportSetPage::InitControls() {
    BuildStepTab();
    CQuickReportPropertyPage::InitControls();
}

void CQuickReportSetPage::OnPaint() {
    CPaintDC dc(this);
    if (m_placeholder.IsRectEmpty())
        return;
    const int x = m_placeholder.right + 4;
    dc.MoveTo(x, m_placeholder.top);
    dc.LineTo(x, m_placeholder.bottom);
}

// Active: the sheet is asked for Back and Finish; Next is hidden and Back
// takes its place, beside Finish. Inactive: both as they were.
BOOL CQuickReportSetPage::OnSetActive() {
    if (CWnd* sheet = GetParentSheet(); sheet && sheet->GetSafeHwnd()) {
        sheet->PostMessage(kMsgSetWizButtons, 0, kBackAndFinish);
        if (CWnd* next = sheet->GetDlgItem(kSheetNext)) {
            next->ShowWindow(SW_HIDE);
            const CRect nextRect = QuickSetChildRect(sheet, next);
            CWnd* back = sheet->GetDlgItem(kSheetBack);
            // Saved once: a second activation without a deactivation keeps
            // Back's own place.
            if (back && !m_backMoved) {
                m_backRect = QuickSetChildRect(sheet, back);
                m_backMoved = true;
            }
            if (back) back->MoveWindow(&nextRect);
        }
    }
    return CQuickReportPropertyPage::OnSetActive();
}

BOOL CQuickReportSetPage::OnKillActive() {
    if (CWnd* sheet = GetParentSheet(); sheet && sheet->GetSafeHwnd()) {
        if (CWnd* next = sheet->GetDlgItem(kSheetNext)) next->ShowWindow(SW_SHOW);
        CWnd* back = sheet->GetDlgItem(kSheetBack);
        if (back && m_backMoved) back->MoveWindow(&m_backRect);
        m_backMoved = false;
    }
    return CQuickReportPropertyPage::OnKillActive();
}

// A plain click on the page's empty parts is the sheet's.
void CQuickReportSetPage::OnLButtonDown(UINT nFlags, CPoint point) {
    CWnd* sheet = GetParentSheet();
    if (nFlags != 0 || !sheet) {
        CQuickReportPropertyPage::OnLButtonDown(nFlags, point);
        return;
    }
    sheet->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(point.x, point.y));
}

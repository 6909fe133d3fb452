// The page number dialogs.
#include "pages/dialogs/pagenumberdlg.h"

#include "pages/dialogs/pagefiledlg.h"
#include "common/frame/framebars.h"
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "dizi/qviconbutton.h"
#include "common/menu/pagenumbers.h"
#include "qvs/qvsapi.h"
#include "web/qvhtmlctrl.h"
#include "win32/commctrl.h"
#include "win32/gdi.h"

#include <string>

namespace {

// Lets the user attach pages to numbers and shows all numbers as an HTML table that can be
// printed. Both dialogs work on the one CPageNoTable instance: CPageNoDlg writes to it as rows are
// assigned or cleared and saves it on OK, while CPageNoListDlg only reads it, through
// BuildPageNoListHtml. A row in the number list stands for kFirstUser plus the row index, and that
// rule links filling, assigning and clearing. Window sizes are kept per dialog for the life of the
// process.
constexpr UINT kStrNumber = 44310;
constexpr UINT kStrTitle = 44311;
constexpr UINT kStrPrintHeader = 47022;
constexpr UINT kStrPrintFooter = 47023;
constexpr UINT kDefaultButtonsBitmap = 55;
constexpr UINT kFolderButtonsBitmap = 51;
constexpr UINT kPrintBitmap = 1006;
constexpr COLORREF kMask = RGB(192, 192, 192);
constexpr int kSessionPageNumbersChanged = 13;

CSize g_pageNoSize(0, 0);
CSize g_pageNoListSize(0, 0);

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

CString Number(int n) { return CString(std::to_string(n).c_str()); }

// Works in one pass over the source, so an ampersand it has just written is not escaped again:
// "R&D" becomes "R&amp;D".
CString EscapeHtml(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        switch (c) {
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// A number whose title may not be shown gives the same empty string as one without a title, so
// callers need one test only.
CString TitleOf(int n)
{
    CString title;
    if (IsPageNoTitleShown(n))
        CPageNoTable::Instance().Get(n, nullptr, &title);
    return title;
}

void KeepSize(CWnd* dialog, CSize& size)
{
    CRect rc;
    dialog->GetWindowRect(&rc);
    size = CSize(rc.Width(), rc.Height());
}

// A size that was never stored is 0 by 0 and leaves the template size alone.
void TakeSize(CWnd* dialog, const CSize& size)
{
    if (size.cx <= 0 || size.cy <= 0)
        return;
    dialog->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    dialog->CenterWindow();
}

// Returns null when the control cannot be attached, so callers that use the button later must test
// it.
std::unique_ptr<CQVIconButton> IconButton(CWnd* dialog, int id, UINT bitmap, int cell)
{
    auto button = std::make_unique<CQVIconButton>();
    if (!button->SubclassDlgItem(static_cast<UINT>(id), dialog))
        return nullptr;
    button->SetBitmap(bitmap, 16, 16, cell, kMask);
    return button;
}

} // namespace

// User numbers are always shown; reserved ones only while the account query mode is not 0.
BOOL IsPageNoTitleShown(int n)
{
    return !CPageNoTable::IsReservedNumber(n) || GetAccountQueryMode() != 0;
}

CString BuildPageNoListHtml(const CString& face, int pointSize)
{
    CString style;
    // Without a face name the page gets no style block and the control's default font applies.
    if (!face.IsEmpty()) {
        CString fontLines;
        fontLines.Format("FONT-FAMILY: %s;\nFONT-SIZE: %ipt;\n \tFONT-WEIGHT: normal;\n \tLETTER-SPACING: 1px;\n"
                         "  \tLINE-HEIGHT: 140%%;\n \t}\n \t",
                         face.GetString(), pointSize);
        // fontLines already ends with the closing brace, so the BODY and TABLE rules only have to
        // open theirs. The doubled percent sign in the format comes out as a single one.
        style = CString("<STYLE type=\"text/css\">\n <!--BODY{\n ") + fontLines + "<!--TABLE{\n" + fontLines +
                "--></STYLE>\n";
    }
    const CString number = LoadText(kStrNumber), title = LoadText(kStrTitle);
    CString table;
    table.Format("<Table width=\"%d%%\" border=\"%d\" cellpadding=2 cellspacing=2>", 100, 1);
    CString head;
    head.Format("<td width=\"%d%%\">%s</td><td width=\"%d%%\">%s</td>", 12, number.GetString(), 24,
                title.GetString());
    // The heading pair appears twice because every table row holds two numbers side by side.
    table += "<tr>" + head + head + "</tr>";
    // Each pass writes two numbers: n = 4 gives the row for 4 and 5. kCount has to be even, or the
    // last row would ask for a number past the end.
    for (int n = 0; n < CPageNoTable::kCount; n += 2) {
        table += "<tr>";
        for (int k = n; k < n + 2; ++k) {
            const CString text = TitleOf(k);
            // An empty cell gets a non-breaking space so that it still has content; it is chosen
            // after the emptiness test and so is not escaped.
            const CString cell = text.IsEmpty() ? CString("&nbsp;") : EscapeHtml(text);
            table += "<td>" + Number(k) + "</td><td>" + cell + "</td>";
        }
        table += "</tr>";
    }
    table += "</Table>";
    return style + "<html><body>" + table + "</body></html>";
}

// ------------------------------------------------------------------ numbers

CPageNoDlg::CPageNoDlg(CWnd* parent) : CXTResizeDialog(kPageNoDialog, parent) {}

CPageNoDlg::~CPageNoDlg() = default;

BOOL CPageNoDlg::OnInitDialog()
{
    CXTResizeDialog::OnInitDialog();
    m_assign = IconButton(this, kPageNoAssign, kDefaultButtonsBitmap, 11);
    m_clear = IconButton(this, kPageNoClear, kDefaultButtonsBitmap, 12);
    m_list.SubclassDlgItem(kPageNoList, this);

    SetResize(kPageNoAssign, SZ_TOP_RIGHT, SZ_TOP_RIGHT);
    SetResize(kPageNoClear, SZ_TOP_RIGHT, SZ_TOP_RIGHT);
    SetResize(kPageNoList, SZ_TOP_LEFT, SZ_BOTTOM_RIGHT);
    SetResize(kPageNoShowList, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
    SetResize(IDOK, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
    // Comes after the anchors, so the controls follow the restored size, and before the columns,
    // whose widths are taken from the list's final width.
    TakeSize(this, g_pageNoSize);

    CRect client;
    m_list.GetClientRect(&client);
    // A third goes to the number and the rest, less 20 pixels, to the title: a width of 320 gives
    // 106 and 194.
    const int first = client.Width() / 3;
    m_list.InsertColumn(0, LoadText(kStrNumber), LVCFMT_LEFT, first);
    m_list.InsertColumn(1, LoadText(kStrTitle), LVCFMT_LEFT, client.Width() - first - 20);
    CPageNoTable& table = CPageNoTable::Instance();
    for (int n = CPageNoTable::kFirstUser; n < CPageNoTable::kCount; ++n) {
        const int row = m_list.InsertItem(n - CPageNoTable::kFirstUser, Number(n));
        // A number with a hidden title still keeps its row. Leaving the row out would shift the
        // later ones and break the link between row and number.
        if (!IsPageNoTitleShown(n))
            continue;
        CString title;
        table.Get(n, nullptr, &title);
        m_list.SetItemText(row, 1, title);
        if (!title.IsEmpty())
            ++m_nAssigned;
    }
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Called directly because OnNotify reacts only to clicks and keys, not to a selection set by
    // code.
    FollowRow(0);
    return TRUE;
}

void CPageNoDlg::FollowRow(int row)
{
    // The Clear button is available only for a row that shows a title; a row outside the list,
    // such as -1, disables it.
    const BOOL titled = row >= 0 && row < m_list.GetItemCount() && !m_list.GetItemText(row, 1).IsEmpty();
    ::EnableWindow(::GetDlgItem(m_hWnd, kPageNoClear), titled);
}

void CPageNoDlg::OnAssign()
{
    if (m_list.GetItemCount() == 0)
        return;
    COpenPageDlg open(this, 0);
    if (open.DoModal() != IDOK || open.GetPagePath().IsEmpty())
        return;
    AssignPage(open.GetPagePath());
}

void CPageNoDlg::AssignPage(const CString& address)
{
    if (m_list.GetItemCount() == 0 || address.IsEmpty())
        return;
    // Uses the first selected row, or row 0 when none is selected.
    POSITION pos = m_list.GetFirstSelectedItemPosition();
    int row = pos ? m_list.GetNextSelectedItem(pos) : 0;
    if (row < 0)
        row = 0;
    CPageNoTable& table = CPageNoTable::Instance();
    const int n = CPageNoTable::kFirstUser + row;
    table.SetUserPage(n, address);
    CString title;
    // The title is read back from the table after the page is set, as the caller supplies only an
    // address.
    table.Get(n, nullptr, &title);
    m_list.SetItemText(row, 1, title);
    ++m_nAssigned;
    FollowRow(row);
    m_bChanged = TRUE;
}

void CPageNoDlg::ClearSelected()
{
    CPageNoTable& table = CPageNoTable::Instance();
    int last = -1;
    POSITION pos = m_list.GetFirstSelectedItemPosition();
    // GetNextSelectedItem returns the current row and moves pos on, so the loop visits every
    // selected row once. An empty address is what clears a number.
    while (pos) {
        const int row = m_list.GetNextSelectedItem(pos);
        table.SetUserPage(CPageNoTable::kFirstUser + row, CString());
        m_list.SetItemText(row, 1, "");
        --m_nAssigned;
        m_bChanged = TRUE;
        last = row;
    }
    // The last cleared row now has an empty title, so this disables the Clear button.
    if (last >= 0)
        FollowRow(last);
}

BOOL CPageNoDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kPageNoAssign:
            OnAssign();
            return TRUE;
        case kPageNoClear:
            ClearSelected();
            return TRUE;
        case kPageNoShowList: {
            CPageNoListDlg list(this);
            list.DoModal();
            return TRUE;
        }
        default:
            break;
        }
    }
    return CXTResizeDialog::OnCommand(wParam, lParam);
}

BOOL CPageNoDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == static_cast<UINT_PTR>(kPageNoList)) {
        if (header->code == NM_CLICK) {
            const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
            // A click outside the rows carries item -1 and leaves the button as it is.
            if (click->iItem >= 0 && click->iItem < m_list.GetItemCount())
                FollowRow(click->iItem);
        } else if (header->code == LVN_KEYDOWN) {
            const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(lParam);
            // The key notice arrives before the list moves its selection, so the target row is
            // worked out here: Down on row 3 checks row 4, while Down on the last row or Up on row
            // 0 stays put. With nothing selected the row is -1.
            int row = m_list.GetNextItem(-1, LVNI_SELECTED);
            if (key->wVKey == VK_UP && row > 0)
                --row;
            else if (key->wVKey == VK_DOWN && row >= 0 && row < m_list.GetItemCount() - 1)
                ++row;
            FollowRow(row);
        }
    }
    return CXTResizeDialog::OnNotify(wParam, lParam, pResult);
}

LRESULT CPageNoDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        KeepSize(this, g_pageNoSize);
    const LRESULT result = CXTResizeDialog::WindowProc(message, wParam, lParam);
    // WM_SIZE can arrive before the list is attached, hence the handle test. Column 0 is fitted
    // first, because LVSCW_AUTOSIZE_USEHEADER makes the last column fill whatever width remains.
    if (message == WM_SIZE && m_list.m_hWnd) {
        m_list.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
        m_list.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
        Invalidate();
    }
    return result;
}

void CPageNoDlg::OnOK()
{
    CXTResizeDialog::OnOK();
    // Nothing is written when no row was assigned or cleared, and the notice goes out only after
    // Save has succeeded.
    if (m_bChanged && CPageNoTable::Instance().Save())
        QVSCall("", -1, kSessionPageNumbersChanged, "");
}

// ------------------------------------------------------------------ list

CPageNoListDlg::CPageNoListDlg(CWnd* parent) : CXTResizeDialog(kPageNoListDialog, parent) {}

// The window is destroyed while its control object still exists; the unique_ptr frees the object
// afterwards.
CPageNoListDlg::~CPageNoListDlg()
{
    if (m_html && m_html->m_hWnd)
        m_html->DestroyWindow();
}

BOOL CPageNoListDlg::OnInitDialog()
{
    CXTResizeDialog::OnInitDialog();
    CWnd* place = GetDlgItem(kPageNoListPlace);
    if (!place)
        return FALSE;
    CRect rc;
    place->GetWindowRect(&rc);
    // The placeholder is measured in screen coordinates, but a child window is created in those of
    // its parent. The HTML control then takes over this rectangle under the next id.
    ScreenToClient(&rc);
    place->ShowWindow(SW_HIDE);
    int style = 0;
    // Style 0 stands in when the main window offers no frame interface or colour set.
    if (auto* main = dynamic_cast<IFrameBars*>(AfxGetMainWnd()); main && main->GetColorSet())
        style = main->GetColorSet()->GetStyle();
    m_html = std::make_unique<CQVHtmlCtrl>();
    if (!m_html->Create(rc, this, kPageNoListPlace + 1, 3, style, WS_CHILD | WS_VISIBLE)) {
        m_html.reset();
        return FALSE;
    }
    m_html->SetNoFocus(TRUE);
    m_html->SetNoKeyDown(TRUE);
    m_html->Set3DBorder(TRUE);
    m_html->SetContextMenu(FALSE);
    m_html->SetSelection(FALSE);
    m_html->UseHostUIHander(TRUE);
    m_print = IconButton(this, kPageNoListPrint, kPrintBitmap, 0);
    m_close = IconButton(this, kPageNoListClose, kFolderButtonsBitmap, 1);
    // Either button may be null. Those present are taken out of the Tab order.
    for (auto* button : {m_print.get(), m_close.get()})
        if (button)
            button->ModifyStyle(WS_TABSTOP, 0);
    // An empty page first, and a click into it so that the control is active
    // when the table arrives.
    m_html->Navigate("about:blank");
    m_html->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 0));
    m_html->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 0));

    CString face;
    int points = 0;
    if (CFont* font = GetFont()) {
        LOGFONT lf{};
        if (font->GetLogFont(&lf)) {
            HDC screen = ::GetDC(nullptr);
            const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
            if (screen)
                ::ReleaseDC(nullptr, screen);
            face = lf.lfFaceName;
            // A negative lfHeight is a character height in pixels, turned here into points by
            // integer division: -11 at 96 dpi is 11 * 72 / 96, which gives 8.
            points = dpi > 0 ? -lf.lfHeight * 72 / dpi : 0;
        }
    }
    m_strHtml = BuildPageNoListHtml(face, points);
    m_html->SetHTML(m_strHtml);

    SetResize(kPageNoListPrint, SZ_TOP_LEFT, SZ_TOP_LEFT);
    SetResize(kPageNoListClose, SZ_TOP_LEFT, SZ_TOP_LEFT);
    SetResize(m_html.get(), SZ_TOP_LEFT, SZ_BOTTOM_RIGHT);
    TakeSize(this, g_pageNoListSize);
    // The close button has the focus (the table takes none).
    if (m_close)
        m_close->SetFocus();
    return FALSE;
}

BOOL CPageNoListDlg::PrintTable()
{
    if (!m_html)
        return FALSE;
    CString title;
    if (CWnd* main = AfxGetMainWnd())
        main->GetWindowText(title);
    CString header;
    // The resource text serves as the format and receives one string, so a changed or translated
    // text must keep a single string placeholder.
    header.Format(LoadText(kStrPrintHeader), title.GetString());
    return m_html->IEDefaultPrint(header, LoadText(kStrPrintFooter));
}

BOOL CPageNoListDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kPageNoListPrint:
            PrintTable();
            return TRUE;
        case kPageNoListClose:
            // The table dialog has no result to accept, so closing takes the cancel route.
            OnCancel();
            return TRUE;
        default:
            break;
        }
    }
    return CXTResizeDialog::OnCommand(wParam, lParam);
}

LRESULT CPageNoListDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        KeepSize(this, g_pageNoListSize);
    const LRESULT result = CXTResizeDialog::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE)
        Invalidate();
    return result;
}

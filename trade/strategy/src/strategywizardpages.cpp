// The three-step strategy wizard: the view page, the detail page with its
// input lines, the result page, and the rule they set up.
#include "trade/strategy/strategywizard.h"

#include "common/base/appwnd.h"
#include "qvcommon/qvwindows.h"
#include "qvtrade/stockmgr.h"
#include "win32/afxwin.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr UINT WM_STOCKMGR_NOTIFY = 1124;
// The index is shared: kSpinIds[i] belongs to m_spin[i] and m_nValue[i]. Box 0 takes the single
// price or day count, boxes 1 and 2 the low and high of a range.
constexpr UINT kSpinIds[3] = {1121, 1122, 1123};
constexpr UINT kItemIds[3] = {1245, 1246, 1247};
constexpr UINT kLabelIds[4] = {1155, 1156, 1157, 1158};

CString Str(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

void SetWizButtons(CPropertyPage* page, DWORD flags) {
    if (CPropertySheet* sheet = page->GetSheet())
        sheet->SetWizardButtons(flags);
}

void ShowBack(CPropertyPage* page, BOOL show) {
    if (CPropertySheet* sheet = page->GetSheet())
        if (CWnd* back = sheet->GetDlgItem(ID_WIZBACK))
            back->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void Show(CWnd* parent, UINT id, BOOL show) {
    if (CWnd* w = parent->GetDlgItem(static_cast<int>(id)))
        w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// The size of a text in a window's own font.
CSize TextSize(CWnd* wnd, const CString& text) {
    CClientDC dc(wnd);
    CFont* old = dc.SelectObject(wnd->GetFont());
    const CSize size = dc.GetTextExtent(text);
    // The window's font has to leave the device context before dc's destructor releases it.
    if (old)
        dc.SelectObject(old);
    return size;
}

// A format string's text without its trailing '%' and 'd' characters.
CString WithoutPlaceholder(CString text) {
    // Characters go one at a time from the end: "Price %d" becomes "Price %" and then "Price ",
    // where the blank stops the loop.
    while (!text.IsEmpty() && (text.Right(1) == "%" || text.Right(1) == "d"))
        text = text.Left(text.GetLength() - 1);
    return text;
}

} // namespace

// ---- step 1 ----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTrendPropertyPage, CPropertyPage)

CTrendPropertyPage::CTrendPropertyPage(C3VWizardState* pState)
    : CPropertyPage(kStrategyTrendTemplate), m_pState(pState) {}

BOOL CTrendPropertyPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_tips.Create(this);
    const std::vector<C3VCatalogueEntry> views = Get3VViewTable();
    for (size_t i = 0; i < views.size(); ++i) {
        // The buttons' ids run on from IDC_3V_VIEW_FIRST in table order, so i is also the view
        // number that OnWizardNext stores.
        const int id = static_cast<int>(IDC_3V_VIEW_FIRST + i);
        if (HBITMAP picture = Get3VIcon(26020, views[i].iconIndex))
            ::SendDlgItemMessage(m_hWnd, id, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
        if (CWnd* w = GetDlgItem(id)) {
            // The picture alone on the button; its name below it and as its tip.
            CString text;
            // The caption has to be read before the button is blanked, since the tip is made from
            // it. A button without a picture answers BM_GETIMAGE with null and keeps its caption.
            w->GetWindowText(text);
            if (m_tips.m_hWnd)
                m_tips.AddTool(w, text);
            if (::SendDlgItemMessage(m_hWnd, id, BM_GETIMAGE, IMAGE_BITMAP, 0))
                w->SetWindowText("");
        }
    }
    if (m_tips.m_hWnd)
        m_tips.Activate(TRUE);
    CheckDlgButton(IDC_3V_VIEW_FIRST, BST_CHECKED);
    return TRUE;
}

BOOL CTrendPropertyPage::OnSetActive() {
    SetWizButtons(this, PSWIZB_NEXT);
    // The Back button belongs to the sheet and is shared by the pages, so OnKillActive has to show
    // it again for the later steps.
    ShowBack(this, FALSE);
    return CPropertyPage::OnSetActive();
}

BOOL CTrendPropertyPage::OnKillActive() {
    ShowBack(this, TRUE);
    return CPropertyPage::OnKillActive();
}

LRESULT CTrendPropertyPage::OnWizardNext() {
    int view = 0;
    for (int i = 0; i < 5; ++i)
        if (IsDlgButtonChecked(static_cast<int>(IDC_3V_VIEW_FIRST + i))) {
            view = i;
            break;
        }
    m_pState->SetView(view);
    // front() needs at least one entry in the table of view 2.
    if (view == 2) {
        // One sub-choice and no inputs: straight to the result.
        m_pState->SetSubChoice(Get3VSubChoiceTable(2).front().id);
        // A template id as the result makes the sheet jump to that page; 0 goes to the next page
        // in order and -1 stays. The result page's OnWizardBack makes the same jump in reverse.
        return kStrategyResultTemplate;
    }
    return 0;
}

BOOL CTrendPropertyPage::PreTranslateMessage(MSG* pMsg) {
    // The tooltip control learns of mouse moves over the buttons from the messages relayed here,
    // before the base class dispatches them.
    if (m_tips.m_hWnd)
        m_tips.RelayEvent(pMsg);
    return CPropertyPage::PreTranslateMessage(pMsg);
}

// ---- step 2 ----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTDetailListCtrl, CListCtrl)
IMPLEMENT_DYNAMIC(CTDetailPropertyPage, CPropertyPage)

CTDetailPropertyPage::CTDetailPropertyPage(C3VWizardState* pState, CRuleBase* pRule)
    : CPropertyPage(kStrategyDetailTemplate), m_pState(pState), m_pRule(pRule) {}

void CTDetailPropertyPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_3V_LEGS, m_list);
    for (int i = 0; i < 3; ++i) {
        const int id = static_cast<int>(kSpinIds[i]);
        // Bound first as a plain box, so that it keeps its look (no arrows).
        DDX_Control(pDX, id, m_spin[i]);
        DDX_SpinBox(pDX, id, m_spin[i], 1, 99999, 0, m_nValue[i]);
        DDV_MinMaxSpinBox(pDX, id, m_spin[i], 1, 99999, 0, m_nValue[i]);
    }
}

BOOL CTDetailPropertyPage::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches m_list and the spin boxes, so it has to
    // come before anything that uses them.
    CPropertyPage::OnInitDialog();
    m_tips.Create(this);
    for (CQVSpinBox& spin : m_spin) {
        spin.SetDP(0);
        spin.SetRange(1, 99999);
    }
    m_images.Create(32, 32, ILC_COLOR24 | ILC_MASK, 0, 1);
    ShowView();
    if (m_tips.m_hWnd)
        m_tips.Activate(TRUE);
    return TRUE;
}

BOOL CTDetailPropertyPage::ShowView() {
    const std::vector<C3VCatalogueEntry> views = Get3VViewTable();
    const int view = m_pState->GetView();
    if (view >= 0 && view < static_cast<int>(views.size())) {
        const CString name = Str(static_cast<UINT>(views[static_cast<size_t>(view)].nameId));
        SetDlgItemText(IDC_3V_PICTURE, name);
        if (m_tips.m_hWnd)
            if (CWnd* w = GetDlgItem(IDC_3V_PICTURE)) {
                // ShowView can run again for another view, so the old tip is removed first and the
                // picture keeps a single one.
                m_tips.DelTool(w);
                m_tips.AddTool(w, name);
            }
    }
    // m_nShownView must still hold the previous view while FillList runs, because OnSelect
    // compares against it. Going from view 0 to view 1 with sub-choice 0 in both, the equal sub
    // ids alone would skip LayOut and leave the old lines standing.
    const BOOL filled = FillList();
    m_nShownView = view;
    return filled;
}

// Fills the list with the sub-choices of the current view and lays out the input lines of the
// first one. FALSE means that the view has no sub-choices, and OnSetActive then refuses the page.
BOOL CTDetailPropertyPage::FillList() {
    Show(this, IDC_3V_NONE, TRUE);
    m_list.ShowWindow(SW_SHOW);
    m_list.DeleteAllItems();
    const std::vector<C3VCatalogueEntry> subs = Get3VSubChoiceTable(m_pState->GetView());
    if (subs.empty()) {
        // DeleteColumn fails once no column is left, which ends the loop.
        while (m_list.DeleteColumn(0)) {
        }
        return FALSE;
    }
    // The previous view's images go first so that the new ones are numbered from 0 again; a row
    // names its image by the table's iconIndex.
    m_images.SetImageCount(0);
    for (const C3VCatalogueEntry& e : subs)
        if (HBITMAP icon = Get3VIcon(static_cast<UINT>(e.bitmapId), e.iconIndex))
            m_images.Add(CBitmap::FromHandle(icon), RGB(192, 192, 192));
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    // DeleteAllItems keeps the columns, so a refill reuses the one that is there instead of adding
    // a second.
    if (m_list.GetHeaderCtrl() == nullptr || m_list.GetHeaderCtrl()->GetItemCount() == 0)
        m_list.InsertColumn(0, "", LVCFMT_LEFT, 300);
    for (size_t i = 0; i < subs.size(); ++i)
        m_list.InsertItem(static_cast<int>(i), Str(static_cast<UINT>(subs[i].nameId)), subs[i].iconIndex);
    m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Selecting the row normally raises LVN_ITEMCHANGED, which leads to OnSelect through OnNotify;
    // the direct call lays out the lines even when no such notice arrives.
    OnSelect(0);
    // A single entry leaves nothing to choose, so the list is hidden. Its row stays selected, and
    // SelectedItem still finds it for OnWizardNext.
    if (subs.size() == 1) {
        Show(this, IDC_3V_NONE, FALSE);
        m_list.ShowWindow(SW_HIDE);
    }
    return TRUE;
}

int CTDetailPropertyPage::SelectedItem() const {
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        if (m_list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED)
            return i;
    return -1;
}

void CTDetailPropertyPage::OnSelect(int item) {
    for (int i = 0; i < 3; ++i) {
        CString text;
        m_spin[i].GetWindowText(text);
        text.Trim();
        // ValidateInputs looks at all three boxes, hidden ones included. An empty box is refilled
        // here, before the lines change, so that it cannot block the page after it has been
        // hidden.
        if (text.IsEmpty())
            m_spin[i].SetValue(m_nValue[i]);
    }
    const std::vector<C3VCatalogueEntry> subs = Get3VSubChoiceTable(m_pState->GetView());
    if (item < 0 || item >= static_cast<int>(subs.size()))
        return;
    const int sub = subs[static_cast<size_t>(item)].id;
    // LayOut puts the starting values back into the boxes, so it is skipped when the same row is
    // selected again and the typed numbers survive.
    if (m_pState->GetView() != m_nShownView || sub != m_nLaidOut)
        LayOut(m_pState->GetView(), sub);
    m_nLaidOut = sub;
}

// Hides every input control, then places and shows one line per input kind of the sub-choice, top
// to bottom, and gives its boxes their starting values. A sub-choice without inputs ends with
// everything hidden.
void CTDetailPropertyPage::LayOut(int view, int sub) {
    const std::vector<int> kinds = Get3VInputKinds(view, sub);
    for (int i = 0; i < 3; ++i) {
        m_spin[i].ShowWindow(SW_HIDE);
        Show(this, kItemIds[i], FALSE);
    }
    for (UINT id : kLabelIds)
        Show(this, id, FALSE);
    Show(this, 1153, FALSE);
    Show(this, 1154, FALSE);
    if (kinds.empty())
        return;
    // Frame 1153 serves when the list is visible, 1154 when FillList has hidden it because of a
    // single entry.
    const UINT frameId = Get3VSubChoiceTable(view).size() > 1 ? 1153 : 1154;
    CWnd* frame = GetDlgItem(static_cast<int>(frameId));
    if (!frame)
        return;
    // The frame marks where the lines go; the lines sit over it.
    frame->ShowWindow(SW_SHOW);
    frame->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    CRect at;
    frame->GetWindowRect(&at);
    // GetWindowRect gives screen coordinates, while MoveWindow on a child control expects the
    // page's client coordinates.
    ScreenToClient(&at);
    CPoint point = at.TopLeft();

    double price = m_pRule ? m_pRule->GetUnderlyingPrice() : RULE_UNKNOWN_PRICE;
    // An unknown price starts the box at 1, the lowest value it accepts.
    if (price == RULE_UNKNOWN_PRICE)
        price = 1;
    const int days = 5;
    const double atm = m_pRule ? m_pRule->GetAtTheMoneyStrike(0) : RULE_UNKNOWN_PRICE;
    double low = 1, high = 99999;
    if (atm != RULE_UNKNOWN_PRICE) {
        // The range starts 100 either side of the at-the-money strike, cut to the boxes' limits: a
        // strike of 9000 gives 8900 to 9100, a strike of 50 gives 1 to 150. Without a strike it
        // spans 1 to 99999.
        low = atm - 100 > 1 ? atm - 100 : 1;
        high = atm + 100 < 99999 ? atm + 100 : 99999;
    }

    // Places one control right of `left` with the line's top and bottom.
    auto follow = [&](CWnd* w, const CRect& left, int width) -> CRect {
        CRect r(left.right, left.top, left.right + width, left.bottom);
        w->MoveWindow(&r);
        w->ShowWindow(SW_SHOW);
        return r;
    };
    auto widthOf = [](CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        return r.Width();
    };
    for (int kind : kinds) {
        UINT textId = 63641 + static_cast<UINT>(kind);
        CString text = Str(textId);
        CString before = text, after;
        if (kind == 1 || kind == 2) {
            // The text is split around its first placeholder: "In %d days" has it at 3, so before
            // is "In " and after is " days". Without a placeholder the whole text goes in front.
            const int at2 = text.Find("%d");
            before = at2 >= 0 ? text.Left(at2) : text;
            after = at2 >= 0 ? text.Mid(at2 + 2) : CString();
        } else {
            before = WithoutPlaceholder(text);
        }
        // Kind 2 has its own set of controls, so its line can stand together with a line of
        // another kind. The other kinds share label 1155, box 0 and item 1245, so only one of them
        // can be shown at a time.
        CWnd* label = GetDlgItem(kind == 2 ? 1157 : 1155);
        CQVSpinBox& spin = m_spin[kind == 2 ? 1 : 0];
        CWnd* item = GetDlgItem(kind == 2 ? 1246 : 1245);
        if (!label || !spin.m_hWnd || !item)
            return;
        label->SetWindowText(before);
        const CSize size = TextSize(label, before);
        // The line starts 20 below point and is at least 20 high. With point.y at 100 and a text
        // 16 high, it runs from 120 to 140; 140 becomes the new point.y and the next line starts
        // at 160.
        const CRect labelAt(point.x + 10, point.y + 20, point.x + 10 + size.cx, point.y + 20 + std::max<int>(size.cy, 20));
        label->MoveWindow(&labelAt);
        label->ShowWindow(SW_SHOW);
        // Wide enough for the largest value, five digits, plus 12 for the borders; both boxes of a
        // range use this width.
        const int spinWidth = TextSize(&spin, "99999").cx + 12;
        const CRect spinAt = follow(&spin, labelAt, spinWidth);
        const CRect itemAt = follow(item, spinAt, widthOf(item));
        if (kind == 1) {
            if (CWnd* tail = GetDlgItem(1156)) {
                tail->SetWindowText(after);
                const CSize t = TextSize(tail, after);
                CRect r(itemAt.right + 5, itemAt.top, itemAt.right + 5 + t.cx, itemAt.bottom);
                tail->MoveWindow(&r);
                tail->ShowWindow(SW_SHOW);
            }
        } else if (kind == 2) {
            CWnd* sep = GetDlgItem(1158);
            CWnd* item2 = GetDlgItem(1247);
            if (!sep || !m_spin[2].m_hWnd || !item2)
                return;
            // The mark between the two placeholders (one character, of
            // however many bytes).
            const int second = after.Find("%d");
            // With "From %d to %d", after is " to %d", the second placeholder is at 4 and the mark
            // is " to ". Without a second placeholder the whole rest becomes the mark.
            const CString mark = second >= 0 ? after.Left(second) : after;
            sep->SetWindowText(mark);
            const CRect sepAt = follow(sep, itemAt, TextSize(sep, mark).cx + 10);
            const CRect spin2At = follow(&m_spin[2], sepAt, spinWidth);
            follow(item2, spin2At, widthOf(item2));
        }
        switch (kind) {
        case 0:
        case 3:
        case 4:
            // The fraction is dropped, 9050.5 giving 9050, just as CheckPriceSide does with its
            // level. The starting value therefore passes that check as long as the price has not
            // moved.
            m_nValue[0] = static_cast<int>(price);
            m_spin[0].SetValue(m_nValue[0]);
            break;
        case 1:
            m_nValue[0] = days;
            m_spin[0].SetValue(days);
            break;
        case 2:
            m_nValue[1] = static_cast<int>(low);
            m_nValue[2] = static_cast<int>(high);
            m_spin[1].SetValue(m_nValue[1]);
            m_spin[2].SetValue(m_nValue[2]);
            break;
        default: break;
        }
        point.y = labelAt.bottom;
    }
}

BOOL CTDetailPropertyPage::OnSetActive() {
    SetWizButtons(this, PSWIZB_BACK | PSWIZB_NEXT);
    // The page is refilled only after the view was changed on step 1, so coming back from the
    // result page keeps the selected row and the numbers. Returning FALSE keeps the page from
    // becoming active.
    if (m_pState->GetView() != m_nShownView && !ShowView())
        return FALSE;
    return CPropertyPage::OnSetActive();
}

BOOL CTDetailPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && hdr->idFrom == IDC_3V_LEGS && hdr->code == LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // Changing the selection raises this notice for the row that loses it as well as for the
        // one that gains it; only the gain leads to a layout.
        if ((change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED))
            OnSelect(change->iItem);
        *pResult = 0;
        return TRUE;
    }
    return CPropertyPage::OnNotify(wParam, lParam, pResult);
}

BOOL CTDetailPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == EN_CHANGE)
        for (int i = 0; i < 3; ++i)
            if (LOWORD(wParam) == kSpinIds[i] && m_spin[i].m_hWnd) {
                // m_nValue follows each edit, so the checks and OnWizardNext can read it without
                // another data exchange.
                m_nValue[i] = m_spin[i].GetValue();
                SetWizButtons(this, PSWIZB_BACK | PSWIZB_NEXT);
                return TRUE;
            }
    return CPropertyPage::OnCommand(wParam, lParam);
}

// Returns the first problem found, with the box it concerns and a code: 1 for an empty box, 2 for
// a number that is too small, 3 for a range whose low exceeds its high. Empty boxes are looked for
// first, whatever kinds are laid out.
CTDetailPropertyPage::Check CTDetailPropertyPage::ValidateInputs() {
    for (int i = 0; i < 3; ++i) {
        CString text;
        m_spin[i].GetWindowText(text);
        text.Trim();
        if (text.IsEmpty())
            return {FALSE, i, 1};
    }
    // Box 0 is judged by the kind shown: a day count of 0 passes, a price of 0 does not. A range
    // of 9100 to 9000 gives code 3 with index 1.
    for (int kind : Get3VInputKinds(m_pState->GetView(), m_nLaidOut)) {
        if ((kind == 0 || kind == 3 || kind == 4) && m_nValue[0] <= 0)
            return {FALSE, 0, 2};
        if (kind == 1 && m_nValue[0] < 0)
            return {FALSE, 0, 2};
        if (kind == 2) {
            if (m_nValue[1] <= 0 || m_nValue[2] < 0)
                return {FALSE, 0, 2};
            if (m_nValue[1] > m_nValue[2])
                return {FALSE, 1, 3};
        }
    }
    return {TRUE, 0, 0};
}

// Code 2 has no message here; OnWizardNext and OnWizardBack both let it pass without calling this.
void CTDetailPropertyPage::ShowError(const Check& check) {
    if (check.code == 1) {
        CString text = Str(63566);
        text.Replace("%1", "1");
        text.Replace("%2", "99999");
        ShowMessageStr(this, text);
        m_spin[check.index].SetFocus();
    } else if (check.code == 3) {
        ShowMessageStr(this, Str(63567));
        m_spin[1].SetFocus();
    }
}

// Holds the price to one side of the underlying for four view and sub-choice pairs. With the
// underlying at 9050.5 the level is 9050: the first two pairs refuse 9051, the other two refuse
// 9049, and 9050 itself passes for all four.
BOOL CTDetailPropertyPage::CheckPriceSide() {
    double u = m_pRule ? m_pRule->GetUnderlyingPrice() : RULE_UNKNOWN_PRICE;
    const int level = u == RULE_UNKNOWN_PRICE ? 1 : static_cast<int>(u);
    const int view = m_pState->GetView(), sub = m_nLaidOut;
    UINT message = 0;
    if (((view == 0 && sub == 4) || (view == 4 && sub == 0)) && m_nValue[0] > level)
        message = 63568;
    else if (((view == 4 && sub == 1) || (view == 1 && sub == 4)) && m_nValue[0] < level)
        message = 63663;
    if (!message)
        return TRUE;
    CString text;
    text.Format(Str(message), level);
    ShowMessageStr(this, text);
    m_spin[0].SetFocus();
    return FALSE;
}

// Stores the choice and the numbers in the shared state only after all checks have passed; each -1
// keeps the user on this page with the state unchanged.
LRESULT CTDetailPropertyPage::OnWizardNext() {
    const Check check = ValidateInputs();
    if (!check.ok && check.code != 2) {
        ShowError(check);
        return -1;
    }
    if (!CheckPriceSide())
        return -1;
    const int item = SelectedItem();
    const std::vector<C3VCatalogueEntry> subs = Get3VSubChoiceTable(m_pState->GetView());
    if (item < 0 || item >= static_cast<int>(subs.size()))
        return -1;
    m_pState->SetSubChoice(subs[static_cast<size_t>(item)].id);
    C3VInputValues inputs;
    // Price and days both come from box 0, because a line shows either one or the other. Readers
    // tell by Get3VInputKinds which of the two counts.
    inputs.price = m_nValue[0];
    inputs.days = m_nValue[0];
    inputs.low = m_nValue[1];
    inputs.high = m_nValue[2];
    m_pState->SetInputs(inputs);
    return 0;
}

LRESULT CTDetailPropertyPage::OnWizardBack() {
    const Check check = ValidateInputs();
    if (check.ok || check.code == 2)
        return 0;
    ShowError(check);
    return -1;
}

BOOL CTDetailPropertyPage::PreTranslateMessage(MSG* pMsg) {
    if (m_tips.m_hWnd)
        m_tips.RelayEvent(pMsg);
    return CPropertyPage::PreTranslateMessage(pMsg);
}

// ---- step 3 ----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(C3VResultPropertyPage, CPropertyPage)

BEGIN_MESSAGE_MAP(C3VResultPropertyPage, CPropertyPage)
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_STOCKMGR_NOTIFY, OnQuoteNotify)
END_MESSAGE_MAP()

C3VResultPropertyPage::C3VResultPropertyPage(C3VWizardState* pState, CRuleBase* pRule)
    : CPropertyPage(kStrategyResultTemplate), m_pState(pState), m_pRule(pRule) {}

BOOL C3VResultPropertyPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    if (m_tips.Create(this)) {
        for (UINT id : {static_cast<UINT>(IDC_3V_RECALC), 1151u, 1152u, 1156u})
            if (CWnd* w = GetDlgItem(static_cast<int>(id))) {
                CString text;
                // Only the recalculation button has a lasting tip. The others are added empty, so
                // that ShowChoices and Rebuild have a tool whose text they can update.
                if (id == IDC_3V_RECALC)
                    w->GetWindowText(text);
                m_tips.AddTool(w, text);
            }
        m_tips.Activate(TRUE);
    }
    if (HBITMAP icon = Get3VIcon(26026, 0))
        ::SendDlgItemMessage(m_hWnd, IDC_3V_RECALC, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(icon));
    CheckDlgButton(1178, BST_CHECKED);
    m_nHint = m_pRule ? m_pRule->GetStyleHint() : 2;
    // Any other hint leaves both style buttons unchecked, and Rebuild then works with style 2.
    if (m_nHint == 0 || m_nHint == 1) {
        CheckDlgButton(static_cast<int>(1180 + m_nHint), BST_CHECKED);
        MarkHint();
    }
    // Registered before quotes are requested, so that a notice following the request can reach
    // OnQuoteNotify. OnDestroy takes the window off again.
    if (CStockMgr2* mgr = StockMgr())
        mgr->AddNotifyWnd(m_hWnd);
    if (m_pRule)
        m_pRule->RequestQuotes();
    return TRUE;
}

void C3VResultPropertyPage::MarkHint() {
    if (m_nHint != 0 && m_nHint != 1)
        return;
    const CString hint = Str(IDS_3V_HINT);
    for (int i = 0; i < 2; ++i) {
        CWnd* button = GetDlgItem(1180 + i);
        if (!button)
            continue;
        CString text;
        button->GetWindowText(text);
        // An earlier mark is cut out before a new one is added, because this runs at each
        // activation and each recalculation; otherwise the marks would pile up in the caption.
        if (const int at = text.Find(hint); at >= 0)
            text = text.Left(at) + text.Mid(at + hint.GetLength());
        if (i == m_nHint)
            text += hint;
        button->SetWindowText(text);
    }
}

BOOL C3VResultPropertyPage::OnSetActive() {
    SetWizButtons(this, PSWIZB_BACK | PSWIZB_DISABLEDFINISH);
    if (CPropertySheet* sheet = GetSheet())
        sheet->SetFinishText(Str(63564));
    ShowChoices();
    MarkHint();
    // Rebuild comes last because setting the finish text also enables the Finish button; Rebuild
    // disables it again when the strategy has no legs.
    Rebuild();
    return CPropertyPage::OnSetActive();
}

void C3VResultPropertyPage::ShowChoices() {
    const int view = m_pState->GetView();
    const std::vector<C3VCatalogueEntry> views = Get3VViewTable();
    if (view >= 0 && view < static_cast<int>(views.size())) {
        const CString name = Str(static_cast<UINT>(views[static_cast<size_t>(view)].nameId));
        SetDlgItemText(1151, name);
        if (m_tips.m_hWnd)
            m_tips.UpdateTipText(name, GetDlgItem(1151));
    }
    const std::vector<C3VCatalogueEntry> subs = Get3VSubChoiceTable(view);
    const int sub = m_pState->GetSubChoice();
    // The stored sub-choice id serves as the row number here, so each entry's id has to equal its
    // position in the table.
    if (sub >= 0 && sub < static_cast<int>(subs.size())) {
        const C3VCatalogueEntry& e = subs[static_cast<size_t>(sub)];
        const CString name = Str(static_cast<UINT>(e.nameId));
        SetDlgItemText(1157, name);
        SetDlgItemText(1152, name);
        ::SendDlgItemMessage(m_hWnd, 1152, STM_SETIMAGE, IMAGE_BITMAP,
                             reinterpret_cast<LPARAM>(Get3VIcon(static_cast<UINT>(e.bitmapId), e.iconIndex)));
        if (m_tips.m_hWnd)
            m_tips.UpdateTipText(name, GetDlgItem(1152));
    }
    // A view may fill one of these texts, both or none, so both are cleared lest the numbers of an
    // earlier choice remain.
    SetDlgItemText(1153, "");
    SetDlgItemText(1154, "");
    const C3VInputValues in = m_pState->GetInputs();
    for (int kind : Get3VInputKinds(view, sub)) {
        CString text;
        switch (kind) {
        case 0: text.Format(Str(63651), static_cast<int>(in.price)); SetDlgItemText(1153, text); break;
        case 1: text.Format(Str(63652), in.days); SetDlgItemText(1153, text); break;
        case 3: text.Format(Str(63654), static_cast<int>(in.price)); SetDlgItemText(1153, text); break;
        case 4: text.Format(Str(63655), static_cast<int>(in.price)); SetDlgItemText(1153, text); break;
        case 2:
            text.Format(Str(63653), static_cast<int>(in.low), static_cast<int>(in.high));
            SetDlgItemText(1154, text);
            break;
        default: break;
        }
    }
}

// Turns the wizard's choices and the checked month and style buttons into a strategy and shows it.
// The return value and the Finish button both tell whether it has legs.
BOOL C3VResultPropertyPage::Rebuild() {
    if (!GetSheet())
        return FALSE;
    int month = -1;
    for (int i = 0; i < 2; ++i)
        if (IsDlgButtonChecked(1178 + i))
            month = i;
    int style = 2;
    for (int i = 0; i < 2; ++i)
        if (IsDlgButtonChecked(1180 + i))
            style = i;
    const C3VInputValues in = m_pState->GetInputs();
    // The view and the user's numbers are first reduced to one code, which Build3VStrategy then
    // combines with month, style and days bucket.
    const int code = Refine3VView(m_pRule, month, m_pState->GetView(), m_pState->GetSubChoice(), in.price, in.days,
                                  in.low, in.high);
    const int bucket = m_pRule ? m_pRule->GetDaysBucket(month) : 3;
    m_result = Build3VStrategy(m_pRule, month, code, style, bucket);
    const CString name = Str(static_cast<UINT>(m_result.nameId));
    SetDlgItemText(1155, name);
    SetDlgItemText(1156, name);
    ::SendDlgItemMessage(m_hWnd, 1156, STM_SETIMAGE, IMAGE_BITMAP,
                         reinterpret_cast<LPARAM>(Get3VIcon(static_cast<UINT>(m_result.pictureId), m_result.pictureIndex)));
    if (m_tips.m_hWnd)
        m_tips.UpdateTipText(name, GetDlgItem(1156));
    if (m_result.HasLegs() && m_pRule) {
        // The rule's pack is replaced only by a strategy with legs. Otherwise it keeps its former
        // content, while the disabled Finish button keeps the user from accepting it.
        m_pRule->GetPack().RemoveAll();
        m_pRule->GetPack() = *m_result.pack;
        SetWizButtons(this, PSWIZB_BACK | PSWIZB_FINISH);
        return TRUE;
    }
    SetWizButtons(this, PSWIZB_BACK | PSWIZB_DISABLEDFINISH);
    return FALSE;
}

LRESULT C3VResultPropertyPage::OnWizardBack() {
    // View 2 came straight from the first page.
    return m_pState->GetView() == 2 ? kStrategyTrendTemplate : 0;
}

BOOL C3VResultPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        if (id == IDC_3V_RECALC) {
            MarkHint();
            Rebuild();
            return TRUE;
        }
        if (id >= 1178 && id <= 1181) {
            // The base class handles the click first; Rebuild then reads the month buttons, 1178
            // and 1179, and the style buttons, 1180 and 1181.
            const BOOL handled = CPropertyPage::OnCommand(wParam, lParam);
            Rebuild();
            return handled;
        }
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

HBRUSH C3VResultPropertyPage::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    HBRUSH brush = CPropertyPage::OnCtlColor(pDC, pWnd, nCtlColor);
    // Colours the button that MarkHint marks, 1180 or 1181. It has to follow the base call, which
    // may set the text colour itself.
    if ((m_nHint == 0 || m_nHint == 1) && pWnd && pDC && pWnd->GetDlgCtrlID() == 1180 + m_nHint)
        pDC->SetTextColor(RGB(255, 0, 0));
    return brush;
}

LRESULT C3VResultPropertyPage::OnQuoteNotify(WPARAM wParam, LPARAM) {
    // These notices only ask for quotes again. The strategy on display stays as it is until a
    // button click or a new activation calls Rebuild.
    if ((wParam == 0 || wParam == 3 || wParam == 4 || wParam == 5 || wParam == 6 || wParam == 10) && m_pRule)
        m_pRule->RequestQuotes();
    return 1;
}

void C3VResultPropertyPage::OnDestroy() {
    // Has to happen while m_hWnd is still valid, so that no notices go to a destroyed window.
    if (CStockMgr2* mgr = StockMgr())
        mgr->RemoveNotifyWnd(m_hWnd);
    CPropertyPage::OnDestroy();
}

BOOL C3VResultPropertyPage::PreTranslateMessage(MSG* pMsg) {
    if (m_tips.m_hWnd)
        m_tips.RelayEvent(pMsg);
    return CPropertyPage::PreTranslateMessage(pMsg);
}

// ---- the rule -----------------------------------------------------------------------

IMPLEMENT_SERIAL(CRule33, CRuleBase, 0)

BOOL CRule33::Build(int) { return m_bFinished != 0; }

// TRUE says that the wizard was shown, not that it was finished; Build reports that from
// m_bFinished. A refused call leaves m_bFinished as it was.
BOOL CRule33::RunWizard(CWnd* parent, CWnd* owner, int index) {
    if (!owner || index == -1)
        return FALSE;
    C3VPropertySheet sheet("", parent);
    // The pages keep pointers to the state inside sheet, so sheet is declared first and outlives
    // them.
    CTrendPropertyPage trend(&sheet.GetState());
    CTDetailPropertyPage detail(&sheet.GetState(), this);
    C3VResultPropertyPage result(&sheet.GetState(), this);
    sheet.AddPage(&trend);
    sheet.AddPage(&detail);
    sheet.AddPage(&result);
    sheet.SetWizardMode();
    // Rebuild has already written the strategy into the rule's pack, so finishing only sets the
    // flag. After a cancel the pack may be changed although m_bFinished is 0.
    m_bFinished = qvPropertySheetDoModal(&sheet, 0, 1, 0) == ID_WIZFINISH ? 1 : 0;
    return TRUE;
}

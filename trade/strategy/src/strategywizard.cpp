// The strategy setting sheet, its picture cache, the one-page setting and
// the rule it sets up.
#include "trade/strategy/strategywizard.h"

#include "qvcommon/qvwindows.h"
#include "qvtrade/stockmgr.h"
#include "win32/afxwin.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Runs a one-page wizard that turns a chosen market view and style into the legs of a rule's
// strategy. CRule34::RunWizard shows the page modally; the page derives a month and a days bucket
// from the rule, has the strategy built, copies its legs into the rule's pack and lists them. This
// happens on activation and after clicks, so the pack changes while the dialog is still open, and
// m_bFinished tells whether the user finished. The button and strategy pictures are cut from
// bitmap strips and kept in a cache that owns them.
constexpr UINT WM_STOCKMGR_NOTIFY = 1124;

CString Str(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// The picture size of a setting bitmap; 0 x 0 for another id.
CSize PictureSize(UINT id) {
    if (id >= 64 && id <= 67)
        return CSize(204, 153);
    if (id == 26020)
        return CSize(96, 75);
    if (id >= 26021 && id <= 26025)
        return CSize(32, 32);
    if (id == 26026)
        return CSize(24, 24);
    if (id == 26027)
        return CSize(48, 48);
    return CSize(0, 0);
}

// The cache owns the bitmaps until the program ends, so handles given to controls stay valid after
// a page closes. The key is the bitmap id with the picture's index in the strip.
std::map<std::pair<UINT, int>, std::unique_ptr<CBitmap>>& Cache() {
    static std::map<std::pair<UINT, int>, std::unique_ptr<CBitmap>> cache;
    return cache;
}

} // namespace

// Cuts one picture out of a strip of equally wide ones and caches it. The handle belongs to the
// cache, so callers must not delete it. Returns null for an unknown id, a negative index, an index
// past the strip's end or a bitmap that isn't 32 bit; failures are not cached, so the next call
// tries again.
HBITMAP Get3VIcon(UINT bitmapId, int index) {
    const CSize size = PictureSize(bitmapId);
    if (size.cx == 0 || index < 0)
        return nullptr;
    auto& cache = Cache();
    if (auto it = cache.find({bitmapId, index}); it != cache.end())
        return static_cast<HBITMAP>(*it->second);
    CBitmap strip;
    BITMAP info{};
    // The strip must reach the end of the wanted picture: id 26027 with index 4 needs a width of
    // (4 + 1) * 48 = 240.
    if (!strip.LoadBitmap(bitmapId) || !strip.GetBitmap(&info) || info.bmBitsPixel != 32 ||
        (index + 1) * size.cx > info.bmWidth || info.bmHeight < size.cy)
        return nullptr;
    std::vector<unsigned char> all(static_cast<size_t>(info.bmWidthBytes) * info.bmHeight);
    if (strip.GetBitmapBits(static_cast<DWORD>(all.size()), all.data()) == 0)
        return nullptr;
    std::vector<unsigned char> part(static_cast<size_t>(size.cx) * 4 * size.cy);
    // Copies row by row because the strip's rows are longer than the picture's. For a 48 wide
    // picture with index 2, copying starts 2 * 48 * 4 = 384 bytes into each strip row.
    for (int y = 0; y < size.cy; ++y)
        std::copy_n(all.data() + static_cast<size_t>(y) * info.bmWidthBytes + static_cast<size_t>(index) * size.cx * 4,
                    static_cast<size_t>(size.cx) * 4, part.data() + static_cast<size_t>(y) * size.cx * 4);
    // The mask colour RGB(192, 192, 192) takes the button face, where these
    // pictures sit.
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    for (size_t p = 0; p + 3 < part.size(); p += 4)
        if (part[p] == 192 && part[p + 1] == 192 && part[p + 2] == 192) {
            // Pixels are stored as blue, green, red and a fourth byte, which stays as it was.
            part[p] = GetBValue(face);
            part[p + 1] = GetGValue(face);
            part[p + 2] = GetRValue(face);
        }
    auto bitmap = std::make_unique<CBitmap>();
    if (!bitmap->CreateBitmap(size.cx, size.cy, 1, 32, part.data()))
        return nullptr;
    HBITMAP handle = static_cast<HBITMAP>(*bitmap);
    cache[{bitmapId, index}] = std::move(bitmap);
    return handle;
}

// ---- the sheet ----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(C3VPropertySheet, CPropertySheet)

C3VPropertySheet::C3VPropertySheet(LPCSTR caption, CWnd* pParent) : CPropertySheet(caption, pParent) {}

// ---- the one-page setting ---------------------------------------------------------

IMPLEMENT_DYNAMIC(C3VStrategySetting, CPropertyPage)

BEGIN_MESSAGE_MAP(C3VStrategySetting, CPropertyPage)
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_STOCKMGR_NOTIFY, OnQuoteNotify)
END_MESSAGE_MAP()

C3VStrategySetting::C3VStrategySetting(CRuleBase* pRule) : CPropertyPage(kStrategySettingTemplate), m_pRule(pRule) {}

BOOL C3VStrategySetting::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches m_list, so it has to come before the list
    // is used below.
    CPropertyPage::OnInitDialog();
    if (m_tips.Create(this)) {
        // The buttons show pictures, so their window texts serve as tooltips.
        for (int i = 0; i < 5; ++i)
            if (CWnd* w = GetDlgItem(static_cast<int>(IDC_3V_VIEW_FIRST + i))) {
                CString text;
                w->GetWindowText(text);
                m_tips.AddTool(w, text);
            }
        for (UINT id : {static_cast<UINT>(IDC_3V_RECALC), static_cast<UINT>(IDC_3V_PICTURE)})
            if (CWnd* w = GetDlgItem(static_cast<int>(id))) {
                CString text;
                w->GetWindowText(text);
                m_tips.AddTool(w, text);
            }
        m_tips.Activate(TRUE);
    }
    for (int i = 0; i < 5; ++i)
        if (HBITMAP picture = Get3VIcon(26027, i))
            ::SendDlgItemMessage(m_hWnd, static_cast<int>(IDC_3V_VIEW_FIRST + i), BM_SETIMAGE, IMAGE_BITMAP,
                               reinterpret_cast<LPARAM>(picture));
    if (HBITMAP picture = Get3VIcon(26026, 0))
        ::SendDlgItemMessage(m_hWnd, IDC_3V_RECALC, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
    // 0 or 1 names the suggested style, which starts out checked. Another value, or no rule, means
    // no suggestion.
    m_nHint = m_pRule ? m_pRule->GetStyleHint() : 2;
    if (m_nHint == 0 || m_nHint == 1) {
        CheckDlgButton(static_cast<int>(IDC_3V_STYLE_FIRST + m_nHint), BST_CHECKED);
        MarkHint();
    }
    if (CWnd* w = GetDlgItem(IDC_3V_NONE))
        w->ShowWindow(SW_SHOW);
    if (CWnd* w = GetDlgItem(IDC_3V_PICTURE))
        w->ShowWindow(SW_HIDE);
    m_list.InsertColumn(0, Str(IDS_3V_COLUMN_SYMBOL), LVCFMT_LEFT, 150);
    m_list.InsertColumn(1, Str(IDS_3V_COLUMN_VOL), LVCFMT_RIGHT, 50);
    m_list.ShowWindow(SW_HIDE);
    // The window is registered before quotes are requested, so it is already listening when
    // notices arrive. OnDestroy takes it off again.
    if (CStockMgr2* mgr = StockMgr())
        mgr->AddNotifyWnd(m_hWnd);
    if (m_pRule)
        m_pRule->RequestQuotes();
    return TRUE;
}

void C3VStrategySetting::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_3V_LEGS, m_list);
}

BOOL C3VStrategySetting::OnSetActive() {
    SetWizardButtons(PSWIZB_DISABLEDFINISH);
    if (CPropertySheet* sheet = GetSheet()) {
        if (CWnd* back = sheet->GetDlgItem(ID_WIZBACK))
            back->ShowWindow(SW_HIDE);
        sheet->SetFinishText(Str(IDS_3V_FINISH));
    }
    MarkHint();
    // Comes after SetFinishText, which also enables the Finish button. The rebuild then sets the
    // button according to whether there are legs.
    RebuildStrategy();
    return CPropertyPage::OnSetActive();
}

BOOL C3VStrategySetting::PreTranslateMessage(MSG* pMsg) {
    // The tooltip control has to see the mouse messages before the dialog handles them, or it
    // would not know when to show.
    if (m_tips.m_hWnd)
        m_tips.RelayEvent(pMsg);
    return CPropertyPage::PreTranslateMessage(pMsg);
}

void C3VStrategySetting::SetWizardButtons(DWORD flags) {
    if (CPropertySheet* sheet = GetSheet())
        sheet->SetWizardButtons(flags);
}

// Appends the hint text to the suggested style's button and removes it from the other. An earlier
// hint is cut out first, so repeated calls don't pile it up.
void C3VStrategySetting::MarkHint() {
    if (m_nHint != 0 && m_nHint != 1)
        return;
    const CString hint = Str(IDS_3V_HINT);
    for (int i = 0; i < 2; ++i) {
        CWnd* button = GetDlgItem(static_cast<int>(IDC_3V_STYLE_FIRST + i));
        if (!button)
            continue;
        CString text;
        button->GetWindowText(text);
        if (const int at = text.Find(hint); at >= 0)
            text = text.Left(at) + text.Mid(at + hint.GetLength());
        if (i == m_nHint)
            text += hint;
        button->SetWindowText(text);
    }
}

// Gives 0 to 4 for the checked view button and 5 when none is checked.
int C3VStrategySetting::GetView() const {
    for (int i = 0; i < 5; ++i)
        if (IsDlgButtonChecked(static_cast<int>(IDC_3V_VIEW_FIRST + i)))
            return i;
    return 5;
}

// Gives 0 or 1 for the checked style button and 2 when none is checked.
int C3VStrategySetting::GetStyle() const {
    for (int i = 0; i < 2; ++i)
        if (IsDlgButtonChecked(static_cast<int>(IDC_3V_STYLE_FIRST + i)))
            return i;
    return 2;
}

// Uses month 1 instead of 0 when too few days are left: with a roll limit of 7, 6 days give month
// 1 and 7 days give month 0. The bucket is then asked for the chosen month. Unknown days, which
// includes having no rule, give month 0 and bucket 3.
void C3VStrategySetting::ChooseMonthAndBucket(int* month, int* bucket) const {
    const int days = m_pRule ? m_pRule->GetDaysLeft(0) : RULE_UNKNOWN_DAYS;
    if (days == RULE_UNKNOWN_DAYS) {
        *month = 0;
        *bucket = 3;
        return;
    }
    *month = days < (m_pRule ? m_pRule->GetRollDays() : 7) ? 1 : 0;
    *bucket = m_pRule ? m_pRule->GetDaysBucket(*month) : 3;
}

// Builds the strategy from the current buttons and brings the page in line with it. Returns TRUE
// if the strategy has legs and there is a rule to take them.
BOOL C3VStrategySetting::RebuildStrategy() {
    if (!GetSheet())
        return FALSE;
    int month = 0, bucket = 3;
    ChooseMonthAndBucket(&month, &bucket);
    m_result = Build3VStrategy(m_pRule, month, GetView(), GetStyle(), bucket);
    m_list.DeleteAllItems();
    const CString name = Str(static_cast<UINT>(m_result.nameId));
    SetDlgItemText(IDC_3V_NONE, name);
    SetDlgItemText(IDC_3V_PICTURE, name);
    SetDlgItemText(IDC_3V_NAME, name);
    ::SendDlgItemMessage(m_hWnd, IDC_3V_PICTURE, STM_SETIMAGE, IMAGE_BITMAP,
                       reinterpret_cast<LPARAM>(Get3VIcon(static_cast<UINT>(m_result.pictureId), m_result.pictureIndex)));
    if (m_tips.m_hWnd)
        if (CWnd* picture = GetDlgItem(IDC_3V_PICTURE))
            m_tips.UpdateTipText(name, picture);
    const BOOL legs = m_result.HasLegs() && m_pRule;
    if (legs) {
        // The legs go into the rule's own pack right away, not when the user finishes.
        CStrategyPack& own = m_pRule->GetPack();
        own.RemoveAll();
        own = *m_result.pack;
        for (INT_PTR i = 0; i < own.GetCount(); ++i) {
            const CSymbolInfoFutOpt* leg = own.GetLeg(i);
            // Skipped legs stay in the pack and are just not listed. The row returned by
            // InsertItem is therefore used below, as it can differ from i: if leg 1 is skipped,
            // leg 2 lands in row 1.
            if (!leg || leg->symbolType != 9)
                continue;
            const int row = m_list.InsertItem(m_list.GetItemCount(), leg->name);
            const int side = own.GetSide(i);
            // A side that is neither buy nor sell leaves the volume cell blank.
            if (side == STRATEGY_SIDE_BUY || side == STRATEGY_SIDE_SELL)
                m_list.SetItemText(row, 1, side == STRATEGY_SIDE_BUY ? "1" : "-1");
        }
    }
    // The plain name stands in for the picture and the list when there are no legs, and Finish is
    // then disabled.
    if (CWnd* w = GetDlgItem(IDC_3V_NONE))
        w->ShowWindow(legs ? SW_HIDE : SW_SHOW);
    if (CWnd* w = GetDlgItem(IDC_3V_PICTURE))
        w->ShowWindow(legs ? SW_SHOW : SW_HIDE);
    m_list.ShowWindow(legs ? SW_SHOW : SW_HIDE);
    SetWizardButtons(legs ? PSWIZB_FINISH : PSWIZB_DISABLEDFINISH);
    return legs;
}

BOOL C3VStrategySetting::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        if (id == IDC_3V_RECALC) {
            MarkHint();
            RebuildStrategy();
            return TRUE;
        }
        // One range test covers the view and style buttons, so it depends on their ids running
        // from the first view up to the second style.
        if (id >= IDC_3V_VIEW_FIRST && id <= IDC_3V_STYLE_FIRST + 1) {
            const BOOL handled = CPropertyPage::OnCommand(wParam, lParam);
            RebuildStrategy();
            return handled;
        }
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

// Colours the text of the suggested style's button red. The brush from the base class is returned
// unchanged, so the background stays as it was.
HBRUSH C3VStrategySetting::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    HBRUSH brush = CPropertyPage::OnCtlColor(pDC, pWnd, nCtlColor);
    if ((m_nHint == 0 || m_nHint == 1) && pWnd && pDC &&
        pWnd->GetDlgCtrlID() == static_cast<int>(IDC_3V_STYLE_FIRST + m_nHint))
        pDC->SetTextColor(RGB(255, 0, 0));
    return brush;
}

LRESULT C3VStrategySetting::OnQuoteNotify(WPARAM wParam, LPARAM) {
    // Quotes only refresh the rule's symbols; the page rebuilds on a click.
    if ((wParam == 0 || wParam == 3 || wParam == 4 || wParam == 5 || wParam == 6 || wParam == 10) && m_pRule)
        m_pRule->RequestQuotes();
    return 1;
}

void C3VStrategySetting::OnDestroy() {
    // Unregisters while m_hWnd still holds this window's handle, so the manager isn't left with
    // the handle of a destroyed window.
    if (CStockMgr2* mgr = StockMgr())
        mgr->RemoveNotifyWnd(m_hWnd);
    CPropertyPage::OnDestroy();
}

// ---- the rule -----------------------------------------------------------------------

IMPLEMENT_SERIAL(CRule34, CRuleBase, 0)

BOOL CRule34::Build(int) { return m_bFinished != 0; }

// Returns TRUE once the wizard was shown, even if the user cancelled it. The outcome is in
// m_bFinished, which Build reports. FALSE means there was no owner or the index was -1, and the
// wizard did not open.
BOOL CRule34::RunWizard(CWnd* parent, CWnd* owner, int index) {
    if (!owner || index == -1)
        return FALSE;
    // The sheet and page can live on the stack because the modal call returns after the dialog has
    // closed.
    C3VPropertySheet sheet("", parent);
    C3VStrategySetting page(this);
    sheet.AddPage(&page);
    sheet.SetWizardMode();
    const INT_PTR result = qvPropertySheetDoModal(&sheet, 0, 1, 0);
    // Closing the wizard in another way than Finish resets the flag, even if an earlier run had
    // set it.
    m_bFinished = result == ID_WIZFINISH ? 1 : 0;
    return TRUE;
}

// Returns a static array that callers must not free; count may be null. The 2 is written by hand
// and has to follow the array when a class is added.
CRuntimeClass* const* WizardStrategyRuleClasses(int* count) {
    static CRuntimeClass* const kClasses[] = {RUNTIME_CLASS(CRule33), RUNTIME_CLASS(CRule34)};
    if (count)
        *count = 2;
    return kClasses;
}

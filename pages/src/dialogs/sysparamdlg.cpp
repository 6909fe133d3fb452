// The system parameter sheet and its three pages.
#include "pages/dialogs/sysparamdlg.h"

#include "common/base/idlist.h"
#include "pages/dialogs/pagefiledlg.h"
#include "pages/view/pagedocument.h"
#include "common/frame/framepages.h"
#include "common/base/appwnd.h"
#include "common/base/qvcpathmgr.h"
#include "common/base/appservices.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolhistory.h"
#include "common/base/sysparam.h"
#include "qvcommon/qvcommon.h"
#include "common/frame/framemgrservices.h"
#include "qvminiapp/miniwnd.h"
#include "qvminiapp/qvminiapp.h"
#include "quote/vdapi.h"
#include "qvs/qvsapi.h"
#include "qvstock/qvdefs.h"
#include "qvsymbol/qvsymbol.h"
#include "win32/ctrl.h"
#include "win32/files.h"

#include <algorithm>
#include <vector>

namespace {

enum : UINT {
    kMsgCustomPage0 = 43505,
    kMsgCustomPage1 = 43506,
    kMsgSameHotKeys = 62714,
    kMsgSaveByAccount = 62900,
    kMsgRecentCleared = 62504,
    kStrSlot = 37373,
    kStrGridFirst = 40132,
    kStrUpdateBkFirst = 40135,
    kStrNoMainFrame = 6484,
    kStrWebPage = 47445,
    kStrTextFace = 36021,
    kStrDigitFace = 36022,
    kStrExchCode = 59360,
    kStrExchName = 59362,
    kMsgNoExchange = 59363,
    kTipUp = 43615,
    kTipDown = 43616,
};

// Session-service change codes.
enum : int {
    kCodeFonts = 24,
    kCodeExchanges = 26,
    kCodeDocking = 27,
    kCodeGrid = 28,
    kCodeUpdateBk = 29,
    kCodeTSEKData = 31,
    kCodeSimQuote = 32,
};

constexpr int kMaxPath = 256;
constexpr int kHotKeyF1 = 112;  // hot-key value of F1 alone
constexpr int kHotKeyCount = 12;

CString Text(UINT id)
{
    CString s;
    s.LoadString(id);
    return s;
}

void Announce(int code) { QVSCall("", -1, code, ""); }

CWnd* MainFrameOf(CWnd* wnd)
{
    if (CWnd* main = GetMainFrameOfWnd(wnd); IsMainFrameWnd(main))
        return main;
    CWnd* main = AfxGetMainWnd();
    return IsMainFrameWnd(main) ? main : nullptr;
}

BOOL FileExists(const CString& path)
{
    const DWORD attr = ::GetFileAttributes(path);
    return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

CString MiniModeFile() { return GetQvcPathMgr().GetUserDataDir() + "\\minimode.xml"; }

// The mini-mode hot key of an index: the frame manager's, or the one of the
// user's hot-key file when there is no frame manager.
int CurrentHotkey(int index)
{
    if (IFrameMgrServices* mgr = GetFrameMgrServices())
        if (const int key = mgr->GetHotkeyValue(index); key != 0)
            return key;
    int key = DefaultHotkey(index);
    GetHotkey(key, index, MiniModeFile(), TRUE);
    return key;
}

// Makes `key` the mini-mode hot key of an index: the frame manager takes it
// at once (its hook and the hot-key file follow); without a frame manager
// the file alone is written.
void ChangeHotkey(int index, int key)
{
    if (key == CurrentHotkey(index))
        return;
    if (auto* host = dynamic_cast<IMiniTarvelHost*>(GetFrameMgrServices())) {
        host->OnHotkeyChanged(index, key);
        return;
    }
    SetHotkey(index, key, MiniModeFile());
}

// The first line of a text.
CString FirstLine(const CString& text)
{
    const int at = text.FindOneOf("\r\n");
    return at < 0 ? text : text.Left(at);
}

// The part of "name@address" before the "@" (all of it without one).
CString NamePart(const CString& text)
{
    const int at = text.Find('@');
    return at < 0 ? text : text.Left(at);
}

// The active page of the frame as name and address; FALSE with the reason.
BOOL ActivePage(CWnd* mainWnd, CString& name, CString& address, CString& reason)
{
    IPageDocument* doc = mainWnd ? GetActivePageDocument(mainWnd) : nullptr;
    if (!doc) {
        reason = "Unknown";
        return FALSE;
    }
    if (doc->IsWebDoc()) {
        reason = Text(kStrWebPage);
        return FALSE;
    }
    name = doc->AsDocument()->GetTitle();
    address = doc->GetUrlText();
    return TRUE;
}

// The quote service's exchanges (id, code, name), in its order.
std::vector<CSysparmTab3::Row> KnownExchanges()
{
    std::vector<CSysparmTab3::Row> rows;
    void* block = nullptr;
    int count = 0;
    if (!VDGetExch(&block, &count, 0) || !block)
        return rows;
    const auto* exch = static_cast<const QVExchRecord*>(block);
    for (int i = 0; i < count; ++i) {
        if (exch[i].exchId <= 0)
            continue;
        CSysparmTab3::Row row;
        row.id = static_cast<UINT>(exch[i].exchId);
        row.code = CString(exch[i].code, static_cast<int>(strnlen(exch[i].code, sizeof exch[i].code)));
        row.name = CString(exch[i].name, static_cast<int>(strnlen(exch[i].name, sizeof exch[i].name)));
        rows.push_back(row);
    }
    VDFree(block);
    return rows;
}

// The exchange ids the login authorises, in the login's order.
std::vector<UINT> AuthorisedExchanges()
{
    std::vector<UINT> ids;
    QVS_AUTHINFO* rights = nullptr;
    int count = 0;
    if (QVSGetLoginInfoAuth(0, &rights, &count) && rights) {
        for (int i = 0; i < count; ++i) {
            const int id = std::atoi(rights[i].ID);
            if (id > 0 && std::find(ids.begin(), ids.end(), static_cast<UINT>(id)) == ids.end())
                ids.push_back(static_cast<UINT>(id));
        }
    }
    if (rights)
        QVSFree(rights);
    return ids;
}

CString JoinIds(const CUIntArray& ids)
{
    CString text;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        text.AppendFormat(i ? ",%u" : "%u", ids[i]);
    return text;
}

}  // namespace

// ---- page 1 -------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CSysparmTab1, CPropertyPage)

CSysparmTab1::CSysparmTab1() : CPropertyPage(kSysParamPage1Template) {}

void CSysparmTab1::ShowCustomPage(const CString& path, int emptyId, int setId, int editId)
{
    CheckRadioButton(emptyId, setId, path.IsEmpty() ? emptyId : setId);
    if (CEdit* edit = Edit(editId)) {
        edit->SetLimitText(kMaxPath);
        if (!path.IsEmpty())
            edit->SetWindowText(path);
    }
}

void CSysparmTab1::FollowCustomRadios()
{
    const BOOL set0 = IsDlgButtonChecked(1184) == BST_CHECKED;
    const BOOL set1 = IsDlgButtonChecked(1186) == BST_CHECKED;
    for (auto [id, on] : {std::pair{1121, set0}, {1101, set0}, {1122, set1}, {1102, set1}})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(on);
}

CComboBox* CSysparmTab1::Combo(int id)
{
    if (id < 1275 || id > 1279)
        return nullptr;
    CComboBox& c = m_combo[id - 1275];
    return c.GetSafeHwnd() ? &c : nullptr;
}

CEdit* CSysparmTab1::Edit(int id)
{
    if (id != 1121 && id != 1122)
        return nullptr;
    CEdit& e = m_edit[id - 1121];
    return e.GetSafeHwnd() ? &e : nullptr;
}

BOOL CSysparmTab1::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    for (int i = 0; i < 5; ++i)
        if (GetDlgItem(1275 + i))
            m_combo[i].SubclassDlgItem(1275 + i, this);
    for (int i = 0; i < 2; ++i)
        if (GetDlgItem(1121 + i))
            m_edit[i].SubclassDlgItem(1121 + i, this);
    CSysParam& sp = *g_pSysParam;

    // The faces the font manager knows, in name order.
    auto* textFace = Combo(1276);
    auto* digitFace = Combo(1277);
    std::vector<CString> faces;
    if (g_pFontMgr)
        if (CMapStringToString* names = g_pFontMgr->GetFaceNames()) {
            POSITION pos = names->GetStartPosition();
            CString key, value;
            while (pos) {
                names->GetNextAssoc(pos, key, value);
                faces.push_back(key);
            }
        }
    std::sort(faces.begin(), faces.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    for (const CString& face : faces) {
        if (textFace)
            textFace->AddString(face);
        if (digitFace)
            digitFace->AddString(face);
    }

    const int invalid = sp.m_invalidIDType;
    CheckRadioButton(1180, 1182, invalid == 0 ? 1180 : invalid == 1 ? 1181 : 1182);
    ShowCustomPage(sp.GetCustomPage0(), 1183, 1184, 1121);
    ShowCustomPage(sp.GetCustomPage1(), 1185, 1186, 1122);
    FollowCustomRadios();

    if (auto* size = Combo(1275)) {
        FillFontSizeCombo(size);
        SelectFontSizeCombo(size, sp.GetDefaultFont());
    }
    CString text, digit;
    sp.GetDefaultFontFaces(text, digit);
    if (text.IsEmpty())
        text = Text(kStrTextFace);
    if (digit.IsEmpty())
        digit = Text(kStrDigitFace);
    if (textFace)
        textFace->SetCurSel(textFace->FindStringExact(-1, text));
    if (digitFace)
        digitFace->SetCurSel(digitFace->FindStringExact(-1, digit));

    for (int k = 0; k < 2; ++k) {
        auto* combo = Combo(1278 + k);
        if (!combo)
            continue;
        for (int i = 1; i <= kHotKeyCount; ++i) {
            CString name;
            name.Format("F%d", i);
            combo->AddString(name);
        }
        const int index = CurrentHotkey(k) - kHotKeyF1;
        combo->SetCurSel(index >= 0 && index < kHotKeyCount ? index : -1);
    }
    CheckDlgButton(1198, sp.GetSaveSettingByAcc() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1199, sp.GetAutoRegulateTime() ? BST_CHECKED : BST_UNCHECKED);
    m_bInit = TRUE;
    return TRUE;
}

BOOL CSysparmTab1::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        if (id >= 1183 && id <= 1186) {
            FollowCustomRadios();
            return TRUE;
        }
        if (id == 1101 || id == 1102) {
            BrowseCustomPage(id == 1101 ? 1121 : 1122);
            return TRUE;
        }
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

void CSysparmTab1::BrowseCustomPage(int editId)
{
    COpenPageDlg dlg(this);
    if (dlg.DoModal() == IDOK && !dlg.GetPagePath().IsEmpty())
        SetDlgItemText(editId, dlg.GetPagePath());
}

BOOL CSysparmTab1::TakeCustomPage(int setId, int editId, UINT message, CString& out)
{
    out.Empty();
    if (IsDlgButtonChecked(setId) != BST_CHECKED)
        return TRUE;
    CString path;
    GetDlgItemText(editId, path);
    path.Trim();
    if (!path.IsEmpty() && FileExists(path)) {
        out = path;
        return TRUE;
    }
    qvShowMessage(GetSafeHwnd(), message, MB_OK | MB_ICONEXCLAMATION);
    if (CEdit* edit = Edit(editId)) {
        GotoDlgCtrl(edit);
        edit->SetSel(0, -1);
    }
    return FALSE;
}

BOOL CSysparmTab1::OnKillActive()
{
    if (!m_bInit)
        return CPropertyPage::OnKillActive();
    CSysParam& sp = *g_pSysParam;

    auto* key0 = Combo(1278);
    auto* key1 = Combo(1279);
    const int k0 = key0 ? key0->GetCurSel() : -1;
    const int k1 = key1 ? key1->GetCurSel() : -1;
    if (k0 == k1 && k0 >= 0) {
        qvShowMessage(GetSafeHwnd(), kMsgSameHotKeys, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (k0 >= 0)
        ChangeHotkey(0, kHotKeyF1 + k0);
    if (k1 >= 0)
        ChangeHotkey(1, kHotKeyF1 + k1);

    CString page0, page1;
    if (!TakeCustomPage(1184, 1121, kMsgCustomPage0, page0))
        return FALSE;
    sp.SetCustomPage0(page0);
    if (!TakeCustomPage(1186, 1122, kMsgCustomPage1, page1))
        return FALSE;
    sp.SetCustomPage1(page1);

    sp.m_invalidIDType = IsDlgButtonChecked(1180) == BST_CHECKED ? 0 : IsDlgButtonChecked(1181) == BST_CHECKED ? 1 : 2;

    if (auto* size = Combo(1275); size && size->GetCurSel() >= 0)
        sp.m_defaultFont = GetFontSizeComboSel(size);
    auto* textFace = Combo(1276);
    auto* digitFace = Combo(1277);
    const int ts = textFace ? textFace->GetCurSel() : -1;
    const int ds = digitFace ? digitFace->GetCurSel() : -1;
    if (ts >= 0 || ds >= 0) {
        CString text, digit;
        if (ts >= 0)
            textFace->GetLBText(ts, text);
        if (ds >= 0)
            digitFace->GetLBText(ds, digit);
        if (g_pFontMgr) {
            if (!text.IsEmpty())
                g_pFontMgr->SetTextFace(text);
            if (!digit.IsEmpty())
                g_pFontMgr->SetDigitFace(digit);
        }
        sp.SetDefaultFontFaces(text, digit);
        Announce(kCodeFonts);
    }

    sp.SetAutoRegulateTime(IsDlgButtonChecked(1199) == BST_CHECKED);
    const int byAcc = IsDlgButtonChecked(1198) == BST_CHECKED;
    if (byAcc != (sp.GetSaveSettingByAcc() ? 1 : 0)) {
        if (qvShowMessage(GetSafeHwnd(), kMsgSaveByAccount, MB_YESNO | MB_ICONQUESTION) == IDYES)
            sp.SetSaveSettingByAcc(byAcc);
        else
            CheckDlgButton(1198, sp.GetSaveSettingByAcc() ? BST_CHECKED : BST_UNCHECKED);
    }
    return CPropertyPage::OnKillActive();
}

// ---- page 2 -------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CSysparmTab2, CPropertyPage)

CSysparmTab2::CSysparmTab2() : CPropertyPage(kSysParamPage2Template) {}

CComboBox* CSysparmTab2::Combo(int id) const
{
    if (id < 1275 || id > 1277)
        return nullptr;
    CComboBox& c = m_combo[id - 1275];
    return c.GetSafeHwnd() ? &c : nullptr;
}

BOOL CSysparmTab2::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    for (int i = 0; i < 3; ++i)
        if (GetDlgItem(1275 + i))
            m_combo[i].SubclassDlgItem(1275 + i, this);
    CSysParam& sp = *g_pSysParam;
    auto* main = dynamic_cast<IFramePages*>(MainFrameOf(this));

    CheckDlgButton(1198, sp.GetAutoSavePage() ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(1178, 1179, sp.GetKeyBoardType() ? 1179 : 1178);
    CheckDlgButton(1199, sp.m_remRecentSymbol ? BST_CHECKED : BST_UNCHECKED);

    auto* slots = Combo(1275);
    for (int slot = 0; slot < 3; ++slot) {
        m_kind[slot] = sp.GetHomePageType(slot);
        m_address[slot] = sp.GetHomePageUrl(slot);
        CString url, title;
        if (main && main->GetStartPageItem(slot, url, title)) {
            m_defaultName[slot] = title;
            if (m_address[slot].IsEmpty())
                m_address[slot] = title + "@" + url;
        } else if (!main) {
            m_defaultName[slot] = FirstLine(Text(kStrNoMainFrame));
        }
        if (slots) {
            CString name;
            name.Format("%s%d", Text(kStrSlot).GetString(), slot + 1);
            slots->AddString(name);
        }
    }
    if (slots)
        slots->SetCurSel(0);
    ShowSlot(0);

    CheckDlgButton(1201, sp.GetSingleTab() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1202, sp.GetSingleFrameDockingInspect() ? BST_CHECKED : BST_UNCHECKED);
    if (auto* grid = Combo(1276)) {
        for (UINT i = 0; i < 3; ++i)
            grid->AddString(Text(kStrGridFirst + i));
        const int type = sp.GetGridLineType();
        grid->SetCurSel(type >= 0 && type < 3 ? type : -1);
    }
    if (auto* bk = Combo(1277)) {
        for (UINT i = 0; i < 2; ++i)
            bk->AddString(Text(kStrUpdateBkFirst + i));
        bk->SetCurSel(sp.GetShowDataUpdateBkClr() ? 1 : 0);
    }
    CheckDlgButton(1206, sp.GetShowSimQuote() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1207, sp.GetUseLastPageStored() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1208, sp.GetUseSymbolEditBar() ? BST_CHECKED : BST_UNCHECKED);
    m_bInit = TRUE;
    return TRUE;
}

int CSysparmTab2::SelectedSlot() const
{
    auto* slots = Combo(1275);
    const int sel = slots ? slots->GetCurSel() : -1;
    return sel >= 0 && sel < 3 ? sel : 0;
}

void CSysparmTab2::ShowSlot(int slot)
{
    const int kind = m_kind[slot];
    CheckDlgButton(1180, kind == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1181, kind == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1182, kind == 2 ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(1121, m_defaultName[slot]);
    SetDlgItemText(1122, NamePart(m_address[slot]));
}

void CSysparmTab2::TakeActivePage()
{
    CString name, address, reason;
    if (!ActivePage(MainFrameOf(this), name, address, reason)) {
        qvShowMessageStr(GetSafeHwnd(), reason, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (name.IsEmpty() || address.IsEmpty())
        return;
    const int slot = SelectedSlot();
    m_address[slot] = name + "@" + address;
    m_kind[slot] = 2;
    ShowSlot(slot);
}

BOOL CSysparmTab2::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == 1275 && code == CBN_SELCHANGE) {
        ShowSlot(SelectedSlot());
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case 1180:
        case 1181:
        case 1182:
            m_kind[SelectedSlot()] = static_cast<int>(id) - 1180;
            ShowSlot(SelectedSlot());
            return TRUE;
        case 1101:
            TakeActivePage();
            return TRUE;
        case 1102:
            GetSymbolHistory().Clear();
            qvShowMessage(GetSafeHwnd(), kMsgRecentCleared, MB_OK | MB_ICONINFORMATION);
            return TRUE;
        case 1104:
            // The program's help (CSorvikApp::WinHelp).
            if (GetAppServices())
                AfxGetApp()->WinHelp(0, 1);
            return TRUE;
        default:
            break;
        }
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CSysparmTab2::OnKillActive()
{
    if (!m_bInit)
        return CPropertyPage::OnKillActive();
    CSysParam& sp = *g_pSysParam;
    sp.SetKeyBoardType(IsDlgButtonChecked(1178) == BST_CHECKED ? 0 : 1);
    sp.m_remRecentSymbol = IsDlgButtonChecked(1199) == BST_CHECKED;
    for (int slot = 0; slot < 3; ++slot) {
        if (m_kind[slot] == 2 && m_address[slot].IsEmpty())
            m_kind[slot] = 0;
        sp.SetHomePageType(slot, m_kind[slot]);
        sp.SetHomePageUrl(slot, m_address[slot]);
    }
    sp.SetAutoSavePage(IsDlgButtonChecked(1198) == BST_CHECKED);
    sp.SetSingleTab(IsDlgButtonChecked(1201) == BST_CHECKED);

    const int docking = IsDlgButtonChecked(1202) == BST_CHECKED;
    if (docking != (sp.GetSingleFrameDockingInspect() ? 1 : 0)) {
        sp.SetSingleFrameDockingInspect(docking);
        Announce(kCodeDocking);
    }
    if (auto* grid = Combo(1276)) {
        const int type = grid->GetCurSel();
        if (type >= 0 && type != sp.GetGridLineType()) {
            sp.SetGridLineType(type);
            Announce(kCodeGrid);
        }
    }
    if (auto* bk = Combo(1277)) {
        const int sel = bk->GetCurSel();
        if (sel >= 0 && (sel == 1) != (sp.GetShowDataUpdateBkClr() != 0)) {
            sp.SetShowDataUpdateBkClr(sel == 1);
            Announce(kCodeUpdateBk);
        }
    }
    const int sim = IsDlgButtonChecked(1206) == BST_CHECKED;
    if (sim != (sp.GetShowSimQuote() ? 1 : 0)) {
        sp.SetShowSimQuote(static_cast<BYTE>(sim));
        Announce(kCodeSimQuote);
    }
    sp.SetUseLastPage(IsDlgButtonChecked(1207) == BST_CHECKED);
    sp.m_useSymbolEditBar = IsDlgButtonChecked(1208) == BST_CHECKED;
    return CPropertyPage::OnKillActive();
}

// ---- page 3 -------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CSysparmTab3, CPropertyPage)

CSysparmTab3::CSysparmTab3() : CPropertyPage(kSysParamPage3Template) {}

std::vector<CSysparmTab3::Row> CSysparmTab3::StartRows(const std::vector<Row>& known,
                                                       const std::vector<UINT>& authorised, int mode,
                                                       const CUIntArray& order, const CUIntArray& chosen)
{
    auto findKnown = [&](UINT id) -> const Row* {
        for (const Row& r : known)
            if (r.id == id)
                return &r;
        return nullptr;
    };
    // The authorised exchanges the quote service knows, in the login's order.
    std::vector<Row> allowed;
    if (authorised.empty()) {
        allowed = known;
    } else {
        for (UINT id : authorised)
            if (const Row* r = findKnown(id))
                allowed.push_back(*r);
    }
    for (Row& r : allowed)
        r.checked = TRUE;
    if (mode != 1 || order.GetSize() == 0)
        return allowed;

    auto isChosen = [&](UINT id) {
        for (INT_PTR i = 0; i < chosen.GetSize(); ++i)
            if (chosen[i] == id)
                return TRUE;
        return FALSE;
    };
    std::vector<Row> rows;
    auto listed = [&](UINT id) {
        return std::any_of(rows.begin(), rows.end(), [id](const Row& r) { return r.id == id; });
    };
    for (INT_PTR i = 0; i < order.GetSize(); ++i) {
        const UINT id = order[i];
        auto it = std::find_if(allowed.begin(), allowed.end(), [id](const Row& r) { return r.id == id; });
        if (it == allowed.end() || listed(id))
            continue;
        Row row = *it;
        row.checked = isChosen(id);
        rows.push_back(row);
    }
    // Exchanges the stored order does not name yet come last, unchosen.
    for (const Row& r : allowed) {
        if (listed(r.id))
            continue;
        Row row = r;
        row.checked = FALSE;
        rows.push_back(row);
    }
    return rows;
}

void CSysparmTab3::InsertRow(int index, const Row& row)
{
    const int at = m_list.InsertItem(index, row.code);
    m_list.SetItemText(at, 1, row.name);
    m_list.SetItemData(at, row.id);
    m_list.SetCheck(at, row.checked);
}

BOOL CSysparmTab3::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    CSysParam& sp = *g_pSysParam;
    if (GetDlgItem(1226))
        m_list.SubclassDlgItem(1226, this);
    const int mode = sp.GetDefExchMode() == 1 ? 1 : 0;
    CheckRadioButton(1180, 1181, mode == 1 ? 1181 : 1180);
    CheckDlgButton(1198, sp.GetShowTSEKData() ? BST_CHECKED : BST_UNCHECKED);

    CUIntArray order, chosen;
    sp.GetUserDefExchOrder(order);
    sp.GetUserDefExch(chosen);
    m_rows = StartRows(KnownExchanges(), AuthorisedExchanges(), mode, order, chosen);
    if (m_list.GetSafeHwnd()) {
        m_bFilling = TRUE;
        m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
        m_list.InsertColumn(0, Text(kStrExchCode), LVCFMT_LEFT, 50);
        m_list.InsertColumn(1, Text(kStrExchName), LVCFMT_LEFT, 138);
        for (size_t i = 0; i < m_rows.size(); ++i)
            InsertRow(static_cast<int>(i), m_rows[i]);
        m_bFilling = FALSE;
    }
    if (m_tips.Create(this)) {
        if (CWnd* up = GetDlgItem(1102))
            m_tips.AddTool(up, Text(kTipUp));
        if (CWnd* down = GetDlgItem(1103))
            m_tips.AddTool(down, Text(kTipDown));
        m_tips.Activate(TRUE);
    }
    FollowMode();
    m_bInit = TRUE;
    return TRUE;
}

BOOL CSysparmTab3::PreTranslateMessage(MSG* pMsg)
{
    if (m_tips.GetSafeHwnd())
        m_tips.RelayEvent(pMsg);
    return CPropertyPage::PreTranslateMessage(pMsg);
}

void CSysparmTab3::FollowMode()
{
    const BOOL own = IsDlgButtonChecked(1181) == BST_CHECKED;
    const int sel = m_list.GetSafeHwnd() ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
    const int count = m_list.GetSafeHwnd() ? m_list.GetItemCount() : 0;
    if (m_list.GetSafeHwnd())
        m_list.EnableWindow(own);
    if (CWnd* up = GetDlgItem(1102))
        up->EnableWindow(own && sel > 0);
    if (CWnd* down = GetDlgItem(1103))
        down->EnableWindow(own && sel >= 0 && sel < count - 1);
}

void CSysparmTab3::MoveSelected(int step)
{
    const int sel = m_list.GetNextItem(-1, LVNI_SELECTED);
    const int to = sel + step;
    if (sel < 0 || to < 0 || to >= m_list.GetItemCount())
        return;
    Row row;
    row.id = static_cast<UINT>(m_list.GetItemData(sel));
    row.code = m_list.GetItemText(sel, 0);
    row.name = m_list.GetItemText(sel, 1);
    row.checked = m_list.GetCheck(sel);
    m_bFilling = TRUE;
    m_list.DeleteItem(sel);
    InsertRow(to, row);
    m_list.SetItemState(to, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(to, FALSE);
    m_bFilling = FALSE;
    FollowMode();
}

BOOL CSysparmTab3::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (id) {
        case 1180:
        case 1181:
            FollowMode();
            return TRUE;
        case 1102:
            MoveSelected(-1);
            return TRUE;
        case 1103:
            MoveSelected(1);
            return TRUE;
        default:
            break;
        }
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CSysparmTab3::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == 1226 && header->code == LVN_ITEMCHANGED && !m_bFilling)
        FollowMode();
    return CPropertyPage::OnNotify(wParam, lParam, pResult);
}

BOOL CSysparmTab3::OnKillActive()
{
    if (!m_bInit)
        return CPropertyPage::OnKillActive();
    CSysParam& sp = *g_pSysParam;
    const int mode = IsDlgButtonChecked(1181) == BST_CHECKED ? 1 : 0;
    const int count = m_list.GetSafeHwnd() ? m_list.GetItemCount() : 0;
    // Without the quote service's exchange list there is nothing to choose
    // from: the stored choice stays as it was.
    if (count > 0) {
        CUIntArray checked, all;
        for (int i = 0; i < count; ++i) {
            const UINT id = static_cast<UINT>(m_list.GetItemData(i));
            all.Add(id);
            if (m_list.GetCheck(i))
                checked.Add(id);
        }
        if (checked.GetSize() == 0) {
            qvShowMessage(GetSafeHwnd(), kMsgNoExchange, MB_OK | MB_ICONEXCLAMATION);
            GotoDlgCtrl(&m_list);
            return FALSE;
        }
        CUIntArray before;
        sp.GetUserDefExch(before);
        const BOOL changed = mode != sp.GetDefExchMode() || !SameIdList(before, checked);
        sp.SetDefExchMode(mode);
        sp.SetUserDefExch(checked);
        sp.SetUserDefExchOrder(all);
        if (g_pStockMgr)
            if (CQVSymbolListMgr* lists = g_pStockMgr->GetSymbolListMgr()) {
                lists->SetUseUserDefExch(mode == 1);
                lists->UpdateDefaultExch(JoinIds(checked));
            }
        if (changed)
            Announce(kCodeExchanges);
    }
    const int tsek = IsDlgButtonChecked(1198) == BST_CHECKED;
    if (tsek != (sp.GetShowTSEKData() ? 1 : 0)) {
        sp.SetShowTSEKData(static_cast<BYTE>(tsek));
        Announce(kCodeTSEKData);
    }
    return CPropertyPage::OnKillActive();
}

// ---- the sheet ----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CSysparamDlg, CPropertySheet)

CSysparamDlg::CSysparamDlg(const char* caption, CWnd* parent, UINT firstPage)
    : CPropertySheet(caption, parent, firstPage)
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    AddPage(&m_page1);
    AddPage(&m_page2);
    AddPage(&m_page3);
    m_index1 = GetPageIndex(&m_page1);
    m_index2 = GetPageIndex(&m_page2);
}

BOOL CSysparamDlg::OnInitDialog() { return CPropertySheet::OnInitDialog(); }

BOOL CSysparamDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_SYSKEYDOWN && (pMsg->wParam == 'G' || pMsg->wParam == 'A')) {
        SetActivePage(pMsg->wParam == 'G' ? m_index1 : m_index2);
        return TRUE;
    }
    return CPropertySheet::PreTranslateMessage(pMsg);
}

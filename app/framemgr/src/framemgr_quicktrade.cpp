// CFrameMgr: the quick-trade dialogs.
//
// The frame manager keeps five settings records (ids 0-4, "QTBarSetting.xml"
// in the user's data folder) and up to five floating quick-trade dialogs; the
// dialog in slot i works on a copy of record i. A dialog's changes come back
// by message (0x5D6 while it is open, 0x5D9 when it goes); the record of its
// id takes them all and the other records, with their open dialogs, take the
// fields every dialog shares. A closing dialog asks to be removed (0x5D7).
#include "app/framemgr/framemgr.h"

#include "common/base/appwnd.h"
#include "app/managers/qvcmgr.h"
#include "qvlog/qvlog.h"
#include "trade/quick/qtmodedata.h"
#include "trade/quick/quicktradedlg.h"
#include "win32/app.h"

#include <exception>

namespace {

constexpr UINT IDS_TRADE_NOT_CONNECTED = 57602;
constexpr UINT kIconResource = 2;

CQVLog& Log() {
    static CQVLog log("CFrameMgr");
    return log;
}

} // namespace

void CFrameMgr::CreateQuickTradeRecords() {
    for (int i = static_cast<int>(m_quickTradeRecords.size()); i < kQuickTradeSlots; ++i) {
        auto* record = new QTModeData;
        record->SetIndex(i);
        m_quickTradeRecords.push_back(record);
    }
}

QTModeData* CFrameMgr::GetQuickTradeRecord(int index) const {
    for (QTModeData* record : m_quickTradeRecords)
        if (record && record->GetIndex() == index) return record;
    return nullptr;
}

CQuickTradeDlg3* CFrameMgr::GetQuickTradeDlg(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(m_quickTradeDlgs.size())) return nullptr;
    return m_quickTradeDlgs[static_cast<size_t>(slot)];
}

int CFrameMgr::OpenNextQuickTradeBar(CWnd* owner) {
    CWnd* asker = owner && owner->GetSafeHwnd() ? owner : this;
    if (!IsPrimaryConnected()) {
        CString text;
        text.LoadString(IDS_TRADE_NOT_CONNECTED);
        ShowMessageStr(asker, text, 0);
        return 1;
    }
    if (m_quickTradeDlgs.size() < static_cast<size_t>(kQuickTradeSlots))
        m_quickTradeDlgs.resize(static_cast<size_t>(kQuickTradeSlots), nullptr);
    int slot = 0;
    for (; slot < kQuickTradeSlots; ++slot) {
        CQuickTradeDlg3* dlg = m_quickTradeDlgs[static_cast<size_t>(slot)];
        if (!dlg || !dlg->GetSafeHwnd() || !dlg->IsWindowVisible()) break;
    }
    if (slot == kQuickTradeSlots) return 0;
    QTModeData* record = GetQuickTradeRecord(slot);
    if (!record) return 0;
    if (!CQuickTradeDlg3::ShowMsg(asker, record->GetKeyEnable())) return 1;

    CQuickTradeDlg3*& dlg = m_quickTradeDlgs[static_cast<size_t>(slot)];
    if (dlg && !dlg->GetSafeHwnd()) {
        // Its window went without the closing message: made anew.
        delete dlg;
        dlg = nullptr;
    }
    if (!dlg) {
        try {
            HICON icon = AfxGetApp() ? AfxGetApp()->LoadIcon(kIconResource) : nullptr;
            auto* made = new CQuickTradeDlg3(icon, this);
            if (!made->CreateDlg(this, slot)) {
                delete made;
                Log().Write(QVLOG_ERROR, "quick-trade dialog %d not created", slot + 1);
                return 0;
            }
            made->ShowWindow(SW_HIDE);
            dlg = made;
        } catch (const std::exception& e) {
            Log().Write(QVLOG_ERROR, "quick-trade dialog %d not created: %s", slot + 1, e.what());
            return 0;
        }
    }
    dlg->ShowWindow(SW_SHOW);
    record->SetShown(1);
    dlg->OpenWithSettings(record);
    int cx = 0, cy = 0;
    record->GetDlgSize(cx, cy);
    if (cx >= 1 && cy >= 1) {
        int x = 0, y = 0;
        record->GetDlgPos(x, y);
        dlg->MoveWindow(x, y, cx, cy);
    }
    return 1;
}

void CFrameMgr::TakeQuickTradeRecord(const QTModeData& given, BOOL othersOnlyOnMatch) {
    // The sender's record may be one of ours: work on a copy.
    const QTModeData record(given);
    QTModeData* match = GetQuickTradeRecord(record.GetIndex());
    if (match) match->CopyFrom(record);
    if (!match && othersOnlyOnMatch) return;
    for (size_t i = 0; i < m_quickTradeRecords.size(); ++i) {
        QTModeData* other = m_quickTradeRecords[i];
        if (!other || other == match) continue;
        other->MergeShared(record);
        CQuickTradeDlg3* dlg = GetQuickTradeDlg(static_cast<int>(i));
        if (dlg && dlg->GetSafeHwnd()) dlg->MergeSettings(other);
    }
}

LRESULT CFrameMgr::OnQuickTradeSettings(WPARAM wParam, LPARAM lParam) {
    if (!lParam) return 1;
    // The change is posted: a dialog that went meanwhile took its record
    // with it (its last settings came with 0x5D9).
    if (wParam && !::IsWindow(reinterpret_cast<HWND>(wParam))) return 1;
    TakeQuickTradeRecord(*reinterpret_cast<const QTModeData*>(lParam), FALSE);
    return 1;
}

LRESULT CFrameMgr::OnQuickTradeGone(WPARAM, LPARAM lParam) {
    if (lParam) TakeQuickTradeRecord(*reinterpret_cast<const QTModeData*>(lParam), TRUE);
    return 1;
}

LRESULT CFrameMgr::OnQuickTradeClosing(WPARAM wParam, LPARAM) {
    const HWND hWnd = reinterpret_cast<HWND>(wParam);
    if (!hWnd) return 1;
    for (CQuickTradeDlg3*& slot : m_quickTradeDlgs) {
        if (!slot || slot->GetSafeHwnd() != hWnd) continue;
        CQuickTradeDlg3* dlg = slot;
        slot = nullptr;
        // Its destruction hands the last settings back (0x5D9).
        dlg->DestroyWindow();
        delete dlg;
        break;
    }
    return 1;
}

BOOL CFrameMgr::SaveQuickTradeBars(LPCTSTR path) {
    if (m_quickTradeRecords.empty()) return FALSE;
    std::vector<QTModeData> records;
    records.reserve(m_quickTradeRecords.size());
    for (const QTModeData* record : m_quickTradeRecords)
        if (record) records.push_back(*record);
    CString error;
    if (!QTSaveSettingsFile(records.data(), static_cast<int>(records.size()), path, &error)) {
        Log().Write(QVLOG_ERROR, "QTBarSetting.xml not written: %s", error.GetString());
        return FALSE;
    }
    return TRUE;
}

void CFrameMgr::LoadQuickTradeBars(LPCTSTR path) {
    CreateQuickTradeRecords();
    for (size_t i = 0; i < m_quickTradeRecords.size(); ++i) {
        if (!m_quickTradeRecords[i]) m_quickTradeRecords[i] = new QTModeData;
        m_quickTradeRecords[i]->LoadFrom(path, static_cast<int>(i));
    }
}

void CFrameMgr::ApplyQuickTradeLoginState(int state, LPCSTR service) {
    if (state != FRAMEMGR_LOGGED_OUT && state != FRAMEMGR_LOGGED_IN) return;
    // Every main frame reports the same change: it acts once.
    const CString name = service ? service : "";
    if (state == m_nQuickTradeLogin && name == m_strQuickTradeService) return;
    const BOOL wasLoggedIn = m_nQuickTradeLogin == FRAMEMGR_LOGGED_IN;
    m_nQuickTradeLogin = state;
    m_strQuickTradeService = name;
    ApplyMiniTradeLoginState();
    const int connected = state == FRAMEMGR_LOGGED_IN ? 1 : 0;
    for (CQuickTradeDlg3* dlg : m_quickTradeDlgs) {
        if (!dlg || !dlg->GetSafeHwnd()) continue;
        dlg->ShowWindow(SW_HIDE);
        dlg->SetConnectionState(nullptr, connected);
    }
    if (connected) {
        // Another service's login without a logout between: what was
        // changed since the last read is written before the file is read.
        if (wasLoggedIn) SaveQuickTradeBars();
        LoadQuickTradeBars();
        return;
    }
    if (wasLoggedIn) SaveQuickTradeBars();
    // The next dialog asks for the risk warning again.
    CQuickTradeDlg3::ArmRiskWarning();
}

void CFrameMgr::DestroyQuickTradeBars(BOOL save) {
    DestroyMiniTrade();
    for (CQuickTradeDlg3*& slot : m_quickTradeDlgs) {
        CQuickTradeDlg3* dlg = slot;
        slot = nullptr;
        if (!dlg) continue;
        // While the frame manager's window is up the dialog hands its last
        // settings back as it goes.
        if (dlg->GetSafeHwnd()) dlg->DestroyWindow();
        delete dlg;
    }
    m_quickTradeDlgs.clear();
    if (save) SaveQuickTradeBars();
    for (QTModeData* record : m_quickTradeRecords) delete record;
    m_quickTradeRecords.clear();
}

// CMainFrame: the quote notifications the stock manager relays to the frame
// (a reloaded menu configuration, changed symbol lists), passed on to the
// frame's command bars, and the values that the frame's web pages keep for
// each screen.
#include "app/mainframe/mainframe.h"

#include "app/mainframe/menubuilder.h"
#include "common/controls/qvtoolbar.h"
#include "common/menu/menuconfig.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"

#include <cstring>

namespace {

constexpr UINT kMsgQuoteNotify = 0x464;
// The kinds the frame looks at: the system XML of the menus reloaded (12,
// 16), a symbol-list type changed (13) or one list of it (14).
constexpr int kNotifyMenusReloadA = 12;
constexpr int kNotifyMenusReloadB = 16;
constexpr int kNotifyListType = 13;
constexpr int kNotifyList = 14;
// The list name follows the 16-bit type; the record holds at most this many
// bytes of it.
constexpr size_t kListNameMax = 64;

CString PageValueKey(int screen, char kind, LPCSTR name)
{
    CString key;
    key.Format("%d_%c_%s", screen, kind, name ? name : "");
    return key;
}

} // namespace

LRESULT CMainFrame::OnQuoteNotify(WPARAM wParam, LPARAM lParam)
{
    const int kind = static_cast<int>(wParam);
    if (kind == kNotifyMenusReloadA || kind == kNotifyMenusReloadB) {
        if (CMenuConfig* config = GetMenuConfig())
            config->Reload();
        if (m_menuBuilder)
            m_menuBuilder->RebuildMenus(GetCommandBars());
    } else if ((kind == kNotifyListType || kind == kNotifyList) && lParam) {
        const auto* record = reinterpret_cast<const char*>(lParam);
        std::int16_t type = 0;
        std::memcpy(&type, record, sizeof type);
        CString name;
        if (kind == kNotifyList) {
            const char* text = record + sizeof type;
            name = CString(text, static_cast<int>(strnlen(text, kListNameMax)));
        }
        if (type == 1 || type == 3) {
            ResetSymbolBars();
            if (!name.IsEmpty() && m_menuBuilder && m_menuBuilder->HasMenuGroupKey(type, name))
                m_menuBuilder->RebuildMenus(GetCommandBars());
        }
    }
    // Every notification goes on to the command bars as it came.
    if (CXTPCommandBars* bars = GetCommandBars())
        for (int i = 0; i < bars->GetCount(); ++i)
            if (CXTPCommandBar* bar = bars->GetAt(i); bar && bar->GetSafeHwnd())
                bar->SendMessage(kMsgQuoteNotify, wParam, lParam);
    return 0;
}

// ---- values the web pages keep, per screen ----

void CMainFrame::SetPageSlot(int slot, LPCSTR value)
{
    CString name;
    name.Format("%d", slot);
    SetPageValue('s', name, value);
}

void CMainFrame::GetPageSlot(int slot, CString& value) const
{
    CString name;
    name.Format("%d", slot);
    GetPageValue('s', name, value);
}

void CMainFrame::SetPageValue(char kind, LPCSTR name, LPCSTR value)
{
    m_pageValues.SetAt(PageValueKey(m_currentScreen, kind, name), value ? value : "");
}

void CMainFrame::GetPageValue(char kind, LPCSTR name, CString& value) const
{
    value.Empty();
    CString found;
    if (m_pageValues.Lookup(PageValueKey(m_currentScreen, kind, name), found))
        value = found;
}

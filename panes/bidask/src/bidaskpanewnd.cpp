// The bid/ask pane: creation, layout, title strip, notifications, settings.
#include "panes/bidask/bidaskpanewnd.h"

#include "common/base/appwnd.h"
#include "chart/toolmgr.h"
#include "common/paint/colorset.h"
#include "common/paint/dccopy.h"
#include "common/symbol/chartquickcode.h"
#include "common/stock/stockmgr.h"
#include "pages/view/frametools.h"
#include "pages/view/paneservices.h"
#include "dizi/fontref.h"
#include "panes/bidask/bidaskchart.h"
#include "panes/bidask/bidaskmodedata.h"
#include "panes/bidask/bidaskquotetable.h"
#include "panes/bidask/bidasksplitwnd.h"
#include "qvlog/qvlog.h"
#include "qvstock/qvdefs.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"

#include <cstring>

namespace {

// Runs the bid/ask pane: a title strip drawn by the pane itself above a split window that holds
// the chart and the quote table. InitialUpdate builds the layout, sets the data types, subscribes
// and builds the rows; after that, quote notices update the data behind m_key, then the rows, then
// the parts. A change of symbol, by message or through ApplySettings, drops the key, subscribes,
// rebuilds the rows and only then tells the split window. What to show comes from GetSettings,
// which may return null, so its callers test the result.
CQVLog g_log("BidAskPane");

constexpr int kBack = 20;
constexpr int kText = 21;

// The market's groups of kind 4: for each group, its sub-groups' symbols.
template <class Visit>
void WalkStatisticsGroups(Visit visit)
{
    // Without a stock manager or symbol list nothing is visited, so callers keep their starting
    // value, such as -1 in FindGroupPosition.
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    if (!lists)
        return;
    const int groups = lists->GetGroupCount(4, nullptr);
    for (int g = 0; g < groups; ++g) {
        GroupInfo top{};
        void* handle = nullptr;
        if (!lists->GetGroupInfo(4, nullptr, g, &top))
            continue;
        // Ids are passed on as C strings; the forced zero ends one that fills its field.
        top.id[sizeof top.id - 1] = '\0';
        if (!lists->GetGroupHandle(4, top.id, &handle, 0) || !handle)
            continue;
        const int subs = lists->GetGroupCount(4, handle);
        for (int j = 0; j < subs; ++j) {
            GroupInfo sub{};
            void* subHandle = nullptr;
            if (!lists->GetGroupInfo(4, handle, j, &sub))
                continue;
            sub.id[sizeof sub.id - 1] = '\0';
            if (!lists->GetGroupHandle(4, sub.id, &subHandle, 0) || !subHandle)
                continue;
            std::vector<CString> ids;
            const int n = lists->GetGroupSymbolCount(subHandle);
            for (int k = 0; k < n; ++k) {
                SymbolInfo symbol{};
                // An unreadable symbol is left out, yet the sub-group is still visited, perhaps
                // with an empty list. The index j counts skipped sub-groups as well.
                if (lists->GetGroupSymbolInfo(subHandle, k, &symbol))
                    ids.emplace_back(symbol.id, static_cast<int>(strnlen(symbol.id, sizeof symbol.id)));
            }
            if (!visit(g, j, ids))
                break;
        }
    }
}

} // namespace

IMPLEMENT_DYNCREATE(CBidAskPaneWnd, CPaneWnd)

BEGIN_MESSAGE_MAP(CBidAskPaneWnd, CPaneWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_CONTEXTMENU()
    ON_WM_KEYDOWN()
    ON_WM_MOUSEWHEEL()
    ON_COMMAND(CBidAskPaneWnd::kCmdToggleTitle, OnToggleTitle)
    ON_UPDATE_COMMAND_UI(CBidAskPaneWnd::kCmdToggleTitle, OnUpdateToggleTitle)
    ON_COMMAND_RANGE(6105, 6107, OnFontCommand)
    ON_UPDATE_COMMAND_UI_RANGE(6105, 6106, OnUpdateFontCommand)
    ON_COMMAND_RANGE(8515, 8524, OnChartType)
    ON_UPDATE_COMMAND_UI_RANGE(8515, 8524, OnUpdateChartType)
    ON_COMMAND_RANGE(8512, 8514, OnFrequency)
    ON_UPDATE_COMMAND_UI_RANGE(8512, 8514, OnUpdateFrequency)
    ON_COMMAND(kCmdPanePageDefaults, OnRestorePage)
    ON_COMMAND(CBidAskPaneWnd::kCmdSettings, OnSettings)
    ON_MESSAGE(kMsgPaneSymbol, OnSetSymbol)
    ON_MESSAGE(kMsgPaneToolState, OnToolMessage)
    ON_MESSAGE(kMsgPaneColorsChanged, OnColorSchemeChanged)
    ON_MESSAGE(kMsgPaneReloadQuote, OnRefresh)
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(0x46E, OnServiceNotify)
END_MESSAGE_MAP()

CBidAskPaneWnd::CBidAskPaneWnd() : m_split(new CBidAskSplitWnd) {}

// The split object is made in the constructor and lives until here, so the methods test its window
// handle and not the pointer.
CBidAskPaneWnd::~CBidAskPaneWnd() { delete m_split; }

BOOL CBidAskPaneWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // DrawTitle fills the whole client area; clipping keeps that from painting over the split
    // window.
    cs.style |= WS_CLIPCHILDREN;
    return CPaneWnd::PreCreateWindow(cs);
}

CBidAskModeData* CBidAskPaneWnd::GetSettings() const
{
    // Null when the pane has no record for this mode or the record is of another class.
    return dynamic_cast<CBidAskModeData*>(GetModeData(kModeNo));
}

CRuntimeClass* CBidAskPaneWnd::GetPartClass(int i)
{
    if (i == 0)
        return RUNTIME_CLASS(CBidAskChart);
    if (i == 1)
        return RUNTIME_CLASS(CBidAskQuoteTable);
    return nullptr;
}

CBidAskChart* CBidAskPaneWnd::GetChart() const { return m_split->GetSafeHwnd() ? m_split->FindChart() : nullptr; }

CBidAskQuoteTable* CBidAskPaneWnd::GetTable() const
{
    return m_split->GetSafeHwnd() ? m_split->FindTable() : nullptr;
}

CWnd* CBidAskPaneWnd::GetToolWnd() { return GetChart(); }

void CBidAskPaneWnd::OnPaneActivate(BOOL active)
{
    CPaneWnd::OnPaneActivate(active);
    CToolMgr* tools = GetToolMgr();
    if (CBidAskChart* chart = GetChart(); chart && tools && tools->GetCurrentToolID() == 13)
        chart->Invalidate(FALSE);
}

int CBidAskPaneWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CPaneWnd::OnCreate(lpcs) == -1)
        return -1;
    // Created with an empty rectangle; its real size and its parts come with CreateSplitLayout.
    // Returning -1 makes the creation of the pane fail.
    if (!m_split->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                         kSplitId))
        return -1;
    m_quickCodes = std::make_unique<ChartQuickCodeMap>();
    m_quickCodes->Load(5, 0);
    return 0;
}

void CBidAskPaneWnd::OnDestroy()
{
    // The key goes while the windows still exist, and the split window before the base handler;
    // the split object stays until the destructor.
    ForgetKey();
    if (m_split->GetSafeHwnd())
        m_split->DestroyWindow();
    CPaneWnd::OnDestroy();
}

void CBidAskPaneWnd::InitialUpdate()
{
    m_pool.Init("BidAskPane");
    CBidAskModeData* settings = GetSettings();
    // SetSubscribed calls this again when the pane comes back, so the layout and the subscription
    // are made only if still missing.
    if (!IsReady())
        CreateSplitLayout();
    if (settings) {
        // Data types first, then the subscription, then the rows; ApplySettings keeps the same
        // order.
        m_dataType = settings->GetDataType();
        SetDataTypes(m_dataType);
        if (!m_subscribed)
            Subscribe();
        RebuildRows();
    }
    if (m_split->GetSafeHwnd()) {
        m_split->RecalcLayout();
        m_split->RefreshPanes();
    }
    CPaneWnd::InitialUpdate();
}

BOOL CBidAskPaneWnd::CreateSplitLayout()
{
    CBidAskModeData* settings = GetSettings();
    if (!settings || !m_split->GetSafeHwnd())
        return FALSE;
    // The pane never shows nothing.
    if (!settings->GetShowChart() && !settings->GetShowTable())
        settings->SetShowTable(1);
    CRect client;
    GetClientRect(&client);
    const int title = GetTitleHeight();
    // The bar may go anywhere between the parts' least heights.
    m_split->SetMaxResize(0);
    // A pane lower than its title would give a negative height, so it is held at 0: a height of 10
    // with a title of 24 gives 0, not -14.
    m_split->MoveWindow(0, title, client.Width(), std::max<int>(client.Height() - title, 0), FALSE);
    return m_split->CreateParts(client.Width(), std::max<int>(client.Height() - title, 0));
}

int CBidAskPaneWnd::GetTitleHeight()
{
    CBidAskModeData* settings = GetSettings();
    if (!settings || !settings->GetShowTitle())
        return 0;
    CFontRef* font = settings->GetLargerFont(0);
    // The strip is one and a half times the font height, rounded down: 17 gives 17 + 8 = 25, and
    // without a font 16 gives 24. DrawTitle and PlaceSplit both rely on this method, so the strip
    // and the split window meet.
    const int h = font ? font->GetHeight() : 16;
    return h + h / 2;
}

void CBidAskPaneWnd::PlaceSplit()
{
    if (!m_split->GetSafeHwnd() || !m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    const int title = GetTitleHeight();
    m_split->SetWindowPos(nullptr, 0, title, client.Width(), std::max<int>(client.Height() - title, 0),
                          SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBidAskPaneWnd::OnSize(UINT type, int cx, int cy)
{
    if (!GetSettings())
        return;
    CWnd::OnSize(type, cx, cy);
    // Minimised and empty sizes are ignored, as is a size that arrives before the layout is ready,
    // when there are no parts to place.
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0 || !IsReady())
        return;
    // Tries again for a pane that is ready but holds no key.
    if (!m_key)
        Subscribe();
    PlaceSplit();
}

CString CBidAskPaneWnd::GetTitleText()
{
    CBidAskModeData* settings = GetSettings();
    if (!settings)
        return CString();
    const CString id = settings->GetID();
    // Three ids per market in the order 105, 101, 115: TSE.TW at frequency 115 gives 40213 + 2 =
    // 40215. Markets other than the two named use 40219 to 40221.
    UINT base = 40219;
    if (id == "TSE.TW")
        base = 40213;
    else if (id == "OTC.TW")
        base = 40216;
    UINT format = 0;
    switch (settings->GetFreq()) {
    case 105: format = base; break;
    case 101: format = base + 1; break;
    case 115: format = base + 2; break;
    default: break;
    }
    const int type = settings->GetType();
    // Types count from 1, so type 5 gives 42034. With partial data sets, types 2 and 3 take names
    // of their own, 42040 and 42041.
    UINT typeName = 42029 + static_cast<UINT>(type);
    if (settings->HasPartialDataSets() && (type == 2 || type == 3))
        typeName = type == 2 ? 42040 : 42041;
    if (!format)
        return CString();
    CString text;
    // The loaded text is itself the format, so it may ask for one string at most; GetString passes
    // a plain pointer, as variable arguments need.
    text.Format(CStrUtil::LoadResourceString(format).GetString(), CStrUtil::LoadResourceString(typeName).GetString());
    return text;
}

int CBidAskPaneWnd::GetTitleColorEntry() const
{
    // A market whose exchange gives no real-time data is named in the
    // delayed colour; without a key the ordinary one.
    BOOL authorized = TRUE;
    if (m_key && g_pStockMgr)
        g_pStockMgr->IsSymbolExchAuthorized(m_key->GetID(), &authorized);
    return authorized ? kText : CLR_SYMBOL_UNAUTHORIZED;
}

void CBidAskPaneWnd::DrawTitle(CDC* pDC)
{
    CBidAskModeData* settings = GetSettings();
    CColorSet* scheme = GetColorSetOfWnd(this);
    CRect client;
    GetClientRect(&client);
    // The background is filled before the settings are looked at, so a pane without a title or a
    // record is still cleared.
    pDC->FillSolidRect(&client, scheme ? scheme->GetColor(kBack) : RGB(0, 0, 0));
    if (!settings || !settings->GetShowTitle())
        return;
    CFontRef* font = settings->GetLargerFont(0);
    CFont* old = font ? pDC->SelectObject(font->GetFont()) : nullptr;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(scheme ? scheme->GetColor(GetTitleColorEntry()) : RGB(255, 255, 255));
    CRect line(client.left + 2, client.top, client.right, client.top + GetTitleHeight());
    pDC->DrawText(GetTitleText(), &line, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    // The old font goes back in so that the DC does not keep a font that belongs to the settings.
    if (old)
        pDC->SelectObject(old);
}

void CBidAskPaneWnd::DrawBackground(CDC* pDC)
{
    if (pDC)
        DrawTitle(pDC);
}

void CBidAskPaneWnd::DrawPaneInto(CDC* pDC, BOOL offset, int scale)
{
    if (!pDC)
        return;
    DrawTitle(pDC);
    if (!m_split->GetSafeHwnd())
        return;
    const int s = scale > 0 ? scale : 100;
    // Each part with the DC's origin moved to its place in the pane (offset
    // 1), or drawn at the origin (offset 0).
    auto place = [&](CWnd* part, auto draw) {
        CRect r;
        part->GetWindowRect(&r);
        ScreenToClient(&r);
        const int k = offset ? 1 : 0;
        const CPoint origin = pDC->GetViewportOrg();
        // Multiplying before dividing keeps the whole-number scaling from dropping to 0: at 50
        // percent a part at x 200 moves by 200 * 50 / 100 = 100. The shift is added to the origin
        // the DC came with, and that origin is put back after drawing, so the next part starts
        // from the same point.
        pDC->SetViewportOrg(origin.x + k * r.left * s / 100, origin.y + k * r.top * s / 100);
        draw();
        pDC->SetViewportOrg(origin);
    };
    if (CBidAskChart* chart = m_split->FindChart())
        place(chart, [&] { chart->DrawToDC(pDC, s); });
    if (CBidAskQuoteTable* table = m_split->FindTable())
        place(table, [&] { table->DrawToDC(pDC, s); });
}

void CBidAskPaneWnd::DrawToDC(CDC* pDC, BOOL offset)
{
    if (!pDC)
        return;
    CRect client;
    GetClientRect(&client);
    // The program's one memory DC (the final picture when no child view of
    // the main frame is active), copied over in tiles into a view's print or
    // preview; straight into the target when no bitmap can be had.
    const int finalTarget = GetActiveChildView() ? 0 : 1;
    // An empty client area asks for no bitmap and takes the direct path.
    CDC* mem = client.IsRectEmpty() ? nullptr : GetSharedMemDC(client.Width(), client.Height(), finalTarget);
    if (!mem) {
        DrawPaneInto(pDC, offset, 100);
        return;
    }
    DrawPaneInto(mem, offset, 100);
    CopyDCRegion(pDC, mem, client.left, client.top, client.right, client.bottom, finalTarget);
}

void CBidAskPaneWnd::DrawContent(CDC* pDC, int scale)
{
    // At its own size through the memory DC; a scaled print draws each part
    // at its scaled place.
    if (scale <= 0 || scale == 100)
        DrawToDC(pDC, TRUE);
    else
        DrawPaneInto(pDC, TRUE, scale);
}

void CBidAskPaneWnd::GetPaneTitle(CString* out, BOOL withSymbol)
{
    if (!out)
        return;
    *out = CStrUtil::LoadResourceString(kStrModeNameFirst + kModeNo);
    // Positions 0 to 2 have a prefix; -1, for no match, and higher positions leave the plain mode
    // name.
    const int position = FindGroupPosition();
    const UINT prefixes[] = {43141, 43142, 43146};
    if (position >= 0 && position < 3)
        *out = CStrUtil::LoadResourceString(prefixes[position]) + " " + *out;
    (void)withSymbol;
}

int CBidAskPaneWnd::FindGroupPosition() const
{
    CBidAskModeData* settings = GetSettings();
    if (!settings)
        return -1;
    const CString id = settings->GetID();
    int found = -1;
    // Symbols are joined with commas, as FillMarkets does in the display page, so an ID naming a
    // whole sub-group can be compared as one text.
    WalkStatisticsGroups([&](int, int j, const std::vector<CString>& ids) {
        CString joined;
        for (const CString& one : ids) {
            if (!joined.IsEmpty())
                joined += ",";
            joined += one;
        }
        if (!ids.empty() && joined.CompareNoCase(id) == 0)
            found = j;   // a later match wins
        return true;
    });
    return found;
}

// ---- notifications ----

LRESULT CBidAskPaneWnd::OnSetSymbol(WPARAM wParam, LPARAM)
{
    CBidAskModeData* settings = GetSettings();
    const char* text = reinterpret_cast<const char*>(wParam);
    if (!settings || !text || !*text || settings->GetID().CompareNoCase(text) == 0)
        return 0;
    // A symbol that the group lookup does not accept is refused before anything is changed.
    if (!settings->IsGroupSymbol(text))
        return 0;
    // The chart tool is cancelled while the old rows are still there. After that the order counts:
    // the ID is set before subscribing again, the rows are rebuilt after the subscription, and the
    // split window hears of the change once the rows are ready.
    m_split->CancelChartTool();
    settings->SetID(text);
    ForgetKey();
    Subscribe();
    RebuildRows();
    m_split->OnSymbolChanged();
    Invalidate(FALSE);
    SetPageModified(1, FALSE, FALSE);
    return 0;
}

LRESULT CBidAskPaneWnd::OnToolMessage(WPARAM, LPARAM lParam)
{
    if (lParam == 1 && m_split->GetSafeHwnd())
        m_split->OnToolChanged(TRUE);
    return 1;
}

LRESULT CBidAskPaneWnd::OnColorSchemeChanged(WPARAM, LPARAM)
{
    if (IsReady()) {
        m_split->ApplyColors();
        Invalidate(FALSE);
    }
    return 0;
}

void CBidAskPaneWnd::RefreshData()
{
    if (m_split->GetSafeHwnd()) {
        m_split->ReattachTools();
        // The reloaded chart's inspector follows the newest row again.
        CBidAskChart* chart = m_split->FindChart();
        if (CToolMgr* tools = chart ? chart->GetToolMgr() : nullptr; tools && tools->IsToolOn(chart))
            chart->SetFollowLatest(TRUE);
    }
    // The key drops its buffer before it asks for quote and data again, and the split window is
    // told last.
    if (m_key) {
        m_key->ClearBuffer(1);
        m_key->UpdateQuote();
        m_key->UpdateData(1);
    }
    m_split->OnRefresh();
}

LRESULT CBidAskPaneWnd::OnRefresh(WPARAM, LPARAM)
{
    if (IsReady())
        RefreshData();
    return 0;
}

LRESULT CBidAskPaneWnd::OnQuoteNotify(WPARAM wParam, LPARAM lParam)
{
    CBidAskModeData* settings = GetSettings();
    if (!IsReady() || !settings)
        return 0;
    SetDataTypes(settings->GetDataType());
    const int kind = static_cast<int>(wParam);
    if (kind == VDS_SYMBOL_TABLE) {
        // Every subscription again; the new key then judges the notice.
        ForgetKey();
        Subscribe();
        RebuildRows();
        m_split->OnQuoteNotify(kind);
    }
    // Tested here and not earlier, because the symbol-table branch above replaces the key.
    if (!m_key)
        return 0;
    const int mine = m_key->OnVDSDataNotify(wParam, lParam);
    if (!mine)
        return 0;
    if (kind == VDS_QUOTE) {
        // Subscribe can change m_key, hence the second test before it is used.
        Subscribe();
        if (m_key) {
            m_key->UpdateQuote();
            for (int set : m_sets)
                if (m_key->IsTickUpdated(ReadKind(set)))
                    m_key->UpdateTick(ReadKind(set), 0, 0);
        }
        RebuildRows();
        m_split->OnQuoteNotify(kind);
    } else if (kind >= VDS_QUOTE_TICK && kind <= VDS_TICK_RELOAD && AnyCategoryTickUpdated()) {
        for (int set : m_sets)
            m_key->UpdateTick(ReadKind(set), 0, 0);
        if (m_fallback)
            m_key->UpdateTick(kFallbackKind, 0, 0);
        // A reload rebuilds all rows, other tick notices touch only the last one, and neither is
        // done here when LeaveFallback returns true. The parts are told afterwards in each case.
        if (!LeaveFallback()) {
            if (kind == VDS_TICK_RELOAD)
                RebuildRows();
            else
                UpdateLastRow();
        }
        m_split->OnQuoteNotify(kind);
    }
    // The inspector follows the newest row while the page's active pane is
    // on show, unless the user has moved it away from the newest row.
    CPaneWnd* active = GetActivePaneOfPage();
    if (CBidAskChart* chart = GetChart();
        chart && settings->GetShowChart() && chart->IsFollowLatest() && active && active->IsWindowVisible())
        if (CToolMgr* tools = GetToolMgr(); tools && tools->GetCurrentToolID() == 13 && tools->IsToolOn(chart))
            chart->RefreshInspector();
    return mine;
}

void CBidAskPaneWnd::SetSubscribed(BOOL subscribed)
{
    CPaneWnd::SetSubscribed(subscribed);
    if (!subscribed) {
        ForgetKey();
        return;
    }
    // A pane that is not ready yet gets its subscription from InitialUpdate.
    if (!IsReady())
        return;
    Subscribe();
    RebuildRows();
    // Shown again: the parts at the newest row, the current tool at the
    // newest point, then the pane brought up to date as when first shown.
    if (m_split->GetSafeHwnd())
        m_split->RefreshAndFeed();
    InitialUpdate();
}

void CBidAskPaneWnd::OnFontChanged()
{
    if (!IsReady())
        return;
    // The title height comes from the font, so the split window is placed again before its parts
    // take the new fonts.
    PlaceSplit();
    m_split->ApplyFonts();
    Invalidate(FALSE);
    SetPageModified(2, FALSE, FALSE);
}

BOOL CBidAskPaneWnd::RunQuickCode(const CString& code)
{
    // Code set 5: 0 the data window's cross-hair ("*71"), 1 the first
    // drawing tool ("*79"); a number the pane does not know sends nothing.
    int number = -1;
    // FALSE means no code table or an unknown code; a code that is found counts as handled even if
    // no command is sent.
    if (!m_quickCodes || !m_quickCodes->Lookup(code, number))
        return FALSE;
    const UINT command = number == 0 ? 7163 : number == 1 ? 7150 : 0;
    if (CWnd* frame = GetMainFrame(); frame && command)
        frame->SendMessage(WM_COMMAND, command, 0);
    return TRUE;
}

BOOL CBidAskPaneWnd::WantsMessage(MSG* pMsg)
{
    // The space key cycles the frequency or the chart type.
    return pMsg && pMsg->message == WM_CHAR && pMsg->wParam == VK_SPACE;
}

// ---- settings ----

void CBidAskPaneWnd::ApplyModeData(CModeData* data)
{
    CBidAskModeData* settings = GetSettings();
    auto* fresh = dynamic_cast<CBidAskModeData*>(data);
    // Applying the record to itself is skipped, since the values before and after would be the
    // same and no difference could show.
    if (settings && fresh && fresh != settings && ApplySettings(settings, *fresh))
        Invalidate(FALSE);
}

// Remembers the old values, takes over the new ones, then compares them item by item and does the
// work that each difference calls for. The record is changed in place, so an old value needed
// below has to be copied before CopyFrom.
BOOL CBidAskPaneWnd::ApplySettings(CBidAskModeData* current, const CBidAskModeData& fresh)
{
    if (!current)
        return FALSE;
    SetPageModified(2, FALSE, FALSE);
    const int oldTable = current->GetShowTable(), oldChart = current->GetShowChart();
    const int oldTab = current->GetShowTab(), oldTitle = current->GetShowTitle();
    const int oldRotate = current->GetRotate(), oldDataMode = current->GetDataMode();
    const int oldLimit = current->GetUpDownLimit(), oldCycle = current->GetCycleTime();
    const BOOL oldPartial = current->HasPartialDataSets();
    CUIntArray oldTypes;
    // A copy, because GetActiveChartIDs returns a reference to a list that CopyFrom may refill.
    oldTypes.Copy(current->GetActiveChartIDs());
    const int oldFreq = current->GetFreq(), oldType = current->GetType(), oldFontSize = current->GetFontSize();
    const CString oldText = current->GetTextFontFace(), oldDigit = current->GetDigitFontFace();
    int oldCols[12];
    for (int i = 0; i < 12; ++i)
        oldCols[i] = current->GetShowCol(i);
    const int oldWidth = current->GetLineWidth();
    const CString oldId = current->GetID();

    current->CopyFrom(fresh);
    // The comparisons below use current after this call, not fresh: an incoming type of 0 becomes
    // 5 here, and if 5 was shown before, no change of type is found.
    current->Normalize();

    BOOL rebuilt = FALSE;
    if (current->GetID() != oldId) {
        m_split->CancelChartTool();
        ForgetKey();
        Subscribe();
        RebuildRows();
        rebuilt = TRUE;
        m_split->OnSymbolChanged();
        Invalidate(FALSE);
        RefreshFrameTabs();
    }
    // The member m_dataType is the kind last put into use by the pane. The fallback flag is
    // cleared before subscribing again, so the new settings do not inherit it.
    if (current->GetDataType() != m_dataType || current->GetUpDownLimit() != oldLimit ||
        current->GetFreq() != oldFreq) {
        m_dataType = current->GetDataType();
        SetDataTypes(m_dataType);
        m_fallback = FALSE;
        Subscribe();
        RebuildRows();
        rebuilt = TRUE;
        if (CBidAskQuoteTable* table = GetTable())
            table->ResetData();
    }
    const CUIntArray& types = current->GetActiveChartIDs();
    // The partial-set state counts as well, as the names of types 2 and 3 depend on it in
    // GetTitleText.
    BOOL typesChanged = types.GetSize() != oldTypes.GetSize() || current->HasPartialDataSets() != oldPartial;
    // Order matters too: {1, 2} against {2, 1} is a change. A difference in size ends the loop
    // before it starts, so the index stays within both lists.
    for (INT_PTR i = 0; !typesChanged && i < types.GetSize(); ++i)
        typesChanged = types[i] != oldTypes[i];
    if (typesChanged)
        if (CBidAskChart* chart = GetChart())
            chart->OnChartTypesChanged();
    if (current->GetShowTitle() != oldTitle)
        PlaceSplit();
    if (current->GetShowChart() != oldChart || current->GetShowTable() != oldTable) {
        // The tool manager lets go of the chart while the chart is still there. ReconcileParts may
        // change the parts, which is why GetChart is asked again before attaching.
        if (!current->GetShowChart())
            if (CBidAskChart* chart = GetChart(); chart && GetToolMgr()) {
                GetToolMgr()->SetPaneAttached(chart, FALSE);
                // The data window tool's bar goes with the chart.
                if (IFrameTools* frame = GetFrameToolsOfWnd(this))
                    frame->HideToolOptionBar(FALSE);
                // Ends a mouse capture or drag that may be under way in the chart.
                chart->SendMessage(WM_CANCELMODE, 0, 0);
            }
        ReconcileParts(oldChart, oldTable);
        if (current->GetShowChart())
            if (CBidAskChart* chart = GetChart(); chart && GetToolMgr())
                GetToolMgr()->SetPaneAttached(chart, TRUE);
    }
    if (current->GetFreq() != oldFreq)
        m_split->OnFreqChanged();
    if (current->GetType() != oldType && current->GetShowChart())
        m_split->OnTypeChanged();
    if (current->GetShowTab() != oldTab && current->GetShowChart())
        if (CBidAskChart* chart = GetChart())
            chart->ShowTabs(current->GetShowTab() && !IsFullScreenBare(this));
    if (current->GetFontSize() != oldFontSize || current->GetTextFontFace() != oldText ||
        current->GetDigitFontFace() != oldDigit) {
        PlaceSplit();
        m_split->ApplyFonts();
    }
    if (current->GetRotate() != oldRotate || current->GetCycleTime() != oldCycle)
        if (CBidAskChart* chart = GetChart())
            chart->RestartRotation();
    BOOL columnsChanged = current->GetDataMode() != oldDataMode || current->GetLineWidth() != oldWidth;
    for (int i = 0; i < 12; ++i)
        columnsChanged |= current->GetShowCol(i) != oldCols[i];
    // Gathered into one call, so several differences refresh the parts only once.
    if (rebuilt || columnsChanged || typesChanged)
        m_split->RefreshPanes();
    m_split->Invalidate(FALSE);
    if (CBidAskChart* chart = GetChart())
        chart->Invalidate(FALSE);
    if (CBidAskQuoteTable* table = GetTable())
        table->Invalidate(FALSE);
    Invalidate(FALSE);
    return TRUE;
}

// The former states passed in are not used. The split window is asked which parts exist, so
// SetPanes gets both the wanted and the present ones, and PlaceSplit then fits the window below
// the title.
void CBidAskPaneWnd::ReconcileParts(BOOL, BOOL)
{
    CBidAskModeData* settings = GetSettings();
    if (!settings || !m_split->GetSafeHwnd())
        return;
    const BOOL hasChart = m_split->FindChart() != nullptr;
    const BOOL hasTable = m_split->FindTable() != nullptr;
    m_split->SetPanes(settings->GetShowChart(), settings->GetShowTable(), hasChart, hasTable);
    PlaceSplit();
}

BOOL CBidAskPaneWnd::SetFrequency(UINT id)
{
    CBidAskModeData* settings = GetSettings();
    if (!settings)
        return FALSE;
    // Ids 8512, 8513 and 8514 mean 101, 105 and 115; any other id would also count as 115, so
    // callers have to stay within that range.
    const int freq = id == 8512 ? 101 : id == 8513 ? 105 : 115;
    // Choosing the current frequency again returns FALSE, which tells the caller that nothing
    // changed and saves rebuilding the rows.
    if (freq == settings->GetFreq())
        return FALSE;
    settings->SetFreq(freq);
    RebuildRows();
    m_split->OnFreqChanged();
    Invalidate(FALSE);
    return TRUE;
}

// The split page view: settings text, the layout made from the template page
// of N, the symbols given to its panes, paging through the list and the
// sub-chart kinds.
#include "app/mainframe/splitpageview.h"

#include "app/doc/qvdoc.h"
#include "app/mainframe/mainframe.h"
#include "app/mainframe/splitpagedlg.h"
#include "app/mainframe/tradepaneswitch.h"
#include "common/base/appservices.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "kit/xtpcommandbars.h"
#include "msxml/com.h"
#include "pages/modes/modeclasstable.h"
#include "pages/records/pagerecord.h"
#include "pages/records/pagesetrecord.h"
#include "pages/view/pagesplitwnd.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pages/view/panewnd.h"
#include "common/base/sysparam.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvlog/qvlog.h"
#include "resources/strings.h"
#include "qvrcfile/qvrcfile.h"
#include "trade/reports/quickreportmodedata.h"
#include "win32/menu.h"
#include "win32/sync.h"
#include "zirevu/attrset.h"
#include "zirevu/dbchecker.h"
#include "zirevu/xmldoc.h"

#include <string>

namespace {

// Shows several symbols of one list side by side, each in a tick pane, and pages through the list
// in groups. The settings are stored as text in the page record; a new page gets defaults and a
// layout copied from a template. m_settings, the stock list and the page record must agree, so a
// change of list, count or base index is saved first and then sent to the panes. Commands, keys,
// the menu and messages all end in a few methods such as StepGroup, SetSubChart and Rebuild. The
// special variant has nine areas with fixed roles.
constexpr UINT kMsgQuoteNotify = 0x464;
constexpr UINT kMenuSplitPage = 9751;
constexpr UINT kMenuSplitPageSpecial = 9752;
constexpr UINT kCmdFontLarger = 6105, kCmdFontSmaller = 6106, kCmdFontDefault = 6107;
constexpr UINT kCmdSettings = 6115;
constexpr UINT kCmdEditSystemPage = 6131;
constexpr UINT kCmdRestoreMenu = 6121;
constexpr UINT kCmdDefaultFontsMenu = 6198;
constexpr UINT kCmdPrevGroup = 6204, kCmdNextGroup = 6205;
constexpr UINT kCmdCountFirst = 8020, kCmdCountLast = 8024;
constexpr UINT kCmdSubChartFirst = 7516, kCmdSubChartLast = 7564;
constexpr UINT kCmdTickSettings = 6117;
constexpr UINT kStrEditSystemPage = 59327;
constexpr int kSpecialCount = 9;
constexpr int kTickMode = 1;
constexpr int kQuickReportMode = 15;
constexpr int kSpecialTickKind = 39;
// Runs parallel to the count commands and to kTemplates: command 8022 is position 2, so 4 symbols
// and its template.
constexpr int kTemplateCounts[] = {2, 3, 4, 6, 9};
// Counts 2 and 4 share a template, as do 3 and 6. With the smaller count, areas from n on repeat
// the same symbols with the second sub-chart.
const char* const kTemplates[] = {"4.qvs", "6_1.qvs", "4.qvs", "6_1.qvs", "9.qvs"};
// Sent as the symbol to panes for which the list has no entry left.
const char kBlank[] = "Blank";

CQVLog& Log()
{
    static CQVLog log("CSplitPageView");
    return log;
}

// Without the system parameters the face names are left as the caller passed them.
void SystemFonts(int& size, CString& text, CString& digit)
{
    size = GetSystemDefaultFontSize();
    if (g_pSysParam)
        g_pSysParam->GetDefaultFontFaces(text, digit);
}

CListID ParseListID(const CString& text)
{
    CListID id;
    if (!text.IsEmpty())
        CListIDUtil(id).FromString(text);
    return id;
}

} // namespace

// ------------------------------------------------------------------ settings

CString CSplitPageSettings::ToText() const
{
    CXmlDoc doc;
    if (!doc.LoadString("<data/>"))
        return CString();
    IAttrSetPtr set(CXmlAttrSet::Create(doc.GetRoot(), TRUE), false);
    try {
        CAttrSetHelper h(set);
        h.SetAttr("FontSize", FontSize);
        h.SetAttr("TextFontFace", TextFontFace);
        h.SetAttr("DigitFontFace", DigitFontFace);
        h.SetAttr("SymbolCount", SymbolCount);
        h.SetAttr("SubChart1", SubChart1);
        h.SetAttr("SubChart2", SubChart2);
        h.SetAttr("WatchListID", WatchListID);
        h.SetAttr("BaseSymbolIndex", BaseSymbolIndex);
        h.SetAttr("Extra", Extra);
    } catch (const _com_error&) {
        return CString();
    }
    return set->GetXml();
}

// Reads into a separate object and copies it over only at the end, so text that cannot be read
// leaves the present settings unchanged. Extra is the one attribute that may be absent.
BOOL CSplitPageSettings::FromText(const CString& text)
{
    CXmlDoc doc;
    if (text.IsEmpty() || !doc.LoadString(text))
        return FALSE;
    IAttrSetPtr set(CXmlAttrSet::Create(doc.GetRoot(), FALSE), false);
    if (!set)
        return FALSE;
    CSplitPageSettings read;
    try {
        CAttrSetHelper h(set);
        h.GetAttr("FontSize", read.FontSize);
        h.GetAttr("TextFontFace", read.TextFontFace);
        h.GetAttr("DigitFontFace", read.DigitFontFace);
        h.GetAttr("SymbolCount", read.SymbolCount);
        h.GetAttr("SubChart1", read.SubChart1);
        h.GetAttr("SubChart2", read.SubChart2);
        h.GetAttr("WatchListID", read.WatchListID);
        h.GetAttr("BaseSymbolIndex", read.BaseSymbolIndex);
        h.GetOptionalAttr("Extra", read.Extra, "");
    } catch (const _com_error&) {
        return FALSE;
    }
    int size = 0;
    CString face, digit;
    SystemFonts(size, face, digit);
    if (read.FontSize == 0)
        read.FontSize = size;
    // The two faces are replaced as a pair even if only one of them is missing.
    if (read.TextFontFace.IsEmpty() || read.DigitFontFace.IsEmpty()) {
        read.TextFontFace = face;
        read.DigitFontFace = digit;
    }
    *this = read;
    return TRUE;
}

// Extra is not set here; LoadSettings starts from a fresh object before it calls this.
void CSplitPageSettings::SetDefaults()
{
    SymbolCount = 3;
    SubChart1 = 3;
    SubChart2 = 1;
    SystemFonts(FontSize, TextFontFace, DigitFontFace);
    CListID list;
    if (g_pStockMgr)
        g_pStockMgr->GetValidListID(g_pStockMgr->GetSymbolListMgr(), &list, TRUE);
    WatchListID = list.IsEmpty() ? CString() : CListIDUtil(list).ToString();
    BaseSymbolIndex = 0;
}

// ------------------------------------------------------------------ tables

const int CSplitPageView::kSubChartKinds[kSubChartCount] = {1, 2, 3, 30, 37, 4, 5, 21, 31};
// Must keep the order of kSubChartKinds. Each command is the kind plus 7515: kind 30 gives 7545.
// The update handler and MarkMenu rely on that sum.
const UINT CSplitPageView::kSubChartCommands[kSubChartCount] = {7516, 7517, 7518, 7545, 7552,
                                                                 7519, 7520, 7536, 7546};

int CSplitPageView::SubChartPosition(int kind)
{
    for (int i = 0; i < kSubChartCount; ++i)
        if (kSubChartKinds[i] == kind)
            return i;
    return -1;
}

// Stepping back adds the length less one, so the sum never goes below zero before the remainder is
// taken. With nine kinds, going back from kind 1 at position 0 gives position 8, kind 31. An
// unknown kind gives 0, on which CycleSubChart does nothing.
int CSplitPageView::NextSubChart(int kind, BOOL forward)
{
    const int pos = SubChartPosition(kind);
    if (pos < 0)
        return 0;
    return kSubChartKinds[(pos + (forward ? 1 : kSubChartCount - 1)) % kSubChartCount];
}

// Gives 0 for an id outside the range, which SetSymbolCount ignores.
int CSplitPageView::CountOfCommand(UINT id)
{
    return id >= kCmdCountFirst && id <= kCmdCountLast ? kTemplateCounts[id - kCmdCountFirst] : 0;
}

UINT CSplitPageView::CommandOfCount(int n)
{
    for (UINT i = 0; i < 5; ++i)
        if (kTemplateCounts[i] == n)
            return kCmdCountFirst + i;
    return 0;
}

// Goes through the command id to find the position. A count without a command gives an empty name
// and BuildLayout then fails.
CString CSplitPageView::TemplateOfCount(int n)
{
    const UINT id = CommandOfCount(n);
    return id ? CString(kTemplates[id - kCmdCountFirst]) : CString();
}

// Moves the first shown index by one group and wraps at both ends. With 10 symbols and a step of
// 4, forward runs 0, 4, 8, 0, and back from 0 gives 4 * 2 = 8.
int CSplitPageView::StepBase(int base, int count, int step, BOOL forward)
{
    if (count <= 0 || step <= 0)
        return base;
    if (forward) {
        base += step;
        return base >= count ? 0 : base;
    }
    base -= step;
    if (base < 0) {
        base = step * (count / step);
        // When the groups fit exactly, the product is the count itself and lies past the end. With
        // 8 symbols and a step of 4 it gives 8, and the last group starts at 4.
        if (count % step == 0)
            base -= step;
    }
    return base;
}

// In the special layout areas 3 and 4 take no symbol from the list and give -1, as does an area
// out of range. The last three areas run backwards: area 6 has slot 6 and area 8 has slot 4.
int CSplitPageView::SlotOfArea(int area, BOOL special)
{
    if (!special)
        return area;
    static const int slots[kSpecialCount] = {0, 1, 2, -1, -1, 3, 6, 5, 4};
    return area >= 0 && area < kSpecialCount ? slots[area] : -1;
}

// Slots beyond the first group repeat its symbols. With n = 3 and base 6, slot 1 and slot 4 both
// give index 7. The special layout has 9 - 2 = 7 symbols, so its slots 0 to 6 are never folded
// back.
int CSplitPageView::ListIndexOfSlot(int slot, int n, int base, BOOL special)
{
    const int groups = special ? n - 2 : n;
    return slot < groups ? base + slot : base + slot - groups;
}

// ------------------------------------------------------------------ the view

IMPLEMENT_DYNCREATE(CSplitPageView, CPageViewWnd)

BEGIN_MESSAGE_MAP(CSplitPageView, CPageViewWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CONTEXTMENU()
    ON_UPDATE_COMMAND_UI_RANGE(kCmdSubChartFirst, kCmdSubChartLast, OnUpdateSubChart)
    ON_UPDATE_COMMAND_UI_RANGE(kCmdCountFirst, kCmdCountLast, OnUpdateSymbolCount)
    ON_UPDATE_COMMAND_UI(kCmdPageLinkAreas, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(kCmdPageCopyArea, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(kCmdTickSettings, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(kCmdPrevGroup, OnUpdateGroupStep)
    ON_UPDATE_COMMAND_UI(kCmdNextGroup, OnUpdateGroupStep)
END_MESSAGE_MAP()

CSplitPageView::CSplitPageView() : m_pLock(new CCriticalSection) {}

CSplitPageView::~CSplitPageView()
{
    if (m_pList)
        m_pList->Release();
    delete m_pLock;
}

int CSplitPageView::AreaCount() const
{
    const CPageRecord* page = GetPageRecord();
    return page ? page->GetAreaCount() : 0;
}

// Settings come first, then the list they name, then the layout, which reads both. A page with
// stored settings keeps the areas of its record; only a new page gets them from the template.
// Returning -1 makes the window creation fail.
int CSplitPageView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CPageViewWnd::OnCreate(lpcs) == -1)
        return -1;
    if (CPageSplitWnd* split = GetCurrentSplit())
        split->SetBuilt(FALSE);
    if (g_pStockMgr)
        g_pStockMgr->AddNotifyWnd(m_hWnd);
    if (!LoadSettings())
        return -1;
    RebuildList();
    if (m_bNewPage) {
        SaveSettings();
        if (!BuildLayout(TRUE))
            return -1;
    }
    m_bNewPage = FALSE;
    if (m_settings.IsSpecial())
        if (auto* main = dynamic_cast<CMainFrame*>(GetMainFrame()))
            if (CTradePaneSwitchWnd* sw = main->GetTradePaneSwitch())
                sw->ToggleTradePane(1);
    return 0;
}

void CSplitPageView::OnDestroy()
{
    // Has to happen while m_hWnd is still valid, as the window is registered by its handle.
    if (g_pStockMgr)
        g_pStockMgr->RemoveNotifyWnd(m_hWnd);
    CPageViewWnd::OnDestroy();
}

void CSplitPageView::OnInitialUpdate()
{
    // The base class goes first; the symbols are then sent to the pane windows that exist.
    CPageViewWnd::OnInitialUpdate();
    AssignSymbols();
}

BOOL CSplitPageView::LoadSettings()
{
    CPageRecord* page = GetPageRecord();
    if (!page)
        return FALSE;
    const CString text = page->GetSplitData();
    // A record without split data marks a new page. OnCreate uses the flag to decide on building
    // the layout and then clears it.
    m_bNewPage = text.IsEmpty();
    if (m_bNewPage) {
        m_settings = CSplitPageSettings();
        m_settings.SetDefaults();
        return TRUE;
    }
    if (!m_settings.FromText(text)) {
        Log().Write(8, "CSplitPageView::LoadSettings(): settings text not readable");
        return FALSE;
    }
    // The special variant works only with nine areas, so a different count in the stored text is
    // overridden.
    if (m_settings.IsSpecial())
        m_settings.SymbolCount = kSpecialCount;
    return TRUE;
}

BOOL CSplitPageView::SaveSettings()
{
    CPageRecord* page = GetPageRecord();
    if (!page)
        return FALSE;
    const CString text = m_settings.ToText();
    if (text.IsEmpty())
        return FALSE;
    page->SetSplitData(text);
    // The document is told of the change only after the record holds the new text.
    if (IPageDocument* doc = GetDocument())
        doc->SetPageModified(2, FALSE, FALSE);
    return TRUE;
}

// Replaces m_pList by a list for the stored id. The manager may put another id in place of one
// that is not valid; the new id is then saved so that record and view name the same list. Without
// a manager, or if the list cannot be made, m_pList stays null, and the callers treat that as an
// empty list.
void CSplitPageView::RebuildList()
{
    if (m_pList) {
        m_pList->Release();
        m_pList = nullptr;
    }
    if (!g_pStockMgr)
        return;
    CListID id = ParseListID(m_settings.WatchListID);
    g_pStockMgr->GetValidListID(g_pStockMgr->GetSymbolListMgr(), &id, TRUE);
    const CString text = id.IsEmpty() ? CString() : CListIDUtil(id).ToString();
    if (text != m_settings.WatchListID) {
        m_settings.WatchListID = text;
        SaveSettings();
    }
    CStockList* list = nullptr;
    if (g_pStockMgr->CreateStockList(&id, &list, TRUE))
        m_pList = list;
}

// Fills the page record from the template of the current count. The template is read completely
// before the old areas are cleared, so a failure leaves the record as it was. withSymbols is set
// for a new page, whose symbols go straight into the mode data; Rebuild passes FALSE and sends
// them to the panes later.
BOOL CSplitPageView::BuildLayout(BOOL withSymbols)
{
    CPageRecord* page = GetPageRecord();
    const CString name = TemplateOfCount(m_settings.SymbolCount);
    std::string bytes;
    if (!page || name.IsEmpty() || !qvRcLoadSysFile(name, bytes))
        return FALSE;
    CXmlDoc doc;
    if (!doc.LoadBytes(bytes))
        return FALSE;
    IAttrSetPtr root(CXmlAttrSet::Create(doc.GetRoot(), FALSE), false);
    CPageSetRecord tmpl;
    if (!root || !tmpl.Load(root, TRUE, FALSE) || !tmpl.GetPage(0))
        return FALSE;
    const CPageRecord& layout = *tmpl.GetPage(0);
    const BOOL special = m_settings.IsSpecial();
    const int n = m_settings.SymbolCount;
    // Read before the areas are cleared. The same area stays active if the new layout has one with
    // that number, otherwise area 0.
    const int active = page->GetActiveArea();
    page->ClearAreas();
    page->SetSize(layout.GetSize());
    const int count = layout.GetAreaCount();
    page->SetActiveArea(active < count ? active : 0);
    CListID list = ParseListID(m_settings.WatchListID);
    for (int i = 0; i < count; ++i) {
        const CPaneRecord* from = layout.GetActivePaneRecord(i);
        auto* pane = new CPaneRecord;
        if (from) {
            pane->SetRect(from->GetRect());
            pane->SetSyncID(from->GetSyncID());
        }
        // In the special layout area 4 holds the quick report; the other areas are tick panes.
        const int mode = special && i == 4 ? kQuickReportMode : kTickMode;
        CModeData* data = pane->CreateModeData(mode);
        if (data)
            pane->SetModeNo(mode);
        if (auto* report = dynamic_cast<CQuickReportModeData*>(data)) {
            report->SetUseUserFont(1);
            report->SetLayout(8);
            report->SetMiniTradeDealType(0);
            report->SetMiniSyncType(0);
        } else if (auto* tick = dynamic_cast<CTickModeData*>(data)) {
            tick->SetUseUserFont(1);
            tick->SetLayout(1);
            tick->SetListID(list);
            tick->SetFontSize(m_settings.FontSize);
            tick->SetTextFontFace(m_settings.TextFontFace);
            tick->SetDigitFontFace(m_settings.DigitFontFace);
            tick->SetShowTab(0);
            // Only the first n areas show a title; those below repeat their symbols.
            tick->SetShowTitle(i < n ? 1 : 0);
            if (special)
                tick->SetSubchart(i == 3 ? kSpecialTickKind : 1);
            else
                tick->SetSubchart(i < n ? m_settings.SubChart1 : m_settings.SubChart2);
            // Areas 3 and 4 of the special layout have slot -1 and must not reach the index
            // calculation.
            if (withSymbols && !(special && (i == 3 || i == 4))) {
                const int slot = SlotOfArea(i, special);
                const int index = ListIndexOfSlot(slot, n, m_settings.BaseSymbolIndex, special);
                CString symbol;
                if (m_pList && index < m_pList->GetCount())
                    m_pList->GetSymbolIdString(index, symbol, FALSE);
                // Past the end of the list the pane gets the blank symbol and loses its title.
                if (symbol.IsEmpty()) {
                    symbol = kBlank;
                    tick->SetShowTitle(0);
                }
                tick->SetSymbol(symbol, TRUE, FALSE);
            }
        }
        page->InsertArea(i, pane);
    }
    return TRUE;
}

CPaneWnd* CSplitPageView::PaneOfArea(int area) const
{
    CPaneFrame* frame = GetFrame(area);
    return frame ? frame->GetActivePaneWnd() : nullptr;
}

// Gives null for an area without a pane and for a pane in another mode, such as the quick report,
// so the callers check the result.
CTickModeData* CSplitPageView::TickDataOfArea(int area) const
{
    CPaneWnd* pane = PaneOfArea(area);
    return pane ? dynamic_cast<CTickModeData*>(pane->GetCurrentModeData()) : nullptr;
}

void CSplitPageView::SendSymbolToArea(int area, const CString& symbol)
{
    if (CPaneWnd* pane = PaneOfArea(area)) {
        // The message carries a pointer into the string. SendMessage returns only after it has
        // been handled, so the text is still there while the pane reads it.
        pane->SendMessage(kMsgPageSymbol, reinterpret_cast<WPARAM>(symbol.GetString()), 0);
        pane->Invalidate(FALSE);
    }
}

// Sends each tick pane its symbol for the current base index, also used after paging or a list
// change. Only existing panes are touched; the layout stays.
void CSplitPageView::AssignSymbols()
{
    const BOOL special = m_settings.IsSpecial();
    const int n = m_settings.SymbolCount;
    CListID list = ParseListID(m_settings.WatchListID);
    const int areas = GetFrameCount();
    for (int a = 0; a < areas; ++a) {
        CTickModeData* tick = TickDataOfArea(a);
        if (!tick)
            continue;
        // The title is switched on again here because an earlier group may have left the area
        // blank and without one.
        tick->SetShowTitle(a < n ? 1 : 0);
        tick->SetListID(list);
        const int slot = SlotOfArea(a, special);
        // Such an area has its title and list set but keeps its own symbol.
        if (slot < 0)
            continue;
        const int index = ListIndexOfSlot(slot, n, m_settings.BaseSymbolIndex, special);
        CString symbol;
        if (m_pList && index >= 0 && index < m_pList->GetCount())
            m_pList->GetSymbolIdString(index, symbol, FALSE);
        if (symbol.IsEmpty()) {
            symbol = kBlank;
            tick->SetShowTitle(0);
        }
        SendSymbolToArea(a, symbol);
    }
}

// The list is made afresh first, so the wrap in StepBase uses the present number of symbols. The
// special layout moves by 9 - 2 = 7 symbols, the others by the full count. An empty list changes
// nothing.
void CSplitPageView::StepGroup(BOOL forward)
{
    RebuildList();
    const int count = m_pList ? m_pList->GetCount() : 0;
    const int step = m_settings.IsSpecial() ? m_settings.SymbolCount - 2 : m_settings.SymbolCount;
    if (count == 0 || step <= 0)
        return;
    m_settings.BaseSymbolIndex = StepBase(m_settings.BaseSymbolIndex, count, step, forward);
    SaveSettings();
    AssignSymbols();
}

// The active area decides which kind moves on. With n = 2 and four areas, area 3 lies in the lower
// part and steps SubChart2, while area 1 steps SubChart1. If there are no more areas than symbols,
// there is only the upper part.
void CSplitPageView::CycleSubChart(BOOL forward)
{
    const int n = m_settings.SymbolCount;
    const CPageRecord* page = GetPageRecord();
    const int active = page ? page->GetActiveArea() : 0;
    const BOOL lower = n != 0 && n < AreaCount() && active >= n;
    const int kind = lower ? m_settings.SubChart2 : m_settings.SubChart1;
    const int next = NextSubChart(kind, forward);
    if (next == 0)
        return;
    // NextSubChart returned a kind from the table, so its position is valid as an index here.
    SetSubChart(kSubChartCommands[SubChartPosition(next)]);
}

// Sends the command to the whole part that holds the active area: with n = 3, areas 0 to 2 or
// areas 3 to 5.
void CSplitPageView::SetSubChart(UINT command)
{
    const int n = m_settings.SymbolCount;
    const CPageRecord* page = GetPageRecord();
    const int active = page ? page->GetActiveArea() : 0;
    const BOOL lower = !(active < n || n >= AreaCount());
    const int first = lower ? n : 0;
    for (int i = first; i < first + n; ++i)
        if (CPaneWnd* pane = PaneOfArea(i)) {
            pane->SendMessage(WM_COMMAND, command, 0);
            pane->Invalidate(FALSE);
        }
    // The kind is read back from the first pane of the part instead of being worked out from the
    // command, so the settings hold what the pane really shows.
    if (CTickModeData* tick = TickDataOfArea(first)) {
        (lower ? m_settings.SubChart2 : m_settings.SubChart1) = tick->GetSubchart();
        SaveSettings();
    }
}

// Each pane changes its own size. The size stored is the one the active area has afterwards; if
// that is no tick pane, nothing is saved.
void CSplitPageView::ApplyFontCommand(UINT id)
{
    const int areas = GetFrameCount();
    for (int a = 0; a < areas; ++a)
        if (CPaneWnd* pane = PaneOfArea(a))
            pane->SendMessage(WM_COMMAND, id, 0);
    const CPageRecord* page = GetPageRecord();
    if (CTickModeData* tick = TickDataOfArea(page ? page->GetActiveArea() : 0)) {
        m_settings.FontSize = tick->GetFontSize();
        SaveSettings();
    }
}

void CSplitPageView::ApplyDefaultFontsToSettings()
{
    ApplyDefaultFonts();
    // As with the font size, the active area's tick pane supplies the values to store, here with
    // both faces.
    const CPageRecord* page = GetPageRecord();
    if (CTickModeData* tick = TickDataOfArea(page ? page->GetActiveArea() : 0)) {
        m_settings.FontSize = tick->GetFontSize();
        m_settings.TextFontFace = tick->GetTextFontFace();
        m_settings.DigitFontFace = tick->GetDigitFontFace();
        SaveSettings();
    }
}

// Makes the page anew after a change of count or settings. The old area windows go first, then the
// record gets its new areas, then the windows are built from it, and only then are symbols sent.
// In another order the panes would be built from old areas or the symbols would find no windows.
void CSplitPageView::Rebuild()
{
    CPageSplitWnd* split = GetCurrentSplit();
    if (split)
        split->DestroyAreaWindows();
    // The old index belonged to another list or group size, so the page starts at the first
    // symbol.
    m_settings.BaseSymbolIndex = 0;
    if (CPageRecord* page = GetPageRecord())
        page->SetActiveArea(0);
    SaveSettings();
    RebuildList();
    if (!BuildLayout(FALSE))
        Log().Write(8, "CSplitPageView::Rebuild(): template of %d symbols not read", m_settings.SymbolCount);
    if (split) {
        // Marks the split as not built before BuildTab is asked to build it from the changed
        // record.
        split->SetBuilt(FALSE);
        BuildTab(GetCurrentTab());
    }
    AssignSymbols();
    // The linked panes of the special layout start with the first symbol of the list, or with the
    // blank one if the list is empty.
    if (m_settings.IsSpecial()) {
        CString first = kBlank;
        if (m_pList && m_pList->GetCount() > 0)
            m_pList->GetSymbolIdString(0, first, FALSE);
        if (split)
            SyncLinkedPanes(split, GetCurrentTab(), nullptr, 0, first);
    }
    OnSplitAction(0);
    SetFocus();
}

// Zero is what CountOfCommand gives for an unknown id. The count already shown needs no rebuild,
// and the special layout cannot change its count.
void CSplitPageView::SetSymbolCount(int n)
{
    if (n == 0 || n == m_settings.SymbolCount || m_settings.IsSpecial())
        return;
    m_settings.SymbolCount = n;
    Rebuild();
}

void CSplitPageView::ApplySettings(const CSplitPageSettings& settings)
{
    m_settings = settings;
    if (m_settings.IsSpecial())
        m_settings.SymbolCount = kSpecialCount;
    Rebuild();
}

void CSplitPageView::EditSettings()
{
    CSingleDBChecker checker;
    if (!checker.Check(this))
        return;
    // The sheet edits a copy, so leaving it without OK changes nothing in the view.
    CSplitPageSheet sheet(this, m_settings, m_settings.IsSpecial());
    if (qvDoModal(&sheet) != IDOK)
        return;
    ApplySettings(sheet.GetSettings());
}

// ------------------------------------------------------------------ commands

BOOL CSplitPageView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nCode == CN_COMMAND) {
        const bool handles = nID == kCmdFontLarger || nID == kCmdFontSmaller || nID == kCmdFontDefault ||
                             nID == kCmdSettings || nID == kCmdPageRestoreSystem || nID == kCmdPageDefaultFonts ||
                             nID == kCmdPrevGroup || nID == kCmdNextGroup;
        if (handles) {
            // With pHandlerInfo set, MFC only asks whether a handler exists. The answer must be
            // TRUE without running the command.
            if (pHandlerInfo)
                return TRUE;
            switch (nID) {
            case kCmdFontLarger:
            case kCmdFontSmaller:
            case kCmdFontDefault: ApplyFontCommand(nID); break;
            case kCmdSettings: EditSettings(); break;
            case kCmdPageRestoreSystem: RestoreSystemPage(); break;
            case kCmdPageDefaultFonts: ApplyDefaultFontsToSettings(); break;
            case kCmdPrevGroup: StepGroup(FALSE); break;
            case kCmdNextGroup: StepGroup(TRUE); break;
            default: break;
            }
            return TRUE;
        }
    }
    // The update handlers of this view come before the active pane's.
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) &&
        ((nID >= kCmdSubChartFirst && nID <= kCmdSubChartLast) || (nID >= kCmdCountFirst && nID <= kCmdCountLast) ||
         nID == kCmdPageLinkAreas || nID == kCmdPageCopyArea || nID == kCmdTickSettings || nID == kCmdPrevGroup ||
         nID == kCmdNextGroup))
        if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    return CPageViewWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CSplitPageView::OnUpdateSubChart(CCmdUI* pCmdUI)
{
    const CPageRecord* page = GetPageRecord();
    const CTickModeData* tick = TickDataOfArea(page ? page->GetActiveArea() : 0);
    pCmdUI->Enable(TRUE);
    // The command of a kind is 7515 plus the kind, so kind 3 checks 7518. Without a tick pane in
    // the active area nothing is checked.
    pCmdUI->SetCheck(tick && static_cast<UINT>(tick->GetSubchart()) + 7515 == pCmdUI->m_nID ? 1 : 0);
}

void CSplitPageView::OnUpdateSymbolCount(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_settings.IsSpecial());
    pCmdUI->SetCheck(CountOfCommand(pCmdUI->m_nID) == m_settings.SymbolCount ? 1 : 0);
}

void CSplitPageView::OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

void CSplitPageView::OnUpdateGroupStep(CCmdUI* pCmdUI) { pCmdUI->Enable(m_pList && m_pList->GetCount() > 0); }

// Takes the paging and sub-chart keys before the focused pane gets them. Page Down and Page Up
// move by groups, Space and Backspace step the sub-chart. The special layout swallows Space and
// Backspace without any change.
BOOL CSplitPageView::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        switch (pMsg->wParam) {
        case VK_NEXT: StepGroup(TRUE); return TRUE;
        case VK_PRIOR: StepGroup(FALSE); return TRUE;
        case VK_SPACE:
            if (!m_settings.IsSpecial())
                CycleSubChart(TRUE);
            return TRUE;
        case VK_BACK:
            if (!m_settings.IsSpecial())
                CycleSubChart(FALSE);
            return TRUE;
        default: break;
        }
    }
    // A right click on a pane opens this view's menu: it holds the pane's
    // font commands with the view's own.
    if (pMsg->message == WM_RBUTTONUP && pMsg->hwnd != m_hWnd && ::IsChild(m_hWnd, pMsg->hwnd)) {
        // The message holds signed positions relative to the clicked window. The casts keep
        // negative values, and OnContextMenu expects screen positions.
        CPoint pt(static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam)));
        ::ClientToScreen(pMsg->hwnd, &pt);
        OnContextMenu(CWnd::FromHandle(pMsg->hwnd), pt);
        return TRUE;
    }
    return CPageViewWnd::PreTranslateMessage(pMsg);
}

BOOL CSplitPageView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == kMsgPageSymbolList) {
        const auto* id = reinterpret_cast<const CListID*>(wParam);
        if (id) {
            // The base index belongs to the old list, so it goes back to 0 with the new one.
            // Saving comes before RebuildList, which may correct the id and save again.
            m_settings.WatchListID = CListIDUtil(*id).ToString();
            m_settings.BaseSymbolIndex = 0;
            SaveSettings();
            RebuildList();
            AssignSymbols();
        }
        if (pResult)
            *pResult = 1;
        return TRUE;
    }
    if (message == kMsgPageSymbol) {
        const char* text = reinterpret_cast<const char*>(wParam);
        const CString symbol = text ? text : "";
        const CPageRecord* page = GetPageRecord();
        const int active = page ? page->GetActiveArea() : 0;
        const int n = m_settings.SymbolCount;
        // The area may have been left blank without a title, so the title is switched on before
        // the symbol arrives.
        if (active < n)
            if (CTickModeData* tick = TickDataOfArea(active))
                tick->SetShowTitle(1);
        SendSymbolToArea(active, symbol);
        if (m_settings.IsSpecial())
            if (CPageSplitWnd* split = GetCurrentSplit())
                SyncLinkedPanes(split, GetCurrentTab(), GetFrame(active), 0, symbol);
        if (n > 0 && n < AreaCount()) {
            // The area above or below shows the same symbol and has to follow. With n = 3, area 1
            // has partner 4 and area 4 has partner 1.
            const int partner = active < n ? active + n : active - n;
            if (partner >= 0 && partner < GetFrameCount()) {
                if (partner < n)
                    if (CTickModeData* tick = TickDataOfArea(partner))
                        tick->SetShowTitle(1);
                SendSymbolToArea(partner, symbol);
            }
        }
        if (pResult)
            *pResult = 1;
        return TRUE;
    }
    if (message == kMsgQuoteNotify) {
        const CListID id = ParseListID(m_settings.WatchListID);
        // Only a list of type 3 is refreshed by this notice, and only if the list says the notice
        // concerns it. The base index is kept, so the view stays at its group.
        if (id.GetType() == 3 && m_pList &&
            m_pList->MatchNotify(static_cast<int>(wParam), lParam) != 0) {
            RebuildList();
            AssignSymbols();
        }
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CPageViewWnd::OnWndMsg(message, wParam, lParam, pResult);
}

void CSplitPageView::OnContextMenu(CWnd*, CPoint point)
{
    // The area under the pointer becomes active first, because the check marks and most menu
    // commands go by the active area. The point is converted anew for each window, as each has its
    // own origin.
    if (!IsPageLocked()) {
        CPoint client = point;
        ScreenToClient(&client);
        if (CWnd* under = ChildWindowFromPoint(client))
            if (CPageSplitWnd* split = GetCurrentSplit(); split && under == split) {
                CPoint inSplit = point;
                split->ScreenToClient(&inSplit);
                if (CWnd* area = split->ChildWindowFromPoint(inSplit))
                    ActivateFrameWindow(area);
            }
    }
    // A right click on a tick pane's symbol text opens the symbol's menu.
    if (auto* tick = dynamic_cast<CTickPaneWnd*>(GetActivePane()); tick && tick->ShowTitleSymbolMenu(point.x, point.y))
        return;
    const BOOL special = m_settings.IsSpecial();
    CMenu menu;
    if (!menu.LoadMenu(special ? kMenuSplitPageSpecial : kMenuSplitPage))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    IAppServices* app = GetAppServices();
    if (app && app->GetEditSystemPage())
        popup->AppendMenu(MF_STRING, kCmdEditSystemPage, CStrUtil::LoadResourceString(kStrEditSystemPage));
    MarkMenu(popup);
    // The menu runs its own message loop, during which this view can be destroyed. The handle is
    // kept aside so that the choice is run only if the window still exists.
    const HWND self = m_hWnd;
    const UINT id = CXTPCommandBars::TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, point.x,
                                                    point.y, this);
    menu.DestroyMenu();
    if (id != 0 && ::IsWindow(self))
        RunMenuChoice(id);
}

// Calls itself for each submenu, so items at any depth get their state.
void CSplitPageView::MarkMenu(CMenu* menu)
{
    // Check marks and disabled items as the update handlers give them.
    const CPageRecord* page = GetPageRecord();
    const CTickModeData* tick = TickDataOfArea(page ? page->GetActiveArea() : 0);
    const BOOL hasSymbols = m_pList && m_pList->GetCount() > 0;
    for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
        if (CMenu* sub = menu->GetSubMenu(i)) {
            MarkMenu(sub);
            continue;
        }
        const UINT id = menu->GetMenuItemID(i);
        if (id >= kCmdSubChartFirst && id <= kCmdSubChartLast)
            menu->CheckMenuItem(id, MF_BYCOMMAND | (tick && static_cast<UINT>(tick->GetSubchart()) + 7515 == id
                                                        ? MF_CHECKED : MF_UNCHECKED));
        else if (id >= kCmdCountFirst && id <= kCmdCountLast)
            menu->CheckMenuItem(id, MF_BYCOMMAND | (CountOfCommand(id) == m_settings.SymbolCount ? MF_CHECKED
                                                                                                 : MF_UNCHECKED));
        else if (id == kCmdPrevGroup || id == kCmdNextGroup)
            menu->EnableMenuItem(id, MF_BYCOMMAND | (hasSymbols ? MF_ENABLED : MF_GRAYED));
    }
}

// The menu returns the chosen id instead of sending it, so it is run here. Restoring the page and
// the default fonts have menu ids of their own, kCmdRestoreMenu and kCmdDefaultFontsMenu, while
// OnCmdMsg reaches the same methods through kCmdPageRestoreSystem and kCmdPageDefaultFonts.
void CSplitPageView::RunMenuChoice(UINT id)
{
    if (id == kCmdFontLarger || id == kCmdFontSmaller || id == kCmdFontDefault) {
        ApplyFontCommand(id);
    } else if (id == kCmdPageCopyArea || id == kCmdPagePasteArea || id == kCmdPagePasteAreaAs) {
        // Area copy and paste have no method here; they go to the window as an ordinary command.
        SendMessage(WM_COMMAND, id, 0);
    } else if (id == kCmdSettings) {
        EditSettings();
    } else if (id == kCmdRestoreMenu) {
        RestoreSystemPage();
    } else if (id == kCmdDefaultFontsMenu) {
        ApplyDefaultFontsToSettings();
    } else if (id >= kCmdSubChartFirst && id <= kCmdSubChartLast) {
        SetSubChart(id);
    } else if (id >= kCmdCountFirst && id <= kCmdCountLast) {
        SetSymbolCount(CountOfCommand(id));
    } else if (id == kCmdPrevGroup || id == kCmdNextGroup) {
        // One comparison gives the direction: the next command steps forward, the previous one
        // back.
        StepGroup(id == kCmdNextGroup);
    } else if (id == kCmdEditSystemPage) {
        PostMainFrameCommand(static_cast<int>(id));
    }
}

// The K-line chart pane: creation, the chart window, the layout and the
// chart window's view of the settings record. The symbol, the
// notifications and the settings changes are in kchartpanewnd_symbol.cpp.
#include "panes/kchart/kchartpanewnd.h"

#include "common/base/appwnd.h"
#include "common/base/appservices.h"
#include "chart/chartcommand.h"
#include "chart/intervalpage.h"
#include "chart/kchartengine.h"
#include "chart/kchartmodedata.h"
#include "chart/duelchartwnd.h"
#include "chart/oxchartwnd.h"
#include "chart/tachartwnd.h"
#include "chart/tlbchartwnd.h"
#include "chart/toolmgr.h"
#include "common/paint/colorset.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "dizi/flatscrollbar.h"
#include "dizi/qviconbutton.h"
#include "dizi/qvtooltip.h"
#include "pages/modes/modedata.h"
#include "pages/view/frametools.h"
#include "pages/view/paneframe.h"
#include "pages/view/pageviewwnd.h"
#include "pages/records/pagerecord.h"
#include "panes/kchart/inspwnd.h"
#include "common/base/sysparam.h"
#include "qvlog/qvlog.h"
#include "qvstock/qvstock.h"

#include <algorithm>

// Hosts one chart window in a pane and lays out two scroll bars, a strip of buttons and an inspect
// panel around it. InitialUpdate settles the symbol, copies the settings record into m_view with
// FillViewSettings, creates the chart window and lays it out; handlers that test IsReady do
// nothing before that. The chart works on m_view through GetChartViewSettings, and
// OnChartSettingsWritten carries its changes back to the record under the frequency the view was
// filled for. Horizontal scrolling, zoom and relayout end with UpdateInspectPanel, so that the
// panel keeps up with the bars on view.
IMPLEMENT_DYNCREATE(CKChartPaneWnd, CPaneWnd)

BEGIN_MESSAGE_MAP(CKChartPaneWnd, CPaneWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_MESSAGE(0x603, OnToolChangedMessage)
    ON_MESSAGE(0x60E, OnCloseDetailMessage)
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(WM_SESSION_NOTIFY, OnSessionNotify)
    ON_MESSAGE(kMsgPaneSymbol, OnSymbolMessage)
    ON_MESSAGE(0x608, OnForceSymbolMessage)
    ON_MESSAGE(kMsgPaneSymbolList, OnListMessage)
    ON_MESSAGE(kMsgPaneReloadQuote, OnReloadHistory)
    ON_MESSAGE(kMsgPaneColorsChanged, OnColorChange)
    ON_MESSAGE(kMsgPaneRelayout, OnRelayout)
    ON_COMMAND_RANGE(8552, 8554, OnZoom)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
    ON_WM_CANCELMODE()
    ON_WM_KILLFOCUS()
    ON_WM_CONTEXTMENU()
    ON_COMMAND(8563, OnMenuButton)
    ON_COMMAND(8558, OnFreqMenuButton)
    ON_COMMAND_RANGE(8582, 8603, OnFreqCommand)
    ON_UPDATE_COMMAND_UI_RANGE(8582, 8603, OnUpdateFreqCommand)
    ON_COMMAND_RANGE(8605, 8611, OnChartTypeCommand)
    ON_UPDATE_COMMAND_UI_RANGE(8605, 8611, OnUpdateChartTypeCommand)
    ON_COMMAND_RANGE(6204, 6205, OnSymbolStep)
    ON_UPDATE_COMMAND_UI_RANGE(6204, 6205, OnUpdateSymbolStep)
    ON_COMMAND(7502, OnToggleTitle)
    ON_UPDATE_COMMAND_UI(7502, OnUpdateToggleTitle)
    ON_COMMAND_RANGE(8651, 8867, OnIndicatorCommand)
    ON_COMMAND_RANGE(8620, 8636, OnOverlayCommand)
    ON_UPDATE_COMMAND_UI_RANGE(8620, 8636, OnUpdateOverlayCommand)
    ON_WM_TIMER()
    ON_COMMAND(8989, OnToggleHighLow)
    ON_COMMAND_RANGE(6115, 6115, OnSettingsCommand)
    ON_COMMAND_RANGE(8555, 8555, OnSettingsCommand)
    ON_UPDATE_COMMAND_UI(8989, OnUpdateToggleHighLow)
    ON_COMMAND(8997, OnToggleNewsArea)
    ON_UPDATE_COMMAND_UI(8997, OnUpdateToggleNewsArea)
    ON_COMMAND_RANGE(25600, 25699, OnStyleCommand)
    ON_COMMAND(8991, OnEditSubChart)
    ON_UPDATE_COMMAND_UI(8991, OnUpdateEditSubChart)
    ON_COMMAND(8992, OnEditSubChartAlt)
    ON_UPDATE_COMMAND_UI(8992, OnUpdateEditSubChartAlt)
    ON_COMMAND(8993, OnAddSubChart)
    ON_UPDATE_COMMAND_UI(8993, OnUpdateSubChartCommand)
    ON_COMMAND(8994, OnRemoveSubChart)
    ON_UPDATE_COMMAND_UI(8994, OnUpdateSubChartCommand)
    ON_COMMAND(8990, OnInspectorCommand)
    ON_COMMAND(8641, OnCompareSymbolCommand)
    ON_UPDATE_COMMAND_UI(8990, OnUpdateInspectorCommand)
    ON_COMMAND_RANGE(kCmdFrameToolFirst, kCmdFrameToolLast, OnDrawingToolCommand)
    ON_UPDATE_COMMAND_UI_RANGE(kCmdFrameToolFirst, kCmdFrameToolLast, OnUpdateDrawingToolCommand)
    ON_COMMAND(8559, OnExportCommand)
    ON_COMMAND(8560, OnSelectStyleCommand)
    ON_COMMAND(8561, OnSaveStyleCommand)
    ON_COMMAND(8562, OnManageStylesCommand)
    ON_WM_KEYDOWN()
    ON_WM_SYSKEYDOWN()
    ON_WM_KEYUP()
    ON_WM_CHAR()
    ON_COMMAND_RANGE(6105, 6107, OnFontCommand)
    ON_COMMAND(8995, OnSymbolSearch)
    ON_UPDATE_COMMAND_UI(8995, OnUpdateSymbolSearch)
    ON_COMMAND(6118, OnAddToListCommand)
    ON_COMMAND(6123, OnAddToListCommand)
    ON_COMMAND_RANGE(9242, 9252, OnAreaLayoutCommand)
    ON_UPDATE_COMMAND_UI_RANGE(9242, 9252, OnUpdateAreaLayoutCommand)
    ON_COMMAND(6121, OnRestorePageCommand)
END_MESSAGE_MAP()

namespace {

// The name of the pane's subscription pool.
constexpr char kPanePoolName[] = "KChartPane";

// The log object is made on the first call, so it does not depend on the order in which static
// objects are constructed.
CQVLog& PaneLog() {
    static CQVLog log("KChartPaneWnd");
    return log;
}

constexpr DWORD kChartStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
// Pixel heights of the chart's small texts.
constexpr int kMinChartText = 9;
constexpr int kMaxChartText = 13;

// Gives the colour set's style for the scroll bars, or 1 when the window has no colour set.
// OnCreate, InitialUpdate and OnColorChange all ask here, so the bars keep one rule for their
// looks.
int SchemeStyle(CWnd* wnd) {
    CColorSet* scheme = GetColorSetOfWnd(wnd);
    return scheme ? scheme->GetStyle() : 1;
}

// The bottom strip's pictures: one strip of 16 x 16 cells, in the buttons'
// order (menu, frequencies, narrower, wider, default width, settings).
constexpr UINT kStripBitmap = 53400;
// Serves both as the cell size in the bitmap and as the button size on screen, so
// LayoutBottomStrip needs no scaling.
constexpr int kButtonSize = 16;
// String resources of the tool tips. Entry i belongs to m_buttons[i], to kButtonIds[i] and to cell
// i of the bitmap, so a change of the button order has to be made in all four.
constexpr UINT kButtonTips[CKChartPaneWnd::kButtonCount] = {43682, 43655, 43650, 43651, 43652, 43680};

} // namespace

// Makes the C++ objects only. Their windows come in OnCreate, which is why other methods test
// GetSafeHwnd on them and not the pointers.
CKChartPaneWnd::CKChartPaneWnd()
    : m_hScroll(std::make_unique<CFlatScrollbar>()), m_vScroll(std::make_unique<CFlatScrollbar>()),
      m_inspect(std::make_unique<CInspectWnd>()), m_quickCommand(std::make_shared<CNullChartCommand>()) {
    for (auto& button : m_buttons) button = std::make_unique<CQVIconButton>();
}

// Gives back the reference held on m_watchList. The chart window is not freed here, because
// OnDestroy has already destroyed it through its window.
CKChartPaneWnd::~CKChartPaneWnd() {
    if (m_watchList) m_watchList->Release();
}

// An index outside the strip gives null. The pane keeps ownership of the button it returns.
CQVIconButton* CKChartPaneWnd::GetStripButton(int i) const {
    return i >= 0 && i < kButtonCount ? m_buttons[i].get() : nullptr;
}

// ---- chart window ----

CRuntimeClass* CKChartPaneWnd::GetChartWndClass(int type) {
    // Types 0, 1, 2 and 5 share one class, which lets CreateChartWnd keep the window when it
    // changes between them. A type without a case gives null, and CreateChartWnd then leaves the
    // pane without a chart.
    switch (type) {
    case 0:
    case 1:
    case 2:
    case 5:
        return RUNTIME_CLASS(CTAChartWnd);
    case 3:
        return RUNTIME_CLASS(COXChartWnd);
    case 4:
        return RUNTIME_CLASS(CDuelChartWnd);
    case 6:
        return RUNTIME_CLASS(CTLBChartWnd);
    default:
        return nullptr;
    }
}

// Type 5 shares the id of type 1: types 1 and 5 give 101, type 4 gives 104. A window kept by
// CreateChartWnd across a change of type keeps its first id.
UINT CKChartPaneWnd::GetChartWndId(int type) { return 100u + static_cast<UINT>(type == 5 ? 1 : type); }

// Makes the chart window for a type and replaces the present one. FALSE means that the pane has no
// chart afterwards: the former window is destroyed even when the new one could not be made.
BOOL CKChartPaneWnd::CreateChartWnd(int type) {
    CKChartModeData* data = GetChartModeData();
    const int current = data ? data->GetMainChartType(data->GetFreqType()) : type;
    auto isKLine = [](int t) { return t == 0 || t == 1 || t == 2 || t == 5; };
    // Between K-line types the window stays, along with its inspect listener, and only the type is
    // noted. The record's present type must be a K-line type too; without a record the requested
    // type stands in for it.
    if (m_chart && isKLine(type) && isKLine(current) && m_chart->IsKindOf(RUNTIME_CLASS(CTAChartWnd))) {
        m_chartType = type;
        return TRUE;
    }
    // A new window for type 5 is made as type 1, and m_chartType then holds 1. The reuse path
    // above stores 5 as it was given.
    if (type == 5) type = 1;
    CRuntimeClass* cls = data ? GetChartWndClass(type) : nullptr;
    CTABaseWnd* made = nullptr;
    if (cls) {
        CObject* object = cls->CreateObject();
        made = dynamic_cast<CTABaseWnd*>(object);
        // The class made an object that is not a chart window. It has no window that could delete
        // it, so it is deleted here.
        if (!made) {
            delete object;
        } else if (!made->CreateEx(0, nullptr, "", kChartStyle, CRect(0, 0, 0, 0), this, GetChartWndId(type))) {
            // The window deletes itself only once it exists.
            if (!made->GetSafeHwnd()) delete made;
            made = nullptr;
        }
    } else if (data) {
        PaneLog().Write(64, "K-line pane: chart type %d has no chart window; the pane stays empty\n", type);
    }
    // Destroying the window also frees its object, so there is no delete here and m_chart must be
    // replaced at once. The new window already exists at this point.
    if (m_chart && m_chart->GetSafeHwnd()) m_chart->DestroyWindow();
    m_chart = made;
    // Called before the failure test, so it also runs when m_chart is null.
    BindNotifyPool();
    if (!m_chart) return FALSE;
    // The inspect panel follows the data inspector's bar.
    if (auto* ta = dynamic_cast<CTAChartWnd*>(m_chart)) ta->SetInspectListener([this](POINT pt) { return InspectAt(pt); });
    m_chartType = type;
    return TRUE;
}

CWnd* CKChartPaneWnd::GetToolWnd() { return m_chart; }

BOOL CKChartPaneWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // The pane fills its whole client area in DrawBackground; clipping keeps that fill off the
    // chart, the scroll bars and the buttons.
    cs.style |= WS_CLIPCHILDREN;
    return CPaneWnd::PreCreateWindow(cs);
}

// Ends the current drawing tool and returns 1, or returns 0 when there is nothing to end.
int CKChartPaneWnd::CancelDrawingTool(int) {
    CToolMgr* tools = GetToolMgr();
    if (!m_chart || !m_chart->GetSafeHwnd() || !tools) return 0;
    // Tool 0 counts as no tool, but a chart that is still tracking one has to be cancelled even
    // then.
    if (tools->GetCurrentToolID() == 0 && !m_chart->IsToolTracking()) return 0;
    // WM_CANCELMODE comes first, so that the chart can leave its mouse tracking before the tool
    // itself is dropped.
    m_chart->SendMessage(WM_CANCELMODE, 0, 0);
    m_chart->CancelTool();
    m_chart->Invalidate(TRUE);
    // The main frame gets the first tool command as well, so that the cancelling is not confined
    // to the chart.
    if (CWnd* main = GetMainFrameOfWnd(this)) main->SendMessage(WM_COMMAND, kCmdFrameToolFirst, 0);
    ::ClipCursor(nullptr);
    return 1;
}

BOOL CKChartPaneWnd::WantsMessage(MSG* msg) {
    // Only the typed space, when the chart takes it; the chart window, which
    // holds the keyboard, hands the other keys to a current drawing tool itself.
    return msg && msg->message == WM_CHAR && msg->wParam == ' ' && m_chart && m_chart->AcceptsKeyMessage(msg) ? TRUE
                                                                                                             : FALSE;
}

CListID* CKChartPaneWnd::GetSymbolList() {
    CKChartModeData* data = GetChartModeData();
    return data ? data->GetListID(0) : nullptr;
}

void CKChartPaneWnd::OnFontChanged() {
    if (!IsReady()) return;
    // Refilled before the chart is told, because the view's textHeight is worked out from the
    // record's font size.
    FillViewSettings();
    if (m_chart) m_chart->OnFontChanged();
    if (IsInspectPanelShown()) {
        UpdateInspectPanel();
        // Paints the panel at once instead of waiting for its next paint message.
        if (m_inspect->GetSafeHwnd()) m_inspect->UpdateWindow();
    }
    SetPageModified(2);
}

// ---- start-up ----

int CKChartPaneWnd::OnCreate(LPCREATESTRUCT lpcs) {
    // Each -1 returned from here on makes Windows give up creating the pane. The child windows
    // start with empty rectangles and get their places in RelayoutClient.
    if (CPaneWnd::OnCreate(lpcs) == -1) return -1;
    if (!m_inspect->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kInspectId)) return -1;
    if (!m_hScroll->Create(nullptr, "", WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 0, 0, 0), this, kScrollBarId, nullptr,
                           SchemeStyle(this)))
        return -1;
    // Made without WS_VISIBLE, unlike the horizontal bar: RelayoutClient shows it when the chart
    // asks for one.
    if (!m_vScroll->Create(nullptr, "", WS_CHILD | SBS_VERT, CRect(0, 0, 0, 0), this, kVScrollBarId, nullptr,
                           SchemeStyle(this)))
        return -1;
    for (int i = 0; i < kButtonCount; ++i) {
        if (!m_buttons[i]->Create("", WS_CHILD | WS_VISIBLE | BS_CENTER, CRect(0, 0, 0, 0), this, kButtonIds[i]))
            return -1;
        m_buttons[i]->SetDisplayStyle(2, FALSE);
        // A click on a strip button must not take the keyboard away from the chart.
        m_buttons[i]->SetNoFocus(TRUE);
        m_buttons[i]->SetBitmap(kStripBitmap, kButtonSize, kButtonSize, i, RGB(192, 192, 192));
    }
    m_toolTip = std::make_unique<CQVToolTip>();
    // A tool tip window that cannot be made does not stop the pane: m_toolTip goes back to null
    // and creation still succeeds.
    if (!m_toolTip->Create(this)) {
        m_toolTip.reset();
        return 0;
    }
    for (int i = 0; i < kButtonCount; ++i) {
        CString tip;
        // A button whose string cannot be loaded simply has no tip.
        if (tip.LoadString(kButtonTips[i])) m_toolTip->AddWindowTool(m_buttons[i].get(), tip);
    }
    // The quick codes of the K-line chart in the keyboard type's variant.
    ReloadQuickCodes();
    return 0;
}

void CKChartPaneWnd::OnDestroy() {
    // The pool's window goes: the stock manager forgets the pool first.
    if (m_poolNotify && g_pStockMgr) g_pStockMgr->RemoveNotifyPool(&m_pool);
    // Cleared even when there is no stock manager, so that the pool is not removed a second time.
    m_poolNotify = FALSE;
    // The chart goes before the base class tears down the pane, and the pointer is cleared so that
    // whatever still runs during the teardown finds no chart.
    if (m_chart && m_chart->GetSafeHwnd()) m_chart->DestroyWindow();
    m_chart = nullptr;
    CPaneWnd::OnDestroy();
}

// Brings the pane from created to ready. The steps build on each other: list, symbol,
// subscription, view, chart window, layout, settings, and last the base class.
void CKChartPaneWnd::InitialUpdate() {
    CKChartModeData* data = GetChartModeData();
    // The pool is set up while the pane is not yet ready; a later call on a ready pane keeps the
    // pool it has.
    if (!IsReady()) m_pool.Init(kPanePoolName);
    if (m_hScroll->GetSafeHwnd()) m_hScroll->ColorSetChange(SchemeStyle(this));
    if (m_vScroll->GetSafeHwnd()) m_vScroll->ColorSetChange(SchemeStyle(this));
    // Must come before the symbol is settled, because a record without a symbol takes the first
    // one of this list.
    LoadSymbolList();
    if (data) {
        CString symbol;
        data->GetSymbol(symbol);
        symbol.Trim();
        // A symbol of blanks counts as empty after the trim. The compare symbol is seen to only if
        // the record accepted the new symbol.
        if (symbol.IsEmpty()) {
            const CString first = GetFirstListSymbol();
            if (!first.IsEmpty() && data->SetSymbol(first, TRUE, TRUE)) data->EnsureCompareSymbol();
        }
    }
    ResubscribeSymbol();
    ConvertRecordToolData();
    m_chartType = data ? data->GetMainChartType(data->GetFreqType()) : 1;
    // The view has to be filled before the chart window is made, since the chart gets its settings
    // through GetChartViewSettings.
    FillViewSettings();
    if (!CreateChartWnd(m_chartType)) return;   // the pane stays not ready
    CRect client;
    GetClientRect(&client);
    // Called directly because OnSize ignores sizes until the pane is ready, so the chart would
    // otherwise still have its empty rectangle.
    RelayoutClient(client);
    if (data) data->RebindWatchList();
    m_chart->ApplySettings();
    AddKChartQuoteData();
    // The timer is started only for a record that asks for rotation; without a record m_rotate is
    // FALSE.
    m_rotate = data && data->GetSymbolRotate() ? TRUE : FALSE;
    if (m_rotate) UpdateRotateTimer();
    // The saved chart styles, over a copy of the settings.
    if (data) LoadStyles(*data);
    CPaneWnd::InitialUpdate();
    // Comes after the base class, so the panel is filled with the pane ready and the newest bars
    // already in place.
    UpdateInspectPanel();
}

// ---- layout and painting ----

CRect CKChartPaneWnd::GetChartRect(const CRect& client) const {
    CRect r = client;
    // In an area lower than kStripHeight the chart gets height 0 and GetStripRect takes
    // everything. The limits match, so the two rectangles meet without overlapping.
    r.bottom = std::max(r.top, r.bottom - kStripHeight);
    return r;
}

CRect CKChartPaneWnd::GetStripRect(const CRect& client) const {
    CRect r = client;
    r.top = std::max(r.top, r.bottom - kStripHeight);
    return r;
}

CRect CKChartPaneWnd::ChartAndStripRect(const CRect& client) {
    CRect r = client;
    LayoutInspectPanel(r);
    // In bare full screen the strip lies below the client area, and a
    // vertical scroll bar beyond its right edge, so that only the chart and
    // the panel are seen.
    if (IsFullScreenBare(this)) {
        // GetChartRect takes the same height off again: with a client bottom of 600 the chart ends
        // at 600 and the strip starts there, out of sight.
        r.bottom += kStripHeight;
        // RelayoutClient takes this width back for the scroll bar, so a client area 800 wide gives
        // a chart of 800 with the bar starting at 800.
        if (m_chart && m_chart->WantsVerticalScrollBar()) r.right += kVScrollWidth;
    }
    return r;
}

void CKChartPaneWnd::LayoutBottomStrip(const CRect& r) {
    const CRect strip = GetStripRect(r);
    // The buttons stand against the right edge and the scroll bar gets the rest. Six buttons take
    // 96 pixels, so in a strip ending at 800 they start at 704 and button 2 stands at 736.
    const int buttonsLeft = strip.right - kButtonCount * kButtonSize;
    if (m_hScroll->GetSafeHwnd()) {
        CRect bar = strip;
        // In a strip narrower than the buttons the scroll bar shrinks to width 0 instead of
        // getting a negative one.
        bar.right = std::max(bar.left, buttonsLeft);
        m_hScroll->MoveWindow(bar, TRUE);
    }
    for (int i = 0; i < kButtonCount; ++i) {
        if (!m_buttons[i]->GetSafeHwnd()) continue;
        const int left = buttonsLeft + i * kButtonSize;
        m_buttons[i]->MoveWindow(CRect(left, strip.top, left + kButtonSize, strip.top + kButtonSize), TRUE);
    }
}

void CKChartPaneWnd::RelayoutClient(const CRect& client) {
    // Without a record or a chart window nothing is moved, not even the strip.
    if (!GetChartModeData() || !m_chart || !m_chart->GetSafeHwnd()) return;
    const CRect r = ChartAndStripRect(client);
    LayoutBottomStrip(r);
    CRect chart = GetChartRect(r);
    // A chart that wants a vertical scroll bar has it along its right.
    const bool vertical = m_chart->WantsVerticalScrollBar() && chart.Width() > kVScrollWidth;
    if (m_vScroll->GetSafeHwnd()) {
        if (vertical) {
            // The chart is narrowed before it is moved, so that it and the bar share the width. A
            // chart no wider than the bar keeps all of it, and the bar is hidden.
            chart.right -= kVScrollWidth;
            m_vScroll->MoveWindow(CRect(chart.right, chart.top, chart.right + kVScrollWidth, chart.bottom), TRUE);
        }
        m_vScroll->ShowWindow(vertical ? SW_SHOW : SW_HIDE);
    }
    // With the inspector current: whether its position lies on a bar before
    // and after the move; one that comes onto a bar, or a page showing its
    // cross line, shows the inspector's values again.
    CToolMgr* tools = GetToolMgr();
    // The inspector's values are kept up only while it is the current tool.
    const bool inspecting = tools && tools->GetCurrentToolID() == CToolMgr::kInspector;
    auto* kline = dynamic_cast<CTAChartWnd*>(m_chart);
    // Tells whether the inspector's position has a value to show. A negative tool area is asked
    // for as area 0, and a chart that is not a CTAChartWnd has none.
    auto onBar = [kline] {
        double value = 0;
        int date = 0, time = 0;
        return kline && kline->GetToolValue(std::max(kline->GetToolArea(), 0), &value, &date, &time) != FALSE;
    };
    // Must be asked before MoveWindow, since the new size can put another bar, or none, under the
    // same position.
    const bool before = inspecting && onBar();
    m_chart->MoveWindow(chart, TRUE);
    if (inspecting && kline) {
        CPageViewWnd* view = GetPageView();
        CPageRecord* page = view ? view->GetPageRecord() : nullptr;
        double value = 0;
        int date = 0, time = 0;
        // The values shown again at the inspector's bar, without ending the
        // tool (that would hide the main frame's inspection bar).
        if (((!before && onBar()) || (page && page->GetShowCrossLine())) &&
            kline->GetToolValue(std::max(kline->GetToolArea(), 0), &value, &date, &time)) {
            kline->AttachTool();
            tools->UpdateValue(kline, TRUE, value, date, time);
            tools->EndUpdate(kline, TRUE);
        }
    }
    UpdateInspectPanel();
}

void CKChartPaneWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // A minimised or empty window keeps its layout. Sizes that arrive before the pane is ready are
    // ignored, because InitialUpdate does the first layout itself.
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0 || !IsReady()) return;
    RelayoutClient(CRect(0, 0, cx, cy));
}

LRESULT CKChartPaneWnd::OnRelayout(WPARAM, LPARAM) {
    // Lays the pane out again at its present size, for changes that bring no WM_SIZE.
    if (!IsReady()) return 0;
    CRect client;
    GetClientRect(&client);
    RelayoutClient(client);
    return 0;
}

void CKChartPaneWnd::DrawBackground(CDC* pDC) {
    if (!pDC) return;
    CRect client;
    GetClientRect(&client);
    CColorSet* scheme = GetColorSetOfWnd(this);
    // Entry 20 of the colour set is the background; a pane without a colour set is painted black.
    pDC->FillSolidRect(&client, scheme ? scheme->GetColor(20) : RGB(0, 0, 0));
}

BOOL CKChartPaneWnd::OnEraseBkgnd(CDC* pDC) {
    DrawBackground(pDC);
    // TRUE tells Windows that the background is done, so the window class brush is not used.
    return TRUE;
}

LRESULT CKChartPaneWnd::OnColorChange(WPARAM, LPARAM) {
    if (!IsReady()) return 0;
    {
        // The block gives the device context back before the child windows are recoloured.
        CClientDC dc(this);
        DrawBackground(&dc);
    }
    if (m_chart) m_chart->OnColorSetChanged();
    if (m_hScroll->GetSafeHwnd()) m_hScroll->ColorSetChange(SchemeStyle(this));
    if (m_vScroll->GetSafeHwnd()) m_vScroll->ColorSetChange(SchemeStyle(this));
    if (m_inspect->GetSafeHwnd()) m_inspect->SendMessage(kMsgPaneColorsChanged, 0, 0);
    // The period page of the frame's time-section window follows the colours.
    if (IFrameTools* tools = GetFrameToolsOfWnd(this)) ApplyIntervalPageStyle(tools->GetWebBar());
    return 0;
}

// ---- scrolling and zoom ----

void CKChartPaneWnd::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    if (!IsReady() || !m_chart) return;
    m_chart->OnHScroll(code, pos, bar);
    // A chart may scroll without calling SetChartScrollInfo, so the panel is updated here as well.
    UpdateInspectPanel();
}

void CKChartPaneWnd::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
    if (IsReady() && m_chart) m_chart->OnVScroll(code, pos, bar);
}

LRESULT CKChartPaneWnd::OnToolChangedMessage(WPARAM, LPARAM lParam) {
    // Only an lParam of exactly 1 is passed on as TRUE.
    if (IsReady() && m_chart) m_chart->OnToolChanged(lParam == 1 ? TRUE : FALSE);
    return 0;
}

LRESULT CKChartPaneWnd::OnCloseDetailMessage(WPARAM, LPARAM) {
    if (IsReady() && m_chart) m_chart->OnPaneMessage60E();
    return 0;
}

void CKChartPaneWnd::SetChartScrollInfo(const SCROLLINFO& info) {
    if (!m_hScroll->GetSafeHwnd()) return;
    // SetScrollInfo takes a pointer it may write through, so the caller's constant record is
    // copied first.
    SCROLLINFO copy = info;
    m_hScroll->SetScrollInfo(&copy, TRUE);
    // The view moved: the panel shows its newest bar.
    UpdateInspectPanel();
}

void CKChartPaneWnd::SetChartVScrollInfo(const SCROLLINFO& info) {
    if (!m_vScroll->GetSafeHwnd()) return;
    SCROLLINFO copy = info;
    m_vScroll->SetScrollInfo(&copy, TRUE);
}

BOOL CKChartPaneWnd::GetChartVScrollInfo(SCROLLINFO* info) {
    // FALSE for a null pointer or before the scroll bar has a window; info is then left as it was.
    return info && m_vScroll->GetSafeHwnd() && m_vScroll->GetScrollInfo(info);
}

void CKChartPaneWnd::OnZoom(UINT id) {
    if (!IsReady() || !m_chart) return;
    m_chart->OnZoomCommand(id);
    // The zoom commands can come from the strip, so the focus is put back on the pane.
    SetFocus();
    SetPageModified(1);
    UpdateInspectPanel();
}

// ---- pane operations ----

void CKChartPaneWnd::OnPaneActivate(BOOL active) {
    CPaneWnd::OnPaneActivate(active);
    if (!m_chart || !m_chart->GetSafeHwnd()) return;
    // Going behind, the chart's inspector values are refreshed as inactive
    // ones; with the inspector current the chart is repainted.
    if (!active) m_chart->RefreshToolValue();
    if (CToolMgr* tools = GetToolMgr(); tools && tools->GetCurrentToolID() == CToolMgr::kInspector)
        m_chart->Invalidate(FALSE);
    m_chart->OnPaneActivate(active);
}

void CKChartPaneWnd::OnViewActivate(BOOL shown) {
    CPaneWnd::OnViewActivate(shown);
    if (m_chart && m_chart->GetSafeHwnd()) m_chart->DetachSymbolBar(shown);
    if (m_chart) m_chart->OnPaneActivate(shown);
}

// ---- chart host ----

CKChartModeData* CKChartPaneWnd::GetChartModeData() const { return dynamic_cast<CKChartModeData*>(GetModeData(10)); }

// Null without a K-line record, although m_view itself exists. The address stays the same when the
// view is refilled, but its contents are replaced.
KChartViewSettings* CKChartPaneWnd::GetChartViewSettings() { return GetChartModeData() ? &m_view : nullptr; }

CStockKey* CKChartPaneWnd::GetChartStockKey() { return m_key; }

int CKChartPaneWnd::GetChartFreq() {
    CKChartModeData* data = GetChartModeData();
    // Without a record the frequency is taken as 8.
    return data ? data->GetFreqType() : 8;
}

void CKChartPaneWnd::SetChartFreq(int freq) {
    CKChartModeData* data = GetChartModeData();
    // Setting the frequency already shown does nothing. Otherwise the refill below replaces m_view
    // whole, so changes made under the old frequency must have been copied back before this call.
    if (!data || data->GetFreqType() == freq) return;
    data->SetFreq(freq);
    // The chart reads the settings of the frequency it now shows.
    FillViewSettings();
}

CColorSet* CKChartPaneWnd::GetChartColorSet() { return GetColorSetOfWnd(this); }

BOOL CKChartPaneWnd::IsPageBusy() { return GetPageSplitState(); }

BOOL CKChartPaneWnd::IsPageSplitZoomed() {
    CPageViewWnd* view = GetPageView();
    return view && view->IsCurrentSplitZoomed() ? TRUE : FALSE;
}

BOOL CKChartPaneWnd::IsActiveChartPane() {
    CPaneWnd* active = GetActivePaneOfPage();
    // A page without an active pane counts this pane as the active one.
    return !active || active == this;
}

void CKChartPaneWnd::SetPageModified(int level) { CPaneWnd::SetPageModified(level, TRUE, FALSE); }

int CKChartPaneWnd::GetKeyBoardType() { return g_pSysParam ? g_pSysParam->GetKeyBoardType() : 0; }

BOOL CKChartPaneWnd::IsShowTSEKData() { return g_pSysParam && g_pSysParam->GetShowTSEKData() ? TRUE : FALSE; }

BOOL CKChartPaneWnd::IsLogPerformance() {
    IAppServices* app = GetAppServices();
    return app && app->GetSettings().nLogPerformance != 0;
}

// Builds the view in a local copy and assigns it at the end, so values the record does not supply
// have their defaults and not those of the last symbol or frequency.
void CKChartPaneWnd::FillViewSettings() {
    CKChartModeData* data = GetChartModeData();
    KChartViewSettings view;
    if (!data) {
        // Without a record the view falls back to its defaults; m_viewFreq keeps its value.
        m_view = view;
        return;
    }
    const int freq = data->GetFreqType();
    data->GetSymbol(view.symbol);
    // If the compare symbol cannot be resolved, the record is asked to provide one and it is
    // resolved a second time. If that fails too, view.compareSymbol is left as the first attempt
    // left it.
    if (!data->ResolveCompareSymbol(view.compareSymbol) && data->EnsureCompareSymbol())
        data->ResolveCompareSymbol(view.compareSymbol);
    FillEngineChartSettings(*data, freq, view.chart);
    view.newsShown = data->IsSubChartShown(freq, kTANewsSlot) != FALSE;
    view.zoomStep = data->GetStatusIdx();
    view.nullSize = data->GetNullSize(FREQ_DAY);
    view.tickNullSize = data->GetNullSize(FREQ_TICK);
    view.showTitle = data->GetShowTitle() != 0;
    view.showSymbolID = data->GetShowSymbolID() != 0;
    view.showPriceAxis = data->ShowPriceAxis() != FALSE;
    view.coord = data->GetCoord();
    // The chart's texts follow the record's font size against the system
    // default, within what the chart's title strips and price column hold.
    const int base = g_pSysParam && g_pSysParam->GetDefaultFont() > 0 ? g_pSysParam->GetDefaultFont() : 16;
    // A record without a font size of its own takes the base, which gives a text height of 12.
    const int size = data->GetFontSize() > 0 ? data->GetFontSize() : base;
    // Twelve pixels at the base size, scaled and rounded to the nearest, then limited. With base
    // 16, size 16 gives 200 / 16 = 12, size 20 gives 248 / 16 = 15 and is cut to 13, and size 10
    // gives 128 / 16 = 8 and is raised to 9.
    view.textHeight = std::clamp((12 * size + base / 2) / base, kMinChartText, kMaxChartText);
    // The marks on the bars are the ex-rights and ex-dividend marks.
    view.showDR = data->GetShowDRForFreq() != 0 && data->ShowBarFlag();
    for (int i = 0; i < 3; ++i) {
        int ox = view.ox[i];
        // A parameter the record does not give keeps the view's default.
        if (data->GetOXParam(i, ox)) view.ox[i] = ox;
    }
    int tlbLines = view.tlbLines;
    if (data->GetTLBLines(tlbLines) && tlbLines > 0) view.tlbLines = tlbLines;
    view.selectedArea = data->GetSelectedArea();
    view.layoutChanged = data->IsLayoutChanged() != FALSE;
    view.mainHeight = data->GetMainY(freq);
    view.mainRatio = data->GetMainYRatio(freq);
    // -1 is no maximised area, 0 the main chart, and 1 + i sub chart i, so slot 2 is stored as 3.
    // CopyBackViewSettings undoes this coding.
    view.maximized = -1;
    if (data->GetMainSettings(freq)->GetAreaState() == kchart::kAreaMaximized) view.maximized = 0;
    for (int i = 0; i < kTASubSlots; ++i) {
        view.subHeight[i] = data->GetSubY(freq, i);
        view.subRatio[i] = data->GetSubYRatio(freq, i);
        if (const auto* sub = data->GetSubChart(freq, i); sub && sub->GetAreaState() == kchart::kAreaMaximized)
            view.maximized = 1 + i;
    }
    m_view = view;
    // Remembers which frequency the heights and ratios belong to, for the way back in
    // CopyBackViewSettings.
    m_viewFreq = freq;
}

// The reverse of FillViewSettings for the values that the chart can change itself; the symbol, the
// font and the title settings are not written back.
void CKChartPaneWnd::CopyBackViewSettings() {
    CKChartModeData* data = GetChartModeData();
    if (!data) return;
    // Heights go back under the frequency they were read for, even if the record has moved on
    // since. A view that was never filled has 0 here and uses the record's frequency.
    const int freq = m_viewFreq ? m_viewFreq : data->GetFreqType();
    data->SetStatusIdx(m_view.zoomStep);
    data->SetNullSize(FREQ_DAY, m_view.nullSize);
    data->SetNullSize(FREQ_TICK, m_view.tickNullSize);
    // The selected area, like the zoom step and the null sizes, is written without a frequency,
    // unlike the heights below.
    data->SetSelectedArea(m_view.selectedArea);
    // The three-line-break chart's line count holds for every frequency.
    if (m_view.tlbLines > 0) data->SetTLBLines(m_view.tlbLines);
    data->SetLayoutChanged(m_view.layoutChanged ? TRUE : FALSE);
    data->SetMainY(freq, m_view.mainHeight);
    data->SetMainYRatio(freq, m_view.mainRatio);
    for (int i = 0; i < kTASubSlots; ++i) {
        data->SetSubY(freq, i, m_view.subHeight[i]);
        data->SetSubYRatio(freq, i, m_view.subRatio[i]);
    }
    // The maximised area is kept in the record's area states, so that a
    // rebuilt view keeps it. Once the areas are back in their places the
    // view is made anew: a view made while an area was maximised holds the
    // other areas as hidden.
    if (m_view.maximized == 0) {
        // The main chart is passed as 1 with no sub slot (-1); a sub chart is passed as -1 with
        // its slot, so a view value of 3 maximises slot 2.
        data->MaximizeArea(freq, 1, -1);
    } else if (m_view.maximized >= 1 && m_view.maximized <= kTASubSlots) {
        data->MaximizeArea(freq, -1, m_view.maximized - 1);
    } else if (data->IsAreaMaximized(freq)) {
        // Reached when the view has nothing maximised but the record still does, which is the step
        // back to the normal layout.
        data->RestoreAreas(freq);
        // The view is made anew only if its frequency is the one shown; FillViewSettings reads the
        // record's current frequency and would otherwise swap in another one's heights.
        if (freq == data->GetFreqType()) FillViewSettings();
    }
}

void CKChartPaneWnd::OnChartSettingsWritten() {
    // The record is brought up to date before the panel, so that the panel does not work from the
    // old layout.
    CopyBackViewSettings();
    // Area heights, the maximised area or the view may have changed.
    UpdateInspectPanel();
}

// The quote-list pane: creation, settings, rows, grids and subscriptions.
#include "panes/quotelist/quotepanewnd.h"

#include "common/paint/texthelpers.h"

#include "panes/quotelist/backprocprogressdlg.h"
#include "common/controls/gridbasewnd.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "dizi/flatscrollbar.h"
#include "dizi/fontref.h"
#include "dizi/qvcombos.h"
#include "dizi/qvtooltip.h"
#include "dizi/qvtwostatebtn.h"
#include "common/symbol/quotetitleref.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "pages/modes/modedata.h"
#include "pages/view/paneframe.h"
#include "pages/view/paneservices.h"
#include "panes/quotelist/quotecolbutton.h"
#include "panes/quotelist/conditionsetdlg.h"
#include "panes/quotelist/effectchartwnd.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "common/paint/quotetablemodel.h"
#include "qvlog/qvlog.h"
#include "qvstock/qvstock.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>

namespace {

CQVLog& PaneLog() {
    static CQVLog log("QuotePaneWnd");
    return log;
}

constexpr UINT kFirstGridId = 8050;
// Another window asks the pane to select a symbol among the rows of its
// first grid (wParam: the symbol text).
constexpr UINT kMsgSelectShownSymbol = 0x64a8;
// Other windows ask the pane to open a symbol's page and for a symbol's menu.
constexpr UINT kMsgOpenSymbol = 0x64a6;
// Every shown row of every grid painted again.
constexpr UINT kMsgRepaintShownRows = 0x9DC;
constexpr UINT kMsgSymbolMenuAt = 0x64a7;
constexpr int kMaxGrids = 64;
// Rows whose codes and names a fitted column is measured over.
constexpr size_t kFitRowLimit = 500;
// Message 0x604: the colour scheme of the windows changed.
constexpr UINT kMsgColorSchemeChanged = 0x604;
// Message 0x608 (lParam: the text form of a list id): show that list.
constexpr UINT kMsgSetListText = 0x608;
constexpr UINT kCycleBitmap = 57;
constexpr UINT kPartialSortBitmap = 100;
constexpr UINT kIdsCycleTip = 43671;
constexpr UINT kIdsColumnsLeftTip = 40033;
constexpr UINT kIdsColumnsRightTip = 40032;
constexpr UINT kIdsWholeSortTip = 40130;
constexpr UINT kIdsPartialSortTip = 40131;

bool IsNameField(int field) {
    return field == 2 || field == 155 || field == 156 || field == 157 || field == 164;
}

} // namespace

IMPLEMENT_DYNCREATE(CQuotePaneWnd, CPaneWnd)

BEGIN_MESSAGE_MAP(CQuotePaneWnd, CPaneWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
    ON_MESSAGE(kMsgPaneSymbol, OnSelectSymbol)
    ON_MESSAGE(kMsgSelectShownSymbol, OnSelectShownSymbol)
    ON_MESSAGE(kMsgOpenSymbol, OnOpenSymbol)
    ON_MESSAGE(kMsgSymbolMenuAt, OnSymbolMenuAt)
    ON_WM_CONTEXTMENU()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_CONTROL(CBN_SELENDOK, CQuotePaneWnd::kListComboId, OnListChosen)
    ON_CONTROL(CBN_SELENDOK, CQuotePaneWnd::kGroupComboId, OnGroupChosen)
    ON_COMMAND(7502, OnToggleTitle)
    ON_UPDATE_COMMAND_UI(7502, OnUpdateToggleTitle)
    ON_COMMAND_RANGE(1, 500, OnAddField)
    ON_COMMAND(8155, OnRemoveColumn)
    ON_COMMAND_RANGE(8002, 8006, OnGridColumns)
    ON_UPDATE_COMMAND_UI_RANGE(8002, 8006, OnUpdateGridColumns)
    ON_COMMAND_RANGE(8009, 8010, OnGridOrder)
    ON_UPDATE_COMMAND_UI_RANGE(8009, 8010, OnUpdateGridOrder)
    ON_COMMAND(8007, OnFitColumns)
    ON_COMMAND(8008, OnEditList)
    ON_COMMAND(8031, OnToggleSubTitle)
    ON_COMMAND_RANGE(8032, 8033, OnPartialSort)
    ON_COMMAND_RANGE(7503, 7503, OnToggleFlag)
    ON_COMMAND_RANGE(7505, 7506, OnToggleFlag)
    ON_COMMAND_RANGE(8057, 8057, OnToggleFlag)
    ON_COMMAND_RANGE(8068, 8069, OnScrollColumns)
    ON_COMMAND_RANGE(6105, 6107, OnFontSize)
    ON_COMMAND(6118, OnAddToList)
    ON_COMMAND(6123, OnAddFrameSymbol)
    ON_COMMAND_RANGE(6204, 6205, OnSymbolStep)
    ON_UPDATE_COMMAND_UI_RANGE(6204, 6205, OnUpdateSymbolStep)
    ON_WM_SETCURSOR()
    ON_COMMAND(6121, OnRestorePages)
    ON_COMMAND(6115, OnSettings)
    ON_COMMAND_RANGE(8034, 8035, OnExport)
    ON_UPDATE_COMMAND_UI_RANGE(8031, 8035, OnUpdateViewCmd)
    ON_UPDATE_COMMAND_UI(7503, OnUpdateViewCmd)
    ON_UPDATE_COMMAND_UI_RANGE(7505, 7506, OnUpdateViewCmd)
    ON_UPDATE_COMMAND_UI(8057, OnUpdateViewCmd)
    ON_UPDATE_COMMAND_UI(8008, OnUpdateViewCmd)
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(WM_SESSION_NOTIFY, OnSessionNotify)
    ON_MESSAGE(kMsgBackProcAnswer, OnBackProcAnswer)
    ON_MESSAGE(kMsgPaneSymbolList, OnSetSymbolList)
    ON_MESSAGE(kMsgAutoSortReply, OnAutoSortReply)
    ON_MESSAGE(kMsgAutoSortEnded, OnAutoSortEnded)
    ON_MESSAGE(kMsgWarrantAnalyze, OnWarrantAnalyze)
    ON_MESSAGE(kMsgRepaintShownRows, OnRepaintShownRows)
    ON_MESSAGE(kMsgColorSchemeChanged, OnColorSchemeChanged)
    ON_MESSAGE(kMsgPaneReloadQuote, OnRefreshQuotes)
    ON_MESSAGE(kMsgSetListText, OnSetListText)
    ON_COMMAND(CQuotePaneWnd::kPartialSortButtonCommand, OnPartialSortButton)
END_MESSAGE_MAP()

CQuotePaneWnd::CQuotePaneWnd()
    : m_idTable(std::make_unique<CStockTable>()), m_pool(std::make_unique<CStockkeyPoolMgr>()) {}

CQuotePaneWnd::~CQuotePaneWnd() {
    DestroyGrids();
    if (m_pStockList) m_pStockList->Release();
    delete m_pTitle;
}

BOOL CQuotePaneWnd::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= WS_CLIPCHILDREN;
    return CPaneWnd::PreCreateWindow(cs);
}

CQuoteModeData* CQuotePaneWnd::GetQuoteModeData() { return dynamic_cast<CQuoteModeData*>(GetModeData(4)); }

int CQuotePaneWnd::OnCreate(LPCREATESTRUCT lpcs) {
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (CPaneWnd::OnCreate(lpcs) == -1) return -1;
    // The widest texts of the cells; without it (no memory) the columns are
    // only fitted whole.
    m_pDerivedCache.reset(new (std::nothrow) CDerivedValueCache);
    // The children in this order; one that fails leaves no pane.
    m_pScrollBar = std::make_unique<CFlatScrollbar>();
    if (!m_pScrollBar->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollBarId,
                              nullptr, scheme ? scheme->GetStyle() : 1))
        return -1;
    // The tool tips of the buttons: the column buttons, the cycle button and
    // the partial-sort button (16 x 16 pictures of their strips).
    m_pToolTip = std::make_unique<CQVToolTip>();
    if (!m_pToolTip->Create(this, TTS_ALWAYSTIP)) return -1;
    for (int i = 0; i < 2; ++i) {
        m_pColButtons[i] = std::make_unique<CQuoteColButton>();
        if (!m_pColButtons[i]->CreateButton(this, i ? CQuoteColButton::kForwardId : CQuoteColButton::kBackId))
            return -1;
        m_pToolTip->AddWindowTool(m_pColButtons[i].get(), CStrUtil::LoadResourceString(i ? kIdsColumnsRightTip
                                                                                          : kIdsColumnsLeftTip));
    }
    m_pCycleBtn = std::make_unique<CQVTwoStateBtn>();
    if (!m_pCycleBtn->Create("", WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, kCycleButtonId)) return -1;
    m_pCycleBtn->InitBitmap(kCycleBitmap, CSize(16, 16), 6);
    m_pCycleBtn->SetButtonStyle(2, FALSE);
    m_pToolTip->AddWindowTool(m_pCycleBtn.get(), CStrUtil::LoadResourceString(kIdsCycleTip));
    if (!CreateTitleBar()) return -1;
    // Without a progress dialog a long load shows none; the sort follows
    // its end all the same.
    m_pProgressDlg = std::make_unique<CQuoteSortProgressDlg>(this);
    m_pPartialSortBtn = std::make_unique<CQVTwoStateBtn>();
    if (!m_pPartialSortBtn->Create("", WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, kPartialSortButtonId))
        return -1;
    m_pPartialSortBtn->InitBitmap(kPartialSortBitmap, CSize(16, 16), 0);
    m_pPartialSortBtn->SetButtonStyle(2, FALSE);
    m_pSortMgr = std::make_unique<CAutoSortRequestMgr>();
    return 0;
}

void CQuotePaneWnd::ApplyButtons() {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data) return;
    if (m_pCycleBtn && m_pCycleBtn->GetSafeHwnd()) {
        m_pCycleBtn->SetCheck(data->GetCycleMode() ? BST_CHECKED : BST_UNCHECKED);
        m_pCycleBtn->Invalidate(FALSE);
    }
    if (m_pPartialSortBtn && m_pPartialSortBtn->GetSafeHwnd()) {
        const bool partial = data->GetPartialSort();
        m_pPartialSortBtn->SetCheck(partial ? BST_UNCHECKED : BST_CHECKED);
        if (m_pToolTip)
            m_pToolTip->AddWindowTool(m_pPartialSortBtn.get(),
                                      CStrUtil::LoadResourceString(partial ? kIdsPartialSortTip : kIdsWholeSortTip));
        m_pPartialSortBtn->Invalidate(FALSE);
    }
}

BOOL CQuotePaneWnd::IsPartialSortButtonWanted() {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data || !m_bShowSubTitle || m_nSubTitleRows <= 0) return FALSE;
    CListID* list = GetListID(data, 1);
    return list && (list->GetType() == 0 || list->GetType() == 1);
}

void CQuotePaneWnd::OnPartialSortButton() {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data) return;
    OnPartialSort(data->GetPartialSort() ? 8032 : 8033);
    if (CWnd* parent = GetParent()) parent->SetFocus();
}

LRESULT CQuotePaneWnd::OnColorSchemeChanged(WPARAM, LPARAM) {
    if (!IsReady()) return 0;
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (m_pScrollBar && m_pScrollBar->GetSafeHwnd()) {
        m_pScrollBar->ColorSetChange(scheme ? scheme->GetStyle() : 1);
        m_pScrollBar->Invalidate(FALSE);
    }
    ApplyTitleColours();
    // The warrant analysis: the condition panel in entries 20 and 21, the chart and its curves.
    ApplyWarrantColors();
    if (m_pWarrantChart && m_pWarrantChart->GetSafeHwnd()) m_pWarrantChart->Invalidate(FALSE);
    for (auto& button : m_pColButtons)
        if (button && button->GetSafeHwnd()) button->Invalidate(FALSE);
    for (CQVTwoStateBtn* button : {m_pCycleBtn.get(), m_pPartialSortBtn.get()})
        if (button && button->GetSafeHwnd()) button->Invalidate(FALSE);
    for (CQuoteGridWnd* grid : m_grids)
        if (grid->GetSafeHwnd()) grid->Invalidate(FALSE);
    if (m_pListCombo && m_pListCombo->GetSafeHwnd()) m_pListCombo->Invalidate(FALSE);
    Invalidate(FALSE);
    return 0;
}

BOOL CQuotePaneWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* record = reinterpret_cast<const GRIDNOTIFY*>(lParam);
    if (wParam == GN_HEADERCLICK && record) {
        for (CQuoteGridWnd* grid : m_grids)
            if (grid && grid->GetSafeHwnd() == record->hwndFrom) {
                OnHeaderClick(grid, static_cast<int>(record->code));
                if (pResult) *pResult = 0;
                return TRUE;
            }
    }
    if (wParam == GN_CELLCLICK && record) {
        // A click on a row of a grid selects it; the linked panes follow.
        for (int i = 0; i < GetGridCount(); ++i) {
            if (m_grids[static_cast<size_t>(i)]->GetSafeHwnd() != record->hwndFrom) continue;
            const BOOL changed = SelectRow(static_cast<int>(record->code), i) && m_nCurRow != m_nPrevRow;
            NotifySelection(changed, changed);
            ActivateInPage();
            if (pResult) *pResult = 0;
            return TRUE;
        }
    }
    if ((wParam == GN_COLUMNDRAG || wParam == GN_COLUMNRESIZED || wParam == GN_BORDERDBLCLK) && record &&
        GetQuoteModeData()) {
        const bool ours = std::any_of(m_grids.begin(), m_grids.end(), [&](CQuoteGridWnd* grid) {
            return grid && grid->GetSafeHwnd() == record->hwndFrom;
        });
        if (ours) {
            const int column = static_cast<int>(record->code);
            if (wParam == GN_COLUMNDRAG) {
                // The timers wait while a border is dragged.
                m_bColumnDrag = record->code != 0;
                GetQuoteModeData()->SetAutoFit(0);
            } else if (wParam == GN_COLUMNRESIZED) {
                ApplyResizedColumn(column, static_cast<int>(record->idFrom));
            } else {
                FitColumn(column);
            }
        }
    }
    return CPaneWnd::OnNotify(wParam, lParam, pResult);
}

void CQuotePaneWnd::OnDestroy() {
    if (m_pSortMgr && m_nSortRequestId != 0) {
        m_pSortMgr->StopRequest(m_nSortRequestId);
        m_pSortMgr->RemoveRequest(m_nSortRequestId);
    }
    m_nSortRequestId = 0;
    m_pSortMgr.reset();
    KillTimer(kCycleTimer);
    KillTimer(kTitleRowTimer);
    KillTimer(kAutoSortStartTimer);
    KillTimer(kBkCueTimer);
    KillTimer(kSignalCueTimer);
    KillTimer(kMessageTimer);
    KillTimer(kAutoWidthTimer);
    StopAutoSort();
    CPaneWnd::OnDestroy();
    DestroyGrids();
    m_rows.clear();
    m_nRowCount = 0;
    DropSubscriptions();
    if (m_pTableModel) m_pTableModel->RemoveAllRows();
    m_pool->ClearPoolStockKey();
    if (m_underlyingPool) {
        if (m_nUnderlyingHandle != 0) m_underlyingPool->RemoveQuoteListWithData(m_nUnderlyingHandle);
        m_nUnderlyingHandle = 0;
        m_underlyingPool->ClearPoolStockKey();
    }
    if (m_relatedPool) {
        if (m_nRelatedHandle != 0) m_relatedPool->RemoveQuoteListWithData(m_nRelatedHandle);
        m_nRelatedHandle = 0;
        m_relatedPool->ClearPoolStockKey();
    }
    m_relatedMap.clear();
    m_strRelatedCodes.Empty();
    if (m_pStockList) {
        m_pStockList->Release();
        m_pStockList = nullptr;
    }
}

void CQuotePaneWnd::InitialUpdate() {
    if (!IsReady()) {
        m_pool->Init("quote list");
        if (m_pScrollBar && m_pScrollBar->GetSafeHwnd())
            if (CColorSet* scheme = GetColorSetOfWnd(this)) m_pScrollBar->ColorSetChange(scheme->GetStyle());
        if (CQuoteModeData* data = GetQuoteModeData()) {
            // A warrant analysis: the panel and the chart first, and the
            // warrants of the base symbol as the list.
            CreateWarrantPanel();
            LoadWarrantsOfBase(data, FALSE);
            m_nSortField = data->GetSortColumn();
            m_nSortState = data->GetAscending();
            m_bShowSubTitle = data->GetShowSubTitle() != 0;
            data->SyncAlertLists();
            LoadGroupAttrs();
            if (m_pSortMgr) m_pSortMgr->Init(GetParentFrame(), this);
            LoadExchangeNames();
            LoadFonts();
            CreateGrids();
            // The group combo may move a list outside the chosen groups to
            // the first group's list, before the list loads.
            LoadGroupNames();
            FillGroupCombo();
            LoadList();
            LoadTitle();
            ComputeFixedColumns();
            RebuildRows();
            PassSettingsToGrids(TRUE);
            // The saved first row and the settings' symbol as the selection.
            m_nTopRow = std::max(data->GetScreenStart(), 0);
            m_nCurRow = FindActiveSymbolRow();
            if (m_nCurRow < 0) {
                // The settings' symbol is not in the list: row 0 from the top.
                m_nCurRow = GetLastRow() >= 0 ? 0 : -1;
                m_nTopRow = 0;
                data->SetScreenStart(0);
                if (const CString first = SymbolOfRow(0); !first.IsEmpty()) data->SetSymbol(first, TRUE, FALSE);
            }
            // The selection off a heading row, kept as the settings' symbol.
            NotifySelection(FALSE, FALSE);
            m_nPrevRow = m_nCurRow;
            ApplyTitleColours();
            ApplyWarrantFonts();
            ApplyWarrantColors();
            ApplyButtons();
            FillListCombo();
            StartTitleRowTimer();
            m_nCycleSeconds = data->GetCycleTime();
            if (data->GetCycleMode() && m_nCycleSeconds > 0)
                SetTimer(kCycleTimer, static_cast<UINT>(m_nCycleSeconds) * 1000, nullptr);
            CRect client;
            GetClientRect(&client);
            if (!client.IsRectEmpty()) LayoutPane(client.Width(), client.Height(), TRUE);
            SyncConditionDialog(TRUE);
            BuildWarrantCurves();
            if (m_pTitle) StartCueTimers();
        }
    }
    CPaneWnd::InitialUpdate();
}

void CQuotePaneWnd::LoadFonts() {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data) return;
    m_pTextFont = data->GetFont(0);
    m_pDigitFont = data->GetFont(1);
}

void CQuotePaneWnd::OnFontChanged() {
    LoadFonts();
    ApplyTitleColours();
    ApplyWarrantFonts();
    PassSettingsToGrids(TRUE);
    if (m_cxClient > 0) LayoutPane(m_cxClient, m_cyClient, TRUE);
    Invalidate(FALSE);
}

BOOL CQuotePaneWnd::LoadList() {
    // A sort running on the old rows ends with them.
    StopAutoSort();
    if (m_pStockList) {
        m_pStockList->Release();
        m_pStockList = nullptr;
    }
    CQuoteModeData* data = GetQuoteModeData();
    if (!data || !g_pStockMgr) return FALSE;
    CListID* id = GetListID(data, 1);
    if (!id) return FALSE;
    const CListID before = *id;
    CStockList* list = nullptr;
    if (!g_pStockMgr->CreateStockList(id, &list, TRUE) || !list) {
        PaneLog().Write(QVLOG_INFO, "CQuotePaneWnd::LoadList no list for Type=%d, ID=%s", before.GetType(),
                        static_cast<const char*>(before.GetID()));
        return FALSE;
    }
    if (*id != before) {
        // The list is gone: the stock manager gave the default group instead.
        PaneLog().Write(QVLOG_INFO, "CQuotePaneWnd::LoadList list Type=%d, ID=%s replaced by Type=%d, ID=%s",
                        before.GetType(), static_cast<const char*>(before.GetID()), id->GetType(),
                        static_cast<const char*>(id->GetID()));
        SetPageModified(1, 0, 0);
    }
    m_pStockList = list;
    CheckAutoSortAllowed();
    return TRUE;
}

BOOL CQuotePaneWnd::LoadTitle() {
    delete m_pTitle;
    m_pTitle = nullptr;
    CQuoteModeData* data = GetQuoteModeData();
    if (!data || !g_pStockMgr) return FALSE;
    CQuoteTitleRef* title = nullptr;
    if (!g_pStockMgr->CreateTitleRefByName(data->GetTitleListID(), &title, FALSE) || !title) {
        PaneLog().Write(QVLOG_INFO, "CQuotePaneWnd::LoadTitle no column set %s",
                        static_cast<const char*>(data->GetTitleListID()));
        return FALSE;
    }
    m_pTitle = title;
    const int wanted = title->GetFieldCount() + (data->GetShowMessageField() ? 1 : 0);
    if (data->GetColumnWidths().GetSize() != wanted) data->ResetColumnWidths(wanted);
    return TRUE;
}

void CQuotePaneWnd::ComputeFixedColumns() {
    m_nFixedCols = 1;
    if (m_pTitle && m_pTitle->GetFieldCount() > 1 && m_pTitle->GetFieldID(0, 0) == 1 &&
        IsNameField(m_pTitle->GetFieldID(0, 1)))
        m_nFixedCols = 2;
    // The saved first scrolling column, where it no longer fits the set,
    // starts the set's scrolling columns again.
    CQuoteModeData* data = GetQuoteModeData();
    if (!data || !m_pTitle) return;
    const int first = data->GetFirstCol();
    if (first == -1 || first < m_nFixedCols || first >= m_pTitle->GetFieldCount() - 1)
        data->SetFirstCol(DefaultFirstScrollColumn());
}

int CQuotePaneWnd::DefaultFirstScrollColumn() const {
    if (!m_pTitle || m_pTitle->GetFieldCount() < 2) return 0;
    return m_pTitle->GetFieldID(0, 0) == 1 && IsNameField(m_pTitle->GetFieldID(0, 1)) ? 2 : 1;
}

void CQuotePaneWnd::BuildRows() {
    m_rows.clear();
    m_nSubTitleRows = 0;
    if (!m_pStockList) return;
    const auto& headings = m_pStockList->GetGroupEntries();
    const int items = m_pStockList->GetCount();
    const int total = items + static_cast<int>(headings.size());
    m_rows.assign(static_cast<size_t>(total), QuoteRowEntry());
    std::vector<bool> taken(static_cast<size_t>(total), false);
    int k = 0;
    for (const CStockListGroupEntry& heading : headings) {
        // A heading outside the positions (a damaged list) goes to the end.
        int position = heading.first;
        if (position < 0 || position >= total || taken[static_cast<size_t>(position)]) {
            position = -1;
            for (int p = total - 1; p >= 0; --p)
                if (!taken[static_cast<size_t>(p)]) {
                    position = p;
                    break;
                }
            if (position < 0) break;
        }
        ++k;
        QuoteRowEntry& row = m_rows[static_cast<size_t>(position)];
        row.listIndex = k * kQuoteCaptionRowBase;
        row.rowId = position;
        row.sortText = heading.second;
        taken[static_cast<size_t>(position)] = true;
    }
    int item = 0;
    for (int p = 0; p < total && item < items; ++p) {
        if (taken[static_cast<size_t>(p)]) continue;
        QuoteRowEntry& row = m_rows[static_cast<size_t>(p)];
        row.listIndex = item;
        row.rowId = p;
        m_pStockList->GetSymbolIdString(item, row.text, FALSE);
        ++item;
    }
    m_nSubTitleRows = k;
    if (CQuoteModeData* data = GetQuoteModeData()) data->SetSubTitleCnt(k);
}

void CQuotePaneWnd::RebuildRows(BOOL keepOrder) {
    BuildRows();
    BuildCodeToRow();
    m_nRowCount = static_cast<int>(m_rows.size());
    CQuoteModeData* settings = GetQuoteModeData();
    if (!keepOrder) {
        // The rows changed under a sort (an edit of the list): sorted again.
        if (settings && settings->GetAscending() != 0 && m_pStockList && m_nSortState != 0 && m_nSortField > 0) {
            MoveHiddenCaptionRowsLast();
            ApplySort(m_nSortField);
            return;
        }
    }
    // A saved order of exactly this many rows is put back; another length
    // belongs to another list and is ignored.
    if (CQuoteModeData* data = keepOrder ? settings : nullptr) {
        const CUIntArray& inList = data->GetSortIdxInList();
        const CUIntArray& index = data->GetSortIdx();
        if (data->GetAscending() != 0 && inList.GetSize() > 0 && inList.GetSize() == index.GetSize() &&
            inList.GetSize() == m_nRowCount) {
            std::vector<QuoteRowEntry> byListIndex(m_rows);
            std::map<int, QuoteRowEntry> entries;
            for (const QuoteRowEntry& row : m_rows) entries[row.listIndex] = row;
            bool complete = true;
            std::vector<QuoteRowEntry> ordered;
            for (INT_PTR k = 0; k < index.GetSize(); ++k) {
                auto it = entries.find(static_cast<int>(index[k]));
                if (it == entries.end()) {
                    complete = false;
                    break;
                }
                QuoteRowEntry row = it->second;
                row.rowId = static_cast<int>(inList[k]);
                ordered.push_back(row);
            }
            if (complete) {
                m_rows = std::move(ordered);
                // The restored order is the one replies and inserted rows rank against.
                TakeOrderCodes();
            }
        }
    }
    MoveHiddenCaptionRowsLast();
    PassRowsToGrids();
}

void CQuotePaneWnd::MoveHiddenCaptionRowsLast() {
    // Hidden caption rows go to the end, after every symbol row.
    if (!m_bShowSubTitle && m_nSubTitleRows > 0)
        std::stable_partition(m_rows.begin(), m_rows.end(),
                              [](const QuoteRowEntry& r) { return r.listIndex < kQuoteCaptionRowBase; });
}

void CQuotePaneWnd::RebuildRowsInListOrder() {
    BuildRows();
    BuildCodeToRow();
    m_nRowCount = static_cast<int>(m_rows.size());
    RestoreListOrder();
    MoveHiddenCaptionRowsLast();
}

int CQuotePaneWnd::GetShownRowCount() const {
    return m_bShowSubTitle ? m_nRowCount : std::max(m_nRowCount - m_nSubTitleRows, 0);
}

QuoteDisplayRowList CQuotePaneWnd::DisplayRows() const {
    QuoteDisplayRowList rows;
    rows.reserve(m_rows.size());
    for (const QuoteRowEntry& entry : m_rows) {
        QuoteDisplayRow row;
        row.symbolIndex = entry.listIndex;
        row.second = entry.rowId;
        row.sortValue = entry.sortValue;
        row.keyText = entry.text;
        row.caption = entry.sortText;
        rows.push_back(row);
    }
    return rows;
}

CQuoteGridWnd* CQuotePaneWnd::GetGrid(int index) const {
    return index >= 0 && index < GetGridCount() ? m_grids[static_cast<size_t>(index)] : nullptr;
}

void CQuotePaneWnd::DestroyGrids() {
    for (CQuoteGridWnd* grid : m_grids) {
        if (grid->GetSafeHwnd()) grid->DestroyWindow();
        delete grid;
    }
    m_grids.clear();
}

BOOL CQuotePaneWnd::CreateGrids() {
    DestroyGrids();
    CQuoteModeData* data = GetQuoteModeData();
    if (!data || !m_hWnd) return FALSE;
    const int count = std::clamp(std::max(data->GetRow(), 1) * std::max(data->GetColumn(), 1), 1, kMaxGrids);
    for (int i = 0; i < count; ++i) {
        auto grid = std::make_unique<CQuoteGridWnd>();
        if (!grid->Create(this, CRect(0, 0, 0, 0), kFirstGridId + static_cast<UINT>(i), this)) {
            PaneLog().Write(QVLOG_ERROR, "CQuotePaneWnd::CreateGrids grid %d failed", i);
            return FALSE;
        }
        grid->ShowWindow(SW_SHOWNA);
        m_grids.push_back(grid.release());
    }
    return TRUE;
}

void CQuotePaneWnd::PassRowsToGrids() {
    const QuoteDisplayRowList rows = DisplayRows();
    const int shown = GetShownRowCount();
    for (CQuoteGridWnd* grid : m_grids) {
        grid->SetStockList(m_pStockList);
        grid->SetShowCaptionRows(m_bShowSubTitle);
        grid->SetDisplayRows(rows, shown);
        grid->SetRowCount(shown);
        grid->SetSortState(m_nSortState);
        grid->SetSubTitle(m_nTitleRow);
    }
}

void CQuotePaneWnd::PassSettingsToGrids(BOOL all) {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data) return;
    PassRowsToGrids();
    if (!all) return;
    // A width of 0 asks for fitting: the column gets room for its title and
    // for a typical text of its field.
    CUIntArray widths;
    widths.Copy(data->GetColumnWidths());
    if (m_pTitle && m_hWnd) {
        CClientDC dc(this);
        for (INT_PTR c = 0; c < widths.GetSize(); ++c) {
            if (widths[c] != 0) continue;
            const int column = static_cast<int>(c);
            const int field = column < m_pTitle->GetFieldCount() ? m_pTitle->GetFieldID(0, column) : kQuoteMessageField;
            char name[260] = {};
            if (column < m_pTitle->GetFieldCount()) m_pTitle->GetFieldName(0, column, name, sizeof(name));
            // the font the grid draws the column in (codes and names in the text font)
            CFontRef* font = IsTextField(field) || field == kQuoteMessageField ? m_pTextFont : m_pDigitFont;
            CFont* old = m_pTextFont ? dc.SelectObject(m_pTextFont->GetFont()) : nullptr;
            const int title = dc.GetTextExtent(CString(name)).cx;
            if (font) dc.SelectObject(font->GetFont());
            const char* sample = IsNameField(field) ? "國國國國國" : field == 1 ? "0000000" : "00000.00";
            // The first column also holds the row mark of the selected row.
            const int body = dc.GetTextExtent(CString(sample)).cx + (column == 0 ? dc.GetTextExtent(GetRowMark()).cx : 0);
            if (old) dc.SelectObject(old);
            // Where the device measures nothing, from the text height: a
            // full-width character is about as wide as it is high, a digit half.
            const int h = std::max(m_grids.empty() ? 0 : m_grids[0]->GetTextHeight(), 12);
            const int estimatedTitle = static_cast<int>(std::strlen(name)) / 3 * h + 4;
            // (a six-character code and the cell's margins three and a half
            // such widths; the first column's row mark one more)
            const int estimatedBody =
                (IsNameField(field) ? 5 * h : field == 1 ? 7 * h / 2 : 4 * h) + (column == 0 ? h : 0);
            // Codes and names do not change with the quotes: the longest of the
            // list's own (an option's strike and side sit at its code's and
            // name's ends) widens the column beyond the typical text.
            int longest = 0;
            if (IsTextField(field) && column < m_pTitle->GetFieldCount() && m_pTableModel) {
                const size_t rows = std::min<size_t>(m_rows.size(), kFitRowLimit);
                for (size_t r = 0; r < rows; ++r) {
                    const int index = m_rows[r].listIndex;
                    if (index < 0 || index >= kQuoteCaptionRowBase) continue;
                    CString text;
                    if (m_pTableModel->GetCellText(static_cast<UINT>(index), field, text) && !text.IsEmpty())
                        longest = std::max(longest, CellTextWidth(column, field, text, &dc));
                }
            }
            widths[c] = static_cast<UINT>(std::max({title, body, estimatedTitle, estimatedBody, longest}) + 8);
        }
    }
    for (CQuoteGridWnd* grid : m_grids) {
        grid->RemoveAllColumns();
        grid->SetHeaderShown(data->GetShowHeader());
        if (m_pTitle) {
            grid->SetColumns(widths);
            grid->SetFixedColumns(m_nFixedCols);
            // The grids scroll from the settings' first scrolling column.
            grid->SetScrollColumn(std::max(data->GetFirstCol(), m_nFixedCols));
        }
    }
}

int CQuotePaneWnd::GetRowsPerScreen() {
    CQuoteModeData* data = GetQuoteModeData();
    CQuoteGridWnd* first = GetGrid(0);
    if (!data || !first || !first->GetSafeHwnd()) return 0;
    // Laid out: the rows the grids show. Before: what the client height gives.
    CRect rect;
    first->GetClientRect(&rect);
    if (!rect.IsRectEmpty()) {
        int rows = 0;
        for (CQuoteGridWnd* grid : m_grids) rows += grid->GetVisibleRowCount();
        return rows;
    }
    const int gridRows = std::max(data->GetRow(), 1);
    CRect client;
    GetClientRect(&client);
    return GetGridCount() * first->GetVisibleRowCount(std::max((client.Height() - GetTitleBarHeight(FALSE)) / gridRows - 2, 0));
}

void CQuotePaneWnd::PlaceGrids(int cx, int cy, BOOL applyPanel) {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data || m_grids.empty()) return;
    const int cols = std::max(data->GetColumn(), 1);
    // The grids lie below the title bar (a pixel lower in the bare full
    // screen).
    const BOOL bare = IsFullScreenBare(this);
    int top = GetTitleBarHeight(FALSE) + (bare ? 1 : 0);
    // A warrant analysis keeps the condition panel above the grids and the
    // chart below them.
    CRect area(0, top, cx, cy);
    ReserveWarrantPanel(area, applyPanel);
    top = area.top;
    cy = area.bottom;
    const int height = std::max(cy - top, 0);
    TileGrids(cx, height, area, data);
    // Rows that do not fit on one screen: the scroll bar takes a strip at
    // the right (the rows per grid depend on the height alone).
    const BOOL fit = RowsFit();
    // The partial-sort button keeps a strip of its own when the rows fit.
    // In the bare full screen it is left out when the rows fit.
    const BOOL partialButton = IsPartialSortButtonWanted() && m_pPartialSortBtn && m_pPartialSortBtn->GetSafeHwnd() &&
                               !(fit && bare);
    // The column buttons take the top of the strip, beside the header
    // (over it they would hide the end of its last title): columns wider
    // than the grid ask for the strip too.
    const BOOL strip = (!fit && m_pScrollBar) || (fit && partialButton) || (!bare && ColumnButtonsWanted(cx / cols));
    // In the bare full screen the strip lies just outside the grid area,
    // out of sight, and the grids keep the whole width.
    const int gridWidth = strip && !bare ? std::max(cx - kScrollWidth, 0) : cx;
    const int stripLeft = bare ? cx : cx - kScrollWidth;
    if (gridWidth != cx) TileGrids(gridWidth, height, area, data);
    const BOOL buttons =
        LayoutColumnButtons(CRect(0, top, cx, cy), gridWidth / cols, bare ? gridWidth / cols - kScrollWidth : stripLeft);
    int barTop = top;
    if (buttons)
        if (CQuoteGridWnd* first = GetGrid(0)) barTop += first->GetHeaderHeight();
    if (fit) m_nTopRow = 0;
    m_nTopRow = ClampScreenStart(m_nTopRow);
    // Below the scroll bar: the cycle button at the bottom of the strip and
    // the partial-sort button directly above it.
    const int buttonBelow = fit ? 0 : partialButton ? 2 * kScrollWidth : kScrollWidth;
    if (m_pCycleBtn && m_pCycleBtn->GetSafeHwnd()) {
        if (fit) {
            m_pCycleBtn->ShowWindow(SW_HIDE);
        } else {
            m_pCycleBtn->MoveWindow(stripLeft, cy - kScrollWidth, kScrollWidth, kScrollWidth, FALSE);
            m_pCycleBtn->ShowWindow(SW_SHOWNA);
            m_pCycleBtn->Invalidate(FALSE);
        }
    }
    if (m_pPartialSortBtn && m_pPartialSortBtn->GetSafeHwnd()) {
        if (!partialButton) {
            m_pPartialSortBtn->ShowWindow(SW_HIDE);
        } else {
            m_pPartialSortBtn->MoveWindow(stripLeft, fit ? top : cy - 2 * kScrollWidth, kScrollWidth,
                                          kScrollWidth, FALSE);
            m_pPartialSortBtn->ShowWindow(SW_SHOWNA);
            m_pPartialSortBtn->Invalidate(FALSE);
        }
    }
    if (m_pScrollBar && m_pScrollBar->GetSafeHwnd()) {
        if (fit) {
            m_pScrollBar->ShowWindow(SW_HIDE);
        } else {
            m_pScrollBar->MoveWindow(stripLeft, barTop, kScrollWidth,
                                     std::max(cy - buttonBelow - barTop, 0), FALSE);
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
            info.nMin = 0;
            info.nMax = std::max(GetLastRow(), 0);
            info.nPage = static_cast<UINT>(std::max(GetRowsPerScreen(), 1));
            info.nPos = m_nTopRow;
            m_pScrollBar->SetScrollInfo(&info, TRUE);
            m_pScrollBar->ShowWindow(SW_SHOWNA);
            m_pScrollBar->Invalidate(FALSE);
        }
    }
    for (CQuoteGridWnd* grid : m_grids) grid->RefreshLayout();
    EnableColumnButtons();
    // Grid i starts where grid i - 1 ends.
    UpdateGrids();
}

void CQuotePaneWnd::LayoutGrids(int cx, int cy) {
    if (!GetQuoteModeData() || m_grids.empty()) return;
    PlaceGrids(cx, cy, FALSE);
    Invalidate(FALSE);
}

void CQuotePaneWnd::LayoutPane(int cx, int cy, BOOL request) {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data || m_grids.empty()) return;
    LayoutTitleBar(cx);
    PlaceGrids(cx, cy, TRUE);
    // A sort column that the set no longer has ends the sort.
    // (the settings' field when a column-set reload already dropped the pane's)
    const int sortField = m_nSortField > 0 ? m_nSortField : data->GetSortColumn();
    if (m_pTitle && sortField > 0 &&
        (sortField == kQuoteMessageField ? !data->GetShowMessageField() : !IsFieldColumn(sortField))) {
        m_nSortField = -1;
        m_nSortState = 0;
        data->SetSort(-1, 0);
        for (CQuoteGridWnd* grid : m_grids) grid->SetSortState(0);
    }
    UpdateLocalAutoSort();
    // A new screen may change where the automatic sort runs: it starts again
    // through timer 8.
    StopAutoSort();
    ScheduleAutoSort();
    if (request) RequestWindow(m_nTopRow, FALSE);
    // Widths still to be fitted: the settings fit them by themselves, on
    // timer 1, once the rows' texts are in (not on the layout after a
    // border was dragged, which turned that off).
    BOOL fit = FALSE;
    if (m_pTitle && request) {
        const CUIntArray& widths = data->GetColumnWidths();
        if (widths.GetSize() == 0 || widths[0] == 0) {
            data->SetAutoFit(1);
            m_bAutoWidthDue = true;
            SetTimer(kAutoWidthTimer, 3000, nullptr);
            fit = FitColumns(TRUE);
        }
    }
    // A set whose last column has no width yet is fitted as well.
    if (m_pTitle && !fit) {
        const CUIntArray& widths = data->GetColumnWidths();
        const int last = m_pTitle->GetFieldCount() - 1;
        if (last >= 0 && (widths.GetSize() <= last || widths[last] == 0)) fit = FitColumns(FALSE);
    }
    // Widths that changed move the column buttons and the grids' columns.
    if (fit) PlaceGrids(cx, cy, FALSE);
    if (m_nShowType == 2) {
        ApplyWarrantChartColors();
        BuildWarrantCurves();
        if (m_pWarrantChart && m_pWarrantChart->GetSafeHwnd()) m_pWarrantChart->Invalidate(FALSE);
    }
    Invalidate(FALSE);
}

void CQuotePaneWnd::ScrollToRow(int row) {
    const int shown = GetShownRowCount();
    m_nTopRow = std::clamp(row, 0, std::max(shown - 1, 0));
    UpdateGrids();
    RequestWindow(m_nTopRow, FALSE);
    Invalidate(FALSE);
}

void CQuotePaneWnd::DropSubscriptions() {
    m_idTable->Clear();
    m_strWindowCodes.Empty();
    if (m_nQuoteListHandle != 0) m_pool->UpdateQuoteListWithData(m_nQuoteListHandle, "", true, false);
    if (m_nRelatedHandle != 0) m_relatedPool->UpdateQuoteListWithData(m_nRelatedHandle, "", true, false);
    m_strRelatedCodes.Empty();
    m_relatedMap.clear();
}

void CQuotePaneWnd::RequestWindow(int firstRow, BOOL refreshOnly) {
    if (!m_pStockList || !m_pTitle || !m_bShown) return;
    const int perScreen = GetRowsPerScreen();
    const int start = std::max(firstRow - perScreen, 0);
    const int count = std::min(m_nRowCount, 3 * perScreen);
    m_idTable->Clear();
    CString codes;
    for (int r = start; r < start + count && r < m_nRowCount; ++r) {
        const QuoteRowEntry& row = m_rows[static_cast<size_t>(r)];
        if (row.listIndex < 0 || row.listIndex >= kQuoteCaptionRowBase || row.text.IsEmpty()) continue;
        if (!codes.IsEmpty()) codes += ",";
        codes += row.text;
        m_idTable->AddEntry(row.text, row.listIndex);
    }
    m_strWindowCodes = codes;
    // The message column's alert lists are subscribed with the rows.
    CQuoteModeData* settings = GetQuoteModeData();
    if (settings && settings->GetShowMessageField()) {
        const CStringArray& alerts = settings->GetCheckedAlertID();
        for (INT_PTR i = 0; i < alerts.GetSize(); ++i) codes += (codes.IsEmpty() ? "" : ",") + alerts[i];
    }
    if (m_nQuoteListHandle != 0)
        m_pool->UpdateQuoteListWithData(m_nQuoteListHandle, codes, true, false);
    else if (!codes.IsEmpty())
        m_nQuoteListHandle = m_pool->AddQuoteListWithData(codes, true, false, true);
    if (settings && settings->GetShowMessageField()) {
        const CStringArray& alerts = settings->GetCheckedAlertID();
        for (INT_PTR i = 0; i < alerts.GetSize(); ++i)
            if (CStockKey* key = m_pool->GetPoolStockKey(alerts[i].GetString())) {
                key->UpdateTick(24, 0, 0);
                key->UpdateTick(25, 0, 0);
            }
    }
    // A row whose key reads its quotes under another id (a continuous
    // month) is found under that id too.
    for (int r = start; r < start + count && r < m_nRowCount; ++r) {
        const QuoteRowEntry& row = m_rows[static_cast<size_t>(r)];
        if (row.listIndex < 0 || row.listIndex >= kQuoteCaptionRowBase || row.text.IsEmpty()) continue;
        CStockKey* key = m_pool->GetPoolStockKey(row.text.GetString());
        const CString readId = key ? key->GetReadID() : CString();
        if (!readId.IsEmpty() && readId.CompareNoCase(row.text) != 0) m_idTable->AddEntry(readId, row.listIndex);
    }
    ClearAlertTexts();
    // the underlyings of the window's warrants and options, and their volatility
    CollectUnderlyings();
    // a warrant analysis: the panel's base price and volatility first, as
    // the volatilities and the rows' values take them
    if (m_nShowType == 2) {
        SyncConditionDialog(TRUE);
        SetWarrantChartTitles();
    }
    ComputeUnderlyingVolatility();
    // the warrant analysis: the remaining years of the warrants
    ComputeRemainYears(FALSE);
    // the other listing of each row, for the related columns
    CollectRelated();
    if (refreshOnly && m_pTableModel) {
        RefreshVisibleRows();
        RepaintVisibleRows();
        return;
    }
    RebuildTableModel(count, start);
    if (m_nShowType == 2 && BuildWarrantCurves() && m_pWarrantChart) m_pWarrantChart->Invalidate(FALSE);
}

void CQuotePaneWnd::RebuildTableModel(int count, int start) {
    if (!m_pStockList || !m_pTitle) return;
    m_pTableModel = std::make_unique<CQuoteTableModel>();
    CUIntArray keys;
    for (int r = start; r < start + count && r < m_nRowCount; ++r) {
        const int index = m_rows[static_cast<size_t>(r)].listIndex;
        if (index < 0) break;
        if (index >= kQuoteCaptionRowBase) continue;
        keys.Add(static_cast<UINT>(index));
    }
    std::map<int, CString> widest;
    CQuoteUpdateContext context;
    FillListContext(context);
    context.m_thirdKeys = &m_relatedMap;
    context.m_useThirdKey = m_bRelatedColumns;
    m_pTableModel->BuildListRows(m_pool.get(), m_underlyingPool.get(), m_relatedPool.get(), m_pStockList, m_pTitle,
                                 keys, widest, context);
    // The columns widen to the widest texts of the new rows; columns the
    // grids fit themselves are fitted again, now with the rows' codes and names.
    FitColumnWidths(widest);
    if (CQuoteModeData* data = GetQuoteModeData(); data && data->GetColumnWidths().GetSize() > 0 &&
                                                   data->GetColumnWidths()[0] == 0)
        PassSettingsToGrids(TRUE);
    // New rows start without cues, with the snapshots of the rows on screen.
    m_bkCues.clear();
    m_signalCues.clear();
    TakeSnapshots(TRUE);
    for (CQuoteGridWnd* grid : m_grids)
        if (grid->GetSafeHwnd()) grid->Invalidate(FALSE);
}

void CQuotePaneWnd::SetSubscribed(BOOL active) {
    CPaneWnd::SetSubscribed(active);
    m_bShown = active != FALSE;
    if (!IsReady()) return;
    if (active) {
        RequestWindow(m_nTopRow, m_bQuoteArrived ? FALSE : TRUE);
        m_bQuoteArrived = false;
        ScheduleAutoSort();
    } else {
        // Every subscription of the pane ends while it is hidden.
        DropSubscriptions();
        StopAutoSort();
        if (m_hWnd) KillTimer(kAutoSortStartTimer);
    }
}

void CQuotePaneWnd::ReloadList(BOOL resetSort, BOOL syncSymbol, BOOL sortAgain) {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data) return;
    // The columns are fitted to the new rows again.
    m_nAutoWidthTick = 2;
    m_bAutoWidthDue = true;
    LoadList();
    data->SetGridAlign(1);
    CheckAutoSortAllowed();
    if (resetSort) {
        data->SetSort(-1, 0);
        m_nSortField = -1;
        m_nSortState = 0;
    }
    if (m_pStockList) {
        BuildRows();
        BuildCodeToRow();
        m_nRowCount = static_cast<int>(m_rows.size());
    } else {
        m_rows.clear();
        m_nRowCount = 0;
        m_nSubTitleRows = 0;
    }
    MoveHiddenCaptionRowsLast();
    // The selection: row 0 after a reset, else the settings' symbol (or
    // row 0); a caption row passes it on to the next symbol row.
    m_nPrevRow = m_nCurRow;
    int row = resetSort ? -1 : FindActiveSymbolRow();
    if (row < 0) row = 0;
    while (row <= GetLastRow() && SymbolOfRow(row).IsEmpty()) ++row;
    m_nCurRow = row <= GetLastRow() ? row : (GetLastRow() >= 0 ? 0 : -1);
    if (resetSort) m_nTopRow = 0;
    m_nTopRow = ClampScreenStart(m_nTopRow);
    // A set sort orders the new rows (the selection stays on its symbol).
    if (m_pStockList && sortAgain && m_nSortState != 0 && m_nSortField > 0) ApplySort(m_nSortField);
    FillListCombo();
    DropSubscriptions();
    for (CQuoteGridWnd* grid : m_grids) grid->SetAutoSortMark(IsAutoSortActive());
    PassSettingsToGrids(FALSE);
    if (m_cxClient > 0) LayoutPane(m_cxClient, m_cyClient, TRUE);
    else RequestWindow(m_nTopRow, FALSE);
    StartCueTimers();
    for (CQuoteGridWnd* grid : m_grids)
        if (grid->GetSafeHwnd()) grid->Invalidate(FALSE);
    Invalidate(FALSE);
    if (m_nShowType == 2 && BuildWarrantCurves() && m_pWarrantChart && m_pWarrantChart->GetSafeHwnd())
        m_pWarrantChart->UpdateWindow();
    // The selection goes to the page (and, when asked, to the linked panes)
    // unless the page's split bar is being dragged.
    HCURSOR drag = nullptr;
    if (!CPaneWnd::GetDragCursor(&drag)) NotifySelection(TRUE, syncSymbol);
    EnableColumnButtons();
    // The frame's tabs name the new list.
    RefreshFrameTabs();
}

LRESULT CQuotePaneWnd::OnRefreshQuotes(WPARAM, LPARAM) {
    if (!IsReady() || !m_pStockList) return 0;
    // Every cell starts afresh: no cues, no snapshots; the service sends
    // the rows' quotes again.
    if (m_pTableModel) m_pTableModel->RemoveAllRows();
    m_bkCues.clear();
    m_signalCues.clear();
    m_snapshots.clear();
    for (CQuoteGridWnd* grid : m_grids)
        if (grid->GetSafeHwnd()) grid->Invalidate(FALSE);
    UpdateWindow();
    CString codes = m_strWindowCodes;
    if (CQuoteModeData* data = GetQuoteModeData(); data && data->GetShowMessageField()) {
        const CStringArray& alerts = data->GetCheckedAlertID();
        for (INT_PTR i = 0; i < alerts.GetSize(); ++i) codes += (codes.IsEmpty() ? "" : ",") + alerts[i];
    }
    if (!codes.IsEmpty()) m_pool->UpdateStocksData(1, codes);
    if (m_underlyingPool && !m_strUnderlyingCodes.IsEmpty())
        m_underlyingPool->UpdateStocksData(1, m_strUnderlyingCodes);
    if (m_relatedPool && !m_strRelatedCodes.IsEmpty()) m_relatedPool->UpdateStocksData(1, m_strRelatedCodes);
    // The cells are built again from the refreshed keys.
    RequestWindow(m_nTopRow, FALSE);
    m_bQuoteArrived = true;
    return 0;
}

LRESULT CQuotePaneWnd::OnSetListText(WPARAM, LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    CQuoteModeData* data = GetQuoteModeData();
    if (!IsReady() || !data || !text || !*text) return 0;
    CListID list;
    if (!list.FromString(text)) return 0;
    data->SetListID(list);
    ReloadList(TRUE, TRUE, TRUE);
    return 0;
}

void CQuotePaneWnd::ReloadTitle(BOOL resetSort) {
    if (resetSort) m_nSortField = -1;
    if (!LoadTitle()) {
        for (CQuoteGridWnd* grid : m_grids) grid->RemoveAllColumns();
        m_pTableModel.reset();
        Invalidate(FALSE);
        return;
    }
    if (!IsFieldColumn(253)) m_snapshots.clear();
    // A sort running on the old columns ends; the grids start at the left,
    // from the new set's first scrolling column.
    StopAutoSort();
    if (CQuoteModeData* data = GetQuoteModeData()) {
        data->SetGridAlign(1);
        data->SetFirstCol(DefaultFirstScrollColumn());
    }
    if (resetSort) m_nTitleRow = 0;
    StartTitleRowTimer();
    ComputeFixedColumns();
    if (resetSort && m_pStockList) {
        // The rows in list order again, the settings' symbol selected.
        RebuildRowsInListOrder();
        if (const int row = FindActiveSymbolRow(); row >= 0) {
            m_nCurRow = row;
            const int perScreen = GetRowsPerScreen();
            if (perScreen > 0 && (row < m_nTopRow || row >= m_nTopRow + perScreen))
                m_nTopRow = ClampScreenStart(row / perScreen * perScreen);
        }
        PassRowsToGrids();
    }
    PassSettingsToGrids(TRUE);
    for (CQuoteGridWnd* grid : m_grids) grid->SetAutoSortMark(IsAutoSortActive());
    if (m_cxClient > 0) LayoutPane(m_cxClient, m_cyClient, TRUE);
    // The new set's columns fitted to the texts of the rows in view.
    FitColumns(TRUE);
    if (m_cxClient > 0) LayoutPane(m_cxClient, m_cyClient, FALSE);
    EnableColumnButtons();
}

void CQuotePaneWnd::ApplyModeData(CModeData* modeData) {
    auto* next = dynamic_cast<CQuoteModeData*>(modeData);
    CQuoteModeData* current = GetQuoteModeData();
    if (!next || !current || next == current) return;
    ApplyModeDataChange(current, next);
    Invalidate(FALSE);
}

BOOL CQuotePaneWnd::ApplyModeDataChange(CQuoteModeData* current, CQuoteModeData* next) {
    SetPageModified(2, 0, 0);
    const int oldGrids = current->GetRow() * current->GetColumn();
    const int oldColumn = current->GetColumn();
    const CString oldTitle = current->GetTitleListID();
    const INT_PTR oldWidthCount = current->GetColumnWidths().GetSize();
    CUIntArray oldWidths;
    oldWidths.Copy(current->GetColumnWidths());
    const int oldShowSub = current->GetShowSubTitle();
    const int oldShowHeader = current->GetShowHeader();
    const int oldFontSize = current->GetFontSize();
    const CString oldTextFace = current->GetTextFontFace(), oldDigitFace = current->GetDigitFontFace();
    CListID oldList;
    if (CListID* id = GetListID(current, 0)) oldList = *id;
    const INT_PTR newWidthCount = next->GetColumnWidths().GetSize();
    const int oldBkCue = current->GetBkCue(), oldSignalCue = current->GetSignalCue();
    const int oldMessages = current->GetShowMessageField();
    const int oldLockSymbol = current->GetLockSymbol();
    const int oldTitleCycle = m_pTitle ? m_pTitle->GetCycleTime() : 0;
    const int oldGridOrder = current->GetGridOrder();
    const int oldCycleMode = current->GetCycleMode(), oldPartialSort = current->GetPartialSort();
    const int oldShowTitle = current->GetShowTitle(), oldShowType = current->GetShowType();
    CQuoteModeData before;   // the groups as they were
    before.GetGroupIDs().Copy(current->GetGroupIDs());
    before.GetGroupTypes().Copy(current->GetGroupTypes());
    before.GetSelectedGroups().Copy(current->GetSelectedGroups());
    current->CopyFrom(*next);
    // A warrant analysis shows no title bar.
    if (current->GetShowType() == 2) current->SetShowTitle(0);

    bool layout = false;
    if (GroupSettingsDiffer(before, *current)) {
        if (m_groupNames.empty()) LoadGroupNames();
        FillGroupCombo();
        ReloadList();
        layout = true;
    }
    if (current->GetLockSymbol() != oldLockSymbol) {
        if (m_pListCombo && m_pListCombo->GetSafeHwnd()) m_pListCombo->EnableWindow(!current->GetLockSymbol());
        if (m_pGroupCombo && m_pGroupCombo->GetSafeHwnd())
            m_pGroupCombo->EnableWindow(!current->GetLockSymbol() && !current->GetLockGroup());
    }
    CListID newList;
    if (CListID* id = GetListID(current, 1)) newList = *id;
    if (newList != oldList) {
        ReloadList(TRUE, TRUE, TRUE);
        layout = true;
        if (!GetPaneRecord()) return FALSE;
        // The page's panes of the same group and the main frame follow.
        if (CListID* id = GetListID(current, 0)) {
            SendListToSyncGroup(id);
            SendListToMainFrame(4, id);
        }
        ActivateInPage();
    }
    if ((m_pTitle ? m_pTitle->GetCycleTime() : 0) != oldTitleCycle) StartTitleRowTimer();
    if (current->GetColumn() != oldColumn || current->GetRow() * current->GetColumn() != oldGrids) {
        m_nTitleRow = 0;
        CreateGrids();
        PassSettingsToGrids(TRUE);
        layout = true;
    }
    if (current->GetTitleListID() != oldTitle || newWidthCount != oldWidthCount) {
        ReloadTitle(TRUE);
        layout = true;
    } else {
        bool same = oldWidths.GetSize() == current->GetColumnWidths().GetSize();
        for (INT_PTR i = 0; same && i < oldWidths.GetSize(); ++i) same = oldWidths[i] == current->GetColumnWidths()[i];
        if (!same) {
            PassSettingsToGrids(TRUE);
            layout = true;
        }
    }
    if (current->GetPartialSort() != oldPartialSort) {
        // Sorting within the headings on or off: the rows in list order,
        // then sorted again the new way.
        RestoreListOrder();
        if (const int row = FindActiveSymbolRow(); row >= 0) m_nCurRow = row;
        if (m_nSortState != 0 && m_nSortField > 0) ApplySort(m_nSortField);
        PassRowsToGrids();
    }
    if (current->GetShowTitle() != oldShowTitle || current->GetShowType() != oldShowType) layout = true;
    if (current->GetShowSubTitle() != oldShowSub) {
        m_bShowSubTitle = current->GetShowSubTitle() != 0;
        RebuildRows();
        if (const int row = FindActiveSymbolRow(); row >= 0) m_nCurRow = row;
        if (current->GetAscending() != 0 && m_nSortField > 0) ApplySort(m_nSortField);
        layout = true;
    }
    if (current->GetFontSize() != oldFontSize || current->GetTextFontFace() != oldTextFace ||
        current->GetDigitFontFace() != oldDigitFace) {
        // The record's fonts follow the new size and faces by themselves.
        LoadFonts();
        // The combos take the new text font; the columns are fitted to it.
        ApplyTitleColours();
        PassSettingsToGrids(TRUE);
        FitColumns(TRUE);
        EnableColumnButtons();
        layout = true;
    }
    if (current->GetShowHeader() != oldShowHeader) {
        for (CQuoteGridWnd* grid : m_grids) {
            grid->SetHeaderShown(current->GetShowHeader());
            grid->RefreshLayout();
        }
        layout = true;
    }
    // The cycle mode on or off: its timer starts afresh.
    if (current->GetCycleMode() != oldCycleMode) {
        KillTimer(kCycleTimer);
        if (current->GetCycleMode() && m_nCycleSeconds > 0)
            SetTimer(kCycleTimer, static_cast<UINT>(m_nCycleSeconds) * 1000, nullptr);
    }
    // ShowUpDownSymbol, ShowSuttle and ShowCursor: the grids repaint below.
    // Another grid order places the grids anew.
    if (current->GetGridOrder() != oldGridOrder) layout = true;
    // Automatic paging's timer runs while paging is on.
    if (current->GetCycleTime() != m_nCycleSeconds || current->GetCycleMode() != oldCycleMode) {
        m_nCycleSeconds = current->GetCycleTime();
        KillTimer(kCycleTimer);
        if (current->GetCycleMode() && m_nCycleSeconds > 0)
            SetTimer(kCycleTimer, static_cast<UINT>(m_nCycleSeconds) * 1000, nullptr);
        ApplyButtons();
    }
    // A cue switched on runs its expiry timer; switched off, its cues end
    // and are forgotten.
    if (current->GetBkCue()) {
        SetTimer(kBkCueTimer, 3000, nullptr);
    } else if (oldBkCue) {
        KillTimer(kBkCueTimer);
        for (auto& [cueKey, cue] : m_bkCues) cue.until = 0;
        ExpireBackgroundCues(TRUE);
        m_bkCues.clear();
    }
    if (current->GetSignalCue()) {
        SetTimer(kSignalCueTimer, 3000, nullptr);
    } else if (oldSignalCue) {
        KillTimer(kSignalCueTimer);
        for (auto& [cueKey, cue] : m_signalCues) cue.until = 0;
        ExpireSignalCues(TRUE);
        m_signalCues.clear();
    }
    // The message column on: its timer and the alert lists subscribed; off:
    // its messages end.
    if (current->GetShowMessageField() != oldMessages) {
        if (current->GetShowMessageField()) {
            SetTimer(kMessageTimer, static_cast<UINT>(m_nMessagePeriod), nullptr);
            m_alertTexts.clear();
            RequestWindow(m_nTopRow, FALSE);
        } else {
            KillTimer(kMessageTimer);
            ExpireAlertTexts();
            m_alertTexts.clear();
        }
        // The grids gain or lose the message column.
        ApplyColumnWidths();
        layout = true;
    }
    if (layout && m_cxClient > 0) {
        LayoutPane(m_cxClient, m_cyClient, TRUE);
        StartCueTimers();
    }
    ApplyButtons();
    for (CQuoteGridWnd* grid : m_grids) grid->Invalidate(FALSE);
    // The pane frame's tabs show the list as it is now.
    RefreshFrameTabs();
    return TRUE;
}

void CQuotePaneWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // A minimised or empty pane keeps the size it had: the layouts that
    // follow (lists, settings, timers) place the grids for that size.
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
    m_cxClient = cx;
    m_cyClient = cy;
    if (IsReady()) LayoutPane(cx, cy, TRUE);
}

BOOL CQuotePaneWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CQuotePaneWnd::DrawBackground(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    CColorSet* scheme = GetColorSetOfWnd(this);
    pDC->FillSolidRect(&client, scheme ? scheme->GetColor(20) : RGB(0, 0, 0));
    // The lines between the grids: colour 0, in the bare full screen colour 2.
    if (scheme && m_grids.size() > 1) {
        const COLORREF line = scheme->GetColor(IsFullScreenBare(this) ? 2 : 0);
        for (CQuoteGridWnd* grid : m_grids) {
            if (!grid || !grid->GetSafeHwnd()) continue;
            CRect place;
            grid->GetWindowRect(&place);
            ScreenToClient(&place);
            pDC->FillSolidRect(place.right, place.top, 2, place.Height() + 2, line);
            pDC->FillSolidRect(place.left, place.bottom, place.Width() + 2, 2, line);
        }
    }
    DrawTitleBar(pDC);
}

CString CQuotePaneWnd::GetRowMark() {
    CQuoteModeData* data = GetQuoteModeData();
    // No mark where the cursor is shown, nor in the bare full screen.
    return (data && data->GetShowCursor()) || (m_hWnd && IsFullScreenBare(this)) ? CString() : CString(">>");
}

int CQuotePaneWnd::GetLabelColorEntry(int field, int row) {
    // The warrant analysis colours each warrant's name like its curve on
    // the chart (entries 450-461, in turn by row).
    if (m_nShowType != 2 || !IsNameField(field) || row < 0) return -1;
    return 450 + row % 12;
}

CStockKey* CQuotePaneWnd::GetPoolKey(const CString& symbol) { return m_pool->GetPoolStockKey(symbol.GetString()); }

CStockKey* CQuotePaneWnd::GetUnderlyingKey(const CString& symbol) { return GetUnderlyingKeyOf(symbol); }

int CQuotePaneWnd::LookupSubscribed(const char* id) const { return m_idTable->LookupFirst(id); }

void CQuotePaneWnd::OnLinkOpen(CStockKey* key, CStockList*) {
    // The symbol's first page opens, with the pane's list to step through.
    if (!key) return;
    CListID list;
    if (CQuoteModeData* data = GetQuoteModeData())
        if (CListID* id = GetListID(data, 0)) list = *id;
    RequestMainFrameAction(51, BuildSymbolText(key, &list, FALSE));
}

void CQuotePaneWnd::OnSymbolNotify(const CString& symbol, int kind, int flag, const CString& text, int value) {
    if (symbol.IsEmpty()) return;
    CPaneWnd::NotifyPageSymbol(symbol, kind != 0, flag != 0, text, value);
    MarkWarrantSymbol(symbol);
}

void CQuotePaneWnd::NotifyPageSymbol(const CString& symbol, int kind) {
    if (symbol.IsEmpty()) return;
    if (CQuoteModeData* data = GetQuoteModeData()) data->SetSymbol(symbol, TRUE, FALSE);
    CPaneWnd::NotifyPageSymbol(symbol, kind == 1, FALSE, CString(), 0);
}

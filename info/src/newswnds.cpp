// The news pane's split window, headline list and story view.
#include "info/newswnds.h"

#include "app/appwnd.h"
#include "common/colorset.h"
#include "common/stockmgr.h"
#include "dizi/fontref.h"
#include "info/newslists.h"
#include "info/newsmodedata.h"
#include "resources/strings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kBackground = 20;
constexpr int kText = 21;
constexpr int kRowEven = 58;
constexpr int kRowOdd = 59;
constexpr int kSelected = 204;
constexpr int kCaption = 22;

constexpr UINT IDS_NEWS_ALL_PROVIDERS = 46300;
constexpr UINT IDS_NEWS_CATEGORY_MARK = 46301;
constexpr UINT IDS_NEWS_SYMBOL_MARK = 46302;

int TextHeight(CDC* dc) {
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    return tm.tmHeight > 0 ? tm.tmHeight : 14;
}

// Text that reads on a background: the scheme's text colour unless the
// background is light, then black.
COLORREF ReadableOn(COLORREF back, COLORREF text) {
    const int light = (GetRValue(back) * 299 + GetGValue(back) * 587 + GetBValue(back) * 114) / 1000;
    const int ink = (GetRValue(text) * 299 + GetGValue(text) * 587 + GetBValue(text) * 114) / 1000;
    if (std::abs(light - ink) >= 96) return text;
    return light >= 128 ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

// "MM/DD HH:MM" of a headline.
CString TimeColumn(const CNewsTitleItem& e) {
    const CString date = e.DateText(), time = e.TimeText();
    CString out;
    if (date.GetLength() == 8 && time.GetLength() >= 4)
        out.Format("%s/%s %s:%s", date.Mid(4, 2).GetString(), date.Mid(6, 2).GetString(), time.Left(2).GetString(),
                   time.Mid(2, 2).GetString());
    return out;
}

} // namespace

int NewsSplitAreas(int width, int height, int type, int topSize, int downSize, CRect areas[2]) {
    if (type != 2) {
        areas[0] = CRect(1, 1, width - 1, height - 1);
        return 1;
    }
    const int sum = topSize + downSize;
    int c = sum != 0 ? static_cast<int>(static_cast<long long>(height) * topSize / sum) : height;
    if (c == 0) c = height;
    areas[0] = CRect(1, 1, width - 1, c - 1);
    areas[1] = CRect(1, c + 1, width - 1, height - 1);
    return 2;
}

BOOL CorrectNewsSplitterY(int& y, int top, int bottom, int minTop, int minBottom) {
    if (y - top > minTop && bottom - y < minBottom) {
        y = bottom - minBottom;
    } else if (y - top < minTop) {
        if (bottom - y > minBottom) y = top + minTop;
        else if (bottom - y < minBottom) return FALSE;
    }
    return TRUE;
}

// ---- CNewsChildWnd ----------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CNewsChildWnd, CChildPaneSplitWnd)

BOOL CNewsChildWnd::SetActive(int flag) {
    if (m_active == flag) return FALSE;
    m_active = flag;
    return TRUE;
}

void CNewsChildWnd::DrawBackground(CDC* dc, const CRect& rect) { dc->FillSolidRect(&rect, Colour(kBackground, RGB(0, 0, 0))); }

BOOL CNewsChildWnd::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONDBLCLK) {
        if (auto* split = dynamic_cast<CNewsSplitWnd*>(GetParent())) split->SetActiveChild(this);
    }
    return CChildPaneSplitWnd::PreTranslateMessage(msg);
}

CNewsPaneLink* CNewsChildWnd::GetLink() const {
    CWnd* split = GetParent();
    return split ? dynamic_cast<CNewsPaneLink*>(split->GetParent()) : nullptr;
}

CNewsModeData* CNewsChildWnd::GetSettings() const {
    CNewsPaneLink* link = GetLink();
    return link ? link->GetNewsModeData() : nullptr;
}

CNewsTitleList* CNewsChildWnd::GetList() const {
    CNewsPaneLink* link = GetLink();
    return link ? link->GetHeadlineList() : nullptr;
}

CColorSet* CNewsChildWnd::GetScheme() { return GetColorSetOfWnd(this); }

COLORREF CNewsChildWnd::Colour(int entry, COLORREF fallback) {
    CColorSet* scheme = GetScheme();
    return scheme ? scheme->GetColor(entry) : fallback;
}

CFont* CNewsChildWnd::Font(bool larger) {
    CNewsModeData* settings = GetSettings();
    if (!settings) return nullptr;
    CFontRef* ref = larger ? settings->GetLargerFont(0) : settings->GetFont(0);
    return ref ? ref->GetFont() : nullptr;
}

// ---- CNewsTitleWnd ------------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CNewsTitleWnd, CNewsChildWnd)

BEGIN_MESSAGE_MAP(CNewsTitleWnd, CNewsChildWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

int CNewsTitleWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    Measure();
    return 0;
}

void CNewsTitleWnd::Measure() {
    CClientDC dc(this);
    CFont* font = Font(false);
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    m_rowHeight = TextHeight(&dc) + 4;
    if (old) dc.SelectObject(old);
}

void CNewsTitleWnd::RebuildLayout() {
    Measure();
    Invalidate(FALSE);
}

int CNewsTitleWnd::GetCaptionHeight() const {
    CNewsModeData* settings = GetSettings();
    return settings && settings->GetShowTitle() ? m_rowHeight + 4 : 0;
}

int CNewsTitleWnd::GetVisibleRows() const {
    CRect client;
    GetClientRect(&client);
    const int rows = (client.Height() - GetCaptionHeight()) / std::max(m_rowHeight, 1);
    return std::max(rows, 0);
}

int CNewsTitleWnd::HitRow(CPoint point) const {
    CNewsTitleList* list = GetList();
    const int caption = GetCaptionHeight();
    if (!list || point.y < caption) return -1;
    const int row = (point.y - caption) / std::max(m_rowHeight, 1);
    if (row >= GetVisibleRows()) return -1;
    const int index = m_top + row;
    return index < list->GetCount() ? index : -1;
}

static CString TitleCaptionProviders(CNewsModeData* settings) {
    CString text;
    if (!settings || !settings->GetFilterProvider() || settings->GetProviderList().GetSize() == 0) {
        text.LoadString(IDS_NEWS_ALL_PROVIDERS);
        return text;
    }
    CNewsFilterList filter;
    const bool filled = g_pStockMgr && g_pStockMgr->FillNewsFilterList(&filter);
    for (INT_PTR i = 0; i < settings->GetProviderList().GetSize(); ++i) {
        const CString& code = settings->GetProviderList()[i];
        CString name = code;
        for (int k = 0; filled && k < filter.GetProviderCount(); ++k) {
            NewsProviderRecord p;
            if (filter.GetProvider(k, &p) && NewsFieldText(p.code, sizeof p.code) == code)
                name = NewsFieldText(p.name, sizeof p.name);
        }
        if (!text.IsEmpty()) text += "、";
        text += name;
    }
    return text;
}

CString CNewsTitleWnd::CaptionText() const {
    CNewsModeData* settings = GetSettings();
    CString text = TitleCaptionProviders(settings);
    if (settings && settings->GetFilterCat()) {
        CString mark;
        mark.LoadString(IDS_NEWS_CATEGORY_MARK);
        text += " " + mark;
    }
    if (settings && settings->GetFilterSymbol()) {
        CString mark;
        mark.LoadString(IDS_NEWS_SYMBOL_MARK);
        text += " " + mark;
    }
    return text;
}

void CNewsTitleWnd::Paint(CDC* dc, const CRect& client) {
    DrawBackground(dc, client);
    CFont* font = Font(false);
    CFont* old = font ? dc->SelectObject(font) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    const COLORREF text = Colour(kText, RGB(255, 255, 255));
    int y = client.top;
    const int caption = GetCaptionHeight();
    if (caption > 0) {
        CRect bar(client.left, y, client.right, y + caption);
        const COLORREF barColour = Colour(kCaption, RGB(40, 40, 60));
        dc->FillSolidRect(&bar, barColour);
        CFont* larger = Font(true);
        if (larger) dc->SelectObject(larger);
        dc->SetTextColor(ReadableOn(barColour, text));
        CRect inner = bar;
        inner.DeflateRect(4, 0);
        dc->DrawText(CaptionText(), &inner, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        if (font) dc->SelectObject(font);
        y += caption;
    }
    CNewsTitleList* list = GetList();
    const int timeWidth = dc->GetTextExtent("00/00 00:00 ").cx;
    for (int row = 0; list && y < client.bottom; ++row, y += m_rowHeight) {
        const int index = m_top + row;
        const CNewsTitleItem* e = list->GetEntry(index);
        if (!e) break;
        CRect line(client.left, y, client.right, y + m_rowHeight);
        const bool selected = index == m_selected;
        const COLORREF back = selected ? Colour(kSelected, RGB(0, 0, 128))
                                       : Colour(e->Shade ? kRowEven : kRowOdd, RGB(0, 0, 0));
        dc->FillSolidRect(&line, back);
        if (selected) {
            CBrush edge(ReadableOn(back, text));
            dc->FrameRect(&line, &edge);
        }
        dc->SetTextColor(ReadableOn(back, text));
        CRect cell(line.left + 12, line.top, line.left + 12 + timeWidth, line.bottom);
        dc->DrawText(TimeColumn(*e), &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        cell = CRect(cell.right, line.top, line.right - 2, line.bottom);
        dc->DrawText(e->TitleText(), &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    if (old) dc->SelectObject(old);
}

void CNewsTitleWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    Paint(&dc, client);
}

void CNewsTitleWnd::DrawTo(CDC* dc, int x, int y) {
    CRect client;
    GetClientRect(&client);
    client.OffsetRect(x, y);
    const CPoint oldOrg = dc->SetViewportOrg(x, y);
    client.OffsetRect(-x, -y);
    Paint(dc, client);
    dc->SetViewportOrg(oldOrg);
}

void CNewsTitleWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    Invalidate(FALSE);
}

void CNewsTitleWnd::Remember() {
    CNewsTitleList* list = GetList();
    std::memset(&m_selectedRecord, 0, sizeof m_selectedRecord);
    std::memset(&m_topRecord, 0, sizeof m_topRecord);
    if (!list) return;
    list->GetTitle(m_selected, &m_selectedRecord);
    list->GetTitle(m_top, &m_topRecord);
}

void CNewsTitleWnd::Select(int index) {
    CNewsTitleList* list = GetList();
    if (!list || index < 0 || index >= list->GetCount()) return;
    m_selected = index;
    const int visible = std::max(GetVisibleRows(), 1);
    if (m_selected < m_top) m_top = m_selected;
    if (m_selected >= m_top + visible) m_top = m_selected - visible + 1;
    Remember();
    Invalidate(FALSE);
    if (CNewsPaneLink* link = GetLink()) link->ShowArticle(index);
}

void CNewsTitleWnd::GetState(NewsHeadlineRecord& selected, NewsHeadlineRecord& top) const {
    selected = m_selectedRecord;
    top = m_topRecord;
}

void CNewsTitleWnd::SetState(const NewsHeadlineRecord& selected, const NewsHeadlineRecord& top) {
    m_selectedRecord = selected;
    m_topRecord = top;
    OnTitleListChanged(FALSE);
}

void CNewsTitleWnd::OnLButtonDown(UINT, CPoint point) {
    SetFocus();
    const int index = HitRow(point);
    if (index >= 0) Select(index);
}

void CNewsTitleWnd::OnKeyDown(UINT key, UINT, UINT) {
    CNewsTitleList* list = GetList();
    if (!list || list->GetCount() == 0) return;
    const int visible = std::max(GetVisibleRows(), 1);
    int target = m_selected < 0 ? 0 : m_selected;
    switch (key) {
    case VK_UP: target -= 1; break;
    case VK_DOWN: target += 1; break;
    case VK_PRIOR: target -= visible; break;
    case VK_NEXT: target += visible; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = list->GetCount() - 1; break;
    default: return;
    }
    Select(std::clamp(target, 0, list->GetCount() - 1));
}

BOOL CNewsTitleWnd::OnMouseWheel(UINT, short delta, CPoint) {
    CNewsTitleList* list = GetList();
    if (!list) return TRUE;
    const int lines = -delta / 120;
    const int maxTop = std::max(list->GetCount() - std::max(GetVisibleRows(), 1), 0);
    m_top = std::clamp(m_top + lines, 0, maxTop);
    Remember();
    Invalidate(FALSE);
    return TRUE;
}

void CNewsTitleWnd::OnTitleListChanged(int scrollToTop) {
    CNewsTitleList* list = GetList();
    if (!list) {
        ResetContent();
        return;
    }
    // The selected headline keeps its selection wherever it moved; the view
    // keeps the headlines it showed unless the newest is to stay on top.
    const bool hadSelection = m_selectedRecord.provider[0] != 0;
    const bool hadTop = m_topRecord.provider[0] != 0;
    m_selected = hadSelection ? list->FindTitle(&m_selectedRecord) : -1;
    if (scrollToTop || !hadTop) m_top = 0;
    else m_top = std::max(list->FindTitle(&m_topRecord), 0);
    const int maxTop = std::max(list->GetCount() - std::max(GetVisibleRows(), 1), 0);
    m_top = std::clamp(m_top, 0, maxTop);
    Remember();
    Invalidate(FALSE);
}

void CNewsTitleWnd::ResetContent() {
    m_selected = -1;
    m_top = 0;
    std::memset(&m_selectedRecord, 0, sizeof m_selectedRecord);
    std::memset(&m_topRecord, 0, sizeof m_topRecord);
    Invalidate(FALSE);
}

// ---- CNewsSplitWnd ------------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CNewsSplitWnd, CQVSplitWnd)

BEGIN_MESSAGE_MAP(CNewsSplitWnd, CQVSplitWnd)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CNewsPaneLink* CNewsSplitWnd::Link() const { return dynamic_cast<CNewsPaneLink*>(GetParent()); }

CNewsChildWnd* CNewsSplitWnd::GetChild(int pane) const { return dynamic_cast<CNewsChildWnd*>(GetAreaWnd(pane)); }

CNewsTitleWnd* CNewsSplitWnd::GetTitleWnd() const {
    for (int i = 0; i < m_nAreaCount; ++i)
        if (auto* w = dynamic_cast<CNewsTitleWnd*>(GetAreaWnd(i))) return w;
    return nullptr;
}

CNewsDetailWnd* CNewsSplitWnd::GetDetailWnd() const {
    for (int i = 0; i < m_nAreaCount; ++i)
        if (auto* w = dynamic_cast<CNewsDetailWnd*>(GetAreaWnd(i))) return w;
    return nullptr;
}

void CNewsSplitWnd::DestroyParts() {
    m_bTracking = 0;
    m_activeChild = nullptr;
    for (int i = 0; i < m_nAreaCount; ++i) {
        if (m_pAreaWnd[i] && ::IsWindow(m_pAreaWnd[i]->m_hWnd)) m_pAreaWnd[i]->DestroyWindow();
        m_pAreaWnd[i] = nullptr;
    }
    m_nAreaCount = 0;
    m_builtType = 0;
}

BOOL CNewsSplitWnd::SetLayout(int type, BOOL showDetail) {
    const int want = type == 4 ? 4 : (type == 2 && showDetail) ? 2 : 1;
    if (want == m_builtType && m_nAreaCount > 0) return TRUE;
    NewsHeadlineRecord selected{}, topRecord{};
    if (CNewsTitleWnd* old = GetTitleWnd()) old->GetState(selected, topRecord);
    DestroyParts();
    CRect client;
    GetClientRect(&client);
    const int w = std::max<int>(client.Width(), 40), h = std::max<int>(client.Height(), 40);
    int top = 1, down = 1;
    if (CNewsPaneLink* link = Link())
        if (CNewsModeData* settings = link->GetNewsModeData()) settings->GetSplitSizes(top, down);
    CRect areas[2];
    const int count = NewsSplitAreas(w, h, want == 2 ? 2 : 1, top, down, areas);
    CArea layout;
    layout.SetBorder(1);
    layout.SetBar(2);
    layout.SetMinSize(1);
    layout.SetSize(w, h);
    layout.SetPaneCount(count);
    for (int i = 0; i < count; ++i) layout.SetPaneRect(i, areas[i]);
    m_area = layout;
    m_lastArea = layout;
    m_nBorder = 1;
    CRuntimeClass* classes[2] = {want == 4 ? RUNTIME_CLASS(CNewsDetailWnd) : RUNTIME_CLASS(CNewsTitleWnd),
                                 RUNTIME_CLASS(CNewsDetailWnd)};
    SyncTables();
    m_nAreaCount = 0;
    for (int i = 0; i < count; ++i) {
        m_pNextPaneClass = classes[i];
        if (!CreatePaneWindow(i, areas[i], GetNextPaneID(), nullptr)) {
            DestroyParts();
            return FALSE;
        }
        m_nAreaCount = i + 1;
    }
    m_builtType = want;
    m_activeChild = GetChild(0);
    if (m_activeChild) m_activeChild->SetActive(1);
    RecalcLayout();
    if (CNewsTitleWnd* list = GetTitleWnd()) list->SetState(selected, topRecord);
    return TRUE;
}

void CNewsSplitWnd::SetActiveChild(CNewsChildWnd* child) {
    if (child == m_activeChild) return;
    // a part removed by a merge is gone: only a present part is told
    if (m_activeChild && FindArea(m_activeChild) >= 0) m_activeChild->SetActive(0);
    m_activeChild = child;
    if (child && child->SetActive(1)) {
        child->OnActivated();
        child->Invalidate(FALSE);
    }
}

void CNewsSplitWnd::RebuildChildren() {
    for (int i = 0; i < m_nAreaCount; ++i)
        if (CNewsChildWnd* c = GetChild(i)) c->RebuildLayout();
}

void CNewsSplitWnd::ChildrenFontChanged() {
    for (int i = 0; i < m_nAreaCount; ++i)
        if (CNewsChildWnd* c = GetChild(i)) c->OnFontChanged();
}

void CNewsSplitWnd::ResetChildren() {
    for (int i = 0; i < m_nAreaCount; ++i)
        if (CNewsChildWnd* c = GetChild(i)) c->ResetContent();
}

void CNewsSplitWnd::ChildrenColorsChanged() {
    Invalidate(FALSE);
    for (int i = 0; i < m_nAreaCount; ++i)
        if (CNewsChildWnd* c = GetChild(i)) c->OnColorsChanged();
}

void CNewsSplitWnd::TitleListChanged(int scrollToTop) {
    for (int i = 0; i < m_nAreaCount; ++i)
        if (CNewsChildWnd* c = GetChild(i)) c->OnTitleListChanged(scrollToTop);
}

void CNewsSplitWnd::OnMouseMove(UINT flags, CPoint point) {
    m_lastY = point.y;
    if (m_bTracking && m_nAreaCount == 2) {
        CRect client;
        GetClientRect(&client);
        // the limits in the split window's bar model: the bar row itself
        // belongs to neither part
        client.DeflateRect(2 * m_nBorder, 2 * m_nBorder, 2 * m_nBorder, 2 * m_nBorder + 1);
        const int m0 = GetChild(0) ? GetChild(0)->GetMinHeight() : 0;
        const int m1 = GetChild(1) ? GetChild(1)->GetMinHeight() : 0;
        int y = point.y;
        if (!CorrectNewsSplitterY(y, client.top, client.bottom, m0, m1)) return;
        point.y = y;
    }
    CQVSplitWnd::OnMouseMove(flags, point);
}

void CNewsSplitWnd::OnLButtonUp(UINT flags, CPoint point) {
    const bool wasTracking = m_bTracking != 0;
    CQVSplitWnd::OnLButtonUp(flags, point);
    CNewsPaneLink* link = Link();
    CNewsModeData* settings = link ? link->GetNewsModeData() : nullptr;
    if (!wasTracking || !settings) return;
    CRect client;
    GetClientRect(&client);
    if (m_nAreaCount == 2 && point.y <= client.top) {
        // released beyond the top edge: the story alone
        CNewsChildWnd* detail = GetChild(1);
        if (MergedBy(0, 3)) {
            m_builtType = 4;
            settings->SetType(4);
            SetActiveChild(detail);
        }
    } else if (m_nAreaCount == 2 && point.y >= client.bottom - 1) {
        if (MergedBy(1, 2)) {
            m_builtType = 1;
            settings->SetType(1);
            settings->SetShowDetailWnd(0);
            SetActiveChild(GetChild(0));
        }
    } else if (m_nAreaCount == 2) {
        settings->SetSplitSizes(CRect(m_rcArea[0]).Height(), CRect(m_rcArea[1]).Height());
        settings->SetType(2);
    }
    link->OnNewsSettingsChanged();
}

void CNewsSplitWnd::OnSetFocus(CWnd*) {
    if (CNewsTitleWnd* list = dynamic_cast<CNewsTitleWnd*>(GetAreaWnd(0))) list->SetFocus();
}

void CNewsSplitWnd::OnDrawPaneBorder(CDC* dc, CWnd*, const CRect& rect) {
    CRect frame = rect;
    frame.InflateRect(1, 1);
    CColorSet* scheme = GetColorSetOfWnd(this);
    const COLORREF back = scheme ? scheme->GetColor(kBackground) : RGB(0, 0, 0);
    dc->Draw3dRect(&frame, back, ::GetSysColor(COLOR_BTNHIGHLIGHT));
}

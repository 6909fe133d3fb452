// The industry transaction ranking: the industries of the exchange by
// turnover, one of them unfolded at a time to list its member shares.
#include "panes/tick/stats/tickrankwnd.h"

#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "common/symbol/symbolinput.h"
#include "dizi/fontref.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"

#include <algorithm>

// Paints a two-level table from one rank symbol: BuildRows turns the ticks of m_key into m_rows,
// Layout sets row height and scroll bars, and DrawAll paints both levels. Painting also records
// m_hit and m_memberRect, from which HitTest later resolves the mouse. The unfolded and hovered
// rows are kept per exchange, indexed by m_exchange, while m_rows and m_rowCount are shared. New
// rows need BuildRows, then the column widths, then Layout, then a repaint, as in OnDataReload.
IMPLEMENT_DYNCREATE(CTransIndustryRank, CRankBase)

BEGIN_MESSAGE_MAP(CTransIndustryRank, CRankBase)
    ON_MESSAGE(tickrank::kMsgExchangeChosen, OnExchangeChosenHere)
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

namespace {

using tickrank::kMissing;

// The column ids double as string resource ids: GetColumnCaption loads the caption with the id
// itself, so a changed number needs a matching string.
constexpr int kColRank = 62540;
constexpr int kColName = 62541;
constexpr int kColCode = 62542;
constexpr int kColIndustry = 62550;
constexpr int kColValue = 62553;
constexpr int kStatusWidth = 150;

// Values arrive in hundredths, so 1234567 is formatted from 12345.67.
CString ValueText(int value) { return value == kMissing ? CString("--") : tickrank::FormatThousands2f(value * 0.01); }

} // namespace

// Slot 0 describes the industry table, slot 1 the member table. Both put the rank first, a name
// second and the value last, because the member rows are drawn with the same m_widths, position by
// position.
CTransIndustryRank::CTransIndustryRank() {
    const int industries[] = {kColRank, kColIndustry, kColValue};
    const int members[] = {kColRank, kColName, kColValue};
    for (size_t i = 0; i < 3; ++i) {
        m_columns[0][i] = industries[i];
        m_columns[1][i] = members[i];
    }
    m_columnCount[0] = m_columnCount[1] = 3;
    m_mode = 1;
    m_rowCount[0] = m_rowCount[1] = 0;
}

CTransIndustryRank::~CTransIndustryRank() {
    // The flag records that the registration in SelectSymbols succeeded, so nothing is removed
    // that was not added.
    if (m_infoAdded) CStockKey::RemoveInfoData(kNameInfo);
    m_key = nullptr;
    m_pool.ClearPoolStockKey();
}

// Code that changes the unfolded index must also set m_rowCount[1], because Layout, DrawRows0 and
// HitTest take the height of the member block from here.
int CTransIndustryRank::MemberCount() const { return m_rowCount[1]; }

CBitmap& CTransIndustryRank::Icon(bool unfolded) {
    // Loaded on first use. A failed load leaves the handle null, so the next call tries again and
    // callers have to test the handle.
    CBitmap& bitmap = m_icons[unfolded ? 0 : 1];
    if (!bitmap.GetSafeHandle()) bitmap.LoadBitmap(unfolded ? kUnfoldedBitmap : kFoldedBitmap);
    return bitmap;
}

int CTransIndustryRank::IconWidth() {
    BITMAP info{};
    CBitmap& bitmap = Icon(false);
    return bitmap.GetSafeHandle() && bitmap.GetBitmap(&info) ? info.bmWidth : 0;
}

// ---- data ----

void CTransIndustryRank::SelectSymbols() {
    // The key is taken anew for the exchange now chosen, but the name table is registered once; a
    // failed registration is tried again at the next call.
    m_key = AddRankSymbol(m_ids[m_exchange]);
    if (!m_infoAdded) m_infoAdded = CStockKey::AddInfoData(kNameInfo) != FALSE;
}

bool CTransIndustryRank::LoadIndustryNames(int infoType, std::map<CString, CString>& names) {
    // Merges into names: a known code gets the new name, and codes absent from the table keep
    // their entry. False means that the table was missing or empty.
    const CArray<CStringArray>* table = CStockKey::GetInfoArray(infoType);
    if (!table || table->GetSize() == 0) return false;
    for (INT_PTR i = 0; i < table->GetSize(); ++i) {
        const CStringArray& record = table->GetAt(i);
        if (record.GetSize() > 1) names[record.GetAt(0)] = record.GetAt(1);
    }
    return true;
}

// The result is dropped because OnVDDataNotify loads the names again when VDS_INFO_DATA comes.
void CTransIndustryRank::LoadNames() { LoadIndustryNames(kNameInfo, m_names); }

bool CTransIndustryRank::PullUpdates() {
    if (!m_key) return false;
    // News in one source pulls all three, because BuildRows matches the counts in the industry
    // ticks with the member ticks.
    if (!m_key->IsQuoteUpdated() && !m_key->IsTickUpdated(TICK_TRADE) && !m_key->IsTickUpdated(kMemberKind))
        return false;
    m_key->UpdateQuote();
    m_key->UpdateTick(TICK_TRADE, 0, 0);
    m_key->UpdateTick(kMemberKind, 0, 0);
    return true;
}

void CTransIndustryRank::OnSymbolChanged() {
    SetScrollPositions(0);
    SelectSymbols();
    LoadNames();
    Refresh();
}

void CTransIndustryRank::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL) {
    if (!m_key) return;
    m_key->OnVDSDataNotify(kind, data);
    if (kind >= VDS_QUOTE && kind <= VDS_TICK_RELOAD) {
        Refresh();
    } else if (kind == VDS_INFO_DATA && LoadIndustryNames(kNameInfo, m_names)) {
        // Rows hold copies of the names, so they are rebuilt for new names to show, and the widths
        // are updated before Layout adds them up.
        BuildRows();
        UpdateColumnWidths(true, true, 0);
        UpdateColumnWidths(true, true, 1);
        Layout(false);
        InvalidateNow();
    }
}

void CTransIndustryRank::OnDataReload() {
    SetScrollPositions(0);
    SelectSymbols();
    BuildRows();
    UpdateColumnWidths(true, true, 0);
    UpdateColumnWidths(true, true, 1);
    Layout(false);
    InvalidateNow();
}

// The member ticks form one flat run in industry order. Field 256 of an industry tick says how
// many belong to it, and k walks on through the run: counts of 3 and 2 give ticks 0 to 2 to the
// first industry and 3 to 4 to the second. Without a key the old rows stay.
void CTransIndustryRank::BuildRows() {
    if (!m_key) return;
    const int n = m_key->GetTickCurrentIndex(TICK_TRADE);
    const int m = m_key->GetTickCurrentIndex(kMemberKind);
    m_rowCount[0] = n;
    int& unfolded = m_unfolded[m_exchange];
    CString unfoldedCode;
    const bool hadUnfolded = unfolded >= 0 && unfolded < static_cast<int>(m_rows.size());
    // The unfolded industry is remembered by code, because ranks move: if it was row 4 and comes
    // back as row 2, the stored index becomes 2. A code that is not found leaves the index as it
    // was.
    if (hadUnfolded) unfoldedCode = m_rows[static_cast<size_t>(unfolded)].code;
    m_rows.clear();
    int k = 0;
    for (int c = 0; c < n; ++c) {
        IndustryRankRow row;
        row.rank.Format("%d", c + 1);
        const CString code = tickrank::ReadRowCode(m_key, TICK_TRADE, c, 15);
        if (!code.IsEmpty()) {
            row.code = code;
            if (auto it = m_names.find(code); it != m_names.end()) row.name = it->second;
            if (hadUnfolded && code == unfoldedCode) unfolded = c;
        }
        row.value = m_key->GetTickField(TICK_TRADE, c, 51);
        const int e = m_key->GetTickField(TICK_TRADE, c, 256);
        // Without member ticks no row is added, so m_rows ends empty and an unfolded index falls
        // back to -1 below.
        if (m > 0) {
            if (c == unfolded) m_rowCount[1] = e == kMissing ? 0 : e;
            // An industry without a code still takes its members, so that
            // the next industries find theirs.
            for (int taken = 0; e != kMissing && taken < e && k < m; ++taken, ++k) {
                IndustryMemberRow member;
                member.index.Format("%d", taken + 1);
                member.id = tickrank::FormatRankSymbolId(tickrank::ReadRowCode(m_key, kMemberKind, k), m_exchange);
                if (member.id != "--") member.name = GetSymbolCaption(member.id, CString(), TRUE);
                member.value = m_key->GetTickField(kMemberKind, k, 51);
                row.members.push_back(member);
            }
            m_rows.push_back(std::move(row));
        }
    }
    if (unfolded >= static_cast<int>(m_rows.size())) {
        unfolded = -1;
        m_rowCount[1] = 0;
    } else if (unfolded >= 0) {
        // Counted from the stored members, since field 256 can promise more than the run had left.
        m_rowCount[1] = static_cast<int>(m_rows[static_cast<size_t>(unfolded)].members.size());
    }
    m_rowCount[0] = static_cast<int>(m_rows.size());
}

// ---- columns ----

CString CTransIndustryRank::GetColumnCaption(int columnId, int) {
    switch (columnId) {
    case kColRank: case kColName: case kColCode: case kColIndustry: case kColValue:
        return CStrUtil::LoadResourceString(static_cast<UINT>(columnId));
    default: return CString();
    }
}

tickrank::Widths CTransIndustryRank::MeasureRows(int side, bool* changed) {
    tickrank::Widths w{};
    // Side 1 is not measured, as the member rows share the industry widths; it gets zeros and no
    // change.
    if (side != 0 || m_rows.empty() || !GetSafeHwnd()) {
        if (changed) *changed = false;
        return w;
    }
    CClientDC dc(this);
    // The 3 pixels are the gaps DrawRows0 leaves, 2 before the icon and 1 after it.
    const int icon = IconWidth() > 0 ? IconWidth() + 3 : 0;
    for (const IndustryRankRow& row : m_rows) {
        w[0] = std::max(w[0], GetTextWidth(&dc, 1, row.rank, TRUE));
        w[1] = std::max(w[1], GetTextWidth(&dc, 0, row.name, TRUE) + icon);
        w[2] = std::max(w[2], GetTextWidth(&dc, 1, ValueText(row.value), TRUE) + 1);
    }
    // The sample text sets a minimum width, so short industry names do not squeeze the column that
    // the member names share.
    w[1] = std::max(w[1], GetTextWidth(&dc, 0, CString("國國國國國國(888888)"), TRUE) + icon);
    if (changed) *changed = w != m_widths;
    return w;
}

// ---- layout ----

void CTransIndustryRank::Layout(bool revealUnfolded) {
    if (!GetSafeHwnd()) return;
    const bool bare = IsBare();
    {
        CClientDC dc(this);
        // Industry and member rows get one height, from the taller font, so that row positions
        // follow by plain multiplication.
        m_rowHeight = std::max(GetLineHeight(&dc, 1, TRUE, TRUE), GetLineHeight(&dc, 0, TRUE, TRUE)) + 6;
    }
    m_mode = 1;
    CRect r;
    GetContentRect(&r);
    if (r.IsRectEmpty() || m_rowHeight <= 0) return;
    const int h = m_rowHeight, W = r.Width(), H = r.Height();
    const int n = m_rowCount[0];
    const int u = m_unfolded[m_exchange];
    const int members = u >= 0 ? MemberCount() : 0;
    // The headers count as rows: one for the industries and a second above the unfolded members.
    // 30 industries with 5 members need 37 rows, against 31 when folded.
    const int needed = u >= 0 ? n + members + 2 : n + 1;
    const int P = H / h;
    const bool vNeeded = P < needed;
    m_extra = GetColumnExtra(vNeeded ? W - 17 : W);
    int sum = 0;
    for (int v : m_widths) sum += v;
    const int D = sum + m_extra * 3;
    const int V = vNeeded ? W - tickrank::kBarThickness : W;
    const bool hNeeded = V < D;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    SCROLLINFO none{};
    none.cbSize = sizeof none;
    none.fMask = SIF_ALL;
    if (hNeeded) {
        CRect bar(r.left, r.bottom - 18, r.right, r.bottom - 2);
        if (bare) bar.OffsetRect(0, 17);
        m_hBar.MoveWindow(&bar, TRUE);
        const int old = m_hBar.GetScrollPos();
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        info.nMin = 0;
        info.nMax = D;
        info.nPage = static_cast<UINT>(V);
        // With nMax D and page V the last position is D - V + 1: a width of 500 in a view of 300
        // stops at 201. The clamp keeps an old position valid after the view or the columns
        // changed.
        info.nPos = std::clamp(old, 0, std::max(0, D - V + 1));
        m_hBar.SetScrollInfo(&info, TRUE);
        m_hBar.ShowWindow(SW_SHOW);
    } else {
        m_hBar.MoveWindow(0, 0, 0, 0, FALSE);
        // Range and position are zeroed, so a bar that is needed again later starts from 0.
        m_hBar.SetScrollInfo(&none, FALSE);
        m_hBar.ShowWindow(SW_HIDE);
    }
    m_hBarShown = hNeeded;
    if (vNeeded) {
        CRect bar(r.right - tickrank::kBarThickness, r.top, r.right,
                  hNeeded ? r.bottom - tickrank::kBarThickness : r.bottom);
        if (bare) bar.OffsetRect(17, 0);
        m_vBar.MoveWindow(&bar, TRUE);
        int pos = m_vBar.GetScrollPos();
        int maximum = n;
        if (u < 0) {
            // A position past the end, as after the list has shrunk, is pulled back: 30
            // industries, 10 visible rows and position 25 give 20.
            if (n < pos + P - 1) pos = n - P;
        } else {
            maximum = n + members + 1;
            // The last member is row u + members + 2, counted from the industry header as row 0.
            // If it lies below the view, the list scrolls until it is the bottom row, but not so
            // far that the industry itself leaves the top. With u = 4 and P = 10 from position 0,
            // 6 members give position 3; 20 members would give 17 and are held at 5.
            if (revealUnfolded && pos + P - 1 < u + members + 2) {
                pos = u + members - P + 3;
                if (u + 1 < pos) pos = u + 1;
            }
        }
        pos = std::clamp(pos, 0, std::max(0, maximum - P + 1));
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        info.nMin = 0;
        info.nMax = maximum;
        info.nPage = static_cast<UINT>(P);
        info.nPos = pos;
        m_vBar.SetScrollInfo(&info, TRUE);
        m_vBar.ShowWindow(SW_SHOW);
    } else {
        m_vBar.MoveWindow(0, 0, 0, 0, FALSE);
        m_vBar.SetScrollInfo(&none, FALSE);
        m_vBar.ShowWindow(SW_HIDE);
    }
    m_vBarShown = vNeeded;
}

// ---- painting ----

void CTransIndustryRank::DrawStatus(CDC* pDC, int, const RECT* area) {
    CColorSet* scheme = GetColorScheme();
    if (!pDC || !area || !scheme || !g_pFontMgr) return;
    CFontRef* font = nullptr;
    if (!g_pFontMgr->GetTextFont(g_pFontMgr->GetScreenDefaultFontSize(), &font) || !font) return;
    const CString label = CStrUtil::LoadResourceString(62543) + ": ";
    CString value;
    if (m_key) m_key->GetFieldString(47, value, 0);
    CFont* oldFont = pDC->SelectObject(font->GetFont());
    const COLORREF oldColour = pDC->SetTextColor(scheme->GetColor(27));
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CRect r(*area);
    r.left += 4;
    pDC->DrawText(label, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    r.left += pDC->GetTextExtent(label).cx;
    // The value starts where the label ends and is left out if the label fills the strip.
    if (r.left < r.right) pDC->DrawText(value, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColour);
    pDC->SelectObject(oldFont);
}

void CTransIndustryRank::DrawAll(CDC* pDC) {
    CColorSet* scheme = GetColorScheme();
    CTickModeData* data = GetHostModeData();
    if (!pDC || !scheme || !data || m_rowHeight <= 0) return;
    CFontRef* headerFont = data->GetFont(0);
    CFontRef* textFont = data->GetSmallerFont(0);
    CFontRef* digitFont = data->GetSmallerFont(1);
    CRect client;
    GetClientRect(&client);
    CRect content;
    GetContentRect(&content);
    CRect status(std::max(client.left, client.right - kStatusWidth), client.top, client.right,
                 client.top + tickrank::kBandHeight);
    DrawStatus(pDC, 0, &status);
    if (content.IsRectEmpty()) return;
    const int h = m_rowHeight;
    const int x0 = content.left - (m_hBarShown ? m_hBar.GetScrollPos() : 0);
    // The horizontal position counts pixels, the vertical one whole rows. The header starts at y0
    // too, so it scrolls away with the rows.
    const int y0 = content.top - h * (m_vBarShown ? m_vBar.GetScrollPos() : 0);
    int sum = 0;
    for (int v : m_widths) sum += v;
    const int T = sum + m_extra * 3;
    const int n = m_rowCount[0];
    const int u = m_unfolded[m_exchange];
    const int members = u >= 0 ? MemberCount() : 0;
    CRect header(x0, y0, x0 + T, y0 + h);
    CRect industries(x0, y0 + h, x0 + T, y0 + h + h * (u >= 0 ? n + members + 1 : n));
    CRect memberHeader, memberRows, outline;
    if (u >= 0) {
        // Counted in rows from y0, 0 is the industry header, u + 1 the unfolded industry, u + 2
        // the member header and u + 3 the first member.
        memberHeader = CRect(x0, y0 + h * (u + 2), x0 + T, y0 + h * (u + 3));
        memberRows = CRect(x0, y0 + h * (u + 3), x0 + T, y0 + h * (u + 3) + h * members);
        outline = CRect(x0, y0 + h * (u + 1), x0 + T, memberRows.bottom);
    }
    // These start at full size; DrawRows0 and DrawRows1 narrow m_hit to the name column and to the
    // rows drawn.
    m_hit[0] = industries;
    m_hit[1] = memberRows;
    m_memberRect = memberRows;
    CRect clip;
    pDC->GetClipBox(&clip);
    clip.IntersectRect(&clip, &content);
    const int saved = pDC->SaveDC();
    pDC->IntersectClipRect(&content);
    const COLORREF back = scheme->GetColor(50), text = scheme->GetColor(56);
    DrawHeader0(pDC, headerFont, &header, &clip, &back, &text);
    DrawRows0(pDC, textFont, digitFont, &industries, &clip);
    if (!memberHeader.IsRectEmpty()) DrawHeader1(pDC, headerFont, &memberHeader, &clip, &back, &text);
    if (!memberRows.IsRectEmpty()) DrawRows1(pDC, textFont, digitFont, &memberRows, &clip);
    m_memberRect = m_hit[1];
    CRect meet;
    if (u >= 0 && meet.IntersectRect(&outline, &clip)) {
        CPen pen(PS_SOLID, 1, scheme->GetColor(431));
        CPen* oldPen = pDC->SelectObject(&pen);
        const int bottomLimit = content.bottom;
        int bottom = outline.bottom;
        const bool bottomInside = bottom <= bottomLimit;
        // A block that runs past the view ends its side lines after the last whole row: top 40,
        // limit 200 and height 30 give 190. The bottom line is then left out.
        if (!bottomInside) bottom = outline.top + (bottomLimit - outline.top) / h * h;
        if (outline.top >= content.top) {
            pDC->MoveTo(outline.left, outline.top);
            pDC->LineTo(outline.right, outline.top);
        }
        if (bottomInside) {
            pDC->MoveTo(outline.left, bottom);
            // LineTo leaves out its end point, so one more pixel closes the lower right corner.
            pDC->LineTo(outline.right + 1, bottom);
        }
        const int top = std::max(outline.top, static_cast<int>(content.top));
        if (outline.left >= content.left) {
            pDC->MoveTo(outline.left, top);
            pDC->LineTo(outline.left, bottom);
        }
        if (outline.right <= content.right) {
            pDC->MoveTo(outline.right, top);
            pDC->LineTo(outline.right, bottom);
        }
        // The pen has to leave the DC before it goes out of scope, which happens ahead of
        // RestoreDC.
        pDC->SelectObject(oldPen);
    }
    pDC->RestoreDC(saved);
}

// An icon taller than the cell is squeezed in height alone; a smaller one keeps its size and is
// centred.
void CTransIndustryRank::DrawFoldIcon(CDC* pDC, const CRect& cell, bool unfolded) {
    CBitmap& bitmap = Icon(unfolded);
    BITMAP info{};
    if (!bitmap.GetSafeHandle() || !bitmap.GetBitmap(&info)) return;
    CDC mem;
    if (!mem.CreateCompatibleDC(pDC)) return;
    CBitmap* old = mem.SelectObject(&bitmap);
    const int x = cell.left + 2;
    if (info.bmHeight > cell.Height())
        pDC->StretchBlt(x, cell.top, info.bmWidth, cell.Height(), &mem, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    else
        pDC->BitBlt(x, cell.top + (cell.Height() - info.bmHeight) / 2, info.bmWidth, info.bmHeight, &mem, 0, 0,
                    SRCCOPY);
    mem.SelectObject(old);
}

void CTransIndustryRank::DrawRows0(CDC* pDC, CFontRef* textFont, CFontRef* digitFont, RECT* rows, const RECT* clip) {
    CColorSet* scheme = GetColorScheme();
    if (!pDC || !scheme || !rows || !clip || m_rows.empty() || m_rowHeight <= 0) return;
    if (clip->right <= clip->left || clip->bottom <= clip->top) return;
    const int h = m_rowHeight;
    const int u = m_unfolded[m_exchange];
    const int block = u >= 0 ? MemberCount() + 1 : 0;
    const int bottomLimit = clip->bottom - (m_hBarShown ? 16 : 0);
    const int icon = IconWidth();
    int lastBottom = rows->top;
    for (int c = 0; c < static_cast<int>(m_rows.size()); ++c) {
        // Rows after the unfolded one move down by the members and their header: with u = 1 and 3
        // members, industry 2 is drawn 6 rows below the top instead of 2.
        const int top = rows->top + h * c + (u >= 0 && c > u ? h * block : 0);
        if (top + h <= clip->top) continue;
        // A row that does not fit whole above the horizontal bar is not drawn, and later rows lie
        // lower still.
        if (top + h > bottomLimit) break;
        const IndustryRankRow& row = m_rows[static_cast<size_t>(c)];
        const COLORREF back = scheme->GetColor(c == u ? 432 : c % 2 == 0 ? 433 : 20);
        int left = rows->left;
        for (int i = 0; i < 3; ++i) {
            const int id = m_columns[0][static_cast<size_t>(i)];
            CRect cell(left, top, left + m_widths[static_cast<size_t>(i)] + m_extra, top + h);
            left = cell.right;
            pDC->FillSolidRect(&cell, back);
            DrawCellBorder(pDC, &cell);
            const COLORREF oldColour = pDC->SetTextColor(scheme->GetColor(id == kColValue ? 402 : 27));
            if (id == kColRank) {
                DrawCellText(pDC, digitFont, cell, row.rank, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            } else if (id == kColIndustry) {
                // The hit area shrinks to this column, so a click on the rank or the value does
                // not unfold anything.
                m_hit[0].left = cell.left;
                m_hit[0].right = cell.right;
                DrawFoldIcon(pDC, cell, c == u);
                CRect name = cell;
                name.left += 2 + icon + 1;
                DrawCellText(pDC, textFont, name, row.name, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
                if (m_hoverIndustry[m_exchange] == c) DrawUnderline(pDC, textFont, &name, row.name, scheme->GetColor(27));
            } else if (id == kColValue) {
                CRect value = cell;
                value.right -= 1;
                DrawCellText(pDC, digitFont, value, ValueText(row.value), DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
            }
            pDC->SetTextColor(oldColour);
        }
        lastBottom = top + h;
    }
    m_hit[0].bottom = lastBottom;
}

void CTransIndustryRank::DrawRows1(CDC* pDC, CFontRef* textFont, CFontRef* digitFont, RECT* rows, const RECT* clip) {
    CColorSet* scheme = GetColorScheme();
    const int u = m_unfolded[m_exchange];
    if (!pDC || !scheme || !rows || !clip || u < 0 || u >= static_cast<int>(m_rows.size()) || m_rowHeight <= 0) return;
    const std::vector<IndustryMemberRow>& members = m_rows[static_cast<size_t>(u)].members;
    const int h = m_rowHeight;
    const int bottomLimit = clip->bottom - (m_hBarShown ? 16 : 0);
    const int indent = textFont ? GetTextWidth(pDC, 0, CString("國"), TRUE) : 0;
    int lastBottom = rows->top;
    for (int k = 0; k < static_cast<int>(members.size()); ++k) {
        const int top = rows->top + h * k;
        if (top + h <= clip->top) continue;
        if (top + h > bottomLimit) break;
        const IndustryMemberRow& member = members[static_cast<size_t>(k)];
        int left = rows->left;
        for (int i = 0; i < m_columnCount[1] && i < tickrank::kColumnSlots; ++i) {
            const int id = m_columns[1][static_cast<size_t>(i)];
            // The widths of the industry table are used by position, which lines the member
            // columns up below it.
            CRect cell(left, top, left + m_widths[static_cast<size_t>(i)] + m_extra, top + h);
            left = cell.right;
            pDC->FillSolidRect(&cell, scheme->GetColor(432));
            DrawCellBorder(pDC, &cell);
            const COLORREF oldColour = pDC->GetTextColor();
            if (id == kColRank) {
                pDC->SetTextColor(scheme->GetColor(27));
                DrawCellText(pDC, digitFont, cell, member.index, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            } else if (id == kColName) {
                m_hit[1].left = cell.left;
                m_hit[1].right = cell.right;
                const COLORREF colour =
                    member.name == "--" ? scheme->GetColor(27) : tickrank::RankNameColour(scheme, member.id);
                pDC->SetTextColor(colour);
                CRect name = cell;
                name.left += indent;
                DrawCellText(pDC, textFont, name, member.name, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
                if (m_hoverMember[m_exchange] == k) DrawUnderline(pDC, textFont, &name, member.name, colour);
            } else if (id == kColCode) {
                pDC->SetTextColor(scheme->GetColor(27));
                DrawCellText(pDC, digitFont, cell, member.id == "--" ? member.id : member.id.Left(6),
                             DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            } else if (id == kColValue) {
                const CString text = ValueText(member.value);
                pDC->SetTextColor(scheme->GetColor(402));
                CRect value = cell;
                value.right -= 1;
                DrawCellText(pDC, digitFont, value, text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
            }
            pDC->SetTextColor(oldColour);
        }
        lastBottom = top + h;
    }
    m_hit[1].bottom = lastBottom;
}

// ---- the mouse ----

int CTransIndustryRank::HitTest(CPoint point, int part) {
    // Gives an index into m_rows for part 0, into the unfolded members for part 1, or -1. The
    // rectangles come from the last painting and already contain the scroll offset.
    if ((part != 0 && part != 1) || m_rowHeight <= 0) return -1;
    CRect content;
    GetContentRect(&content);
    if (!content.PtInRect(point) || !m_hit[part].PtInRect(point)) return -1;
    int r = (point.y - m_hit[part].top) / m_rowHeight;
    // Below the members their rows and header are taken off again: with u = 1 and 3 members, the
    // seventh row down (r = 6) is industry 2.
    if (part == 0 && !m_memberRect.IsRectEmpty() && point.y >= m_memberRect.bottom) r -= MemberCount() + 1;
    const int count = part == 0 ? static_cast<int>(m_rows.size()) : MemberCount();
    return r >= 0 && r < count ? r : -1;
}

bool CTransIndustryRank::OpenMemberSymbol(CPoint point, bool doubleClick) {
    const int u = m_unfolded[m_exchange];
    if (u < 0 || u >= static_cast<int>(m_rows.size()) || !GetParentPane() || !GetHostModeData()) return false;
    const int m = HitTest(point, 1);
    const std::vector<IndustryMemberRow>& members = m_rows[static_cast<size_t>(u)].members;
    if (m < 0 || m >= static_cast<int>(members.size())) return false;
    return LinkRankSymbol(members[static_cast<size_t>(m)].id, doubleClick);
}

LRESULT CTransIndustryRank::OnExchangeChosenHere(WPARAM wParam, LPARAM lParam) {
    // This runs before OnExchangeChosen, so it clears the state of the exchange that m_exchange
    // holds when the message comes.
    m_unfolded[m_exchange] = m_hoverIndustry[m_exchange] = m_hoverMember[m_exchange] = -1;
    m_rowCount[1] = 0;
    return OnExchangeChosen(wParam, lParam);
}

BOOL CTransIndustryRank::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    // WM_SETCURSOR carries no mouse position, so it is asked from the system.
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    const int oldIndustry = m_hoverIndustry[m_exchange], oldMember = m_hoverMember[m_exchange];
    m_hoverIndustry[m_exchange] = m_hoverMember[m_exchange] = -1;
    CRect members = m_memberRect;
    // One row more at the top takes in the member header. It lies inside m_hit[0] as well and
    // would otherwise count as the industry after the unfolded one.
    members.top -= m_rowHeight;
    if (!m_memberRect.IsRectEmpty() && members.PtInRect(point))
        m_hoverMember[m_exchange] = HitTest(point, 1);
    else if (m_hit[0].PtInRect(point))
        m_hoverIndustry[m_exchange] = HitTest(point, 0);
    if (oldIndustry != m_hoverIndustry[m_exchange] || oldMember != m_hoverMember[m_exchange]) Invalidate(FALSE);
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

void CTransIndustryRank::OnLButtonDown(UINT, CPoint point) {
    if (OpenMemberSymbol(point, false)) return;
    CRect members = m_memberRect;
    members.top -= m_rowHeight;
    if ((!m_memberRect.IsRectEmpty() && members.PtInRect(point)) || !m_hit[0].PtInRect(point)) return;
    const int r = HitTest(point, 0);
    if (r < 0 || r >= static_cast<int>(m_rows.size())) return;
    // A click on the unfolded industry folds it, a click on another moves the unfolding there.
    // m_rowCount[1] has to follow before Layout reads it.
    if (r == m_unfolded[m_exchange]) {
        m_unfolded[m_exchange] = -1;
        m_hoverMember[m_exchange] = -1;
        m_rowCount[1] = 0;
    } else {
        m_unfolded[m_exchange] = r;
        m_rowCount[1] = static_cast<int>(m_rows[static_cast<size_t>(r)].members.size());
    }
    Layout(true);
    InvalidateNow();
}

// The first press of a double click comes as an ordinary button-down, so OnLButtonDown has already
// run; the second press does not toggle an industry again.
void CTransIndustryRank::OnLButtonDblClk(UINT, CPoint point) { OpenMemberSymbol(point, true); }

void CTransIndustryRank::OnContextMenu(CWnd* wnd, CPoint point) {
    const int u = m_unfolded[m_exchange];
    const int m = m_hoverMember[m_exchange];
    // The menu belongs to the member last hovered, not to the point. The indices are checked again
    // because the rows may have been rebuilt since.
    if (!GetParentPane() || !GetHostModeData() || m < 0 || u < 0 || u >= static_cast<int>(m_rows.size()) ||
        m >= static_cast<int>(m_rows[static_cast<size_t>(u)].members.size())) {
        CWnd::OnContextMenu(wnd, point);
        return;
    }
    // A menu called from the keyboard comes with -1, -1 and is placed at the member rows instead.
    if (point.x == -1 && point.y == -1) {
        point = m_memberRect.TopLeft();
        ClientToScreen(&point);
    }
    ShowSymbolMenu(m_rows[static_cast<size_t>(u)].members[static_cast<size_t>(m)].id, point);
}

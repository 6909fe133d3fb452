#pragma once
// The ranking windows of a tick pane: tables of symbols (or industries) that
// the quote server ranks for a whole exchange, Shanghai or Shenzhen.
//
// The server publishes every ranking as the tick rows of a pseudo-symbol
// ("01AB.SH" ...): row i of tick kind 1 is rank i + 1. In the four-letter ids
// the third character names the exchange (A the first, B the second), the
// fourth the table (B the first, A the second). A ranking window subscribes
// the pseudo-symbols of the chosen exchange in a pool of its own; it does not
// depend on the pane's symbol, but it is only offered on Shanghai and
// Shenzhen symbols (exchanges 8 and 9) to a user with the exchange's data
// level.
//
// CExchSelWnd is the strip of two radio buttons with which the user picks
// the exchange; the choice is the pane's settings value RankType (1 first,
// 2 second). CRankBase lays out, scrolls and paints two tables (side 0 and
// side 1, side by side or stacked) under a 30-pixel band; CTotalOrderRank
// and CTransIndustryRank fill them. The order-cancel rankings
// (tickcancelrankwnd.h) are windows of their own that use the same strip.
#include "dizi/flatscrollbar.h"
#include "panes/tick/pane/tickchildwnd.h"
#include "qvstock/stockkey.h"
#include "win32/ctrl.h"

#include <array>
#include <functional>
#include <map>
#include <vector>

class CFontRef;
class CTickModeData;

// ---- shared helpers of the ranking windows ---------------------------------

namespace tickrank {

inline constexpr int kMissing = static_cast<int>(0x80000000);
inline constexpr int kBandHeight = 30;
inline constexpr int kBarThickness = 16;
inline constexpr int kColumnSlots = 9;
inline constexpr int kSideRows = 10;
// Messages of the exchange strip to its window.
inline constexpr UINT kMsgExchangeChosen = 0x534;
inline constexpr UINT kMsgIgnored = 0x533;
inline constexpr UINT kCmdAddToList = 6118;

using Widths = std::array<int, kColumnSlots>;

// "%d" with a comma between every group of three digits (-1234 gives
// "-1,234").
CString FormatThousands(int value);
// "%.2f" with the commas in its integer part.
CString FormatThousands2f(double value);
// Commas put into the integer part of a number text ("1234567.5" gives
// "1,234,567.5"); a text that is not a number stays as it is.
CString InsertThousands(const CString& text);
// The id of a ranked symbol: its code (cut after `keep` characters, blanks
// at the end removed) with the suffix of the ranking's exchange, ".SH" for
// Shanghai (index 0) and ".SZ" for Shenzhen (index 1); "--" for no code.
CString FormatRankSymbolId(const CString& code, int exchangeIndex, int keep = 6);
// The code text of a ranking row (tick field 1), cut after `keep`
// characters with trailing blanks removed; empty when the row has none.
CString ReadRowCode(CStockKey* key, int kind, int row, int keep = 6);
// A price value of tick field 48 as "%.2f" of value / 10^decimals (the
// digits past the second decimal cut, not rounded), with commas; "--" for 0.
CString FormatRankPrice(int value, int decimals);
// The name colour of a ranked symbol: its own, or entry 430 where that is
// only the plain colour.
COLORREF RankNameColour(CColorSet* scheme, const CString& id);
// The pane's pool name, shared by every window that subscribes symbols.
const char* SharedPoolName();

} // namespace tickrank

// ---- the exchange strip ------------------------------------------------------

class CExchSelWnd : public CWnd {
    DECLARE_DYNCREATE(CExchSelWnd)
public:
    static constexpr UINT kId = 109;
    static constexpr UINT kFirstButton = 1101;
    static constexpr UINT kSecondButton = 1102;
    static constexpr int kWidth = 150;

    CExchSelWnd() = default;
    ~CExchSelWnd() override;

    virtual void DrawBackground(CDC* pDC);
    virtual CDC* GetMemDC(int cx, int cy, bool flag);

    // The pane's RankType (1 or 2; a stored value out of range becomes 1);
    // 1 without the owner or its settings record.
    int GetRankType();
    // 0 when the first button is checked, 1 the second, -1 neither.
    int GetSelection();
    // The buttons follow RankType, without telling the owner.
    void SyncWithRankType(bool apply);
    // Renders the strip and its buttons into a foreign DC.
    void PrintTo(CDC* pDC, int scale);
    void Repaint();
    CButton& Button(int index) { return index == 0 ? m_first : m_second; }

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    HBRUSH OnCtlColor(CDC* pDC, CWnd* wnd, UINT ctlColor);
    void OnChoose(UINT id);

protected:
    DECLARE_MESSAGE_MAP()

private:
    CTickModeData* OwnerSettings();
    CColorSet* Scheme();
    CButton m_first;
    CButton m_second;
    CBrush m_brush;
};

namespace tickrank {

// Prints a ranking window into a foreign DC (a page picture): its background
// `back`, the tables `drawAll` draws through an off-screen copy (when `ready`),
// then its exchange strip and scroll bars where they stand, `scale` device
// pixels to one of the window's.
void PrintRankWindow(CWnd& wnd, CDC* pDC, int scale, bool ready, COLORREF back, const std::function<void(CDC*)>& drawAll,
                     CExchSelWnd& selector, CFlatScrollbar& hBar, CFlatScrollbar& vBar);

} // namespace tickrank

// ---- the ranking base ----------------------------------------------------------

class CRankBase : public CTickChildWnd {
    DECLARE_DYNAMIC(CRankBase)
public:
    static constexpr UINT kBarId = 8551;

    CRankBase();
    ~CRankBase() override;

    // ---- the tick child's protocol ----
    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnFontChanged() override;
    void OnColorChanged() override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void DrawToDC(CDC* pDC, int scale) override;
    // Offered without a symbol, and on Shanghai and Shenzhen symbols to a
    // user with that exchange's data level.
    BOOL IsAvailable() override;

    // ---- the ranking's operations ----
    virtual void DrawAll(CDC* pDC);
    virtual void DrawStatus(CDC* pDC, int side, const RECT* band);
    virtual void DrawRows0(CDC* pDC, CFontRef* textFont, CFontRef* digitFont, RECT* rows, const RECT* clip);
    virtual void DrawRows1(CDC* pDC, CFontRef* textFont, CFontRef* digitFont, RECT* rows, const RECT* clip);
    virtual void DrawCaption0(CDC* pDC, CFontRef* font, RECT* band, const RECT* clip);
    virtual void DrawCaption1(CDC* pDC, CFontRef* font, RECT* band, const RECT* clip);
    virtual void DrawCaption(CDC* pDC, CFontRef* font, RECT* band, int side, const RECT* clip);
    virtual void DrawHeader0(CDC* pDC, CFontRef* font, RECT* row, const RECT* clip, const COLORREF* back,
                             const COLORREF* text);
    virtual void DrawHeader1(CDC* pDC, CFontRef* font, RECT* row, const RECT* clip, const COLORREF* back,
                             const COLORREF* text);
    virtual void DrawHeader(CDC* pDC, CFontRef* font, RECT* row, const RECT* clip, int side, const COLORREF* back,
                            const COLORREF* text);
    virtual void Layout(bool revealUnfolded);
    virtual void DrawUnderline(CDC* pDC, CFontRef* font, const RECT* cell, const CString& text, COLORREF colour);
    virtual tickrank::Widths MeasureHeaders(int side, bool* changed);
    virtual tickrank::Widths MeasureRows(int side, bool* changed);
    virtual bool UpdateColumnWidths(bool headers, bool rows, int side);
    virtual int GetColumnExtra(int available);
    virtual CString GetColumnCaption(int columnId, int side);
    virtual CString GetSideCaption(int side);
    virtual bool Refresh();
    virtual void BuildRows() {}
    virtual void SelectSymbols() {}
    virtual bool PullUpdates() { return true; }

    // ---- what the window holds ----
    int GetExchangeIndex() const { return m_exchange; }
    int GetLayoutMode() const { return m_mode; }
    int GetRowHeight() const { return m_rowHeight; }
    int GetExtra() const { return m_extra; }
    const tickrank::Widths& GetWidths() const { return m_widths; }
    const CRect& GetHitRect(int side) const { return m_hit[side]; }
    bool IsVBarShown() const { return m_vBarShown; }
    bool IsHBarShown() const { return m_hBarShown; }
    CFlatScrollbar& VBar() { return m_vBar; }
    CFlatScrollbar& HBar() { return m_hBar; }
    CExchSelWnd& Selector() { return m_selector; }
    CStockkeyPoolMgr& Pool() { return m_pool; }
    void GetContentRect(RECT* out);
    // The rows of a side in view: false when none is.
    bool GetVisibleRowRange(int side, int* first, int* last);
    void ChooseLayoutMode();

    // ---- messages ----
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    LRESULT OnExchangeChosen(WPARAM wParam, LPARAM lParam);
    LRESULT OnIgnoredNotice(WPARAM, LPARAM) { return 0; }

protected:
    using CTickChildWnd::DrawCellText;
    // Drops an id from the pool, adds it again and answers its key (null
    // when either step fails).
    CStockKey* AddRankSymbol(const CString& id);
    void DrawCellText(CDC* pDC, CFontRef* font, RECT cell, const CString& text, UINT format);
    void DrawCellBorder(CDC* pDC, const RECT* cell);
    void SetScrollPositions(int pos);
    bool IsBare();
    // The symbol menu of a ranked symbol at a screen point; false when no
    // menu could be shown.
    bool ShowSymbolMenu(const CString& id, CPoint screen);
    // Hands a ranked symbol to the pane's linked panes (not in bare full screen).
    bool LinkRankSymbol(const CString& id, bool doubleClick);
    void InvalidateNow();

    DECLARE_MESSAGE_MAP()

    CExchSelWnd m_selector;
    CFlatScrollbar m_vBar;
    CFlatScrollbar m_hBar;
    int m_mode = 0;
    CRect m_hit[2];
    std::array<int, tickrank::kColumnSlots> m_columns[2]{};
    int m_columnCount[2] = {0, 0};
    tickrank::Widths m_widths{};
    CStockkeyPoolMgr m_pool;
    int m_rowCount[2] = {0, 0};
    int m_exchange = 0;
    bool m_hBarShown = false;
    bool m_vBarShown = false;
    int m_extra = 4;
    int m_rowHeight = 0;
};

// ---- the total-order ranking ----------------------------------------------------

struct TotalOrderRankRow {
    CString rank = "--";
    CString name = "--";
    CString id = "--";
    int a = tickrank::kMissing;   // orders (tick field 255)
    int b = tickrank::kMissing;   // lots (51)
    int c = tickrank::kMissing;   // amount (150), in units of ...
    int d = tickrank::kMissing;   // ... its scale (149)
};

class CTotalOrderRank : public CRankBase {
    DECLARE_DYNCREATE(CTotalOrderRank)
public:
    static constexpr int kKind = 51;

    CTotalOrderRank();
    ~CTotalOrderRank() override;

    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnDataReload() override;
    void DrawStatus(CDC* pDC, int side, const RECT* band) override;
    void DrawRows0(CDC* pDC, CFontRef* textFont, CFontRef* digitFont, RECT* rows, const RECT* clip) override;
    void DrawRows1(CDC* pDC, CFontRef* textFont, CFontRef* digitFont, RECT* rows, const RECT* clip) override;
    tickrank::Widths MeasureRows(int side, bool* changed) override;
    CString GetColumnCaption(int columnId, int side) override;
    CString GetSideCaption(int side) override;
    void BuildRows() override;
    void SelectSymbols() override;
    bool PullUpdates() override;

    const std::vector<TotalOrderRankRow>& GetRows(int side) const { return m_rows[side]; }
    CString GetSymbolIdAt(int side) const { return m_ids[m_exchange + 2 * side]; }
    CStockKey* GetKey(int side) const { return m_keys[side]; }
    int GetHoveredRow() const { return m_hovered; }
    // -1 off the name column, 0..9 a row of side 0, 10..19 of side 1.
    int HitTest(CPoint point);
    void OpenRowSymbol(CPoint point, bool doubleClick);
    // The text a cell shows ("--" for no value).
    static CString CellText(const TotalOrderRankRow& row, int columnId);

    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnContextMenu(CWnd* wnd, CPoint point);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void DrawSideRows(CDC* pDC, CFontRef* textFont, CFontRef* digitFont, RECT* rows, int side, const RECT* clip);
    CString m_ids[4] = {"01AB.SH", "01BB.SH", "01AA.SH", "01BA.SH"};
    CStockKey* m_keys[2] = {nullptr, nullptr};
    std::vector<TotalOrderRankRow> m_rows[2];
    int m_hovered = -1;
};

// ---- the industry transaction ranking ------------------------------------------

struct IndustryMemberRow {
    CString index = "--";
    CString name = "--";
    CString id = "--";
    int value = tickrank::kMissing;
};

struct IndustryRankRow {
    CString rank = "--";
    CString code = "--";
    CString name = "--";
    int value = tickrank::kMissing;
    std::vector<IndustryMemberRow> members;
};

class CTransIndustryRank : public CRankBase {
    DECLARE_DYNCREATE(CTransIndustryRank)
public:
    static constexpr int kKind = 52;
    static constexpr int kMemberKind = 28;
    static constexpr int kNameInfo = 25;
    static constexpr UINT kUnfoldedBitmap = 12000;
    static constexpr UINT kFoldedBitmap = 12001;

    CTransIndustryRank();
    ~CTransIndustryRank() override;

    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnDataReload() override;
    void DrawAll(CDC* pDC) override;
    void DrawStatus(CDC* pDC, int side, const RECT* band) override;
    void DrawRows0(CDC* pDC, CFontRef* textFont, CFontRef* digitFont, RECT* rows, const RECT* clip) override;
    void DrawRows1(CDC* pDC, CFontRef* textFont, CFontRef* digitFont, RECT* rows, const RECT* clip) override;
    void Layout(bool revealUnfolded) override;
    tickrank::Widths MeasureRows(int side, bool* changed) override;
    CString GetColumnCaption(int columnId, int side) override;
    void BuildRows() override;
    void SelectSymbols() override;
    bool PullUpdates() override;

    // Adds the industry names of an information table (code, name, ...) to
    // `names`; false when the table is missing or empty.
    static bool LoadIndustryNames(int infoType, std::map<CString, CString>& names);
    const std::vector<IndustryRankRow>& GetRows() const { return m_rows; }
    CStockKey* GetKey() const { return m_key; }
    int GetUnfolded() const { return m_unfolded[m_exchange]; }
    int GetHoveredIndustry() const { return m_hoverIndustry[m_exchange]; }
    int GetHoveredMember() const { return m_hoverMember[m_exchange]; }
    const CRect& GetMemberRect() const { return m_memberRect; }
    // part 0 the industries, 1 the members of the unfolded industry.
    int HitTest(CPoint point, int part);
    bool OpenMemberSymbol(CPoint point, bool doubleClick);

    LRESULT OnExchangeChosenHere(WPARAM wParam, LPARAM lParam);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnContextMenu(CWnd* wnd, CPoint point);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void LoadNames();
    void DrawFoldIcon(CDC* pDC, const CRect& cell, bool unfolded);
    // The fold icons, loaded once: 12000 for the unfolded industry, 12001
    // for the others.
    CBitmap& Icon(bool unfolded);
    int IconWidth();
    int MemberCount() const;
    CBitmap m_icons[2];
    CString m_ids[2] = {"02A.SH", "02B.SH"};
    CStockKey* m_key = nullptr;
    std::vector<IndustryRankRow> m_rows;
    int m_unfolded[2] = {-1, -1};
    int m_hoverIndustry[2] = {-1, -1};
    int m_hoverMember[2] = {-1, -1};
    std::map<CString, CString> m_names;
    CRect m_memberRect;
    bool m_infoAdded = false;
};

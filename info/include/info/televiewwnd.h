#pragma once
// The numbered information pages of the Hong Kong market (module 3 of the
// module addresses): a page-number box and a screen of character cells that
// the quote service's text pages fill. The user types a page number (1 to 4
// digits, optionally with ".HK") and Enter; "9999" is the home page, an empty
// screen. Pages that are not text pages show through the fixed-page view's
// HTML display.
//
// The pages are those of the quote service's group tree of type 7 (loaded at
// creation and again when the service reports a change of that tree); a
// number that names no page of the tree shows string 37005 and keeps the page.
//
// CTeleScreenCtrl: the character screen, rows of exactly `columns`
// characters drawn in colour 21 on colour 20 with a font of the given face.
#include "info/fixviewwnd.h"
#include "win32/ctrl.h"

#include <memory>
#include <string>
#include <vector>

class CTeleScreenCtrl : public CStatic {
public:
    CTeleScreenCtrl();
    ~CTeleScreenCtrl() override;

    // A font of the face (at most 31 characters) at the default height;
    // measures its average character width and line height. FALSE without a window.
    BOOL SetScreenFont(LPCSTR face);
    // Sizes the window to the cells and clears every row (nothing for 0 rows
    // or columns). FALSE when the window cannot be sized.
    BOOL SetScreenSize(int rows, int columns);
    BOOL IsValidCell(int row, int column) const;
    // Writes text into a row from a column: at most what fits up to the
    // row's end; a NUL in the copied text ends the row's text. FALSE for an
    // invalid cell.
    BOOL SetRowText(int row, int column, LPCSTR text, BOOL invalidate);
    virtual void DrawRows(CDC* pDC);

    int GetRows() const { return m_rows; }
    int GetColumns() const { return m_columns; }
    int GetCharWidth() const { return m_charWidth; }
    int GetLineHeight() const { return m_lineHeight; }
    // The text of a row (empty for an invalid row).
    CString GetRowText(int row) const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();

    std::unique_ptr<CFont> m_pFont;
    int m_charWidth = 0;
    int m_lineHeight = 0;
    int m_rows = 0;
    int m_columns = 0;
    std::vector<std::string> m_lines;

    DECLARE_MESSAGE_MAP()
};

// One group of the page tree: the quote proxy's group record (72 bytes), its
// sub-groups and its page symbols' records (94 bytes each).
struct TeleGroupNode {
    GroupInfo group{};
    std::vector<std::unique_ptr<TeleGroupNode>> children;
    std::vector<SymbolInfo> symbols;
    int GetSymbolCount() const { return static_cast<int>(symbols.size()); }
};

class CTeleViewWnd : public CFixViewWnd {
    DECLARE_DYNCREATE(CTeleViewWnd)
public:
    static constexpr UINT kLabelId = 6502;
    static constexpr UINT kPageBoxId = 6503;
    static constexpr UINT kScreenId = 6504;
    static constexpr UINT kStrLabel = 37001;
    static constexpr UINT kStrNoPage = 37005;
    static constexpr UINT kStrScreenFace = 36023;
    static constexpr int kPageGroup = 7;
    static constexpr int kScreenRows = 23;
    static constexpr int kScreenColumns = 80;
    static constexpr int kLineStep = 6;

    CTeleViewWnd();
    ~CTeleViewWnd() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    BOOL CreateControls() override;
    void DestroyControls() override;
    BOOL ApplyColorScheme() override;
    BOOL Refresh() override;
    BOOL ShowPage() override;
    BOOL OnPageData(int kind, const void* record) override;
    BOOL SetPageText(const char* text, int length) override;

    // ---- pages
    BOOL LoadPageTree();
    // The node's page of that symbol, or of its sub-groups (depth first); null when none.
    static const SymbolInfo* FindPage(const TeleGroupNode* node, const CString& pageSymbol);
    // A typed page ("1", "0001", "1.hk") as the page symbol "0001.HK"; FALSE
    // for another market, more than 4 or non-digit characters, or a page
    // that no group lists (except "9999").
    BOOL NormalizePageSymbol(CString& text) const;
    static BOOL IsPageNumber(const CString& text);
    // Opens the typed page; FALSE, with message 37005, when it is refused.
    BOOL GoToPage(const CString& text);
    // Writes page bytes from an offset of the page into the screen's rows.
    BOOL PutText(int offset, const char* data, int length);
    void PlaceControls();

    const std::vector<std::unique_ptr<TeleGroupNode>>& GetPageTree() const { return m_tree; }
    CTeleScreenCtrl* GetScreen() const { return m_pScreen.get(); }
    CEdit& GetPageBox() { return m_pageBox; }
    CStatic& GetPageLabel() { return m_label; }
    BOOL IsTextMode() const { return m_bTextMode; }
    CSize GetContentSize() const { return CSize(m_nContentWidth, m_nContentHeight); }
    BOOL IsHScrollShown() const { return m_bHScroll; }
    BOOL IsVScrollShown() const { return m_bVScroll; }
    const CString& GetMarket() const { return m_strMarket; }

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    void OnSetFocus(CWnd* pOldWnd);
    void OnSize(UINT nType, int cx, int cy);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnTeleNotify(WPARAM wParam, LPARAM lParam);
    void ScrollBy(int bar, UINT code, int thumb);

    CString m_strMarket = "HK";
    int m_nPageGroup = kPageGroup;
    std::vector<std::unique_ptr<TeleGroupNode>> m_tree;
    CStatic m_label;
    CEdit m_pageBox;
    BOOL m_bHScroll = FALSE;
    BOOL m_bVScroll = FALSE;
    std::unique_ptr<CTeleScreenCtrl> m_pScreen;
    BOOL m_bTextMode = TRUE;
    int m_nContentWidth = 0;
    int m_nContentHeight = 0;
    int m_nLabelCharWidth = 0;
    int m_nLabelHeight = 0;
    CBrush m_backBrush;                       // colour 20 behind the page label
    COLORREF m_backColor = CLR_INVALID;

    DECLARE_MESSAGE_MAP()
};

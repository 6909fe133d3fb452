#pragma once
// One-line strips of the Hong Kong module view and its page.
//
// CTickCreditRateWnd (kind 7 of the Hong Kong page): the latest record of the
// symbol's credit-rate data (stored data kind 17): a title, the record's date
// and its values side by side. Records that share the latest date take turns
// on the page's 5-second timer.
//
// CTickIndexWnd: one index at a time (its name, price, change and change
// ratio) right of an icon button (8998) whose menu lists every index it knows
// (commands 10861-10950). The indexes come from the Hong Kong index group,
// the same group's items whose name holds string 42157, and the indexes the
// page's symbol belongs to (relation kind 6). The module view places a
// CTickStockIndexWnd (first position 0) and a CTickIndustryWnd (first
// position 19) in its title strip and takes colours, fonts and symbol from
// its Hong Kong page.
#include "panes/tick/pane/ticknotoolchild.h"
#include "win32/ctrl.h"

#include <memory>
#include <vector>

class CQVIconButton;
class CStockList;
class CHKPageWnd;

class CTickCreditRateWnd : public CTickNoToolChildWnd {
    DECLARE_DYNCREATE(CTickCreditRateWnd)
public:
    static constexpr int kDataKind = 17;
    static constexpr UINT kStrTitle = 42152;

    CTickCreditRateWnd();
    ~CTickCreditRateWnd() override;

    CStockKey* GetStockKey() override;
    BOOL IsParentReady() override;
    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnColorChanged() override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void DrawToDC(CDC* pDC, int scale) override;
    // The page's 5-second rotation.
    void OnSlowRefresh() override;

    // The records anew from the key; their number.
    int RebuildRecords();
    int GetRecordDate(int index);
    const CStringArray* GetRecord(int index);
    // YYYYMMDD -> "YYYY/MM/DD"; other dates an empty text.
    static CString FormatRecordDate(int date);
    // The values a record shows: all but the last of more than two.
    static int ShownValueCount(int values) { return values > 2 ? values - 1 : values; }
    // Whether a value is drawn in the digit font (a non-zero integer).
    static bool IsDigitValue(const CString& text);

    int GetCurrentRecord() const { return m_current; }
    const std::vector<UINT>& GetRotation() const { return m_rotation; }
    const CString& GetLatestDate() const { return m_latest; }

    void OnMouseMove(UINT flags, CPoint point);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void RequestData();
    void DrawStrip(CDC* pDC);

    int m_current = 0;
    int m_rotationAt = 0;
    int m_titleWidth = 0;
    std::vector<const CStringArray*> m_records;
    std::vector<CString> m_dates;
    std::vector<CString> m_sortedDates;
    CString m_latest;
    std::vector<UINT> m_rotation;
};

class CTickIndexWnd : public CTickNoToolChildWnd {
    DECLARE_DYNCREATE(CTickIndexWnd)
public:
    static constexpr UINT kButtonId = 8998;
    static constexpr UINT kButtonBitmap = 9564;
    static constexpr UINT kFirstIndexCmd = 10861;
    static constexpr UINT kLastIndexCmd = 10950;
    static constexpr UINT kStrFilter = 42157;
    static constexpr int kRelationKind = 6;

    CTickIndexWnd();
    explicit CTickIndexWnd(int firstPosition);
    ~CTickIndexWnd() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnFontChanged() override;
    void OnColorChanged() override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void DrawToDC(CDC* pDC, int scale) override;
    CStockKey* GetStockKey() override;
    CTickModeData* GetHostModeData() override;

    // The Hong Kong page the parent view holds.
    CHKPageWnd* GetHostPage();
    // TRUE when at least one source exists.
    BOOL ReloadSources();
    int GetItemCount() const { return m_groupCount + m_filteredCount + m_relatedCount; }
    int GetGroupCount() const { return m_groupCount; }
    int GetFilteredCount() const { return m_filteredCount; }
    int GetRelatedCount() const { return m_relatedCount; }
    int GetPosition() const { return m_position; }
    // The menu button (null before the window exists).
    CWnd* GetMenuButton() const;
    // The key of a position of the combined list (outside it: position 0).
    CStockKey* GetIndexKey(int position);
    // Whether the menu opens with the sources there are.
    virtual BOOL CanOpenMenu() const;
    // The menu's items: the name of each position's key, in order.
    BOOL BuildMenu(CMenu& menu);
    // The text of the line's field 79 ("(%s)"), or empty when missing.
    static CString RatioText(const CString& text) { return text.IsEmpty() ? text : "(" + text + ")"; }

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnMouseMove(UINT flags, CPoint point);
    // Plain window handling of the mouse: no drawing-tool handling here.
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnRButtonDblClk(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);
    void OnIndexMenu();
    void OnSelectIndex(UINT id);

protected:
    void DrawIndexLine(CDC* pDC, int position);
    BOOL HandleListNotify(CStockList* list, WPARAM kind, LPARAM data);
    static void BindList(CStockList* list);
    void DeleteSources();

    int m_position = 0;
    CStockList* m_related = nullptr;
    CStockList* m_group = nullptr;
    CStockList* m_filter = nullptr;
    std::vector<CStockKey*> m_filtered;
    int m_groupCount = 0;
    int m_relatedCount = 0;
    int m_filteredCount = 0;
    CStockKey* m_paneKey = nullptr;
    std::unique_ptr<CQVIconButton> m_button;
    // The button's picture (bitmap 9564) and the one while the mouse is over
    // it (9565).
    CImageList m_buttonImages[2];
    HICON m_buttonIcons[2]{};
    CRect m_buttonRect;
    DECLARE_MESSAGE_MAP()
};

class CTickStockIndexWnd : public CTickIndexWnd {
    DECLARE_DYNCREATE(CTickStockIndexWnd)
public:
    CTickStockIndexWnd() : CTickIndexWnd(0) {}
    void OnSymbolChanged() override;
    BOOL CanOpenMenu() const override;

protected:
    DECLARE_MESSAGE_MAP()
};

class CTickIndustryWnd : public CTickIndexWnd {
    DECLARE_DYNCREATE(CTickIndustryWnd)
public:
    static constexpr int kFirstPosition = 19;
    CTickIndustryWnd() : CTickIndexWnd(kFirstPosition) {}
    void OnSymbolChanged() override;

protected:
    DECLARE_MESSAGE_MAP()
};

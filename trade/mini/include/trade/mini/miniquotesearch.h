#pragma once
// The one-line quote strip at the top of the mini-trade quote window: for the
// window's symbol, left to right, the name (with its status mark), the price
// with a market-state or tick-direction marker, the change with a rise or
// fall triangle, the change in percent and the volume with its unit, in the
// colours of the window's scheme. Items that do not fit are left out whole.
#include "trade/mini/selectfont.h"
#include "win32/afxwin.h"

#include <vector>

class CColorSet;
class CFont;
class CTickModeData;
class CStockKey;

class CMiniQuoteSearchWnd : public CWnd {
    DECLARE_DYNCREATE(CMiniQuoteSearchWnd)
public:
    static constexpr int kMissing = static_cast<int>(0x80000000);

    CMiniQuoteSearchWnd();
    ~CMiniQuoteSearchWnd() override;

    BOOL CreateStrip(CWnd* parent, UINT id);
    virtual CTickModeData* GetModeData();
    virtual void OnQuoteNotify(WPARAM kind, LPARAM data, BOOL counts);
    // The item text of a field (2, 48, 78, 79, 52) and its value; kMissing
    // and an empty text without a key or for another field.
    virtual int GetFieldText(int field, CString& text);
    void SetSymbolText(const CString& symbol);
    const CString& GetSymbolText() const { return m_symbol; }
    void SetHiddenFields(const std::vector<int>& fields) { m_hidden = fields; }
    const CRect& GetStatusMarkRect() const { return m_rcMark; }
    // The items drawn in the last paint (field ids, left to right).
    const std::vector<int>& GetDrawnItems() const { return m_drawn; }
    // A tool (id -1) over the status mark, when one is shown; -1 elsewhere.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    // The status mark's tip: the symbol's status text (at most 80
    // characters), empty without a key.
    CString GetStatusTipText() const;
    // The status mark's font: the device context's current font with a cell
    // 2 pixels lower; FALSE without a current font.
    static BOOL MakeMarkFont(CDC* dc, CFont& font);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The key of the symbol shown: the mini-trade quote window's.
    virtual CStockKey* Key() const;
    // The colour scheme it paints in: the mini-trade quote window's.
    virtual CColorSet* Scheme() const;

private:
    void Paint();
    void DrawItems(CDC* dc);
    // Each item draws from x and returns the width it used; -1 when it did
    // not fit (the row ends there).
    int DrawName(CDC* dc, int x);
    int DrawPrice(CDC* dc, int x);
    int DrawChange(CDC* dc, int x);
    int DrawPercent(CDC* dc, int x);
    int DrawVolume(CDC* dc, int x);
    int FieldOf(int field) const;
    // A tool tip's need-text notification (either form); TRUE when taken.
    BOOL OnTipText(NMHDR* pNMHDR, LRESULT* pResult);

    CRect m_rcDraw;
    CRect m_rcMark;
    CString m_symbol;
    std::vector<int> m_hidden;
    std::vector<int> m_drawn;
    CFont* m_pTextFont = nullptr;
    CFont* m_pDigitFont = nullptr;
};

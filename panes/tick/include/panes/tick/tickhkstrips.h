#pragma once
// One-line strips of the Hong Kong page.
//
// CTickCreditRateWnd (kind 7 of the Hong Kong page): the latest record of the
// symbol's credit-rate data (stored data kind 17): a title, the record's date
// and its values side by side. Records that share the latest date take turns
// on the page's 5-second timer.

#include "panes/tick/ticknotoolchild.h"

#include <memory>
#include <vector>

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

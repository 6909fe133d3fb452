#pragma once
// One data buffer of a chart: the bars of the price series (data type 0,
// QVHistData records) or the aligned records of a server-computed indicator
// series, with the five numbers of the bar window.
//
// Window: nSlots bar slots across the plot, nShown bars shown, nLead bars
// before the window (the first shown bar has index nLead), nFuture empty
// slots after the newest bar, nAfter bars after the window. The array holds
// nLead + nShown + max(nSlots - nShown, nAfter) records; the first
// nLead + nShown + nAfter hold data.
#include "qvstock/qvdefs.h"
#include "win32/cstring.h"

#include <cstdint>
#include <vector>

class CTADataSeries {
public:
    // Record sizes by kind: 0 bars (48), 1 ticks (32), 2-5 server records of
    // one to four values (16, 24, 32, 40), 6 plain dates (4).
    static int RecordSize(int kind);
    static int ArraySize(int nSlots, int nShown, int nLead, int nAfter);

    CTADataSeries(int type, const char* text, int kind, const void* records, int count);

    int GetType() const { return m_type; }
    const CString& GetText() const { return m_text; }
    int GetKind() const { return m_kind; }
    int GetRecordCount() const { return m_count; }
    void* GetRecords() { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    const void* GetRecords() const { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    // The records as bars (kind 0 only; null otherwise).
    QVHistData* GetBars() { return m_kind == 0 ? static_cast<QVHistData*>(GetRecords()) : nullptr; }
    const QVHistData* GetBars() const { return m_kind == 0 ? static_cast<const QVHistData*>(GetRecords()) : nullptr; }
    // Replaces the records (the window stays).
    void SetRecords(const void* records, int count);

    void SetWindow(int nSlots, int nShown, int nLead, int nFuture, int nAfter);
    int GetSlots() const { return m_nSlots; }
    int GetShown() const { return m_nShown; }
    int GetLead() const { return m_nLead; }
    int GetFuture() const { return m_nFuture; }
    int GetAfter() const { return m_nAfter; }
    bool HasWindow(int nSlots, int nShown, int nLead, int nFuture, int nAfter) const {
        return m_nSlots == nSlots && m_nShown == nShown && m_nLead == nLead && m_nFuture == nFuture &&
               m_nAfter == nAfter;
    }
    // Records that hold data: nLead + nShown + nAfter (cut to the array).
    int GetDataCount() const;
    // Index of the first shown bar.
    int GetWindowStart() const { return m_nLead; }
    // One past the last shown bar.
    int GetVisibleEnd() const { return m_nLead + m_nShown; }
    // One past the last slot of the window.
    int GetSpanEnd() const { return m_nLead + m_nSlots; }
    // Date of the record at index i (its trade date for bars); 0 outside.
    int GetRecordDate(int i) const;

private:
    int m_type = 0;
    CString m_text;
    int m_kind = 0;
    int m_count = 0;
    std::vector<unsigned char> m_bytes;   // operator new aligns it for the records
    int m_nSlots = 0, m_nShown = 0, m_nLead = 0, m_nFuture = 0, m_nAfter = 0;
};

#pragma once
// One data buffer of a chart: the bars of the price series (data type 0,
// QVHistData records) or the aligned records of a server-computed indicator
// series, with the five numbers of the bar window.
//
// Window: nSlots bar slots across the plot, nShown bars shown, nLead bars
// before the window (the first shown bar has index nLead), nFuture dated
// slots after the shown bars (loaded bars and blank slots together), nAfter
// bars after the window. The array holds
// nLead + nShown + max(nSlots - nShown, nAfter) records; the first
// nLead + nShown + nAfter hold data.
//
//   0 .. GetShownEnd()-1           lead bars, then the shown bars
//   GetShownEnd() .. GetDataEnd()-1  bars after the window
//   GetDataEnd() .. GetDatedEnd()-1  blank slots carrying the calendar days
//                                    that follow the newest bar (bars only)
//   .. GetSpanEnd()-1               remaining blank slots
//
// The series can also refresh its newest slot from the quote's instant
// values (day and longer frequencies) or ask the quote library to prepare
// the minute data of its kind (intraday frequencies).
#include "qvstock/qvdefs.h"
#include "win32/cstring.h"

#include <cstdint>
#include <memory>
#include <vector>

class CStockKey;

class CTADataSeries {
public:
    // Record sizes by kind: 0 bars (48), 1 ticks (32), 2-5 server records of
    // one to four values (16, 24, 32, 40), 6 plain dates (4).
    static int RecordSize(int kind);
    static int ArraySize(int nSlots, int nShown, int nLead, int nAfter);

    static int CalcSpanEnd(int nSlots, int nShown, int nLead, int nAfter) { return ArraySize(nSlots, nShown, nLead, nAfter); }
    static int CalcDataEnd(int nShown, int nLead, int nAfter) { return nLead + nShown + nAfter; }

    CTADataSeries(int type, const char* text, int kind, const void* records, int count);
    // A series sized for its window: CalcSpanEnd slots, copied from `records`
    // (which hold that many) or zero, then the blank slots dated.
    CTADataSeries(int type, const char* text, int kind, int nSlots, int nShown, int nLead, int nFuture, int nAfter,
                  const void* records);

    int GetType() const { return m_type; }
    const CString& GetText() const { return m_text; }
    int GetKind() const { return m_kind; }
    int GetRecordCount() const { return m_count; }
    int GetRecordSize() const { return RecordSize(m_kind); }
    void* GetRecords() { return m_bytes && !m_bytes->empty() ? m_bytes->data() : nullptr; }
    const void* GetRecords() const { return m_bytes && !m_bytes->empty() ? m_bytes->data() : nullptr; }
    // The records as bars (kind 0 only; null otherwise).
    QVHistData* GetBars() { return m_kind == 0 ? static_cast<QVHistData*>(GetRecords()) : nullptr; }
    const QVHistData* GetBars() const { return m_kind == 0 ? static_cast<const QVHistData*>(GetRecords()) : nullptr; }
    // Address of record i; the caller keeps i below GetRecordCount().
    void* GetRecord(int i) { return static_cast<unsigned char*>(GetRecords()) + static_cast<size_t>(i) * GetRecordSize(); }
    // Replaces the records (the window stays).
    void SetRecords(const void* records, int count);

    // Replaces the five window counts and dates the blank slots.
    void SetWindow(int nSlots, int nShown, int nLead, int nFuture, int nAfter);
    // Writes the calendar days after the newest loaded bar into both date
    // fields of the blank slots up to GetDatedEnd() (bar series only; never
    // past the buffer). Called again after the newest bar changes.
    void ExtendDates();

    // Rewrites the newest loaded slot from the quote's instant value of the
    // series' data type. True when there is nothing to do (no loaded slot,
    // no trade yet today, a type without instant values); false without a
    // valid quote, without a buffer, or when the record the type fills is
    // larger than the slot.
    bool RefreshInstantValue(CStockKey* key, int frequency);
    // Asks the quote library for the minute values its data type is built
    // from; false without a valid quote or for a type it has none for.
    bool PrimeMinuteTickData(CStockKey* key, int frequency);
    // The same two under the names the engine's callers know them by.
    bool UpdateInstantValue(CStockKey* key, int frequency) { return RefreshInstantValue(key, frequency); }
    bool UpdateInstantMinTick(CStockKey* key, int frequency) { return PrimeMinuteTickData(key, frequency); }

    int GetSlots() const { return m_nSlots; }
    int GetShown() const { return m_nShown; }
    int GetLead() const { return m_nLead; }
    int GetFuture() const { return m_nFuture; }
    int GetAfter() const { return m_nAfter; }
    // The same by what they mean (GetType is the series' data kind): its
    // parameter text, its record layout, and the window counts (slots across
    // the chart, bars shown, warm-up bars before them, dated slots after
    // them, loaded bars after the window).
    CString GetParam() const { return m_text; }
    int GetRecordType() const { return m_kind; }
    int GetViewSlots() const { return m_nSlots; }
    int GetShownBars() const { return m_nShown; }
    int GetLeadBars() const { return m_nLead; }
    int GetDatedSlots() const { return m_nFuture; }
    int GetTrailBars() const { return m_nAfter; }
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
    // One past the last shown bar, the last loaded bar, the last dated slot.
    int GetShownEnd() const { return m_nLead + m_nShown; }
    int GetDataEnd() const { return CalcDataEnd(m_nShown, m_nLead, m_nAfter); }
    int GetDatedEnd() const { return m_nLead + m_nShown + m_nFuture; }
    // The window's end (one past the last shown bar) and its limit (the end
    // plus the empty future slots).
    int GetWindowEnd() const { return GetShownEnd(); }
    int GetWindowLimit() const { return GetDatedEnd(); }
    // The first blank slot the last ExtendDates dated (0 when none).
    int GetDatedFrom() const { return m_datedTo > m_datedFrom ? m_datedFrom : 0; }
    // Slots the window spans (the buffer's size when built for it).
    int GetSpanEnd() const { return CalcSpanEnd(m_nSlots, m_nShown, m_nLead, m_nAfter); }
    // Date of the record at index i (its trade date for bars); 0 outside.
    int GetRecordDate(int i) const;

private:
    int m_type = 0;
    CString m_text;
    int m_kind = 0;
    int m_count = 0;
    // The records, shared by the copies of a series (a copy or an assignment
    // takes the same buffer; the last owner frees it); operator new aligns
    // it for the records. SetRecords gives the series a buffer of its own.
    std::shared_ptr<std::vector<unsigned char>> m_bytes;
    int m_nSlots = 0, m_nShown = 0, m_nLead = 0, m_nFuture = 0, m_nAfter = 0;
    int m_datedFrom = 0, m_datedTo = 0;   // the blank slots ExtendDates dated
};

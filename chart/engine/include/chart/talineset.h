#pragma once
// The output points of an indicator kept as one array per value slot: a date
// and a time array and, per slot (lines and the running sums the formulas
// keep), one array of doubles over all points. A formula that writes one
// line over a million bars touches 8 bytes per bar of that line only.
//
// out[i] gives a small handle to point i with the calls of TAValueData
// (GetDate, GetTime, GetValue, SetValue), so a formula written against
// points serves both a std::vector<TAValueData> and a TALineSet. A slot that
// was never written reads the missing value.
#include "chart/tarecords.h"

#include <cstddef>
#include <vector>

class TALineSet;

// Point i of a TALineSet.
class TAPointRef {
public:
    TAPointRef(TALineSet* set, size_t i) : m_set(set), m_i(i) {}
    inline int GetDate() const;
    inline int GetTime() const;
    inline double GetValue(unsigned k) const;
    inline void SetValue(double v, unsigned k);

private:
    TALineSet* m_set;
    size_t m_i;
};

class TALineSet {
public:
    // Slots every point holds after Resize or Reset (the lines most
    // indicators draw).
    static constexpr unsigned kBaseSlots = 4;

    size_t size() const { return m_dates.size(); }
    bool empty() const { return m_dates.empty(); }
    void clear();
    // Keeps points 0..count-1; new points are undated with every slot missing.
    void Resize(size_t count);
    // Makes the set hold `count` points dated as bars[0..count-1]; points
    // from `first` on take their bar's date and time and every slot missing.
    void Realign(const TAKData* bars, size_t first, size_t count);
    // Makes slots 0..count-1 exist (new slots missing at every point).
    void EnsureSlots(unsigned count) {
        if (count > m_slots) GrowSlots(count);
    }
    unsigned GetSlotCount() const { return m_slots; }

    int GetDate(size_t i) const { return m_dates[i]; }
    int GetTime(size_t i) const { return m_times[i]; }
    // Points whose time the indicator keeps as its own (the server values
    // keep none: time 0).
    void SetTime(size_t i, int time) { m_times[i] = time; }
    double GetValue(size_t i, unsigned k) const { return k < m_slots ? m_cols[k][i] : kTAMissing; }
    void SetValue(size_t i, unsigned k, double v) {
        if (k >= m_slots) GrowSlots(k + 1);
        m_cols[k][i] = v;
        MarkWritten(i);
    }
    // Dates point i (the server-valued lines keep no time of day).
    void SetDateTime(size_t i, int date, int time) {
        m_dates[i] = date;
        m_times[i] = time;
        MarkWritten(i);
    }
    // The array of slot k over all points (null for a slot never written).
    const double* Column(unsigned k) const { return k < m_slots ? m_cols[k] : nullptr; }
    // For writing: any point may change.
    double* Column(unsigned k) {
        MarkWritten(0);
        return k < m_slots ? m_cols[k] : nullptr;
    }
    // For writing points `from` on only.
    double* ColumnFrom(unsigned k, size_t from) {
        MarkWritten(from);
        return k < m_slots ? m_cols[k] : nullptr;
    }

    // The first point whose values may have changed since the last call
    // (kNoneWritten when none); the next call starts over. Lets a reader
    // keep what it worked out from the points before.
    static constexpr size_t kNoneWritten = static_cast<size_t>(-1);
    size_t TakeWrittenFrom() const {
        const size_t from = m_writtenFrom;
        m_writtenFrom = kNoneWritten;
        return from;
    }

    // Point i as a record of its own (date, time and every slot).
    void CopyPoint(size_t i, TAValueData* out) const;

    TAPointRef operator[](size_t i) { return TAPointRef(this, i); }
    TAPointRef operator[](size_t i) const { return TAPointRef(const_cast<TALineSet*>(this), i); }

private:
    void GrowSlots(unsigned count);
    void RefreshColumns();
    static size_t StrideFor(size_t capacity);

    // Slot k lives at m_block[k * m_stride ...]; the stride is padded so that
    // the slots of one point do not share a cache set (a formula writes
    // several slots per bar side by side).
    std::vector<int> m_dates;
    std::vector<int> m_times;
    std::vector<double> m_block;
    size_t m_stride = 0;
    std::vector<double*> m_cols;
    unsigned m_slots = 0;
    mutable size_t m_writtenFrom = 0;

    void MarkWritten(size_t from) {
        if (from < m_writtenFrom) m_writtenFrom = from;
    }
};

inline int TAPointRef::GetDate() const { return m_set->GetDate(m_i); }
inline int TAPointRef::GetTime() const { return m_set->GetTime(m_i); }
inline double TAPointRef::GetValue(unsigned k) const { return m_set->GetValue(m_i, k); }
inline void TAPointRef::SetValue(double v, unsigned k) { m_set->SetValue(m_i, k, v); }

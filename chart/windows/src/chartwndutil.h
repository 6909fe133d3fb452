#pragma once
// Helpers shared by the chart window's source files.
#include "win32/cstring.h"

#include <chrono>

namespace chartwnd {

// Elapsed milliseconds of a step, read only while the performance log is on.
class StepTimer {
public:
    explicit StepTimer(bool on) : m_on(on) {
        if (on) m_start = std::chrono::steady_clock::now();
    }
    // Milliseconds since the start (or the last Lap) and starts again.
    unsigned Lap() {
        if (!m_on) return 0;
        auto now = std::chrono::steady_clock::now();
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_start).count();
        m_start = now;
        return static_cast<unsigned>(ms);
    }
    bool IsOn() const { return m_on; }

private:
    bool m_on;
    std::chrono::steady_clock::time_point m_start{};
};

// Frequency classes: 1 ticks, 2-7 and 17-22 minutes.
inline bool IsTickFreq(int f) { return f == 1; }
inline bool IsMinuteFreq(int f) { return (f >= 2 && f <= 7) || (f >= 17 && f <= 22); }
// The frequency's short text of chart titles ("日", "5分"); empty for an
// unknown code.
CString FreqTitleText(int f);

} // namespace chartwnd

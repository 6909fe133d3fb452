// Chart frequency classes, texts and menu commands.
#include "zirevu/frequency.h"

#include "qvcommon/qvcommon.h"

namespace {

// Display order; the menu commands 8582-8603 follow it.
constexpr int kOrder[22] = {1, 2, 18, 3, 4, 5, 17, 6, 19, 7, 20, 21, 22, 8, 9, 10, 11, 12, 13, 14, 15, 16};
constexpr UINT kFirstCommand = 8582;

struct Names {
    const char* dlg;
    const char* chart;
};
// Indexed by code - 1: traditional, then simplified.
constexpr Names kTraditional[22] = {
    {"Tick", "Tick"},         {"1分鐘", "1分"},         {"3分鐘", "3分"},       {"5分鐘", "5分"},
    {"10分鐘", "10分"},       {"30分鐘", "30分"},       {"60分鐘", "60分"},     {"日線", "日"},
    {"週線", "週"},           {"月線", "月"},           {"還原日線", "還原日"}, {"還原週線", "還原週"},
    {"還原月線", "還原月"},   {"季線", "季"},           {"半年線", "半年"},     {"年線", "年"},
    {"15分鐘", "15分"},       {"2分鐘", "2分"},         {"45分鐘", "45分"},     {"90分鐘", "90分"},
    {"120分鐘", "120分"},     {"240分鐘", "240分"},
};
constexpr Names kSimplified[22] = {
    {"Tick", "Tick"},         {"1分钟", "1分"},         {"3分钟", "3分"},       {"5分钟", "5分"},
    {"10分钟", "10分"},       {"30分钟", "30分"},       {"60分钟", "60分"},     {"日线", "日"},
    {"周线", "周"},           {"月线", "月"},           {"复权日线", "复权日"}, {"复权周线", "复权周"},
    {"复权月线", "复权月"},   {"季线", "季"},           {"半年线", "半年"},     {"年线", "年"},
    {"15分钟", "15分"},       {"2分钟", "2分"},         {"45分钟", "45分"},     {"90分钟", "90分"},
    {"120分钟", "120分"},     {"240分钟", "240分"},
};

const Names* NamesOf(int f) {
    if (!CFrequencyUtility::IsValid(f)) return nullptr;
    return IsTraditionChinese() ? &kTraditional[f - 1] : &kSimplified[f - 1];
}

} // namespace

BOOL CFrequencyUtility::IsValid(int f) { return f >= 1 && f <= 22; }
BOOL CFrequencyUtility::IsTick(int f) { return f == FREQ_TICK; }
BOOL CFrequencyUtility::IsMin(int f) { return GetMinutes(f) > 0; }
BOOL CFrequencyUtility::IsDWM(int f) { return f >= FREQ_DAY && f <= FREQ_MONTH; }
BOOL CFrequencyUtility::IsAdjustDWM(int f) { return f >= FREQ_ADJ_DAY && f <= FREQ_ADJ_MONTH; }
BOOL CFrequencyUtility::IsDAdjustD(int f) { return f == FREQ_DAY || f == FREQ_ADJ_DAY; }
BOOL CFrequencyUtility::IsWAdjustW(int f) { return f == FREQ_WEEK || f == FREQ_ADJ_WEEK; }
BOOL CFrequencyUtility::IsMAdjustM(int f) { return f == FREQ_MONTH || f == FREQ_ADJ_MONTH; }
BOOL CFrequencyUtility::IsQHY(int f) { return f >= FREQ_QUARTER && f <= FREQ_YEAR; }

int CFrequencyUtility::GetMinutes(int f) {
    switch (f) {
    case FREQ_MIN1: return 1;
    case FREQ_MIN2: return 2;
    case FREQ_MIN3: return 3;
    case FREQ_MIN5: return 5;
    case FREQ_MIN10: return 10;
    case FREQ_MIN15: return 15;
    case FREQ_MIN30: return 30;
    case FREQ_MIN45: return 45;
    case FREQ_MIN60: return 60;
    case FREQ_MIN90: return 90;
    case FREQ_MIN120: return 120;
    case FREQ_MIN240: return 240;
    default: return 0;
    }
}

int CFrequencyUtility::SwitchFrequencyType(UINT nCommandID) {
    if (nCommandID < kFirstCommand || nCommandID >= kFirstCommand + 22) return 0;
    return kOrder[nCommandID - kFirstCommand];
}

UINT CFrequencyUtility::SwitchKChartPopupID(int nFreq) {
    for (int i = 0; i < 22; ++i)
        if (kOrder[i] == nFreq) return kFirstCommand + static_cast<UINT>(i);
    return 0;
}

CString CFrequencyUtility::GetDlgString(int nFreq) {
    const Names* n = NamesOf(nFreq);
    return n ? CString(n->dlg) : CString();
}

CString CFrequencyUtility::GetKChartString(int nFreq) {
    const Names* n = NamesOf(nFreq);
    return n ? CString(n->chart) : CString();
}

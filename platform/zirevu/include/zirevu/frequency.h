#pragma once
// Chart frequencies: the codes, their classes, their texts and the menu
// commands that choose them.
#include "win32/afx.h"

// Codes 1 to 22; 23 is the end of an iteration.
enum FrequencyType {
    FREQ_TICK = 1,
    FREQ_MIN1 = 2, FREQ_MIN3 = 3, FREQ_MIN5 = 4, FREQ_MIN10 = 5, FREQ_MIN30 = 6, FREQ_MIN60 = 7,
    FREQ_DAY = 8, FREQ_WEEK = 9, FREQ_MONTH = 10,
    FREQ_ADJ_DAY = 11, FREQ_ADJ_WEEK = 12, FREQ_ADJ_MONTH = 13,
    FREQ_QUARTER = 14, FREQ_HALFYEAR = 15, FREQ_YEAR = 16,
    FREQ_MIN15 = 17, FREQ_MIN2 = 18, FREQ_MIN45 = 19, FREQ_MIN90 = 20, FREQ_MIN120 = 21, FREQ_MIN240 = 22,
    FREQ_END = 23,
};

class CFrequencyUtility {
public:
    static constexpr int size = 22;   // number of frequencies

    static BOOL IsValid(int nFreq);            // 1..22
    static BOOL IsTick(int nFreq);             // the tick frequency
    static BOOL IsMin(int nFreq);              // minute frequencies
    static BOOL IsDWM(int nFreq);              // day, week, month
    static BOOL IsAdjustDWM(int nFreq);        // adjusted day, week, month
    static BOOL IsDAdjustD(int nFreq);         // day or adjusted day
    static BOOL IsWAdjustW(int nFreq);         // week or adjusted week
    static BOOL IsMAdjustM(int nFreq);         // month or adjusted month
    static BOOL IsQHY(int nFreq);              // quarter, half year, year
    // Minutes of one bar of a minute frequency (0 for the others).
    static int GetMinutes(int nFreq);

    // Menu commands 8582-8603 choose the frequencies in their display order;
    // 0 / 0 for anything else.
    static int SwitchFrequencyType(UINT nCommandID);
    static UINT SwitchKChartPopupID(int nFreq);

    // Texts of the edition: the name in choice lists ("5分鐘", "還原週線") and
    // the short one of chart titles ("5分", "還原週"); empty for an invalid code.
    static CString GetDlgString(int nFreq);
    static CString GetKChartString(int nFreq);
};

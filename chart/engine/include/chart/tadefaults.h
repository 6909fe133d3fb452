#pragma once
// The default parameters of the indicators whose parameters the user can
// set: per id up to four integer parameters (fractions as integers with
// implied decimals), a default text parameter, one extra integer and the
// show flags of the first four value lines, with the limits of each
// parameter for the settings pages.

// Limits of one parameter: its default, minimum, maximum and the number of
// implied decimal places (all 0 where the indicator has no such parameter).
struct IndicatorParamLimit {
    int def;
    int min;
    int max;
    int decimals;
};

struct IndicatorDefaultRecord {
    int id;
    int param[4];
    const char* text;   // null: none
    int extra;
    int lineFlags[4];
    IndicatorParamLimit limits[4];
};

// The table, in its fixed order; `count` receives the number of records.
const IndicatorDefaultRecord* IndicatorDefaults(int* count);
// The first record of an id, null when the table holds none.
const IndicatorDefaultRecord* FindIndicatorDefaults(int id);

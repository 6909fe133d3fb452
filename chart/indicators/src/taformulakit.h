#pragma once
// Small steps the formula files share: parameter reads, the bar tests, the
// end of a computation and the writing of a whole point. Every formula is a
// template over the two point stores (a std::vector<TAValueData> and a
// TALineSet); these helpers serve both.
#include "chart/taformulas.h"
#include "chart/talineset.h"
#include "chart/tarecords.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// The four-bar steps for processors with AVX are built (TAFourBarSteps
// chooses them at run time).
#define SORVIK_FOUR_BARS 1
#endif

namespace taformula {

// Two values side by side in one vector register, for formulas that step two
// lines (or two bars) together with the operations of the one-by-one form,
// so that each lane gives the same bits.
typedef double TwoValues __attribute__((vector_size(16)));
// Stores both values at at[0] and at[1].
inline void StoreTwo(double* at, TwoValues v) { std::memcpy(at, &v, sizeof v); }

#ifdef __SSE2__
// v[0] and v[1] as doubles.
inline TwoValues IntsTwo(const int* v) {
    return TwoValues(_mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v))));
}

// Price `type` of bars i and i + 1 as TAPriceColumns::Price gives them (the
// same operations, side by side), for the types the columns serve.
inline TwoValues PriceTwo(const TAPriceColumns& cols, size_t i, int type) {
    const TwoValues third = {0.3333333333333333, 0.3333333333333333}, quarter = {0.25, 0.25}, two = {2.0, 2.0};
    const TwoValues missing = {kTAMissing, kTAMissing}, zero = {0.0, 0.0};
    TwoValues v = zero;
    switch (type) {
    case 0: v = IntsTwo(cols.Close() + i); break;
    case 1: v = IntsTwo(cols.High() + i); break;
    case 2: v = IntsTwo(cols.Low() + i); break;
    case 3: v = (IntsTwo(cols.Low() + i) + IntsTwo(cols.Close() + i) + IntsTwo(cols.High() + i)) * third; break;
    case 4: v = (IntsTwo(cols.Low() + i) + two * IntsTwo(cols.Close() + i) + IntsTwo(cols.High() + i)) * quarter; break;
    case 5:
        v = (IntsTwo(cols.Low() + i) + IntsTwo(cols.Close() + i) + IntsTwo(cols.High() + i) + IntsTwo(cols.Open() + i)) *
            quarter;
        break;
    default: break;
    }
    return v == missing ? zero : v;
}
#endif

#ifdef SORVIK_FOUR_BARS
// at[0..3] as doubles.
[[gnu::target("avx")]] inline __m256d FourInts(const int* at) {
    return _mm256_cvtepi32_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
}

// v with each missing value as 0, as TAPriceColumns::Price gives a price.
[[gnu::target("avx")]] inline __m256d MissingToZero(__m256d v) {
    return _mm256_andnot_pd(_mm256_cmp_pd(v, _mm256_set1_pd(kTAMissing), _CMP_EQ_OQ), v);
}
#endif

// The first bar of a line-set computation ending at `end` whose running
// values are kept (kTARunningValuesKept).
inline int KeepRunningFrom(int end) { return end - kTARunningValuesKept; }

inline int Param(const std::vector<int>& p, size_t i) { return i < p.size() ? p[i] : 0; }
// A bar with data: its date is above 0.
inline bool Valid(const TAKData& b) { return TAIsValidDate(b.date); }
inline bool Dated(const TAKData& b) { return b.date != 0; }
inline bool Present(double v) { return v != kTAMissing; }

// The end of a computation: `to`, cut to the bars and the points.
template <class Points>
int End(const std::vector<TAKData>& bars, const Points& out, int to) {
    return std::min({to, static_cast<int>(bars.size()), static_cast<int>(out.size())});
}

// Replaces the values of point i by `values` (a point record then holds
// exactly those; a line set writes them into its first slots).
inline void PutSlots(std::vector<TAValueData>& out, size_t i, std::initializer_list<double> values) {
    out[i].SetValues(std::vector<double>(values));
}
inline void PutSlots(TALineSet& out, size_t i, std::initializer_list<double> values) {
    unsigned k = 0;
    for (double v : values) out.SetValue(i, k++, v);
}
inline void PutSlots(std::vector<TAValueData>& out, size_t i, const std::vector<double>& values) {
    out[i].SetValues(values);
}
inline void PutSlots(TALineSet& out, size_t i, const std::vector<double>& values) {
    for (unsigned k = 0; k < values.size(); ++k) out.SetValue(i, k, values[k]);
}

template <class Points>
double Slot(const Points& out, int i, unsigned k) {
    return i >= 0 && i < static_cast<int>(out.size()) ? out[static_cast<size_t>(i)].GetValue(k) : kTAMissing;
}
template <class Points>
void Set(Points& out, int i, unsigned k, double v) {
    out[static_cast<size_t>(i)].SetValue(v, k);
}

} // namespace taformula

#pragma once
// The ready-made strategy rules CRule00 to CRule32: each picks the contracts
// of one option strategy from the target's option chain (and, for CRule010
// and CRule110, the mini index futures), around the underlying price S.
//
//   C<= / P<=   the call / put with the highest strike at or below S
//   C>  / P>    the call / put with the lowest strike above S
//   N, F        the near (m) and far (m + 1) month of a two-month rule
//   x+d         the contract of x's kind at strike(x) + d
//
//   rule     d  months legs  Build                      candidates (each ...)
//   CRule00  0  1  1  B C<= (none while S = 0)          call c: B c
//   CRule01  0  1  1  S P<=                             put p: S p
//   CRule02  1  1  2  S C>, B C<=                       call c: S c+d, B c
//   CRule03  1  1  2  B P<=, S P>                       put p: B p, S p+d
//   CRule04  0  1  2  B c, S its put (c <= S, down)     call c: B c, S put of c
//   CRule05  1  1  3  B C>, B C>, S C<=                 call c: B c+d, B c+d, S c
//   CRule06  1  2  2  B C<= of F, S C> of N             call c of F: B c, S call of N at c+d
//   CRule07  1  2  2  B C> of F, S C<= of N             call c of N: S c, B call of F at c+d
//   CRule08  1  2  3  B C> of F twice, S C<= of N       call c of N: B q, B q, S c (q of F at c+d)
//   CRule09  0  2  2  B c of F (> S, up), S its twin    call c of F: B c, S twin in N
//   CRule010 0  1  2  B futures(m), S C>                call c: B futures(m), S c
//   CRule10  0  1  1  B P> (none while S = 0)           put p: B p
//   CRule11  0  1  1  S C>                              call c: S c
//   CRule12  1  1  2  B P>, S P<=                       put p: B p+d, S p
//   CRule13  1  1  2  B C>, S C<=                       call c: B c+d, S c
//   CRule14  0  1  2  S its call, B p (p > S, up)       put p: S call of p, B p
//   CRule15  1  1  3  B P<=, B P<=, S P>                put p: B p, B p, S p+d
//   CRule16  1  2  2  B P> of F, S P<= of N             put p of N: B put of F at p+d, S p
//   CRule17  1  2  2  B P<= of F, S P> of N             put p of F: B p, S put of N at p+d
//   CRule18  1  2  3  B P<= of F twice, S P> of N       put p of F: B p, B p, S put of N at p+d
//   CRule19  0  2  2  B p of F (<= S, down), S its twin put p of F: B p, S twin in N
//   CRule110 0  1  2  S futures(m), S P<=               put p: S futures(m), S p
//   CRule20  0  1  2  S and S the nearest call and put  call c: S c, S put of c
//   CRule21  1  1  2  S C>, S P<=                       put p: S call at p+d, S p
//   CRule22  0  2  2  S twin, B c of F (<= S, down)     call c of F: S twin, B c
//   CRule23  0  2  2  S twin, B p of F (> S, up)        put p of F: S twin, B p
//   CRule24  1  1  4  short iron butterfly at the money
//   CRule25  1  1  4  short iron condor around S
//   CRule26  1  1  3  B C<=, S C>, S C>                 call c: B c, S c+d, S c+d
//   CRule27  1  1  3  B P>, S P<=, S P<=                put p: B p+d, S p, S p
//   CRule30  0  1  2  B and B the nearest call and put  call c: B c, B put of c
//   CRule31  1  1  2  B C>, B P<=                       put p: B call at p+d, B p
//   CRule32  1  2  4  CRule09's and CRule19's legs      put p of F: B c, S t, B p, S u
//
// Each class is created by its name from the strategy cards' settings.
#include "trade/strategy/strategyrule.h"

#define SORVIK_READY_STRATEGY_RULE(name)                                        \
    class name : public CRuleBase {                                             \
        DECLARE_SERIAL(name)                                                    \
    public:                                                                     \
        BOOL UsesStrikeDistance() override;                                     \
        BOOL Build(int month) override;                                         \
        BOOL ListCandidates(int distance, CPtrArray* packs, int month) override; \
    };

SORVIK_READY_STRATEGY_RULE(CRule00)
SORVIK_READY_STRATEGY_RULE(CRule01)
SORVIK_READY_STRATEGY_RULE(CRule02)
SORVIK_READY_STRATEGY_RULE(CRule03)
SORVIK_READY_STRATEGY_RULE(CRule04)
SORVIK_READY_STRATEGY_RULE(CRule05)
SORVIK_READY_STRATEGY_RULE(CRule06)
SORVIK_READY_STRATEGY_RULE(CRule07)
SORVIK_READY_STRATEGY_RULE(CRule08)
SORVIK_READY_STRATEGY_RULE(CRule09)
SORVIK_READY_STRATEGY_RULE(CRule010)
SORVIK_READY_STRATEGY_RULE(CRule10)
SORVIK_READY_STRATEGY_RULE(CRule11)
SORVIK_READY_STRATEGY_RULE(CRule12)
SORVIK_READY_STRATEGY_RULE(CRule13)
SORVIK_READY_STRATEGY_RULE(CRule14)
SORVIK_READY_STRATEGY_RULE(CRule15)
SORVIK_READY_STRATEGY_RULE(CRule16)
SORVIK_READY_STRATEGY_RULE(CRule17)
SORVIK_READY_STRATEGY_RULE(CRule18)
SORVIK_READY_STRATEGY_RULE(CRule19)
SORVIK_READY_STRATEGY_RULE(CRule110)
SORVIK_READY_STRATEGY_RULE(CRule20)
SORVIK_READY_STRATEGY_RULE(CRule21)
SORVIK_READY_STRATEGY_RULE(CRule22)
SORVIK_READY_STRATEGY_RULE(CRule23)
SORVIK_READY_STRATEGY_RULE(CRule24)
SORVIK_READY_STRATEGY_RULE(CRule25)
SORVIK_READY_STRATEGY_RULE(CRule26)
SORVIK_READY_STRATEGY_RULE(CRule27)
SORVIK_READY_STRATEGY_RULE(CRule30)
SORVIK_READY_STRATEGY_RULE(CRule31)
SORVIK_READY_STRATEGY_RULE(CRule32)

#undef SORVIK_READY_STRATEGY_RULE

// The run-time classes of the ready-made rules in catalogue order (their
// count in *count). Whoever creates rules by name calls it, which also keeps
// the rules linked into the program.
CRuntimeClass* const* ReadyStrategyRuleClasses(int* count);

// The symbol whose futures chain gives CRule010's and CRule110's futures leg.
inline constexpr const char* kStrategyRuleFuturesTarget = "FIMTX00.TF";

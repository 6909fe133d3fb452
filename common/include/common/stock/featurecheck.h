#pragma once
// Which of the program's features the logged-in user's account allows.
#include "win32/afxcoll.h"
#include "win32/types.h"

// TRUE for every feature but 14, and when there is no application object;
// feature 14 (the chart quick code "*34" and the account-query pages) is
// refused while the account-query mode is 0 or 4.
BOOL IsFeatureAllowed(int feature);

// The report kinds the report views offer: 1, 2 and 4; every kind while there
// is no application object.
BOOL IsSupportedReportKind(int kind);

// Drops from a list of report kinds (the fill reports' account kinds) every
// kind IsSupportedReportKind refuses; the order of the rest is kept.
void KeepSupportedReportKinds(CUIntArray& kinds);

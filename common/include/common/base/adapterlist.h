#pragma once
// The machine's network adapters as texts: each adapter's hardware address as
// six three-digit decimal groups joined by "-" ("000-027-033-004-190-255"),
// optionally followed by ": " and its first IPv4 address.
#include "win32/afxcoll.h"

// String ids of the texts appended on failure.
constexpr UINT kIdsAdapterNoData = 62675;       // the system lists no adapter
constexpr UINT kIdsAdapterNotSupported = 62676; // the adapter query is not available
constexpr UINT kIdsAdapterQueryFailed = 62677;  // the second (filling) query failed

// Appends one text per adapter whose hardware address is not all zeros (with
// `withIp` set, followed by ": " and its first IP address) and returns how
// many were listed. When the system cannot be asked it appends string 62676,
// when it has no adapter 62675, when the filling query fails 62677; on any
// other failure, and when no adapter was listed, one empty text.
int GetAdapterAddressList(CStringArray& list, BOOL withIp);

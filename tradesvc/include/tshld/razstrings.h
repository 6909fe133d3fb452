#pragma once
// The library's own string table.
#include "win32/cstring.h"

enum : UINT {
    IDS_TS_BROKER_NAME = 2000,      // broker display name
    IDS_TS_BROKER_ID = 2001,        // broker code
    IDS_TS_BROKER_OPTION = 2002,
    IDS_TS_CRED_SCHEME = 2003,      // credential scheme ("100" or "101")
    IDS_TS_E002_HTTP_STATUS = 4000,
    IDS_TS_E001_NETWORK = 4001,
    IDS_TS_E003_BAD_FORMAT = 4002,
    IDS_TS_E004_UNEXPECTED = 4003,
    IDS_TS_E005_UNDEFINED = 4004,
    IDS_TS_E006_ENCRYPT = 4005,
    IDS_TS_E007_GZIP = 4006,
    IDS_TS_E008_DECRYPT = 4007,
    IDS_TS_E009_UNDEFINED = 4008,
    IDS_TS_E001_DEADLINE = 4009,    // whole request over its time-out
    IDS_TS_E001_TOO_LARGE = 4010,   // answer over the size limit
    IDS_TS_E005_UNENCODABLE = 4011, // a value the wire's code page cannot carry
};

// The text of a string id of the library (empty for an unknown id).
CString RAZLoadString(UINT id);

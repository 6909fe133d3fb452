#pragma once
// The library's two logs: "QV" (set-up, transport, row parser) and "TS" (one
// line per request). Both are opened by RAZService::Init; before that nothing
// is written.
#include "qvlog/qvlog.h"

CQVLog& RAZLogQV();
CQVLog& RAZLogTS();

// Opens the two logs in `folder` with the broker code in their file names.
// Returns false when the folder cannot be used.
bool RAZOpenLogs(const char* folder, const char* brokerCode);

#pragma once
// The gzip wrapper library's surface.
#include "win32/types.h"

// Unpacks the gzip data of `srcLength` bytes at `src` into a new buffer. On
// success returns nonzero, *ppOut points at the unpacked bytes (followed by one
// zero byte that *pOutLength does not count, so text can be read as a C string)
// and *pOutLength holds their count; the caller frees the buffer with
// Gzip2Free. On failure (not gzip, damaged or truncated data, output beyond
// gzip::kDefaultMaxOutput) returns 0 with *ppOut null and *pOutLength 0: a
// partial result is never handed out.
BOOL Gzip2A(DWORD srcLength, const BYTE* src, BYTE** ppOut, DWORD* pOutLength);

// Frees a buffer from Gzip2A (null is allowed).
void Gzip2Free(BYTE* buffer);

#pragma once
// Packed bundles of user files: one file holding named streams of bytes (an
// SQLite database of ours). A bundle opened for writing is built under a
// temporary name and replaces the file at `path` only when released, so an
// earlier bundle is never half overwritten.
#include "win32/types.h"

#include <string>

// Open modes.
#define SS_MODE_WRITE 50   // a new bundle (replacing any earlier one on release)
#define SS_MODE_READ 17    // an existing bundle, read only

class ISSStorage {
public:
    virtual BOOL StreamExists(LPCSTR name) = 0;
    // Makes an empty stream (an existing one is emptied); writing mode only.
    virtual BOOL CreateStream(LPCSTR name) = 0;
    virtual BOOL GetStreamSize(LPCSTR name, DWORD* size) = 0;
    // Reads up to `size` bytes from the start of the stream.
    virtual BOOL ReadStream(LPCSTR name, void* buffer, DWORD size, DWORD* read) = 0;
    // Replaces the stream's bytes (creating the stream); writing mode only.
    virtual BOOL WriteStream(LPCSTR name, const void* data, DWORD size) = 0;
    // Ends the use: a bundle being written is finished and put in place.
    // FALSE when that failed (the file at the path is then unchanged).
    virtual BOOL Release() = 0;

protected:
    virtual ~ISSStorage() = default;
};

// Opens the bundle at `path` (Windows or native path) with the storage name
// (one bundle file may hold several storages); `reserved` is 0. Mode
// SS_MODE_WRITE or SS_MODE_READ. FALSE (and *out null) when the file cannot be
// made or is missing, truncated or not a bundle; ssGetLastError() says why.
BOOL ssFileOpen(LPCSTR path, LPCSTR storage, DWORD reserved, DWORD mode, ISSStorage** out);
const char* ssGetLastError();

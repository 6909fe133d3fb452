#pragma once
// The packed system store: the program's default pages, page templates
// ("*.qvs") and system column sets, packed into one read-only file installed
// beside the program (qvCommon.dll, an SQLite database of ours), with the
// user's read-write copies of the editable files in the user data folder
// ("QvSysFileSQLite<region>.db").
//
// Files are addressed by name ("Quote\Market.qvp", case-insensitive, '\' or
// '/'; a leading "[SORVIK.RCFILE]\" is ignored) or by id. Each file exists for
// both editions or for one region ("TW", "CN"); the region chosen by
// qvRCFileInit wins.
//
// When the installed store is missing or damaged, or lacks a file, the copy
// built into the program is used and qvRcGetLastError() says why. Every call
// returns FALSE with a reason in qvRcGetLastError() on failure.
#include "win32/types.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The user data folder that holds the user's copies (call before qvRCFileInit).
BOOL qvRCSetPath(LPCSTR userDataFolder);
// Opens the installed store (the program folder's qvCommon.dll, or `storePath`)
// for a region ("TW" or "CN") and the user's database of copies.
BOOL qvRCFileInit(LPCSTR region, LPCSTR storePath = nullptr);
// Reads the installed store (and the built-in copy) for a region on the
// thread that `run` starts (win32::RunStartupRead), for the next
// qvRCFileInit: one of the same region and store takes what was read without
// waiting for it, and the first call that needs the system files waits for
// it if need be (or reads the store itself when the thread has not started
// yet); the answers are those of the store read by qvRCFileInit
// itself, but a read still running when qvRCFileInit returns cannot give it
// the reason a damaged or missing store is not used (the calls that fall
// back to the built-in copy give it, as always). Any other qvRCFileInit
// reads as always. FALSE when `run` started no thread.
BOOL qvRCFileReadAhead(LPCSTR region, bool (*run)(std::function<void()>), LPCSTR storePath = nullptr);
void qvRCFileFini();
// TRUE while system files load from the packed store and user copies can be
// saved (after a successful qvRCFileInit with a user data folder).
BOOL qvRcIsLoadFromRC();

// The user's copy when there is one, else the system version.
BOOL qvRcLoadFile(LPCSTR name, std::string& data);
// The system version.
BOOL qvRcLoadSysFile(LPCSTR name, std::string& data);
BOOL qvRcLoadSysFile(UINT id, std::string& data);
// The user's read-write copy only.
BOOL qvRcLoadRWFile(LPCSTR name, std::string& data);
// Stores `data` as the user's copy (of a file the store knows).
BOOL qvRcSaveSysFile(LPCSTR name, const void* data, size_t size);
// Replaces the user's copy by the system version (the copy goes away for a
// file that is not read-write).
BOOL qvRcDoResetSysFileByName(LPCSTR name);
BOOL qvRcDoResetSysFileAll();
// Re-reads the maps of ids and names (after an import changed the user's files).
BOOL qvRcDoInitOtherMap();

BOOL qvRcMapIDToFileName(UINT id, std::string& name);
// Ids of the read-write files, in id order; their number.
int qvRcGetRWFileArr(std::vector<UINT>& ids);

// Copies the read-write files of the region from the user data folder's
// "qvSysFile.dll" (a packed store) into the user's database, keeping copies
// already there. FALSE when that file is missing or damaged (the database is
// then left as it was).
BOOL qvCopyDllInfoToDB();

// The system column sets: read from the user data folder's "qvSysTitle.dll"
// (else the installed store, else the built-in copy) by qvInitSysTitleMap,
// dropped by qvResetSysTitleMap.
BOOL qvInitSysTitleMap();
void qvResetSysTitleMap();
BOOL qvGetSysTitle(LPCSTR name, std::string& data);
int qvGetSysTitleNames(std::vector<std::string>& names);
// The texts of all the system column sets read, in the order of their names.
int qvGetSysTitleSets(std::vector<std::string>& sets);

// Why the last call of this thread failed (or fell back to the built-in copy).
const char* qvRcGetLastError();

namespace qvrc {

// One file of a store.
struct Entry {
    UINT id = 0;
    std::string name;
    std::string region;  // "" both editions, else "TW" or "CN"
    bool rw = false;     // the user may change it (a page)
    bool title = false;  // a system column set
    std::string data;
};

// Writes a store file (written under a temporary name, then renamed).
bool WriteStore(const std::string& path, const std::vector<Entry>& entries, std::string* error);
// Reads every entry of a store file; false with the reason for a missing,
// truncated or damaged file.
bool ReadStore(const std::string& path, std::vector<Entry>& entries, std::string* error);
// The system files built into the program, as the resource module lists
// them: entry i's id, store name, region ("" both editions), whether the user
// may change it, whether it is a system column set, and its bytes; false past
// the last one.
using BuiltInFileAt = bool (*)(std::size_t i, unsigned* id, const char** name, const char** region, int* rw,
                               int* title, const unsigned char** data, std::size_t* size);
// Set by the resource module (null: none built in).
void SetBuiltInFiles(BuiltInFileAt files);
// The entries built into the program (none before SetBuiltInFiles).
std::vector<Entry> BuiltInEntries();
// The file name key: "[SORVIK.RCFILE]\" dropped, '/' as '\', lower case.
std::string NormalName(std::string_view name);

} // namespace qvrc

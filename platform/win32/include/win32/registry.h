#pragma once
// The registry: HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE as trees kept in the
// home folder (<home>/registry/HKCU.db and HKLM.db, SQLite in write-ahead-log
// mode; HKEY_CLASSES_ROOT is HKLM\SOFTWARE\Classes), with the Windows calls,
// value kinds and results.
//
// - Key and value names compare without regard to the case of ASCII letters.
// - Every change is one transaction, synced to disk before the call returns,
//   so a crash loses at most the change being made; its cost does not grow
//   with the size of the hive. Changes by other processes are seen at the next
//   call. Reading creates no store.
// - A text store of an earlier version (HKCU.reg, HKLM.reg) is moved into the
//   new store when the hive is first opened and kept as "<file>.migrated";
//   temporary files its saves left behind are removed.
// - A store that cannot be understood is renamed to "<file>.bad-<time>",
//   reported on stderr and by RegistryStoreProblem(), and the call that found it
//   fails with ERROR_REGISTRY_CORRUPT; the calls after it work on a new store
//   holding every key and value that could still be read from the damaged one
//   (the report counts those and the values that could not be read).
//   A store that cannot be read at all makes the call fail with
//   ERROR_REGISTRY_IO_FAILED, and it is never overwritten.
// - Access masks are checked as Windows does for reading values
//   (KEY_QUERY_VALUE), writing values (KEY_SET_VALUE), listing sub-keys
//   (KEY_ENUMERATE_SUB_KEYS) and creating sub-keys (KEY_CREATE_SUB_KEY).
// - Volatile keys are kept like the others.
#include "win32/cstring.h"
#include "win32/types.h"
#include "win32/winbase.h"
#include "win32/winerror.h"

#include <string>

using LSTATUS = LONG;
using REGSAM = DWORD;
using PHKEY = HKEY*;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000000))))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000001))))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000002))))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000003))))
#define HKEY_CURRENT_CONFIG (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000005))))

// (Constants rather than macros: these names are common words elsewhere.)
inline constexpr DWORD DELETE = 0x00010000u;
inline constexpr DWORD READ_CONTROL = 0x00020000u;
inline constexpr DWORD WRITE_DAC = 0x00040000u;
inline constexpr DWORD WRITE_OWNER = 0x00080000u;
#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_CREATE_LINK 0x0020u
#define KEY_WOW64_64KEY 0x0100u
#define KEY_WOW64_32KEY 0x0200u
#define KEY_READ 0x00020019u
#define KEY_WRITE 0x00020006u
#define KEY_EXECUTE 0x00020019u
#define KEY_ALL_ACCESS 0x000F003Fu

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_DWORD_LITTLE_ENDIAN 4u
#define REG_DWORD_BIG_ENDIAN 5u
#define REG_LINK 6u
#define REG_MULTI_SZ 7u
#define REG_QWORD 11u
#define REG_QWORD_LITTLE_ENDIAN 11u

#define REG_OPTION_NON_VOLATILE 0x00000000u
#define REG_OPTION_VOLATILE 0x00000001u
#define REG_CREATED_NEW_KEY 0x00000001u
#define REG_OPENED_EXISTING_KEY 0x00000002u

#define RRF_RT_REG_NONE 0x00000001u
#define RRF_RT_REG_SZ 0x00000002u
#define RRF_RT_REG_EXPAND_SZ 0x00000004u
#define RRF_RT_REG_BINARY 0x00000008u
#define RRF_RT_REG_DWORD 0x00000010u
#define RRF_RT_REG_MULTI_SZ 0x00000020u
#define RRF_RT_REG_QWORD 0x00000040u
#define RRF_RT_DWORD (RRF_RT_REG_BINARY | RRF_RT_REG_DWORD)
#define RRF_RT_QWORD (RRF_RT_REG_BINARY | RRF_RT_REG_QWORD)
#define RRF_RT_ANY 0x0000FFFFu
#define RRF_NOEXPAND 0x10000000u
#define RRF_ZEROONFAILURE 0x20000000u

LSTATUS RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LSTATUS RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result);
LSTATUS RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                       const SECURITY_ATTRIBUTES* sa, PHKEY result, LPDWORD disposition);
LSTATUS RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result);
LSTATUS RegCloseKey(HKEY key);
LSTATUS RegFlushKey(HKEY key);

// Values. A null or empty name is the key's default value. Texts (REG_SZ,
// REG_EXPAND_SZ) are stored with a terminating zero even when the caller's
// size left it out.
LSTATUS RegQueryValueEx(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
LSTATUS RegSetValueEx(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
LSTATUS RegGetValue(HKEY key, LPCSTR subKey, LPCSTR name, DWORD flags, LPDWORD type, PVOID data,
                    LPDWORD dataSize);
LSTATUS RegDeleteValue(HKEY key, LPCSTR name);

// Enumeration: sub-keys in name order, values in the order they were made.
// Name sizes count characters with the zero on the way in, without it on the
// way out.
LSTATUS RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPSTR keyClass,
                     LPDWORD classSize, FILETIME* lastWriteTime);
LSTATUS RegEnumKey(HKEY key, DWORD index, LPSTR name, DWORD nameSize);
LSTATUS RegEnumValue(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPDWORD type,
                     LPBYTE data, LPDWORD dataSize);
LSTATUS RegQueryInfoKey(HKEY key, LPSTR keyClass, LPDWORD classSize, LPDWORD reserved, LPDWORD subKeys,
                        LPDWORD maxSubKeyLen, LPDWORD maxClassLen, LPDWORD values, LPDWORD maxValueNameLen,
                        LPDWORD maxValueLen, LPDWORD securityDescriptor, FILETIME* lastWriteTime);

// Deleting. RegDeleteKey deletes a key without sub-keys (ERROR_ACCESS_DENIED
// otherwise); an empty sub-key name deletes the open key itself.
// RegDeleteTree deletes the sub-key with everything below it, or with a null
// or empty sub-key everything below the open key (the key stays).
// SHDeleteKey deletes the sub-key (or, with an empty name, the open key) and
// everything below it.
LSTATUS RegDeleteKey(HKEY key, LPCSTR subKey);
LSTATUS RegDeleteKeyEx(HKEY key, LPCSTR subKey, REGSAM access, DWORD reserved);
LSTATUS RegDeleteTree(HKEY key, LPCSTR subKey);
LSTATUS SHDeleteKey(HKEY key, LPCSTR subKey);
LSTATUS SHDeleteValue(HKEY key, LPCSTR subKey, LPCSTR name);
LSTATUS SHGetValue(HKEY key, LPCSTR subKey, LPCSTR name, LPDWORD type, LPVOID data, LPDWORD dataSize);
LSTATUS SHSetValue(HKEY key, LPCSTR subKey, LPCSTR name, DWORD type, LPCVOID data, DWORD dataSize);

namespace win32 {

// The folder of the registry's store files (<home>/registry).
std::string RegistryFolder();

// What went wrong with a store file last (a corrupt file set aside, a file
// that could not be read or written); empty when nothing did.
std::string RegistryStoreProblem();

// Tests only: when set, every change asks the hook before it is committed; a
// hook that answers false makes the change fail as a failed write does.
void SetRegistryCommitHook(bool (*hook)());

// The application's profile in the registry: the calls of MFC's application
// object (CWinApp forwards to TheAppProfile()). With a registry key set
// (SetRegistryKey) the values live under HKEY_CURRENT_USER
// "Software\<registry key>\<profile name>\<section>"; without one, in the
// profile file "<home>\<profile name>.ini".
class AppProfile {
public:
    void SetRegistryKey(LPCSTR registryKey);   // null or empty: no registry key
    void SetProfileName(LPCSTR profileName);   // the application's name
    const CString& GetRegistryKey() const { return m_registryKey; }
    const CString& GetProfileName() const { return m_profileName; }

    // "Software\<registry key>\<profile name>"
    CString GetAppKeyPath() const;
    // The application's key and a section's key, opened (created when missing)
    // with all access; the caller closes them. Null without a registry key.
    HKEY GetAppRegistryKey() const;
    HKEY GetSectionKey(LPCSTR section) const;

    UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) const;
    CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr) const;
    // *data is allocated with new[] (the caller deletes it); FALSE, null and 0
    // when the entry is missing.
    BOOL GetProfileBinary(LPCSTR section, LPCSTR entry, LPBYTE* data, UINT* bytes) const;
    BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value) const;
    // A null value deletes the entry; a null entry deletes the whole section
    // (FALSE for an empty section name, which would name every section).
    BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) const;
    BOOL WriteProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes) const;

private:
    CString ProfileFile() const;
    CString m_registryKey;
    CString m_profileName;
};

// The process's application profile.
AppProfile& TheAppProfile();

} // namespace win32

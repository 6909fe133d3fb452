#pragma once
// The machine and the user: names, memory, operating-system version, network
// adapters (hardware and IPv4 addresses) and the number of monitors.
#include "win32/types.h"
#include "win32/winerror.h"

#include <string>
#include <vector>

#define MAX_COMPUTERNAME_LENGTH 15
#define UNLEN 256

BOOL GetComputerName(LPSTR buffer, LPDWORD size);
BOOL GetUserName(LPSTR buffer, LPDWORD size);

struct MEMORYSTATUSEX {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    ULONGLONG ullTotalPhys;
    ULONGLONG ullAvailPhys;
    ULONGLONG ullTotalPageFile;
    ULONGLONG ullAvailPageFile;
    ULONGLONG ullTotalVirtual;
    ULONGLONG ullAvailVirtual;
    ULONGLONG ullAvailExtendedVirtual;
};
struct MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    SIZE_T dwTotalPhys;
    SIZE_T dwAvailPhys;
    SIZE_T dwTotalPageFile;
    SIZE_T dwAvailPageFile;
    SIZE_T dwTotalVirtual;
    SIZE_T dwAvailVirtual;
};
BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* status);
void GlobalMemoryStatus(MEMORYSTATUS* status);

struct SYSTEM_INFO {
    WORD wProcessorArchitecture;
    WORD wReserved;
    DWORD dwPageSize;
    LPVOID lpMinimumApplicationAddress;
    LPVOID lpMaximumApplicationAddress;
    DWORD_PTR dwActiveProcessorMask;
    DWORD dwNumberOfProcessors;
    DWORD dwProcessorType;
    DWORD dwAllocationGranularity;
    WORD wProcessorLevel;
    WORD wProcessorRevision;
};
void GetSystemInfo(SYSTEM_INFO* info);

// The version reported is that of Windows 8 (6.2, build 9200), which is what
// Windows itself reports to programs that do not declare a later one.
struct OSVERSIONINFO {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
};
struct OSVERSIONINFOEX : OSVERSIONINFO {
    WORD wServicePackMajor;
    WORD wServicePackMinor;
    WORD wSuiteMask;
    BYTE wProductType;
    BYTE wReserved;
};
#define VER_PLATFORM_WIN32_NT 2
BOOL GetVersionEx(OSVERSIONINFO* info);
DWORD GetVersion();

// ---- network adapters (the IP helper's GetAdaptersInfo) ----
#define MAX_ADAPTER_NAME_LENGTH 256
#define MAX_ADAPTER_DESCRIPTION_LENGTH 128
#define MAX_ADAPTER_ADDRESS_LENGTH 8
#define MIB_IF_TYPE_OTHER 1
#define MIB_IF_TYPE_ETHERNET 6
#define IF_TYPE_IEEE80211 71

struct IP_ADDRESS_STRING {
    char String[16];
};
using IP_MASK_STRING = IP_ADDRESS_STRING;
struct IP_ADDR_STRING {
    IP_ADDR_STRING* Next;
    IP_ADDRESS_STRING IpAddress;
    IP_MASK_STRING IpMask;
    DWORD Context;
};
struct IP_ADAPTER_INFO {
    IP_ADAPTER_INFO* Next;
    DWORD ComboIndex;
    char AdapterName[MAX_ADAPTER_NAME_LENGTH + 4];
    char Description[MAX_ADAPTER_DESCRIPTION_LENGTH + 4];
    UINT AddressLength;
    BYTE Address[MAX_ADAPTER_ADDRESS_LENGTH];
    DWORD Index;
    UINT Type;
    UINT DhcpEnabled;
    IP_ADDR_STRING* CurrentIpAddress;
    IP_ADDR_STRING IpAddressList;   // first IPv4 address ("0.0.0.0" when none), more through Next
    IP_ADDR_STRING GatewayList;
    IP_ADDR_STRING DhcpServer;
    BOOL HaveWins;
    IP_ADDR_STRING PrimaryWinsServer;
    IP_ADDR_STRING SecondaryWinsServer;
    long long LeaseObtained;
    long long LeaseExpires;
};
using PIP_ADAPTER_INFO = IP_ADAPTER_INFO*;

// Lists the network adapters other than loopback, in interface order, into
// the caller's buffer (one block: the list and its address records).
// ERROR_BUFFER_OVERFLOW with *size set to the size needed when the buffer is
// null or too small; ERROR_NO_DATA when there is no adapter; ERROR_SUCCESS.
DWORD GetAdaptersInfo(PIP_ADAPTER_INFO info, ULONG* size);

namespace win32 {

struct AdapterAddress {
    std::string name;              // "eth0"
    BYTE hardware[8] = {};         // hardware (MAC) address
    UINT hardwareLength = 0;
    UINT type = MIB_IF_TYPE_OTHER;
    std::vector<std::string> ipv4; // dotted addresses, first first
    std::vector<std::string> masks;
};

// The adapters as GetAdaptersInfo lists them; the result is an ERROR_ code.
DWORD ListAdapters(std::vector<AdapterAddress>& out);

// Tests: replaces the system's adapter list (null restores it).
using AdapterSource = DWORD (*)(std::vector<AdapterAddress>& out);
void SetAdapterSource(AdapterSource source);

// The number of display monitors. The window layer sets the provider (which
// may report 0 when there is no display); until then it is 1.
using MonitorCountProvider = int (*)();
void SetMonitorCountProvider(MonitorCountProvider provider);
int GetMonitorCount();

} // namespace win32

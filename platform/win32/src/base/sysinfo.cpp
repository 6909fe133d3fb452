// Machine and user information, network adapters, monitors.
#include "win32/sysinfo.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<win32::AdapterSource> g_adapterSource{nullptr};
std::atomic<win32::MonitorCountProvider> g_monitorProvider{nullptr};

BOOL CopyName(const std::string& name, LPSTR buffer, LPDWORD size, DWORD tooSmall, bool countZero) {
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!buffer || *size < name.size() + 1) {
        *size = static_cast<DWORD>(name.size() + 1);
        SetLastError(tooSmall);
        return FALSE;
    }
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *size = static_cast<DWORD>(name.size() + (countZero ? 1 : 0));
    return TRUE;
}

// Kilobyte figures of /proc/meminfo.
std::map<std::string, unsigned long long> MemInfo() {
    std::map<std::string, unsigned long long> out;
    std::ifstream in("/proc/meminfo");
    std::string key;
    unsigned long long value;
    std::string unit;
    while (in >> key >> value) {
        std::getline(in, unit);
        if (!key.empty() && key.back() == ':')
            key.pop_back();
        out[key] = value;
    }
    return out;
}

DWORD SystemAdapters(std::vector<win32::AdapterAddress>& out) {
    out.clear();
    struct ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return errno == ENOSYS ? ERROR_NOT_SUPPORTED : ERROR_GEN_FAILURE;
    std::map<unsigned, win32::AdapterAddress> byIndex;
    for (struct ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name || (a->ifa_flags & IFF_LOOPBACK) || !a->ifa_addr)
            continue;
        unsigned index = ::if_nametoindex(a->ifa_name);
        if (index == 0)
            continue;
        win32::AdapterAddress& ad = byIndex[index];
        ad.name = a->ifa_name;
        if (a->ifa_addr->sa_family == AF_PACKET) {
            auto* ll = reinterpret_cast<struct sockaddr_ll*>(a->ifa_addr);
            ad.hardwareLength = std::min<UINT>(ll->sll_halen, MAX_ADAPTER_ADDRESS_LENGTH);
            std::memcpy(ad.hardware, ll->sll_addr, ad.hardwareLength);
            std::string wireless = "/sys/class/net/" + ad.name + "/wireless";
            struct stat st;
            if (::stat(wireless.c_str(), &st) == 0)
                ad.type = IF_TYPE_IEEE80211;
            else if (ll->sll_hatype == ARPHRD_ETHER)
                ad.type = MIB_IF_TYPE_ETHERNET;
        } else if (a->ifa_addr->sa_family == AF_INET) {
            char text[INET_ADDRSTRLEN] = {};
            auto* in = reinterpret_cast<struct sockaddr_in*>(a->ifa_addr);
            ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
            ad.ipv4.push_back(text);
            char mask[INET_ADDRSTRLEN] = "0.0.0.0";
            if (a->ifa_netmask)
                ::inet_ntop(AF_INET, &reinterpret_cast<struct sockaddr_in*>(a->ifa_netmask)->sin_addr, mask,
                            sizeof mask);
            ad.masks.push_back(mask);
        }
    }
    ::freeifaddrs(list);
    for (auto& [index, ad] : byIndex)
        out.push_back(std::move(ad));
    return out.empty() ? ERROR_NO_DATA : ERROR_SUCCESS;
}

void SetAddr(IP_ADDR_STRING& a, const std::string& ip, const std::string& mask) {
    std::snprintf(a.IpAddress.String, sizeof a.IpAddress.String, "%s", ip.c_str());
    std::snprintf(a.IpMask.String, sizeof a.IpMask.String, "%s", mask.c_str());
}

} // namespace

BOOL GetComputerName(LPSTR buffer, LPDWORD size) {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0)
        std::snprintf(host, sizeof host, "localhost");
    std::string name = host;
    size_t dot = name.find('.');
    if (dot != std::string::npos && dot > 0)
        name = name.substr(0, dot);
    return CopyName(name, buffer, size, ERROR_BUFFER_OVERFLOW, false);
}

BOOL GetUserName(LPSTR buffer, LPDWORD size) {
    std::string name;
    struct passwd pw;
    struct passwd* result = nullptr;
    char buf[4096];
    if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &result) == 0 && result && result->pw_name)
        name = result->pw_name;
    else if (const char* u = std::getenv("USER"))
        name = u;
    else
        name = std::to_string(::getuid());
    return CopyName(name, buffer, size, ERROR_INSUFFICIENT_BUFFER, true);
}

BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* status) {
    if (!status) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto m = MemInfo();
    unsigned long long total = m["MemTotal"] * 1024ull;
    unsigned long long avail = (m.count("MemAvailable") ? m["MemAvailable"] : m["MemFree"]) * 1024ull;
    unsigned long long swapTotal = m["SwapTotal"] * 1024ull;
    unsigned long long swapFree = m["SwapFree"] * 1024ull;
    status->dwLength = sizeof(MEMORYSTATUSEX);
    status->dwMemoryLoad = total ? static_cast<DWORD>((total - avail) * 100 / total) : 0;
    status->ullTotalPhys = total;
    status->ullAvailPhys = avail;
    status->ullTotalPageFile = total + swapTotal;
    status->ullAvailPageFile = avail + swapFree;
    status->ullTotalVirtual = 0x7FFFFFFE0000ull;
    status->ullAvailVirtual = 0x7FFFFFFE0000ull;
    status->ullAvailExtendedVirtual = 0;
    return TRUE;
}

void GlobalMemoryStatus(MEMORYSTATUS* status) {
    if (!status)
        return;
    MEMORYSTATUSEX ex{};
    GlobalMemoryStatusEx(&ex);
    status->dwLength = sizeof(MEMORYSTATUS);
    status->dwMemoryLoad = ex.dwMemoryLoad;
    status->dwTotalPhys = static_cast<SIZE_T>(ex.ullTotalPhys);
    status->dwAvailPhys = static_cast<SIZE_T>(ex.ullAvailPhys);
    status->dwTotalPageFile = static_cast<SIZE_T>(ex.ullTotalPageFile);
    status->dwAvailPageFile = static_cast<SIZE_T>(ex.ullAvailPageFile);
    status->dwTotalVirtual = static_cast<SIZE_T>(ex.ullTotalVirtual);
    status->dwAvailVirtual = static_cast<SIZE_T>(ex.ullAvailVirtual);
}

void GetSystemInfo(SYSTEM_INFO* info) {
    if (!info)
        return;
    std::memset(info, 0, sizeof *info);
    info->wProcessorArchitecture = 9;  // x64
    info->dwPageSize = static_cast<DWORD>(::sysconf(_SC_PAGESIZE));
    info->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(static_cast<uintptr_t>(0x10000));
    info->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(static_cast<uintptr_t>(0x7FFFFFFEFFFFull));
    long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    info->dwNumberOfProcessors = n > 0 ? static_cast<DWORD>(n) : 1;
    info->dwActiveProcessorMask = info->dwNumberOfProcessors >= 64 ? ~DWORD_PTR(0)
                                                                   : ((DWORD_PTR(1) << info->dwNumberOfProcessors) - 1);
    info->dwProcessorType = 8664;
    info->dwAllocationGranularity = 65536;
}

BOOL GetVersionEx(OSVERSIONINFO* info) {
    if (!info || (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFO) &&
                  info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEX))) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    bool ex = info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEX);
    info->dwMajorVersion = 6;
    info->dwMinorVersion = 2;
    info->dwBuildNumber = 9200;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    info->szCSDVersion[0] = '\0';
    if (ex) {
        auto* e = static_cast<OSVERSIONINFOEX*>(info);
        e->wServicePackMajor = 0;
        e->wServicePackMinor = 0;
        e->wSuiteMask = 0x100;  // single user
        e->wProductType = 1;    // workstation
        e->wReserved = 0;
    }
    return TRUE;
}

DWORD GetVersion() { return (9200u << 16) | (2u << 8) | 6u; }

DWORD GetAdaptersInfo(PIP_ADAPTER_INFO info, ULONG* size) {
    if (!size)
        return ERROR_INVALID_PARAMETER;
    std::vector<win32::AdapterAddress> adapters;
    DWORD r = win32::ListAdapters(adapters);
    if (r != ERROR_SUCCESS)
        return r;
    size_t extra = 0;
    for (const auto& a : adapters)
        extra += a.ipv4.size() > 1 ? a.ipv4.size() - 1 : 0;
    size_t need = adapters.size() * sizeof(IP_ADAPTER_INFO) + extra * sizeof(IP_ADDR_STRING);
    if (!info || *size < need) {
        *size = static_cast<ULONG>(need);
        return ERROR_BUFFER_OVERFLOW;
    }
    std::memset(info, 0, need);
    auto* more = reinterpret_cast<IP_ADDR_STRING*>(reinterpret_cast<char*>(info) + adapters.size() * sizeof(IP_ADAPTER_INFO));
    for (size_t i = 0; i < adapters.size(); ++i) {
        const auto& a = adapters[i];
        IP_ADAPTER_INFO& out = info[i];
        out.Next = i + 1 < adapters.size() ? &info[i + 1] : nullptr;
        out.ComboIndex = out.Index = static_cast<DWORD>(i + 1);
        std::snprintf(out.AdapterName, sizeof out.AdapterName, "%s", a.name.c_str());
        std::snprintf(out.Description, sizeof out.Description, "%s", a.name.c_str());
        out.AddressLength = std::min<UINT>(a.hardwareLength, sizeof a.hardware);
        std::memcpy(out.Address, a.hardware, out.AddressLength);
        out.Type = a.type;
        SetAddr(out.IpAddressList, a.ipv4.empty() ? "0.0.0.0" : a.ipv4[0],
                a.masks.empty() ? "0.0.0.0" : a.masks[0]);
        IP_ADDR_STRING* last = &out.IpAddressList;
        for (size_t k = 1; k < a.ipv4.size(); ++k) {
            SetAddr(*more, a.ipv4[k], k < a.masks.size() ? a.masks[k] : "0.0.0.0");
            last->Next = more;
            last = more++;
        }
        SetAddr(out.GatewayList, "0.0.0.0", "0.0.0.0");
        SetAddr(out.DhcpServer, "0.0.0.0", "0.0.0.0");
        SetAddr(out.PrimaryWinsServer, "0.0.0.0", "0.0.0.0");
        SetAddr(out.SecondaryWinsServer, "0.0.0.0", "0.0.0.0");
    }
    *size = static_cast<ULONG>(need);
    return ERROR_SUCCESS;
}

namespace win32 {

DWORD ListAdapters(std::vector<AdapterAddress>& out) {
    if (AdapterSource s = g_adapterSource.load())
        return s(out);
    return SystemAdapters(out);
}

void SetAdapterSource(AdapterSource source) { g_adapterSource.store(source); }

void SetMonitorCountProvider(MonitorCountProvider provider) { g_monitorProvider.store(provider); }

int GetMonitorCount() {
    MonitorCountProvider p = g_monitorProvider.load();
    return p ? p() : 1;
}

} // namespace win32

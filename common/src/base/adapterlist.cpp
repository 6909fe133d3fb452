#include "common/base/adapterlist.h"

#include "win32/sysinfo.h"
#include "win32/winerror.h"

#include <cstdio>
#include <new>
#include <vector>

namespace {

CString LoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

CString AddressText(const IP_ADAPTER_INFO& a) {
    CString text;
    char group[8];
    for (UINT i = 0; i < 6; ++i) {
        const unsigned byte = i < a.AddressLength && i < MAX_ADAPTER_ADDRESS_LENGTH ? a.Address[i] : 0;
        std::snprintf(group, sizeof group, i ? "-%03u" : "%03u", byte);
        text += group;
    }
    return text;
}

} // namespace

int GetAdapterAddressList(CStringArray& list, BOOL withIp) {
    ULONG size = 0;
    DWORD r = ::GetAdaptersInfo(nullptr, &size);
    if (r == ERROR_NOT_SUPPORTED) {
        list.Add(LoadText(kIdsAdapterNotSupported));
        return 0;
    }
    if (r == ERROR_NO_DATA) {
        list.Add(LoadText(kIdsAdapterNoData));
        return 0;
    }
    if (r != ERROR_BUFFER_OVERFLOW || size == 0) {
        list.Add(CString());
        return 0;
    }
    // One block: the records and the address lists they point into. Memory
    // that is refused gives an empty text, as an unknown answer does.
    std::vector<unsigned char> block;
    try {
        block.assign(size, 0);
    } catch (const std::bad_alloc&) {
        list.Add(CString());
        return 0;
    }
    auto* first = reinterpret_cast<IP_ADAPTER_INFO*>(block.data());
    if (::GetAdaptersInfo(first, &size) != ERROR_SUCCESS) {
        list.Add(LoadText(kIdsAdapterQueryFailed));
        return 0;
    }
    int count = 0;
    for (const IP_ADAPTER_INFO* a = first; a; a = a->Next) {
        // The text of the first six bytes decides: an adapter whose
        // address reads all zeros there is not listed.
        CString text = AddressText(*a);
        if (text == "000-000-000-000-000-000") continue;
        if (withIp) {
            text += ": ";
            text += a->IpAddressList.IpAddress.String;
        }
        list.Add(text);
        ++count;
    }
    if (count == 0) list.Add(CString());
    return count;
}

// COM initialisation, GUIDs, BSTR texts and OLE arrays.
#include "win32/ole.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/random.h>

namespace {

struct ComState {
    int count = 0;
    DWORD model = 0;
};
thread_local ComState t_com;

bool Random(void* out, size_t n) {
    auto* p = static_cast<unsigned char*>(out);
    while (n > 0) {
        ssize_t r = ::getrandom(p, n, 0);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

// A BSTR: its byte length (4 bytes) before the text, then a zero.
struct BstrHeader {
    UINT length;
};

} // namespace

HRESULT CoInitializeEx(void*, DWORD coInit) {
    DWORD model = coInit & COINIT_APARTMENTTHREADED;
    if (t_com.count > 0 && t_com.model != model)
        return RPC_E_CHANGED_MODE;
    t_com.model = model;
    return t_com.count++ == 0 ? S_OK : S_FALSE;
}

HRESULT CoInitialize(void* reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize() {
    if (t_com.count > 0)
        --t_com.count;
}

HRESULT OleInitialize(void* reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }
void OleUninitialize() { CoUninitialize(); }

BOOL AfxOleInit() {
    HRESULT hr = OleInitialize(nullptr);
    return SUCCEEDED(hr) ? TRUE : FALSE;
}

bool CoIsInitialized() { return t_com.count > 0; }

HRESULT CoCreateGuid(GUID* guid) {
    if (!guid)
        return E_INVALIDARG;
    unsigned char b[16];
    if (!Random(b, sizeof b))
        return E_FAIL;
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);   // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);   // RFC 4122 variant
    guid->Data1 = static_cast<DWORD>(b[0]) << 24 | static_cast<DWORD>(b[1]) << 16 | static_cast<DWORD>(b[2]) << 8 | b[3];
    guid->Data2 = static_cast<WORD>(b[4] << 8 | b[5]);
    guid->Data3 = static_cast<WORD>(b[6] << 8 | b[7]);
    std::memcpy(guid->Data4, b + 8, 8);
    return S_OK;
}

bool IsEqualGUID(const GUID& a, const GUID& b) {
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 && std::memcmp(a.Data4, b.Data4, 8) == 0;
}

CString GuidToString(const GUID& g) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned long>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2],
                  g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return CString(buf);
}

bool GuidFromString(LPCSTR text, GUID* guid) {
    if (!text || !guid || std::strlen(text) != 38 || text[0] != '{' || text[37] != '}')
        return false;
    static const int kDash[] = {9, 14, 19, 24};
    unsigned char hex[16];
    int n = 0;
    for (int i = 1; i < 37; ++i) {
        bool dash = false;
        for (int d : kDash)
            dash = dash || d == i;
        if (dash) {
            if (text[i] != '-')
                return false;
            continue;
        }
        auto val = [](char c) {
            return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        };
        int hi = val(text[i]), lo = val(text[i + 1]);
        if (hi < 0 || lo < 0 || (i + 1 < 37 && text[i + 1] == '-'))
            return false;
        hex[n++] = static_cast<unsigned char>(hi << 4 | lo);
        ++i;
    }
    if (n != 16)
        return false;
    guid->Data1 = static_cast<DWORD>(hex[0]) << 24 | static_cast<DWORD>(hex[1]) << 16 | static_cast<DWORD>(hex[2]) << 8 | hex[3];
    guid->Data2 = static_cast<WORD>(hex[4] << 8 | hex[5]);
    guid->Data3 = static_cast<WORD>(hex[6] << 8 | hex[7]);
    std::memcpy(guid->Data4, hex + 8, 8);
    return true;
}

BSTR SysAllocStringLen(LPCSTR text, UINT length) {
    auto* mem = static_cast<char*>(std::malloc(sizeof(BstrHeader) + length + 1));
    if (!mem)
        return nullptr;
    reinterpret_cast<BstrHeader*>(mem)->length = length;
    char* s = mem + sizeof(BstrHeader);
    if (text)
        std::memcpy(s, text, length);
    else
        std::memset(s, 0, length);
    s[length] = '\0';
    return s;
}

BSTR SysAllocString(LPCSTR text) {
    if (!text)
        return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(std::strlen(text)));
}

void SysFreeString(BSTR text) {
    if (text)
        std::free(text - sizeof(BstrHeader));
}

UINT SysStringLen(BSTR text) { return text ? reinterpret_cast<BstrHeader*>(text - sizeof(BstrHeader))->length : 0; }

// ---------------------------------------------------------------- COleSafeArray

namespace {
bool Kept(VARTYPE vt) { return vt == VT_BSTR || vt == VT_I4 || vt == VT_R8 || vt == VT_BOOL; }
} // namespace

HRESULT COleSafeArray::Create(VARTYPE vt, DWORD dims, const SAFEARRAYBOUND* bounds) {
    if (!Kept(vt) || dims == 0 || !bounds)
        return E_INVALIDARG;
    size_t total = 1;
    for (DWORD d = 0; d < dims; ++d) {
        total *= bounds[d].cElements;
        if (total > (1u << 26))
            return E_OUTOFMEMORY;
    }
    Clear();
    m_vt = vt;
    m_bounds.assign(bounds, bounds + dims);
    if (vt == VT_BSTR)
        m_texts.assign(total, std::string());
    else
        m_numbers.assign(total, 0.0);
    return S_OK;
}

HRESULT COleSafeArray::Create(VARTYPE vt, DWORD dims, const DWORD* elements) {
    if (!elements || dims == 0)
        return E_INVALIDARG;
    std::vector<SAFEARRAYBOUND> b(dims);
    for (DWORD d = 0; d < dims; ++d)
        b[d] = SAFEARRAYBOUND{elements[d], 0};
    return Create(vt, dims, b.data());
}

HRESULT COleSafeArray::CreateOneDim(VARTYPE vt, DWORD elements) { return Create(vt, 1, &elements); }

void COleSafeArray::Clear() {
    m_vt = VT_EMPTY;
    m_bounds.clear();
    m_texts.clear();
    m_numbers.clear();
}

HRESULT COleSafeArray::GetLBound(DWORD dim, long* bound) const {
    if (!bound || dim == 0 || dim > m_bounds.size())
        return DISP_E_BADINDEX;
    *bound = m_bounds[dim - 1].lLbound;
    return S_OK;
}

HRESULT COleSafeArray::GetUBound(DWORD dim, long* bound) const {
    if (!bound || dim == 0 || dim > m_bounds.size())
        return DISP_E_BADINDEX;
    *bound = m_bounds[dim - 1].lLbound + static_cast<long>(m_bounds[dim - 1].cElements) - 1;
    return S_OK;
}

DWORD COleSafeArray::GetOneDimSize() const { return m_bounds.size() == 1 ? m_bounds[0].cElements : 0; }

bool COleSafeArray::Offset(const long* indices, size_t& at) const {
    if (!indices || m_bounds.empty())
        return false;
    at = 0;
    for (size_t d = 0; d < m_bounds.size(); ++d) {
        long i = indices[d] - m_bounds[d].lLbound;
        if (i < 0 || static_cast<unsigned long>(i) >= m_bounds[d].cElements)
            return false;
        at = at * m_bounds[d].cElements + static_cast<size_t>(i);
    }
    return true;
}

HRESULT COleSafeArray::PutElement(const long* indices, const void* data) {
    size_t at;
    if (!Offset(indices, at))
        return DISP_E_BADINDEX;
    if (!data)
        return E_INVALIDARG;
    switch (m_vt) {
    case VT_BSTR: m_texts[at] = static_cast<const char*>(data); break;
    case VT_I4: m_numbers[at] = *static_cast<const LONG*>(data); break;
    case VT_R8: m_numbers[at] = *static_cast<const double*>(data); break;
    case VT_BOOL: m_numbers[at] = *static_cast<const short*>(data); break;
    default: return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}

HRESULT COleSafeArray::GetElement(const long* indices, void* data) const {
    size_t at;
    if (!Offset(indices, at))
        return DISP_E_BADINDEX;
    if (!data)
        return E_INVALIDARG;
    switch (m_vt) {
    case VT_BSTR:
        *static_cast<BSTR*>(data) = SysAllocStringLen(m_texts[at].data(), static_cast<UINT>(m_texts[at].size()));
        break;
    case VT_I4: *static_cast<LONG*>(data) = static_cast<LONG>(m_numbers[at]); break;
    case VT_R8: *static_cast<double*>(data) = m_numbers[at]; break;
    case VT_BOOL: *static_cast<short*>(data) = static_cast<short>(m_numbers[at]); break;
    default: return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}

CString COleSafeArray::GetString(const long* indices) const {
    size_t at;
    if (m_vt != VT_BSTR || !Offset(indices, at))
        return CString();
    return CString(m_texts[at]);
}

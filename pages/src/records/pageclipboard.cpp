// Page-area clipboard.
//
// The data: one archive string in movable global memory, the length first
// (one byte below 0xFF; else 0xFF and a 16-bit length below 0xFFFF; else
// 0xFF, 0xFFFF and a 32-bit length; little-endian), then the UTF-8 text of
// <Page ModeNo=".." ...><Modes Index="0">...</Modes></Page>.
#include "pages/records/pageclipboard.h"

#include "pages/records/pagerecord.h"

#include "qvcommon/qvcommon.h"
#include "win32/clipboard.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

#include <cstring>
#include <string>

namespace {

constexpr int kAreaVersion = 116;
constexpr int kErrClipboard = 20001;
constexpr int kErrClipData = 20003;

std::string ArchiveString(const CString& text)
{
    const auto n = static_cast<uint32_t>(text.GetLength());
    std::string out;
    auto put = [&out](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    if (n < 0xFF) {
        put(n, 1);
    } else if (n < 0xFFFF) {
        put(0xFF, 1);
        put(n, 2);
    } else {
        put(0xFF, 1);
        put(0xFFFF, 2);
        put(n, 4);
    }
    out.append(text.GetString(), n);
    return out;
}

// FALSE when the bytes do not hold a whole archive string.
BOOL ReadArchiveString(const unsigned char* p, size_t size, std::string& text)
{
    auto get = [&](size_t at, int bytes, uint32_t& v) {
        if (at + static_cast<size_t>(bytes) > size)
            return false;
        v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<uint32_t>(p[at + static_cast<size_t>(i)]) << (8 * i);
        return true;
    };
    uint32_t n = 0;
    size_t at = 0;
    if (!get(at, 1, n))
        return FALSE;
    at = 1;
    if (n == 0xFF) {
        if (!get(at, 2, n))
            return FALSE;
        at = 3;
        if (n == 0xFFFF) {
            if (!get(at, 4, n))
                return FALSE;
            at = 7;
        }
    }
    if (at + n > size)
        return FALSE;
    text.assign(reinterpret_cast<const char*>(p + at), n);
    return TRUE;
}

} // namespace

UINT CPageClipboard::GetFormat()
{
    static const UINT format = ::RegisterClipboardFormat("SORVIK 1.0 Clip board Data");
    return format;
}

BOOL CPageClipboard::IsAvailable() const
{
    return ::IsClipboardFormatAvailable(GetFormat());
}

BOOL CPageClipboard::CopyArea(CPaneAreaRecord* pArea, CWnd* pOwner)
{
    if (!::OpenClipboard(pOwner ? pOwner->GetSafeHwnd() : nullptr)) {
        _qvSetErrCode(kErrClipboard);
        return FALSE;
    }
    ::EmptyClipboard();
    BOOL ok = FALSE;
    CXmlDoc doc;
    IAttrSetPtr root;
    if (doc.LoadString("<Page/>"))
        root = IAttrSetPtr(CXmlAttrSet::Create(doc.GetRoot(), TRUE), false);
    if (!root || !SaveAreaRecord(root, kAreaVersion, pArea)) {
        _qvSetErrCode(kErrClipData);
    } else {
        const std::string data = ArchiveString(root->GetXml());
        HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, data.size());
        void* p = mem ? ::GlobalLock(mem) : nullptr;
        if (!p) {
            if (mem)
                ::GlobalFree(mem);
            _qvSetErrCode(kErrClipData);
        } else {
            std::memcpy(p, data.data(), data.size());
            ::GlobalUnlock(mem);
            if (::SetClipboardData(GetFormat(), mem)) {
                ok = TRUE;
            } else {
                ::GlobalFree(mem);
                _qvSetErrCode(kErrClipboard);
            }
        }
    }
    root.Release();
    ::CloseClipboard();
    return ok;
}

BOOL CPageClipboard::PasteArea(CPaneAreaRecord* pArea, CWnd* pOwner)
{
    if (!IsAvailable() || !::OpenClipboard(pOwner ? pOwner->GetSafeHwnd() : nullptr))
        return FALSE;
    HANDLE mem = ::GetClipboardData(GetFormat());
    if (!mem) {
        _qvSetErrCode(kErrClipboard);
        ::CloseClipboard();
        return FALSE;
    }
    BOOL ok = FALSE;
    std::string text;
    const auto* p = static_cast<const unsigned char*>(::GlobalLock(mem));
    if (p) {
        const BOOL read = ReadArchiveString(p, ::GlobalSize(mem), text);
        ::GlobalUnlock(mem);
        CXmlDoc doc;
        if (read && doc.LoadString(text.c_str())) {
            IAttrSetPtr root(CXmlAttrSet::Create(doc.GetRoot(), FALSE), false);
            ok = root && LoadAreaRecord(root, kAreaVersion, FALSE, pArea);
        }
    }
    if (!ok) {
        _qvSetErrCode(kErrClipData);
        ::EmptyClipboard();  // bad data of the format is not offered again
    }
    ::CloseClipboard();
    return ok;
}

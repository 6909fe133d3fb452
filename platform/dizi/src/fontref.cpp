// Shared font objects and their text measurements.
#include "dizi/fontref.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>

namespace {

using FontKey = std::tuple<std::string, int, int>;

// The shared fonts by face, height and weight. A font leaves the map when its
// last reference goes (under the same lock, so Acquire never hands out a font
// being destroyed).
struct SharedFonts {
    std::mutex lock;
    std::map<FontKey, CFontRef*> fonts;
    std::map<const CFontRef*, FontKey> keys;
};

SharedFonts& Shared() {
    static auto* shared = new SharedFonts;   // outlives every static font user
    return *shared;
}

// Text sizes kept per font; emptied when it grows past this many texts.
constexpr size_t kMaxCachedTexts = 4096;

// Measures on the given DC, or on a memory DC of the screen when there is none.
class MeasureDC {
public:
    MeasureDC(CDC* dc, HFONT font) {
        if (dc && dc->GetSafeHdc()) {
            m_hdc = dc->GetSafeHdc();
        } else {
            m_hdc = ::CreateCompatibleDC(nullptr);
            m_owned = true;
        }
        if (m_hdc) m_old = ::SelectObject(m_hdc, font);
    }
    ~MeasureDC() {
        if (!m_hdc) return;
        ::SelectObject(m_hdc, m_old);
        if (m_owned) ::DeleteDC(m_hdc);
    }
    HDC hdc() const { return m_hdc; }

private:
    HDC m_hdc = nullptr;
    HGDIOBJ m_old = nullptr;
    bool m_owned = false;
};

} // namespace

struct CFontRef::Impl {
    std::mutex lock;
    std::unordered_map<std::string, CSize> sizes;
};

CFontRef::CFontRef() : m_impl(std::make_unique<Impl>()) {}

CFontRef::~CFontRef() = default;

CFontRef* CFontRef::Acquire(LPCSTR face, int height, int weight) {
    if (!face || !*face || height == 0) return nullptr;
    std::string name(face, strnlen(face, LF_FACESIZE - 1));
    FontKey key{name, height < 0 ? -height : height, weight};
    auto& shared = Shared();
    std::lock_guard guard(shared.lock);
    if (auto it = shared.fonts.find(key); it != shared.fonts.end()) {
        it->second->AddRef();
        return it->second;
    }
    LOGFONT log{};
    log.lfHeight = -std::get<1>(key);
    log.lfWeight = weight;
    log.lfCharSet = DEFAULT_CHARSET;
    std::memcpy(log.lfFaceName, name.data(), name.size());
    auto* font = new CFontRef;
    if (!font->CreateFontIndirect(&log)) {
        delete font;
        return nullptr;
    }
    font->m_shared = true;
    shared.fonts.emplace(key, font);
    shared.keys.emplace(font, key);
    return font;
}

int CFontRef::SharedCount() {
    auto& shared = Shared();
    std::lock_guard guard(shared.lock);
    return static_cast<int>(shared.fonts.size());
}

BOOL CFontRef::CreateFontIndirect(const LOGFONT* font) {
    if (!font || m_font.GetSafeHandle()) return FALSE;
    if (!m_font.CreateFontIndirect(font)) return FALSE;
    m_log = *font;
    m_height = -1;
    return TRUE;
}

long CFontRef::AddRef() {
    return ++m_refs;
}

long CFontRef::Release() {
    if (m_shared) {
        // The count may reach 0 only under the map's lock, so that Acquire
        // cannot pick the font up while it goes.
        auto& shared = Shared();
        std::unique_lock guard(shared.lock);
        long left = --m_refs;
        if (left > 0) return left;
        if (auto it = shared.keys.find(this); it != shared.keys.end()) {
            shared.fonts.erase(it->second);
            shared.keys.erase(it);
        }
        guard.unlock();
        delete this;
        return 0;
    }
    long left = --m_refs;
    if (left == 0) delete this;
    return left;
}

int CFontRef::GetHeight() {
    if (m_height < 0) {
        MeasureDC dc(nullptr, GetSafeHandle());
        TEXTMETRIC tm{};
        if (dc.hdc() && ::GetTextMetrics(dc.hdc(), &tm))
            m_height = tm.tmHeight < 0 ? -tm.tmHeight : tm.tmHeight;
        else
            m_height = m_log.lfHeight < 0 ? -m_log.lfHeight : m_log.lfHeight;
    }
    return m_height;
}

CSize CFontRef::CalcTextSize(CDC* dc, LPCSTR text, int length) {
    if (!text || length <= 0 || !GetSafeHandle()) return CSize(0, 0);
    MeasureDC measure(dc, GetSafeHandle());
    SIZE size{0, 0};
    if (!measure.hdc() || !::GetTextExtentPoint32(measure.hdc(), text, length, &size)) return CSize(0, 0);
    return CSize(size.cx, size.cy);
}

CSize CFontRef::CalcTextSize(CDC* dc, const CString& text) {
    return CalcTextSize(dc, text.GetString(), text.GetLength());
}

CSize CFontRef::CalcTextSizeCached(CDC* dc, const CString& text) {
    std::string key(text.GetString(), text.GetLength());
    {
        std::lock_guard guard(m_impl->lock);
        if (auto it = m_impl->sizes.find(key); it != m_impl->sizes.end()) return it->second;
    }
    CSize size = CalcTextSize(dc, text);
    std::lock_guard guard(m_impl->lock);
    if (m_impl->sizes.size() >= kMaxCachedTexts) m_impl->sizes.clear();
    m_impl->sizes.emplace(std::move(key), size);
    return size;
}

void CFontRef::ClearTextSizeCache() {
    std::lock_guard guard(m_impl->lock);
    m_impl->sizes.clear();
}

// --- CFontRefCatcher --------------------------------------------------------

CFontRefCatcher::~CFontRefCatcher() {
    clear();
}

CFontRef* CFontRefCatcher::getCachedFontRef(int kind, LPCSTR face, int size) const {
    if (!m_font || kind != m_kind || size != m_size) return nullptr;
    if (m_face != CString(face ? face : "")) return nullptr;
    return m_font;
}

void CFontRefCatcher::setCachedFontRef(int kind, LPCSTR face, int size, CFontRef* font) {
    if (font) font->AddRef();
    clear();
    m_font = font;
    m_kind = kind;
    m_size = size;
    m_face = face ? face : "";
}

void CFontRefCatcher::clear() {
    if (m_font) m_font->Release();
    m_font = nullptr;
}

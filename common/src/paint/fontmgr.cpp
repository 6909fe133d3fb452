// Fonts of the quote windows (see fontmgr.h).
#include "common/paint/fontmgr.h"

#include "common/base/sysparam.h"
#include "resources/strings.h"
#include "win32/ctrl.h"
#include "win32/encoding.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

// Supplies fonts by kind, face and size, and shares them between windows. A CFontSet holds a size
// and two faces, looks in its own small caches and on a miss asks this global manager. The manager
// fills in what the request leaves open, decides on bold, then looks up a shared cache or builds
// and measures a new font. Init loads the default faces and bold thresholds, so it has to come
// before requests that rely on them; Term gives up the cached fonts. The size table below drives
// stepping and the size combo boxes.
CFontMgr* g_pFontMgr = new CFontMgr();

namespace {

// Must stay ascending, since stepping moves by index and the first and last entries are the
// limits. A size not listed, such as 17, cannot be stepped.
constexpr int kSizes[] = {10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 24, 26, 28, 30, 32};
constexpr int kSizeCount = static_cast<int>(std::size(kSizes));

int SizeIndex(int size) {
    const int* end = kSizes + kSizeCount;
    const int* it = std::find(kSizes, end, size);
    return it == end ? -1 : static_cast<int>(it - kSizes);
}

// Four double-byte characters (the same in both scripts) for the width of one.
constexpr const char* kDbcsSample = "股市行情";

// Rounds up for non-negative values: 61 by 8 is (61 + 7) / 8 = 8, where plain division gives 7.
int CeilDiv(int value, int by) { return (value + by - 1) / by; }

int CALLBACK CollectFace(const LOGFONT* font, const TEXTMETRIC*, DWORD fontType, LPARAM lParam) {
    auto* faces = reinterpret_cast<CMapStringToString*>(lParam);
    // Faces starting with '@' are the variants for vertical text. Enumeration can report a face
    // once per character set; using the name as the key keeps one entry.
    if (font && (fontType & TRUETYPE_FONTTYPE) && font->lfFaceName[0] && font->lfFaceName[0] != '@')
        faces->SetAt(font->lfFaceName, font->lfFaceName);
    // A non-zero result keeps the enumeration going.
    return 1;
}

} // namespace

// ---- size table ---------------------------------------------------------------

int FontSizeStep(int size, int steps) {
    const int index = size > 0 ? SizeIndex(size) : -1;
    if (index < 0) return 0;
    // Steps past either end stop at that end: 16 plus 2 steps is 20, 16 plus 20 steps is 32. An
    // unlisted size has already returned 0.
    return kSizes[std::clamp(index + steps, 0, kSizeCount - 1)];
}

BOOL CanStepFontSizeIn(int size, BOOL up) {
    const int index = SizeIndex(size);
    if (index < 0) return FALSE;
    return up ? index < kSizeCount - 1 : index > 0;
}

int NextFontSizeIn(int size, BOOL up) {
    // Unlike FontSizeStep this does not stop at the end but returns 0 there, so callers can tell
    // that no further size exists.
    return CanStepFontSizeIn(size, up) ? kSizes[SizeIndex(size) + (up ? 1 : -1)] : 0;
}

int GetSystemDefaultFontSize() {
    if (g_pSysParam && g_pSysParam->GetDefaultFont() > 0) return g_pSysParam->GetDefaultFont();
    return CSysParam::ScreenDefaultFontSize();
}

// ---- CFontRefEx -----------------------------------------------------------------

CFontRefEx* CFontRefEx::From(CFontRef* font) { return dynamic_cast<CFontRefEx*>(font); }

// ---- CFontSet -------------------------------------------------------------------

CFontSet::CFontSet() = default;
CFontSet::~CFontSet() = default;

// The caches are left out; a copy fills its own as fonts are asked for.
CFontSet::CFontSet(const CFontSet& other)
    : m_size(other.m_size), m_textFace(other.m_textFace), m_digitFace(other.m_digitFace) {}

CFontSet& CFontSet::operator=(const CFontSet& other) {
    if (this == &other) return *this;
    m_size = other.m_size;
    m_textFace = other.m_textFace;
    m_digitFace = other.m_digitFace;
    // The cached fonts belong to the size and faces just replaced.
    ClearCaches();
    return *this;
}

BOOL CFontSet::ResetSize() {
    const int size = GetSystemDefaultFontSize();
    const BOOL changed = size != m_size;
    m_size = size;
    return changed;
}

BOOL CFontSet::CanIncrease() { return CanStepFontSizeIn(m_size, TRUE); }
BOOL CFontSet::CanDecrease() { return CanStepFontSizeIn(m_size, FALSE); }

BOOL CFontSet::Increase() {
    const int size = NextFontSizeIn(m_size, TRUE);
    // 0 means the end of the table or an unlisted size; m_size then stays as it was and FALSE
    // reports no change.
    if (size <= 0 || size == m_size) return FALSE;
    m_size = size;
    return TRUE;
}

BOOL CFontSet::Decrease() {
    const int size = NextFontSizeIn(m_size, FALSE);
    if (size <= 0 || size == m_size) return FALSE;
    m_size = size;
    return TRUE;
}

CString CFontSet::FaceOf(int kind, BOOL defaultFace) const {
    // The empty face is not an error: the manager turns an unknown kind into 0 and puts in its own
    // text face.
    if (kind < 0 || kind > 2) return CString();
    if (defaultFace) return CStrUtil::LoadResourceString(kind == 0 ? 36021 : 36022);
    return kind == 0 ? m_textFace : m_digitFace;
}

CFontRef* CFontSet::CachedFont(int cacheBase, int size, int kind, BOOL defaultFace) {
    if (!g_pFontMgr) return nullptr;
    const CString face = FaceOf(kind, defaultFace);
    // The bases 0, 3 and 6 stand for the set's own, larger and smaller sizes, with one slot per
    // kind: a smaller font of kind 2 uses slot 8. An unknown kind has no slot and goes to the
    // manager each time.
    CFontRefCatcher* cache = kind >= 0 && kind <= 2 ? &m_caches[cacheBase + kind] : nullptr;
    if (cache)
        if (CFontRef* hit = cache->getCachedFontRef(kind, face, size)) return hit;
    CFontRef* font = nullptr;
    if (!g_pFontMgr->GetFont(kind, face, size, &font)) return nullptr;
    if (cache) cache->setCachedFontRef(kind, face, size, font);
    return font;
}

CFontRef* CFontSet::UncachedFont(int size, int kind, BOOL defaultFace) {
    CFontRef* font = nullptr;
    // Each call builds a new font that the manager does not keep, so releasing it is up to the
    // caller.
    if (!g_pFontMgr || !g_pFontMgr->GetFontUncached(kind, FaceOf(kind, defaultFace), size, &font)) return nullptr;
    return font;
}

CFontRef* CFontSet::GetFont(int kind, BOOL defaultFace) { return CachedFont(0, m_size, kind, defaultFace); }

CFontRef* CFontSet::GetFontUncached(int kind, BOOL defaultFace) { return UncachedFont(m_size, kind, defaultFace); }

CFontRef* CFontSet::GetLargerFont(int steps, int kind, BOOL defaultFace) {
    // For an unlisted m_size the step gives 0, which the manager replaces with the screen's
    // default size.
    return CachedFont(3, FontSizeStep(m_size, steps), kind, defaultFace);
}

CFontRef* CFontSet::GetSmallerFont(int steps, int kind, BOOL defaultFace) {
    return CachedFont(6, FontSizeStep(m_size, -steps), kind, defaultFace);
}

CFontRef* CFontSet::GetLargerFontUncached(int steps, int kind, BOOL defaultFace) {
    return UncachedFont(FontSizeStep(m_size, steps), kind, defaultFace);
}

CFontRef* CFontSet::GetSmallerFontUncached(int steps, int kind, BOOL defaultFace) {
    return UncachedFont(FontSizeStep(m_size, -steps), kind, defaultFace);
}

void CFontSet::OnUpdateSizeCmd(CCmdUI* cmd) {
    if (!cmd) return;
    if (cmd->m_nID == 6105) cmd->Enable(CanIncrease());
    else if (cmd->m_nID == 6106) cmd->Enable(CanDecrease());
}

void CFontSet::ClearCaches() {
    for (CFontRefCatcher& c : m_caches) c.clear();
}

// ---- CFontMgr -------------------------------------------------------------------

CFontMgr::CFontMgr() {
    // The table size has to be set while the maps are still empty.
    m_cache.InitHashTable(10);
    m_faces.InitHashTable(10);
}

CFontMgr::~CFontMgr() { Term(); }

int CFontMgr::GetScreenDefaultFontSize() {
    HDC screen = ::GetDC(nullptr);
    const int width = screen ? ::GetDeviceCaps(screen, HORZRES) : 0;
    if (screen) ::ReleaseDC(nullptr, screen);
    return DefaultFontSizeForWidth(width);
}

int CFontMgr::StepFontSize(int size, int steps) { return FontSizeStep(size, steps); }
BOOL CFontMgr::CanStepFontSize(int size, BOOL up) { return CanStepFontSizeIn(size, up); }
int CFontMgr::NextFontSize(int size, BOOL up) { return NextFontSizeIn(size, up); }

BOOL CFontMgr::ResolveKind(int& kind, CString& face, int& size, BOOL& bold) const {
    if (kind < 0 || kind > 2) kind = 0;
    if (face.IsEmpty()) face = kind == 0 ? m_textFace : m_digitFace;
    if (size <= 0) size = const_cast<CFontMgr*>(this)->GetScreenDefaultFontSize();
    // Comes after the size is filled in, because bold depends on it. With the thresholds from
    // Init, kind 0 is bold from 18 and kind 1 from 10, which covers the whole size table; kind 2
    // is bold at any size.
    bold = kind == 2 || (kind == 0 && size >= m_textBoldSize) || (kind == 1 && size >= m_digitBoldSize);
    return TRUE;
}

BOOL CFontMgr::GetFont(int kind, LPCSTR face, int size, CFontRef** out) {
    if (!out) return FALSE;
    CString name = face ? face : "";
    BOOL bold = FALSE;
    ResolveKind(kind, name, size, bold);
    return CreateFont(name, size, bold, out);
}

BOOL CFontMgr::GetFontUncached(int kind, LPCSTR face, int size, CFontRef** out) {
    if (!out) return FALSE;
    CString name = face ? face : "";
    BOOL bold = FALSE;
    ResolveKind(kind, name, size, bold);
    return CreateFontUncached(name, size, bold, out);
}

BOOL CFontMgr::GetKindFont(int kind, int size, CFontRef** out) { return GetFont(kind, "", size, out); }

BOOL CFontMgr::GetTextFont(int size, CFontRef** out) { return GetFont(0, "", size, out); }

CFontSet* CFontMgr::GetDefaultFontSet() {
    // One shared set is handed out, and its size is reset on each call, so a size that a caller
    // changed does not last beyond the next call.
    m_defaults.SetSize(GetSystemDefaultFontSize());
    return &m_defaults;
}

CFontRefEx* CFontMgr::MakeFont(LPCSTR face, int size, BOOL bold) {
    LOGFONT lf{};
    const std::string_view name(face);
    // The limit of 31 bytes leaves room for the terminating zero in the 32-byte name field.
    const size_t n = win32::PrefixFittingBytes(name, CP_UTF8, std::min<size_t>(31, sizeof lf.lfFaceName - 1));
    std::memcpy(lf.lfFaceName, name.data(), n);
    lf.lfFaceName[n] = 0;
    // A negative height asks GDI for the character height without internal leading; a positive one
    // would mean the cell height.
    lf.lfHeight = -size;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    auto* font = new CFontRefEx();
    if (!font->CreateFontIndirect(&lf)) {
        // Gives up the reference held since creation, as nobody else has the font yet.
        font->Release();
        return nullptr;
    }
    font->GetHeight();
    int digit = 0;
    // Takes the widest of the ten digits. Measuring a run of eight and rounding the share up keeps
    // a column of digits from coming out too narrow.
    for (char d = '0'; d <= '9'; ++d) digit = std::max(digit, static_cast<int>(font->CalcTextSize(nullptr, std::string(8, d).c_str()).cx));
    font->m_digitWidth = CeilDiv(digit, 8);
    font->m_wideWidth = CeilDiv(static_cast<int>(font->CalcTextSize(nullptr, "MMMMWWWW").cx), 8);
    // Eight bytes' worth of text, so the result is half a character: four characters of 16 pixels
    // measure 64 and give 8.
    font->m_dbcsWidth = CeilDiv(static_cast<int>(font->CalcTextSize(nullptr, kDbcsSample).cx), 8);
    return font;
}

BOOL CFontMgr::CreateFont(LPCSTR face, int size, BOOL bold, CFontRef** out) {
    if (!face || !*face || size <= 0 || !out) return FALSE;
    CString key;
    // The kind is not in the key, so kinds 1 and 2 share one font when face, size and bold agree,
    // as in "Face,16,1".
    key.Format("%s,%d,%d", face, size, bold ? 1 : 0);
    void* found = nullptr;
    // A hit neither adds a reference nor moves the font in m_recent. The order there follows
    // creation, not use, and a caller that keeps the pointer needs its own reference to outlast
    // eviction.
    if (m_cache.Lookup(key, found)) {
        *out = static_cast<CFontRef*>(found);
        return TRUE;
    }
    CFontRefEx* font = MakeFont(face, size, bold);
    if (!font) return FALSE;
    // Eviction needs the key to find the font's map entry.
    font->m_key = key;
    m_recent.AddHead(font);
    m_cache.SetAt(key, font);
    // At most one font is dropped per new one, and a held font is put back, so the list can grow
    // past the maximum while its fonts are in use.
    if (m_recent.GetCount() > kMaxCachedFonts) {
        // The oldest font goes unless someone still holds it; then it only
        // moves to the front.
        auto* tail = static_cast<CFontRefEx*>(m_recent.RemoveTail());
        if (tail->GetRefCount() > 1) m_recent.AddHead(tail);
        else {
            // The map holds a bare pointer, so the entry must go before the release or a later
            // lookup could return a deleted font.
            m_cache.RemoveKey(tail->m_key);
            tail->Release();
        }
    }
    *out = font;
    return TRUE;
}

BOOL CFontMgr::CreateFontUncached(LPCSTR face, int size, BOOL bold, CFontRef** out) {
    if (!face || !*face || size <= 0 || !out) return FALSE;
    CFontRefEx* font = MakeFont(face, size, bold);
    if (!font) return FALSE;
    *out = font;
    return TRUE;
}

BOOL CFontMgr::Init() {
    m_textFace = CStrUtil::LoadResourceString(36021);
    m_textBoldSize = 18;
    m_digitFace = CStrUtil::LoadResourceString(36022);
    m_digitBoldSize = 10;
    m_faces.RemoveAll();
    // Makes the next GetFaceNames enumerate the installed fonts afresh.
    m_facesListed = FALSE;
    return TRUE;
}

CMapStringToString* CFontMgr::GetFaceNames() {
    if (!m_facesListed) {
        // The list is built once and then reused until Init runs again. The map stays the
        // manager's own.
        m_facesListed = TRUE;
        m_faces.RemoveAll();
        HDC screen = ::GetDC(nullptr);
        LOGFONT filter{};
        filter.lfCharSet = DEFAULT_CHARSET;
        ::EnumFontFamiliesEx(screen, &filter, &CollectFace, reinterpret_cast<LPARAM>(&m_faces), 0);
        if (screen) ::ReleaseDC(nullptr, screen);
    }
    return &m_faces;
}

void CFontMgr::Term() {
    // The default set lets go of its fonts first, then the map of bare pointers is emptied, and
    // only then are the list's references released. A second run, from the destructor, finds
    // everything empty.
    m_defaults.ClearCaches();
    m_cache.RemoveAll();
    // Fonts still held elsewhere live on until their last holder lets go.
    while (!m_recent.IsEmpty()) static_cast<CFontRef*>(m_recent.RemoveHead())->Release();
}

void CFontMgr::SetTextFace(LPCSTR face) {
    // Null or empty is ignored, so a default face can be replaced but not cleared.
    if (face && *face) m_textFace = face;
}

void CFontMgr::SetDigitFace(LPCSTR face) {
    if (face && *face) m_digitFace = face;
}

// ---- font-size combo boxes ----------------------------------------------------------

void FillFontSizeCombo(CComboBox* combo) {
    if (!combo) return;
    combo->ResetContent();
    const CString format = CStrUtil::LoadResourceString(44194);
    for (int size : kSizes) {
        CString number;
        number.Format("%d", size);
        CString text = format;
        // Replacing the text instead of using it as a format keeps any other percent sign in the
        // resource literal. Without a placeholder the bare number is shown.
        if (text.Find("%d") >= 0) text.Replace("%d", number);
        else text = number;
        const int index = combo->AddString(text);
        // The size travels as item data, so reading the selection does not depend on the wording.
        // The index returned by AddString is used because a sorted combo may insert elsewhere than
        // at the end.
        if (index >= 0) combo->SetItemData(index, static_cast<DWORD_PTR>(size));
    }
}

void SelectFontSizeCombo(CComboBox* combo, int size) {
    if (!combo) return;
    // A size not in the list selects the first entry.
    int chosen = 0;
    for (int i = 0; i < combo->GetCount(); ++i)
        if (static_cast<int>(combo->GetItemData(i)) == size) {
            chosen = i;
            break;
        }
    combo->SetCurSel(chosen);
}

int GetFontSizeComboSel(CComboBox* combo) {
    const int sel = combo ? combo->GetCurSel() : CB_ERR;
    // No combo or no selection falls back to the default size.
    if (sel == CB_ERR) return GetSystemDefaultFontSize();
    return static_cast<int>(combo->GetItemData(sel));
}

CFontRef* GetLargestTextFont(CFontMgr* mgr) {
    CFontRef* font = nullptr;
    // 32 is the last entry of kSizes and has to follow it if the table grows. The font comes from
    // the shared cache without an added reference.
    if (!mgr || !mgr->GetTextFont(32, &font)) return nullptr;
    return font;
}

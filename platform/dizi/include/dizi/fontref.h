#pragma once
// Shared font objects.
//
// CFontRef wraps one GDI font with a reference count and measures texts with
// it. Fonts asked for by face, height and weight through CFontRef::Acquire are
// shared: every caller asking for the same three gets the same object, and the
// object is destroyed when its last user releases it. A CFontRef made with new
// starts with one reference owned by its maker (Release destroys it).
//
// CFontRefCatcher is a one-entry cache a window keeps for a font it asks for
// often; it holds a reference to the font it remembers.
#include "win32/afxwin.h"

#include <atomic>
#include <memory>

class CFontRef {
public:
    CFontRef();
    virtual ~CFontRef();
    CFontRef(const CFontRef&) = delete;
    CFontRef& operator=(const CFontRef&) = delete;

    // A shared font of that face (at most 31 bytes are used), character height
    // in pixels and weight (FW_NORMAL, FW_BOLD ...), with one reference for
    // the caller; null for an empty face, a height of 0 or a font that cannot
    // be made.
    static CFontRef* Acquire(LPCSTR face, int height, int weight);
    // Number of shared fonts alive.
    static int SharedCount();

    // Makes the font of this object (once; FALSE when it already has one or
    // the font cannot be made).
    BOOL CreateFontIndirect(const LOGFONT* font);

    long AddRef();
    // Drops one reference; the object is destroyed when none is left.
    // Returns the references left.
    long Release();
    long GetRefCount() const { return m_refs.load(); }

    CFont* GetFont() { return &m_font; }
    HFONT GetSafeHandle() const { return static_cast<HFONT>(m_font.GetSafeHandle()); }
    operator HFONT() const { return GetSafeHandle(); }
    const LOGFONT& GetLogFont() const { return m_log; }
    // Character height in pixels (absolute text-metric height), measured once.
    int GetHeight();

    // Size of the text in this font on the DC (the font is selected for the
    // measurement and the DC's font put back). A null DC measures on the screen.
    CSize CalcTextSize(CDC* dc, const CString& text);
    CSize CalcTextSize(CDC* dc, LPCSTR text, int length);
    // The same, remembered per text (the font measures the same on every DC).
    CSize CalcTextSizeCached(CDC* dc, const CString& text);
    void ClearTextSizeCache();

private:
    struct Impl;
    std::atomic<long> m_refs{1};
    CFont m_font;
    LOGFONT m_log{};
    int m_height = -1;
    std::unique_ptr<Impl> m_impl;
    bool m_shared = false;
};

class CFontRefCatcher {
public:
    CFontRefCatcher() = default;
    ~CFontRefCatcher();
    CFontRefCatcher(const CFontRefCatcher&) = delete;
    CFontRefCatcher& operator=(const CFontRefCatcher&) = delete;

    // The remembered font when it was remembered for the same kind, face and
    // size; else null. The catcher keeps its reference.
    CFontRef* getCachedFontRef(int kind, LPCSTR face, int size) const;
    // Remembers the font (a reference is taken; the previous one released).
    void setCachedFontRef(int kind, LPCSTR face, int size, CFontRef* font);
    void clear();

private:
    CFontRef* m_font = nullptr;
    int m_kind = 0;
    int m_size = 0;
    CString m_face;
};

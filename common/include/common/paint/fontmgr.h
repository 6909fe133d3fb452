#pragma once
// Fonts of the quote windows.
//
// All quote windows draw with fonts of one table of pixel sizes (10, 11, 12,
// 13, 14, 15, 16, 18, 20, 22, 24, 26, 28, 30, 32), asked for by kind: 0 text
// (names, labels), 1 digits, 2 bold digits.
//
// CFontSet is one window's choice (size, text face, digit face) with small
// caches of the fonts it handed out. CFontMgr is the one application-wide
// factory (g_pFontMgr): it makes the fonts, caches them under "face,size,bold"
// keeping at most 50 of them (a font still held elsewhere is never destroyed),
// knows the installed faces and the default faces.
//
// Fonts handed out are borrowed: the factory (or the set's cache) keeps them
// alive; a holder that keeps one beyond the factory's next call takes a
// reference (CFontRef::AddRef / Release, or a CFontRefCatcher).
#include "dizi/fontref.h"
#include "win32/afxcoll.h"
#include "win32/afxwin.h"
#include "win32/cstring.h"

class CCmdUI;
class CComboBox;

// Font kinds.
enum FontKind : int { FONT_TEXT = 0, FONT_DIGIT = 1, FONT_BOLD_DIGIT = 2 };

// A font made by the factory: measured once when made.
class CFontRefEx : public CFontRef {
public:
    // The factory's font behind a CFontRef it handed out, or null.
    static CFontRefEx* From(CFontRef* font);
    int GetDigitWidth() const { return m_digitWidth; }   // widest digit
    int GetWideWidth() const { return m_wideWidth; }     // a wide Latin letter
    int GetDbcsWidth() const { return m_dbcsWidth; }     // one byte of a double-byte character
    const CString& GetKey() const { return m_key; }

private:
    friend class CFontMgr;
    int m_digitWidth = 0;
    int m_wideWidth = 0;
    int m_dbcsWidth = 0;
    CString m_key;
};

class CFontSet {
public:
    CFontSet();
    virtual ~CFontSet();
    CFontSet(const CFontSet& other);             // size and faces; caches start empty
    CFontSet& operator=(const CFontSet& other);

    virtual int& GetSize() { return m_size; }
    virtual void SetSize(int size) { m_size = size; }
    virtual CString& GetTextFace() { return m_textFace; }
    virtual void SetTextFace(LPCSTR face) { m_textFace = face ? face : ""; }
    virtual CString& GetDigitFace() { return m_digitFace; }
    virtual void SetDigitFace(LPCSTR face) { m_digitFace = face ? face : ""; }
    // The system default size; TRUE when the size changed.
    virtual BOOL ResetSize();
    virtual BOOL CanIncrease();
    virtual BOOL CanDecrease();
    // One table step up / down; TRUE when the size changed.
    virtual BOOL Increase();
    virtual BOOL Decrease();
    // The font of a kind at the set's size; with `defaultFace` the default
    // faces of the edition instead of the set's. Null when none can be made.
    virtual CFontRef* GetFont(int kind, BOOL defaultFace = FALSE);
    virtual CFontRef* GetFontUncached(int kind, BOOL defaultFace = FALSE);
    virtual CFontRef* GetLargerFont(int steps, int kind, BOOL defaultFace = FALSE);
    virtual CFontRef* GetSmallerFont(int steps, int kind, BOOL defaultFace = FALSE);
    virtual CFontRef* GetLargerFontUncached(int steps, int kind, BOOL defaultFace = FALSE);
    virtual CFontRef* GetSmallerFontUncached(int steps, int kind, BOOL defaultFace = FALSE);

    // Commands 6105 (larger) and 6106 (smaller).
    void OnUpdateSizeCmd(CCmdUI* cmd);
    // Forgets the fonts remembered (after the faces changed).
    void ClearCaches();

private:
    CString FaceOf(int kind, BOOL defaultFace) const;
    CFontRef* CachedFont(int cacheBase, int size, int kind, BOOL defaultFace);
    CFontRef* UncachedFont(int size, int kind, BOOL defaultFace);

    int m_size = 0;
    CString m_textFace;
    CString m_digitFace;
    CFontRefCatcher m_caches[9];
};

class CFontMgr {
public:
    CFontMgr();
    virtual ~CFontMgr();
    CFontMgr(const CFontMgr&) = delete;
    CFontMgr& operator=(const CFontMgr&) = delete;

    virtual int GetMinFontSize() { return 10; }
    virtual int GetMaxFontSize() { return 32; }
    virtual int GetMiddleFontSize() { return 20; }
    // 14 for a screen narrower than 1024 pixels, 15 at 1024, 16 wider.
    virtual int GetScreenDefaultFontSize();
    // The same for a screen `width` pixels wide.
    static int DefaultFontSizeForWidth(int width) { return width < 1024 ? 14 : width == 1024 ? 15 : 16; }
    virtual int GetMaxFontSize2() { return 32; }
    // The installed faces, listed on the first call after Init (the listing
    // walks every font family, which the start does not need).
    virtual CMapStringToString* GetFaceNames();
    // A cached font; FALSE for an empty face, a size of 0 or less, a null
    // `out` or a font that cannot be made.
    virtual BOOL CreateFont(LPCSTR face, int size, BOOL bold, CFontRef** out);
    // The font of a kind: an empty face takes the factory's face of the kind,
    // a size of 0 or less the screen default; kind 0 is bold from 18, kind 1
    // from 10, kind 2 always.
    virtual BOOL GetFont(int kind, LPCSTR face, int size, CFontRef** out);
    virtual BOOL GetKindFont(int kind, int size, CFontRef** out);
    virtual BOOL GetTextFont(int size, CFontRef** out);
    // The factory's own set, at the system default size.
    virtual CFontSet* GetDefaultFontSet();
    // Size steps over the table (see FontSizeStep below).
    virtual int StepFontSize(int size, int steps);
    virtual BOOL CanStepFontSize(int size, BOOL up);
    virtual int NextFontSize(int size, BOOL up);
    // Default faces from the edition's strings 36021 / 36022; the installed
    // faces are listed again on the next GetFaceNames. TRUE.
    virtual BOOL Init();
    // Destroys every cached font the factory still holds.
    virtual void Term();
    virtual void SetTextFace(LPCSTR face);
    virtual void SetDigitFace(LPCSTR face);
    // A new font owned by the caller (Release it); the cache is not touched.
    virtual BOOL CreateFontUncached(LPCSTR face, int size, BOOL bold, CFontRef** out);
    virtual BOOL GetFontUncached(int kind, LPCSTR face, int size, CFontRef** out);

    const CString& GetTextFace() const { return m_textFace; }
    const CString& GetDigitFace() const { return m_digitFace; }
    // Fonts in the cache.
    int GetCachedCount() const { return static_cast<int>(m_recent.GetCount()); }
    // Most fonts kept in the cache.
    static constexpr int kMaxCachedFonts = 50;

private:
    BOOL ResolveKind(int& kind, CString& face, int& size, BOOL& bold) const;
    static CFontRefEx* MakeFont(LPCSTR face, int size, BOOL bold);

    CString m_textFace;
    int m_textBoldSize = 18;
    CString m_digitFace;
    int m_digitBoldSize = 10;
    CMapStringToPtr m_cache;
    CPtrList m_recent;
    CMapStringToString m_faces;
    BOOL m_facesListed = FALSE;
    CFontSet m_defaults;
};

// The program's font factory (null before start-up).
extern CFontMgr* g_pFontMgr;

// The size table steps, also without a factory.
int FontSizeStep(int size, int steps);        // 0 for a size not in the table
BOOL CanStepFontSizeIn(int size, BOOL up);
int NextFontSizeIn(int size, BOOL up);
// The system default size (system parameters, else the screen's).
int GetSystemDefaultFontSize();

// Font-size combo boxes of the settings pages.
void FillFontSizeCombo(CComboBox* combo);
void SelectFontSizeCombo(CComboBox* combo, int size);
int GetFontSizeComboSel(CComboBox* combo);
// The text font of the largest size (32) with the default face, or null.
CFontRef* GetLargestTextFont(CFontMgr* mgr);

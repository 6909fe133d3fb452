#pragma once
// The colour scheme: the house palette every window paints with.
//
// One scheme is a table of 561 COLORREF entries (entry 20 the window
// background, 21 flat, 28 rise, 29 fall ...), two HTML style texts for the
// embedded web views, a style number that themed controls and cursors follow,
// and two user tables taken from the system parameters: a colour rule per
// quote field ("FieldColor") and a name colour per symbol category
// ("SymbolColor"). Three built-in presets (0 dark, 1 light, 2 classic) are
// read once from XML resource 141 and shared by every scheme object.
//
// Rising prices are red, falling green. Colour entries are named by number
// in the painting code; the constants below name the ones most code reads.
//
// The maker's report and UI libraries see a scheme only through the abstract
// CColorSetUtil, whose operations keep their slot order.
#include "win32/afxcoll.h"
#include "win32/cstring.h"
#include "win32/types.h"

class CDC;
class CStockKey;

// Number of colour entries of a scheme.
inline constexpr int kColorEntryCount = 561;
// Resource number of the preset and palette document.
inline constexpr UINT kColorSetResourceId = 141;

// Entries whose role the program fixes.
enum ColorEntry : int {
    CLR_FRAME_LINE0 = 0,
    CLR_FRAME_LINE1 = 1,
    CLR_FRAME_LINE2 = 2,
    CLR_PAGE_STRIP = 12,
    CLR_BACKGROUND = 20,
    CLR_FLAT = 21,
    CLR_SECONDARY_TEXT = 22,
    CLR_SYMBOL_NAME = 24,
    CLR_SYMBOL_UNAUTHORIZED = 25,
    CLR_CAPTION = 27,
    CLR_RISE = 28,
    CLR_FALL = 29,
    CLR_UPPER_LIMIT_BACK = 31,
    CLR_LOWER_LIMIT_BACK = 33,
    CLR_CHART_PLOT = 41,
    CLR_TAB_STRIP0 = 42,
    CLR_TAB_STRIP1 = 43,
    CLR_GRID_HEADER = 50,
    CLR_CELL_LIGHT_EDGE = 52,
    CLR_CELL_DARK_EDGE = 53,
    CLR_TABLE_TEXT = 61,
    CLR_NEGATIVE = 67,
    CLR_CHART_FRAME = 70,
    CLR_CHART_GRID = 73,
    CLR_UPPER_LIMIT_TEXT = 347,
    CLR_LOWER_LIMIT_TEXT = 348,
    CLR_HTML_STYLE1 = 370,   // carries HTML style text 1 in the resource, no colour
    CLR_HTML_STYLE2 = 382,   // carries HTML style text 2
    CLR_TITLE_GRADIENT0 = 435,
    CLR_TITLE_GRADIENT1 = 436,
    CLR_WARNING_MARK = 470,
    CLR_STATE_MARK = 474,
    CLR_STATUS10_BACK = 538,
    CLR_STATUS11_BACK = 539,
    CLR_DELAYED_MARK = 545,
    CLR_END_OF_DAY_MARK = 546,
    CLR_MARKET_CLOSED_MARK = 547,
    CLR_STATUS_TIP_TEXT = 548,
};

// What the maker's libraries call; the slot order is fixed.
class CColorSetUtil {
public:
    virtual void Destroy() = 0;                                          // 0
    virtual COLORREF GetColor(int entry) = 0;                            // 1
    virtual int GetStyle() = 0;                                          // 2
    virtual void LoadPalette(int count, COLORREF* out, int set) = 0;     // 3
    virtual CUIntArray* GetSymbolColorTable() = 0;                       // 4
    virtual COLORREF GetCategoryColor(CString symbolId) = 0;             // 5
    virtual BOOL LookupCategory(int categoryValue, int* position) = 0;   // 6
    virtual CUIntArray* GetFieldRuleTable() = 0;                         // 7
    virtual void ReloadFieldRules() = 0;                                 // 8
    virtual int GetCursorResId() = 0;                                    // 9
    virtual int GetToolCursorResBase() = 0;                              // 10

protected:
    virtual ~CColorSetUtil() = default;
};

class CColorSet : public CColorSetUtil {
public:
    CColorSet();
    ~CColorSet() override;
    CColorSet(const CColorSet&) = delete;
    CColorSet& operator=(const CColorSet&) = delete;

    // ---- CColorSetUtil ----
    // Deletes the object (made with new).
    void Destroy() override;
    // Entry 0-560 of the current colours; 0 outside.
    COLORREF GetColor(int entry) override;
    // While the override is on: 2 for a non-zero override style, else 0;
    // otherwise the stored preset number.
    int GetStyle() override;
    // `count` colours of palette set `set` (0-based) of resource 141; `out`
    // unchanged when the document, the node or the set is missing.
    void LoadPalette(int count, COLORREF* out, int set) override;
    CUIntArray* GetSymbolColorTable() override { return &m_symbolColors; }
    // The fixed category colour of the style for a symbol with a positive
    // category code (field 172 of the symbol table), else entry 24.
    COLORREF GetCategoryColor(CString symbolId) override;
    BOOL LookupCategory(int categoryValue, int* position) override;
    CUIntArray* GetFieldRuleTable() override { return &m_fieldRules; }
    // Rereads "FieldColor" of the system parameters.
    void ReloadFieldRules() override;
    int GetCursorResId() override;        // 992, 993, 994
    int GetToolCursorResBase() override;  // 1401, 1451, 1501

    // ---- presets ----
    // Fills the shared built-in presets from the XML resource of that number.
    // FALSE (and a log line) when the document cannot be loaded or holds no
    // preset; the presets are then the built-in defaults (first load) or keep
    // what an earlier load gave them.
    static BOOL LoadPresets(int resource);
    // The same from a document's bytes (an edited copy, a test file).
    static BOOL LoadPresetsFromBytes(const char* bytes, size_t length);
    // Entry of the current colours (preset -1) or of built-in preset 0-2; 0
    // outside 0-560 or -1..2.
    COLORREF GetPresetColor(int entry, int preset);
    void GetHtmlStyle(CString& out) const { out = m_htmlStyle1; }
    void GetHtmlStyle2(CString& out) const { out = m_htmlStyle2; }
    // Stores the preset number (no range check): the style and cursors follow.
    void SetPreset(int preset) { m_preset = preset; }
    int GetPreset() const { return m_preset; }
    // Copies built-in preset `preset` (outside 0-2: preset 0) into the colours
    // and HTML texts, then rebuilds the field rules, symbol colours and
    // category positions. TRUE.
    BOOL SelectPreset(int preset);
    void SetStyleOverride(int on) { m_overrideOn = on; }
    void SetOverrideStyle(int style) { m_overrideStyle = style; }
    // Rereads "SymbolColor" of the system parameters.
    void ReloadSymbolColors();
    int GetPageCursorResId();  // 996, 997, 998
    // The fixed colour of a positive category in preset 0-2 or the current style.
    COLORREF GetCategoryColorForPreset(CString symbolId, int preset);

    // The column of the user tables that a style reads: the style itself for
    // 0-2, style 0 for the other stored presets (3-5 show preset 0).
    static int RuleStyle(int style) { return style >= 0 && style <= 2 ? style : 0; }
    // Rebuilds the category positions from the quote library's info table 6.
    void RebuildCategoryPositions();
    // Number of categories known.
    int GetCategoryCount() const { return static_cast<int>(m_categoryPositions.GetCount()); }

private:
    COLORREF m_colors[kColorEntryCount];
    CString m_htmlStyle1;
    CString m_htmlStyle2;
    int m_preset = 0;
    int m_overrideStyle = 0;
    CUIntArray m_fieldRules;
    CUIntArray m_symbolColors;
    CMapStringToPtr m_categoryPositions;
    int m_overrideOn = 0;
};

// ---- colouring helpers (a null scheme gives 0 or the flat colour) ----

// Colour rule of a quote field (ids from 1): 0 for a null scheme; -1 (computed
// colouring) when the table is empty, the field is not positive or beyond the
// title manager's fields; else the user's value for the scheme's style: -1,
// -2 tick rule, -3 tick rule with rise and fall exchanged, or a fixed colour.
int GetFieldColorRule(int field, CColorSet* scheme);

COLORREF GetSymbolNameColor(CString symbolId, CColorSet* scheme);
COLORREF GetSymbolNameColorForPreset(CString symbolId, CColorSet* scheme, int preset);
COLORREF GetSymbolColor(CString symbolId, CColorSet* scheme);
COLORREF GetSymbolColorForPreset(CString symbolId, CColorSet* scheme, int preset);
// Rise, fall or flat by the symbol's change (field 78, or 479 for symbols
// whose status price stands for the last price).
COLORREF GetChangeColor(CStockKey* key, CColorSet* scheme);
// Fills the cell with the status background of status codes 10 and 11
// (field 5); a text colour equal to that background becomes the symbol
// colour. FALSE for a null key, DC or scheme.
BOOL FillStatusBackground(CStockKey* key, CDC* dc, CColorSet* scheme, RECT* cell, COLORREF* textColour,
                          CString symbolId);
// The status mark of field 5 (first code) and field 12 (second code): its
// text and colours, FALSE for codes that have no mark.
BOOL GetStatusMarkInfo(int statusCode, int secondCode, CString& text, COLORREF* frameColour, COLORREF* fillColour,
                       CColorSet* scheme);
BOOL GetStatusMarkTip(int statusCode, int secondCode, CString& tip);
BOOL GetStatusMarkTipColor(int statusCode, int secondCode, CString& tip, COLORREF* textColour, CColorSet* scheme);
// Step 0-24 of the colour ramp (outside: 24): entries 79-88, then 134-148.
COLORREF GetRampColor(CColorSet* scheme, int step);

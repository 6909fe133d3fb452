// The colour scheme (see colorset.h).
//
// Preset document (XML resource 141, resources/xmlres/141-colorset.xml):
//
//   <Result>
//     <Colorset style="0">                       one per preset, style 0-2
//       <color ID="20" R="0" G="0" B="0"/>        entry 0-560, each of R G B mod 256
//       <color ID="370"><BlockData>...</BlockData></color>   HTML style text 1
//       <color ID="382"><BlockData>...</BlockData></color>   HTML style text 2
//     </Colorset>
//     <SelectSymbolColor>                        one child per palette set
//       <Set><Color List="0" RGB="(255,0,0)"/> ... </Set>
//     </SelectSymbolColor>
//   </Result>
//
// A preset node without a valid style, an entry outside 0-560 or a colour
// lacking R, G or B is skipped. A document that cannot be read at all (or
// holds no preset) is logged and the built-in presets are used instead: the
// program's own resource 141, or, should even that be unreadable, the core
// colours compiled in below, so that text is never drawn black on black.
#include "common/paint/colorset.h"
#include "common/paint/colorpresets.h"

#include "common/stock/quotecheck.h"
#include "common/stock/stockmgr.h"
#include "common/base/sysparam.h"
#include "qvlog/qvlog.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "qvtitle/qvtitle.h"
#include "resources/strings.h"
#include "resources/xmlres.h"
#include "win32/afxwin.h"
#include "win32/prefetch.h"
#include "zirevu/textutil.h"
#include "zirevu/xmldoc.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <string>

namespace {

CQVLog g_log("ColorSet");

// The built-in presets shared by every scheme.
struct PresetStore {
    COLORREF colors[3][kColorEntryCount] = {};
    CString html1[3];
    CString html2[3];
};

PresetStore& Presets() {
    static PresetStore store;
    return store;
}

// The resource whose presets the store holds, read by the last load and
// not changed since; -1 when the store holds anything else. Resources are the
// program's own fixed documents, so loading the same one again (each frame
// and bar that makes its scheme does) would give the same presets.
int g_presetsFromResource = -1;

// Fixed colours of a symbol with a category but no table colour, per style.
constexpr COLORREF kFixedCategoryColor[3] = {RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0)};

// Core colours for when no preset document can be read: background, flat,
// secondary, names, captions, rise, fall, limits, headers, marks.
struct CoreColor {
    int entry;
    COLORREF color[3];
};
const CoreColor kCoreColors[] = {
    {0, {RGB(80, 80, 80), RGB(160, 160, 160), RGB(64, 96, 160)}},
    {1, {RGB(48, 48, 48), RGB(208, 208, 208), RGB(32, 48, 112)}},
    {2, {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 72)}},
    {12, {RGB(32, 32, 32), RGB(236, 236, 236), RGB(16, 24, 96)}},
    {20, {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 72)}},
    {21, {RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255)}},
    {22, {RGB(192, 192, 192), RGB(96, 96, 96), RGB(200, 200, 200)}},
    {24, {RGB(255, 255, 0), RGB(0, 0, 160), RGB(255, 255, 0)}},
    {25, {RGB(128, 128, 128), RGB(160, 160, 160), RGB(128, 128, 160)}},
    {27, {RGB(0, 192, 192), RGB(0, 0, 128), RGB(128, 192, 255)}},
    {28, {RGB(255, 60, 60), RGB(220, 0, 0), RGB(255, 80, 80)}},
    {29, {RGB(0, 220, 0), RGB(0, 140, 0), RGB(0, 230, 0)}},
    {31, {RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0)}},
    {33, {RGB(0, 160, 0), RGB(0, 140, 0), RGB(0, 160, 0)}},
    {41, {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 72)}},
    {50, {RGB(24, 24, 48), RGB(230, 236, 245), RGB(16, 16, 112)}},
    {61, {RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255)}},
    {67, {RGB(255, 96, 255), RGB(200, 0, 200), RGB(255, 128, 255)}},
    {70, {RGB(128, 0, 0), RGB(128, 128, 128), RGB(96, 128, 192)}},
    {73, {RGB(64, 0, 0), RGB(220, 220, 220), RGB(32, 48, 128)}},
    {347, {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)}},
    {348, {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)}},
};

// Entries without a core colour: the preset's secondary text colour.
constexpr COLORREF kNeutralColor[3] = {RGB(192, 192, 192), RGB(96, 96, 96), RGB(200, 200, 200)};

void LoadCoreColors() {
    PresetStore& p = Presets();
    for (int s = 0; s < 3; ++s) {
        for (COLORREF& c : p.colors[s]) c = kNeutralColor[s];
        for (const CoreColor& c : kCoreColors) p.colors[s][c.entry] = c.color[s];
        p.html1[s].Empty();
        p.html2[s].Empty();
    }
}

int ReadInt(const CString& text) { return static_cast<int>(std::strtol(text.GetString(), nullptr, 10)); }

// What a preset document sets: the values and which of them it sets (a
// document sets only the entries it holds; the rest of the store stays).
struct PresetWrites {
    PresetStore values;
    bool color[3][kColorEntryCount] = {};
    bool html1[3] = {};
    bool html2[3] = {};

    void ApplyTo(PresetStore& store) const {
        for (int style = 0; style < 3; ++style) {
            for (int id = 0; id < kColorEntryCount; ++id)
                if (color[style][id]) store.colors[style][id] = values.colors[style][id];
            if (html1[style]) store.html1[style] = values.html1[style];
            if (html2[style]) store.html2[style] = values.html2[style];
        }
    }
};

// Reads the document's presets; false when it holds none (nothing is set).
bool ReadPresetWrites(const CXmlDoc& doc, PresetWrites& out) {
    msxml::IXMLDOMNodeListPtr presets = doc.SelectNodes("/Result/Colorset");
    if (!presets || presets->length() == 0) return false;
    PresetStore& store = out.values;
    for (long i = 0; i < presets->length(); ++i) {
        msxml::IXMLDOMElementPtr preset(presets->item(i));
        int style = -1;
        if (!preset || !CXmlUtil::GetAttr(preset, "style", style) || style < 0 || style > 2) continue;
        msxml::IXMLDOMNodeListPtr colors = preset->selectNodes("color");
        const long count = colors ? colors->length() : 0;
        for (long k = 0; k < count; ++k) {
            msxml::IXMLDOMElementPtr color(colors->item(k));
            int id = -1;
            if (!color || !CXmlUtil::GetAttr(color, "ID", id) || id < 0 || id >= kColorEntryCount) continue;
            if (id == CLR_HTML_STYLE1 || id == CLR_HTML_STYLE2) {
                CString text;
                if (CXmlUtil::GetValue(color, "BlockData", text)) {
                    (id == CLR_HTML_STYLE1 ? store.html1 : store.html2)[style] = text;
                    (id == CLR_HTML_STYLE1 ? out.html1 : out.html2)[style] = true;
                }
                continue;
            }
            int r = 0, g = 0, b = 0;
            if (!CXmlUtil::GetAttr(color, "R", r) || !CXmlUtil::GetAttr(color, "G", g) || !CXmlUtil::GetAttr(color, "B", b)) continue;
            store.colors[style][id] = RGB(r & 0xFF, g & 0xFF, b & 0xFF);
            out.color[style][id] = true;
        }
    }
    return true;
}

// Reads the presets of a loaded document into the shared store. FALSE when
// the document holds no preset node.
BOOL ReadPresetDocument(const CXmlDoc& doc) {
    auto writes = std::make_unique<PresetWrites>();
    if (!ReadPresetWrites(doc, *writes)) return FALSE;
    writes->ApplyTo(Presets());
    return TRUE;
}

// A resource's presets read ahead on a thread of their own (PrefetchColorPresets):
// the document read and its writes, or null when it could not be read (the
// load then reads it itself, and logs why it failed).
struct PresetPrefetch {
    int resource = -1;
    std::future<std::unique_ptr<PresetWrites>> writes;
    // Taken by whoever reads: the thread, or the load when the thread has not
    // started yet (the load then reads the document itself).
    std::shared_ptr<std::atomic<bool>> claimed;
};
std::mutex g_prefetchMu;
PresetPrefetch& PresetRead() {
    static auto* read = new PresetPrefetch;  // lives for the whole process
    return *read;
}

// The writes read ahead from this resource, waited for; null when none were
// asked for, they could not be read, or the read had not started yet.
std::unique_ptr<PresetWrites> TakePrefetchedPresets(int resource) {
    std::future<std::unique_ptr<PresetWrites>> writes;
    std::shared_ptr<std::atomic<bool>> claimed;
    {
        std::lock_guard<std::mutex> lock(g_prefetchMu);
        PresetPrefetch& read = PresetRead();
        if (read.resource != resource || !read.writes.valid()) return nullptr;
        writes = std::move(read.writes);
        claimed = std::move(read.claimed);
        read.resource = -1;
    }
    if (!claimed->exchange(true)) return nullptr;
    try {
        return writes.get();
    } catch (const std::exception&) {
        return nullptr;   // the read ended without a result: the load reads the document
    }
}

// The program's own presets, after a document could not be read.
void LoadBuiltInPresets() {
    std::string bytes;
    CXmlDoc doc;
    if (sorvik::res::XmlResource(kColorSetResourceId, bytes) && doc.LoadBytes(bytes) && ReadPresetDocument(doc))
        return;
    g_log.Write(QVLOG_ERROR, "built-in colour presets unreadable; core colours in use");
    LoadCoreColors();
}

BOOL FinishPresetLoad(CXmlDoc& doc, BOOL loaded, const char* source) {
    if (loaded && ReadPresetDocument(doc)) return TRUE;
    g_log.Write(QVLOG_ERROR, "colour presets of %s unreadable (%s); built-in presets in use", source,
                loaded ? "no Colorset node" : doc.GetLastError().GetString());
    LoadBuiltInPresets();
    return FALSE;
}

// The symbol's category code (field 172 of the symbol table).
bool LookupCategoryCode(const CString& symbolId, long& code) {
    CSymbolTableMgr* table = g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
    return table && table->LookUpSymbolGetValue(172, symbolId, "", &code);
}

// Whether the user may see the symbol's exchange (every symbol while there
// is no stock manager).
bool ExchangeVisible(const CString& symbolId) {
    if (!g_pStockMgr) return true;
    BOOL authorized = FALSE;
    g_pStockMgr->IsSymbolExchAuthorized(symbolId, &authorized);
    return authorized != FALSE;
}

int TitleFieldCount() {
    RODIvuviRer* titles = g_pStockMgr ? g_pStockMgr->GetTitleMgr() : nullptr;
    return titles ? titles->GetFieldCount() : -1;
}

} // namespace

// ---- CColorSet ------------------------------------------------------------

CColorSet::CColorSet() {
    std::memset(m_colors, 0, sizeof m_colors);
    m_categoryPositions.InitHashTable(10);
}

CColorSet::~CColorSet() = default;

void CColorSet::Destroy() { delete this; }

COLORREF CColorSet::GetColor(int entry) {
    return entry >= 0 && entry < kColorEntryCount ? m_colors[entry] : 0;
}

int CColorSet::GetStyle() {
    if (m_overrideOn) return m_overrideStyle ? 2 : 0;
    return m_preset;
}

void CColorSet::LoadPalette(int count, COLORREF* out, int set) {
    if (!out || count <= 0 || set < 0) return;
    CXmlDoc doc;
    if (!doc.LoadRes(kColorSetResourceId)) {
        std::string bytes;
        if (!sorvik::res::XmlResource(kColorSetResourceId, bytes) || !doc.LoadBytes(bytes)) return;
    }
    msxml::IXMLDOMNodePtr node = doc.SelectSingleNode("/Result/SelectSymbolColor");
    if (!node) return;
    msxml::IXMLDOMNodeListPtr sets = node->childNodes();
    msxml::IXMLDOMNodePtr chosen = sets ? sets->item(set) : nullptr;
    if (!chosen) return;
    CString joined;
    msxml::IXMLDOMNodeListPtr items = chosen->childNodes();
    for (long i = 0; items && i < items->length(); ++i) {
        msxml::IXMLDOMNodePtr item = items->item(i);
        int list = -1;
        CString rgb;
        if (item->nodeName() != "Color" || !CXmlUtil::GetAttr(item, "List", list) || list != i ||
            !CXmlUtil::GetAttr(item, "RGB", rgb))
            continue;
        joined += rgb;
        joined += ",";
    }
    // Each colour is "(r,g,b)": the three numbers between the enclosing
    // characters, separated by commas, each followed in the joined text by a
    // comma. Colours the text does not hold leave `out` as it was.
    int pos = 0;
    const int length = joined.GetLength();
    for (int k = 0; k < count; ++k) {
        const int c1 = joined.Find(',', pos);
        const int c2 = c1 < 0 ? -1 : joined.Find(',', c1 + 1);
        const int c3 = c2 < 0 ? -1 : joined.Find(',', c2 + 1);
        if (c3 < 0 || pos + 1 > length) break;
        const int r = ReadInt(joined.Mid(pos + 1, c1 - pos - 1));
        const int g = ReadInt(joined.Mid(c1 + 1, c2 - c1 - 1));
        const int b = ReadInt(joined.Mid(c2 + 1, c3 - c2 - 2));
        out[k] = RGB(r & 0xFF, g & 0xFF, b & 0xFF);
        pos = c3 + 1;
    }
}

COLORREF CColorSet::GetCategoryColor(CString symbolId) {
    long code = 0;
    if (LookupCategoryCode(symbolId, code) && code > 0) return kFixedCategoryColor[RuleStyle(GetStyle())];
    return GetColor(CLR_SYMBOL_NAME);
}

COLORREF CColorSet::GetCategoryColorForPreset(CString symbolId, int preset) {
    if (preset == -1) return GetCategoryColor(symbolId);
    long code = 0;
    if (LookupCategoryCode(symbolId, code) && code > 0) return kFixedCategoryColor[RuleStyle(preset)];
    return GetPresetColor(CLR_SYMBOL_NAME, preset);
}

BOOL CColorSet::LookupCategory(int categoryValue, int* position) {
    if (position) *position = -1;
    CString key;
    key.Format("%d", categoryValue);
    void* value = nullptr;
    if (!m_categoryPositions.Lookup(key, value)) return FALSE;
    if (position) *position = static_cast<int>(reinterpret_cast<INT_PTR>(value));
    return TRUE;
}

void CColorSet::ReloadFieldRules() {
    CUIntArray2 rules;
    if (g_pSysParam) rules.FromString(g_pSysParam->GetFieldColor());
    m_fieldRules.RemoveAll();
    m_fieldRules.Append(rules);
}

void CColorSet::ReloadSymbolColors() {
    CUIntArray2 colors;
    if (g_pSysParam) colors.FromString(g_pSysParam->GetSymbolColor());
    m_symbolColors.RemoveAll();
    m_symbolColors.Append(colors);
}

int CColorSet::GetCursorResId() { return m_preset == 0 ? 992 : m_preset == 1 ? 993 : 994; }

int CColorSet::GetToolCursorResBase() { return m_preset == 0 ? 1401 : m_preset == 1 ? 1451 : 1501; }

int CColorSet::GetPageCursorResId() { return m_preset == 0 ? 996 : m_preset == 1 ? 997 : 998; }

void PrefetchColorPresets(int resource) {
    if (resource < 0) return;
    std::lock_guard<std::mutex> lock(g_prefetchMu);
    PresetPrefetch& read = PresetRead();
    if (read.writes.valid()) return;   // one read ahead at a time
    // On a thread the program's end joins; without one, the load reads the
    // document itself.
    auto promise = std::make_shared<std::promise<std::unique_ptr<PresetWrites>>>();
    std::future<std::unique_ptr<PresetWrites>> writes = promise->get_future();
    auto claimed = std::make_shared<std::atomic<bool>>(false);
    const bool started = win32::RunStartupRead([resource, promise, claimed] {
        if (claimed->exchange(true)) return;
        CXmlDoc doc;
        auto writes = std::make_unique<PresetWrites>();
        if (!doc.LoadRes(static_cast<UINT>(resource)) || !ReadPresetWrites(doc, *writes)) writes.reset();
        promise->set_value(std::move(writes));
    });
    if (!started) return;
    read.writes = std::move(writes);
    read.claimed = std::move(claimed);
    read.resource = resource;
}

BOOL CColorSet::LoadPresets(int resource) {
    if (resource >= 0 && resource == g_presetsFromResource) return TRUE;
    g_presetsFromResource = -1;
    if (std::unique_ptr<PresetWrites> ahead = resource >= 0 ? TakePrefetchedPresets(resource) : nullptr) {
        ahead->ApplyTo(Presets());
        g_presetsFromResource = resource;
        return TRUE;
    }
    CXmlDoc doc;
    CString source;
    source.Format("resource %d", resource);
    const BOOL loaded = FinishPresetLoad(doc, doc.LoadRes(static_cast<UINT>(resource)), source);
    if (loaded) g_presetsFromResource = resource;
    return loaded;
}

BOOL CColorSet::LoadPresetsFromBytes(const char* bytes, size_t length) {
    g_presetsFromResource = -1;
    CXmlDoc doc;
    const BOOL loaded = bytes ? doc.LoadBytes(std::string_view(bytes, length)) : FALSE;
    return FinishPresetLoad(doc, loaded, "the given document");
}

COLORREF CColorSet::GetPresetColor(int entry, int preset) {
    if (entry < 0 || entry >= kColorEntryCount || preset < -1 || preset > 2) return 0;
    return preset == -1 ? m_colors[entry] : Presets().colors[preset][entry];
}

BOOL CColorSet::SelectPreset(int preset) {
    if (preset < 0 || preset > 2) preset = 0;
    const PresetStore& store = Presets();
    std::memcpy(m_colors, store.colors[preset], sizeof m_colors);
    m_htmlStyle1 = store.html1[preset];
    m_htmlStyle2 = store.html2[preset];
    ReloadFieldRules();
    ReloadSymbolColors();
    RebuildCategoryPositions();
    return TRUE;
}

void CColorSet::RebuildCategoryPositions() {
    m_categoryPositions.RemoveAll();
    const CArray<CStringArray>* table = CStockKey::GetInfoArray(6);
    if (!table) return;
    for (INT_PTR i = 0; i < table->GetSize(); ++i) {
        const CStringArray& row = table->GetAt(i);
        if (row.GetSize() == 0) continue;
        // Codes are looked up by their number ("%d"), so a table that writes
        // them with leading zeros ("01") still finds its categories.
        CString code = row.GetAt(0);
        code.Trim();
        const bool digits = !code.IsEmpty() && code.SpanIncluding("0123456789") == code;
        if (digits && code.GetLength() < 10) code.Format("%d", std::atoi(code.GetString()));
        m_categoryPositions.SetAt(code, reinterpret_cast<void*>(i));
    }
}

// ---- colouring helpers ------------------------------------------------------

int GetFieldColorRule(int field, CColorSet* scheme) {
    if (!scheme) return 0;
    const CUIntArray* rules = scheme->GetFieldRuleTable();
    if (rules->GetSize() == 0 || field <= 0 || TitleFieldCount() < field) return -1;
    // Presets 3-5 show preset 0 and read the rules of style 0.
    const INT_PTR index = CColorSet::RuleStyle(scheme->GetStyle()) + 3 * static_cast<INT_PTR>(field - 1);
    if (index >= rules->GetSize()) return -1;
    return static_cast<int>(rules->GetAt(index));
}

COLORREF GetSymbolColor(CString symbolId, CColorSet* scheme) {
    return GetSymbolColorForPreset(symbolId, scheme, -1);
}

COLORREF GetSymbolColorForPreset(CString symbolId, CColorSet* scheme, int preset) {
    if (!scheme) return 0;
    const int style = CColorSet::RuleStyle(preset == -1 ? scheme->GetStyle() : preset);
    const CUIntArray* colors = scheme->GetSymbolColorTable();
    long code = 0;
    if (colors->GetSize() > 0 && LookupCategoryCode(symbolId, code) && code > 0) {
        int position = -1;
        const INT_PTR index =
            scheme->LookupCategory(static_cast<int>(code), &position) ? style + 3 * static_cast<INT_PTR>(position) : 0;
        if (index < colors->GetSize()) return colors->GetAt(index);
    }
    return scheme->GetCategoryColorForPreset(symbolId, preset);
}

COLORREF GetSymbolNameColor(CString symbolId, CColorSet* scheme) {
    return GetSymbolNameColorForPreset(symbolId, scheme, -1);
}

COLORREF GetSymbolNameColorForPreset(CString symbolId, CColorSet* scheme, int preset) {
    if (!scheme) return 0;
    if (!ExchangeVisible(symbolId)) return scheme->GetPresetColor(CLR_SYMBOL_UNAUTHORIZED, preset);
    return GetSymbolColorForPreset(symbolId, scheme, preset);
}

COLORREF GetChangeColor(CStockKey* key, CColorSet* scheme) {
    if (!scheme) return 0;
    const COLORREF rise = scheme->GetColor(CLR_RISE);
    const COLORREF fall = scheme->GetColor(CLR_FALL);
    if (!key) return scheme->GetColor(CLR_FLAT);
    const int rule = GetFieldColorRule(79, scheme);
    int change = 0;
    if (UsesStatusPriceField(key)) {
        CString text;
        change = key->GetFieldString(479, text);
    } else
        change = key->GetField(78);
    if (change == QV_MISSING || change == 0) return scheme->GetColor(CLR_FLAT);
    const bool up = change > 0;
    return (up != (rule == -3)) ? rise : fall;
}

BOOL FillStatusBackground(CStockKey* key, CDC* dc, CColorSet* scheme, RECT* cell, COLORREF* textColour,
                          CString symbolId) {
    if (!key || !dc || !scheme) return FALSE;
    const int status = key->GetField(5);
    int entry = 0;
    if (status == 10) entry = CLR_STATUS10_BACK;
    else if (status == 11) entry = CLR_STATUS11_BACK;
    else return TRUE;
    const COLORREF back = scheme->GetColor(entry);
    if (textColour && *textColour != 0 && *textColour == back) *textColour = GetSymbolColor(symbolId, scheme);
    if (cell) dc->FillSolidRect(cell, back);
    return TRUE;
}

namespace {

struct StatusMark {
    UINT text;
    UINT tip;
    int frame;
    int fill;
};

// The mark of a status pair: the first code wins; null when it has none.
const StatusMark* FindStatusMark(int statusCode, int secondCode) {
    static const StatusMark k50 = {64624, 40114, 551, 556};
    static const StatusMark k51 = {64626, 40115, 553, 558};
    static const StatusMark k55 = {64625, 40118, 552, 557};
    static const StatusMark kUp = {64623, 64627, 554, 559};
    static const StatusMark kDown = {64623, 64628, 555, 560};
    if (statusCode == 50) return &k50;
    if (statusCode == 51) return &k51;
    if (statusCode == 55) return &k55;
    if (secondCode == 49) return &kUp;
    if (secondCode == 50) return &kDown;
    return nullptr;
}

} // namespace

BOOL GetStatusMarkInfo(int statusCode, int secondCode, CString& text, COLORREF* frameColour, COLORREF* fillColour,
                       CColorSet* scheme) {
    if (!scheme) return FALSE;
    const StatusMark* mark = FindStatusMark(statusCode, secondCode);
    if (!mark) return FALSE;
    text = CStrUtil::LoadResourceString(mark->text);
    if (frameColour) *frameColour = scheme->GetColor(mark->frame);
    if (fillColour) *fillColour = scheme->GetColor(mark->fill);
    return TRUE;
}

BOOL GetStatusMarkTip(int statusCode, int secondCode, CString& tip) {
    const StatusMark* mark = FindStatusMark(statusCode, secondCode);
    if (!mark) return FALSE;
    tip = CStrUtil::LoadResourceString(mark->tip);
    return TRUE;
}

BOOL GetStatusMarkTipColor(int statusCode, int secondCode, CString& tip, COLORREF* textColour, CColorSet* scheme) {
    if (!scheme) return FALSE;
    if (textColour) *textColour = scheme->GetColor(CLR_STATUS_TIP_TEXT);
    return GetStatusMarkTip(statusCode, secondCode, tip);
}

COLORREF GetRampColor(CColorSet* scheme, int step) {
    if (!scheme) return 0;
    if (step < 0 || step > 24) step = 24;
    return scheme->GetColor(step < 10 ? step + 79 : step + 124);
}

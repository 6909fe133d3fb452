// Settings of the news bar.
#include "info/newsbarmodedata.h"

#include "msxml/com.h"
#include "common/base/sysparam.h"
#include "qvlog/qvlog.h"
#include "zirevu/attrset.h"
#include "zirevu/regconfig.h"

namespace {

constexpr LPCSTR kSection = "Setting";
constexpr int kMinRows = 3;
constexpr int kMaxRows = 10;

// SplitCodes reads this text back, which works as long as no code is empty or holds a comma
// itself. The codes "A" and "B" become "A,B"; an empty array gives an empty text.
CString JoinCodes(const CStringArray& codes) {
    CString text;
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) {
        if (i > 0) text += ",";
        text += codes[i];
    }
    return text;
}

// Replaces what the array held. Empty parts are dropped: "A,,B" yields "A" at start 0, nothing at
// start 2 and "B" at start 3.
void SplitCodes(const CString& text, CStringArray& out) {
    out.RemoveAll();
    int start = 0;
    while (start <= text.GetLength()) {
        int comma = text.Find(',', start);
        // The last code has no comma behind it, so the end of the text stands in for one; the
        // start then moves past the length and ends the loop.
        if (comma == -1) comma = text.GetLength();
        if (comma > start) out.Add(text.Mid(start, comma - start));
        start = comma + 1;
    }
}

// Order counts: the same codes in another sequence are not the same texts.
BOOL SameTexts(const CStringArray& a, const CStringArray& b) {
    if (a.GetSize() != b.GetSize()) return FALSE;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (a[i] != b[i]) return FALSE;
    return TRUE;
}

} // namespace

IMPLEMENT_DYNCREATE(CNewsBarModeData, CModeData)

void CNewsBarModeData::Normalize() {
    CModeData::Normalize();
    // A row count out of range is not moved to the nearest limit but falls back to the minimum: 12
    // becomes 3, not 10.
    if (m_rows < kMinRows || m_rows > kMaxRows) m_rows = kMinRows;
}

void CNewsBarModeData::CopyFrom(const CModeData& other) {
    Assign(other);
    // Settings of another mode class pass on only what Assign takes; the cast yields null for them
    // and the bar's own settings stay.
    if (const auto* bar = dynamic_cast<const CNewsBarModeData*>(&other)) CopySettings(*bar);
}

void CNewsBarModeData::CopySettings(const CNewsBarModeData& other) {
    if (&other == this) return;
    m_rows = other.m_rows;
    SetFontSize(other.GetFontSize());
    SetTextFontFace(other.GetTextFontFace());
    SetDigitFontFace(other.GetDigitFontFace());
    m_filterProvider = other.m_filterProvider;
    m_filterCat = other.m_filterCat;
    SetProviderList(other.m_providers);
    SetCategoryList(other.m_categories);
}

void CNewsBarModeData::SetProviderList(const CStringArray& codes) {
    // Given its own member, the method would empty the source before copying from it.
    if (&codes == &m_providers) return;
    m_providers.RemoveAll();
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) m_providers.Add(codes[i]);
}

void CNewsBarModeData::SetCategoryList(const CStringArray& codes) {
    if (&codes == &m_categories) return;
    m_categories.RemoveAll();
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) m_categories.Add(codes[i]);
}

// Tells whether the headlines must be queried again. Fonts and the row count play no part, and a
// null argument counts as different.
BOOL CNewsBarModeData::IsFilterDifferent(const CNewsBarModeData* other) const {
    if (!other) return TRUE;
    if (m_filterCat != other->m_filterCat || m_filterProvider != other->m_filterProvider) return TRUE;
    return !SameTexts(m_providers, other->m_providers) || !SameTexts(m_categories, other->m_categories);
}

BOOL CNewsBarModeData::Save(IAttrSet* set, int /*version*/) {
    try {
        CAttrSetHelper h(set);
        if (IsFontStored()) {
            h.SetAttr("FontSize", GetFontSize());
            h.SetAttr("TextFontFace", GetTextFontFace());
            h.SetAttr("DigitFontFace", GetDigitFontFace());
        }
        h.SetAttr("FilterProvider", m_filterProvider);
        h.SetAttr("FilterCat", m_filterCat);
        h.SetAttr("arProvider", m_providers);
        h.SetAttr("arCat", m_categories);
        h.SetAttr("Rows", m_rows);
        return TRUE;
    } catch (const _com_error& e) {
        // A COM error ends here as a FALSE result; exceptions of other types still reach the
        // caller.
        CQVLog("NewsBarModeData").Write(QVLOG_WARN, "CNewsBarModeData::Save: %s", e.ErrorMessage());
        return FALSE;
    }
}

BOOL CNewsBarModeData::Load(IAttrSet* set, int /*version*/) {
    try {
        CAttrSetHelper h(set);
        CString text, digit;
        // Fetched before the reads because these faces are the fallback for missing attributes.
        // Without the system parameters both stay empty.
        if (g_pSysParam) g_pSysParam->GetDefaultFontFaces(text, digit);
        int size = 0;
        CString textFace, digitFace;
        h.GetOptionalAttr("FontSize", size, 0);
        h.GetOptionalAttr("TextFontFace", textFace, text);
        h.GetOptionalAttr("DigitFontFace", digitFace, digit);
        // The fonts are set only after their three reads, so a COM error in one of those leaves
        // the old fonts in place. The later reads go straight into the members.
        SetFontSize(size);
        SetTextFontFace(textFace);
        SetDigitFontFace(digitFace);
        h.GetOptionalAttr("FilterProvider", m_filterProvider, 0);
        h.GetOptionalAttr("FilterCat", m_filterCat, 0);
        const CStringArray none;
        h.GetOptionalAttr("arProvider", m_providers, none);
        h.GetOptionalAttr("arCat", m_categories, none);
        h.GetOptionalAttr("Rows", m_rows, kMinRows);
        return TRUE;
    } catch (const _com_error& e) {
        CQVLog("NewsBarModeData").Write(QVLOG_WARN, "CNewsBarModeData::Load: %s", e.ErrorMessage());
        return FALSE;
    }
}

BOOL CNewsBarModeData::SaveToRegistry(CRegConfig* registry) const {
    if (!registry) return FALSE;
    registry->Save(kSection, "FilterProvider", m_filterProvider);
    registry->Save(kSection, "FilterCat", m_filterCat);
    // A list takes a single registry value, joined by commas, where Save hands the attribute set
    // the whole array.
    registry->Save(kSection, "arProvider", JoinCodes(m_providers));
    registry->Save(kSection, "arCat", JoinCodes(m_categories));
    registry->Save(kSection, "Rows", m_rows);
    registry->Save(kSection, "FontSize", GetFontSize());
    registry->Save(kSection, "TextFontFace", GetTextFontFace());
    return TRUE;
}

BOOL CNewsBarModeData::LoadFromRegistry(CRegConfig* registry) {
    if (!registry) return FALSE;
    m_filterProvider = registry->LoadInt(kSection, "FilterProvider", 0);
    m_filterCat = registry->LoadInt(kSection, "FilterCat", 0);
    // SplitCodes clears the member first, so codes from an earlier load do not linger.
    SplitCodes(registry->LoadString(kSection, "arProvider", ""), m_providers);
    SplitCodes(registry->LoadString(kSection, "arCat", ""), m_categories);
    m_rows = registry->LoadInt(kSection, "Rows", kMinRows);
    SetFontSize(registry->LoadInt(kSection, "FontSize", 0));
    CString text, digit;
    if (g_pSysParam) g_pSysParam->GetDefaultFontFaces(text, digit);
    SetTextFontFace(registry->LoadString(kSection, "TextFontFace", text));
    // Has to come last: the row count was taken from the registry unchecked, and a stored 40
    // becomes 3 here.
    Normalize();
    return TRUE;
}

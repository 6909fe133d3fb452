#pragma once
// The settings of the news bar docked at the bottom of the main frame: which
// providers and categories it shows, whether those choices filter at all,
// how many headline rows high it is (3 to 10) and its font. It has no mode
// number: it belongs to the bar, not to a pane. The main frame keeps one,
// reads it from its registry key when it is created and writes it when it
// closes; the bar window holds a copy. Like every settings record it is also
// written to and read from an attribute set.
#include "pages/modes/modedata.h"
#include "win32/afxcoll.h"

class CRegConfig;

class CNewsBarModeData : public CModeData {
    DECLARE_DYNCREATE(CNewsBarModeData)
public:
    CNewsBarModeData() = default;
    CNewsBarModeData(const CNewsBarModeData&) = delete;
    CNewsBarModeData& operator=(const CNewsBarModeData&) = delete;

    // The base's normalisation; a row count outside 3 to 10 becomes 3.
    void Normalize() override;
    void CopyFrom(const CModeData& other) override;
    BOOL Save(IAttrSet* set, int version) override;
    BOOL Load(IAttrSet* set, int version) override;

    // Rows, the font, both switches and both lists (nothing for itself).
    void CopySettings(const CNewsBarModeData& other);
    // Section "Setting": the switches, the lists joined by ",", Rows, the
    // font size and text face. FALSE without a registry object.
    BOOL SaveToRegistry(CRegConfig* registry) const;
    BOOL LoadFromRegistry(CRegConfig* registry);
    // Whether the switches or the lists differ (element by element, in
    // order); rows and font are not compared. TRUE for a missing record.
    BOOL IsFilterDifferent(const CNewsBarModeData* other) const;

    int GetRows() const { return m_rows; }
    void SetRows(int rows) { m_rows = rows; }
    int GetFilterProvider() const { return m_filterProvider; }
    int GetFilterCat() const { return m_filterCat; }
    void SetFilterProvider(int on) { m_filterProvider = on; }
    void SetFilterCat(int on) { m_filterCat = on; }
    const CStringArray& GetProviderList() const { return m_providers; }
    const CStringArray& GetCategoryList() const { return m_categories; }
    void SetProviderList(const CStringArray& codes);
    void SetCategoryList(const CStringArray& codes);
    void SetProviders(const CStringArray& codes) { SetProviderList(codes); }
    void SetCategories(const CStringArray& codes) { SetCategoryList(codes); }

private:
    CStringArray m_providers;
    CStringArray m_categories;
    int m_filterProvider = 0;
    int m_filterCat = 0;
    int m_rows = 3;
};

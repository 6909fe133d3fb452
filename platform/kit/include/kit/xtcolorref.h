#pragma once
// CXTPPaintManagerColor: a colour of a paint manager with a standard value
// (the theme's) and an optional custom value set by the program, which wins
// while it is set.
#include "win32/types.h"

class CXTPPaintManagerColor {
public:
    CXTPPaintManagerColor() = default;
    explicit CXTPPaintManagerColor(COLORREF clrStandard) : m_clrStandard(clrStandard) {}

    // The custom value when set, else the standard value.
    COLORREF GetValue() const { return m_clrCustom != CLR_NONE ? m_clrCustom : m_clrStandard; }
    operator COLORREF() const { return GetValue(); }

    void SetStandardValue(COLORREF clr) { m_clrStandard = clr; }
    COLORREF GetStandardColor() const { return m_clrStandard; }
    // CLR_NONE (or -1) clears the custom value.
    void SetCustomValue(COLORREF clr) { m_clrCustom = clr; }
    COLORREF GetCustomColor() const { return m_clrCustom; }
    BOOL IsCustomValue() const { return m_clrCustom != CLR_NONE; }
    void SetDefaultValue() { m_clrCustom = CLR_NONE; }
    BOOL IsDefaultValue() const { return !IsCustomValue(); }

    // Assigning a colour sets the custom value.
    CXTPPaintManagerColor& operator=(COLORREF clr) {
        SetCustomValue(clr);
        return *this;
    }

private:
    COLORREF m_clrStandard = 0;
    COLORREF m_clrCustom = CLR_NONE;
};

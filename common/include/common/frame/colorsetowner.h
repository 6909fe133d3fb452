#pragma once
// IColorSetOwner: a window outside every main frame whose windows paint in a
// colour scheme of its own (the mini-trade contents, CMiniTradeBaseWnd of
// trade/mini). GetColorSetOfWnd (common/base/appwnd.h) asks the first such
// window among a window and its parents.
class CColorSet;

class IColorSetOwner {
public:
    virtual ~IColorSetOwner() = default;
    // Null when the window holds no scheme (the search goes on then).
    virtual CColorSet* GetColorSet() = 0;
};

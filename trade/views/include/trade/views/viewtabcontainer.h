#pragma once
// CViewTabContainer: a trade view that holds further trade views under a tab
// strip, one shown at a time. Made by name like every trade view; its element
// of the trade layout gives the number of sub-views (ViewData), the tab
// shown first (InitView) and one "View-i" child element per sub-view in the
// form of any top-level view (containers may nest).
#include "dizi/datmaintab.h"
#include "qvtradeview/viewbase.h"

#include <stdexcept>

inline constexpr UINT kTabContainerTabId = 6946;

class CViewTabContainer : public CViewBase {
    DECLARE_DYNCREATE(CViewTabContainer)
public:
    CViewTabContainer();
    ~CViewTabContainer() override;

    void OnInitialUpdate() override;
    // The number of sub-views the next load builds.
    void SetViewData(DWORD dwViewData) override { m_nViewCount = dwViewData; }
    // Loading builds the sub-views once (a second load only selects InitView)
    // and throws CViewLoadError when a sub-view cannot be made; storing
    // writes InitView only.
    void DoPropExchange(CXTPPropExchange* pPX) override;
    void EnableDeal(LPCTSTR lpszTSID, BOOL bEnable) override;
    void ResetView() override {}

    void SetCurSel(int nIndex);
    int GetCurSel() const;
    CString GetCurSelCaption() const;
    CXTPTabManagerItem* GetItem(int nIndex) const;
    void SetNoFrameActivation(int nFlag) { m_bNoFrameActivation = nFlag; }
    int GetNoFrameActivation() const { return m_bNoFrameActivation; }
    CViewBase* GetCurrentSubView() const { return m_pCurView; }
    CDatMainTab& GetTab() { return m_tab; }
    // Activates the sub-view of the selected tab.
    void ActivateSelected();

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnTabSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CViewBase* CreateSubView(CRuntimeClass* pClass, DWORD dwFooter, const CString& strCaption, int nIcon,
                             DWORD dwViewData);

    CDatMainTab m_tab;
    DWORD m_nViewCount = 0;
    CViewBase* m_pCurView = nullptr;
    int m_bNoFrameActivation = 0;
};

// Raised out of CViewTabContainer::DoPropExchange when a sub-view of the
// layout cannot be made; the host then treats the container as not made.
class CViewLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

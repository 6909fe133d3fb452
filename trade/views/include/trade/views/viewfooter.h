#pragma once
// CViewStrategyBaseFooter: the first layer of the program's trade views on
// CViewBase. A footer strip at the bottom (shown when the trade library has a
// footer for the view's footer number), flicker-free painting, two layout
// helpers for subclasses and the check-all click on a report's check column.
//
// At its initial update a view sets its ready flag and enables itself with
// the active service's connection state (2 or 3: dealing on).
#include "qvtradeview/viewbase.h"

class CDatReportCtrl;
class CListCtrl;

class CViewStrategyBaseFooter : public CViewBase {
    DECLARE_DYNCREATE(CViewStrategyBaseFooter)
public:
    CViewStrategyBaseFooter();
    explicit CViewStrategyBaseFooter(UINT nIDTemplate);
    ~CViewStrategyBaseFooter() override;

    // The view lays its children out to fit its client (the footer at the
    // bottom, lists to the bottom): it does not scroll like a form. A view
    // that scrolls sets its own sizes.
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                CCreateContext* pContext = nullptr) override;
    void OnInitialUpdate() override;

    // The footer of a number (the view's own without one). Always TRUE.
    BOOL LoadFooter(DWORD dwFooterID);
    BOOL LoadFooter() { return LoadFooter(m_dwFooterID); }
    // TRUE when the footer window exists afterwards.
    BOOL CreateFooterWnd();
    BOOL SetFooterHtmlText(LPCTSTR lpszText);
    BOOL SetFooterHtmlUrl(LPCTSTR lpszUrl);
    // Takes the footer's height off the bottom of a client rectangle.
    void ExcludeFooter(CRect& rect) const;
    int GetFooterWndHeight() const;
    CWnd* GetFooterWnd() const { return m_pFooter; }

    // Puts a list at the bottom of the rectangle, showing at most nMaxRows
    // rows; returns (and leaves in rect) what is left above it.
    virtual CRect PlaceListAtBottom(CRect& rect, CListCtrl* pList, int nContentWidth, int nMaxRows);
    // Stretches a window from its top edge to the rectangle's bottom; the
    // rectangle becomes empty.
    virtual CRect FillToBottom(CRect& rect, CWnd* pWnd);
    virtual LRESULT OnPaintView();
    // The report's check-box column; -1: none.
    virtual int GetCheckColumn() { return -1; }
    // From a subclass's NM_CLICK of its report: a click on the check column's
    // header checks or unchecks every row.
    void ToggleCheckAll(NMHDR* pNotifyStruct, LRESULT* pResult);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    CWnd* m_pFooter = nullptr;
};

#pragma once
// CViewBase: the base of every trade view. A form view (or, without a form
// template, a plain view) that keeps what its host gives it (footer number,
// title-row switch, view data, host interface, trading service, the active
// service's report configuration) and the state derived views share (footer
// height, check-all, ready and auto-query flags), with the operations hosts
// call on every view.
#include "qvtradeview/datviewinterface.h"
#include "win32/formview.h"

#include <memory>
#include <variant>

class CXTPPropExchange;
class CTradeServiceInterface;
class IActReportConfig;
struct VTP_QUOTA_REC;
struct VTP_CAVEATOR_REC;
struct VTP_QUERYMATCH_RECORD;

// What GetRecordData gives for a row: an order (held by a shared pointer, so
// that the value can be copied without the order's class), a tagged order, a
// tagged number, a number, an order pointer, a quota, caveat or fill record,
// or a DWORD, in that order.
using CViewRecordData =
    std::variant<std::shared_ptr<COrder>, std::pair<int, std::shared_ptr<COrder>>, std::pair<int, DWORD>, int,
                 COrder*, VTP_QUOTA_REC*, VTP_CAVEATOR_REC*, VTP_QUERYMATCH_RECORD*, DWORD>;

// Posted by a view to itself to query again (wParam, lParam 0).
constexpr UINT WM_TRADEVIEW_REQUERY = 0x563;

class CViewBase : public CFormView {
    DECLARE_DYNCREATE(CViewBase)
public:
    CViewBase();
    explicit CViewBase(UINT nIDTemplate);
    ~CViewBase() override;

    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                CCreateContext* pContext = nullptr) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;

    // ---- Set by the host before Create
    void SetFooterID(DWORD dwFooterID) { m_dwFooterID = dwFooterID; }
    DWORD GetFooterID() const { return m_dwFooterID; }
    void EnableIndicator(BOOL bShow) { m_bIndicator = bShow != 0; }
    BOOL IsIndicatorEnabled() const { return m_bIndicator; }
    // ---- and after it
    void SetDatViewFace(CDatViewInterface* pFace) { m_pDatViewFace = pFace; }
    CDatViewInterface* GetDatViewFace() const { return m_pDatViewFace; }
    void SetTradeServiceInterface(CTradeServiceInterface* pTS) { m_pTradeService = pTS; }
    CTradeServiceInterface* GetTradeServiceInterface() const { return m_pTradeService; }
    void SetActiveConfigFace(IActReportConfig* pConfig) { m_pConfig = pConfig; }
    IActReportConfig* GetActiveConfigFace() const { return m_pConfig; }

    // ---- The views' operations (in this order)
    virtual void SetViewData(DWORD dwViewData);
    virtual void DoPropExchange(CXTPPropExchange* pPX);
    // Dealing on or off for a trading service. The base keeps the service and
    // the state and clears the ready flag when dealing stops.
    virtual void EnableDeal(LPCTSTR lpszTSID, BOOL bEnable);
    virtual void ResetView() {}
    virtual void ResetQuest() {}
    virtual void DoActive(BOOL bActive) { m_bActive = bActive; }
    virtual void SetOrder(COrderPtrArray& orders) {}
    virtual CString GetXMLExport() { return CString(); }
    virtual void ImportFromXML(CString strXML) {}
    virtual CViewRecordData GetRecordData(int nRow);
    virtual BOOL GetRecordData(int nRow, void** ppOut);
    virtual void SetQueryData(LPCTSTR lpszText, BOOL bQuery) {}
    virtual void SetQueryData(COrder* pOrder) {}

    DWORD GetViewData() const { return m_dwViewData; }
    CString GetDealTSID() const { return m_strTSID; }
    BOOL IsDealEnabled() const { return m_bDealEnabled; }
    BOOL IsActive() const { return m_bActive; }

    // ---- State derived views use directly
    DWORD m_dwFooterID = 0;
    int m_nFooterHeight = 0;
    bool m_bIndicator = false;
    IActReportConfig* m_pConfig = nullptr;
    BYTE m_bCheckAll = 0;
    BYTE m_bReady = 0;      // set at the first initial update, cleared when dealing stops
    BYTE m_bAutoQuery = 0;  // set by a subclass's constructor

protected:
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    // Query again: dealing is enabled once more for the same service, which is
    // where views start their queries. Nothing before the first initial update
    // or while dealing is off.
    LRESULT OnRequery(WPARAM wParam, LPARAM lParam);

    CDatViewInterface* m_pDatViewFace = nullptr;
    CTradeServiceInterface* m_pTradeService = nullptr;
    DWORD m_dwViewData = 0;
    CString m_strTSID;
    BOOL m_bDealEnabled = FALSE;
    BOOL m_bActive = FALSE;
    BOOL m_bInitialUpdated = FALSE;
    UINT m_nTemplate = 0;

    DECLARE_MESSAGE_MAP()
};

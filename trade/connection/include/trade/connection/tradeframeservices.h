#pragma once
// What the trade connection asks of the frame manager: the activity cards
// and the visual fill signal of an order report, the associated UIDs of a
// trading service, its identity check page, the trading services'
// configurations, the trade bars after the order-entry settings and the
// trade-service interface object.
//
// CFrameMgr (app/framemgr) implements it; it is found with the frame manager
// (GetFrameMgrServices) and is null whenever that is.
#include "common/frame/framemgrservices.h"
#include "win32/cstring.h"

class CActReportNotifyWnd;
class CMgrVT2;
class COrder;
class CTradeServiceInterface;
class CTradeSvcConfigCache;
class CWnd;

class ITradeFrameServices {
public:
    // A decoded order or fill report of the user's own account: a card when
    // the user's settings ask for one.
    virtual BOOL ShowActReport(const COrder& order) = 0;
    // A fill report flashes the trade icon and shows the fill in its balloon.
    virtual BOOL SignalFill(const COrder& order) = 0;
    // The active trading service's identity check page, opened signed.
    virtual BOOL OpenTrustedWebPage(CWnd* pFrame) = 0;
    // The associated-UID dialog of a trading service; `pMgr` is the trade
    // connection manager of the logins (null: the program's).
    virtual void OpenAssocUIDDialog(CWnd* pOwner, const CString& tsid, CMgrVT2* pMgr = nullptr) = 0;
    // Makes `uid` the service's current UID, logging it in first when needed.
    virtual void ActivateUID(const CString& tsid, const CString& uid, CWnd* pOwner,
                                     CMgrVT2* pMgr = nullptr) = 0;
    // The trading services' configurations (made with the frame manager,
    // gone with its window); null after that.
    virtual CTradeSvcConfigCache* GetTradeSvcConfigCache() const = 0;
    // After the order-entry settings: every main frame updates the active
    // service's trade docking pane to the trade-bar pane type.
    virtual void ArrangeTradeBars(int paneType) = 0;
    // The frame manager's trade-service interface object (the customer's
    // login ID, password and settle type, the login entry's header block);
    // null before its initialisation and after its end.
    virtual CTradeServiceInterface* GetTradeServiceInterface() const = 0;
    // The order and fill report window of the frame manager; null without one.
    virtual CActReportNotifyWnd* GetActReportNotifyWnd() const = 0;
    // The page the frame manager's message window shows (the login's
    // "MsgWebUrl" extra value).
    virtual void SetMessagePageUrl(const CString& url) = 0;

protected:
    ~ITradeFrameServices() = default;
};

inline ITradeFrameServices* GetTradeFrameServices() {
    return dynamic_cast<ITradeFrameServices*>(GetFrameMgrServices());
}

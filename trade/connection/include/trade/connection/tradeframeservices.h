#pragma once
// What the trade connection asks of the frame manager: the activity cards
// and the trade icon's balloon of an order report, the linked accounts of a
// trading service, its identity check page, and the trading services'
// configurations.
//
// CFrameMgr (app/framemgr) implements it; it is found with the frame manager
// (GetFrameMgrServices) and is null whenever that is.
#include "common/frame/framemgrservices.h"
#include "win32/cstring.h"

class CMgrVT2;
class COrder;
class CTradeSvcConfigCache;
class CWnd;

class ITradeFrameServices {
public:
    // A decoded order or fill report of the user's own account: a card when
    // the user's settings ask for one.
    virtual BOOL OnOrderReportNotify(const COrder& order) = 0;
    // A fill report flashes the trade icon and shows the fill in its balloon.
    virtual BOOL ShowOrderBalloon(const COrder& order) = 0;
    // The active trading service's identity check page, opened signed.
    virtual BOOL OpenTrustedWebPage(CWnd* pFrame) = 0;
    // The associated-UID dialog of a trading service; `pMgr` is the trade
    // connection manager of the logins (null: the program's).
    virtual void OpenLinkedAccounts(const CString& tsid, CWnd* pOwner, CMgrVT2* pMgr = nullptr) = 0;
    // Makes `uid` the service's current UID, logging it in first when needed.
    virtual void SwitchLinkedAccount(const CString& tsid, const CString& uid, CWnd* pOwner,
                                     CMgrVT2* pMgr = nullptr) = 0;
    // The trading services' configurations (made with the frame manager,
    // gone with its window); null after that.
    virtual CTradeSvcConfigCache* GetTradeSvcConfigCache() const = 0;

protected:
    ~ITradeFrameServices() = default;
};

inline ITradeFrameServices* GetTradeFrameServices() {
    return dynamic_cast<ITradeFrameServices*>(GetFrameMgrServices());
}

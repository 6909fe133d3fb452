#pragma once
// What the parts of the program ask of the quote service manager: its
// connection and connection state, the quote servers of the current server
// group, and the values a trade login hands it (the real-time version and the
// pull frequencies).
//
// Implemented by MgrVD (app/managers/mgrvd.h); found through the manager
// registry (IManagerRegistry::GetQuoteMgr, common/managers/managerregistry.h).
#include "win32/cstring.h"

struct QVS_VDSINFO;

class IQuoteManager {
public:
    virtual ~IQuoteManager() = default;

    // on: 1 connect, 0 disconnect; parts: 1 real-time, 2 database, 3 both.
    virtual int Connect(int on, int parts) = 0;
    // 5 disconnected, 4 connecting or reconnecting, 3 real-time data flowing.
    virtual int GetConnState() = 0;
    // The quote servers of the current server group (filled by the login manager).
    virtual QVS_VDSINFO* GetServerInfo() const = 0;
    virtual void SetReconnect(int flag) = 0;
    virtual void SetRTVersion(int version) = 0;
    // Pull frequencies per exchange: two comma-separated lists of the same order.
    virtual void SetPullFrequencies(const CString& exchanges, const CString& frequencies) = 0;

    // The default exchanges of DefExch.xml in the program folder, joined by
    // ","; "1,2,3,4,5,6,7,8,9" when the file gives none.
    static CString ReadDefaultExchanges();
    static CString ReadDefaultExchanges(const char* path);
};

#pragma once
// The proxy's trade notifications: a record per order of an order operation
// the broker took, kept until the window given to VTPInit fetches it.
#include "qvtradeproxy/tradeproxy.h"
#include "tsapi/tsobject.h"

#include <string>

namespace tradeproxy {

// An order operation that the broker answered with success.
struct OrderOperation {
    std::string tsid;
    std::string uid;                              // the login it went for ("" the main login)
    int type = 0, sub = 0;                        // the service request
    const RAZRowList* rows = nullptr;             // its items
    const VTP_ACCOUNT_INFO* account = nullptr;    // its account block (null: none)
    const RAZCallerBlock* block = nullptr;        // the answer's records
    const std::string* xml = nullptr;             // the answer's result XML
};

// Whether a service request places, changes or cancels orders.
bool IsOrderOperation(int type, int sub);
// Keeps a record per order of the operation and announces each.
void OnOrderOperationDone(const OrderOperation& op);
// The window that is told (null: nobody; records are then not kept).
void SetNotifyWindow(HWND wnd);
// Drops the records of a service: of one login, or all of them (uid null).
void DropNotifications(const std::string& tsid, const std::string* uid);
// Drops every record (the proxy ends).
void ClearNotifications();

}  // namespace tradeproxy

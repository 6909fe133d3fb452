#pragma once
// The user's subscription items (news and exchange offers the user bought,
// from the session's EC-centre text) and the login rights that are about to
// end or have ended.
#include "win32/cstring.h"

#include <ctime>
#include <vector>

struct QVS_AUTHINFO;

// One item of an offer; its further price options are sub-items.
struct CSubscriptionItem {
    CString strID;          // the item's name as shown
    CString strIDList;      // comma-separated right ids it grants
    CString strDisplay;
    CString strSubIDList;   // comma-separated sub-right ids (empty when it has sub-items)
    CString strCost;
    CString strSubDisplay;
    CString strStartDate;
    CString strEndDate;
    std::vector<CSubscriptionItem> subItems;
};

// The items of an EC-centre text (root "ECCenter", items under "Exch" and
// "News", in document order). A malformed or empty text gives none.
std::vector<CSubscriptionItem> ParseSubscriptionItems(const CString& xml);

// The name of the first item (depth first) that grants the right (and the
// sub-right, when one is given): its ID, with "(SubDisplay)" when it has one.
// Empty when none matches.
CString FindSubscriptionDisplay(const std::vector<CSubscriptionItem>& items, const CString& rightId,
                                const CString& subRightId);

// The end of a right: "yyyymmddhhmm" (a shorter text reads as much of it as
// it has; fewer than 8 digits are date 0) in local time.
std::time_t RightEndTime(const char* endDate);

// The lines of the rights that end within five hours after `now`, one per
// item name (in byte order of the names): the name, then the time left.
// Lists 0 and 1 of the session's rights.
CString ExpiringRightsText(const std::vector<CSubscriptionItem>& items, const std::vector<QVS_AUTHINFO>& list0,
                           const std::vector<QVS_AUTHINFO>& list1, std::time_t now);

// Whether a right of list 0 or 1 has ended at `now` (a right ending exactly
// now has ended); `names` gets the right ids of list 0 that ended,
// comma-separated.
bool FindExpiredRights(const std::vector<QVS_AUTHINFO>& list0, const std::vector<QVS_AUTHINFO>& list1,
                       std::time_t now, CString* names);

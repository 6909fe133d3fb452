#pragma once
// What a pop-up notice of the frame manager shows and how long: the request
// record the managers fill before the frame manager shows its general notice
// or a system message (IManagerFrameServices), and the item commands of the
// notices. The pop-up windows themselves are the frame manager's
// (app/framemgr/popupnotice.h).
#include "win32/cstring.h"

// What a notice shows and how long.
struct CPopupRequest {
    int nAnimation = 2;
    int nShowTime = 15000;   // milliseconds; 0 keeps the notice until closed
    int nAnimateTime = 256;
    int nTransparency = 238;
    // General notice: 0 configuration download, 1 program update, 2 system
    // message, 3 session notice.
    int nKind = 0;
    CString strText;
    CString strTitle;        // the second line or the link text
    CString strExtra;        // system messages: tag and address, comma-separated
    int nCommand = 3069;     // command of the title link
    int nTheme = 2;
};

// Item commands of the notices.
enum : int {
    NOTICE_CMD_LOGIN = 6540,        // the session notice's link: log in
    NOTICE_CMD_OPEN_ADDRESS = 6541,
    NOTICE_CMD_CLOSE = 6542,
    NOTICE_CMD_MESSAGE_CENTRE = 6543,
    NOTICE_CMD_LINK_ICON = 6544,
    NOTICE_CMD_RIGHTS_CLOSE = 26055,
    NOTICE_CMD_UPDATE = 6623,           // the update notice's links by download level
    NOTICE_CMD_UPDATE_RESUME = 6624,
    NOTICE_CMD_UPDATE_INSTALL = 6625,
};

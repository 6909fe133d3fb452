#pragma once
// The quote service's automation object: programs of the same user follow the
// quote service's events on the socket "vds-<application id>" (the live feed's
// wire, qvexcelap/feed.h). A client sends "EVENTS" and from then on gets one
// "EVENT\t<kind>\t<text>" frame per quote notification the program receives;
// it may also read and advise quote fields as on the DDE feed. Only peers of
// this process's user are accepted. Every call is made on the thread that owns
// the quote layer.
#include "win32/types.h"

#include <string>

// Starts the object's socket. FALSE when the socket cannot be made or a live
// object of the same application id already serves.
BOOL qvVDServiceInit(const char* appId);
void qvVDServiceFini();
BOOL qvVDServiceRunning();
// One quote notification (kind of message 1124 and the record that
// VDGetNotify gave for it): sent as an event to the clients that asked.
void qvVDServiceFireUIEvent(WPARAM kind, const void* record);
// The text of an event: the connection state for kind 0, the exchange for
// kind 2, "done/total" for kind 26, the symbol id for the kinds about one
// symbol (3-6, 8, 10, 42); empty for the others or without a record.
std::string qvVDServiceEventText(int kind, const void* record);

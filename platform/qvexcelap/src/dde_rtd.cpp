// The DDE and real-time-data servers: two feed servers of one application.
#include "feed_server.h"
#include "qvexcelap/qvdde.h"
#include "qvexcelap/qvrtd.h"

#include "win32/process.h"

#include <cstdio>
#include <string>

namespace {

// Keeps two instances of one feed server, one started as "dde" and one as "rtd", each a
// function-local static built on first use. The DDE side starts in one call, while the RTD side
// needs TarvelRTDInit to store the application id before TarvelRTDRegisterClassFactory can start
// serving. Notifications and stops go straight to the server concerned.
qvfeed::FeedServer& Dde() {
    static qvfeed::FeedServer server;
    return server;
}
qvfeed::FeedServer& Rtd() {
    static qvfeed::FeedServer server;
    return server;
}
std::string& RtdAppId() {
    static std::string id;
    return id;
}

} // namespace

BOOL InitDDEServer(const char* appId, const char* title, int mode) {
    (void)title;
    (void)mode;
    if (!Dde().Start("dde", appId ? appId : "")) {
        std::fprintf(stderr, "DDE server: %s\n", Dde().Error().c_str());
        return FALSE;
    }
    return TRUE;
}

void FiniDDEServer() { Dde().Stop(); }

void OnDDEDSNotify(WPARAM kind, LPARAM data) { Dde().Notify(kind, data); }

BOOL TarvelRTDInit(HINSTANCE, const char*, const char*, const char*, const char* appId) {
    if (!appId || !*appId) return FALSE;
    RtdAppId() = appId;
    return TRUE;
}

int TarvelRTDProcessCmdLine(const char* commandLine, BOOL* continueRun, int* spare) {
    (void)spare;
    for (const std::string& a : win32::SplitCommandLine(commandLine ? commandLine : "")) {
        // Words without a leading '/' or '-' are passed over, as is a lone dash, so the substr
        // below leaves at least one character.
        if (a.size() < 2 || (a[0] != '/' && a[0] != '-')) continue;
        std::string w = a.substr(1);
        // Lower-casing makes "/RegServer" and "-REGSERVER" match alike; the unsigned char cast
        // keeps tolower defined for bytes above 0x7f.
        for (char& c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The feed is found by its socket name: there is nothing to register
        // or unregister, and the run ends as after a registration.
        if (w == "regserver" || w == "unregserver") {
            if (continueRun) *continueRun = FALSE;
            return 0;
        }
    }
    return 1;
}

BOOL TarvelRTDRegisterClassFactory() {
    if (RtdAppId().empty()) return FALSE;
    if (!Rtd().Start("rtd", RtdAppId())) {
        std::fprintf(stderr, "RTD server: %s\n", Rtd().Error().c_str());
        return FALSE;
    }
    return TRUE;
}

void TarvelRTDFini() { Rtd().Stop(); }

void OnTarvelRTDNotify(WPARAM kind, LPARAM data) { Rtd().Notify(kind, data); }

#pragma once
// The one browser engine of the process: its profile (in memory only), the
// host scheme of the controls' notifications, and the controls that answer
// on it. User-interface thread only.
#include <QByteArray>
#include <QString>
#include <QUrl>

class CQVLog;
class QWebEngineProfile;
class QWebEngineUrlRequestJob;

namespace web_detail {

// What a control answers on the host scheme.
class SchemeClient {
public:
    virtual ~SchemeClient() = default;
    // "sorvikhost://<token>/event?k=<kind>&t=<text>": a notification.
    virtual void OnPageEvent(const QString& kind, const QString& text) = 0;
};

constexpr const char* kHostScheme = "sorvikhost";

// The log of the HTML controls.
CQVLog& Log();

// Starts the engine on first use (sandbox and network switches, scheme
// registration, profile). Null when it cannot run (no QApplication).
QWebEngineProfile* Profile();
// A new random token for a control, and its registration.
QString NewToken();
void RegisterClient(const QString& token, SchemeClient* client);
void UnregisterClient(const QString& token);

} // namespace web_detail

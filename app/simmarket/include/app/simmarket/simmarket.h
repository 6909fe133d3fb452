#pragma once
// The simulated market that sorvikhld runs on by default.
//
// At start-up (before the service managers) CSimMarket starts the simulated
// session (login) server inside the process on a free loopback port, seeds
// its store on first start with the default simulated user (whose password is
// kept only in <home>/simsession/default-user.ini, mode 0600), and writes the
// login-server list (Qvs.cfg in the home folder's program copy) naming that
// server. It also starts the simulated maker's and broker's web sites on
// another free loopback port and makes the session's HTML host name it, so
// the program's pages (notices, news, profiles, web login) reach them. The
// quote service runs on the simulated exchange inside the process, which
// TakeOptions hands it (sim::SetQuoteExchange, sim/quotemarket.h), with
// --no-sim too. After
// the main frames exist the default user is logged in silently, without the
// login dialog. The simulated broker runs beside the
// session server with the default user as its customer (a stock and a futures
// account) and lists every futures and option contract of the quote service's
// exchange, at the day's reference prices, so that orders on them are taken;
// once the session login is done the trade connection logs in to it
// silently. Beside the broker run the message server and the account-query
// server over its books; the session's query record names them to the
// default user, whose query id is its stock account and whose query password
// is kept in the default user's file with its login password.
//
// Offscreen runs (no display, or --offscreen / --png FILE): once the login has
// completed and the main frame has painted, the screen (1920x1080: the main
// window and whatever stands over it) is written to a PNG file, its path is
// printed, and the program closes.
//
// Options it takes out of the command line before the program reads it:
//   --no-sim       use the login servers of Qvs.cfg as they are
//   --offscreen    no window on screen (Qt's offscreen platform)
//   --png FILE     where the picture of the screen goes (implies
//                  --offscreen); default <home>/sorvikhld-main.png
//   --first-paint  print "first paint" once the first main frame has been
//                  painted and close (the start-up benchmark)
//   --first-paint-logged-in
//                  the same, for the first paint of the main frame after
//                  the default user's login has completed
//   --web-trade    the simulated broker runs web trading: its customers
//                  enter orders on its web trade pages, which the trade
//                  panes show
//   --web-login    the default user's stock account has the broker's
//                  overseas web login: a trade login in the login dialog
//                  opens the broker's overseas-trading page signed in
#include "win32/cstring.h"
#include "win32/types.h"

#include <memory>
#include <string>
#include <vector>

namespace sim {
class NoticeServer;
class QueryServer;
class SimBroker;
struct FuturesContract;
}

class CSimMarket {
public:
    static CSimMarket& Get();

    // Hands the quote service the simulated exchange as its market, reads
    // and removes the options above from argv (argv stays terminated);
    // returns the new argc. Chooses the offscreen platform when asked or when
    // neither DISPLAY nor WAYLAND_DISPLAY is set. With `startEarly` (the
    // program) the market begins to start at once (BeginStart).
    int TakeOptions(int argc, char** argv, bool startEarly = false);

    BOOL IsEnabled() const { return m_enabled; }
    void SetEnabled(BOOL enabled) { m_enabled = enabled; }
    BOOL IsOffscreen() const { return m_offscreen; }
    BOOL IsFirstPaintRun() const { return m_firstPaint; }
    // With --first-paint-logged-in: the paint counted is the first one after
    // the login has completed.
    BOOL IsFirstPaintAfterLogin() const { return m_firstPaintLoggedIn; }
    const CString& GetPicturePath() const { return m_picturePath; }
    void SetPicturePath(LPCSTR path) { m_picturePath = path ? path : ""; }

    // Starts the session server, seeds the default user and writes Qvs.cfg.
    // FALSE with a reason when the server cannot start. After BeginStart it
    // waits for that start and gives its result.
    BOOL Start(CString* error);
    // Starts the same on a thread of its own, so that it runs while the
    // window system comes up (called by TakeOptions when the market is on).
    void BeginStart();
    // Stops the server (every session ends). Also done at destruction.
    void Stop();
    BOOL IsRunning() const;
    // "127.0.0.1:<port>" of the running server; empty when stopped.
    CString GetServerAddress() const;
    // "127.0.0.1:<port>" of the simulated web sites (the session's HTML
    // host); empty when stopped.
    CString GetWebAddress() const;
    // The default simulated user's id (empty before Start).
    const CString& GetDefaultUserId() const { return m_userId; }

    // Logs the default user in through the session manager, with no dialog,
    // once the user-interface thread is back in its message loop and Qt has
    // painted the first main frame when it is shown (after one second at
    // most), so that the login's work follows the frame on the screen (a
    // login that cannot start is logged then). FALSE when the market is not running,
    // there is no session manager or the deferred start cannot be set.
    BOOL StartSilentLogin();
    // Offscreen: starts watching for the logged-in, painted main frame; then
    // writes the picture and closes the program (after `timeoutMs` at the
    // latest, picture or not). FALSE when not offscreen or when no picture
    // path is set (a program that drives the frame itself and closes it).
    BOOL WatchForPicture(DWORD timeoutMs = 60000);
    // With --first-paint: once Qt has first painted the first main frame (its
    // bars and views with it), prints "first paint" and closes the program;
    // with --first-paint-logged-in, once it has painted it with the login
    // completed.
    BOOL WatchForFirstPaint();

    // The login-server list text naming the server at `address`, in the
    // Qvs.cfg form; written to `programFolder`/Qvs.cfg by Start.
    static BOOL WriteServerList(const std::string& programFolder, const CString& address, CString* error);

    // The watch's periodic check (a thread timer of the user-interface thread).
    void OnWatchTimer();
    // A top-level window was painted; true (watch over) when it is the first
    // main frame.
    bool OnTopLevelPainted(HWND top);
    void OnLoginTimer();
    // The login's wait for the first main frame's paint; true when over.
    bool OnFramePaintedBeforeLogin(HWND top);
    // Once the session login is done, connects the simulated broker's trading
    // service silently as the default user. FALSE without a broker.
    BOOL StartTradeLogin();
    void OnTradeTimer();

    CSimMarket();
    ~CSimMarket();
    CSimMarket(const CSimMarket&) = delete;
    CSimMarket& operator=(const CSimMarket&) = delete;

    // The simulated broker once PrepareLogin has started it (null before).
    sim::SimBroker* GetBroker() const;
    // The message and account-query servers over the broker's books once
    // PrepareLogin has started them (null before).
    sim::NoticeServer* GetNoticeServer() const;
    sim::QueryServer* GetQueryServer() const;
    // The default user's account-query id (its stock account).
    static const char* DefaultQueryId();

    // The futures and option contracts of the quote service's exchange as the
    // broker lists them: the month contracts and the options listed on the
    // trade date, at its reference prices (empty before the quote service).
    static std::vector<sim::FuturesContract> ExchangeContracts();

    // Starts the simulated web sites, the broker and its message and
    // account-query servers once (the silent login does
    // before it logs in, after the first paint, so their files are not
    // written while the window first shows).
    void PrepareLogin();

private:
    BOOL DoStart(CString* error);
    void StartBroker(const std::string& id, const std::string& password);
    void StartWebSites();
    void StartAccountServers();
    void ListExchangeContracts(sim::SimBroker& broker);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    BOOL m_enabled = TRUE;
    BOOL m_offscreen = FALSE;
    BOOL m_firstPaint = FALSE;
    BOOL m_firstPaintLoggedIn = FALSE;
    BOOL m_webTrade = FALSE;
    BOOL m_webLogin = FALSE;
    CString m_picturePath;
    CString m_userId;
};

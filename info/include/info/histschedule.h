#pragma once
// The scheduled history downloads: a tree read from the system configuration
// ("/Configuration/HistData/Exch" with Symbol, SchGroup and TA children) of
// exchanges, their symbol kinds, the schedule groups of each kind and the
// history items of each group. Every group has a daily time window and an
// on/off policy; a scheduler thread looks at every group each 5 seconds,
// queues the groups whose window is open and that have not run today, and
// runs the queued groups one at a time on a worker thread through the quote
// library's back-history calls. The user can also start and stop a group by
// hand from the schedule window (histscheduledlg.h).
//
// Where the user's choices live (the application's registry key):
//   HistPolicy   "<exch>,<kind>,<group>"               DWORD policy
//   HistSchTime  "<exch>,<kind>,<group>"               "HH:MM-HH:MM"
//   HistLastDuty "<exch>,<kind>,<group>,<item>,<freqs>" DWORD seconds since 1970
//
// Threads: the user-interface thread (loading, the window, manual runs), the
// scheduler thread and one worker per running download. Every value more
// than one of them uses is atomic or under a mutex; workers and the scheduler
// thread report to the schedule window only by posted messages.
#include "common/base/threadjob.h"
#include "win32/cstring.h"
#include "win32/types.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CXmlDoc;
class CHistExch;
class CHistSymbol;
class CHistSchGroup;
class CHistScheduler;
class CHistWorker;

// Posted to the schedule window, the group as the parameter:
inline constexpr UINT WM_HIST_PROGRESS = 0x5A9;     // wParam the group, lParam 1 total known / 0 one more done
inline constexpr UINT WM_HIST_DONE = WM_THREADJOB_DONE;  // wParam 1 completed / 0 stopped, lParam the group
inline constexpr UINT WM_HIST_REFRESH_ROW = 0x5AA;  // wParam the row mode (0 or 1), lParam the group

namespace histsched {
// The clock of the schedule (seconds since 1970); tests set their own.
time_t Now();
void SetClock(std::function<time_t()> clock);
// Today at hh:mm:00 (local time) of the day of `day`.
time_t AtTime(time_t day, int hour, int minute);
time_t AddDays(time_t t, int days);
bool SameDay(time_t a, time_t b);
} // namespace histsched

// One history item of a group: an item id and the frequency codes to fetch.
class CHistTA {
public:
    int m_nID = 0;
    std::vector<BYTE> m_freqs;
    std::atomic<int64_t> m_lastDuty{-1};  // end of the last completed download; -1 never
    CHistSchGroup* m_pGroup = nullptr;

    // "<exch>,<kind>,<group>,<item>,<freq codes without separator>"
    CString RegistryName() const;
};

// Group statuses (GetStatus).
enum HistStatus { kHistRunning = 0, kHistWaiting = 1, kHistDone = 2, kHistNotScheduled = 3, kHistQueued = 4 };

class CHistSchGroup {
public:
    int m_nID = 0;
    CString m_strName;
    int m_nDefault = 0;                  // 1: the batch dialog's default button ticks it
    time_t m_defStart = 0;               // the configured window on its first valid day
    int64_t m_defLength = 0;
    bool m_bHasDefault = false;          // a "Time" window was configured
    std::atomic<int64_t> m_start{0};
    std::atomic<int64_t> m_length{0};
    std::atomic<int> m_policy{0};        // 1 runs automatically in the window
    std::atomic<int> m_total{0};
    std::atomic<int> m_done{0};
    int m_nRow = -1;                     // row in the schedule list, -1 when not shown (window thread only)
    std::vector<std::unique_ptr<CHistTA>> m_items;
    CHistSymbol* m_pSymbol = nullptr;

    CString DisplayName() const;         // the name, or "GroupID %d"
    CString RegistryName() const;        // "<exch>,<kind>,<group>"
    CHistExch* GetExch() const;
    CHistScheduler* GetScheduler() const;

    // "HH:MM-HH:MM" to a start today (or on the next valid day) and a length.
    // FALSE (outputs untouched) for a text without any part.
    BOOL ParseWindow(const CString& text, time_t& start, int64_t& length) const;
    void SetWindow(time_t start, int64_t length);   // stores and writes HistSchTime
    void SetPolicy(int policy);                     // stores and writes HistPolicy
    void AdvanceDay();
    int GetStatus() const;
    int64_t GetLastDuty() const;
    bool IsManualRun() const;
    bool HasWorker() const;
    std::shared_ptr<CHistWorker> GetWorker() const;
    BOOL StartWorker(HWND notify, int manual);
    void StopWorker();
    void DeleteWorker();
    void Tick(bool run);
    bool IsQueued() const { return m_bQueued.load(); }

private:
    friend class CHistJobQueue;
    std::atomic<bool> m_bQueued{false};
    mutable std::mutex m_workerMu;
    std::shared_ptr<CHistWorker> m_pWorker;
};

class CHistSymbol {
public:
    int m_nKind = 0;
    CString m_strName;
    CString m_strSubType;
    CHistExch* m_pExch = nullptr;
    std::map<int, std::shared_ptr<CHistSchGroup>> m_groups;  // by id, the display order
};

class CHistExch {
public:
    int m_nID = 0;
    int m_nOrder = 0;
    CString m_strName;                   // filled by the schedule window from the quote service
    std::vector<BYTE> m_daysOff;         // 1 Sunday .. 7 Saturday
    std::vector<time_t> m_holidays;      // each at 00:00
    std::map<int, std::unique_ptr<CHistSymbol>> m_symbols;  // by kind, the display order
    CHistScheduler* m_pScheduler = nullptr;

    bool IsHoliday(time_t t) const;
    bool IsDayOff(time_t t) const;
};

// The queue of scheduled runs: new groups at the head, the tail runs next.
class CHistJobQueue {
public:
    explicit CHistJobQueue(CHistScheduler* owner) : m_pOwner(owner) {}
    void Add(CHistSchGroup* group);
    void Remove(CHistSchGroup* group);
    void Kick();
    void Clear();
    std::vector<CHistSchGroup*> Snapshot() const;

private:
    CHistScheduler* m_pOwner;
    mutable std::recursive_mutex m_mu;
    std::list<CHistSchGroup*> m_groups;
};

// A download of one group on a thread of its own.
class CHistWorker : public CThreadJob {
public:
    CHistWorker(std::shared_ptr<CHistSchGroup> group, int manual);
    ~CHistWorker() override;

    // Sets the abort flag, aborts the fetch in progress, waits for the thread
    // and posts WM_HIST_DONE (0, group).
    void Stop(DWORD waitMs = 15000) override;
    void Run() override;

    bool IsManual() const { return m_manual.load() != 0; }
    void SetNotifyWindow(HWND hWnd) { m_hNotify.store(hWnd); }
    CHistSchGroup* GetGroup() const { return m_pGroup.get(); }

private:
    void PostToWindow(UINT message, WPARAM wParam, LPARAM lParam) const;
    // The abort flag, or a stop asked for (a worker let go of by its group).
    bool IsAborted() const;

    std::shared_ptr<CHistSchGroup> m_pGroup;
    std::atomic<int> m_manual;
    std::atomic<bool> m_abort{false};
    int m_nExch = 0;
    int m_nKind = 0;
    CString m_strSubType;
    std::mutex m_objMu;
    int m_nObject = 0;                   // the quote library's object in progress, 0 none
    std::atomic<HWND> m_hNotify{nullptr};
};

class CHistScheduler {
public:
    CHistScheduler();
    ~CHistScheduler();
    CHistScheduler(const CHistScheduler&) = delete;
    CHistScheduler& operator=(const CHistScheduler&) = delete;

    // Empties the tree and reads the configuration (the system document,
    // else the program folder's `ownConfigFile` when one is named) and the
    // user's stored choices. TRUE also for an empty schedule.
    BOOL Load(const CString& ownConfigFile);
    // Reads the tree from a loaded document (used by Load).
    void LoadFrom(const CXmlDoc& doc);
    BOOL Start();
    BOOL Stop();
    void Clear();
    bool IsRunning() const;

    const std::map<int, std::unique_ptr<CHistExch>>& GetRoot() const { return m_root; }
    // The exchanges in display order.
    std::vector<CHistExch*> GetExchanges() const;
    CHistJobQueue& GetQueue() { return m_queue; }

    // The schedule window: progress, ends and row refreshes are posted to it.
    // Without one nothing is queued.
    void SetNotifyWindow(HWND hWnd) { m_hNotify.store(hWnd); }
    HWND GetNotifyWindow() const { return m_hNotify.load(); }
    void PostRowRefresh(CHistSchGroup* group, int mode) const;
    // One pass of the scheduler thread: "run" (true) or "stop" (false).
    void TickAll(bool run);

private:
    void ThreadMain();

    std::map<int, std::unique_ptr<CHistExch>> m_root;
    CHistJobQueue m_queue;
    std::atomic<HWND> m_hNotify{nullptr};
    std::mutex m_termMu;
    std::condition_variable m_termCv;
    bool m_bTerminate = false;
    std::thread m_thread;
};

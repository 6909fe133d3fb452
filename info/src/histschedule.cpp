// The scheduled history downloads: the schedule tree, its windows and
// statuses, the job queue, the scheduler thread and the download workers.
#include "info/histschedule.h"

#include "common/base/qvcpathmgr.h"
#include "qvlog/qvlog.h"
#include "quote/vdapi.h"
#include "win32/afxwin.h"
#include "win32/files.h"
#include "zirevu/regconfig.h"
#include "zirevu/xmldoc.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>

namespace {

CQVLog s_log("CHistScheduler");

constexpr const char* kPolicySection = "HistPolicy";
constexpr const char* kTimeSection = "HistSchTime";
constexpr const char* kLastDutySection = "HistLastDuty";
constexpr int kTickMs = 5000;
constexpr int kPasses = 3;

// Guards g_clock. Now calls the clock with this lock held, so an installed clock must not itself
// call Now or SetClock, which would lock the same mutex twice.
std::mutex g_clockMu;
std::function<time_t()> g_clock;

// The parts of a text between delimiters, trimmed, empty ones left out; the
// text is cut to `limit` characters first, as the configuration's buffers do.
std::vector<CString> SplitList(CString text, int limit, const char* delims = ",") {
    if (text.GetLength() > limit) text = text.Left(limit);
    std::vector<CString> parts;
    for (int start = 0; start >= 0;) {
        CString part = text.Tokenize(delims, start);
        part.Trim();
        if (!part.IsEmpty()) parts.push_back(part);
    }
    return parts;
}

std::vector<BYTE> ByteList(const CString& text) {
    std::vector<BYTE> out;
    for (const CString& part : SplitList(text, 127)) out.push_back(static_cast<BYTE>(std::atoi(part)));
    return out;
}

struct tm LocalOf(time_t t) {
    struct tm out {};
    localtime_r(&t, &out);
    return out;
}

} // namespace

// ---- the clock -----------------------------------------------------------------------------------

namespace histsched {

time_t Now() {
    std::lock_guard<std::mutex> lock(g_clockMu);
    return g_clock ? g_clock() : std::time(nullptr);
}

void SetClock(std::function<time_t()> clock) {
    std::lock_guard<std::mutex> lock(g_clockMu);
    g_clock = std::move(clock);
}

// Gives a clock time on the local day that holds `day`. The daylight flag is -1 so that mktime
// works it out for the result instead of taking over that of `day`. Hours past 23 roll over: 24:30
// becomes 00:30 of the next day.
time_t AtTime(time_t day, int hour, int minute) {
    struct tm t = LocalOf(day);
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = 0;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// Steps through calendar days instead of adding 86400 seconds, so the clock time stays the same
// across a daylight saving change. mktime carries a day past the month's end: 31 January plus 1 is
// 1 February.
time_t AddDays(time_t value, int days) {
    struct tm t = LocalOf(value);
    t.tm_mday += days;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

bool SameDay(time_t a, time_t b) {
    const struct tm x = LocalOf(a);
    const struct tm y = LocalOf(b);
    return x.tm_year == y.tm_year && x.tm_yday == y.tm_yday;
}

} // namespace histsched

// ---- items and groups ------------------------------------------------------------------------

CString CHistTA::RegistryName() const {
    // The group's key is extended by the item and its frequencies: group key "1,2,3", item 4 and
    // frequencies 1 and 5 give "1,2,3,4,15". Adding a frequency makes another key, so the last
    // duty stored under the old one is no longer found.
    CString name = m_pGroup ? m_pGroup->RegistryName() : CString("0,0,0");
    name.AppendFormat(",%d,", m_nID);
    for (BYTE f : m_freqs) name.AppendFormat("%d", f);
    return name;
}

CString CHistSchGroup::DisplayName() const {
    if (!m_strName.IsEmpty()) return m_strName;
    CString text;
    text.Format("GroupID %d", m_nID);
    return text;
}

CHistExch* CHistSchGroup::GetExch() const { return m_pSymbol ? m_pSymbol->m_pExch : nullptr; }

CHistScheduler* CHistSchGroup::GetScheduler() const {
    CHistExch* exch = GetExch();
    return exch ? exch->m_pScheduler : nullptr;
}

CString CHistSchGroup::RegistryName() const {
    CString name;
    const CHistExch* exch = GetExch();
    name.Format("%d,%d,%d", exch ? exch->m_nID : 0, m_pSymbol ? m_pSymbol->m_nKind : 0, m_nID);
    return name;
}

bool CHistExch::IsHoliday(time_t t) const {
    return std::any_of(m_holidays.begin(), m_holidays.end(), [t](time_t h) { return histsched::SameDay(h, t); });
}

bool CHistExch::IsDayOff(time_t t) const {
    const int weekDay = LocalOf(t).tm_wday + 1;  // 1 Sunday .. 7 Saturday
    return std::find(m_daysOff.begin(), m_daysOff.end(), weekDay) != m_daysOff.end();
}

// Turns "23:00-06:00" into a start time and a length in seconds. Parsed at 10:00 on an open day,
// it starts today at 23:00 and ends tomorrow at 06:00, a length of 25200 if the clocks don't
// change that night. Start and length are left alone when the text holds no part at all.
BOOL CHistSchGroup::ParseWindow(const CString& text, time_t& start, int64_t& length) const {
    const std::vector<CString> parts = SplitList(text, text.GetLength(), "-");
    if (parts.empty()) return FALSE;
    // The hour is read from the first two characters and the minute from the fourth on, so hours
    // need two digits. "18" alone means 18:00.
    auto timeOf = [](const CString& part, int& hour, int& minute) {
        hour = std::atoi(part.Left(2));
        minute = part.GetLength() > 3 ? std::atoi(part.Mid(3)) : 0;
    };
    int h1 = 0, m1 = 0, h2 = 0, m2 = 0;
    timeOf(parts[0], h1, m1);
    // Without a second part the end stays 00:00, which the step below moves to the coming
    // midnight: "18:00" lasts six hours.
    if (parts.size() > 1) timeOf(parts[1], h2, m2);
    const time_t now = histsched::Now();
    time_t s = histsched::AtTime(now, h1, m1);
    time_t e = histsched::AtTime(now, h2, m2);
    if (e < s) e = histsched::AddDays(e, 1);
    if (const CHistExch* exch = GetExch()) {
        // Onto the first day that is neither a holiday nor a day off and whose
        // window has not ended yet (at most a year on, for a schedule of days
        // off only).
        for (int guard = 0; guard < 400 && (exch->IsHoliday(s) || exch->IsDayOff(s) || e < now); ++guard) {
            s = histsched::AddDays(s, 1);
            e = histsched::AddDays(e, 1);
        }
    }
    start = s;
    length = static_cast<int64_t>(e - s);
    return TRUE;
}

// Sets the window in memory and stores it as clock times only, for example "23:00-06:00". The date
// is not stored, since LoadFrom passes the text to ParseWindow, which finds the day anew.
void CHistSchGroup::SetWindow(time_t start, int64_t length) {
    m_start.store(start);
    m_length.store(length);
    char from[16] = {}, to[16] = {};
    const time_t end = start + static_cast<time_t>(length);
    const struct tm s = LocalOf(start);
    const struct tm e = LocalOf(end);
    std::strftime(from, sizeof from, "%H:%M", &s);
    std::strftime(to, sizeof to, "%H:%M", &e);
    CString text;
    text.Format("%s-%s", from, to);
    CQvcRegMgr reg(KEY_WRITE);
    reg.WriteProfileString(kTimeSection, RegistryName(), text);
}

void CHistSchGroup::SetPolicy(int policy) {
    m_policy.store(policy);
    CQvcRegMgr reg(KEY_WRITE);
    reg.WriteProfileDword(kPolicySection, RegistryName(), static_cast<DWORD>(policy));
}

// Moves the window to the next open day. Only the start changes; the length and the stored clock
// times still hold. With Saturday and Sunday off, a Friday window goes to Monday. The guard ends
// the search when every day is closed, and without an exchange the step is exactly one day.
void CHistSchGroup::AdvanceDay() {
    const CHistExch* exch = GetExch();
    time_t s = static_cast<time_t>(m_start.load());
    s = histsched::AddDays(s, 1);
    for (int guard = 0; exch && guard < 400 && (exch->IsHoliday(s) || exch->IsDayOff(s)); ++guard)
        s = histsched::AddDays(s, 1);
    m_start.store(s);
}

// Gives the latest duty among the items, or -1 if the group is empty or has an item without one.
// Duties 100 and 200 give 200, while 100 and -1 give -1, so a group doesn't count as downloaded
// before each of its items has a duty.
int64_t CHistSchGroup::GetLastDuty() const {
    if (m_items.empty()) return -1;
    int64_t last = -1;
    for (const auto& item : m_items) {
        const int64_t duty = item->m_lastDuty.load();
        if (duty < 0) return -1;
        last = std::max(last, duty);
    }
    return last;
}

// The order of the tests matters: a group whose scheduled download runs is still in the queue, so
// the worker is asked before the queue. A manual download does not count as running here; RowText
// asks IsManualRun for that.
int CHistSchGroup::GetStatus() const {
    if (std::shared_ptr<CHistWorker> worker = GetWorker(); worker && !worker->IsManual()) return kHistRunning;
    if (IsQueued()) return kHistQueued;
    if (m_policy.load() == 0) return kHistNotScheduled;
    const int64_t duty = GetLastDuty();
    const time_t now = histsched::Now();
    // Done means that the last duty falls on today and that the window still stands on today. Once
    // AdvanceDay has moved the window to another day, the same duty gives waiting.
    if (duty >= 0 && histsched::SameDay(static_cast<time_t>(duty), now) &&
        histsched::SameDay(static_cast<time_t>(duty), static_cast<time_t>(m_start.load())))
        return kHistDone;
    return kHistWaiting;
}

// Returns a shared copy, so the worker outlives the call even if another thread detaches it from
// the group meanwhile.
std::shared_ptr<CHistWorker> CHistSchGroup::GetWorker() const {
    std::lock_guard<std::mutex> lock(m_workerMu);
    return m_pWorker;
}

bool CHistSchGroup::HasWorker() const { return GetWorker() != nullptr; }

bool CHistSchGroup::IsManualRun() const {
    std::shared_ptr<CHistWorker> worker = GetWorker();
    return worker && worker->IsManual();
}

BOOL CHistSchGroup::StartWorker(HWND notify, int manual) {
    DeleteWorker();
    CHistExch* exch = GetExch();
    CHistScheduler* scheduler = GetScheduler();
    if (!m_pSymbol || !exch || !scheduler) return FALSE;
    // The worker keeps the group alive while it runs.
    std::shared_ptr<CHistSchGroup> self;
    // The shared pointer comes from the symbol's map, as one made from `this` would be a second,
    // separate owner. The comparison makes sure that the entry under this ID is this very object.
    auto it = m_pSymbol->m_groups.find(m_nID);
    if (it != m_pSymbol->m_groups.end() && it->second.get() == this) self = it->second;
    if (!self) return FALSE;
    auto worker = std::make_shared<CHistWorker>(self, manual);
    {
        std::lock_guard<std::mutex> lock(m_workerMu);
        // Registered before its thread starts, so that a message posted at once finds the worker
        // through GetWorker. A failed start takes it out again.
        m_pWorker = worker;
    }
    // The worker posts to the window itself, from its own thread.
    worker->SetNotifyWindow(notify);
    if (!worker->Start(nullptr)) {
        std::lock_guard<std::mutex> lock(m_workerMu);
        m_pWorker.reset();
        return FALSE;
    }
    return TRUE;
}

void CHistSchGroup::StopWorker() {
    if (std::shared_ptr<CHistWorker> worker = GetWorker()) worker->Stop();
}

// Detaches the worker without waiting for it, unlike StopWorker. The swap takes place under the
// lock and the stop request after it, so the lock is held only for a moment.
void CHistSchGroup::DeleteWorker() {
    std::shared_ptr<CHistWorker> worker;
    {
        std::lock_guard<std::mutex> lock(m_workerMu);
        worker.swap(m_pWorker);
    }
    // A worker still running is told to stop; its thread holds it until then.
    if (worker && worker->IsRunning()) worker->RequestStop();
}

void CHistSchGroup::Tick(bool run) {
    const time_t now = histsched::Now();
    const time_t start = static_cast<time_t>(m_start.load());
    const int64_t length = m_length.load();
    const bool open = start <= now && now <= start + static_cast<time_t>(length);
    CHistScheduler* scheduler = GetScheduler();
    std::shared_ptr<CHistWorker> worker = GetWorker();
    // A past window moves on unless a scheduled worker is still at it. In that case
    // OnDownloadEnded moves the day on once the worker has ended, and doing it here too would skip
    // a day.
    if (!open && now > start + static_cast<time_t>(length) && (!worker || worker->IsManual())) {
        AdvanceDay();
        if (scheduler) scheduler->PostRowRefresh(this, 1);
    }
    if (!run) {
        if (worker) worker->Stop();
        return;
    }
    if (m_policy.load() != 0 && open) {
        const int64_t duty = GetLastDuty();
        // A group downloaded today is not queued again. Run records duties for manual downloads
        // too, so one of those also counts.
        if (duty >= 0 && histsched::SameDay(static_cast<time_t>(duty), now)) return;
        // A notify window is needed because its handler for WM_HIST_DONE takes the finished group
        // out of the queue; without one the group would hold up those behind it.
        if (worker || IsQueued() || !scheduler || !scheduler->GetNotifyWindow()) return;
        m_total.store(0);
        m_done.store(0);
        scheduler->GetQueue().Add(this);
        scheduler->PostRowRefresh(this, 0);
        return;
    }
    // Reached with the window shut or the policy off. A scheduled download is ended, while one
    // started by hand may go on.
    if (worker && !worker->IsManual()) worker->Stop();
    if (IsQueued() && scheduler) {
        scheduler->GetQueue().Remove(this);
        scheduler->PostRowRefresh(this, 0);
    }
}

// ---- the job queue ---------------------------------------------------------------------------

void CHistJobQueue::Add(CHistSchGroup* group) {
    if (!group) return;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mu);
        if (group->m_bQueued.load()) return;
        // New groups go in at the front and Kick serves the back, so they run in the order of
        // arrival. A group stays at the back while it downloads.
        m_groups.push_front(group);
        group->m_bQueued.store(true);
    }
    Kick();
}

void CHistJobQueue::Remove(CHistSchGroup* group) {
    if (!group) return;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mu);
        auto it = std::find(m_groups.begin(), m_groups.end(), group);
        if (it == m_groups.end()) return;
        m_groups.erase(it);
        group->m_bQueued.store(false);
    }
    Kick();
}

// Starts the group at the back unless it has a worker already, which makes the others wait for it.
// The group is not taken out here, and a failed start leaves it in place for a later Kick.
void CHistJobQueue::Kick() {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    if (m_groups.empty()) return;
    CHistSchGroup* next = m_groups.back();
    if (next->HasWorker()) return;
    next->StartWorker(m_pOwner ? m_pOwner->GetNotifyWindow() : nullptr, 0);
    if (m_pOwner) m_pOwner->PostRowRefresh(next, 0);
}

void CHistJobQueue::Clear() {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    for (CHistSchGroup* g : m_groups) g->m_bQueued.store(false);
    m_groups.clear();
}

std::vector<CHistSchGroup*> CHistJobQueue::Snapshot() const {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    return {m_groups.begin(), m_groups.end()};
}

// ---- the worker ------------------------------------------------------------------------------

CHistWorker::CHistWorker(std::shared_ptr<CHistSchGroup> group, int manual)
    : m_pGroup(std::move(group)), m_manual(manual) {
    if (CHistSymbol* symbol = m_pGroup->m_pSymbol) {
        m_nKind = symbol->m_nKind;
        m_strSubType = symbol->m_strSubType;
        if (symbol->m_pExch) m_nExch = symbol->m_pExch->m_nID;
    }
}

CHistWorker::~CHistWorker() = default;

// Posting does not wait for the window, which may itself be waiting in Stop for this worker; a
// sent message would leave each waiting for the other.
void CHistWorker::PostToWindow(UINT message, WPARAM wParam, LPARAM lParam) const {
    if (HWND hWnd = m_hNotify.load()) ::PostMessage(hWnd, message, wParam, lParam);
}

// The flags are set before the current object is aborted, so that Run finds them when
// VDBackHistExec returns and does not go on to the next piece. After the wait it reports the end
// with 0, meaning not completed, whether or not the thread ended in time.
void CHistWorker::Stop(DWORD waitMs) {
    m_abort.store(true);
    RequestStop();
    {
        std::lock_guard<std::mutex> lock(m_objMu);
        if (m_nObject) VDBackHistAbort(m_nObject);
    }
    if (!WaitDone(waitMs))
        s_log.Write(QVLOG_WARN, "the download of group %d did not stop within %lu ms", m_pGroup->m_nID,
                    static_cast<unsigned long>(waitMs));
    PostToWindow(WM_HIST_DONE, 0, reinterpret_cast<LPARAM>(m_pGroup.get()));
}

// There are two ways to be told: Stop sets m_abort, while DeleteWorker makes a stop request only.
bool CHistWorker::IsAborted() const { return m_abort.load() || IsStopRequested(); }

// Downloads the items one by one and, within an item, each frequency through an object of its own,
// which splits the work into `count` pieces. Duties are recorded item by item, so an interrupted
// run keeps those of the items before.
void CHistWorker::Run() {
    CHistSchGroup& group = *m_pGroup;
    const LPARAM groupParam = reinterpret_cast<LPARAM>(&group);
    const int n = static_cast<int>(group.m_items.size());
    bool first = true;
    int done = 0;
    for (const auto& item : group.m_items) {
        for (BYTE freq : item->m_freqs) {
            int object = 0, count = 0;
            if (!VDNewBackHistObj(m_nExch, m_nKind, item->m_nID, freq, "", &object, &count, m_strSubType) || !object)
                break;
            {
                std::lock_guard<std::mutex> lock(m_objMu);
                m_nObject = object;
            }
            auto release = [&] {
                VDReleaseBackHistObj(m_nExch, m_nKind, item->m_nID, freq, "", object);
                std::lock_guard<std::mutex> lock(m_objMu);
                m_nObject = 0;
            };
            if (first) {
                first = false;
                // The total for the bar is worked out once, from the first object, as if the
                // others were like it: 2 frequencies, 10 pieces and 3 items give 60.
                const int total = static_cast<int>(item->m_freqs.size()) * count * n;
                if (total == 0) {
                    release();
                    break;
                }
                // Stored before the message goes out, since the handler reads the total from the
                // group.
                group.m_total.store(total);
                PostToWindow(WM_HIST_PROGRESS, reinterpret_cast<WPARAM>(&group), 1);
            }
            if (IsAborted()) {
                release();
                break;
            }
            // Numbers of the pieces still to fetch. Success erases a number and failure keeps it
            // for the next pass: of 0, 1, 2, 3 with piece 2 failing, the second pass tries 2
            // alone.
            std::vector<int> left(static_cast<size_t>(count));
            for (int i = 0; i < count; ++i) left[static_cast<size_t>(i)] = i;
            for (int pass = 0; pass < kPasses && !left.empty() && !IsAborted(); ++pass) {
                for (auto it = left.begin(); it != left.end() && !IsAborted();) {
                    if (VDBackHistExec(object, *it)) {
                        it = left.erase(it);
                        group.m_done.store(++done);
                        PostToWindow(WM_HIST_PROGRESS, reinterpret_cast<WPARAM>(&group), 0);
                    } else {
                        ++it;
                    }
                }
            }
            release();
        }
        // An aborted item gets no duty. Stop posts WM_HIST_DONE itself, so nothing is posted here.
        if (IsAborted()) return;
        const time_t now = histsched::Now();
        item->m_lastDuty.store(now);
        CQvcRegMgr reg(KEY_WRITE);
        reg.WriteProfileDword(kLastDutySection, item->RegistryName(), static_cast<DWORD>(now));
    }
    if (!IsAborted()) PostToWindow(WM_HIST_DONE, 1, groupParam);
}

// ---- the scheduler ---------------------------------------------------------------------------

CHistScheduler::CHistScheduler() : m_queue(this) {}

CHistScheduler::~CHistScheduler() {
    Stop();
    Clear();
}

bool CHistScheduler::IsRunning() const { return m_thread.joinable(); }

std::vector<CHistExch*> CHistScheduler::GetExchanges() const {
    std::vector<CHistExch*> out;
    for (const auto& [id, exch] : m_root) out.push_back(exch.get());
    std::stable_sort(out.begin(), out.end(), [](const CHistExch* a, const CHistExch* b) { return a->m_nOrder < b->m_nOrder; });
    return out;
}

void CHistScheduler::PostRowRefresh(CHistSchGroup* group, int mode) const {
    if (HWND hWnd = GetNotifyWindow()) ::PostMessage(hWnd, WM_HIST_REFRESH_ROW, static_cast<WPARAM>(mode), reinterpret_cast<LPARAM>(group));
}

void CHistScheduler::Clear() {
    // The queue goes first because it holds plain pointers to the groups of the tree.
    m_queue.Clear();
    // A download still running (one started by hand while the scheduler was
    // stopped) is stopped before the tree it reads from goes.
    for (auto& [id, exch] : m_root)
        for (auto& [kind, symbol] : exch->m_symbols)
            for (auto& [gid, group] : symbol->m_groups) {
                if (std::shared_ptr<CHistWorker> worker = group->GetWorker(); worker && worker->IsRunning())
                    worker->Stop();
                group->DeleteWorker();
            }
    m_root.clear();
}

// Replaces the tree, so the scheduler thread must not be running. The own file is tried only when
// the system configuration can't be loaded, and a missing schedule counts as success with an empty
// tree.
BOOL CHistScheduler::Load(const CString& ownConfigFile) {
    Clear();
    CXmlDoc doc;
    CQvcPathMgr paths;
    if (!paths.LoadSystemXml(doc)) {
        if (ownConfigFile.IsEmpty()) return TRUE;  // no schedule
        CString path;
        path.Format("%s\\%s", paths.GetProgramDir().GetString(), ownConfigFile.GetString());
        if (!doc.LoadFile(path)) return TRUE;
    }
    LoadFrom(doc);
    return TRUE;
}

void CHistScheduler::LoadFrom(const CXmlDoc& doc) {
    Clear();
    CQvcRegMgr reg(KEY_READ);
    int order = 0;
    for (msxml::IXMLDOMNodePtr exchNode : doc.SelectNodes("/Configuration/HistData/Exch")) {
        const int position = order++;
        int exchId = 0;
        if (!CXmlUtil::GetAttr(exchNode, "ID", exchId)) continue;
        std::unique_ptr<CHistExch>& slot = m_root[exchId];
        if (!slot) {
            slot = std::make_unique<CHistExch>();
            slot->m_nID = exchId;
            slot->m_nOrder = position;
            slot->m_pScheduler = this;
        }
        CHistExch& exch = *slot;
        CString text;
        // Days off and holidays are read before the groups, because ParseWindow needs them to find
        // a window's day.
        if (CXmlUtil::GetAttr(exchNode, "WeekDay", text)) exch.m_daysOff = ByteList(text);
        if (CXmlUtil::GetAttr(exchNode, "Holiday", text)) {
            exch.m_holidays.clear();
            for (const CString& part : SplitList(text, 2303)) {
                // A date is eight digits, four for the year and two each for month and day.
                // tm_year counts from 1900 and tm_mon from 0, hence the subtractions. Shorter
                // parts are skipped.
                if (part.GetLength() < 8) continue;
                struct tm t {};
                t.tm_year = std::atoi(part.Left(4)) - 1900;
                t.tm_mon = std::atoi(part.Mid(4, 2)) - 1;
                t.tm_mday = std::atoi(part.Mid(6, 2));
                t.tm_isdst = -1;
                exch.m_holidays.push_back(std::mktime(&t));
            }
        }
        for (msxml::IXMLDOMNodePtr symbolNode : exchNode.selectNodes("Symbol")) {
            int kind = 0;
            if (!CXmlUtil::GetAttr(symbolNode, "Type", kind)) continue;
            std::unique_ptr<CHistSymbol>& sym = exch.m_symbols[kind];
            if (!sym) {
                sym = std::make_unique<CHistSymbol>();
                sym->m_nKind = kind;
                sym->m_pExch = &exch;
            }
            sym->m_strName = CXmlUtil::GetAttr(symbolNode, "Name").Left(127);
            sym->m_strSubType = CXmlUtil::GetAttr(symbolNode, "SubType").Left(127);
            for (msxml::IXMLDOMNodePtr groupNode : symbolNode.selectNodes("SchGroup")) {
                int groupId = 0;
                CXmlUtil::GetAttr(groupNode, "ID", groupId);
                std::shared_ptr<CHistSchGroup>& grp = sym->m_groups[groupId];
                if (!grp) {
                    grp = std::make_shared<CHistSchGroup>();
                    grp->m_nID = groupId;
                    grp->m_pSymbol = sym.get();
                }
                CHistSchGroup& group = *grp;
                group.m_strName = CXmlUtil::GetAttr(groupNode, "Name").Left(127);
                int flag = 0;
                group.m_nDefault = CXmlUtil::GetAttr(groupNode, "Default", flag) ? flag : 0;
                time_t start = 0;
                int64_t length = 0;
                // The configured window is kept as the default, which limits the choice in the
                // time dialogs; a window stored in the registry replaces only the current one.
                if (group.ParseWindow(CXmlUtil::GetAttr(groupNode, "Time").Left(127), start, length)) {
                    group.m_defStart = start;
                    group.m_defLength = length;
                    group.m_bHasDefault = true;
                    group.m_start.store(start);
                    group.m_length.store(length);
                }
                DWORD policy = 0;
                if (reg.GetProfileDword(kPolicySection, group.RegistryName(), &policy))
                    group.m_policy.store(static_cast<int>(policy));
                CString stored;
                if (reg.GetProfileString(kTimeSection, group.RegistryName(), stored) && !stored.IsEmpty() &&
                    group.ParseWindow(stored.Left(127), start, length)) {
                    group.m_start.store(start);
                    group.m_length.store(length);
                }
                for (msxml::IXMLDOMNodePtr taNode : groupNode.selectNodes("TA")) {
                    int itemId = 0;
                    if (!CXmlUtil::GetAttr(taNode, "ID", itemId)) continue;
                    auto item = std::make_unique<CHistTA>();
                    item->m_nID = itemId;
                    // Frequencies and group are set before RegistryName is asked for, as both go
                    // into the key.
                    item->m_freqs = ByteList(CXmlUtil::GetAttr(taNode, "FreqType"));
                    item->m_pGroup = &group;
                    DWORD duty = 0;
                    if (reg.GetProfileDword(kLastDutySection, item->RegistryName(), &duty))
                        item->m_lastDuty.store(static_cast<int64_t>(duty));
                    group.m_items.push_back(std::move(item));
                }
                // Asked after the items are loaded, since the status depends on their duties. A
                // group done today goes on to its next day at once.
                if (group.GetStatus() == kHistDone) group.AdvanceDay();
            }
        }
    }
}

BOOL CHistScheduler::Start() {
    if (m_thread.joinable()) return TRUE;
    {
        std::lock_guard<std::mutex> lock(m_termMu);
        m_bTerminate = false;
    }
    try {
        m_thread = std::thread([this] { ThreadMain(); });
    } catch (const std::system_error& e) {
        s_log.Write(QVLOG_ERROR, "no scheduler thread: %s", e.what());
        return FALSE;
    }
    return TRUE;
}

BOOL CHistScheduler::Stop() {
    if (!m_thread.joinable()) return FALSE;
    // The scheduler's thread ends first, so that no tick of its own starts a
    // group after the stop tick has passed it. A tick in progress ends
    // within a worker's stop time at most; no thread is ever killed.
    {
        std::lock_guard<std::mutex> lock(m_termMu);
        m_bTerminate = true;
    }
    m_termCv.notify_all();
    m_thread.join();
    TickAll(false);
    // The groups waiting their turn leave the queue: the end of the stopped
    // download would otherwise start the next one with the connection gone
    // (and move its day on). The next ticks queue them again once started.
    const std::vector<CHistSchGroup*> waiting = m_queue.Snapshot();
    m_queue.Clear();
    for (CHistSchGroup* group : waiting) PostRowRefresh(group, 0);
    return TRUE;
}

// The lock is given up during a tick, so that Stop can set the flag meanwhile; a tick in progress
// is finished first. As the wait comes before the tick, the first one follows five seconds after
// Start.
void CHistScheduler::ThreadMain() {
    std::unique_lock<std::mutex> lock(m_termMu);
    while (!m_bTerminate) {
        if (m_termCv.wait_for(lock, std::chrono::milliseconds(kTickMs), [this] { return m_bTerminate; })) break;
        lock.unlock();
        TickAll(true);
        lock.lock();
    }
}

void CHistScheduler::TickAll(bool run) {
    const time_t now = histsched::Now();
    for (auto& [id, exch] : m_root) {
        // A closed day holds back the normal pass only; the stop pass has to reach the workers of
        // each exchange.
        if (run && (exch->IsHoliday(now) || exch->IsDayOff(now))) continue;
        for (auto& [kind, symbol] : exch->m_symbols)
            for (auto& [gid, group] : symbol->m_groups) group->Tick(run);
    }
}

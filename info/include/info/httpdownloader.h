#pragma once
// A small resumable HTTP downloader.
//
// CInetSession holds one internet session; CHttpDownloader downloads one
// address into one file, resuming an interrupted download from its partial
// file (the target followed by ".ks!"), skipping a target that is already up
// to date and pacing its reads; CAsyncHttpDownloader runs one download on a
// worker thread and reports progress and the end to a window with message
// 0x5A8 (wParam 1 time, 2 total size, 3 offset, 4 failed, 5 done).
//
// A download that belongs to a CDownloadFileHeader keeps the 572-byte record
// at the start of its partial file, so that an interrupted download can be
// found and resumed later.
#include "win32/afxwin.h"
#include "win32/mutexint.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

inline constexpr UINT WM_DOWNLOAD_PROGRESS = 0x5A8;

#pragma pack(push, 1)
struct CDownloadFileHeader {
    int32_t nDataSize;      // bytes of data after the record (partial file), or the file size
    int32_t nTotalSize;     // expected total size
    char szTime[16];        // server time "%Y%m%d%H%M%S"
    char szText1[8];        // caller texts: application key,
    char szText2[8];        //   version,
    char szText3[8];        //   language
    char szPath[512];       // the final file once complete or up to date (a caller text before)
    char szMarker[8];       // "KESTRAN!" without terminator
    int32_t nState;         // 0 new, 1 data present, 2 complete

    static constexpr int kSize = 572;
    static constexpr int kMarkerOffset = 560;

    // All zero with the marker in place.
    void Init();
    bool HasMarker() const;
    // Copies `text` into a field of `size` bytes, cut to fit with its terminator.
    static void SetField(char* field, size_t size, const char* text);
    static CString GetField(const char* field, size_t size);
};
#pragma pack(pop)
static_assert(sizeof(CDownloadFileHeader) == CDownloadFileHeader::kSize, "the record is 572 bytes");

// One internet session and the last answer of a plain GET.
class CInetSession {
public:
    CInetSession() = default;
    ~CInetSession();
    CInetSession(const CInetSession&) = delete;
    CInetSession& operator=(const CInetSession&) = delete;

    BOOL Open();
    void Close();
    BOOL IsOpen() const { return m_hSession != nullptr; }
    void* GetHandle() const { return m_hSession; }

    // 2 for http and https, 1 for ftp, 0 for other schemes or a failure.
    static int CrackUrl(const CString& address, CString& host, CString& path, int& port,
                        BOOL* secure = nullptr);

    // A synchronous GET into the body buffer; the status code (0 when no
    // request could be made).
    int Get(const CString& address, LPCSTR user = nullptr, LPCSTR password = nullptr);
    void SetRequestHeader(const CString& name, const CString& value);
    void RemoveRequestHeader(const CString& name);
    void ClearRequestHeaders() { m_requestHeaders.RemoveAll(); }
    void ResetResponse();
    int GetStatus() const { return m_nStatus; }
    size_t GetBodyLength() const { return m_body.size(); }
    const char* GetBody() const { return m_body.data(); }
    CString GetResponseHeader(const CString& name) const;

private:
    friend class CHttpDownloader;
    void* m_hSession = nullptr;
    std::string m_body;
    int m_nStatus = 0;
    CStringArray m_responseHeaders;   // name, value, name, value ...
    CStringArray m_requestHeaders;
};

class CHttpDownloader {
public:
    CHttpDownloader();
    virtual ~CHttpDownloader() = default;
    CHttpDownloader(const CHttpDownloader&) = delete;
    CHttpDownloader& operator=(const CHttpDownloader&) = delete;

    CInetSession& Session() { return m_session; }
    BOOL OpenSession() { return m_session.Open(); }
    void CloseSession() { m_session.Close(); }

    // Keeps a copy of the replaced file in `folder` (created when missing).
    BOOL SetFolder(const CString& folder);
    // Wanted throughput in kilobits per second; the pacing interval in
    // milliseconds per block of 10240 bytes, -1 (unchanged) for 0.
    int SetRate(int rate);
    int GetInterval() const;
    void SetNotifyWindow(HWND hWnd);
    HWND GetNotifyWindow() const { return m_hNotify; }
    void SetHeaderRecord(CDownloadFileHeader* record) { m_pHeader = record; }
    CDownloadFileHeader* GetHeaderRecord() const { return m_pHeader; }

    // One download: 0 finished, up to date or cancelled; -1 bad address or
    // target, or a file error; -2 a network failure or an error answer.
    int Download(const CString& address, const CString& target, int tag);

    // Seconds since 1970 of an HTTP date (local calendar time); 0 when it
    // cannot be read.
    static time_t ParseHttpDate(const CString& text);
    // The same fields read as the GMT time they are: the instant of the date.
    static time_t ParseHttpTime(const CString& text);

protected:
    virtual BOOL IsCancelled() const { return FALSE; }
    void PostProgress(WPARAM kind, LPARAM value) const;

private:
    BOOL Finish(time_t serverTime);

    CInetSession m_session;
    CMutexInt m_interval{7};   // milliseconds per block, set and read across threads
    CString m_strPartPath, m_strTarget, m_strAddress, m_strFolder;
    DWORD m_nRunBytes = 0;
    DWORD m_nOffset = 0;
    DWORD m_nTotal = 0;
    DWORD m_nContentLength = 0;
    BOOL m_bResuming = FALSE;
    HWND m_hNotify = nullptr;
    CDownloadFileHeader* m_pHeader = nullptr;
};

class CAsyncHttpDownloader : public CHttpDownloader {
public:
    CAsyncHttpDownloader() = default;
    ~CAsyncHttpDownloader() override;

    BOOL SetTask(const CString& address, const CString& target, int tag);
    BOOL Start();
    // Asks the worker to stop and waits for it (a worker still reading after
    // 5 s has its session closed under it, which ends the read at once); no
    // message 4 or 5 follows.
    void Stop();
    BOOL IsRunning() const { return m_running.load() ? TRUE : FALSE; }
    const CString& GetTarget() const { return m_strTaskTarget; }
    const CString& GetAddress() const { return m_strTaskAddress; }

protected:
    BOOL IsCancelled() const override { return m_stop.Get() ? TRUE : FALSE; }

private:
    void Work();

    std::thread m_thread;
    CMutexInt m_stop;   // the stop request
    std::atomic<bool> m_running{false};
    CString m_strTaskAddress, m_strTaskTarget;
    int m_nTag = 0;
};

// Completes `name` to "<home program folder>\Download\<name>" and makes the
// folder when it is missing; FALSE (with the path still given) when it cannot
// be made.
BOOL PrepareDownloadTarget(const CString& name, CString& target);
// "<home program folder>\Download\" (the writable copy of the program folder).
CString GetDownloadFolder();

#pragma once
// QVLog: the program's logging library.
//
// Every source file owns one static logger (`CQVLog`) and writes through it at
// a level. Lines go to daily files "<prefix>YYYYMMDD.log" in the log folder;
// each line is
//
//     <tag> TAB <time> TAB <level> TAB <text>
//
// where <level> is "error" (8), "warn" (16), "info" (64), "debug" (256) or
// "level<n>" for any other level, and <text> is what the caller formatted (it
// begins with "Class::Method" by convention). With enciphering on, the same
// entries are sealed one by one (see qvlog/qvlogfile.h for reading them back).
//
// Nothing is written before QVLogInit or after QVLogFini. The library is
// thread-safe; a file changes at local midnight. Times come from the program's
// one clock (win32::Clock, which tests can set).
#include "win32/types.h"

#include <cstdarg>
#include <initializer_list>
#include <string>
#include <string_view>

// Levels
#define QVLOG_ERROR 8
#define QVLOG_WARN 16
#define QVLOG_INFO 64
#define QVLOG_TRACE 256

// Options: the last argument of QVLogInit.
#define QVLOG_OPT_THREADID 0x1     // "[tid] " in front of each text
#define QVLOG_OPT_MSEC 0x2         // milliseconds in the time field
#define QVLOG_OPT_SYNC_ERRORS 0x4  // error entries (level 8) reach the disk before the call returns

// Sets the library up.
//   pszFolder   log folder (Windows or native path; created 0700 when missing)
//   nMaxFileMB  a day's file stops growing past this size (one notice entry,
//               then entries are dropped until the next day); <= 0: no limit
//   nLevelMask  entries whose level has no bit in the mask are dropped
//   bEncrypt    seal new files with the user's log key (qvlog/qvlogfile.h)
//   bPurge      delete dated log files older than the retention period
//               (QVLogSetPeriod, default 30 days) now and at each new day
//   nOptions    QVLOG_OPT_* bits
// Returns FALSE (and writes the reason to stderr) when the folder cannot be
// made or, with bEncrypt, when the user's key cannot be had; no entry is then
// written to a file. May be called again after QVLogFini.
BOOL QVLogInit(LPCTSTR pszFolder, int nMaxFileMB, UINT nLevelMask, BOOL bEncrypt, BOOL bPurge,
               UINT nOptions);

// Closes every file; later entries are dropped until the next QVLogInit. The
// program log is chosen again by the first storage given after that.
void QVLogFini();

// Writes every entry that queued loggers (CQVLog::SetQueued) have handed to
// the writer thread; returns when they are in their files. The readers of
// qvlog/qvlogfile.h, QVLogInit and QVLogFini do this first, and so does the
// end of the process.
void QVLogFlush();

// Retention period in days for the purge (default 30; <= 0 keeps every file).
void QVLogSetPeriod(int nDays);
int QVLogGetPeriod();

// The level mask given to QVLogInit, and a way to change it while running.
UINT QVLogGetLevelMask();
void QVLogSetLevelMask(UINT nMask);

// The conventional log folder: the home folder's "Log".
std::string QVLogDefaultFolder();

// One logger. Give it a storage to have a file of its own; a logger without
// storage writes to the program log, the storage of the first logger that was
// given one (or "QV" in the init folder when none was).
class CQVLog {
public:
    CQVLog() = default;
    // `pszName` becomes the tag of a logger that has no storage of its own.
    explicit CQVLog(LPCTSTR pszName);
    CQVLog(const CQVLog&) = delete;
    CQVLog& operator=(const CQVLog&) = delete;

    // The logger's own files: "<pszPrefix>YYYYMMDD.log" in `pszFolder`
    // (bDaily) or "<pszPrefix>.log" (not daily). `pszTag` is written as the
    // first field of each line. With bMultiLine an entry keeps its inner line
    // breaks (continuation lines are written as "\t| ..."); otherwise inner
    // line breaks become blanks. FALSE for an empty folder or a prefix that
    // is not a plain file name. Give a logger its storage before other
    // threads write through it.
    BOOL storage(LPCTSTR pszFolder, LPCTSTR pszPrefix, LPCTSTR pszTag, BOOL bDaily, BOOL bMultiLine);

    // Formats and writes one entry at the level. Trailing line breaks of the
    // text are dropped.
    void Write(int nLevel, LPCTSTR pszFormat, ...) __attribute__((format(printf, 3, 4)));
    void WriteV(int nLevel, LPCTSTR pszFormat, va_list args);
    // Writes text as it is (no formatting) as one entry.
    void WriteText(int nLevel, std::string_view text);

    // With bQueued the caller only formats an entry and hands it to the
    // library's writer thread, which enciphers and writes it (in the order
    // entries were made; error entries with QVLOG_OPT_SYNC_ERRORS are written
    // before the call returns). The caller then makes no file system call.
    // Entries are written at the latest when the process ends normally, at
    // QVLogFlush and QVLogFini; an entry written directly to a file goes after
    // every entry queued before it. Set before other threads write.
    void SetQueued(BOOL bQueued);

    // True when an entry at the level would be written now.
    BOOL IsOn(int nLevel) const;

    // The file that this logger writes to today (empty before QVLogInit).
    std::string GetFilePath() const;

    struct Sink;               // one log file; the library's own record

private:
    Sink* sink_ = nullptr;     // owned by the library, never freed
    std::string name_;
    std::string tag_;
    bool multiLine_ = false;
    bool queued_ = false;
};

// Scoped timer: at its end writes "%s\t\tTimeCost: %d" (label, elapsed
// milliseconds) to the program log at level 256.
class CTimeCostLog {
public:
    explicit CTimeCostLog(LPCTSTR pszLabel);
    ~CTimeCostLog();
    CTimeCostLog(const CTimeCostLog&) = delete;
    CTimeCostLog& operator=(const CTimeCostLog&) = delete;
    // Milliseconds since construction.
    long long Elapsed() const;

private:
    std::string label_;
    long long start_;
};

// Blanks the values of the named fields in a text about to be logged: the
// names are matched without regard to case in the forms name=value (value up
// to '&', ';', ',', blank or line end, or a quoted value), name:value and
// "name":"value" (JSON), name='value' / name="value" (XML attributes) and
// <name>value</name>. The names stay, the whole values become empty: a quoted
// value to its closing quote (a backslash-escaped quote does not close it), an
// unquoted one to '&', ';', ',', a bracket or the line end, blanks included
// unless another "name=" follows them.
std::string QVLogBlankFields(std::string_view text, std::initializer_list<std::string_view> names);
// The same for every credential field. A name is split into words at '_', '-',
// digits and case changes ("userPassword", "login_pwd", "pin2"); it is secret
// when its last word is password, passwd, pwd, pin, token, secret or passcode,
// or when it (or its last two words) reads newpassword, oldpassword, signkey,
// authkey, apikey, privatekey or accesstoken. "mypassword" and "password_hint"
// are not secret.
std::string QVLogBlankSecrets(std::string_view text);

#pragma once
// General helpers of the utility library: folders and files, the local
// address, the desktop browser, MD5 and Base64, versions, windows, times.
// Paths may be given with '\' or '/'; they are resolved as win32::ResolvePath.
#include "win32/afx.h"

#include <string>
#include <vector>

class CWnd;

class CQvcUtil {
public:
    // The folder of a module (null: the program) without a trailing
    // separator, in the Windows form the program builds paths with.
    static CString GetModulePath(HMODULE hModule = nullptr);
    static void GetModulePath(LPSTR pszBuf, int nSize, HMODULE hModule = nullptr);
    // The user's data folder (<home>/User, made when missing) and the folder
    // of the alert sounds (<program>/Sound).
    static CString GetUserDataFolder();
    static CString GetDefSoundFolder();

    // The first IPv4 address of an interface that is up and not the loopback
    // ("127.0.0.1" when there is no other) into pszBuf (at most nSize - 1
    // characters); FALSE (empty text) when it cannot be found or does not fit.
    static BOOL GetLocalIP(LPSTR pszBuf, int nSize);
    static CString GetLocalIP();

    // Opens `pszUrl` in the desktop's browser (http, https and file addresses
    // only; anything else is refused). The other arguments (post data, window
    // title, headers, flags) are accepted for the callers' sake: the desktop
    // browser takes only the address. TRUE when the browser was started.
    static BOOL IEBrowser(LPCSTR pszUrl, LPCSTR pszPostData = "", LPCSTR pszTitle = "", LPCSTR pszHeaders = "", int nFlags = 0);

    // MD5 of the text's bytes into `digest` (nSize at least 16); 1 on
    // success, 0 for missing arguments or a short buffer.
    static int EncryptMD5(LPCSTR pszText, BYTE* digest, int nSize);
    // Standard Base64 of the text's bytes, and back (FALSE, empty result, for
    // text that is not Base64).
    static CString Base64Enc(const CString& text);
    static BOOL Base64Dec(const CString& text, CString& result);
    static CString Base64Dec(const CString& text);

    // Deletes the files of `pszFolder` whose names match `pszPattern` (the
    // Windows wild cards * and ?, case-insensitive; null or empty: all).
    // Sub-folders are left alone. Returns the number of files deleted, -1
    // when the folder cannot be read.
    static int FolderDelFiles(LPCSTR pszFolder, LPCSTR pszPattern = nullptr);
    static BOOL IsDir(LPCSTR pszPath);
    static BOOL IsFile(LPCSTR pszPath);
    // Whether a file is a program the user can run (an executable file, or a
    // name ending .exe/.com/.bat/.msi for files brought from Windows); and
    // whether it is an installer (.msi, or a program whose name has "setup"
    // or "install" in it).
    static BOOL IsFileExe(LPCSTR pszPath);
    static BOOL IsInstallExe(LPCSTR pszPath);

    // Brings a top-level window to the front: restored when minimised,
    // shown, made the foreground window. FALSE for a window that is gone.
    static BOOL BringWnd2Top(HWND hWnd);

    // Appends a line to an edit control (the status boxes of the login
    // dialogs) and scrolls it to the end.
    static void Report(CWnd* pEdit, LPCSTR pszText);

    // Compares two dotted version texts ("5.12.0.3") number by number (a
    // missing number is 0). TRUE when pszNew is larger than pszOld. When
    // pbSameMajor is given it is set to whether the first numbers are equal.
    static BOOL VerStrLarger(LPCSTR pszNew, LPCSTR pszOld, BOOL* pbSameMajor = nullptr);

    // Reads "YYYYMMDDhhmmss" or "YYYY/MM/DD hh:mm:ss" (also with '-'),
    // seconds and the time optional, as a time of UTC+8 into a time_t;
    // FALSE for anything else or an impossible date.
    static BOOL ConvertTimeString(LPCSTR pszText, time_t& result);
    // TRUE when both times fall on the same local calendar day.
    static BOOL EqualDay(time_t a, time_t b);

    // Ids of the running processes whose program file name is `pszExeName`
    // (compared without case and without folder), this process included.
    static int GetProcessID(LPCSTR pszExeName, std::vector<DWORD>& ids);

    // Runs the system's ping (4 echoes) or traceroute for `pszTarget` (a host
    // name or address: letters, digits, '.', '-' and ':' only) and returns its
    // output in a buffer allocated with new[] (the caller frees it with
    // delete[]); null for a refused target or when the tool cannot start.
    static char* GetSysPingResult(LPCSTR pszTarget, int* pnLength = nullptr);
    static char* GetSysTracertResult(LPCSTR pszTarget, int* pnLength = nullptr);
};

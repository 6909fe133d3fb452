#pragma once
// MFC's file classes: CFile (binary), CStdioFile (text lines), CMemFile (in
// memory) and CFileFind. No exceptions are thrown: operations return
// BOOL / counts and set the thread's last error (CFile::GetLastErrorCode keeps
// the file's own).
#include "win32/cobject.h"
#include "win32/cstring.h"
#include "win32/encoding.h"
#include "win32/timeutil.h"
#include "win32/types.h"
#include "win32/winbase.h"

#include <string>

struct CFileStatus {
    CTime m_ctime;
    CTime m_atime;
    CTime m_mtime;
    ULONGLONG m_size = 0;
    DWORD m_attribute = 0;
    char m_szFullName[MAX_PATH] = {};
};

class CFileException : public CObject {
public:
    enum {
        none, genericException, fileNotFound, badPath, tooManyOpenFiles, accessDenied, invalidFile,
        removeCurrentDir, directoryFull, badSeek, hardIO, sharingViolation, lockViolation, diskFull, endOfFile
    };
    CFileException() = default;
    CFileException(int cause, LONG osError, LPCSTR fileName = nullptr)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}
    static int OsErrorToException(LONG osError);
    BOOL GetErrorMessage(LPSTR buffer, UINT size, UINT* helpContext = nullptr) const;
    int m_cause = none;
    LONG m_lOsError = 0;
    CString m_strFileName;
};

class CFile : public CObject {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
        osNoBuffer = 0x10000,
        osWriteThrough = 0x20000,
        osRandomAccess = 0x40000,
        osSequentialScan = 0x80000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };
    static const HANDLE hFileNull;

    CFile() = default;
    CFile(LPCSTR fileName, UINT openFlags) { Open(fileName, openFlags); }
    explicit CFile(HANDLE file) : m_hFile(file), m_bCloseOnDelete(FALSE) {}
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    virtual BOOL Open(LPCSTR fileName, UINT openFlags, CFileException* error = nullptr);
    virtual void Close();
    virtual void Abort() { Close(); }
    BOOL IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE && m_hFile != nullptr; }

    // The bytes read; 0 at the end or on failure (then the last error is set).
    virtual UINT Read(void* buffer, UINT count);
    virtual BOOL Write(const void* buffer, UINT count);
    // The new position, or (ULONGLONG)-1 on failure.
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual BOOL SetLength(ULONGLONG newLength);
    virtual BOOL Flush();

    CString GetFileName() const;   // "a.txt"
    CString GetFileTitle() const;  // "a"
    CString GetFilePath() const { return m_strFileName; }
    void SetFilePath(LPCSTR path) { m_strFileName = path; }
    BOOL GetStatus(CFileStatus& status) const;
    static BOOL GetStatus(LPCSTR fileName, CFileStatus& status);
    static BOOL Rename(LPCSTR oldName, LPCSTR newName);
    static BOOL Remove(LPCSTR fileName);

    DWORD GetLastErrorCode() const { return m_lastError; }
    operator HANDLE() const { return m_hFile; }

    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    BOOL m_bCloseOnDelete = TRUE;

protected:
    BOOL SetError(DWORD err) const;
    CString m_strFileName;
    mutable DWORD m_lastError = 0;
};

// Text files read and written line by line. Lines are in `codePage` on disk
// (the edition's by default; CP_UTF8 keeps bytes as they are) and UTF-8 in
// memory. In text mode (the default) "\r\n" reads as "\n" and "\n" is written
// as "\r\n"; with typeBinary lines are kept as they are.
class CStdioFile : public CFile {
public:
    CStdioFile() = default;
    CStdioFile(LPCSTR fileName, UINT openFlags) { Open(fileName, openFlags); }
    BOOL Open(LPCSTR fileName, UINT openFlags, CFileException* error = nullptr) override;
    void Close() override;

    // The next line without its line end; FALSE at the end of the file.
    virtual BOOL ReadString(CString& line);
    // fgets: at most size - 1 bytes (UTF-8, ending at a character boundary),
    // keeping the '\n'; the rest of a longer line comes with the next call;
    // null at the end, and null with ERROR_INSUFFICIENT_BUFFER when the next
    // character does not fit (the text stays for the next call).
    virtual LPSTR ReadString(LPSTR buffer, UINT size);
    // Writes the text in the file's code page; a character the code page lacks
    // fails the call with ERROR_NO_UNICODE_TRANSLATION and writes nothing.
    virtual BOOL WriteString(LPCSTR text);

    UINT Read(void* buffer, UINT count) override;
    BOOL Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override;
    BOOL Flush() override;

    void SetCodePage(UINT codePage) { m_codePage = codePage; }
    UINT GetCodePage() const { return m_codePage; }

private:
    bool FillBuffer();
    void DropBuffer();
    bool ReadRawLine(std::string& line, bool& sawEnd);
    std::string m_buf;       // bytes read ahead from the file
    size_t m_bufPos = 0;
    std::string m_pending;   // the rest of a long line, for ReadString(LPSTR, UINT)
    bool m_text = true;
    UINT m_codePage = CP_ACP;
};

// A file in memory.
class CMemFile : public CFile {
public:
    explicit CMemFile(UINT growBytes = 1024) { (void)growBytes; }
    CMemFile(const BYTE* buffer, UINT size, UINT growBytes = 0);
    ~CMemFile() override = default;
    BOOL Open(LPCSTR, UINT, CFileException* = nullptr) override { return FALSE; }
    void Close() override { m_data.clear(); m_pos = 0; }
    UINT Read(void* buffer, UINT count) override;
    BOOL Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_pos; }
    ULONGLONG GetLength() const override { return m_data.size(); }
    BOOL SetLength(ULONGLONG newLength) override;
    BOOL Flush() override { return TRUE; }
    void Attach(const BYTE* buffer, UINT size, UINT growBytes = 0);
    // Hands out a copy of the contents allocated with new[] and empties the file.
    BYTE* Detach();
    const std::string& Data() const { return m_data; }

private:
    std::string m_data;
    size_t m_pos = 0;
};

// Walks the files matching a pattern:
//   BOOL more = finder.FindFile(R"(C:\Data\*.xml)");
//   while (more) { more = finder.FindNextFile(); ... finder.GetFilePath() ... }
class CFileFind : public CObject {
public:
    CFileFind() = default;
    ~CFileFind() override { Close(); }
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    BOOL FindFile(LPCSTR pattern = nullptr, DWORD flags = 0);
    // Moves to the next match; FALSE when the match it moved to is the last.
    BOOL FindNextFile();
    void Close();

    ULONGLONG GetLength() const;
    CString GetFileName() const;
    CString GetFilePath() const;
    CString GetFileTitle() const;
    CString GetFileURL() const;
    CString GetRoot() const { return m_root; }
    BOOL GetLastWriteTime(FILETIME* time) const;
    BOOL GetLastWriteTime(CTime& time) const;
    BOOL GetLastAccessTime(CTime& time) const;
    BOOL GetCreationTime(CTime& time) const;
    BOOL MatchesMask(DWORD mask) const { return m_hasCurrent && (m_current.dwFileAttributes & mask) != 0; }
    BOOL IsDots() const;
    BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL IsCompressed() const { return FALSE; }
    BOOL IsSystem() const { return MatchesMask(FILE_ATTRIBUTE_SYSTEM); }
    BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
    BOOL IsTemporary() const { return MatchesMask(FILE_ATTRIBUTE_TEMPORARY); }
    BOOL IsNormal() const { return MatchesMask(FILE_ATTRIBUTE_NORMAL); }
    BOOL IsArchived() const { return MatchesMask(FILE_ATTRIBUTE_ARCHIVE); }

private:
    HANDLE m_hFind = nullptr;
    WIN32_FIND_DATA m_current{};
    WIN32_FIND_DATA m_next{};
    bool m_hasCurrent = false;
    bool m_hasNext = false;
    CString m_root;
};

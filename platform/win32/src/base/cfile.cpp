// CFile, CStdioFile, CMemFile and CFileFind.
#include "win32/cfile.h"

#include "win32/fileapi.h"
#include "win32/files.h"
#include "win32/sync.h"

#include <cstring>

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

// Accepts both kinds of separator, the last one winning: "data/in/a.txt" gives "a.txt". Without a
// separator the whole text is the name, and a path ending in one gives an empty name.
CString NamePart(const CString& path) {
    const char* p = path.GetString();
    const char* name = p;
    for (const char* q = p; *q; ++q)
        if (*q == '\\' || *q == '/')
            name = q + 1;
    return CString(name);
}

// Cuts at the last dot, so "a.tar.gz" becomes "a.tar". A dot in first place does not count:
// ".profile" stays whole instead of becoming empty.
CString TitlePart(const CString& name) {
    int dot = name.ReverseFind('.');
    return dot > 0 ? name.Left(dot) : name;
}

} // namespace

// ---------------------------------------------------------------- CFileException

int CFileException::OsErrorToException(LONG osError) {
    // Several system errors share one cause, so the mapping cannot be reversed; Open stores the
    // exact code in m_lOsError beside it.
    switch (osError) {
    case ERROR_SUCCESS: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_FILE_EXISTS: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    case ERROR_GEN_FAILURE:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT: return hardIO;
    default: return genericException;
    }
}

BOOL CFileException::GetErrorMessage(LPSTR buffer, UINT size, UINT* helpContext) const {
    if (helpContext)
        *helpContext = 0;
    if (!buffer || size == 0)
        return FALSE;
    std::string text = std::string(win32::ErrorText(static_cast<DWORD>(m_lOsError)));
    if (!m_strFileName.IsEmpty())
        text += ": " + m_strFileName.str();
    // snprintf cuts a text that is too long and still ends it with a null, so a short buffer
    // yields TRUE with a shortened message.
    std::snprintf(buffer, size, "%s", text.c_str());
    return TRUE;
}

// ---------------------------------------------------------------- CFile

CFile::~CFile() {
    // The qualified call states what happens anyway in a destructor, where the derived part is
    // already gone. A handle with m_bCloseOnDelete off is left open for its owner.
    if (IsOpen() && m_bCloseOnDelete)
        CFile::Close();
}

// Records the code both in the object and as the thread's last error. It returns FALSE without
// exception so that failing methods can end with "return SetError(...)".
BOOL CFile::SetError(DWORD err) const {
    m_lastError = err;
    SetLastError(err);
    return FALSE;
}

BOOL CFile::Open(LPCSTR fileName, UINT openFlags, CFileException* error) {
    // The old file is closed before the new one is tried, so a failed Open leaves the object
    // closed, not on its former file.
    if (IsOpen())
        Close();
    m_strFileName = fileName ? fileName : "";
    DWORD access = 0;
    // The access mode is a number in the low two bits, not separate flags; the one combination
    // without a name opens for reading.
    switch (openFlags & 3) {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    case modeReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    default: access = GENERIC_READ; break;
    }
    DWORD share = 0;
    // The flags say what others are denied, while CreateFile wants what they are allowed: denying
    // writes therefore becomes sharing reads.
    switch (openFlags & 0x70) {
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: share = 0; break;  // shareCompat and shareExclusive
    }
    // Without modeCreate the file must exist. modeCreate alone empties an existing file; adding
    // modeNoTruncate keeps its content and creates the file only when it is absent.
    DWORD disposition = OPEN_EXISTING;
    if (openFlags & modeCreate)
        disposition = (openFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    DWORD flags = (openFlags & osWriteThrough) ? FILE_FLAG_WRITE_THROUGH : 0;
    HANDLE h = ::CreateFile(fileName, access, share, nullptr, disposition, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // Fetched before anything else is called, since a later system call could replace the
        // thread's last error.
        DWORD err = ::GetLastError();
        if (error) {
            error->m_lOsError = static_cast<LONG>(err);
            error->m_cause = CFileException::OsErrorToException(static_cast<LONG>(err));
            error->m_strFileName = m_strFileName;
        }
        return SetError(err);
    }
    m_hFile = h;
    m_bCloseOnDelete = TRUE;
    m_lastError = 0;
    return TRUE;
}

void CFile::Close() {
    if (IsOpen())
        ::CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}

// Returns the bytes actually read. Fewer than count, or 0, can mean the end of the file as well as
// a failure; a failure is also recorded through SetError.
UINT CFile::Read(void* buffer, UINT count) {
    DWORD n = 0;
    if (!::ReadFile(m_hFile, buffer, count, &n, nullptr)) {
        SetError(::GetLastError());
        return static_cast<UINT>(n);
    }
    return static_cast<UINT>(n);
}

BOOL CFile::Write(const void* buffer, UINT count) {
    DWORD n = 0;
    if (!::WriteFile(m_hFile, buffer, count, &n, nullptr))
        return SetError(::GetLastError());
    return TRUE;
}

// Failure is all bits set, which callers must compare as static_cast<ULONGLONG>(-1); a test for
// less than zero can never hold on an unsigned value.
ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
    LONGLONG pos = 0;
    if (!::SetFilePointerEx(m_hFile, offset, &pos, from)) {
        SetError(::GetLastError());
        return static_cast<ULONGLONG>(-1);
    }
    return static_cast<ULONGLONG>(pos);
}

// A move by 0 from the current place changes nothing and reports where the pointer stands.
ULONGLONG CFile::GetPosition() const {
    LONGLONG pos = 0;
    if (!::SetFilePointerEx(m_hFile, 0, &pos, FILE_CURRENT)) {
        SetError(::GetLastError());
        return static_cast<ULONGLONG>(-1);
    }
    return static_cast<ULONGLONG>(pos);
}

// 0 stands for an empty file and for a failure alike; the recorded error tells them apart only
// after a failure.
ULONGLONG CFile::GetLength() const {
    LONGLONG size = 0;
    if (!::GetFileSizeEx(m_hFile, &size)) {
        SetError(::GetLastError());
        return 0;
    }
    return static_cast<ULONGLONG>(size);
}

// The end is set at the file pointer, so the pointer has to move first. It stays at the new end
// afterwards; a caller that needs its old position must seek back.
BOOL CFile::SetLength(ULONGLONG newLength) {
    if (Seek(static_cast<LONGLONG>(newLength), begin) == static_cast<ULONGLONG>(-1))
        return FALSE;
    if (!::SetEndOfFile(m_hFile))
        return SetError(::GetLastError());
    return TRUE;
}

// A closed file has nothing to write out and counts as success.
BOOL CFile::Flush() {
    if (!IsOpen())
        return TRUE;
    if (!::FlushFileBuffers(m_hFile))
        return SetError(::GetLastError());
    return TRUE;
}

CString CFile::GetFileName() const { return NamePart(m_strFileName); }

CString CFile::GetFileTitle() const { return TitlePart(GetFileName()); }

// Asks by the name given to Open, not through the handle, so it still works after Close and
// describes whatever file has that name now.
BOOL CFile::GetStatus(CFileStatus& status) const {
    if (m_strFileName.IsEmpty())
        return FALSE;
    return GetStatus(m_strFileName, status);
}

BOOL CFile::GetStatus(LPCSTR fileName, CFileStatus& status) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!fileName || !::GetFileAttributesEx(fileName, GetFileExInfoStandard, &data))
        return FALSE;
    status.m_ctime = CTime(data.ftCreationTime);
    status.m_atime = CTime(data.ftLastAccessTime);
    status.m_mtime = CTime(data.ftLastWriteTime);
    // The size arrives in two 32-bit halves; the high one is widened before the shift so its bits
    // are not lost. High 1 and low 5 give 4294967301.
    status.m_size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    status.m_attribute = data.dwFileAttributes;
    // A result of MAX_PATH or more means the full name did not fit. The name is then left empty,
    // but the other fields are good and the call still succeeds.
    if (::GetFullPathName(fileName, MAX_PATH, status.m_szFullName, nullptr) >= MAX_PATH)
        status.m_szFullName[0] = '\0';
    return TRUE;
}

BOOL CFile::Rename(LPCSTR oldName, LPCSTR newName) { return ::MoveFile(oldName, newName); }

BOOL CFile::Remove(LPCSTR fileName) { return ::DeleteFile(fileName); }

// ---------------------------------------------------------------- CStdioFile

BOOL CStdioFile::Open(LPCSTR fileName, UINT openFlags, CFileException* error) {
    // Read-ahead bytes belong to the former file and must not be served as the start of the new
    // one. Text mode is the default: only typeBinary turns it off. Line ends are handled in this
    // class, so neither type flag reaches the base class.
    m_buf.clear();
    m_bufPos = 0;
    m_text = (openFlags & typeBinary) == 0;
    return CFile::Open(fileName, openFlags & ~static_cast<UINT>(typeText | typeBinary), error);
}

void CStdioFile::Close() {
    m_pending.clear();
    m_buf.clear();
    m_bufPos = 0;
    CFile::Close();
}

// Drops the consumed bytes, then appends up to 16384 new ones. Offsets into m_buf taken before the
// call are invalid after it, because unread bytes move to the front. False means that nothing
// came, at the end of the file or on a failure.
bool CStdioFile::FillBuffer() {
    if (m_bufPos > 0) {
        m_buf.erase(0, m_bufPos);
        m_bufPos = 0;
    }
    char chunk[16384];
    UINT n = CFile::Read(chunk, sizeof chunk);
    m_buf.append(chunk, n);
    return n > 0;
}

// Brings the system's file pointer back to where the caller has read to. With 100 bytes buffered
// and 30 consumed, the pointer is 70 too far, so it seeks back by 70 before the buffer is emptied.
void CStdioFile::DropBuffer() {
    m_pending.clear();
    size_t unread = m_buf.size() - m_bufPos;
    if (unread > 0 && IsOpen())
        CFile::Seek(-static_cast<LONGLONG>(unread), current);
    m_buf.clear();
    m_bufPos = 0;
}

// Gathers bytes up to a newline, which is consumed but not stored; a line may span any number of
// refills. For "ab", newline, "cd" it gives "ab" with sawEnd true, then "cd" with sawEnd false,
// then returns false. An empty line returns true with sawEnd set.
bool CStdioFile::ReadRawLine(std::string& line, bool& sawEnd) {
    line.clear();
    sawEnd = false;
    for (;;) {
        size_t nl = m_buf.find('\n', m_bufPos);
        if (nl != std::string::npos) {
            line.append(m_buf, m_bufPos, nl - m_bufPos);
            m_bufPos = nl + 1;
            sawEnd = true;
            return true;
        }
        line.append(m_buf, m_bufPos, std::string::npos);
        m_bufPos = m_buf.size();
        if (!FillBuffer())
            return !line.empty();
    }
}

BOOL CStdioFile::ReadString(CString& out) {
    // A part left over from the buffer overload comes first. It is already converted and has lost
    // its carriage return, so only the newline this overload never returns is taken off.
    if (!m_pending.empty()) {
        std::string rest;
        rest.swap(m_pending);
        if (rest.back() == '\n')
            rest.pop_back();
        out = CString(rest);
        return TRUE;
    }
    std::string line;
    bool sawEnd;
    if (!IsOpen() || !ReadRawLine(line, sawEnd)) {
        out.Empty();
        return FALSE;
    }
    // Done on the raw bytes before conversion, and only in text mode; carriage returns inside the
    // line stay.
    if (m_text && !line.empty() && line.back() == '\r')
        line.pop_back();
    out = m_codePage == CP_UTF8 ? CString(line) : CString(win32::ToUtf8(line, m_codePage));
    return TRUE;
}

// Unlike the CString overload, this one keeps the newline. The line "hello" with a buffer of 4
// comes out as "hel" and then "lo" plus newline, the rest waiting in m_pending between calls.
LPSTR CStdioFile::ReadString(LPSTR buffer, UINT size) {
    if (!buffer || size == 0 || !IsOpen())
        return nullptr;
    // Whole lines are read and converted; a line longer than the buffer is
    // handed out in parts that end at character boundaries.
    if (m_pending.empty()) {
        std::string line;
        bool sawEnd;
        if (!ReadRawLine(line, sawEnd))
            return nullptr;
        if (m_text && !line.empty() && line.back() == '\r')
            line.pop_back();
        m_pending = m_codePage == CP_UTF8 ? line : win32::ToUtf8(line, m_codePage);
        // Added only when the file had one, so a caller can tell a last line that ends without a
        // newline.
        if (sawEnd)
            m_pending += '\n';
    }
    // One byte is kept for the null, and the cut falls between characters, so a multi-byte
    // character may leave the buffer partly unused. m_pending can be empty here, when the file's
    // last line was a lone carriage return in text mode; the caller then gets an empty string.
    size_t n = win32::EncodedBoundary(m_pending, CP_UTF8, size - 1);
    if (n == 0 && !m_pending.empty()) {
        // The next character does not fit: nothing is handed out in pieces;
        // the text stays for a call with a larger buffer.
        buffer[0] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nullptr;
    }
    std::memcpy(buffer, m_pending.data(), n);
    buffer[n] = '\0';
    m_pending.erase(0, n);
    return buffer;
}

BOOL CStdioFile::WriteString(LPCSTR text) {
    if (!text)
        return SetError(ERROR_INVALID_PARAMETER);
    std::string out;
    if (m_text) {
        for (const char* p = text; *p; ++p) {
            // The test for p == text comes first, because p[-1] would lie before the string. A
            // newline that already follows a carriage return is left alone, so text with complete
            // line ends is not doubled.
            if (*p == '\n' && (p == text || p[-1] != '\r'))
                out += '\r';
            out += *p;
        }
    } else {
        out = text;
    }
    if (m_codePage != CP_UTF8) {
        std::string bytes;
        if (!win32::FromUtf8(out, m_codePage, bytes))
            return SetError(ERROR_NO_UNICODE_TRANSLATION);   // nothing written
        out.swap(bytes);
    }
    return Write(out.data(), static_cast<UINT>(out.size()));
}

// Serves buffered bytes first and then reads on from the file, where the pointer stands just
// behind them: with 10 unread and 25 wanted, 10 are copied and 15 read. Leftover line text is
// discarded, as its raw bytes were consumed when the line was read.
UINT CStdioFile::Read(void* buffer, UINT count) {
    m_pending.clear();
    if (!buffer || count == 0)
        return CFile::Read(buffer, count);   // (fails for a null buffer, as ReadFile does)
    size_t have = m_buf.size() - m_bufPos;
    size_t take = have < count ? have : count;
    std::memcpy(buffer, m_buf.data() + m_bufPos, take);
    m_bufPos += take;
    if (take == count)
        return count;
    return static_cast<UINT>(take) + CFile::Read(static_cast<char*>(buffer) + take, count - static_cast<UINT>(take));
}

// Without dropping the buffer first, the data would land behind the read-ahead instead of where
// the caller stopped reading.
BOOL CStdioFile::Write(const void* buffer, UINT count) {
    DropBuffer();
    return CFile::Write(buffer, count);
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from) {
    // The caller's current position is behind the system's by the unread bytes. If 16384 were read
    // and 100 consumed, Seek(50, current) becomes a move of 50 - 16284 = -16234 and lands on 150.
    // Moves from the beginning or end need no correction.
    if (from == current)
        offset -= static_cast<LONGLONG>(m_buf.size() - m_bufPos);
    m_pending.clear();
    m_buf.clear();
    m_bufPos = 0;
    return CFile::Seek(offset, from);
}

ULONGLONG CStdioFile::GetPosition() const {
    ULONGLONG pos = CFile::GetPosition();
    // The error value must pass through untouched; subtracting the unread count would turn it into
    // a plausible position.
    return pos == static_cast<ULONGLONG>(-1) ? pos : pos - (m_buf.size() - m_bufPos);
}

BOOL CStdioFile::Flush() {
    DropBuffer();
    return CFile::Flush();
}

// ---------------------------------------------------------------- CMemFile

CMemFile::CMemFile(const BYTE* buffer, UINT size, UINT growBytes) { Attach(buffer, size, growBytes); }

// Copies the bytes, so the caller keeps its buffer and later writes do not reach it. A null buffer
// gives an empty file whatever the size, and the growth step is ignored because m_data grows by
// itself.
void CMemFile::Attach(const BYTE* buffer, UINT size, UINT) {
    m_data.assign(reinterpret_cast<const char*>(buffer), buffer ? size : 0);
    m_pos = 0;
}

// Hands out a copy made with new[], which the caller must release with delete[]. At least one byte
// is allocated even for an empty file. The object is empty afterwards, so ask for the length
// beforehand.
BYTE* CMemFile::Detach() {
    BYTE* out = new BYTE[m_data.size() ? m_data.size() : 1];
    std::memcpy(out, m_data.data(), m_data.size());
    m_data.clear();
    m_pos = 0;
    return out;
}

UINT CMemFile::Read(void* buffer, UINT count) {
    // Seek may have put the position beyond the end; without this test the subtraction below would
    // wrap around to a huge count.
    if (m_pos >= m_data.size() || !buffer)
        return 0;
    size_t n = std::min<size_t>(count, m_data.size() - m_pos);
    std::memcpy(buffer, m_data.data() + m_pos, n);
    m_pos += n;
    return static_cast<UINT>(n);
}

BOOL CMemFile::Write(const void* buffer, UINT count) {
    if (!buffer && count)
        return SetError(ERROR_INVALID_PARAMETER);
    if (count == 0)
        return TRUE;
    // Writing beyond the end fills the gap with zeros: with 4 bytes of data and the position at
    // 10, writing 2 makes the size 12 and bytes 4 to 9 zero.
    if (m_pos + count > m_data.size())
        m_data.resize(m_pos + count);
    std::memcpy(m_data.data() + m_pos, buffer, count);
    m_pos += count;
    return TRUE;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
    LONGLONG base = from == begin ? 0 : from == current ? static_cast<LONGLONG>(m_pos) : static_cast<LONGLONG>(m_data.size());
    LONGLONG pos = base + offset;
    // Only a place before the start is refused, leaving the position as it was. One beyond the end
    // is accepted and does not grow the data until something is written there.
    if (pos < 0) {
        SetError(ERROR_NEGATIVE_SEEK);
        return static_cast<ULONGLONG>(-1);
    }
    m_pos = static_cast<size_t>(pos);
    return static_cast<ULONGLONG>(pos);
}

// Growing adds zeros and leaves the position alone; shrinking pulls a position beyond the new end
// back to it.
BOOL CMemFile::SetLength(ULONGLONG newLength) {
    m_data.resize(static_cast<size_t>(newLength));
    if (m_pos > m_data.size())
        m_pos = m_data.size();
    return TRUE;
}

// ---------------------------------------------------------------- CFileFind

BOOL CFileFind::FindFile(LPCSTR pattern, DWORD) {
    // The search runs one entry ahead: this call fetches the first match into m_next, and
    // FindNextFile makes it current. Until then the getters have no entry and return empty values.
    Close();
    CString p = pattern && *pattern ? CString(pattern) : CString("*.*");
    int slash = -1;
    for (int i = 0; i < p.GetLength(); ++i)
        if (p[i] == '\\' || p[i] == '/')
            slash = i;
    m_root = slash >= 0 ? p.Left(slash == 0 ? 1 : slash) : CString();
    m_hFind = ::FindFirstFile(p, &m_next);
    if (m_hFind == INVALID_HANDLE_VALUE) {
        // Null, not INVALID_HANDLE_VALUE, means no search in this class; Close tests for exactly
        // that.
        m_hFind = nullptr;
        return FALSE;
    }
    m_hasNext = true;
    m_hasCurrent = false;
    return TRUE;
}

// The result tells whether another entry follows, not whether this one is valid. With a single
// match the first call returns FALSE and the entry is nevertheless current, so a loop must handle
// the entry before it looks at the result.
BOOL CFileFind::FindNextFile() {
    if (!m_hasNext)
        return FALSE;
    m_current = m_next;
    m_hasCurrent = true;
    m_hasNext = m_hFind && ::FindNextFile(m_hFind, &m_next);
    return m_hasNext;
}

void CFileFind::Close() {
    if (m_hFind)
        ::FindClose(m_hFind);
    m_hFind = nullptr;
    m_hasCurrent = m_hasNext = false;
}

ULONGLONG CFileFind::GetLength() const {
    return m_hasCurrent ? (static_cast<ULONGLONG>(m_current.nFileSizeHigh) << 32) | m_current.nFileSizeLow : 0;
}

CString CFileFind::GetFileName() const { return m_hasCurrent ? CString(m_current.cFileName) : CString(); }

CString CFileFind::GetFilePath() const {
    if (!m_hasCurrent)
        return CString();
    if (m_root.IsEmpty())
        return GetFileName();
    // Follows the style of the pattern: "/" when the folder uses only that, otherwise a backslash.
    char sep = m_root.Find('/') >= 0 && m_root.Find('\\') < 0 ? '/' : '\\';
    CString root = m_root;
    // A root folder already ends in its separator and must not get a second one.
    if (root.Right(1) == "\\" || root.Right(1) == "/")
        return root + GetFileName();
    return root + sep + GetFileName();
}

CString CFileFind::GetFileTitle() const { return TitlePart(GetFileName()); }

CString CFileFind::GetFileURL() const {
    if (!m_hasCurrent)
        return CString();
    char full[4096];
    // A result as large as the buffer means the path did not fit; an empty URL is returned instead
    // of a cut one.
    if (::GetFullPathName(GetFilePath(), sizeof full, full, nullptr) >= sizeof full)
        return CString();
    CString url = "file://" + CString(win32::NativePath(full));
    return url;
}

BOOL CFileFind::GetLastWriteTime(FILETIME* time) const {
    if (!m_hasCurrent || !time)
        return FALSE;
    *time = m_current.ftLastWriteTime;
    return TRUE;
}

BOOL CFileFind::GetLastWriteTime(CTime& time) const {
    if (!m_hasCurrent)
        return FALSE;
    time = CTime(m_current.ftLastWriteTime);
    return TRUE;
}

BOOL CFileFind::GetLastAccessTime(CTime& time) const {
    if (!m_hasCurrent)
        return FALSE;
    time = CTime(m_current.ftLastAccessTime);
    return TRUE;
}

BOOL CFileFind::GetCreationTime(CTime& time) const {
    if (!m_hasCurrent)
        return FALSE;
    time = CTime(m_current.ftCreationTime);
    return TRUE;
}

// A walk that descends into folders has to skip these two, or it would enter the same folder again
// without end.
BOOL CFileFind::IsDots() const {
    return m_hasCurrent && (std::strcmp(m_current.cFileName, ".") == 0 || std::strcmp(m_current.cFileName, "..") == 0);
}

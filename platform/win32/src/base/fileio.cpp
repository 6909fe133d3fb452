// File handles over POSIX descriptors.
#include "win32/fileapi.h"

#include "win32/files.h"
#include "kernel.h"
#include "util.h"
#include "ipc/pipe_io.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using win32::kernel::Kind;
using win32::kernel::Object;
namespace util = win32::util;

namespace {

// Owns one open descriptor for as long as a handle or a running call still holds a reference.
// Being in the unnamed namespace, it is set up only by CreateFile.
class FileObj : public Object {
public:
    FileObj() : Object(Kind::File) {}
    // Runs when the last shared reference goes. The name is removed while the descriptor is still
    // open, so the file lock taken in CreateFile is held until after the unlink.
    ~FileObj() override {
        if (fd >= 0) {
            if (deleteOnClose)
                ::unlink(path.c_str());
            ::close(fd);
        }
    }
    int fd = -1;
    std::string path;
    bool append = false;
    bool deleteOnClose = false;
};

// Gives null both for an unknown handle and for an object of another kind, which makes the static
// cast below valid. Callers keep the returned pointer in a local, so the descriptor stays open
// until their call ends.
std::shared_ptr<FileObj> Lookup(HANDLE h) {
    std::shared_ptr<Object> o = win32::kernel::Lookup(h);
    return o && o->kind == Kind::File ? std::static_pointer_cast<FileObj>(o) : nullptr;
}

} // namespace

HANDLE CreateFile(LPCSTR name, DWORD access, DWORD shareMode, SECURITY_ATTRIBUTES*, DWORD disposition, DWORD flags,
                  HANDLE) {
    if (!name || !*name) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // Pipe names must be picked out before ResolvePath, which turns backslashes into slashes and
    // matches names against folders on disk.
    if (win32::pipeio::IsPipePath(name))
        return win32::pipeio::Open(name, access, shareMode, disposition, flags);
    std::string path = win32::ResolvePath(name);
    bool read = (access & (GENERIC_READ | GENERIC_ALL)) != 0;
    bool write = (access & (GENERIC_WRITE | GENERIC_ALL | FILE_APPEND_DATA)) != 0;
    int oflags = O_CLOEXEC;
    // A request for neither reading nor writing, such as access 0, still opens read-only.
    // GENERIC_ALL sets both flags and gives O_RDWR.
    oflags |= read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
    // Has to be asked before the open, because a successful O_CREAT does not tell whether the file
    // was already there. The final last-error value depends on it.
    bool existed = ::access(path.c_str(), F_OK) == 0;
    switch (disposition) {
    // O_EXCL makes the open fail with EEXIST when the name is taken, reported below as
    // ERROR_FILE_EXISTS.
    case CREATE_NEW: oflags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: oflags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: oflags |= O_CREAT; break;
    case TRUNCATE_EXISTING:
        if (!write) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
        }
        oflags |= O_TRUNC;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (flags & FILE_FLAG_WRITE_THROUGH)
        oflags |= O_DSYNC;
    struct stat st;
    // A read-only open of a folder would succeed on POSIX, so folders are refused here explicitly.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // Open without truncating first, so that a sharing conflict leaves the file alone.
    bool truncate = (oflags & O_TRUNC) != 0;
    int fd = ::open(path.c_str(), oflags & ~O_TRUNC, 0644);
    if (fd < 0) {
        int err = errno;
        if (err == EEXIST)
            SetLastError(ERROR_FILE_EXISTS);
        else if (err == ENOENT) {
            // ENOENT covers two Windows errors. For "/a/b/c.txt" the parent is "/a/b": if that is
            // missing the result is ERROR_PATH_NOT_FOUND, otherwise ERROR_FILE_NOT_FOUND. "c.txt"
            // and "/c.txt" leave the parent empty and give ERROR_FILE_NOT_FOUND.
            std::string parent = path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
            SetLastError(!parent.empty() && ::access(parent.c_str(), F_OK) != 0 ? ERROR_PATH_NOT_FOUND
                                                                                 : ERROR_FILE_NOT_FOUND);
        } else
            SetLastError(win32::ErrorFromErrno(err));
        return INVALID_HANDLE_VALUE;
    }
    // Sharing is mapped to an advisory lock: mode 0 takes it exclusively, any other mode shares
    // it, whichever share bits are set. The lock belongs to this open, so a second CreateFile in
    // the same process conflicts too. LOCK_NB fails at once instead of waiting, and closing the
    // descriptor releases the lock.
    if (::flock(fd, (shareMode == 0 ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        ::close(fd);
        if (!existed)
            ::unlink(path.c_str());
        SetLastError(ERROR_SHARING_VIOLATION);
        return INVALID_HANDLE_VALUE;
    }
    if (truncate && ::ftruncate(fd, 0) != 0) {
        // Saved first, since close may overwrite errno.
        int err = errno;
        ::close(fd);
        SetLastError(win32::ErrorFromErrno(err));
        return INVALID_HANDLE_VALUE;
    }
    auto obj = std::make_shared<FileObj>();
    obj->fd = fd;
    obj->path = path;
    // Set only when appending is the sole write right; with general write access the file position
    // decides where data goes.
    obj->append = (access & FILE_APPEND_DATA) != 0 && !(access & (GENERIC_WRITE | GENERIC_ALL));
    obj->deleteOnClose = (flags & FILE_FLAG_DELETE_ON_CLOSE) != 0;
    HANDLE h = win32::kernel::Insert(obj);
    // On failure the descriptor needs no explicit close: obj holds it and its destructor closes it
    // on return.
    if (!h) {
        SetLastError(ERROR_TOO_MANY_OPEN_FILES);
        return INVALID_HANDLE_VALUE;
    }
    // As on Windows: ERROR_ALREADY_EXISTS tells that CREATE_ALWAYS/OPEN_ALWAYS found the file.
    SetLastError((disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) && existed ? ERROR_ALREADY_EXISTS
                                                                                       : ERROR_SUCCESS);
    return h;
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped) {
    if (read)
        *read = 0;
    if (overlapped)
        return util::Fail(ERROR_NOT_SUPPORTED);
    auto f = Lookup(file);
    if (!f)
        return win32::pipeio::IsPipe(file) ? win32::pipeio::Read(file, buffer, toRead, read) : util::Fail(ERROR_INVALID_HANDLE);
    if (!buffer && toRead)
        return util::Fail(ERROR_INVALID_PARAMETER);
    DWORD total = 0;
    // Loops over short reads until the buffer is full or the file ends. Asking for 10 bytes with 4
    // left returns TRUE with a count of 4, and at the end of the file TRUE with 0.
    while (total < toRead) {
        ssize_t n = ::read(f->fd, static_cast<char*>(buffer) + total, toRead - total);
        if (n < 0 && errno == EINTR)
            continue;
        // Bytes already read are still reported when a later read fails.
        if (n < 0) {
            if (read)
                *read = total;
            return util::Fail(errno == EISDIR ? ERROR_ACCESS_DENIED : win32::ErrorFromErrno(errno));
        }
        if (n == 0)
            break;
        total += static_cast<DWORD>(n);
    }
    if (read)
        *read = total;
    return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped) {
    if (written)
        *written = 0;
    if (overlapped)
        return util::Fail(ERROR_NOT_SUPPORTED);
    auto f = Lookup(file);
    if (!f)
        return win32::pipeio::IsPipe(file) ? win32::pipeio::Write(file, buffer, toWrite, written) : util::Fail(ERROR_INVALID_HANDLE);
    if (!buffer && toWrite)
        return util::Fail(ERROR_INVALID_PARAMETER);
    // Moves to the end before each call, so an earlier SetFilePointerEx has no effect on where an
    // append-only handle writes.
    if (f->append)
        ::lseek(f->fd, 0, SEEK_END);
    DWORD total = 0;
    while (total < toWrite) {
        ssize_t n = ::write(f->fd, static_cast<const char*>(buffer) + total, toWrite - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (written)
                *written = total;
            return util::Fail(errno == ENOSPC ? ERROR_DISK_FULL : win32::ErrorFromErrno(errno));
        }
        total += static_cast<DWORD>(n);
    }
    if (written)
        *written = total;
    return TRUE;
}

BOOL SetFilePointerEx(HANDLE file, LONGLONG distance, LONGLONG* newPosition, DWORD method) {
    auto f = Lookup(file);
    if (!f)
        return util::Fail(ERROR_INVALID_HANDLE);
    // The SEEK constants are not negative, so -1 can mark an unknown method.
    int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
    if (whence < 0)
        return util::Fail(ERROR_INVALID_PARAMETER);
    off_t r = ::lseek(f->fd, static_cast<off_t>(distance), whence);
    if (r < 0)
        return util::Fail(errno == EINVAL ? ERROR_NEGATIVE_SEEK : win32::ErrorFromErrno(errno));
    if (newPosition)
        *newPosition = static_cast<LONGLONG>(r);
    return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
    // With a high part, the low part must be taken as unsigned or its sign would overwrite the
    // high bits: high 1 and low -1 give 0x1FFFFFFFF. Without one, the distance keeps its sign, so
    // -1 moves back one byte.
    LONGLONG d = distanceHigh ? (static_cast<LONGLONG>(*distanceHigh) << 32) | static_cast<DWORD>(distance)
                              : static_cast<LONGLONG>(distance);
    LONGLONG pos = 0;
    if (!SetFilePointerEx(file, d, &pos, method))
        return INVALID_SET_FILE_POINTER;
    if (distanceHigh)
        *distanceHigh = static_cast<LONG>(pos >> 32);
    // A valid position can have the low half 0xFFFFFFFF, equal to INVALID_SET_FILE_POINTER. The
    // cleared last error lets the caller tell it from a failure.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(pos & 0xFFFFFFFF);
}

BOOL GetFileSizeEx(HANDLE file, LONGLONG* size) {
    auto f = Lookup(file);
    if (!f)
        return util::Fail(ERROR_INVALID_HANDLE);
    struct stat st;
    if (::fstat(f->fd, &st) != 0)
        return util::Fail(win32::ErrorFromErrno(errno));
    if (size)
        *size = static_cast<LONGLONG>(st.st_size);
    return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
    LONGLONG size = 0;
    if (!GetFileSizeEx(file, &size))
        return INVALID_FILE_SIZE;
    if (sizeHigh)
        *sizeHigh = static_cast<DWORD>(size >> 32);
    // Cleared for the same reason as in SetFilePointer. A size of 5368709120 comes back as high 1
    // and low 1073741824.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size & 0xFFFFFFFF);
}

BOOL SetEndOfFile(HANDLE file) {
    auto f = Lookup(file);
    if (!f)
        return util::Fail(ERROR_INVALID_HANDLE);
    // A seek by 0 only reads the position. ftruncate then cuts the file there or extends it with
    // zeros, and leaves the position unchanged.
    off_t pos = ::lseek(f->fd, 0, SEEK_CUR);
    if (pos < 0 || ::ftruncate(f->fd, pos) != 0)
        return util::Fail(win32::ErrorFromErrno(errno));
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE file) {
    auto f = Lookup(file);
    if (!f)
        return win32::pipeio::IsPipe(file) ? win32::pipeio::Flush(file) : util::Fail(ERROR_INVALID_HANDLE);
    // fsync gives EINVAL for descriptors that cannot be synchronised, which counts as success
    // here.
    if (::fsync(f->fd) != 0 && errno != EINVAL)
        return util::Fail(win32::ErrorFromErrno(errno));
    return TRUE;
}

BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite) {
    auto f = Lookup(file);
    if (!f)
        return util::Fail(ERROR_INVALID_HANDLE);
    struct stat st;
    if (::fstat(f->fd, &st) != 0)
        return util::Fail(win32::ErrorFromErrno(errno));
    auto ns = [](const struct timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; };
    // stat carries no creation time, so the earlier of status change and last write stands in. The
    // value can therefore move when the file is changed.
    if (creation)
        *creation = win32::FileTimeFromUnixNanos(std::min(ns(st.st_ctim), ns(st.st_mtim)));
    if (lastAccess)
        *lastAccess = win32::FileTimeFromUnixNanos(ns(st.st_atim));
    if (lastWrite)
        *lastWrite = win32::FileTimeFromUnixNanos(ns(st.st_mtim));
    return TRUE;
}

// The creation time is accepted but ignored.
BOOL SetFileTime(HANDLE file, const FILETIME*, const FILETIME* lastAccess, const FILETIME* lastWrite) {
    auto f = Lookup(file);
    if (!f)
        return util::Fail(ERROR_INVALID_HANDLE);
    // futimens expects access time first, then modification time.
    struct timespec times[2];
    auto to = [](const FILETIME* ft, struct timespec& ts) {
        if (!ft) {
            ts.tv_sec = 0;
            // Leaves that time as it is on disk, so a null argument changes nothing.
            ts.tv_nsec = UTIME_OMIT;
            return;
        }
        long long ns = win32::UnixNanosFromFileTime(*ft);
        ts.tv_sec = static_cast<time_t>(ns / 1000000000LL);
        ts.tv_nsec = static_cast<long>(ns % 1000000000LL);
        // Division rounds toward zero, but tv_nsec must lie in 0 to 999999999. For -1 ns, seconds
        // 0 and nanoseconds -1 become -1 and 999999999.
        if (ts.tv_nsec < 0) {
            ts.tv_nsec += 1000000000L;
            --ts.tv_sec;
        }
    };
    to(lastAccess, times[0]);
    to(lastWrite, times[1]);
    if (::futimens(f->fd, times) != 0)
        return util::Fail(win32::ErrorFromErrno(errno));
    return TRUE;
}

namespace win32 {

// The descriptor stays owned by the handle, so callers must not close it or use it after the
// handle is gone. Pipe handles give -1.
int FileDescriptor(HANDLE file) {
    auto f = Lookup(file);
    return f ? f->fd : -1;
}

// Gives the resolved path from the time of opening; a later rename does not show. Handles that are
// not files give an empty string.
std::string FileHandlePath(HANDLE file) {
    auto f = Lookup(file);
    return f ? f->path : std::string();
}

} // namespace win32

#pragma once
// Named pipes between processes of this user, with the Windows calls' names,
// modes and error codes.
//
// A pipe "\\.\pipe\NAME" (the name compared without regard to case) is a
// Unix-domain socket in the user's runtime folder ($XDG_RUNTIME_DIR/sorvik or
// /tmp/sorvik-<uid>, mode 0700). Both ends check that the other belongs to the
// same user and refuse anyone else.
//
// Server: CreateNamedPipe makes one instance; each instance serves one client
// at a time. A client may connect to a free instance before the server calls
// ConnectNamedPipe, which then fails with ERROR_PIPE_CONNECTED (535). After
// DisconnectNamedPipe the instance takes no client until the next
// ConnectNamedPipe. All instances of a name live in one process: another
// process asking for the same name gets ERROR_ACCESS_DENIED.
//
// Client: CreateFile on the pipe name (fileapi.h) connects to a free instance;
// ERROR_FILE_NOT_FOUND when no server has the name, ERROR_PIPE_BUSY when every
// instance has a client. A client handle starts in byte read mode.
//
// Messages: on a PIPE_TYPE_MESSAGE pipe every WriteFile is one message. A
// reader in message read mode gets one message per ReadFile; when the buffer is
// too small it gets the first part, FALSE and ERROR_MORE_DATA (234), and the
// rest on the next reads. In byte read mode reads run across message ends.
//
// End of the line: reading from a pipe whose other end was closed gives
// ERROR_BROKEN_PIPE (109) once the data sent before has been read; a client
// whose server called DisconnectNamedPipe gets ERROR_PIPE_NOT_CONNECTED (233);
// writing to a closed pipe gives ERROR_NO_DATA (232).
//
// Handles are ordinary HANDLEs: CloseHandle closes them; when the last handle
// of a pipe end is closed, a ReadFile, WriteFile or ConnectNamedPipe blocked
// on it in another thread ends with ERROR_OPERATION_ABORTED. WaitForSingleObject on a pipe handle waits until
// there is something to read or the other end has gone (a server instance
// without a client: until a client connects). Overlapped calls are not offered.
#include "win32/fileapi.h"
#include "win32/types.h"
#include "win32/winerror.h"

#ifndef ERROR_BAD_PIPE
#define ERROR_BAD_PIPE 230L
#endif
#ifndef ERROR_PIPE_BUSY
#define ERROR_PIPE_BUSY 231L
#endif
#ifndef ERROR_PIPE_NOT_CONNECTED
#define ERROR_PIPE_NOT_CONNECTED 233L
#endif
#ifndef ERROR_PIPE_CONNECTED
#define ERROR_PIPE_CONNECTED 535L
#endif
#ifndef ERROR_PIPE_LISTENING
#define ERROR_PIPE_LISTENING 536L
#endif
#ifndef ERROR_SEM_TIMEOUT
#define ERROR_SEM_TIMEOUT 121L
#endif
#ifndef ERROR_BAD_NETPATH
#define ERROR_BAD_NETPATH 53L
#endif

// Open modes
#define PIPE_ACCESS_INBOUND 0x00000001u
#define PIPE_ACCESS_OUTBOUND 0x00000002u
#define PIPE_ACCESS_DUPLEX 0x00000003u
#define FILE_FLAG_FIRST_PIPE_INSTANCE 0x00080000u
#ifndef FILE_FLAG_OVERLAPPED
#define FILE_FLAG_OVERLAPPED 0x40000000u
#endif

// Pipe modes
#define PIPE_TYPE_BYTE 0x00000000u
#define PIPE_TYPE_MESSAGE 0x00000004u
#define PIPE_READMODE_BYTE 0x00000000u
#define PIPE_READMODE_MESSAGE 0x00000002u
#define PIPE_WAIT 0x00000000u
#define PIPE_NOWAIT 0x00000001u
#define PIPE_ACCEPT_REMOTE_CLIENTS 0x00000000u
#define PIPE_REJECT_REMOTE_CLIENTS 0x00000008u
#define PIPE_UNLIMITED_INSTANCES 255u

// GetNamedPipeInfo flags
#define PIPE_CLIENT_END 0x00000000u
#define PIPE_SERVER_END 0x00000001u

// WaitNamedPipe time-outs
#define NMPWAIT_USE_DEFAULT_WAIT 0x00000000u
#define NMPWAIT_NOWAIT 0x00000001u
#define NMPWAIT_WAIT_FOREVER 0xFFFFFFFFu

// Creates an instance of the named pipe. `defaultTimeOut` (ms, 0 = 50) is what
// WaitNamedPipe with NMPWAIT_USE_DEFAULT_WAIT waits. The buffer sizes are
// advice only. INVALID_HANDLE_VALUE on failure (ERROR_INVALID_NAME,
// ERROR_INVALID_PARAMETER, ERROR_PIPE_BUSY when `maxInstances` exist,
// ERROR_ACCESS_DENIED, ERROR_NOT_SUPPORTED for FILE_FLAG_OVERLAPPED).
HANDLE CreateNamedPipe(LPCSTR name, DWORD openMode, DWORD pipeMode, DWORD maxInstances, DWORD outBufferSize,
                       DWORD inBufferSize, DWORD defaultTimeOut, SECURITY_ATTRIBUTES* sa);
// Waits for a client on a server instance (PIPE_NOWAIT: FALSE with
// ERROR_PIPE_LISTENING at once when none is there).
BOOL ConnectNamedPipe(HANDLE pipe, LPOVERLAPPED overlapped);
// Ends the instance's connection; the client's reads then fail with
// ERROR_PIPE_NOT_CONNECTED.
BOOL DisconnectNamedPipe(HANDLE pipe);
// Waits until an instance of the pipe is free: TRUE, or FALSE with
// ERROR_FILE_NOT_FOUND (no such pipe, at once) or ERROR_SEM_TIMEOUT.
BOOL WaitNamedPipe(LPCSTR name, DWORD timeOut);
// Copies without removing: up to `size` bytes of the data waiting,
// `totalAvail` all bytes waiting, `leftThisMessage` the bytes of the first
// message not copied (0 on byte pipes). Never blocks.
BOOL PeekNamedPipe(HANDLE pipe, LPVOID buffer, DWORD size, LPDWORD read, LPDWORD totalAvail,
                   LPDWORD leftThisMessage);
// Sets the read mode (PIPE_READMODE_MESSAGE only on message pipes) and the
// wait mode; the collection arguments are accepted and ignored.
BOOL SetNamedPipeHandleState(HANDLE pipe, LPDWORD mode, LPDWORD maxCollectionCount, LPDWORD collectDataTimeout);
BOOL GetNamedPipeInfo(HANDLE pipe, LPDWORD flags, LPDWORD outBufferSize, LPDWORD inBufferSize,
                      LPDWORD maxInstances);
// The process id of the other end of a connected pipe.
BOOL GetNamedPipeClientProcessId(HANDLE pipe, ULONG* clientProcessId);
BOOL GetNamedPipeServerProcessId(HANDLE pipe, ULONG* serverProcessId);

namespace win32::ipc {

// Limits how long ReadFile and ConnectNamedPipe block on this handle (ms;
// INFINITE, the start value, waits as Windows does). A read or connect that
// runs out fails with ERROR_SEM_TIMEOUT and leaves the pipe as it was.
BOOL SetPipeTimeouts(HANDLE pipe, DWORD readTimeoutMs, DWORD connectTimeoutMs);

// Whether `name` has the form of a local pipe name ("\\.\pipe\..."; '/' is
// accepted for '\').
bool IsPipeName(LPCSTR name);

} // namespace win32::ipc

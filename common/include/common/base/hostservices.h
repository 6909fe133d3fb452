#pragma once
// The host's services that library code reaches through the frame manager:
// the standing server requests (IHostRequestService). A standing request runs
// a command of a server service on a fixed interval and tells its owner of
// each new reply.
//
// This host runs no request service: GetRequestService gives none, and the
// list panes sort on their own timers.
#include "win32/types.h"

// One standing request, created and owned by the request service.
class IHostRequest {
public:
    virtual int GetId() = 0;
    virtual void SetOption(int option) = 0;
    virtual void SetService(const char* service) = 0;
    virtual void SetCommand(const char* command) = 0;
    virtual void SetParameter(const char* parameter) = 0;
    // The command text as bytes and its length (no terminator counted).
    virtual void SetData(const void* data, int length) = 0;
    virtual void Resume() = 0;
    virtual void Suspend() = 0;
    virtual void Stop() = 0;
    // Ends the request; the object is not used afterwards.
    virtual void Close() = 0;
    // The latest reply for the value a reply notice carried: *buffer is
    // allocated with new[] and freed by the caller with delete[].
    virtual BOOL GetResult(int value, char** buffer, int* length, int flag) = 0;
    // The repetition interval in milliseconds.
    virtual void SetInterval(int milliseconds) = 0;

protected:
    ~IHostRequest() = default;
};

class IHostRequestService {
public:
    // A new request, or none.
    virtual IHostRequest* NewRequest() = 0;

protected:
    ~IHostRequestService() = default;
};

class CHostServices {
public:
    // The request service of the frame manager; none in this host.
    IHostRequestService* GetRequestService();
};

// The host services object kept for the program's lifetime.
CHostServices* GetHostServices();

#pragma once
// Blocking TCP helpers for the session protocol, shared by the session
// library and its simulated server. Every wait is bounded by a time-out; a
// thread blocked in ReadMessage wakes when another thread calls Shutdown.
#include "qvs/wire.h"

#include <string>

namespace qvs::net {

// "host:port" or "host" (with `defaultPort`) into its parts; false for an
// empty host or a port outside 1..65535.
bool SplitHostPort(const std::string& text, int defaultPort, std::string* host, int* port);

// Connects within `timeoutMs`; -1 with `error` on failure.
int Connect(const std::string& host, int port, int timeoutMs, std::string* error);

// Writes every byte (no SIGPIPE); false when the peer is gone.
bool SendAll(int fd, const std::string& bytes);
bool SendMessage(int fd, const wire::Message& m);

enum class ReadResult { Ok, Closed, Timeout, Bad };
// Reads one whole frame and decodes it. Timeout only when no byte of a frame
// has come within `timeoutMs` (-1: wait for ever); once a frame has begun,
// the rest must come within `timeoutMs` too, else the frame is Bad
// ("truncated"). Closed means the peer ended the connection between frames.
ReadResult ReadMessage(int fd, int timeoutMs, wire::Message* out, std::string* error);

void Shutdown(int fd);
void Close(int fd);

} // namespace qvs::net

#pragma once
// HTTP transport of the trading-service library: RAZHttpSender applies the
// library's rules (headers, "M1" encryption, gzip, error codes, timing);
// RAZHttpSession is one short-lived internet session per POST.
#include "tshld/razrequest.h"

#include <ctime>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Failure codes of one POST (the job's client error is set from them).
enum : int {
    RAZ_FAIL_NONE = 0,
    RAZ_FAIL_NETWORK = 1,   // E001
    RAZ_FAIL_STATUS = 2,    // E002
    RAZ_FAIL_ENCRYPT = 3,   // E006
    RAZ_FAIL_GZIP = 4,      // E007
    RAZ_FAIL_DECRYPT = 5,   // E008
    RAZ_FAIL_DEADLINE = 6,  // E001: the whole request took longer than its time-out
    RAZ_FAIL_TOO_LARGE = 7, // E001: the answer is longer than the limit
    RAZ_FAIL_ENCODING = 8,  // E003: the answer's bytes are not valid in its encoding
    RAZ_FAIL_UNENCODABLE = 9, // E005: a value holds a character the wire's code page lacks
};

// Default limit of an answer's size, before and after gunzip (64 MiB).
constexpr size_t kRAZDefaultMaxAnswer = 64u << 20;

class RAZHttpSession {
public:
    RAZHttpSession();
    ~RAZHttpSession();
    RAZHttpSession(const RAZHttpSession&) = delete;
    RAZHttpSession& operator=(const RAZHttpSession&) = delete;

    // Opens the internet session: the system's settings without a proxy text,
    // else the named proxy with the bypass list. False when it cannot be opened.
    bool Open(const char* proxy, const char* bypass);
    // Adds a request header; a name already there has its value replaced.
    void AddHeader(const char* name, const char* value);
    // Largest answer body accepted (0: kRAZDefaultMaxAnswer).
    void SetMaxAnswer(size_t bytes) { maxAnswer_ = bytes ? bytes : kRAZDefaultMaxAnswer; }
    // POSTs the body and reads the whole answer; returns the HTTP status, or 0
    // when no complete answer could be had (GetFailure then tells why). The
    // time-out bounds each connect and each silence and, from the call's
    // start, the whole exchange. Redirections are followed only within the
    // same scheme, host and port (at most 10); any other is returned as its
    // status with the refused address logged.
    int Post(const char* url, const void* body, size_t length, DWORD timeoutMs);

    // After Post returned 0: RAZ_FAIL_NETWORK, RAZ_FAIL_DEADLINE or RAZ_FAIL_TOO_LARGE.
    int GetFailure() const { return failure_; }

    int GetStatus() const { return status_; }
    size_t GetAnswerLength() const { return answer_.size(); }
    const std::string& GetAnswer() const { return answer_; }
    // Moves the answer out (the session then holds none).
    std::string TakeAnswer() {
        std::string answer = std::move(answer_);
        answer_.clear();
        return answer;
    }
    DWORD GetLastSysError() const { return lastError_; }
    // Answer header by name (any case); empty when absent.
    CString GetAnswerHeader(const char* name) const;
    // Whether a request to the scheme and port goes over TLS: an https
    // address, and any address on port 443.
    static bool UsesTls(int scheme, int port);
    const std::vector<std::pair<CString, CString>>& GetAnswerHeaders() const { return answerHeaders_; }

private:
    void ParseRawHeaders(const std::string& raw);
    int PostTo(const std::string& url, bool withBody, const void* body, size_t length, DWORD timeoutMs,
               long long deadline, std::string& location);

    void* internet_ = nullptr;
    std::string answer_;
    size_t maxAnswer_ = kRAZDefaultMaxAnswer;
    int failure_ = 0;
    int status_ = 0;
    DWORD lastError_ = 0;
    std::vector<std::pair<CString, CString>> requestHeaders_;
    std::vector<std::pair<CString, CString>> answerHeaders_;
};

class RAZHttpSender {
public:
    // `method` empty means "M1".
    RAZHttpSender(int httpEncrypt, int socketEncrypt, const char* method);

    // May be called while requests run on other threads: a request takes
    // the proxy texts as they are when it starts.
    void SetProxy(const char* proxy, const char* bypass, const char* text3, const char* text4);
    void GetProxy(CString& proxy, CString& bypass) const;
    // Largest answer accepted, as received and after gunzip (0: kRAZDefaultMaxAnswer).
    void SetMaxAnswer(size_t bytes) { maxAnswer_ = bytes ? bytes : kRAZDefaultMaxAnswer; }
    size_t GetMaxAnswer() const { return maxAnswer_; }
    // One complete POST of the job; 1 on success, 0 on failure (the job then
    // holds the client error code and message, or code 0 when no session
    // could be opened).
    int Send(RAZJob& job);
    // The body and headers of a socket request; 1, or 0 with the job's client
    // error set (E006).
    int PrepareSocketBody(RAZJob& job, RAZTextList& headers, std::vector<unsigned char>& body);
    // Decodes an answer received on the socket from the job's received bytes
    // (kept as they are): gunzip when the headers say so, then decipher "M1";
    // 1, or 0 with the job's client error set (E007 or E008).
    int DecodeAnswer(RAZJob& job, const RAZTextList& answerHeaders);
    // As DecodeAnswer, from bytes the caller holds (read where they are, never
    // copied first when they are gzip).
    int DecodeAnswer(std::string_view received, RAZJob& job, const RAZTextList& answerHeaders);

    const CString& GetMethod() const { return method_; }
    int GetHttpEncrypt() const { return httpEncrypt_; }
    int GetSocketEncrypt() const { return socketEncrypt_; }

    // Body of a request: the parameter text, enciphered with "M1" (and the
    // encryption headers added, as name, value pairs) when `pathSwitch` is on,
    // the request allows it and the method is "M1". RAZ_FAIL_NONE or
    // RAZ_FAIL_ENCRYPT.
    int EncryptBody(const char* params, int pathSwitch, int allowEncrypt, std::string& body,
                    RAZTextList& headers) const;
    // The date number (yyyymmdd) and second number (minute plus second, 0 to
    // 118) of the "M1" key of a moment.
    static void M1KeyNumbers(const std::tm& moment, int& date, int& number);
    // Enciphers a text with the "M1" key of the current adjusted time.
    static int EncryptM1(const std::string& text, std::string& body, RAZTextList& headers);
    // Deciphers an answer when its method header is exactly "M1", with the key
    // named by its key header ("<date>-<number>"). RAZ_FAIL_NONE or
    // RAZ_FAIL_DECRYPT.
    static int DecryptM1Key(const std::string& bytes, const CString& method, const CString& key, std::string& out);
    // As DecryptM1Key, in place (`bytes` unchanged on failure).
    static int DecryptM1KeyInPlace(std::string& bytes, const CString& method, const CString& key);
    // An answer's bytes as received to its text in the wire's code page, in
    // place: gunzip when the content encoding names gzip, then DecryptM1Key.
    // RAZ_FAIL_NONE, RAZ_FAIL_GZIP or RAZ_FAIL_DECRYPT.
    static int DecodeBytes(std::string& bytes, const CString& contentEncoding, const CString& method,
                           const CString& key, size_t maxAnswer = kRAZDefaultMaxAnswer);
    // As DecodeBytes from bytes left as they are, into `out`.
    static int DecodeBytes(std::string_view bytes, const CString& contentEncoding, const CString& method,
                           const CString& key, std::string& out, size_t maxAnswer = kRAZDefaultMaxAnswer);
    // An answer's text (UTF-8) from its bytes in the declared encoding: the
    // charset of the Content-Type header, else the encoding of the XML
    // declaration, else Big5. RAZ_FAIL_NONE, or RAZ_FAIL_ENCODING for an
    // unknown encoding or bytes invalid in it (`text` is then empty).
    static int AnswerText(const std::string& bytes, const CString& contentType, CString& text);
    // Sets the job's client error (8200 and the message) from a failure code.
    static void SetTSClientError(RAZJob& job, int failure, int detail);
    // E005 with the character when the job's request holds a value the
    // wire's code page lacks; false then (nothing may be sent).
    static bool CheckEncodable(RAZJob& job);

private:
    int PostOnce(RAZHttpSession& session, RAZJob& job, std::string& answer, int& detail);

    mutable std::mutex proxyMutex_;
    CString proxy_;
    CString bypass_;
    CString text3_;
    CString text4_;
    size_t maxAnswer_ = kRAZDefaultMaxAnswer;
    int acceptGzip_ = 1;
    int httpEncrypt_ = 1;
    int socketEncrypt_ = 0;
    CString method_;
};

// Header value by name (any case) from a list of name, value, ... texts.
CString RAZHeaderValue(const RAZTextList& headers, const char* name);

// The certificate plug-in over the user's certificate store.
#include "qvcert/caplugin.h"

#include "win32/cstring.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <strings.h>

namespace qvcert {

bool PromptPasswordDialog(const CertInfo& cert, std::string* password);   // passworddlg.cpp

namespace {

// Guards g_folder and g_prompt, which all plug-ins share.
std::mutex g_lock;
std::string g_folder;
PasswordPrompt g_prompt;

// Cuts text that does not fit and always terminates it: a 2049-byte field takes 2048 bytes. The
// size must be at least 1, or size - 1 wraps round.
void Copy(char* dst, size_t size, const std::string& s) {
    size_t n = s.size() < size - 1 ? s.size() : size - 1;
    std::memcpy(dst, s.data(), n);
    dst[n] = '\0';
}

// The day is that of the local time zone. tm counts years from 1900 and months from 0, hence the
// additions.
std::string Date(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return buf;
}

void Wipe(std::string& s) {
    // Writing through volatile keeps the compiler from dropping the zeroing as dead stores before
    // the clear.
    volatile char* p = s.data();
    for (size_t i = 0; i < s.size(); ++i)
        p[i] = 0;
    s.clear();
}

class CAPlugin final : public ICAPlugin {
public:
    long AddRef() override { return ++refs_; }
    long Release() override {
        // The count is kept in a local because the object, refs_ included, is gone after the
        // delete.
        long n = --refs_;
        if (n == 0)
            delete this;
        return n;
    }
    int Init(const char*) override {
        // The folder is copied here, so a later SetCertStoreFolder reaches this plug-in only
        // through Init or Reset, or in SignText while the copy is empty.
        folder_ = GetCertStoreFolder();
        return folder_.empty() ? 0 : 1;
    }
    int Execute(VTP_CACOMMAND* c) override {
        if (!c)
            return 0;
        // The length is bounded by the field, so a record without a terminator is not read past
        // text1.
        std::string signer(c->text1, strnlen(c->text1, sizeof c->text1));
        CertInfo ci;
        int found = folder_.empty() ? CERT_NOT_FOUND : CCertStore(folder_).Find(signer, &ci);
        switch (c->command) {
        case VT_CA_CMD_STATE: {
            if (folder_.empty())
                c->value = VT_CA_STATE_ERROR;
            else if (found != CERT_OK)
                c->value = VT_CA_STATE_NOT_FOUND;
            else {
                std::time_t now = std::time(nullptr);
                // value is read as the day limit before the state overwrites it, so callers must
                // set it again for each query. With 30, a certificate ending in 10 days is near
                // its end (864,000 <= 2,592,000 seconds). A negative limit counts as 0.
                long days = c->value > 0 ? c->value : 0;
                if (now > ci.notAfter)
                    c->value = VT_CA_STATE_EXPIRED;
                else if (ci.notAfter - now <= days * 86400L)
                    c->value = VT_CA_STATE_NEAR_END;
                else
                    c->value = VT_CA_STATE_OK;
            }
            return 1;
        }
        case VT_CA_CMD_DETAIL:
            // A missing certificate is still a command that ran: it returns 1, with value 0 and
            // both texts emptied.
            if (found != CERT_OK) {
                c->value = 0;
                c->text1[0] = c->text2[0] = '\0';
                return 1;
            }
            Copy(c->text1, sizeof c->text1, ci.commonName.empty() ? ci.subject : ci.commonName);
            Copy(c->text2, sizeof c->text2, Date(ci.notAfter));
            c->value = 1;
            return 1;
        default: return 0;
        }
    }
    void Reset() override {
        error_.clear();
        folder_ = GetCertStoreFolder();
    }
    int SignText(const char* signer, const std::string& text, SignedText* out) override {
        error_.clear();
        if (folder_.empty())
            folder_ = GetCertStoreFolder();
        CCertStore store(folder_);
        CertInfo ci;
        int rc = folder_.empty() ? CERT_NOT_FOUND : store.Find(signer ? signer : "", &ci);
        // Checked before the prompt, so nobody is asked for the password of an expired
        // certificate.
        if (rc == CERT_OK && std::time(nullptr) > ci.notAfter)
            rc = CERT_EXPIRED;
        if (rc == CERT_OK) {
            std::string password;
            PasswordPrompt prompt;
            {
                std::lock_guard<std::mutex> lock(g_lock);
                // Copied out so that the lock is not held while the user types; a prompt that
                // called SetPasswordPrompt would otherwise block on it.
                prompt = g_prompt;
            }
            bool given = prompt ? prompt(ci, &password) : PromptPasswordDialog(ci, &password);
            // A cancelled prompt is reported with the same result as a wrong password.
            if (!given)
                rc = CERT_BAD_PASSWORD;
            else
                rc = store.Sign(ci.serial, password.c_str(), text, out);
            Wipe(password);
        }
        if (rc != CERT_OK)
            error_ = CertErrorText(rc, ci.notAfter);
        return rc;
    }
    const char* GetErrorText() override { return error_.c_str(); }

private:
    // Starts at 1, the reference CreateCAPlugin hands to its caller, who gives it back with
    // Release.
    std::atomic<long> refs_{1};
    std::string folder_;
    std::string error_;
};

} // namespace

void SetCertStoreFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_folder = folder;
}

std::string GetCertStoreFolder() {
    std::lock_guard<std::mutex> lock(g_lock);
    return g_folder;
}

void SetPasswordPrompt(PasswordPrompt prompt) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_prompt = std::move(prompt);
}

ICAPlugin* CreateCAPlugin(const char* classId) {
    if (!classId || strcasecmp(classId, kCGCAPIClassId) != 0)
        return nullptr;
    return new CAPlugin();
}

} // namespace qvcert

#pragma once
// The certificate plug-in that the trade-service proxy hands out for the
// class id "CGCAPIATL.CGCAPI" (VTPGetCAObject): the state of a certificate
// and the signing of a text with it, over the user's certificate store.
//
// The store folder is the program's (SetCertStoreFolder, the user's own
// folder); the parameter text a broker sends with its certificate
// information never names a path. The password comes from the password
// prompt for each signature and is not kept.
#include "qvcert/certstore.h"

#include <functional>
#include <string>

// The plug-in's command record (4,108 bytes).
struct VTP_CACOMMAND {
    int command;
    char text1[2049];
    char text2[2049];
    int value;      // in and out
};
static_assert(sizeof(VTP_CACOMMAND) == 4108, "the command record is 4,108 bytes");

enum : int {
    // text1 signer, text2 signer key, value in: days before the end of
    // validity that count as near; value out: the state (VT_CA_STATE_*).
    VT_CA_CMD_STATE = 4,
    // text1 signer; out: text1 the subject's name, text2 the end of validity
    // (yyyy/mm/dd), value 1 (0 when the certificate is not there).
    VT_CA_CMD_DETAIL = 5,
};

enum : int {
    VT_CA_STATE_OK = 0,
    VT_CA_STATE_NEAR_END = -1,
    VT_CA_STATE_EXPIRED = -2,
    VT_CA_STATE_NOT_FOUND = -3,
    VT_CA_STATE_ERROR = -99,
};

inline constexpr const char* kCGCAPIClassId = "CGCAPIATL.CGCAPI";

class ICAPlugin {
public:
    virtual long AddRef() = 0;
    virtual long Release() = 0;
    // Takes the broker's parameter text; FALSE when no store is set.
    virtual int Init(const char* param) = 0;
    // Runs a command record; FALSE for an unknown command.
    virtual int Execute(VTP_CACOMMAND* command) = 0;
    // Forgets what the plug-in holds.
    virtual void Reset() = 0;
    // Signs `text` with the certificate of `signer` (serial or CN), asking
    // for its password; a CertResult.
    virtual int SignText(const char* signer, const std::string& text, qvcert::SignedText* out) = 0;
    // The words of the last failure ("" after a success).
    virtual const char* GetErrorText() = 0;

protected:
    virtual ~ICAPlugin() = default;
};

namespace qvcert {

// The user's certificate store folder for the plug-ins.
void SetCertStoreFolder(const std::string& folder);
std::string GetCertStoreFolder();

// Asks the customer for the password of a certificate; false when cancelled.
// The password text is wiped by the caller after use.
using PasswordPrompt = std::function<bool(const CertInfo& cert, std::string* password)>;
// Replaces the prompt (null: the built-in password dialog).
void SetPasswordPrompt(PasswordPrompt prompt);

// A new plug-in for a class id (one reference); null for a class id that is
// not a certificate component of this system.
ICAPlugin* CreateCAPlugin(const char* classId);

} // namespace qvcert

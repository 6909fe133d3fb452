#pragma once
// Mail sending of the message window through the user's mail program. The
// desktop's mail program (xdg-email on the search path) takes the place of
// the system mail library: it is looked for when the window is made, and
// without it the mail command does nothing. A message carries a subject and
// one attached file; the user completes it (recipients, text) in the mail
// program's own compose window.
#include "win32/cstring.h"
#include "win32/types.h"

// One sending: the subject and the attachment's full path and file name.
struct CMapiMailMessage {
    CString subject;
    CString pathName;
    CString fileName;
};

class CMapiFunctions {
public:
    CMapiFunctions() = default;
    ~CMapiFunctions() { Unload(); }
    CMapiFunctions(const CMapiFunctions&) = delete;
    CMapiFunctions& operator=(const CMapiFunctions&) = delete;

    // 0 when the mail program was found, 2 when there is none.
    int Load();
    void Unload() { m_program.Empty(); }
    BOOL IsLoaded() const { return !m_program.IsEmpty(); }
    const CString& GetProgram() const { return m_program; }

    // Opens the mail program's compose window with the message; FALSE when
    // nothing is loaded or the program could not start.
    BOOL SendMail(const CMapiMailMessage& message) const;

private:
    CString m_program;
};

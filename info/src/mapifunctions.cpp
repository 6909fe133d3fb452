// The message window's mail sending through the desktop's mail program.
#include "info/mapifunctions.h"

#include "win32/process.h"

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

// Finds an executable xdg-email in the folders of PATH and later starts it with a subject and an
// attachment. Load has to succeed first: it gives 0 when it finds the program and 2 when it does
// not, and SendMail gives FALSE without a loaded program.
int CMapiFunctions::Load() {
    Unload();
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    size_t start = 0;
    while (start <= rest.size()) {
        const size_t end = rest.find(':', start);
        const std::string dir = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Only absolute folders: an empty or relative entry would run a
        // program of the current folder.
        if (!dir.empty() && dir[0] == '/') {
            const std::string candidate = dir + "/xdg-email";
            if (::access(candidate.c_str(), X_OK) == 0) {
                m_program = candidate.c_str();
                return 0;
            }
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return 2;
}

BOOL CMapiFunctions::SendMail(const CMapiMailMessage& message) const {
    if (!IsLoaded()) return FALSE;
    std::vector<std::string> argv{m_program.GetString()};
    if (!message.subject.IsEmpty()) {
        argv.push_back("--subject");
        argv.push_back(message.subject.GetString());
    }
    if (!message.pathName.IsEmpty()) {
        argv.push_back("--attach");
        argv.push_back(message.pathName.GetString());
    }
    // The arguments are passed as separate strings, so spaces in a subject or path need no
    // quoting. TRUE means that the program was started, not that a mail was sent.
    return win32::SpawnProcess(argv, std::string()) >= 0;
}

#include "tshld/razlog.h"

#include <string>

CQVLog& RAZLogQV() {
    static CQVLog log;
    return log;
}

CQVLog& RAZLogTS() {
    static CQVLog log;
    return log;
}

bool RAZOpenLogs(const char* folder, const char* brokerCode) {
    std::string code = brokerCode ? brokerCode : "";
    bool ok = RAZLogQV().storage(folder, ("QV" + code).c_str(), "QV", TRUE, FALSE) &&
              RAZLogTS().storage(folder, ("TS" + code).c_str(), "TS", TRUE, TRUE);
    if (!ok)
        return false;
    // A request's lines are written by the log's writer thread, so that a
    // call makes no file system call of its own for them.
    RAZLogQV().SetQueued(TRUE);
    RAZLogTS().SetQueued(TRUE);
    // When no one has set logging up in this process yet, set it up here:
    // enciphered files, every level.
    if (RAZLogQV().GetFilePath().empty())
        QVLogInit(folder, 0, 0xFFFFFFFFu, TRUE, FALSE, QVLOG_OPT_MSEC);
    return true;
}

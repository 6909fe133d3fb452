// The temporary-file store over the SQLite wrapper.
#include "info/tempfilestore.h"

#include "qvlog/qvlog.h"
#include "sqlite/sqlite.h"
#include "win32/files.h"

#include <filesystem>
#include <system_error>

namespace {

CQVLog& StoreLog() {
    static CQVLog log("CTempFileStore");
    return log;
}

constexpr const char* kTable = "tn_string_data";
constexpr const char* kCreate = "CREATE TABLE tn_string_data(id char(128), FileContent blob);";

} // namespace

CTempFileStore& CTempFileStore::Instance() {
    static CTempFileStore store;
    return store;
}

CTempFileStore::CTempFileStore() = default;
CTempFileStore::~CTempFileStore() = default;

void CTempFileStore::SetLocation(const std::string& folder, const std::string& region) {
    if (folder != m_folder || region != m_region) m_db.reset();
    m_folder = folder;
    m_region = region;
}

std::string CTempFileStore::DatabasePath() const {
    if (m_folder.empty()) return {};
    std::string folder = win32::ResolvePath(m_folder);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + "QvTempFileSQLite" + m_region + ".db";
}

BOOL CTempFileStore::DatabaseExists() const {
    const std::string path = DatabasePath();
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec) ? TRUE : FALSE;
}

BOOL CTempFileStore::RemoveDatabase() {
    m_db.reset();
    const std::string path = DatabasePath();
    if (path.empty()) return FALSE;
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return ec ? FALSE : TRUE;
}

// A fresh connection before every operation by id, with the table made when
// it is missing.
BOOL CTempFileStore::Open() {
    m_db.reset();
    const std::string path = DatabasePath();
    if (path.empty()) return FALSE;
    auto db = std::make_unique<sqlite::Database>();
    std::string error;
    if (!db->Open(path, &error)) {
        StoreLog().Write(QVLOG_INFO, "CTempFileStore: the store cannot be opened: %s", error.c_str());
        return FALSE;
    }
    db->SetBusyTimeout(60000);
    sqlite::Statement exists = db->Query("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", kTable);
    const bool have = exists && exists.Step() == sqlite::StepResult::Row;
    exists = sqlite::Statement();
    if (!have && !db->Exec(kCreate, &error)) {
        StoreLog().Write(QVLOG_INFO, "CTempFileStore: the table cannot be made: %s", error.c_str());
        return FALSE;
    }
    m_db = std::move(db);
    return TRUE;
}

BOOL CTempFileStore::Load(const std::string& id, std::string& bytes) {
    if (!Open()) return FALSE;
    sqlite::Statement q = m_db->Query("SELECT FileContent FROM tn_string_data WHERE trim(id) = ?", id);
    if (!q) {
        StoreLog().Write(QVLOG_INFO, "CTempFileStore::Load: %s", m_db->LastError().c_str());
        return FALSE;
    }
    for (;;) {
        const sqlite::StepResult r = q.Step();
        if (r != sqlite::StepResult::Row) {
            if (r == sqlite::StepResult::Error)
                StoreLog().Write(QVLOG_INFO, "CTempFileStore::Load: %s", q.LastError().c_str());
            return FALSE;
        }
        const std::vector<unsigned char> content = q.GetBlob(0);
        if (!content.empty()) {
            bytes.assign(content.begin(), content.end());
            return TRUE;
        }
    }
}

BOOL CTempFileStore::Update(const std::string& id, const std::string& bytes) {
    if (!Open()) return FALSE;
    sqlite::Statement s = m_db->Prepare("UPDATE tn_string_data SET FileContent = ? WHERE id = ?");
    return s && s.BindBlob(1, bytes.data(), bytes.size()) && s.Bind(2, id) && s.Run() ? TRUE : FALSE;
}

BOOL CTempFileStore::Insert(const std::string& id, const std::string& bytes) {
    if (!Open()) return FALSE;
    sqlite::Statement s = m_db->Prepare("INSERT INTO tn_string_data(id, FileContent) VALUES(?, ?)");
    return s && s.Bind(1, id) && s.BindBlob(2, bytes.data(), bytes.size()) && s.Run() ? TRUE : FALSE;
}

BOOL CTempFileStore::Store(const std::string& id, const std::string& bytes) {
    std::string scratch;
    return Load(id, scratch) ? Update(id, bytes) : Insert(id, bytes);
}

BOOL CTempFileStore::Remove(const std::string& id) {
    if (!Open()) return FALSE;
    return m_db->Execute("DELETE FROM tn_string_data WHERE id = ?", id) ? TRUE : FALSE;
}

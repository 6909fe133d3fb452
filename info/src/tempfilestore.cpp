// The temporary-file store over the SQLite wrapper (failures are return
// values, logged here).
#include "info/tempfilestore.h"

#include "qvlog/qvlog.h"
#include "sqlite/sqlite.h"
#include "win32/cfile.h"
#include "win32/files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

CQVLog& StoreLog() {
    static CQVLog log("SaveTempFileToSQLite");
    return log;
}

constexpr const char* kTable = "tn_string_data";
constexpr const char* kCreate = "CREATE TABLE tn_string_data(id char(128), FileContent blob);";
constexpr int kBusyTimeoutMs = 60000;

std::string FileName(const std::string& region) { return "QvTempFileSQLite" + region + ".db"; }

} // namespace

SaveTempFileToSQLite& SaveTempFileToSQLite::GetInstance() {
    static SaveTempFileToSQLite store;
    return store;
}

SaveTempFileToSQLite::SaveTempFileToSQLite() = default;
SaveTempFileToSQLite::~SaveTempFileToSQLite() = default;

void SaveTempFileToSQLite::SetLocation(const std::string& folder, const std::string& region) {
    if (folder != m_folder || region != m_region) m_db.reset();
    m_folder = folder;
    m_region = region;
}

std::string SaveTempFileToSQLite::DatabasePath() const {
    if (m_folder.empty()) return {};
    std::string folder = win32::ResolvePath(m_folder);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + FileName(m_region);
}

BOOL SaveTempFileToSQLite::DatabaseExists() const {
    const std::string path = DatabasePath();
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec) ? TRUE : FALSE;
}

BOOL SaveTempFileToSQLite::RemoveDatabase() {
    if (m_db) m_db->Close();
    m_db.reset();
    const std::string path = DatabasePath();
    if (path.empty()) return FALSE;
    // A file that is not there cannot be deleted either.
    std::error_code ec;
    const bool removed = std::filesystem::remove(path, ec);
    return removed && !ec ? TRUE : FALSE;
}

// A fresh connection before every operation by id (busy time-out 60 s). The
// folder is joined to the file name; the process's current folder is left
// alone.
BOOL SaveTempFileToSQLite::OpenDatabase() {
    m_db.reset();
    if (m_folder.empty()) return FALSE;
    std::string path = m_folder;
    if (path.back() != '\\' && path.back() != '/') path += '\\';
    path += FileName(m_region);
    auto db = std::make_unique<sqlite::Database>();
    std::string error;
    if (!db->Open(path, &error) || !db->SetBusyTimeout(kBusyTimeoutMs)) {
        StoreLog().Write(QVLOG_INFO, "SaveTempFileToSQLite: the store cannot be opened: %s",
                         (error.empty() ? db->LastError() : error).c_str());
        return FALSE;
    }
    m_db = std::move(db);
    return TRUE;
}

BOOL SaveTempFileToSQLite::EnsureTable(std::string& why) {
    if (!m_db) return FALSE;
    sqlite::Statement q = m_db->Query("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?", kTable);
    const sqlite::StepResult r = q ? q.Step() : sqlite::StepResult::Error;
    if (r == sqlite::StepResult::Row && q.GetInt(0) > 0) return TRUE;
    if (r == sqlite::StepResult::Error) {
        why = q ? q.LastError() : m_db->LastError();
        return FALSE;
    }
    if (m_db->Exec(kCreate, &why)) return TRUE;
    return FALSE;
}

BOOL SaveTempFileToSQLite::LoadFile(const std::string& id, std::string& bytes) {
    if (!OpenDatabase()) return FALSE;
    std::string why;
    if (!EnsureTable(why)) {
        StoreLog().Write(QVLOG_INFO, "SaveTempFileToSQLite::TableLoadFile() not tableExists! %s", why.c_str());
        return FALSE;
    }
    {
        sqlite::Statement q = m_db->Query("SELECT FileContent FROM tn_string_data WHERE trim(id) = ?", id);
        if (!q) why = m_db->LastError();
        sqlite::StepResult r = sqlite::StepResult::Done;
        std::string content;
        while (q && (r = q.Step()) == sqlite::StepResult::Row) {
            if (!sqlite::DecodeBinaryText(q.GetText(0), content)) {
                why = "Cannot decode binary";
                break;
            }
            if (content.empty()) continue;
            bytes = std::move(content);
            return TRUE;
        }
        if (q && r == sqlite::StepResult::Error) why = q.LastError();
    }
    if (!why.empty())
        StoreLog().Write(QVLOG_INFO, "SaveTempFileToSQLite::TableLoadFile() occurred exception! %s", why.c_str());
    return FALSE;
}

namespace {

// Runs a statement with the encoded content and the id bound (in the order
// the SQL names them); FALSE after logging what SQLite said.
BOOL RunWithContent(sqlite::Database& db, const char* sql, const std::string& first, const std::string& second) {
    if (db.Execute(sql, first, second)) return TRUE;
    StoreLog().Write(QVLOG_INFO, "SaveTempFileToSQLite: %s", db.LastError().c_str());
    return FALSE;
}

std::string Encoded(const std::string& bytes) { return sqlite::EncodeBinaryText(bytes.data(), bytes.size()); }

} // namespace

BOOL SaveTempFileToSQLite::UpdateFile(const std::string& id, const std::string& bytes) {
    if (!OpenDatabase()) return FALSE;
    std::string why;
    if (!EnsureTable(why)) {
        StoreLog().Write(QVLOG_INFO, "SaveTempFileToSQLite::UpdateFile: %s", why.c_str());
        return FALSE;
    }
    return RunWithContent(*m_db, "UPDATE tn_string_data SET FileContent = ? WHERE id = ?", Encoded(bytes), id);
}

BOOL SaveTempFileToSQLite::InsertFile(const std::string& id, const std::string& bytes) {
    if (!OpenDatabase()) return FALSE;
    std::string why;
    if (!EnsureTable(why)) {
        StoreLog().Write(QVLOG_INFO, "SaveTempFileToSQLite::InsertFile: %s", why.c_str());
        return FALSE;
    }
    return RunWithContent(*m_db, "INSERT INTO tn_string_data(id, FileContent) VALUES(?, ?)", id, Encoded(bytes));
}

BOOL SaveTempFileToSQLite::Store(const std::string& id, const std::string& bytes) {
    std::string scratch;
    return LoadFile(id, scratch) ? UpdateFile(id, bytes) : InsertFile(id, bytes);
}

BOOL SaveTempFileToSQLite::EraseFile(const std::string& id) {
    if (!OpenDatabase()) return FALSE;
    std::string why;
    if (!EnsureTable(why) || !m_db->Execute("DELETE FROM tn_string_data WHERE id = ?", id)) {
        if (why.empty()) why = m_db->LastError();
        StoreLog().Write(QVLOG_INFO, "SaveTempFileToSQLite::EraseFile: %s", why.c_str());
        return FALSE;
    }
    return TRUE;
}

BOOL SaveTempFileToSQLite::LoadFile(const std::string& id, CMemFile& file) {
    std::string bytes;
    if (!LoadFile(id, bytes)) return FALSE;
    file.SetLength(0);
    file.SeekToBegin();
    // CFile writes take at most a UINT at a time.
    for (std::size_t at = 0; at < bytes.size();) {
        const UINT part = static_cast<UINT>(std::min<std::size_t>(bytes.size() - at, 0x40000000u));
        if (!file.Write(bytes.data() + at, part)) return FALSE;
        at += part;
    }
    file.SeekToBegin();
    return TRUE;
}

BOOL SaveTempFileToSQLite::UpdateFile(const std::string& id, const CMemFile& file) {
    return UpdateFile(id, file.Data());
}

BOOL SaveTempFileToSQLite::InsertFile(const std::string& id, const CMemFile& file) {
    return InsertFile(id, file.Data());
}

BOOL SaveTempFileToSQLite::ImportFolder() {
    if (m_folder.empty()) return TRUE;
    std::string folder = m_folder;
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    std::error_code ec;
    const std::string database = FileName(m_region);
    for (const auto& entry : std::filesystem::directory_iterator(win32::ResolvePath(m_folder), ec)) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) continue;
        const std::string name = entry.path().filename().string();
        if (name == database) continue;   // the store does not take itself in
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        InsertFile(folder + name, bytes);
    }
    return TRUE;
}

BOOL SaveTempFileToSQLite::PurgeFolder() {
    if (m_folder.empty()) return TRUE;
    const std::string database = FileName(m_region);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(win32::ResolvePath(m_folder), ec)) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError) || entry.path().filename().string() == database) continue;
        std::error_code removeError;
        std::filesystem::remove(entry.path(), removeError);
    }
    return TRUE;
}

long long SaveTempFileToSQLite::GetDatabaseSize() const {
    const std::string path = DatabasePath();
    if (path.empty()) return 0;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<long long>(size);
}

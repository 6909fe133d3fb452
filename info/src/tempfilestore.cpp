// The temporary-file store over the exception-raising SQLite layer.
#include "info/tempfilestore.h"

#include "qvlog/qvlog.h"
#include "sqlite/cppsqlite3.h"
#include "win32/files.h"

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
    BOOL ok = TRUE;
    if (m_db) {
        try {
            m_db->Close();
        } catch (const CppSQLite3Exception& e) {
            StoreLog().Write(QVLOG_INFO, "SaveTempFileToSQLite: the store cannot be closed: %s", e.ErrorMessage());
            ok = FALSE;
        }
    }
    m_db.reset();
    const std::string path = DatabasePath();
    if (path.empty()) return FALSE;
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return ec ? FALSE : ok;
}

// A fresh connection before every operation by id (busy time-out 60 s).
BOOL SaveTempFileToSQLite::OpenDatabase() {
    m_db.reset();
    if (m_folder.empty()) return FALSE;
    auto db = std::make_unique<CppSQLite3Database>();
    try {
        db->Open(m_folder.c_str(), FileName(m_region).c_str());
    } catch (const CppSQLite3Exception& e) {
        StoreLog().Write(QVLOG_INFO, "SaveTempFileToSQLite: the store cannot be opened: %s", e.ErrorMessage());
        return FALSE;
    }
    m_db = std::move(db);
    return TRUE;
}

BOOL SaveTempFileToSQLite::EnsureTable() {
    if (!m_db) return FALSE;
    if (m_db->TableExists(kTable)) return TRUE;
    m_db->Execute(kCreate);
    return TRUE;
}

BOOL SaveTempFileToSQLite::LoadFile(const std::string& id, std::string& bytes) {
    if (!OpenDatabase()) return FALSE;
    try {
        EnsureTable();
        CppSQLite3PreparedStmt q = m_db->Prepare("SELECT FileContent FROM tn_string_data WHERE trim(id) = ?");
        q.BindText(1, id);
        for (CppSQLite3Cursor c = q.ExecuteQuery(); !c.IsEof(); c.NextRow()) {
            CppSQLite3BlobCodec codec;
            codec.SetEncoded(c.GetString(0, ""));
            const int length = codec.GetBinaryLength();
            if (length == 0) continue;
            bytes.assign(reinterpret_cast<const char*>(codec.GetBinary()), static_cast<size_t>(length));
            return TRUE;
        }
    } catch (const CppSQLite3Exception& e) {
        StoreLog().Write(QVLOG_INFO, "SaveTempFileToSQLite::LoadFile: %s", e.ErrorMessage());
    }
    return FALSE;
}

namespace {

// Runs a statement with the encoded content and the id bound (in the order
// the SQL names them); FALSE after logging what SQLite said.
BOOL RunWithContent(CppSQLite3Database& db, const char* sql, const std::string& first, const std::string& second) {
    try {
        CppSQLite3PreparedStmt s = db.Prepare(sql);
        s.BindText(1, first);
        s.BindText(2, second);
        s.ExecuteUpdate();
        return TRUE;
    } catch (const CppSQLite3Exception& e) {
        StoreLog().Write(QVLOG_INFO, "SaveTempFileToSQLite: %s", e.ErrorMessage());
        return FALSE;
    }
}

std::string Encoded(const std::string& bytes) {
    CppSQLite3BlobCodec codec;
    codec.SetBinary(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    return codec.GetEncoded();
}

} // namespace

BOOL SaveTempFileToSQLite::UpdateFile(const std::string& id, const std::string& bytes) {
    if (!OpenDatabase()) return FALSE;
    try {
        EnsureTable();
        return RunWithContent(*m_db, "UPDATE tn_string_data SET FileContent = ? WHERE id = ?", Encoded(bytes), id);
    } catch (const CppSQLite3Exception& e) {
        StoreLog().Write(QVLOG_INFO, "SaveTempFileToSQLite::UpdateFile: %s", e.ErrorMessage());
        return FALSE;
    }
}

BOOL SaveTempFileToSQLite::InsertFile(const std::string& id, const std::string& bytes) {
    if (!OpenDatabase()) return FALSE;
    try {
        EnsureTable();
        return RunWithContent(*m_db, "INSERT INTO tn_string_data(id, FileContent) VALUES(?, ?)", id, Encoded(bytes));
    } catch (const CppSQLite3Exception& e) {
        StoreLog().Write(QVLOG_INFO, "SaveTempFileToSQLite::InsertFile: %s", e.ErrorMessage());
        return FALSE;
    }
}

BOOL SaveTempFileToSQLite::Store(const std::string& id, const std::string& bytes) {
    std::string scratch;
    return LoadFile(id, scratch) ? UpdateFile(id, bytes) : InsertFile(id, bytes);
}

BOOL SaveTempFileToSQLite::EraseFile(const std::string& id) {
    if (!OpenDatabase()) return FALSE;
    try {
        EnsureTable();
        CppSQLite3PreparedStmt s = m_db->Prepare("DELETE FROM tn_string_data WHERE id = ?");
        s.BindText(1, id);
        s.ExecuteUpdate();
        return TRUE;
    } catch (const CppSQLite3Exception& e) {
        StoreLog().Write(QVLOG_INFO, "SaveTempFileToSQLite::EraseFile: %s", e.ErrorMessage());
        return FALSE;
    }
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

#pragma once
// SaveTempFileToSQLite: the temporary-file store. Keeps file contents in an SQLite
// database instead of on disk, each under a text id (in practice a file
// path): the page document stages page XML in it (a page loader asks the
// store for a path before it opens the file; a system page being saved into
// the packed system files is written here first and read back). The
// database "QvTempFileSQLite<region>.db" lies in the configuration folder
// and is deleted at every start of the program, so nothing in it outlives a
// run.
//
// One process-wide instance, made on first use; the start-up gives it its
// folder and region (SetLocation) before any page opens. Without a location,
// or when the database cannot be opened, every operation by id fails and
// leaves the caller's bytes alone. Ids and contents are bound values of the
// statements, so any text can be an id. Contents are kept in the SQLite 2
// binary encoding as text (an empty content is the text "x" and reads back
// as nothing). The table has no key: callers keep one row per id by
// inserting only after a load found nothing.
//
// Used on the user-interface thread only.
#include "win32/types.h"

#include <memory>
#include <string>

class CMemFile;

namespace sqlite {
class Database;
}

class SaveTempFileToSQLite {
public:
    static SaveTempFileToSQLite& GetInstance();
    ~SaveTempFileToSQLite();
    SaveTempFileToSQLite(const SaveTempFileToSQLite&) = delete;
    SaveTempFileToSQLite& operator=(const SaveTempFileToSQLite&) = delete;

    // The folder of the database file and the region code ("TW" or "CN")
    // that is part of its name.
    void SetLocation(const std::string& folder, const std::string& region);
    // The database file's full path; empty without a location.
    std::string DatabasePath() const;
    BOOL DatabaseExists() const;
    // Closes the connection and deletes the database file; FALSE when the
    // file cannot be deleted (or is not there).
    BOOL RemoveDatabase();

    // The content stored under the id (blanks around a stored id do not
    // matter): TRUE with the first non-empty content; FALSE, with `bytes`
    // unchanged, when there is none or the store cannot be opened.
    BOOL LoadFile(const std::string& id, std::string& bytes);
    // Replaces the content of every row of the id (exact match).
    BOOL UpdateFile(const std::string& id, const std::string& bytes);
    // Adds a row.
    BOOL InsertFile(const std::string& id, const std::string& bytes);
    // Update when the store already holds content for the id, else Insert.
    BOOL Store(const std::string& id, const std::string& bytes);
    // Deletes every row of the id (exact match).
    BOOL EraseFile(const std::string& id);

    // The same through a memory file. A load that finds content empties the
    // file, writes the content into it and puts its position at the start; one
    // that finds nothing leaves the file as it was. Update and insert store
    // the file's whole content whatever its position, and the file keeps its
    // content and position.
    BOOL LoadFile(const std::string& id, CMemFile& file);
    BOOL UpdateFile(const std::string& id, const CMemFile& file);
    BOOL InsertFile(const std::string& id, const CMemFile& file);

    // Stores every plain file of the folder under its full path (read
    // whole); TRUE.
    BOOL ImportFolder();
    // Deletes every plain file of the folder but the database; a file that
    // cannot be deleted is skipped; TRUE.
    BOOL PurgeFolder();
    // The database file's size in bytes; 0 when it cannot be read.
    long long GetDatabaseSize() const;

private:
    SaveTempFileToSQLite();
    BOOL OpenDatabase();
    // Makes the table when it is missing; false with SQLite's words in `why`.
    BOOL EnsureTable(std::string& why);

    std::string m_folder, m_region;
    std::unique_ptr<sqlite::Database> m_db;
};

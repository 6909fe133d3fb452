#pragma once
// The process's settings of SQLite, made once before its first connection.

namespace win32 {

// Turns off SQLite's statistics of its allocations (nothing in the program
// reads them): with them on, every allocation and release of every
// connection takes one lock of the process, so that threads working on
// different stores wait for each other. It is made as the program is loaded,
// and every open of a connection calls it first; the first call sets it,
// before SQLite is initialised (a setting SQLite refuses once initialised is
// left as it is).
void SetUpSqlite();

} // namespace win32

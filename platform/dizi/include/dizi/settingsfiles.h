#pragma once
// Carrying the user's settings to another installation: the export and
// import dialogs and the settings bundle (".qsf") they write and read.
//
// A settings bundle is a bundle of streams (qvSSFile, storage "Settings"):
// "FileHeadFileCount" the number of files (4 bytes), and per file i
// "FileContentFileName_i" its path relative to the settings folder ('/'
// between folders) and "FileContentFileText_i" its bytes.
//
// The dialogs work on the user's settings folder (SetSettingsFolder, which
// the program sets after the login). ShowExportFiles lists the folder's
// files (all checked), asks where to write with the save-file dialog and
// writes the bundle of the checked files. ShowImportDlg asks for a bundle
// with the open-file dialog and lists its files (all checked); the checked
// ones are kept for ShowImportFiles, which writes them into the settings
// folder, each file replaced whole (write, then rename). Both report what
// went wrong in a message box in the edition's words. A bundle's file name
// that is absolute or climbs out of the folder ("..") is never written, nor
// one that would go through a symbolic link below the folder; a bundle with
// an entry larger than the export takes (64 MB) is refused whole.
#include "win32/afxwin.h"

#include <string>
#include <utility>
#include <vector>

void SetSettingsFolder(LPCSTR folder);
CString GetSettingsFolder();

// `folder`: the folder to export (empty: the settings folder);
// `defaultFileName`: the name the save-file dialog offers. TRUE when a
// bundle was written.
BOOL ShowExportFiles(LPCSTR folder, LPCSTR defaultFileName, CWnd* parent = nullptr);
// TRUE when the user chose a bundle and at least one of its files.
BOOL ShowImportDlg(CWnd* parent = nullptr);
// Writes the files chosen with ShowImportDlg; TRUE when every one was
// written (the choice is then forgotten).
BOOL ShowImportFiles(CWnd* parent = nullptr);

namespace dizi {

using SettingsFile = std::pair<std::string, std::string>;  // relative name, bytes

// The regular files under `folder` (relative names, sorted), at most four
// folders deep, without hidden files.
std::vector<std::string> ListSettingsFiles(const std::string& folder);
bool WriteSettingsBundle(const std::string& path, const std::string& folder, const std::vector<std::string>& names,
                         std::string* error);
bool ReadSettingsBundle(const std::string& path, std::vector<SettingsFile>& files, std::string* error);
// A bundle's name that may be written under the folder: relative, no "."
// or ".." part, no empty part, no control characters.
bool IsSafeRelativeName(const std::string& name);

}  // namespace dizi

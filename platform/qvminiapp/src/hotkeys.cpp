// Hot-key settings of the mini mode:
//   <MiniMode><HotKey Index="0" Key="112"/><HotKey Index="1" Key="113"/></MiniMode>
#include "qvminiapp/qvminiapp.h"

#include "qvcommon/qvcommon.h"
#include "win32/files.h"

#include <pugixml.hpp>

#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>

namespace {

// Reads and writes the two hot keys of the mini mode as HotKey entries in an XML settings file.
// Both calls remember the resolved path in g_lastFile, under g_mu, so that a later SetHotkey can
// leave the file out. A write loads the whole document, changes one entry and saves everything
// again.
std::mutex g_mu;
std::string g_lastFile;
bool g_started = false;

// Takes 1 to 0xffff with a low byte other than 0: 112 (0x70) passes, 256 (0x100) does not.
bool ValidKey(int key) { return key > 0 && key <= 0xffff && (key & 0xff) != 0; }

} // namespace

BOOL InitMiniTarvel() {
    std::lock_guard lock(g_mu);
    g_started = true;
    return TRUE;
}

void FiniMiniTarvel() {
    std::lock_guard lock(g_mu);
    g_started = false;
    g_lastFile.clear();
}

int DefaultHotkey(int index) { return index == 0 ? 112 : index == 1 ? 113 : 0; }

BOOL GetHotkey(int& key, int index, const char* file, BOOL useDefault) {
    if (index != 0 && index != 1) return FALSE;
    const std::string path = file && *file ? win32::ResolvePath(file) : std::string();
    if (!path.empty()) {
        std::lock_guard lock(g_mu);
        // Kept even when the load below fails, so SetHotkey without a file can create the settings
        // there.
        g_lastFile = path;
    }
    pugi::xml_document doc;
    if (!path.empty() && doc.load_file(path.c_str())) {
        for (pugi::xml_node n : doc.child("MiniMode").children("HotKey")) {
            if (n.attribute("Index").as_int(-1) != index) continue;
            const int v = n.attribute("Key").as_int(0);
            // An entry with a bad key is passed over, and a later entry of the same index can
            // still supply it.
            if (ValidKey(v)) {
                key = v;
                return TRUE;
            }
        }
    }
    if (!useDefault) return FALSE;
    key = DefaultHotkey(index);
    return TRUE;
}

BOOL SetHotkey(int index, int key, const char* file) {
    if ((index != 0 && index != 1) || !ValidKey(key)) return FALSE;
    std::string path;
    {
        std::lock_guard lock(g_mu);
        path = file && *file ? win32::ResolvePath(file) : g_lastFile;
        if (path.empty()) return FALSE;
        g_lastFile = path;
    }
    pugi::xml_document doc;
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !doc.load_file(path.c_str())) {
        // An unreadable file is not overwritten: it is set aside under a
        // time-stamped name first (the user is told once), and when that
        // fails nothing is written over it.
        const std::string kept = win32::KeepDamagedFile(path);
        if (win32::FirstDamagedFileNotice(path)) {
            if (kept.empty())
                qvShowMessage(nullptr, 35097, MB_OK | MB_ICONWARNING, path.c_str());
            else
                qvShowMessage(nullptr, 35096, MB_OK | MB_ICONWARNING, path.c_str(), kept.c_str());
        }
        if (kept.empty()) return FALSE;
        // Drops whatever the failed load left in the document; the new file starts with an empty
        // tree.
        doc.reset();
    }
    pugi::xml_node root = doc.child("MiniMode");
    if (!root) root = doc.append_child("MiniMode");
    pugi::xml_node node;
    for (pugi::xml_node n : root.children("HotKey"))
        if (n.attribute("Index").as_int(-1) == index) node = n;
    if (!node) {
        node = root.append_child("HotKey");
        node.append_attribute("Index") = index;
    }
    if (!node.attribute("Key")) node.append_attribute("Key");
    node.attribute("Key") = key;
    std::ostringstream out;
    doc.save(out, "  ");
    // With ec a failure does not throw; the save below decides the result.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return win32::AtomicSave(path, out.str()) ? TRUE : FALSE;
}

// Settings bundles and the export and import dialogs.
#include "dizi/settingsfiles.h"

#include "edition.h"
#include "qvrcfile/qvssfile.h"
#include "win32/afxdlgs.h"
#include "win32/ctrl.h"
#include "win32/dlg.h"
#include "win32/dlgtemplate.h"
#include "win32/files.h"
#include "dlgbuttons.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Packs chosen files of a settings folder into one .qsf bundle and unpacks such a bundle again.
// ShowExportFiles lists the folder, lets the user tick names and writes the bundle. Import takes
// two calls in order: ShowImportDlg reads a bundle and parks the ticked files in g_pending, then
// ShowImportFiles writes them below g_settingsFolder, which must be set by then. The bundle reader
// and writer show no messages themselves; they fill an error string that the dialog functions
// display.
constexpr const char* kStorage = "Settings";
constexpr int kMaxDepth = 4;
// 64 * 2^20 = 67108864 bytes. Listing and reading share this limit, and the message in
// ReadSettingsBundle spells out 64 MB, so the three must change together.
constexpr std::uintmax_t kMaxFileSize = 64u << 20;
constexpr UINT kList = 1001, kFolderText = 1002;

// Empty means that no folder is set: export then finds nothing to list and ShowImportFiles refuses
// to write.
std::string g_settingsFolder;

// Carries the ticked files from ShowImportDlg to ShowImportFiles, contents included, so the bundle
// is not opened a second time.
struct PendingImport {
    std::vector<dizi::SettingsFile> files;
} g_pending;

// Builds the stream name that reader and writer must agree on: Stream("FileName", 0) gives
// "FileContentFileName_0". Changing the pattern makes existing bundles unreadable.
std::string Stream(const char* word, size_t index) { return std::string("FileContent") + word + "_" + std::to_string(index); }

void Report(CWnd* parent, const std::string& text, UINT icon) {
    ::MessageBox(parent ? parent->GetSafeHwnd() : nullptr, text.c_str(), dizi::EditionText("設定檔", "设置文件"), MB_OK | icon);
}

std::string Native(const std::string& folder) { return win32::ResolvePath(folder); }

// The dialog listing files with check boxes.
class CFileChoiceDlg : public CDialog {
public:
    CFileChoiceDlg(std::vector<std::string> names, std::string heading)
        : m_names(std::move(names)), m_heading(std::move(heading)) {}
    std::vector<bool> m_checked;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SetDlgItemText(kFolderText, m_heading.c_str());
        // The list must be subclassed before it is filled, because the check marks are kept by the
        // CCheckListBox object and not by the plain list box.
        m_list.SubclassDlgItem(kList, this);
        for (const auto& n : m_names) m_list.SetCheck(m_list.AddString(n.c_str()), 1);
        if (!m_names.empty()) m_list.SetCurSel(0);
        return TRUE;
    }
    // Turns the check marks into m_checked, one flag for each name in the order given to the
    // constructor. With nothing ticked it returns without calling the base class, which keeps the
    // dialog open.
    void OnOK() override {
        m_checked.assign(m_names.size(), false);
        bool any = false;
        for (size_t i = 0; i < m_names.size(); ++i) any |= (m_checked[i] = m_list.GetCheck(static_cast<int>(i)) == 1);
        if (!any) {
            Report(this, dizi::EditionText("請至少勾選一個檔案。", "请至少勾选一个文件。"), MB_ICONEXCLAMATION);
            return;
        }
        CDialog::OnOK();
    }

private:
    std::vector<std::string> m_names;
    std::string m_heading;
    CCheckListBox m_list;
};

DlgTemplateEx ChoiceTemplate(bool exporting) {
    DlgTemplateEx t;
    t.caption = exporting ? dizi::EditionText("匯出設定", "导出设置") : dizi::EditionText("匯入設定", "导入设置");
    t.font = dizi::EditionText("新細明體", "宋体");
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    t.cx = 220;
    t.cy = 170;
    DlgItemTemplateEx heading;
    heading.className = "Static";
    heading.id = kFolderText;
    heading.style = WS_VISIBLE | SS_LEFT | SS_ENDELLIPSIS;
    heading.x = 8;
    heading.y = 6;
    heading.cx = 204;
    heading.cy = 18;
    DlgItemTemplateEx list;
    list.className = "ListBox";
    list.id = kList;
    // LBS_SORT must stay out: OnOK takes row i to be name i, and a sorted list would tick the
    // wrong files. The owner-draw and has-strings styles are what CCheckListBox needs to draw its
    // boxes and text.
    list.style = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
    list.x = 8;
    list.y = 26;
    list.cx = 204;
    list.cy = 116;
    const auto [ok, cancel] = dizi::DefaultAndCancelButtons(exporting ? dizi::EditionText("匯出", "导出") : dizi::EditionText("匯入", "导入"), 108, 150);
    t.items = {heading, list, ok, cancel};
    return t;
}

// Runs the choice dialog; the checked entries, or nothing when cancelled.
bool Choose(CWnd* parent, bool exporting, const std::vector<std::string>& names, const std::string& heading,
            std::vector<bool>& checked) {
    CFileChoiceDlg dlg(names, heading);
    if (!dlg.InitModalIndirect(ChoiceTemplate(exporting), parent)) return false;
    if (dlg.DoModal() != IDOK) return false;
    checked = dlg.m_checked;
    return true;
}

// True when a part of `target` below `root` (as the case-insensitive lookup
// of the saves finds it) is a symbolic link; `error` then names it.
bool LinkBelow(const std::string& root, const std::string& target, std::string& error) {
    const std::string resolved = win32::ResolvePath(target);
    std::string base = win32::ResolvePath(root);
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    // The slash is part of the comparison so that a sibling with the same beginning does not pass:
    // with base /s/a, the path /s/ab/x is refused. A path outside the root also returns true,
    // since callers treat true as "do not write".
    if (resolved.compare(0, base.size() + 1, base + "/") != 0) {
        error = dizi::EditionText("不在設定資料夾內", "不在设置文件夹内");
        return true;
    }
    size_t pos = base.size() + 1;
    // Tests one longer prefix on each pass: for base /s and target /s/a/b.ini, first /s/a and then
    // /s/a/b.ini. The root itself is not tested, so a settings folder that is a link still works.
    while (pos <= resolved.size()) {
        size_t end = resolved.find('/', pos);
        if (end == std::string::npos) end = resolved.size();
        const std::string part = resolved.substr(0, end);
        struct stat st;
        // lstat describes the link itself, where stat would follow it and never report one.
        if (::lstat(part.c_str(), &st) != 0) return false;  // not made yet: nothing below it either
        if (S_ISLNK(st.st_mode)) {
            error = part.substr(base.size() + 1) + dizi::EditionText(" 是符號連結，不經由它寫入", " 是符号链接，不经由它写入");
            return true;
        }
        pos = end + 1;
    }
    return false;
}

const char* Filter() { return dizi::EditionText("設定檔 (*.qsf)|*.qsf||", "设置文件 (*.qsf)|*.qsf||"); }

}  // namespace

void SetSettingsFolder(LPCSTR folder) { g_settingsFolder = folder ? folder : ""; }
CString GetSettingsFolder() { return CString(g_settingsFolder.c_str()); }

namespace dizi {

// Accepts only names that stay below the folder they are joined to. Both slash kinds separate
// parts, so "a\..\b" is refused just as "a/../b" is, and a colon or control character anywhere
// also refuses the name.
bool IsSafeRelativeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find(':') != std::string::npos) return false;
    size_t start = 0;
    // The test is <= so that a trailing separator is seen: "a/" gives the part "a", then an empty
    // part at position 2, and is refused.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// Returns sorted names relative to the folder, with forward slashes, as the bundle stores them. A
// folder that cannot be opened gives an empty list, and a step that fails midway ends the walk
// with the names found so far.
std::vector<std::string> ListSettingsFiles(const std::string& folder) {
    std::vector<std::string> names;
    const fs::path root(Native(folder));
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string leaf = it->path().filename().string();
        if (!leaf.empty() && leaf[0] == '.') {
            // Skipping a dot folder's own entry is not enough; without this call the walk would
            // still go into it.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (it->is_directory(ec)) {
            // Entries directly in the folder have depth 0, so a directory at depth 3 is not
            // entered: a/b/c/x is listed and a/b/c/d/x is not.
            if (it.depth() + 1 >= kMaxDepth) it.disable_recursion_pending();
            continue;
        }
        // file_size answers the largest possible value on error, so a file whose size cannot be
        // read is skipped as well.
        if (!it->is_regular_file(ec) || it->file_size(ec) > kMaxFileSize) continue;
        names.push_back(fs::relative(it->path(), root, ec).generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool WriteSettingsBundle(const std::string& path, const std::string& folder, const std::vector<std::string>& names,
                         std::string* error) {
    // Every file is read before anything is written, so a file that cannot
    // be read leaves no bundle behind.
    const std::string root = Native(folder);
    std::vector<std::string> contents(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        std::string why;
        // A refused name never reaches the read, so `why` stays empty and the error is the bare
        // name; a failed read adds its reason after a colon.
        if (!IsSafeRelativeName(names[i]) || !win32::ReadWholeFile(root + "/" + names[i], contents[i], &why)) {
            if (error) *error = names[i] + (why.empty() ? "" : ": " + why);
            return false;
        }
    }
    // Written beside the target and put in place only when complete.
    const std::string target = Native(path);
    const std::string partial = target + ".part";
    std::error_code ec;
    fs::remove(partial, ec);
    ISSStorage* bundle = nullptr;
    if (!ssFileOpen(partial.c_str(), kStorage, 0, SS_MODE_WRITE, &bundle) || !bundle) {
        if (error) *error = ssGetLastError();
        return false;
    }
    // The count goes in as four raw bytes, which ReadSettingsBundle copies back the same way. Each
    // file then takes two streams, its name and its contents, under the same index.
    const uint32_t count = static_cast<uint32_t>(names.size());
    bool ok = bundle->WriteStream("FileHeadFileCount", &count, sizeof(count));
    for (size_t i = 0; ok && i < names.size(); ++i)
        ok = bundle->WriteStream(Stream("FileName", i).c_str(), names[i].data(), static_cast<DWORD>(names[i].size())) &&
             bundle->WriteStream(Stream("FileText", i).c_str(), contents[i].data(), static_cast<DWORD>(contents[i].size()));
    std::string why = ok ? "" : ssGetLastError();
    // Release stands on the left so that it runs even after a failed write; the other way round,
    // && would skip it and leave the bundle open. Its own failure also counts as a failed export.
    ok = bundle->Release() && ok;
    if (ok) {
        // Until this rename the target is untouched, so a failed export leaves an earlier bundle
        // of that name as it was.
        fs::rename(partial, target, ec);
        if (ec) {
            ok = false;
            why = ec.message();
        }
    } else if (why.empty()) {
        why = ssGetLastError();
    }
    if (!ok) {
        fs::remove(partial, ec);
        if (error) *error = why;
    }
    return ok;
}

// Gives either the whole bundle or nothing: one bad entry empties `files`. The names are returned
// as stored, so a caller must pass them through IsSafeRelativeName before using them as paths.
bool ReadSettingsBundle(const std::string& path, std::vector<SettingsFile>& files, std::string* error) {
    files.clear();
    ISSStorage* bundle = nullptr;
    if (!ssFileOpen(path.c_str(), kStorage, 0, SS_MODE_READ, &bundle) || !bundle) {
        if (error) *error = ssGetLastError();
        return false;
    }
    std::string tooLarge;  // the entry refused for its size
    auto read = [&](const std::string& name, std::string& out) {
        DWORD size = 0;
        if (!bundle->GetStreamSize(name.c_str(), &size)) return false;
        // An entry is held whole in memory and written whole: none larger
        // than the export takes.
        if (size > kMaxFileSize) {
            tooLarge = name;
            return false;
        }
        out.assign(size, '\0');
        DWORD got = 0;
        // An empty stream is a valid empty file and needs no read; otherwise a short read counts
        // as damage.
        return size == 0 || (bundle->ReadStream(name.c_str(), out.data(), size, &got) && got == size);
    };
    std::string head;
    bool ok = read("FileHeadFileCount", head) && head.size() == sizeof(uint32_t);
    uint32_t count = 0;
    if (ok) std::memcpy(&count, head.data(), sizeof(count));
    // The stored count is not trusted for reserving memory. If it says 3 and only two pairs exist,
    // the third name cannot be read and the bundle is refused.
    for (uint32_t i = 0; ok && i < count; ++i) {
        SettingsFile f;
        ok = read(Stream("FileName", i), f.first);
        if (ok && !read(Stream("FileText", i), f.second)) {
            ok = false;
            // `read` recorded the stream's name, which means nothing to the user, so the file's
            // own name replaces it in the message.
            if (!tooLarge.empty()) tooLarge = f.first;
        }
        if (ok) files.push_back(std::move(f));
    }
    bundle->Release();
    if (!ok) {
        files.clear();
        if (error)
            *error = tooLarge.empty() ? dizi::EditionText("不是設定檔，或檔案已損壞。", "不是设置文件，或文件已损坏。")
                                      : tooLarge + dizi::EditionText("：檔案大於 64 MB，不予匯入。", "：文件大于 64 MB，不予导入。");
    }
    return ok;
}

}  // namespace dizi

// A null or empty `folder` falls back to g_settingsFolder. TRUE means that the bundle was written;
// cancelling either dialog returns FALSE without a message.
BOOL ShowExportFiles(LPCSTR folder, LPCSTR defaultFileName, CWnd* parent) {
    const std::string from = folder && *folder ? folder : g_settingsFolder;
    std::vector<std::string> names = from.empty() ? std::vector<std::string>{} : dizi::ListSettingsFiles(from);
    if (names.empty()) {
        Report(parent, dizi::EditionText("沒有可匯出的設定檔。", "没有可导出的设置文件。"), MB_ICONEXCLAMATION);
        return FALSE;
    }
    std::vector<bool> checked;
    if (!Choose(parent, true, names, from, checked)) return FALSE;
    std::vector<std::string> chosen;
    for (size_t i = 0; i < names.size(); ++i)
        if (checked[i]) chosen.push_back(names[i]);
    CFileDialog save(FALSE, "qsf", defaultFileName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, Filter(), parent);
    if (save.DoModal() != IDOK) return FALSE;
    std::string error;
    if (!dizi::WriteSettingsBundle(save.GetPathName().GetString(), from, chosen, &error)) {
        Report(parent, std::string(dizi::EditionText("匯出設定失敗：", "导出设置失败：")) + error, MB_ICONSTOP);
        return FALSE;
    }
    Report(parent, dizi::EditionText("設定已匯出。", "设置已导出。"), MB_ICONINFORMATION);
    return TRUE;
}

BOOL ShowImportDlg(CWnd* parent) {
    // Cleared before the first dialog, so cancelling also drops a selection left from an earlier
    // import.
    g_pending.files.clear();
    CFileDialog open(TRUE, "qsf", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, Filter(), parent);
    if (open.DoModal() != IDOK) return FALSE;
    const std::string path = open.GetPathName().GetString();
    std::vector<dizi::SettingsFile> files;
    std::string error;
    if (!dizi::ReadSettingsBundle(path, files, &error)) {
        Report(parent, std::string(dizi::EditionText("無法讀取設定檔：", "无法读取设置文件：")) + error, MB_ICONSTOP);
        return FALSE;
    }
    std::vector<std::string> names;
    for (const auto& f : files) names.push_back(f.first);
    if (names.empty()) {
        Report(parent, dizi::EditionText("這個設定檔沒有任何檔案。", "这个设置文件没有任何文件。"), MB_ICONEXCLAMATION);
        return FALSE;
    }
    std::vector<bool> checked;
    if (!Choose(parent, false, names, path, checked)) return FALSE;
    for (size_t i = 0; i < files.size(); ++i)
        if (checked[i]) g_pending.files.push_back(std::move(files[i]));
    return g_pending.files.empty() ? FALSE : TRUE;
}

BOOL ShowImportFiles(CWnd* parent) {
    if (g_pending.files.empty()) return FALSE;
    if (g_settingsFolder.empty()) {
        Report(parent, dizi::EditionText("尚未登入，沒有設定資料夾。", "尚未登录，没有设置文件夹。"), MB_ICONEXCLAMATION);
        return FALSE;
    }
    const std::string root = Native(g_settingsFolder);
    std::string failed;
    // A file that fails is noted and the loop goes on, so one bad entry does not hold back the
    // others.
    for (const auto& [name, bytes] : g_pending.files) {
        std::string error;
        if (!dizi::IsSafeRelativeName(name)) {
            failed += name + "\n";
            continue;
        }
        const fs::path target = fs::path(root) / fs::path(name);
        // A symbolic link below the folder would carry the file elsewhere:
        // checked before the folders are made and again before the save.
        bool ok = !LinkBelow(root, target.string(), error) && win32::CreateFolders(target.parent_path().string(), &error) &&
                  !LinkBelow(root, target.string(), error) && win32::AtomicSave(target.string(), bytes, &error);
        if (!ok)
            failed += name + (error.empty() ? "" : " (" + error + ")") + "\n";
    }
    // After a failure g_pending keeps its files, and another call writes all of them again,
    // including those that succeeded. Only a full success empties it.
    if (!failed.empty()) {
        Report(parent, std::string(dizi::EditionText("下列檔案無法匯入：\n", "下列文件无法导入：\n")) + failed, MB_ICONSTOP);
        return FALSE;
    }
    g_pending.files.clear();
    return TRUE;
}

// File dialogs on Qt's own (non-native) QFileDialog, answered by the test
// responder when one is installed.
#include "core/wndcore.h"
#include "win32/afxdlgs.h"
#include "win32/app.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

#include <cstring>
#include <mutex>

namespace {

// Carries an OPENFILENAME request to an answer and back. The two API functions and
// CFileDialog::DoModal go through RunFileDialog, which turns the structure into an event, tries
// the installed responder, and otherwise shows a dialog on the user-interface thread or cancels
// with a log line. StoreResult then writes the chosen paths into the caller's buffers, and a
// result that does not fit counts as failure. CFileDialog owns the file and filter buffers its
// structure points to and keeps the chosen paths for its getters. This mutex guards the shared
// responder.
std::mutex g_lock;

// The object is created on first use and never destroyed, so it stays usable while statics are
// torn down at exit. Callers hold g_lock while they use the reference.
win32ui::FileDialogResponder& Responder() {
    static auto* r = new win32ui::FileDialogResponder;
    return *r;
}

// "text\0pattern\0...\0" -> (text, patterns)
std::vector<std::pair<std::string, std::string>> SplitFilter(LPCSTR filter) {
    std::vector<std::pair<std::string, std::string>> out;
    if (!filter) return out;
    const char* p = filter;
    // An empty text ends the list. "Text\0*.txt\0All\0*.*\0\0" gives ("Text", "*.txt") and ("All",
    // "*.*").
    while (*p) {
        std::string text = p;
        p += text.size() + 1;
        // A last text without a pattern matches everything; stopping here also keeps p from
        // stepping past the final 0.
        if (!*p) {
            out.emplace_back(text, "*");
            break;
        }
        std::string pat = p;
        p += pat.size() + 1;
        out.emplace_back(text, pat);
    }
    return out;
}

std::string BaseName(const std::string& path) {
    size_t s = path.find_last_of("/\\");
    return s == std::string::npos ? path : path.substr(s + 1);
}

// Finds the Qt widget behind the owner's top-level window. The tree lock covers both the lookup
// and the read of the record; null means the dialog gets no parent.
QWidget* OwnerPeer(HWND owner) {
    if (!owner) return nullptr;
    HWND top = GetAncestor(owner, GA_ROOT);
    std::lock_guard lk(win32ui::TreeLock());
    win32ui::WindowRec* r = win32ui::Lookup(top);
    return r ? r->peer.data() : nullptr;
}

// What CFileDialog adds to the structure: a folder browser, or radio
// choices in place of the file-type row.
struct DialogExtras {
    bool folders = false;
    std::string choiceLabel;
    std::vector<std::string> choices;
    std::string choiceFont;
    // Index into choices, from 0; -1 means no radio button is checked. It goes in as the
    // preselection and comes out as the answer.
    int chosen = -1;
};

// Puts radio buttons in place of the file-type list of Qt's dialog.
std::vector<QRadioButton*> AddChoices(QFileDialog& dlg, const DialogExtras& extras) {
    // The radio buttons belong to the dialog through their parent box, so the returned pointers
    // are valid only while dlg lives. An empty result means no choices were shown, and the caller
    // then leaves the chosen index alone.
    std::vector<QRadioButton*> radios;
    auto* grid = qobject_cast<QGridLayout*>(dlg.layout());
    auto* combo = dlg.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (!grid || !combo) return radios;
    int row = 0, column = 0, rows = 1, columns = 1;
    // The hidden combo box keeps its place in the grid, so its cell and span can be reused for the
    // box of radio buttons.
    grid->getItemPosition(grid->indexOf(combo), &row, &column, &rows, &columns);
    combo->hide();
    if (auto* label = dlg.findChild<QLabel*>(QStringLiteral("fileTypeLabel")))
        label->setText(QString::fromUtf8(extras.choiceLabel.c_str()));
    auto* box = new QWidget(&dlg);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(5);
    auto* group = new QButtonGroup(box);
    for (size_t i = 0; i < extras.choices.size(); ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(extras.choices[i].c_str()), box);
        if (!extras.choiceFont.empty()) {
            QFont font(QString::fromUtf8(extras.choiceFont.c_str()));
            font.setPointSize(9);
            radio->setFont(font);
        }
        radio->setChecked(static_cast<int>(i) == extras.chosen);
        group->addButton(radio, static_cast<int>(i));
        line->addWidget(radio);
        radios.push_back(radio);
    }
    line->addStretch(1);
    grid->addWidget(box, row, column, rows, columns);
    return radios;
}

// Runs the dialog; fills `files` and the chosen filter index (1-based).
int RunFileDialog(bool open, OPENFILENAME* ofn, std::vector<std::string>& files, DialogExtras* extras = nullptr) {
    const bool folders = extras && extras->folders;
    // The event holds its own copies of the strings, with null pointers turned into empty ones, so
    // the responder and the dialog code below need no null checks.
    win32ui::FileDialogEvent ev;
    ev.open = open;
    ev.title = ofn->lpstrTitle ? ofn->lpstrTitle : "";
    ev.initialDir = ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "";
    ev.fileName = ofn->lpstrFile ? ofn->lpstrFile : "";
    ev.defaultExt = ofn->lpstrDefExt ? ofn->lpstrDefExt : "";
    ev.filters = SplitFilter(ofn->lpstrFilter);
    ev.flags = ofn->Flags;
    ev.folders = folders;
    if (extras) {
        ev.choiceLabel = extras->choiceLabel;
        ev.choices = extras->choices;
        ev.choiceFont = extras->choiceFont;
        ev.chosen = extras->chosen;
    }
    win32ui::FileDialogResponder responder;
    {
        // The responder is copied and the lock released before it is called. The mutex is not
        // recursive, so a responder that installs another one would otherwise block on itself.
        std::lock_guard lk(g_lock);
        responder = Responder();
    }
    // Asked for on a worker thread, the dialog is shown by the user-interface
    // thread while the worker waits for the answer.
    if (!win32ui::IsUiThread() && (responder || !win32ui::NobodyToAnswer())) {
        // The lambda captures by reference, which works because this thread waits until it has
        // run. The nested call builds its own event and reads the responder again. If the
        // hand-over fails, control falls through: a responder is then called on this thread, and
        // without one the request is cancelled.
        int r = IDCANCEL;
        if (win32ui::RunOnUiThreadAndWait([&] { r = RunFileDialog(open, ofn, files, extras); })) return r;
    }
    if (responder) {
        int r = responder(ev);
        // IDOK without a file counts as a cancel, so callers can rely on at least one path after
        // IDOK.
        if (r != IDOK || ev.files.empty()) return IDCANCEL;
        files = ev.files;
        // An index outside the list is ignored and the preselection stays: with three choices only
        // 0 to 2 are taken.
        if (extras && ev.chosen >= 0 && ev.chosen < static_cast<int>(extras->choices.size())) extras->chosen = ev.chosen;
        return IDOK;
    }
    if (win32ui::NobodyToAnswer() || !win32ui::IsUiThread()) {
        win32ui::LogModal(std::string(folders ? "folder" : open ? "open" : "save") + " file dialog \"" + ev.title + "\": nobody answered; cancelled");
        return IDCANCEL;
    }
    QFileDialog dlg(OwnerPeer(ofn->hwndOwner), QString::fromUtf8(ev.title.c_str()));
    // AddChoices searches this dialog's layout and child widgets, which exist only in Qt's own
    // dialog, so this has to be set before it runs.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (open)
        dlg.setFileMode((ofn->Flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                                                            : (ofn->Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    else
        dlg.setFileMode(QFileDialog::AnyFile);
    // Qt asks before overwriting unless told not to, whereas the Win32 flag asks for the prompt,
    // hence the negation.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !(ofn->Flags & OFN_OVERWRITEPROMPT));
    if (folders) {
        // Replaces the file mode set above. ShowDirsOnly takes effect only in Directory mode.
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly, true);
    }
    if (!ev.initialDir.empty()) dlg.setDirectory(QString::fromUtf8(ev.initialDir.c_str()));
    // A default extension may be given as a pattern ("*.xml") or with its
    // dot: a name typed without an extension takes just "xml".
    if (!ev.defaultExt.empty()) {
        std::string suffix = ev.defaultExt;
        // "*.xml" and ".xml" both become "xml". "*.*" has nothing else in it, so it becomes empty
        // and sets no suffix.
        suffix.erase(0, suffix.find_first_not_of("*."));
        if (!suffix.empty() && suffix.find_first_of("*?") == std::string::npos)
            dlg.setDefaultSuffix(QString::fromUtf8(suffix.c_str()));
    }
    QStringList filters;
    for (auto& [text, pat] : ev.filters) {
        QString p = QString::fromUtf8(pat.c_str());
        // Win32 separates patterns with semicolons, Qt with spaces. A pattern list already in the
        // text is cut off before the converted one is added: "Source (*.cpp;*.h)" with "*.cpp;*.h"
        // becomes "Source (*.cpp *.h)".
        p.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString t = QString::fromUtf8(text.c_str());
        filters << (t.contains(QLatin1Char('(')) ? t.section(QLatin1Char('('), 0, 0).trimmed() : t) + QStringLiteral(" (") + p + QStringLiteral(")");
    }
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // nFilterIndex counts from 1, so 0 becomes -1 and leaves Qt's own selection, as does an
        // index past the end.
        int idx = static_cast<int>(ofn->nFilterIndex) - 1;
        if (idx >= 0 && idx < filters.size()) dlg.selectNameFilter(filters[idx]);
    }
    // Comes after setDirectory, because a name with an absolute path moves the dialog to that
    // path's folder.
    if (!ev.fileName.empty()) dlg.selectFile(QString::fromUtf8(ev.fileName.c_str()));
    std::vector<QRadioButton*> radios;
    if (extras && !extras->choices.empty()) radios = AddChoices(dlg, *extras);
    if (dlg.exec() != QDialog::Accepted) return IDCANCEL;
    // With nothing checked, chosen keeps the value it came in with.
    for (size_t i = 0; i < radios.size(); ++i)
        if (radios[i]->isChecked()) extras->chosen = static_cast<int>(i);
    for (const QString& f : dlg.selectedFiles()) files.push_back(f.toStdString());
    // The selection is found again by its text, so of two identical filters the first is reported.
    // Without filters the index stays as it was.
    int sel = static_cast<int>(filters.indexOf(dlg.selectedNameFilter()));
    if (sel >= 0) ofn->nFilterIndex = static_cast<DWORD>(sel + 1);
    return files.empty() ? IDCANCEL : IDOK;
}

// Writes the result into the structure: one path, or (multi-select) the
// folder followed by the names, each ended by a 0 byte, then another 0.
BOOL StoreResult(OPENFILENAME* ofn, const std::vector<std::string>& files) {
    // Expects at least one path, and several paths must share a folder, since only the first one's
    // folder is written.
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) return FALSE;
    std::string out;
    if (files.size() == 1) {
        out = files[0];
        out.push_back('\0');
    } else {
        // "/d/a.txt" and "/d/b.txt" become "/d\0a.txt\0b.txt\0\0", 16 bytes. A single path takes
        // its length plus two.
        std::string dir = files[0].substr(0, files[0].find_last_of("/\\"));
        out = dir;
        out.push_back('\0');
        for (const std::string& f : files) {
            out += BaseName(f);
            out.push_back('\0');
        }
    }
    out.push_back('\0');
    // The size includes the closing 0 bytes. On failure neither the buffer nor the offsets have
    // been touched.
    if (out.size() > ofn->nMaxFile) return FALSE;
    std::memcpy(ofn->lpstrFile, out.data(), out.size());
    const std::string& first = files[0];
    size_t slash = first.find_last_of("/\\");
    // Both offsets are measured in the first path yet also fit the multi-select buffer, because
    // there a 0 byte stands where the slash was. For "/d/a.txt" the name starts at 3 and the
    // extension at 5 in either layout.
    ofn->nFileOffset = static_cast<WORD>(files.size() == 1 ? (slash == std::string::npos ? 0 : slash + 1) : first.substr(0, slash).size() + 1);
    size_t dot = first.find_last_of('.');
    // A dot counts only after the last slash, so a dot in a folder name is no extension. Without
    // an extension the offset is the path's length, which is where its 0 byte stands.
    ofn->nFileExtension = static_cast<WORD>(dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot + 1 : first.size());
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        std::string t = BaseName(first);
        // The title is cut to fit with its 0 byte: "a.txt" in a 4-byte buffer becomes "a.t".
        size_t n = std::min<size_t>(t.size(), ofn->nMaxFileTitle - 1);
        std::memcpy(ofn->lpstrFileTitle, t.data(), n);
        ofn->lpstrFileTitle[n] = 0;
    }
    return TRUE;
}

} // namespace

// FALSE covers a cancel as well as a result too long for lpstrFile; in both cases that buffer
// keeps its old content.
BOOL GetOpenFileName(LPOPENFILENAME ofn) {
    if (!ofn) return FALSE;
    std::vector<std::string> files;
    if (RunFileDialog(true, ofn, files) != IDOK) return FALSE;
    return StoreResult(ofn, files);
}

BOOL GetSaveFileName(LPOPENFILENAME ofn) {
    if (!ofn) return FALSE;
    std::vector<std::string> files;
    if (RunFileDialog(false, ofn, files) != IDOK) return FALSE;
    return StoreResult(ofn, files);
}

namespace win32ui {

// Returns the previous responder so a caller can put it back later. An empty responder restores
// the normal dialogs.
FileDialogResponder SetFileDialogResponder(FileDialogResponder responder) {
    std::lock_guard lk(g_lock);
    FileDialogResponder old = std::move(Responder());
    Responder() = std::move(responder);
    return old;
}

} // namespace win32ui

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags, LPCSTR lpszFilter,
                         CWnd* pParentWnd, DWORD, BOOL)
    : m_bOpenFileDialog(bOpenFileDialog) {
    m_pParentWnd = pParentWnd;
    // Turns the "Text|*.txt||" form into the 0-separated list that SplitFilter reads. The added 0,
    // followed by the terminator of c_str(), ends the list even when the closing bars are left
    // out.
    if (lpszFilter) {
        m_filter = lpszFilter;
        for (char& c : m_filter)
            if (c == '|') c = '\0';
        m_filter.push_back('\0');
    }
    m_fileBuffer.assign(64 * 1024, 0);
    // The buffer is filled with zeros and the copy stops one byte short, so even an overlong name
    // stays terminated.
    if (lpszFileName) std::strncpy(m_fileBuffer.data(), lpszFileName, m_fileBuffer.size() - 1);
    m_ofn.lStructSize = sizeof(m_ofn);
    // The structure points into m_filter and m_fileBuffer, so neither may be reallocated while it
    // is in use.
    m_ofn.lpstrFilter = m_filter.empty() ? nullptr : m_filter.c_str();
    m_ofn.nFilterIndex = 1;
    m_ofn.lpstrFile = m_fileBuffer.data();
    m_ofn.nMaxFile = static_cast<DWORD>(m_fileBuffer.size());
    // Only the pointer is kept: the caller's string must live until DoModal has read it.
    m_ofn.lpstrDefExt = lpszDefExt;
    m_ofn.Flags = dwFlags | OFN_EXPLORER | OFN_ENABLESIZING;
}

CFileDialog::~CFileDialog() = default;

INT_PTR CFileDialog::DoModal() {
    CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    m_ofn.hwndOwner = parent ? parent->GetSafeHwnd() : nullptr;
    // RunFileDialog appends the dialog's paths, so those of an earlier run must go first.
    m_chosen.clear();
    HWND owner = m_ofn.hwndOwner ? GetAncestor(m_ofn.hwndOwner, GA_ROOT) : nullptr;
    // An owner that was already disabled is left alone, so closing this dialog does not enable a
    // window that something else had disabled.
    bool reenable = owner && ::IsWindowEnabled(owner);
    if (reenable) ::EnableWindow(owner, FALSE);
    DialogExtras extras;
    extras.folders = m_bPickFolders != FALSE;
    extras.choiceLabel = m_choiceLabel;
    extras.choices = m_choices;
    extras.choiceFont = m_choiceFont;
    extras.chosen = m_nChoice;
    int r = RunFileDialog(m_bOpenFileDialog != FALSE, &m_ofn, m_chosen, &extras);
    if (r == IDOK) m_nChoice = extras.chosen;
    // The owner may have been destroyed while the dialog was open, hence the check.
    if (reenable && ::IsWindow(owner)) ::EnableWindow(owner, TRUE);
    // A selection too long for the buffer is reported as a cancel, and the paths are dropped so
    // the getters do not return them.
    if (r == IDOK && !StoreResult(&m_ofn, m_chosen)) r = IDCANCEL;
    if (r != IDOK) m_chosen.clear();
    return r;
}

CString CFileDialog::GetPathName() const {
    // After a multi-select the buffer starts with just the folder, so the full path comes from
    // m_chosen. Without a result the buffer is used, which before the first run holds the name
    // given to the constructor.
    if (!m_chosen.empty()) return CString(m_chosen[0]);
    return CString(m_ofn.lpstrFile ? m_ofn.lpstrFile : "");
}

CString CFileDialog::GetFileName() const { return CString(BaseName(GetPathName().GetString())); }

CString CFileDialog::GetFileExt() const {
    std::string n = BaseName(GetPathName().GetString());
    // Searching the bare name keeps dots in folder names out of it. "/d/a.tar.gz" gives "gz" here
    // and "a.tar" from GetFileTitle.
    size_t dot = n.find_last_of('.');
    return dot == std::string::npos ? CString() : CString(n.substr(dot + 1));
}

CString CFileDialog::GetFileTitle() const {
    std::string n = BaseName(GetPathName().GetString());
    size_t dot = n.find_last_of('.');
    return CString(dot == std::string::npos ? n : n.substr(0, dot));
}

CString CFileDialog::GetFolderPath() const {
    std::string p = GetPathName().GetString();
    size_t s = p.find_last_of("/\\");
    return CString(s == std::string::npos ? std::string() : p.substr(0, s));
}

// Call before DoModal, which copies these values for the dialog. The index counts from 0, and
// after IDOK m_nChoice holds the user's pick. An empty list leaves the file-type row in place.
void CFileDialog::SetChoices(const CString& label, const std::vector<CString>& texts, int chosen, const CString& fontFace) {
    m_choiceLabel = label.GetString();
    m_choices.clear();
    for (const CString& t : texts) m_choices.emplace_back(t.GetString());
    m_choiceFont = fontFace.GetString();
    m_nChoice = chosen;
}

IMPLEMENT_DYNAMIC(CFolderPickerDialog, CFileDialog)

CFolderPickerDialog::CFolderPickerDialog(LPCSTR lpszFolder, DWORD dwFlags, CWnd* pParentWnd)
    : CFileDialog(TRUE, nullptr, nullptr, dwFlags | OFN_PATHMUSTEXIST, nullptr, pParentWnd),
      m_startFolder(lpszFolder ? lpszFolder : "") {
    m_bPickFolders = TRUE;
    // The structure keeps only a pointer, so the folder is held in a member that lives as long as
    // the dialog object.
    if (!m_startFolder.empty()) m_ofn.lpstrInitialDir = m_startFolder.c_str();
}

POSITION CFileDialog::GetStartPosition() const {
    // A position is the index plus 1, since index 0 itself would look like the null that marks the
    // end.
    return m_chosen.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<intptr_t>(1));
}

CString CFileDialog::GetNextPathName(POSITION& pos) const {
    // A null position wraps to a huge index here, and the test below catches it. With two files
    // the position runs 1, 2, null.
    auto i = static_cast<size_t>(reinterpret_cast<intptr_t>(pos)) - 1;
    if (!pos || i >= m_chosen.size()) {
        pos = nullptr;
        return CString();
    }
    CString r(m_chosen[i]);
    pos = i + 1 < m_chosen.size() ? reinterpret_cast<POSITION>(static_cast<intptr_t>(i + 2)) : nullptr;
    return r;
}

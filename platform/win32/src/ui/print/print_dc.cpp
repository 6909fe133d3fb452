// Printer and preview DCs: a GDI painter DC over a QPainter that is moved
// from device to device as the document goes on. Before StartDoc (and between
// pages of a preview) the painter draws into a 1x1 scratch image, so that the
// DC answers its device caps and measures text while nothing reaches paper;
// between StartPage and EndPage it draws on the PDF writer (the "PDF" printer
// or a document sent to a file), on a QPrinter for the system's printers
// (CUPS; Qt Print Support's module, print_support.h), or on the page's image
// for a preview.
#include "print/print_jobs.h"
#include "print/print_support.h"

#include "gdi/dc_backend.h"
#include "win32/files.h"
#include "win32/gdi_defs.h"
#include "win32/encoding.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace win32::print {

namespace detail {

// Turns a DEVMODE into the page's size in millimetres and pixels. A null dm gives A4, and a member
// counts only when its dmFields bit is set, so a stale value without its bit is ignored. MakeDC,
// the PDF and printer layouts and the preview images all take their dimensions from this one
// result.
PageSpec SpecFrom(const DEVMODE* dm) {
    PageSpec s;
    double w = 210, h = 297;
    if (dm) {
        bool sized = false;
        if ((dm->dmFields & DM_PAPERSIZE) && dm->dmPaperSize > 0) {
            sized = true;
            switch (dm->dmPaperSize) {
            case DMPAPER_LETTER: w = 215.9; h = 279.4; break;
            case DMPAPER_LEGAL: w = 215.9; h = 355.6; break;
            case DMPAPER_A3: w = 297; h = 420; break;
            case DMPAPER_A4: w = 210; h = 297; break;
            case DMPAPER_A5: w = 148; h = 210; break;
            case DMPAPER_B4: w = 257; h = 364; break;
            case DMPAPER_B5: w = 182; h = 257; break;
            // An unknown paper code clears sized again, so the explicit width and length below get
            // their chance. With a known code they are ignored.
            default: sized = false; break;
            }
        }
        if (!sized && (dm->dmFields & DM_PAPERWIDTH) && (dm->dmFields & DM_PAPERLENGTH) && dm->dmPaperWidth > 0 &&
            dm->dmPaperLength > 0) {
            // DEVMODE gives custom sizes in tenths of a millimetre: a dmPaperWidth of 2100 is 210
            // mm.
            w = dm->dmPaperWidth / 10.0;
            h = dm->dmPaperLength / 10.0;
        }
        if ((dm->dmFields & DM_ORIENTATION) && dm->dmOrientation == DMORIENT_LANDSCAPE)
            s.orientation = DMORIENT_LANDSCAPE;
        if (dm->dmFields & DM_PRINTQUALITY) {
            // A positive value is a resolution in dpi and is held to 72..2400, so 50 becomes 72
            // and 4800 becomes 2400. The DMRES_ constants are negative and name a grade instead.
            // Zero or another negative value leaves the default of PageSpec.
            int q = dm->dmPrintQuality;
            if (q > 0)
                s.dpi = std::clamp(q, 72, 2400);
            else if (q == DMRES_HIGH)
                s.dpi = 600;
            else if (q == DMRES_MEDIUM)
                s.dpi = 300;
            else if (q == DMRES_LOW)
                s.dpi = 150;
            else if (q == DMRES_DRAFT)
                s.dpi = 75;
        }
    }
    // Landscape swaps the sides here, once, for named and custom sizes alike. The later page
    // layouts therefore ask Qt for Portrait: asking for Landscape as well would turn the page a
    // second time.
    if (s.orientation == DMORIENT_LANDSCAPE)
        std::swap(w, h);
    s.widthMm = w;
    s.heightMm = h;
    // Millimetres go to pixels through 25.4 mm to the inch, rounded to nearest. A4 at 600 dpi
    // gives 210 / 25.4 * 600 = 4960.6, so 4961 wide, and 297 / 25.4 * 600 = 7015.7, so 7016 high.
    s.widthPx = static_cast<int>(std::lround(w / 25.4 * s.dpi));
    s.heightPx = static_cast<int>(std::lround(h / 25.4 * s.dpi));
    return s;
}

bool IsPdfPrinter(LPCSTR device) {
    if (!device)
        return false;
    // Letters are raised by hand for ASCII alone, so "pdf" and "Pdf" match whatever the locale is.
    std::string d(device);
    for (char& c : d)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return d == "PDF";
}

// Answers false when there is no QGuiApplication, before the print module is asked for: a process
// with no application object, or with a plain QCoreApplication, has just the "PDF" printer.
bool IsSystemPrinter(LPCSTR device) {
    if (!device || !*device || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    print_support::Module* support = PrintSupport();
    return support && support->PrinterNames().contains(QString::fromUtf8(device));
}

bool IsOurPrinter(LPCSTR device) { return IsPdfPrinter(device) || IsSystemPrinter(device); }

// Picks the file a PDF document ends up in. A given output path is used as it is, even if a file
// is there already; a name made from the document's title goes to the Print folder of the home
// folder and steers round existing files.
std::string OutputPathFor(LPCSTR output, LPCSTR docName) {
    // A port name ("FILE:", "LPT1:") is not a file: the document gets its own name.
    if (output && *output && output[std::strlen(output) - 1] != ':')
        return win32::ResolvePath(output);
    std::string name = docName ? docName : "";
    for (char& c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
            c == '>' || c == '|')
            c = '_';
    }
    // Characters that Windows forbids in file names have become underscores by now, so "a/b: c. "
    // is "a_b_ c. " here and "a_b_ c" after this loop. A title with nothing left ends up as
    // "Document".
    while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        name.pop_back();
    while (!name.empty() && name.front() == ' ')
        name.erase(0, 1);
    name.resize(win32::Utf8Boundary(name, 100));
    if (name.empty() || name == "." || name == "..")
        name = "Document";
    std::string dir = win32::HomeFolder() + "/Print";
    win32::CreateFolders(dir);
    std::string path = dir + "/" + name + ".pdf";
    // Takes the first free name: with "Report.pdf" and "Report (2).pdf" present the result is
    // "Report (3).pdf". The bound keeps the search finite.
    for (int i = 2; ::access(path.c_str(), F_OK) == 0 && i < 10000; ++i)
        path = dir + "/" + name + " (" + std::to_string(i) + ").pdf";
    return path;
}

} // namespace detail

namespace {

using detail::PageSpec;

// Printer writes a document to a queue or a file, Info answers questions but is refused by
// DoStartDoc, and Preview keeps its pages as images.
enum class Target { Printer, Info, Preview };

// Everything behind one printer DC. The DC is created on the address of the painter member, so a
// Job lives on the heap, stays where it is and has to outlast its DC. inPage implies inDoc, and
// pdfStarted tells whether the painter has been opened on the current writer or printer.
struct Job {
    HDC hdc = nullptr;
    Target target = Target::Printer;
    PageSpec spec;
    int imageDpi = 0;             // preview
    // Identity except for a preview, where it shrinks the DC's pixels to the image's. A 600 dpi
    // page shown at 96 dpi has the factor 96 / 600 = 0.16. The DC itself keeps reporting the 600
    // dpi size.
    QTransform base;              // device pixels -> painted pixels (preview scaling)
    QImage scratch{1, 1, QImage::Format_RGB32};
    QPainter painter;

    bool inDoc = false;
    bool inPage = false;
    int pagesDone = 0;
    int jobId = 0;
    ABORTPROC abortProc = nullptr;

    std::unique_ptr<QPdfWriter> writer;                // a PDF file
    std::unique_ptr<print_support::Printer> printer;   // a system printer
    // Points into writer or printer and owns nothing, so it is cleared together with them in
    // DropDevice.
    QPagedPaintDevice* pdf = nullptr;                  // the one of them there is
    std::string printerName;                  // empty: the "PDF" printer
    std::string portOutput;                   // file named by the DC's port (a print-to-file choice)
    int copies = 1;
    bool collate = true;
    bool pdfStarted = false;
    std::string outPath;
    // Set while a PDF is being written. A Job destroyed in the middle of a document deletes this
    // file, so the code that finishes or gives up the file must clear the name.
    std::string tempPath;
    std::string docName;

    QImage pageImage;
    std::vector<QImage> pages;

    // The painter has to end before its device goes, since a QPainter must not outlive the device
    // it is active on. The unfinished file is removed last, once the writer has let go of it.
    ~Job() {
        if (painter.isActive())
            painter.end();
        DropDevice();
        if (!tempPath.empty())
            ::unlink(tempPath.c_str());
    }

    // Deletes the PDF writer or the system printer.
    void DropDevice() {
        pdf = nullptr;
        writer.reset();
        printer.reset();
    }

    // Moves the painter to `device`, keeping the DC's view of it.
    bool Rebind(QPaintDevice* device) {
        if (painter.isActive()) {
            painter.restore();
            painter.end();
        }
        if (!painter.begin(device))
            return false;
        // A new begin() resets the painter's state, so the preview scale has to be set again. It
        // is saved right after that, as the state which the next Rebind goes back to.
        painter.setTransform(base);
        painter.save();
        win32::gdi::SetSystemClip(hdc, nullptr);   // the DC applies its clip and mapping again
        return true;
    }
};

std::atomic<int> g_jobIds{0};

// The mutex and the map of jobs are allocated once and never destroyed, so they stay usable while
// static objects are torn down at exit.
std::mutex& Mu() {
    static auto* m = new std::mutex;
    return *m;
}

std::map<HDC, std::unique_ptr<Job>>& Jobs() {
    static auto* j = new std::map<HDC, std::unique_ptr<Job>>;
    return *j;
}

// Drops the jobs whose DC has been deleted. Call with Mu() held.
void Sweep() {
    // Nothing here is told when a DC is deleted. A handle whose GetObjectType is 0 is taken as
    // gone, and its Job, with painter, device and unfinished file, goes with it at the next lookup
    // or creation.
    auto& jobs = Jobs();
    for (auto it = jobs.begin(); it != jobs.end();) {
        if (GetObjectType(it->first) == 0)
            it = jobs.erase(it);
        else
            ++it;
    }
}

// Sweeps and looks up under the lock but hands out a plain pointer that is used after the lock is
// released. It stays good until its DC is deleted and a later sweep removes the Job.
Job* Find(HDC hdc) {
    std::lock_guard<std::mutex> lk(Mu());
    Sweep();
    auto it = Jobs().find(hdc);
    return it == Jobs().end() ? nullptr : it->second.get();
}

// Builds the Job first and registers it last, so a failure on the way destroys it and leaves the
// map untouched. imageDpi matters for a preview alone.
HDC MakeDC(const DEVMODE* dm, Target target, int imageDpi) {
    auto job = std::make_unique<Job>();
    job->target = target;
    job->spec = detail::SpecFrom(dm);
    if (target == Target::Preview) {
        job->imageDpi = std::clamp(imageDpi, 10, 1200);
        double k = static_cast<double>(job->imageDpi) / job->spec.dpi;
        job->base = QTransform::fromScale(k, k);
    }
    job->scratch.fill(Qt::white);
    // The painter must already be active on some device when the DC is created on it; the scratch
    // image serves until a page starts.
    if (!job->painter.begin(&job->scratch)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    job->painter.setTransform(job->base);
    HDC hdc = win32::gdi::CreatePainterDC(&job->painter, QRect(0, 0, job->spec.widthPx, job->spec.heightPx),
                                          job->spec.dpi, win32::gdi::DcKind::Printer);
    if (!hdc) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    job->hdc = hdc;
    win32::gdi::SetDeviceCap(hdc, PHYSICALWIDTH, job->spec.widthPx);
    win32::gdi::SetDeviceCap(hdc, PHYSICALHEIGHT, job->spec.heightPx);
    // The offsets are zero because the pages are laid out without margins: the DC's origin is the
    // corner of the paper, and PHYSICALWIDTH and PHYSICALHEIGHT equal the drawable size.
    win32::gdi::SetDeviceCap(hdc, PHYSICALOFFSETX, 0);
    win32::gdi::SetDeviceCap(hdc, PHYSICALOFFSETY, 0);
    std::lock_guard<std::mutex> lk(Mu());
    Sweep();
    // Assigning through the index also replaces a Job still registered under the same handle
    // value, which can happen when the system reuses the handle of a deleted DC.
    Jobs()[hdc] = std::move(job);
    return hdc;
}

int Error(DWORD err, int code = SP_ERROR) {
    SetLastError(err);
    return code;
}

// Gives up the document but keeps the DC usable, with the painter back on scratch and ready for
// another StartDoc. Pages a preview has already finished stay readable until the next StartDoc
// clears them.
int DoAbort(Job& j) {
    if (!j.inDoc)
        return Error(ERROR_INVALID_PARAMETER);
    if (j.printer)
        j.printer->Abort();   // while the painter is still on it: nothing is sent
    // Must come before DropDevice, because the painter may still be active on the device that is
    // deleted there.
    j.Rebind(&j.scratch);
    j.DropDevice();
    if (!j.tempPath.empty())
        ::unlink(j.tempPath.c_str());
    j.tempPath.clear();
    j.pdfStarted = false;
    j.inDoc = j.inPage = false;
    return 1;
}

int DoEndPage(Job& j) {
    if (!j.inPage)
        return Error(ERROR_INVALID_PARAMETER);
    // On paper nothing else happens here: the painter stays on the device, and the next StartPage
    // asks for the new sheet. Asking at this point would leave a blank page at the end of the
    // document.
    j.inPage = false;
    ++j.pagesDone;
    if (j.target == Target::Preview) {
        // The painter leaves the page image before the image is stored. QImage copies share their
        // pixels, so clearing pageImage afterwards leaves the list as the holder of the finished
        // page.
        j.Rebind(&j.scratch);
        j.pages.push_back(j.pageImage);
        j.pageImage = QImage();
    }
    return 1;
}

// Opens a page in one of three ways: a fresh image for a preview, the first begin on the writer or
// printer, or a new sheet on a device already begun. inPage is set last, so a failed start does
// not count as an open page.
int DoStartPage(Job& j) {
    if (!j.inDoc || j.inPage)
        return Error(ERROR_INVALID_PARAMETER);
    // The abort procedure is asked here, once before each page. When it returns zero the document
    // is dropped at once and the caller gets SP_APPABORT, not SP_ERROR.
    if (j.abortProc && !j.abortProc(j.hdc, 0)) {
        DoAbort(j);
        return Error(ERROR_CANCELLED, SP_APPABORT);
    }
    if (j.target == Target::Preview) {
        // The scale comes from base: an A4 page of 4961 x 7016 at factor 0.16 becomes an image of
        // 794 x 1123. The lower bound of 1 keeps a tiny page from giving an empty image.
        int w = std::max(1, static_cast<int>(std::lround(j.spec.widthPx * j.base.m11())));
        int h = std::max(1, static_cast<int>(std::lround(j.spec.heightPx * j.base.m22())));
        j.pageImage = QImage(w, h, QImage::Format_RGB32);
        if (j.pageImage.isNull())
            return Error(ERROR_NOT_ENOUGH_MEMORY, SP_OUTOFMEMORY);
        j.pageImage.fill(Qt::white);
        if (!j.Rebind(&j.pageImage))
            return Error(ERROR_NOT_ENOUGH_MEMORY, SP_OUTOFMEMORY);
    } else if (!j.pdfStarted) {
        // Beginning a painter on a paged device already opens its first page, so a new page is
        // requested from the second one on. Waiting until now to begin also lets DoEndDoc
        // recognise a document without pages.
        if (!j.Rebind(j.pdf)) {
            DoAbort(j);
            return Error(ERROR_CANTWRITE);
        }
        j.pdfStarted = true;
    } else {
        if (!(j.printer ? j.printer->NewPage() : j.writer->newPage()))
            return Error(ERROR_CANTWRITE);
        win32::gdi::SetSystemClip(j.hdc, nullptr);
    }
    j.inPage = true;
    return 1;
}

int DoStartDoc(Job& j, const DOCINFO* di) {
    if (j.target == Target::Info || j.inDoc)
        return Error(ERROR_INVALID_PARAMETER);
    j.docName = di && di->lpszDocName ? di->lpszDocName : "";
    j.pagesDone = 0;
    j.pages.clear();
    // The output named in DOCINFO wins over the file kept from the DC's port. A name that ends in
    // a colon is a port, so toFile stays false for it.
    LPCSTR output = di && di->lpszOutput && *di->lpszOutput ? di->lpszOutput : nullptr;
    if (!output && !j.portOutput.empty())
        output = j.portOutput.c_str();
    const bool toFile = output && output[std::strlen(output) - 1] != ':';
    // A system printer whose output is a file skips this branch and is written by the PDF writer
    // below, just like the "PDF" printer.
    if (j.target == Target::Printer && !j.printerName.empty() && !toFile) {
        // A system printer: the pages go to its queue when the document ends.
        print_support::Module* support = detail::PrintSupport();
        if (!support)
            return Error(ERROR_INVALID_PRINTER_NAME);
        // Set up in a local pointer and moved into the Job once its name has proved valid, so that
        // a refusal leaves the Job as it was.
        std::unique_ptr<print_support::Printer> printer(support->NewPrinter());
        printer->SetPrinterName(QString::fromUtf8(j.printerName.c_str()));
        if (!printer->IsValid())
            return Error(ERROR_INVALID_PRINTER_NAME);
        printer->SetOutput(print_support::kNativeOutput);
        printer->SetResolution(j.spec.dpi);
        printer->SetFullPage(true);
        printer->SetDocName(QString::fromStdString(j.docName));
        printer->SetCreator(QStringLiteral("Sorvik"));
        printer->SetCopyCount(std::max(1, j.copies));
        printer->SetCollateCopies(j.collate);
        // FuzzyMatch lets a size within Qt's tolerance count as the standard one, so rounded
        // millimetres still select a known paper. The PDF branch uses ExactMatch and keeps the
        // size as given.
        QPageSize size(QSizeF(j.spec.widthMm, j.spec.heightMm), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
        printer->SetPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        j.writer.reset();
        j.pdf = printer->Device();
        j.printer = std::move(printer);
        j.pdfStarted = false;
    } else if (j.target == Target::Printer) {
        j.outPath = detail::OutputPathFor(output, di ? di->lpszDocName : nullptr);
        // The document grows under a temporary name next to its target, such as
        // "Report.pdf.4711.part" for process 4711. The same folder means the final rename stays
        // within one file system, and the target is not touched until the PDF is complete.
        j.tempPath = j.outPath + "." + std::to_string(::getpid()) + ".part";
        auto writer = std::make_unique<QPdfWriter>(QString::fromStdString(j.tempPath));
        writer->setResolution(j.spec.dpi);
        writer->setCreator(QStringLiteral("Sorvik"));
        writer->setTitle(QString::fromStdString(j.docName));
        j.printer.reset();
        j.pdf = writer.get();
        j.writer = std::move(writer);
        QPageSize size(QSizeF(j.spec.widthMm, j.spec.heightMm), QPageSize::Millimeter, QString(),
                       QPageSize::ExactMatch);
        if (!j.pdf->setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)))) {
            j.DropDevice();
            j.tempPath.clear();
            return Error(ERROR_INVALID_PARAMETER);
        }
        j.pdfStarted = false;
    }
    j.inDoc = true;
    // Counted up before use, so the first id is 1: StartDoc reports success with a positive
    // number, and 0 would read as failure.
    j.jobId = ++g_jobIds;
    return j.jobId;
}

// Finishes the document and closes a page left open. For a system printer the result is the
// printer's own state; for a file it is whether a non-empty PDF reached its final name.
int DoEndDoc(Job& j) {
    if (!j.inDoc)
        return Error(ERROR_INVALID_PARAMETER);
    if (j.inPage)
        DoEndPage(j);
    j.inDoc = false;
    if (j.target != Target::Printer)
        return 1;
    bool started = j.pdfStarted;
    if (j.printer) {
        // Ending the painter sends the pages to the printer's queue.
        if (!started)
            j.printer->Abort();
        j.Rebind(&j.scratch);
        // Read after the painter has ended, when the hand-over has happened, and before DropDevice
        // deletes the printer that holds the answer.
        bool failed = started && j.printer->Failed();
        j.DropDevice();
        j.pdfStarted = false;
        return failed ? Error(ERROR_CANTWRITE) : 1;
    }
    j.Rebind(&j.scratch);   // ends the painter on the writer: the file is written
    j.DropDevice();
    j.pdfStarted = false;
    std::string temp = std::move(j.tempPath);
    // A moved-from string has no specified content. Without the clear, the Job's destructor could
    // still try to delete a file by this name.
    j.tempPath.clear();
    if (!started) {   // no page: nothing to print
        ::unlink(temp.c_str());
        return 1;
    }
    struct stat st;
    // The writer reports nothing here, so the file itself is the evidence: a missing or empty one
    // counts as a failed write.
    if (::stat(temp.c_str(), &st) != 0 || st.st_size == 0) {
        ::unlink(temp.c_str());
        return Error(ERROR_CANTWRITE);
    }
    if (::rename(temp.c_str(), j.outPath.c_str()) != 0) {
        // errno is turned into an error code before unlink runs, because that call may change it.
        DWORD err = win32::ErrorFromErrno(errno);
        ::unlink(temp.c_str());
        return Error(err);
    }
    return 1;
}

// Shared by CreateDC and CreateIC. A null device falls back to the name inside the DEVMODE; with
// neither, the printer check refuses the call.
HDC CreateFor(LPCSTR device, LPCSTR port, const DEVMODE* dm, Target target) {
    if (!device && dm)
        device = dm->dmDeviceName;
    if (!detail::IsOurPrinter(device)) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return nullptr;
    }
    HDC hdc = MakeDC(dm, target, 0);
    if (!hdc)
        return nullptr;
    // Taken after MakeDC has returned: MakeDC locks the same non-recursive mutex, so holding it
    // across that call would deadlock.
    std::lock_guard<std::mutex> lk(Mu());
    Job& j = *Jobs()[hdc];
    // printerName stays empty for the "PDF" printer, and DoStartDoc uses that to choose between
    // queue and file.
    if (!detail::IsPdfPrinter(device))
        j.printerName = device;
    if (port && *port && port[std::strlen(port) - 1] != ':')
        j.portOutput = port;
    if (dm && (dm->dmFields & DM_COPIES) && dm->dmCopies > 0)
        j.copies = dm->dmCopies;
    if (dm && (dm->dmFields & DM_COLLATE))
        j.collate = dm->dmCollate != DMCOLLATE_FALSE;
    return hdc;
}

} // namespace

const char* PdfPrinterName() { return "PDF"; }

// Needs no printer name. Zero and negative resolutions are refused, while positive ones are held
// to 10..1200 by MakeDC, so 5 becomes 10.
HDC CreatePreviewDC(const DEVMODE* devMode, int imageDpi) {
    if (imageDpi <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return MakeDC(devMode, Target::Preview, imageDpi);
}

// Counts finished pages: one still being drawn appears after its EndPage. An unknown handle or
// another kind of DC gives 0.
int PreviewPageCount(HDC previewDC) {
    Job* j = Find(previewDC);
    return j && j->target == Target::Preview ? static_cast<int>(j->pages.size()) : 0;
}

BOOL PreviewPageSize(HDC previewDC, int page, SIZE* size) {
    Job* j = Find(previewDC);
    // The kind of DC needs no test, because DoEndPage fills pages for previews alone and for other
    // DCs every index is out of range.
    if (!j || !size || page < 0 || page >= static_cast<int>(j->pages.size())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    size->cx = j->pages[static_cast<size_t>(page)].width();
    size->cy = j->pages[static_cast<size_t>(page)].height();
    return TRUE;
}

BOOL SavePreviewPage(HDC previewDC, int page, LPCSTR pngPath) {
    Job* j = Find(previewDC);
    if (!j || !pngPath || page < 0 || page >= static_cast<int>(j->pages.size())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!j->pages[static_cast<size_t>(page)].save(QString::fromStdString(win32::ResolvePath(pngPath)), "PNG")) {
        SetLastError(ERROR_CANTWRITE);
        return FALSE;
    }
    return TRUE;
}

BOOL DrawPreviewPage(HDC previewDC, int page, HDC dest, const RECT& rect) {
    Job* j = Find(previewDC);
    if (!j || !dest || page < 0 || page >= static_cast<int>(j->pages.size())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const QImage img = j->pages[static_cast<size_t>(page)].convertToFormat(QImage::Format_RGB32);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = img.width();
    bi.bmiHeader.biHeight = -img.height();   // rows top-down, as the image keeps them
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    // The DIB rows are packed 32-bit pixels, which an RGB32 image already is.
    std::vector<unsigned char> bits(static_cast<size_t>(img.width()) * 4 * static_cast<size_t>(img.height()));
    // Copied row by row so that the result does not depend on the image's own line stride.
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(bits.data() + static_cast<size_t>(y) * img.width() * 4, img.constScanLine(y),
                    static_cast<size_t>(img.width()) * 4);
    // HALFTONE averages pixels when the page is shrunk, which keeps thin lines and small text
    // readable. The caller's mode is put back afterwards.
    int oldMode = ::SetStretchBltMode(dest, HALFTONE);
    int lines = ::StretchDIBits(dest, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0, 0,
                                img.width(), img.height(), bits.data(), &bi, DIB_RGB_COLORS, SRCCOPY);
    ::SetStretchBltMode(dest, oldMode);
    return lines != 0 ? TRUE : FALSE;
}

COLORREF PreviewPixel(HDC previewDC, int page, int x, int y) {
    Job* j = Find(previewDC);
    if (!j || page < 0 || page >= static_cast<int>(j->pages.size()))
        return CLR_INVALID;
    const QImage& img = j->pages[static_cast<size_t>(page)];
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return CLR_INVALID;
    QRgb p = img.pixel(x, y);
    // QRgb keeps red in the high byte and COLORREF in the low one, so the channels are put
    // together anew: red 255, green 128, blue 0 becomes 0x0080FF.
    return static_cast<COLORREF>(qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16));
}

// Prints an inclusive range: 3 to 5 returns 3 when all goes well. A preparePage that returns false
// ends the job early but normally, so the pages so far are still printed. A range with from above
// to prints nothing and returns 0. Errors come back as negative SP_ codes.
int RunPrintJob(HDC hdc, const DOCINFO& di, UINT fromPage, UINT toPage, const PrintJobCallbacks& cb) {
    int id = ::StartDoc(hdc, &di);
    if (id <= 0)
        return id < 0 ? id : SP_ERROR;
    int printed = 0;
    for (UINT page = fromPage; page <= toPage; ++page) {
        if (cb.preparePage && !cb.preparePage(hdc, page))
            break;
        int r = ::StartPage(hdc);
        if (r <= 0) {
            ::AbortDoc(hdc);
            return r < 0 ? r : SP_ERROR;
        }
        if (cb.printPage)
            cb.printPage(hdc, page);
        if (::EndPage(hdc) <= 0) {
            ::AbortDoc(hdc);
            return SP_ERROR;
        }
        ++printed;
        if (page == toPage)
            break;   // toPage may be the largest UINT
    }
    if (::EndDoc(hdc) <= 0)
        return SP_ERROR;
    return printed;
}

} // namespace win32::print

using namespace win32::print;

HDC CreateDC(LPCSTR, LPCSTR device, LPCSTR port, const DEVMODE* devMode) {
    return CreateFor(device, port, devMode, Target::Printer);
}

// An information context measures and answers device caps like a printer DC, but its StartDoc is
// refused.
HDC CreateIC(LPCSTR, LPCSTR device, LPCSTR port, const DEVMODE* devMode) {
    return CreateFor(device, port, devMode, Target::Info);
}

int StartDoc(HDC hdc, const DOCINFO* di) {
    Job* j = Find(hdc);
    return j ? DoStartDoc(*j, di) : Error(ERROR_INVALID_HANDLE);
}

int EndDoc(HDC hdc) {
    Job* j = Find(hdc);
    return j ? DoEndDoc(*j) : Error(ERROR_INVALID_HANDLE);
}

int StartPage(HDC hdc) {
    Job* j = Find(hdc);
    return j ? DoStartPage(*j) : Error(ERROR_INVALID_HANDLE);
}

int EndPage(HDC hdc) {
    Job* j = Find(hdc);
    return j ? DoEndPage(*j) : Error(ERROR_INVALID_HANDLE);
}

int AbortDoc(HDC hdc) {
    Job* j = Find(hdc);
    return j ? DoAbort(*j) : Error(ERROR_INVALID_HANDLE);
}

// The procedure is kept for later documents on this DC as well; null removes it.
int SetAbortProc(HDC hdc, ABORTPROC proc) {
    Job* j = Find(hdc);
    if (!j)
        return Error(ERROR_INVALID_HANDLE);
    j->abortProc = proc;
    return 1;
}

int Escape(HDC hdc, int escape, int inputSize, LPCSTR input, LPVOID output) {
    Job* j = Find(hdc);
    if (!j)
        return 0;   // not a printer: no escape is supported
    switch (escape) {
    case QUERYESCSUPPORT: {
        if (!input || inputSize < static_cast<int>(sizeof(int)))
            return 0;
        int asked;
        // Copied out because the input is a plain byte pointer that need not be aligned for an
        // int.
        std::memcpy(&asked, input, sizeof asked);
        switch (asked) {
        // Has to name the same escapes as the outer switch, since callers ask here before they use
        // one.
        case QUERYESCSUPPORT:
        case GETPHYSPAGESIZE:
        case GETPRINTINGOFFSET: return 1;
        default: return 0;
        }
    }
    case GETPHYSPAGESIZE:
        if (!output)
            return Error(ERROR_INVALID_PARAMETER);
        static_cast<POINT*>(output)->x = j->spec.widthPx;
        static_cast<POINT*>(output)->y = j->spec.heightPx;
        return 1;
    case GETPRINTINGOFFSET:
        if (!output)
            return Error(ERROR_INVALID_PARAMETER);
        static_cast<POINT*>(output)->x = 0;
        static_cast<POINT*>(output)->y = 0;
        return 1;
    default: return 0;
    }
}

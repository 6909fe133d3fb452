// Fuzzes the reader of the quick-trade bar settings ("QTBarSetting.xml"): the
// input is the file's bytes, read into each of the five dialogs' records as
// the load does once the file is read. The records' text, as the settings
// file is written, reads back into the same records. The input as the legacy
// registry text is taken in as well.
#include "trade/quick/qtmodedata.h"
#include "zirevu/xmldoc.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CXmlDoc doc;
    if (doc.LoadBytes(input) && doc.SelectSingleNode("/Result") != nullptr) {
        QTModeData records[QTModeData::kRecords];
        CString text = "<Result>\n";
        for (int i = 0; i < QTModeData::kRecords; ++i) {
            records[i].SetIndex(i);
            records[i].ReadFrom(doc, i);
            CString record;
            records[i].ToXml(record);
            text += record;
        }
        text += "</Result>";
        // What the settings file saver writes reads back the same.
        CXmlDoc again;
        Check(again.LoadString(text));
        for (int i = 0; i < QTModeData::kRecords; ++i) {
            QTModeData back;
            back.SetIndex(i);
            back.ReadFrom(again, i);
            CString before, after;
            records[i].ToXml(before);
            back.ToXml(after);
            Check(before == after);
        }
    }
    QTModeData legacy;
    legacy.ApplyLegacyText(CString(input.data(), static_cast<int>(input.size())));
    COLORREF colour = 0;
    // Each look-up reads the whole colour list: the first and the last item.
    legacy.GetItemColour(colour, 0, 0);
    legacy.GetItemColour(colour, QTModeData::kMaxColourItems - 1, 1);
    return 0;
}

// qvrcpack OUT: writes the packed system store (qvCommon.dll) from the system
// files built into the program, after checking that every one parses as XML.
#include "qvrcfile/qvrcfile.h"
#include "resources/sysfiles.h"

#include <pugixml.hpp>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qvrcpack OUT\n");
        return 2;
    }
    sorvik::res::InstallSystemFiles();
    std::vector<qvrc::Entry> entries = qvrc::BuiltInEntries();
    int bad = 0;
    for (const qvrc::Entry& e : entries) {
        pugi::xml_document doc;
        pugi::xml_parse_result r = doc.load_buffer(e.data.data(), e.data.size());
        if (!r || !doc.document_element()) {
            std::fprintf(stderr, "qvrcpack: %s (%s): %s at offset %lld\n", e.name.c_str(), e.region.empty() ? "*" : e.region.c_str(),
                         r ? "no root element" : r.description(), static_cast<long long>(r.offset));
            ++bad;
        }
    }
    if (bad) return 1;
    std::string error;
    if (!qvrc::WriteStore(argv[1], entries, &error)) {
        std::fprintf(stderr, "qvrcpack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

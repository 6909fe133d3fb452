// The program's resources as raw data.
#include "resources/datares.h"

#include "resources/xmlres.h"

#include <strings.h>

#include <map>
#include <mutex>
#include <string>

// Serves raw resource bytes by matching the requested type against WAVE, ANIGIF and XML, and hands
// back a pointer and a size. Sound and animation bytes come from two C functions looked up by
// number or name; XML is fetched through XmlResource and held here. InstallDataResources registers
// DataResource with the win32 layer as the program's loader.
extern "C" bool sorvik_sound_resource(unsigned id, const char* name, const unsigned char** data, std::size_t* size);
extern "C" bool sorvik_anigif_resource(unsigned id, const char* name, const unsigned char** data, std::size_t* size);

namespace sorvik::res {

namespace {

// A type with a null name matches nothing here.
bool IsType(win32::ResourceKey type, const char* name) { return type.name && strcasecmp(type.name, name) == 0; }

// XML resources are kept as one copy each, so that their bytes stay put.
bool XmlData(unsigned id, const void** data, std::size_t* size) {
    static std::mutex mu;
    static std::map<unsigned, std::string> kept;
    std::lock_guard lock(mu);
    auto it = kept.find(id);
    if (it == kept.end()) {
        std::string bytes;
        if (!XmlResource(id, bytes)) return false;
        // Map nodes stay in place when others are added and no entry is erased, so the pointer
        // handed out outlives the lock.
        it = kept.emplace(id, std::move(bytes)).first;
    }
    *data = it->second.data();
    *size = it->second.size();
    return true;
}

} // namespace

bool DataResource(win32::ResourceKey type, win32::ResourceKey name, const void** data, std::size_t* size,
                  bool* typeKnown) {
    // Lets the caller tell an unknown type from a known type whose resource was not found.
    if (typeKnown) *typeKnown = false;
    if (IsType(type, "WAVE")) {
        if (typeKnown) *typeKnown = true;
        const unsigned char* bytes = nullptr;
        if (!sorvik_sound_resource(name.id, name.name, &bytes, size)) return false;
        *data = bytes;
        return true;
    }
    if (IsType(type, "ANIGIF")) {
        if (typeKnown) *typeKnown = true;
        const unsigned char* bytes = nullptr;
        if (!sorvik_anigif_resource(name.id, name.name, &bytes, size)) return false;
        *data = bytes;
        return true;
    }
    if (IsType(type, "XML")) {
        if (typeKnown) *typeKnown = true;
        // XML is reached by number; a request by name fails although the type is known.
        return !name.name && XmlData(name.id, data, size);
    }
    return false;
}

void InstallDataResources() { win32::SetProgramResourceLoader(&DataResource); }

} // namespace sorvik::res

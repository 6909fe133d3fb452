# Wave sounds: "<id>-<name>.tone" tone lists, rendered at build time by
# sorvik_wavgen into 16-bit PCM wave files, embedded and listed in a table read
# by sorvik_sound_resource() (the "WAVE" resources that FindResource and
# PlaySound(SND_RESOURCE) find).
add_executable(sorvik_wavgen ${SORVIK_RESOURCES_PART_DIR}/wavgen.cpp)
set(_decls "")
set(_rows "")
file(GLOB _files CONFIGURE_DEPENDS ${SORVIK_RESOURCES_PART_DIR}/*.tone)
list(SORT _files)
foreach(f ${_files})
  get_filename_component(stem ${f} NAME_WE)
  if(NOT stem MATCHES "^([0-9]+)-([A-Za-z0-9_-]+)$")
    message(FATAL_ERROR "${f}: a sound file is named <id>-<name>.tone")
  endif()
  set(id ${CMAKE_MATCH_1})
  set(name ${CMAKE_MATCH_2})
  set(_wav ${CMAKE_CURRENT_BINARY_DIR}/generated/${stem}.wav)
  add_custom_command(OUTPUT ${_wav}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
    COMMAND sorvik_wavgen ${f} ${_wav}
    DEPENDS sorvik_wavgen ${f}
    COMMENT "Rendering sound ${stem}"
    VERBATIM)
  string(MAKE_C_IDENTIFIER "sorvik_sound_${id}" sym)
  sorvik_resources_embed(${sym} ${_wav})
  string(APPEND _decls "extern \"C\" const unsigned char ${sym}[];\nextern \"C\" const std::size_t ${sym}_size;\n")
  string(APPEND _rows "    {${id}u, \"${name}\", ${sym}, &${sym}_size},\n")
endforeach()
set(_index ${CMAKE_CURRENT_BINARY_DIR}/embedded/sorvik_sound_index.cpp)
set(_src "// Generated from resources/sounds; do not edit.\n#include <cstddef>\n#include <strings.h>\n${_decls}")
string(APPEND _src "namespace {\nstruct Row { unsigned id; const char* name; const unsigned char* data; const std::size_t* size; };\n")
string(APPEND _src "const Row kRows[] = {\n${_rows}    {0u, nullptr, nullptr, nullptr}};\n} // namespace\n")
string(APPEND _src "extern \"C\" bool sorvik_sound_resource(unsigned id, const char* name, const unsigned char** data, std::size_t* size) {\n")
string(APPEND _src "    for (const Row* r = kRows; r->data; ++r) {\n")
string(APPEND _src "        bool hit = name ? strcasecmp(r->name, name) == 0 : (r->id == id && id != 0);\n")
string(APPEND _src "        if (!hit) continue;\n        *data = r->data;\n        *size = *r->size;\n        return true;\n    }\n    return false;\n}\n")
string(APPEND _src "extern \"C\" std::size_t sorvik_sound_ids(unsigned* ids, std::size_t room) {\n")
string(APPEND _src "    std::size_t n = 0;\n    for (const Row* r = kRows; r->data; ++r, ++n)\n        if (n < room) ids[n] = r->id;\n    return n;\n}\n")
file(WRITE ${_index}.tmp "${_src}")
file(COPY_FILE ${_index}.tmp ${_index} ONLY_IF_DIFFERENT)
file(REMOVE ${_index}.tmp)
target_sources(sorvik_resources PRIVATE ${_index})

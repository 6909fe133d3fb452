# The string tables of both editions (format in resources/include/resources/strings.h).
sorvik_resources_embed(sorvik_strings_zh_TW ${SORVIK_RESOURCES_PART_DIR}/zh_TW.txt)
sorvik_resources_embed(sorvik_strings_zh_CN ${SORVIK_RESOURCES_PART_DIR}/zh_CN.txt)

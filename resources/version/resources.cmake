# Version blocks of both editions (read by CFileVersion, resources/version.h).
sorvik_resources_embed(sorvik_version_zh_TW ${SORVIK_RESOURCES_PART_DIR}/zh_TW.xml)
sorvik_resources_embed(sorvik_version_zh_CN ${SORVIK_RESOURCES_PART_DIR}/zh_CN.xml)

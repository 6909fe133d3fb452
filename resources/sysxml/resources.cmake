# The program's system XML documents (menus, module maps, typed page
# addresses), one per edition, found by name (resources/sysxml.h).
sorvik_resources_embed(sorvik_sysxml_zh_TW ${SORVIK_RESOURCES_PART_DIR}/zh_TW/SORVIKHLD.XML)
sorvik_resources_embed(sorvik_sysxml_zh_CN ${SORVIK_RESOURCES_PART_DIR}/zh_CN/SORVIKHLD.XML)

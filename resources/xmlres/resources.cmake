# XML documents that the program loads by resource number (CXmlDoc::LoadRes),
# shared by both editions: "<id>-<name>.xml" (resources/xmlres.h).
sorvik_resources_embed(sorvik_xmlres_141 ${SORVIK_RESOURCES_PART_DIR}/141-colorset.xml)
sorvik_resources_embed(sorvik_xmlres_146 ${SORVIK_RESOURCES_PART_DIR}/146-tradecolor.xml)

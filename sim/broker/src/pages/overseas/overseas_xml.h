#pragma once
// A small strict reader for the XML that requests carry inside a form field
// (the cross-market batch): elements, attributes in single or double quotes,
// character data and the five named and numeric character references.
// Comments, CDATA sections, processing instructions (other than a leading XML
// declaration) and document types are refused, as is anything nested deeper
// than 16 levels.
#include <string>
#include <utility>
#include <vector>

namespace sim::overseas {

struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlElement> children;
    std::string text;  // character data directly inside the element

    bool Has(const std::string& attribute) const;
    std::string Attr(const std::string& attribute) const;  // empty when absent
};

// Parses a whole document; false (with a reason) when it is not well-formed
// within the limits above.
bool ParseXmlDocument(const std::string& text, XmlElement& root, std::string* error = nullptr);

} // namespace sim::overseas

#pragma once
// Zel::xml::tree: a document held whole, with everything needed to write its
// text back: elements, text, CDATA sections, comments, processing instructions,
// the XML declaration, the document type declaration (as written) and the white
// space between the items outside the root element.
#include "foundation/xml/XmlReader.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zel::xml {

struct tree_node {
    enum kind_type { document, element, text, cdata, comment, instruction, declaration, doctype };

    kind_type kind = document;
    std::string name;   // element name, instruction target
    std::string value;  // text, CDATA, comment, instruction data, raw document type declaration
    // Element attributes; the declaration's version, encoding and standalone.
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<std::unique_ptr<tree_node>> children;
    tree_node* parent = nullptr;

    static std::unique_ptr<tree_node> make(kind_type kind, std::string name = {}, std::string value = {});

    tree_node* append(std::unique_ptr<tree_node> child);
    tree_node* insert(std::size_t index, std::unique_ptr<tree_node> child);
    // Position of `child` among the children (their count when absent); `hint` is
    // tried first, so that walking a level does not search it for every element.
    std::size_t index_of(const tree_node* child, std::size_t hint) const;
    std::size_t index_of(const tree_node* child) const;
    // The attribute's value; nullptr when absent.
    const std::string* attribute(const std::string& key) const;
    void set_attribute(const std::string& key, const std::string& text);
    // Text of only spaces, tabs and line breaks.
    bool is_blank() const;
};

// Deeper documents are refused: trees are written and freed recursively.
constexpr int kMaxTreeDepth = 2000;

// Parses UTF-8 text (whatever its declaration says) into a document node. Throws
// reader::parse_error, with line, column and reason, for text that is not well formed
// and for the documents the reader refuses (too many entity declarations, entities
// that expand past reader::kMaxEntityAmplification) or nested past kMaxTreeDepth.
// A text of only an XML declaration (and white space) gives a document without root.
std::unique_ptr<tree_node> parse_tree(const std::string& utf8);

}  // namespace Zel::xml

#pragma once
// Zel::xml::dom: a document tree built from a Zel::xml::reader. Nodes are
// kept in creation (document) order; node 0 is the first element read.
// Comments and processing instructions outside every element are dropped.
#include "foundation/xml/XmlReader.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Zel::xml {

class dom {
public:
    struct element {
        std::string local_name;
        std::string namespace_uri;
        std::map<std::string, std::string> attributes;
    };
    struct processing_instruction {
        std::string data;
    };
    struct comment {
        std::string text;
    };
    struct text {
        std::string characters;
    };
    using payload = std::variant<element, processing_instruction, comment, text>;

    struct node {
        std::vector<std::size_t> children;
        payload value;
    };

    // Builds the tree from the reader's position to the end of input. Throws
    // reader::parse_error for malformed input and std::runtime_error when more
    // elements close than were opened.
    explicit dom(reader& input);

    std::size_t root() const { return 0; }
    std::size_t size() const { return m_nodes.size(); }
    const node& at(std::size_t index) const { return m_nodes.at(index); }
    // The first child of `index` that is an element with exactly this local name.
    std::optional<std::size_t> find_child(std::size_t index, const std::string& localName) const;

private:
    std::size_t append(payload value, const std::vector<std::size_t>& open);

    std::vector<node> m_nodes;
};

}  // namespace Zel::xml

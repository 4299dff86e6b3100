/*
 * Drains a pull reader into a flat vector of nodes that refer to their children by index. The
 * constructor keeps a stack of the open elements' indexes; append stores a node and links it to
 * the top of that stack. End tags pop the stack, so document order and nesting both come from the
 * order of reads.
 */
#include "foundation/xml/XmlDom.h"

#include <stdexcept>

namespace Zel::xml {

std::size_t dom::append(payload value, const std::vector<std::size_t>& open)
{
    std::size_t index = m_nodes.size();
    // Links are indexes, not pointers, because this push_back may move the nodes already stored.
    m_nodes.push_back(node{{}, std::move(value)});
    if (!open.empty())
        m_nodes[open.back()].children.push_back(index);
    return index;
}

dom::dom(reader& input)
{
    std::vector<std::size_t> open;
    int previous = reader::none;
    while (input.read()) {
        int type = input.node_type();
        switch (type) {
        case reader::comment:
            if (!open.empty())
                append(comment{input.value()}, open);
            break;
        case reader::processing_instruction:
            if (!open.empty())
                append(processing_instruction{input.value()}, open);
            break;
        case reader::element: {
            // The names are taken before the attribute loop, since move_to_attribute makes
            // local_name() answer for the attribute. The node type was saved in `type` for the
            // same reason.
            element e{input.local_name(), input.namespace_uri(), {}};
            for (int i = 0; i < input.attribute_count(); ++i) {
                input.move_to_attribute(i);
                e.attributes[input.name()] = input.value();
            }
            open.push_back(append(std::move(e), open));
            break;
        }
        case reader::end_element:
            if (open.empty())
                throw std::runtime_error("xml::dom: too many tags closed");
            open.pop_back();
            break;
        case reader::text:
            if (open.empty())
                break;
            // The reader may deliver one run of text in several pieces, which are joined here.
            // White-space nodes are not stored but do update `previous`, so text after one starts
            // a new node.
            if (previous == reader::text && !m_nodes.empty() && std::holds_alternative<text>(m_nodes.back().value))
                std::get<text>(m_nodes.back().value).characters += input.value();
            else
                append(text{input.value()}, open);
            break;
        default: break;
        }
        // Reads that completed no node do not separate two runs of text.
        if (type != reader::none)
            previous = type;
    }
}

std::optional<std::size_t> dom::find_child(std::size_t index, const std::string& localName) const
{
    for (std::size_t child : at(index).children) {
        const auto* e = std::get_if<element>(&m_nodes[child].value);
        if (e && e->local_name == localName)
            return child;
    }
    return std::nullopt;
}

}  // namespace Zel::xml

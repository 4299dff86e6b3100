// The pull reader and the document tree over it: every node of the input with
// its names, value and attributes, then the tree built from the same text and
// searched the way readers of small XML tables do.
#include "FuzzTarget.h"

#include "foundation/xml/XmlDom.h"
#include "foundation/xml/XmlReader.h"

#include <sstream>

namespace {

// Every node, attributes by index and by name, as a caller walking a file does.
void Walk(const std::string& text)
{
    std::istringstream in(text);
    Zel::xml::reader r(in);
    try {
        while (r.read()) {
            if (r.node_type() == Zel::xml::reader::none)
                continue;
            (void)r.name();
            (void)r.local_name();
            (void)r.value();
            (void)r.depth();
            if (r.node_type() != Zel::xml::reader::element)
                continue;
            std::string value;
            r.try_get_attribute("id", value);
            try {
                (void)r.get_attribute("name");
            } catch (const Zel::xml::reader::attribute_out_of_range&) {
            }
            // Every attribute by index, the first few by name too (callers ask
            // for a few names; each look-up goes through the list).
            const int count = r.attribute_count();
            for (int i = 0; i < count; ++i) {
                if (!r.move_to_attribute(i))
                    continue;
                (void)r.value();
                if (i < 8)
                    (void)r.get_attribute(r.local_name());
            }
            (void)r.move_to_attribute(count);
        }
    } catch (const Zel::xml::reader::parse_error& e) {
        (void)e.reason();
    }
}

// The navigation helpers: records below the first element, their children's text.
void Navigate(const std::string& text)
{
    std::istringstream in(text);
    Zel::xml::reader r(in);
    if (!r.next_element(0))
        return;
    const int depth = r.depth();
    std::string value;
    while (r.next_element(depth)) {
        r.try_get_attribute("id", value);
        (void)r.read_text();
    }
    (void)r.find_element("end");
}

// The tree: every element's children and a look-up by name.
void Tree(const std::string& text)
{
    std::istringstream in(text);
    Zel::xml::reader r(in);
    try {
        Zel::xml::dom d(r);
        for (std::size_t i = 0; i < d.size(); ++i) {
            const auto* element = std::get_if<Zel::xml::dom::element>(&d.at(i).value);
            if (!element)
                continue;
            for (std::size_t child : d.at(i).children)
                (void)d.at(child);
            (void)d.find_child(i, element->local_name);
        }
    } catch (const Zel::xml::reader::parse_error&) {
    } catch (const std::runtime_error& e) {
        // More elements closed than opened (the tree starts at the reader's position).
        if (std::string(e.what()) != "xml::dom: too many tags closed")
            throw;
    }
}

}  // namespace

TAMSORA_FUZZ_TARGET(xml_reader)
{
    const std::string text(TamsoraFuzz::AsText(data, size));
    Walk(text);
    Navigate(text);
    Tree(text);
    return 0;
}

#pragma once
// Zel::xml::reader: a pull reader over expat. The caller asks for the next
// node and inspects its type, names, value and attributes. Input is read from
// a borrowed stream in blocks of 1024 bytes; the whole document is never held.
#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/xml/EntityLimits.h"

namespace Zel::xml {

class reader {
public:
    // Node type codes.
    enum : int {
        attribute = 0,
        comment = 2,
        element = 5,
        end_element = 6,
        none = 10,
        processing_instruction = 12,
        text = 14,
        whitespace = 15,
        xml_declaration = 16,
    };

    class parse_error : public std::runtime_error {
    public:
        parse_error(int64_t line, int64_t column, std::string reason)
            : std::runtime_error("xml parse error"), m_line(line), m_column(column), m_reason(std::move(reason))
        {
        }
        int64_t line() const { return m_line; }
        int64_t column() const { return m_column; }
        // The parser's own description of the fault.
        const std::string& reason() const { return m_reason; }

    private:
        int64_t m_line;
        int64_t m_column;
        std::string m_reason;
    };

    class attribute_out_of_range : public std::out_of_range {
    public:
        attribute_out_of_range() : std::out_of_range("xml::reader::get_attribute: index out of range") {}
    };

    static constexpr int kMaxEntityDeclarations = limits::kMaxEntityDeclarations;
    static constexpr float kMaxEntityAmplification = limits::kMaxEntityAmplification;
    static constexpr unsigned long long kEntityAmplificationThreshold = limits::kEntityAmplificationThreshold;

    explicit reader(std::istream& input);
    ~reader();
    reader(const reader&) = delete;
    reader& operator=(const reader&) = delete;

    // Advances to the next node; false at the end of input. Throws parse_error
    // for malformed input and for a document that declares more than
    // kMaxEntityDeclarations entities (the parser expands nested entities
    // recursively) or whose entities expand past kMaxEntityAmplification. A true result may leave node_type() at `none` when a block
    // completed no node; callers skip such nodes.
    bool read();

    int node_type() const { return m_nodeType; }
    int depth() const { return m_depth; }
    std::string local_name() const;
    // "uri:local" for an element or end element in a namespace; for an
    // attribute its name as the parser gives it ("uri|local" when namespaced).
    std::string name() const;
    const std::string& namespace_uri() const { return m_namespaceUri; }
    std::string value() const;

    bool has_attributes() const { return m_hasAttributes; }
    int attribute_count() const { return static_cast<int>(m_attributes.size()); }
    // Makes attribute `index` current (node type `attribute`); false when out of range.
    bool move_to_attribute(int index);
    // Value of the current start tag's attribute of exactly that name; throws
    // attribute_out_of_range when there is none.
    std::string get_attribute(const std::string& name) const;

    // --- Navigation; a parse error ends it (false, or the text so far) with its reason logged. ---
    // Reads until a start tag with exactly this local name.
    bool find_element(const std::string& localName);
    // Reads until a start tag; false when a read fails or the depth after a
    // read is below `minimumDepth`.
    bool next_element(int minimumDepth);
    // Clears `value`, copies the attribute's value when present; true when non-empty.
    bool try_get_attribute(const std::string& name, std::string& value) const;
    // From a start tag: the text nodes up to the first end tag, the next start
    // tag or the end of input, white-space nodes left out.
    std::string read_text();

    int standalone() const { return m_standalone; }
    const std::map<std::string, std::string>& prefixes() const { return m_prefixes; }

private:
    struct handlers;
    friend struct handlers;

    void clear_node();
    [[noreturn]] void throw_parse_error() const;

    std::istream& m_input;
    void* m_parser = nullptr;  // XML_Parser
    char m_block[1024] = {};
    std::string m_localName;
    std::string m_namespaceUri;
    bool m_hasAttributes = false;
    std::vector<std::pair<std::string, std::string>> m_attributes;
    int m_currentAttribute = -1;
    std::string m_value;
    int32_t m_depth = 0;
    int32_t m_nodeType = none;
    std::string m_declaredPrefix;
    std::string m_declaredUri;
    std::string m_declVersion;
    std::string m_declEncoding;
    int32_t m_standalone = -1;
    bool m_startPending = false;
    bool m_endSeen = false;
    int m_entityDeclarations = 0;
    std::string m_refusal;  // why the reader stopped the parser, if it did
    std::map<std::string, std::string> m_prefixes;
};

}  // namespace Zel::xml

/*
 * Declares the tree in two layers: nodes that only point at tokens and at each other, and a root
 * object that owns the text, the token list and the node storage. Each node has its values as a
 * token range and its children as a linked list, so reading needs no copies until a string is
 * asked for. Pointers returned by the searches refer to the root's storage and must not be used
 * after it is destroyed.
 */
#pragma once

// A read-only view of a WKT text: parsed once into light nodes that refer into a private copy of
// the text instead of copying it.

#include "geodesy-lib/definitions/wkt/WktObject.h"

#include <memory>
#include <string>
#include <vector>

namespace Zel::geo2::wkt {

class const_wkt_object_node : public const_wkt_object_interface {
public:
    std::string get_name() const override;
    // Exact equality of the keyword.
    bool is_keyword(const std::string& text) const override;
    bool is_container() const override { return false; }
    // Two null pointers give 0, so a node that was never filled simply has no values.
    int value_count() const override { return static_cast<int>(value_end - value_begin); }
    bool has_value(const std::string& text) const override;
    int get_int(int index) const override;
    double get_double(int index) const override;
    std::string get_string(int index) const override;
    int child_count() const override { return static_cast<int>(children); }
    const const_wkt_object_node* first_child() const override { return first; }
    const const_wkt_object_node* next_sibling() const { return next; }
    const const_wkt_object_node* find(const std::string& keyword) const override;
    const const_wkt_object_node* find_named(const std::string& keyword, const std::string& name) const override;
    const const_wkt_object_node* find_child(const std::string& keyword) const override;
    const const_wkt_object_node* find_child_with_value(const std::string& keyword,
                                                       const std::string& text) const override;

    const wkt_token& keyword_token() const { return keyword; }
    wkt_object to_wkt_object() const;
    std::vector<wkt_token> to_tokens() const;
    std::string to_text(bool pretty) const;
    bool operator==(const const_wkt_object_node& other) const;
    bool operator!=(const const_wkt_object_node& other) const { return !(*this == other); }

protected:
    void append_tokens(std::vector<wkt_token>& out) const;

    wkt_token keyword;
    // Half-open range in the owner's token list; both ends are null until build sets them.
    const wkt_token* value_begin = nullptr;
    const wkt_token* value_end = nullptr;
    unsigned children = 0;
    const_wkt_object_node* first = nullptr;
    // Kept so that build can append a child without walking the list; siblings stay in the order
    // of the text.
    const_wkt_object_node* last = nullptr;
    const_wkt_object_node* next = nullptr;

    // build sets the protected members of other nodes, which deriving from the node class alone
    // does not allow.
    friend class const_wkt_object;
};

class const_wkt_object : public const_wkt_object_node {
public:
    // Copies, scans and builds the text; a text with brackets left open, or nesting deeper than
    // max_wkt_depth, leaves a root without values or children.
    explicit const_wkt_object(const std::string& text);
    const_wkt_object(const_wkt_object&& other) noexcept;
    const_wkt_object& operator=(const_wkt_object&& other) noexcept;
    // A memberwise copy would leave the node pointers aimed at the buffers of the object copied
    // from.
    const_wkt_object(const const_wkt_object&) = delete;
    const_wkt_object& operator=(const const_wkt_object&) = delete;

    bool is_container() const override { return true; }
    int scan_status() const { return scanner.status; }

private:
    void build(const_wkt_object_node& node, std::size_t& cursor);
    void swap(const_wkt_object& other) noexcept;

    wkt_scanner scanner;
    // Held by pointer so that the string keeps its address when the object is moved; the tokens
    // refer to that address.
    std::unique_ptr<std::string> source;
    std::vector<wkt_token> tokens;
    // Holds every node but the root, which is the object itself.
    std::vector<const_wkt_object_node> node_pool;
};

}  // namespace Zel::geo2::wkt

#pragma once

// The editable tree of a WKT 1 text, and the query interface it shares with the read-only view.

#include "geodesy-lib/definitions/wkt/WktScanner.h"

#include <boost/container/small_vector.hpp>

#include <string>
#include <vector>

namespace Zel::geo2::wkt {

class const_wkt_object_interface {
public:
    virtual ~const_wkt_object_interface() = default;
    virtual std::string get_name() const = 0;
    virtual bool is_keyword(const std::string& text) const = 0;
    virtual bool is_container() const = 0;
    virtual int value_count() const = 0;
    virtual bool has_value(const std::string& text) const = 0;
    virtual int get_int(int index) const = 0;
    virtual double get_double(int index) const = 0;
    virtual std::string get_string(int index) const = 0;
    virtual int child_count() const = 0;
    virtual const const_wkt_object_interface* first_child() const = 0;
    virtual const const_wkt_object_interface* find(const std::string& keyword) const = 0;
    virtual const const_wkt_object_interface* find_named(const std::string& keyword, const std::string& name) const = 0;
    virtual const const_wkt_object_interface* find_child(const std::string& keyword) const = 0;
    virtual const const_wkt_object_interface* find_child_with_value(const std::string& keyword,
                                                                    const std::string& text) const = 0;
};

enum wkt_value_kind : int { wkt_quoted = 0, wkt_unquoted = 2 };

struct wkt_value {
    int kind = wkt_quoted;
    std::string text;
    bool operator==(const wkt_value&) const = default;
};

class wkt_object : public const_wkt_object_interface {
public:
    wkt_object() = default;
    // Parses the text into this keyword-less node; empty when the text is refused.
    explicit wkt_object(const std::string& text);
    wkt_object(const wkt_object&) = default;
    wkt_object(wkt_object&&) noexcept = default;
    wkt_object& operator=(const wkt_object& other);
    wkt_object& operator=(wkt_object&&) noexcept = default;

    // Parses the text, throwing geo_error with what is wrong and its position when the text is
    // malformed (unbalanced brackets, an unterminated quoted text, characters that fit no token,
    // a number followed by junk, a missing comma, nesting deeper than max_wkt_depth, no object).
    static wkt_object read(const std::string& text);

    void clear();

    std::string keyword;
    boost::container::small_vector<wkt_value, 2> values;
    std::vector<wkt_object> children;

    // Editing.
    void add_unquoted(const std::string& text);
    void add_quoted(const std::string& text);
    // Fixed notation with 15 decimals.
    void add_number(double x);
    void add_numbers3(const double* xyz);
    bool set_quoted_value(int index, const std::string& text);
    // Replaces an unquoted value with the balanced number text.
    void set_number(int index, double x);
    wkt_object* add_child(const wkt_object& node);
    bool remove_child(const wkt_object* child);
    void remove_child_at(int index);
    bool remove_all(const std::string& keyword);
    bool remove_all_with_value(const std::string& keyword, const std::string& text);
    bool remove_all_bare(const std::string& keyword);
    void rename(const std::string& keyword, const std::string& old_name, const std::string& new_name);

    // Queries.
    const std::string& name() const;
    const wkt_object* child_at(int index) const;
    wkt_object* child_at(int index);
    int count(const std::string& keyword) const;
    void collect(const std::string& keyword, std::vector<wkt_object>& out) const;
    void collect_with_value(const std::string& keyword, const std::string& text, std::vector<wkt_object>& out) const;
    bool operator==(const wkt_object& other) const;
    bool operator!=(const wkt_object& other) const { return !(*this == other); }
    bool is_equivalent(const wkt_object& other, bool names_matter) const;

    // Text. parse() appends what it finds and answers false on a refused text (brackets left
    // open, an object without its closing bracket, nesting deeper than max_wkt_depth).
    bool parse(const std::string& text);
    std::string to_text(bool pretty) const;
    void to_tokens(std::vector<wkt_token>& out) const;

    // const_wkt_object_interface
    std::string get_name() const override;
    bool is_keyword(const std::string& text) const override;
    bool is_container() const override;
    int value_count() const override { return static_cast<int>(values.size()); }
    bool has_value(const std::string& text) const override;
    int get_int(int index) const override;
    double get_double(int index) const override;
    std::string get_string(int index) const override;
    int child_count() const override { return static_cast<int>(children.size()); }
    const const_wkt_object_interface* first_child() const override;
    const wkt_object* find(const std::string& keyword) const override;
    const wkt_object* find_named(const std::string& keyword, const std::string& name) const override;
    const wkt_object* find_child(const std::string& keyword) const override;
    const wkt_object* find_child_with_value(const std::string& keyword, const std::string& text) const override;

private:
    bool build(const std::vector<wkt_token>& tokens);
};

}  // namespace Zel::geo2::wkt

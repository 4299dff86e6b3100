/*
 * Gives small building blocks that other definition classes combine by inheritance: a name, an
 * alias, an authority reference, a status, an index and a bounding box. The naming bases derive
 * from named_item, while authorized_item holds its authority as a member, so a class that joins
 * the two still has a single name() and reaches the authority's name through authority_name().
 * Setters store what they get without range checks. Unset codes and indexes are -1.
 */
#pragma once

// The small item bases from which the geodesy definition items are assembled.

#include <string>
#include <utility>

namespace Zel::geo2 {

class named_item {
public:
    named_item() = default;
    explicit named_item(std::string name) : item_name(std::move(name)) {}
    // The virtual destructor would suppress the implicit moves, so copies and moves are declared
    // explicitly and names can still be moved.
    named_item(const named_item&) = default;
    named_item(named_item&&) noexcept = default;
    named_item& operator=(const named_item&) = default;
    named_item& operator=(named_item&&) noexcept = default;
    virtual ~named_item() = default;

    const std::string& name() const { return item_name; }
    void set_name(const std::string& name)
    {
        if (&name != &item_name)
            item_name = name;
    }

protected:
    std::string item_name;
};

class alias_item : public named_item {
public:
    alias_item() = default;
    alias_item(std::string name, std::string alias) : named_item(std::move(name)), item_alias(std::move(alias)) {}

    const std::string& alias() const { return item_alias; }
    virtual void set_alias(const std::string& alias) { item_alias = alias; }

protected:
    std::string item_alias;
};

class authority : public named_item {
public:
    authority() = default;
    authority(std::string name, int code) : named_item(std::move(name)), authority_code(code) {}

    int code() const { return authority_code; }
    void set_code(int code) { authority_code = code; }

private:
    // Stays -1 until a code is set, which has_usable_authority() rejects because it asks for 0 or
    // more.
    int authority_code = -1;
};

class authorized_item {
public:
    authorized_item() = default;
    explicit authorized_item(authority a) : item_authority(std::move(a)) {}
    virtual ~authorized_item() = default;

    const authority& get_authority() const { return item_authority; }
    const std::string& authority_name() const { return item_authority.name(); }
    int authority_code() const { return item_authority.code(); }

    // A code of 0 or more together with a non-empty authority name.
    bool has_usable_authority() const { return item_authority.code() >= 0 && !item_authority.name().empty(); }

    void set_authority(const authority& a)
    {
        // Name and code are copied one by one; passing the item's own get_authority() changes
        // nothing.
        item_authority.set_name(a.name());
        item_authority.set_code(a.code());
    }
    void set_authority(const std::string& name, int code)
    {
        item_authority.set_name(name);
        item_authority.set_code(code);
    }
    void set_authority_name(const std::string& name) { item_authority.set_name(name); }
    void set_authority_code(int code) { item_authority.set_code(code); }

private:
    authority item_authority;
};

class authorized_alias_item : public alias_item, public authorized_item {
public:
    authorized_alias_item() = default;
    authorized_alias_item(std::string name, std::string alias) : alias_item(std::move(name), std::move(alias)) {}
};

using status_type_t = int;

// Status must be initializable from 0 and comparable with the integer 11, so an integer type or a
// plain enum-like type fits and a scoped enum does not.
template <typename Status>
class status_item : public named_item {
public:
    status_item() = default;
    explicit status_item(std::string name) : named_item(std::move(name)) {}

    Status status() const { return item_status; }
    virtual void set_status(Status status) { item_status = status; }
    // Status 11 marks an item that the library added by itself.
    virtual bool is_library_added() const { return item_status == 11; }

private:
    Status item_status = 0;
};

class authorized_status_item : public status_item<status_type_t>, public authorized_item {
public:
    authorized_status_item() = default;
    explicit authorized_status_item(std::string name) : status_item<status_type_t>(std::move(name)) {}
};

class index_item : public named_item {
public:
    index_item() = default;
    index_item(std::string name, int index) : named_item(std::move(name)), item_index(index) {}

    int index() const { return item_index; }
    virtual void set_index(int index) { item_index = index; }

private:
    int item_index = -1;
};

class authorized_index_item : public index_item, public authorized_item {
public:
    authorized_index_item() = default;
};

// Angle unit tags of an area of use.
struct radian_bounds {};
// The tags hold no data; they make radian and degree boxes different types, so one cannot be
// passed for the other by mistake.
struct degree_bounds {};

// A named box (west, south, east, north) in the unit of its tag.
template <typename Unit>
class area_of_use : public authorized_alias_item {
public:
    area_of_use() = default;
    // Mind the order: the box from 5 to 15 east and 47 to 55 north is (5, 47, 15, 55) here, but
    // (name, 5, 15, 47, 55) in the named constructor. Both take four doubles, so a mix-up
    // compiles.
    area_of_use(double w, double s, double e, double n) : west(w), south(s), east(e), north(n) {}
    // Arguments in the order west, east, south, north.
    area_of_use(std::string name, double w, double e, double s, double n)
        : authorized_alias_item(std::move(name), std::string()), west(w), south(s), east(e), north(n)
    {
    }

    // x and y must be in the unit of the tag, since nothing is converted. Points on an edge count
    // as inside, a NaN coordinate is outside, and a default box contains just the point (0, 0).
    bool contains(double x, double y) const { return x >= west && y >= south && x <= east && y <= north; }

    double west = 0.0;
    double south = 0.0;
    double east = 0.0;
    double north = 0.0;
};

}  // namespace Zel::geo2

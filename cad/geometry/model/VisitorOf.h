#pragma once
// Visitor interfaces built from a list of kinds: one virtual visit per kind, in list order after
// the virtual destructor, each doing nothing by default. A kind given as `const K` is visited by
// const reference. A visitor that overrides only some kinds brings the others into its scope
// with `using base::visit;`. Beside them the base of a visited family and its kinds' dispatch.

#include <memory>

namespace Zel::cad {

template <class Base, class Kind>
class visit_slot : public Base {
public:
    using Base::visit;
    virtual void visit(Kind&) {}
};

template <class Kind>
class visit_slot<void, Kind> {
public:
    virtual ~visit_slot() = default;
    virtual void visit(Kind&) {}
};

template <class Base, class... Kinds>
struct stack_slots {
    using type = Base;
};

template <class Base, class Kind, class... Rest>
struct stack_slots<Base, Kind, Rest...> : stack_slots<visit_slot<Base, Kind>, Rest...> {
};

template <class... Kinds>
using visitor_of = typename stack_slots<void, Kinds...>::type;

// A visitor of a tree: a group is asked `descend` before its children (true: visit them, then
// `leave`) and told `leave` after them.
template <class Group, class... Kinds>
class tree_visitor_of : public visitor_of<Kinds...> {
public:
    virtual bool descend(Group&) { return true; }
    virtual void leave(Group&) {}
};

// The read-only and the modifying visitor of one list of kinds.
template <class... Kinds>
struct visitors {
    using reading = visitor_of<const Kinds...>;
    using modifying = visitor_of<Kinds...>;
};

template <class Group, class... Kinds>
struct tree_visitors {
    using reading = tree_visitor_of<const Group, const Kinds...>;
    using modifying = tree_visitor_of<Group, Kinds...>;
};

// The base of a family of visited objects: a whole copy, and the double dispatch to the reading
// and the modifying visitor of `Visitors`.
template <class Family, class Visitors>
class visited {
public:
    using family_type = Family;
    using visitors_type = Visitors;

    virtual ~visited() = default;
    virtual std::unique_ptr<Family> clone() const = 0;
    virtual void accept(typename Visitors::reading& v) const = 0;
    virtual void accept(typename Visitors::modifying& v) = 0;
};

// A kind of such a family, below `Base`: its clone copies the kind, its accepts visit it as itself.
template <class Kind, class Base>
class visited_as : public Base {
public:
    std::unique_ptr<typename Base::family_type> clone() const override;
    void accept(typename Base::visitors_type::reading& v) const override;
    void accept(typename Base::visitors_type::modifying& v) override;
};

// Out of the class, so that a header that declares the kinds of a family may instantiate
// these once, in its source (extern template), rather than in every file that includes it.
template <class Kind, class Base>
std::unique_ptr<typename Base::family_type> visited_as<Kind, Base>::clone() const
{
    return std::make_unique<Kind>(static_cast<const Kind&>(*this));
}

template <class Kind, class Base>
void visited_as<Kind, Base>::accept(typename Base::visitors_type::reading& v) const
{
    v.visit(static_cast<const Kind&>(*this));
}

template <class Kind, class Base>
void visited_as<Kind, Base>::accept(typename Base::visitors_type::modifying& v)
{
    v.visit(static_cast<Kind&>(*this));
}

}  // namespace Zel::cad

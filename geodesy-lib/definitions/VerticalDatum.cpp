// The vertical datum item and the height-model records its models are made from.
#include "geodesy-lib/definitions/SetupItems.h"

#include "geodesy-lib/operations/ProjectionOperation.h"
#include "geodesy-lib/operations/grids/GridNames.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"
#include "platform/Error.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

namespace Zel::geo2 {

namespace {

// Works on its own copy. The cast to unsigned char is needed because std::tolower has undefined
// behaviour for negative values other than EOF, which plain char can yield for non-ASCII bytes.
std::string lower_text(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool is_geoid_kind(int kind)
{
    return kind == height_model_geoid || kind == height_model_geoid_grid || kind == height_model_geoid_grid_2;
}

}  // namespace

// --- height-model records ------------------------------------------------------------------------

grid_model_parameters geoid_file_description(const std::string& file_name)
{
    grid_model_parameters d;
    d.set_geoid_model_file(file_name, false);
    std::string ext;
    // The last dot counts, so "a.b.GTX" gives "gtx". A name without a dot leaves the extension
    // empty and matches no row.
    const std::size_t dot = file_name.rfind('.');
    if (dot != std::string::npos)
        ext = lower_text(file_name.substr(dot + 1));
    // Several extensions share a format: las and los both give nadcon, and zgfvom is treated as
    // zgf.
    static const std::pair<const char*, const char*> formats[] = {
        {"gtx", "gtx"},    {"gsb", "ntv2"},   {"grd", "dsbb"}, {"byn", "nrcan"},  {"bin", "ngs"},
        {"las", "nadcon"}, {"los", "nadcon"}, {"zgf", "zgf"},  {"zgfvom", "zgf"}, {"pro", "pro"}};
    std::string format;
    for (const auto& [e, f] : formats)
        if (ext == e)
            format = f;
    if (!format.empty())
        d.set_file_format(format, false);
    // An unknown extension leaves format empty and also takes this branch, so it gets a method and
    // a unit but no format. For zgf and pro no interpolation method is set here;
    // geoid_model_description() may still add one from the record.
    if (format != "zgf" && format != "pro") {
        d.set_interpolation_method(0, false);
        d.set_unit(1, false);
    } else {
        d.set_unit(3, false);
    }
    return d;
}

grid_model_parameters geoid_model_description(const height_model& model)
{
    // Starts from what the file name implies and then lays the record's own fields over it, so the
    // order matters. Fields the record leaves empty keep the value derived from the file.
    grid_model_parameters d = geoid_file_description(model.file_name);
    // The format and interpolation a set-up names win over the file's extension.
    if (grid_file_format_from_name(model.file_format) >= 0)
        d.set_file_format(model.file_format, false);
    if (!model.interpolation.empty()) {
        const std::string interpolation = lower_text(model.interpolation);
        // "pro" is mapped here and does not go through interpolation_from_name(). The text is
        // lowered first, so "PRO" gives 2 as well.
        d.set_interpolation_method(interpolation == "pro" ? 2 : interpolation_from_name(interpolation), false);
    }
    if (!model.name.empty())
        d.set_name(model.name);
    if (model.code > 0)
        d.set_model_code(model.code, false);
    // The member is written directly, so the presence mark has to be set by hand.
    // describe_vertical_model() reads the mask back only when mark 20 is present; accuracy works
    // the same way with mark 26.
    if (model.data_mask) {
        d.data_mask = *model.data_mask;
        d.mark_present(20);
    }
    if (model.accuracy) {
        d.accuracy = *model.accuracy;
        d.mark_present(26);
    }
    return d;
}

std::unique_ptr<vertical_model> make_vertical_model(const height_model& model)
{
    std::unique_ptr<vertical_model> made;
    // Only the fixed-offset kind gives an offset model. Every other kind becomes a geoid_model,
    // which is handed the kind unchanged.
    if (model.kind == height_model_fixed_offset)
        made = std::make_unique<fixed_vertical_offset>(model.offset, model.datum.name(), model.datum.index());
    else
        made = std::make_unique<geoid_model>(geoid_model_description(model), model.datum.name(), model.datum.index(),
                                             model.kind);
    made->set_model_unit_of_model(model.model_unit);
    // A fixed offset does not pass through geoid_model_description(), so this is where it gets its
    // accuracy.
    if (model.accuracy) {
        made->grid_model_item::accuracy = *model.accuracy;
        made->mark_present(26);
    }
    if (!model.method.name().empty())
        made->set_method_authority(model.method);
    // Keeps the source record with the model, so that describe_vertical_model() can hand its
    // fields back without rebuilding them from the model.
    made->record = model;
    return made;
}

height_model describe_vertical_model(const vertical_model& model)
{
    // Inverse of make_vertical_model(). A model that carries a record returns that record;
    // otherwise the fields are collected from the model, and optional ones are filled only where
    // the model has a value.
    height_model r;
    if (model.record) {
        r = *model.record;
    } else {
        r.name = model.name();
        r.file_format = model.file_format >= 0 ? model.get_file_format_name() : std::string();
        r.interpolation = interpolation_name(model.interpolation);
        if (model.is_present(20))
            r.data_mask = model.data_mask;
        if (model.is_present(26))
            r.accuracy = model.grid_model_item::accuracy;
        if (model.model_code > 0)
            r.code = model.model_code;
        r.file_unit = model.get_file_unit();
        r.model_unit = model.get_model_unit();
        if (!model.method_name().empty() || model.method_authority().code() >= 0)
            r.method = model.method_authority();
        if (!model.model_folder.empty())
            r.grid_path = model.get_file_path();
    }
    // The model itself decides what it is and what it refers to.
    r.kind = model.variant;
    // Overrides the record as well, so a reference changed after the model was made is the one
    // reported.
    r.datum = index_item(model.reference_name, model.reference_key);
    if (const auto* offset = dynamic_cast<const fixed_vertical_offset*>(&model)) {
        r.offset = offset->offset;
    } else if (const auto* g = dynamic_cast<const geoid_model*>(&model)) {
        if (!g->model_file().empty())
            r.file_name = g->get_geoid()->model_file;
    }
    return r;
}

bool is_local_height_model_file(const std::string& file_name)
{
    // Compares without regard to case: "A.PRO" and "a.zgfvom" are local, "a.zgf" is not.
    // has_model() uses this to choose between comparing files and comparing codes.
    const std::string f = lower_text(file_name);
    const auto ends = [&f](const std::string& tail) {
        // The length test comes first because the subtraction is unsigned and would wrap for a
        // name shorter than the tail.
        return f.size() >= tail.size() && f.compare(f.size() - tail.size(), tail.size(), tail) == 0;
    };
    return ends(".zgfvom") || ends(".pro");
}

// --- vertical datum ------------------------------------------------------------------------------

vertical_datum::vertical_datum(const std::string& name) : authorized_alias_item(name, std::string())
{
    // The datum starts out with the same name as the item itself; compose_names() fills either one
    // only if it is empty.
    datum.set_name(name);
}

// The copy gets a newly constructed operation_builder instead of the other's, since a built
// operation is tied to the models of the object that built it. The models are cloned by
// assign_models(), so the two objects own separate lists.
vertical_datum::vertical_datum(const vertical_datum& other)
    : operation_builder(),
      authorized_alias_item(other),
      datum_item(other),
      reference(other.reference),
      first_related(other.first_related),
      second_related(other.second_related),
      description(other.description),
      height_transformation(other.height_transformation),
      unit(other.unit)
{
    assign_models(other.held_models);
}

vertical_datum& vertical_datum::operator=(const vertical_datum& other)
{
    // Without this test, clear_models() would empty the very list that is to be copied.
    if (this == &other)
        return *this;
    // The operation is built afresh on the next request: it then covers exactly the new models.
    clear_models();
    operation_builder::reset();
    authorized_alias_item::operator=(other);
    datum_item::operator=(other);
    reference = other.reference;
    first_related = other.first_related;
    second_related = other.second_related;
    description = other.description;
    height_transformation = other.height_transformation;
    // This is the copy assignment of unit_of_measure, so a source unit of kind 0 changes the
    // factor but not the kind held here.
    unit = other.unit;
    assign_models(other.held_models);
    return *this;
}

vertical_datum::~vertical_datum()
{
    // The built operation refers to the models' operations: it goes first.
    operation_builder::reset();
    held_models.clear();
}

std::unique_ptr<operation> vertical_datum::create_operation()
{
    // Without models there is nothing to transform, so callers of this method must expect null.
    if (held_models.empty())
        return nullptr;
    return std::make_unique<vertical_datum_operation>(*this);
}

vertical_datum_operation* vertical_datum::built_vertical_operation() const
{
    // Yields null when there is no built operation or it has another type. The methods that add
    // and remove models test for that and then change only the list.
    return dynamic_cast<vertical_datum_operation*>(built_operation());
}

void vertical_datum::reset()
{
    // Runs before operation_builder::reset() so that the models are detached from the built
    // operation while both still exist.
    reset_references();
    set_name(std::string());
    set_alias(std::string());
    set_authority_name(std::string());
    // A negative code stands for no authority code; describe_vertical_model() likewise tests for
    // code() >= 0.
    set_authority_code(-1);
    height_transformation = authorized_alias_item();
    unit = unit_of_measure::meter();
    operation_builder::reset();
}

void vertical_datum::reset_references()
{
    // Clears what the datum refers to and its models, but keeps its own name, alias, authority and
    // unit; reset() clears those too.
    reference = index_item();
    datum = authorized_index_item();
    first_related = authorized_index_item();
    second_related = authorized_index_item();
    description = authorized_index_item();
    clear_models();
}

void vertical_datum::rename_references(const std::string& old_name, const std::string& new_name)
{
    if (old_name == new_name)
        return;
    // Names are compared exactly, including case. Only the name changes: each renamed model keeps
    // its reference key.
    if (reference.name() == old_name)
        reference.set_name(new_name);
    for (auto& m : held_models) {
        if (m->reference_name != old_name)
            continue;
        set_model_reference(*m, new_name, m->reference_key);
    }
}

void vertical_datum::check_unit()
{
    // Kind 0 is accepted as undecided. Any other non-length kind, such as an angle of kind 2, is
    // replaced by the metre, factor included.
    if (unit.kind != unit_kind_length && unit.kind != unit_kind_none)
        unit = unit_of_measure::meter();
}

void vertical_datum::compose_names()
{
    // Fills in only what is missing of name, datum name and description, and leaves at once when
    // all three are there.
    if (!name().empty() && !datum.name().empty() && !description.name().empty())
        return;
    // Both flags are read before the loop, so a name set from one geoid model does not stop the
    // next from setting it: with several, the last one counts.
    const bool name_empty = name().empty();
    const bool datum_empty = datum.name().empty();
    std::string models_text;
    std::string first_reference;
    const auto append = [&models_text](const std::string& part) {
        if (!models_text.empty())
            models_text += " + ";
        models_text += part;
    };
    for (const auto& m : held_models) {
        const int kind = m->get_model_kind();
        if (is_geoid_kind(kind)) {
            const auto* g = dynamic_cast<const geoid_model*>(m.get());
            if (g && g->get_geoid()) {
                const std::string s = g->get_geoid()->name();
                std::string head = s;
                std::string rest = s;
                // A geoid called "A - B - C" gives head "A" and rest "B"; the part after the
                // second separator is dropped. Without a separator, both are the whole name.
                const std::size_t cut = s.find(" - ");
                if (cut != std::string::npos) {
                    head = s.substr(0, cut);
                    rest = s.substr(cut + 3);
                    const std::size_t again = rest.find(" - ");
                    if (again != std::string::npos)
                        rest = rest.substr(0, again);
                }
                if (cut != std::string::npos || !s.empty()) {
                    if (name_empty)
                        set_name(head);
                    if (datum_empty)
                        datum.set_name(rest);
                    append(head);
                }
            }
            // Only geoid models supply the reference for the description; the datum's own
            // reference is used if none of them names one.
            if (first_reference.empty())
                first_reference = m->reference_name;
        } else if (kind == height_model_fixed_offset) {
            append("offset");
        }
    }
    if (!description.name().empty())
        return;
    if (first_reference.empty())
        first_reference = reference.name();
    // name() may have been set in the loop just above, so this must come after it. With reference
    // "R" and a geoid "A" plus one offset, an unnamed datum gets "R to A height (A + offset)".
    std::string text = first_reference + " to " + name();
    // The size test guards the unsigned subtraction, and lowering the text keeps a name ending in
    // "Height" from getting the word twice.
    if (lower_text(text).size() < 6 || lower_text(text).compare(text.size() - 6, 6, "height") != 0)
        text += " height";
    if (!models_text.empty())
        text += " (" + models_text + ")";
    description.set_name(text);
}

vertical_model* vertical_datum::add_model(std::unique_ptr<vertical_model> model)
{
    if (!model)
        return nullptr;
    held_models.push_back(std::move(model));
    // The list owns the model from here on. The raw pointer survives growth of the vector, because
    // only the unique_ptr moves, and is valid until the model is removed.
    vertical_model* added = held_models.back().get();
    // An operation that is already built is extended in place, so that it stays in step with the
    // list. Otherwise create_operation() picks up the models later.
    if (vertical_datum_operation* op = built_vertical_operation())
        op->add_model_operation(added->get_operation());
    return added;
}

vertical_model* vertical_datum::add_candidate(const vertical_model& candidate)
{
    if (!candidate.is_valid())
        return nullptr;
    // Fixed offsets may repeat because they add up: two of 0.5 give 1.0 from fixed_offset(-1). An
    // equal geoid model is refused, and null then means that nothing was added.
    if (candidate.get_model_kind() != height_model_fixed_offset && find_model(candidate))
        return nullptr;
    // Stores a clone, so callers can pass temporaries and keep ownership of what they pass.
    return add_model(candidate.clone());
}

vertical_model* vertical_datum::add_geoid_model(const grid_model_item& d, const std::string& reference_name,
                                                int reference_index, int kind)
{
    return add_candidate(geoid_model(d, reference_name, reference_index, kind));
}

vertical_model* vertical_datum::add_geoid_model(const geoid* g, const std::string& reference_name, int reference_index,
                                                int kind)
{
    return add_candidate(geoid_model(g, reference_name, reference_index, kind));
}

vertical_model* vertical_datum::add_geoid_model(const std::string& file_name, const std::string& reference_name,
                                                int reference_index, const std::string&)
{
    height_model r;
    r.kind = height_model_geoid_grid;
    r.datum = index_item(reference_name, reference_index);
    r.file_name = file_name;
    const std::unique_ptr<vertical_model> m = make_vertical_model(r);
    // Unlike the other two overloads, this one returns the model already held when an equal one
    // exists, instead of null.
    if (vertical_model* held = find_model(*m))
        return held;
    return add_candidate(*m);
}

vertical_model* vertical_datum::add_fixed_offset(double value, const std::string& reference_name, int reference_index)
{
    return add_candidate(fixed_vertical_offset(value, reference_name, reference_index));
}

vertical_model* vertical_datum::add_fixed_offset(double value, const unit_of_measure& u,
                                                 const std::string& reference_name, int reference_index)
{
    return add_candidate(fixed_vertical_offset(value, u, reference_name, reference_index));
}

void vertical_datum::set_fixed_offset(double value, const std::string& reference_name, int reference_index)
{
    // Removes every fixed offset, including those for other references, so exactly one or, if the
    // new one is invalid, none remains.
    remove_models_of_kind(height_model_fixed_offset);
    add_fixed_offset(value, reference_name, reference_index);
}

void vertical_datum::set_fixed_offset(double value, const unit_of_measure& u, const std::string& reference_name,
                                      int reference_index)
{
    remove_models_of_kind(height_model_fixed_offset);
    add_fixed_offset(value, u, reference_name, reference_index);
}

vertical_model* vertical_datum::replace_fixed_offset(double new_value, double old_value,
                                                     const std::string& reference_name, int reference_index)
{
    // When no offset matches old_value, the search gives null, remove_model() ignores it, and the
    // new offset is still added.
    remove_model(find_fixed_offset(old_value, reference_name, reference_index));
    return add_fixed_offset(new_value, reference_name, reference_index);
}

void vertical_datum::assign_models(const std::vector<std::unique_ptr<vertical_model>>& list)
{
    // Assigning the list to itself would otherwise clear it before it is read.
    if (&list == &held_models)
        return;
    clear_models();
    for (const auto& m : list)
        if (m)
            add_candidate(*m);
}

vertical_model* vertical_datum::find_model(const vertical_model& model) const
{
    // The first equal model in list order wins. The pointer returned still belongs to held_models.
    for (const auto& m : held_models)
        if (m->equals(model))
            return m.get();
    return nullptr;
}

vertical_model* vertical_datum::find_geoid_model(const geoid* g, const std::string& reference_name,
                                                 int reference_index) const
{
    return find_model(geoid_model(g, reference_name, reference_index, height_model_geoid));
}

vertical_model* vertical_datum::find_geoid_model(const std::string& file_name, const std::string& reference_name,
                                                 int reference_index) const
{
    for (const auto& m : held_models) {
        const auto* g = dynamic_cast<const geoid_model*>(m.get());
        // Compares the file name as written, case included, and needs no temporary geoid_model as
        // the overload above does.
        if (g && g->model_file() == file_name && m->reference_name == reference_name &&
            m->reference_key == reference_index)
            return m.get();
    }
    return nullptr;
}

vertical_model* vertical_datum::find_fixed_offset(double value, const std::string& reference_name,
                                                  int reference_index) const
{
    return find_model(fixed_vertical_offset(value, reference_name, reference_index));
}

bool vertical_datum::has_model(int model_code, const std::string& model_file, const std::string& reference_name,
                               int reference_index) const
{
    for (const auto& m : held_models) {
        if (m->reference_key != reference_index || m->reference_name != reference_name)
            continue;
        // The held model decides what is compared: for a .zgfvom or .pro file only the file name
        // counts and model_code is ignored; for any other it is the reverse.
        if (is_local_height_model_file(m->model_file) ? m->model_file == model_file : m->get_model_code() == model_code)
            return true;
    }
    return false;
}

bool vertical_datum::has_model_of_kind(int kind, const std::string& reference_name, int reference_index) const
{
    for (const auto& m : held_models)
        if (m->get_model_kind() == kind && m->reference_name == reference_name && m->reference_key == reference_index)
            return true;
    return false;
}

// n counts fixed offsets only, from 0, skipping geoid models. With offsets 0.5 and -0.2, n = 1
// gives -0.2, n = -1 gives the sum 0.3, and n = 2 gives 0.0. A result of 0.0 therefore does not
// tell a missing offset from a zero one.
double vertical_datum::fixed_offset(int n) const
{
    double sum = 0.0;
    int i = 0;
    for (const auto& m : held_models) {
        const auto* f = dynamic_cast<const fixed_vertical_offset*>(m.get());
        if (!f || m->get_model_kind() != height_model_fixed_offset)
            continue;
        if (n == i)
            return f->offset;
        sum += f->offset;
        ++i;
    }
    return n == -1 ? sum : 0.0;
}

double vertical_datum::fixed_offset(int n, const unit_of_measure& u) const
{
    // Converts by dividing: an offset of 0.3048 in a unit of factor 0.3048 gives 1.0. A zero
    // factor is treated as 1.
    return fixed_offset(n) / (u.factor != 0.0 ? u.factor : 1.0);
}

// The reference is kept in up to three places: the model, its record and its built operation.
// Changing it here keeps them in agreement, which direct writes to the model's members would not.
void vertical_datum::set_model_reference(vertical_model& model, const std::string& reference_name, int reference_index)
{
    model.reference_name = reference_name;
    model.reference_key = reference_index;
    if (model.record)
        model.record->datum = index_item(reference_name, reference_index);
    if (operation* op = model.built_operation()) {
        op->set_names(reference_name);
        op->set_indices(reference_index);
    }
}

void vertical_datum::remove_model(vertical_model* model)
{
    if (!model)
        return;
    // Looks the model up by address, so a pointer that this datum does not hold is ignored.
    const auto it = std::find_if(held_models.begin(), held_models.end(),
                                 [model](const std::unique_ptr<vertical_model>& m) { return m.get() == model; });
    if (it == held_models.end())
        return;
    // Must come before the erase: that destroys the model, and the datum's operation would be left
    // referring to the model's own operation. The caller's pointer is dangling afterwards.
    if (vertical_datum_operation* op = built_vertical_operation())
        op->remove_model_operation(model->built_operation());
    held_models.erase(it);
    held_models.shrink_to_fit();
}

void vertical_datum::remove_models_of_kind(int kind)
{
    // Collected first, because remove_model() erases from held_models and would invalidate the
    // iterators of a loop over it. The remaining pointers stay good as the vector shrinks.
    std::vector<vertical_model*> doomed;
    for (const auto& m : held_models)
        if (m->get_model_kind() == kind)
            doomed.push_back(m.get());
    for (vertical_model* m : doomed)
        remove_model(m);
}

void vertical_datum::clear_models()
{
    // Detaches each model's operation before the models are destroyed. The datum's operation
    // itself stays; operator= and reset() drop it in a separate step.
    if (vertical_datum_operation* op = built_vertical_operation())
        for (const auto& m : held_models)
            op->remove_model_operation(m->built_operation());
    held_models.clear();
}

}  // namespace Zel::geo2

/*
 * Converts a list of ASCII layouts to XML text and back. Reading parses the text into a DOM, wraps
 * it in a Tree that finds children by name, checks the root and the version, and appends one
 * layout after another to the caller's list. Writing goes through a Writer that tracks the
 * indentation. Both directions must agree on the element names and on numbering from 0, because a
 * name the reader does not find either yields a default or ends the read. Exceptions from parsing
 * or saving are logged and become a false result.
 */
#include "soundvelocity/ascii/LayoutFile.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/text/WholeFile.h"
#include "foundation/xml/XmlDom.h"
#include "foundation/xml/XmlEscape.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"

namespace Zel::Format::ASCII {

namespace {

using Zel::xml::dom;

// Finds child elements by name through an index per parent, built on the first request for that
// parent. A layout's fields are looked up one by one, so scanning the child list each time would
// make the cost quadratic. Elements are passed around as DOM node numbers, and the dom is held by
// reference, so it must outlive the Tree.
class Tree {
public:
    explicit Tree(const dom& d) : m_dom(d) {}

    // The first child element of that name.
    std::optional<size_t> Child(size_t parent, const std::string& name)
    {
        auto& index = Index(parent);
        const auto it = index.find(name);
        if (it == index.end())
            return std::nullopt;
        return it->second;
    }

    // For elements the file cannot do without: the exception ends the read and is caught in
    // ReadText. Child and the typed getters leave an absent element to their caller.
    size_t Required(size_t parent, const std::string& name)
    {
        const auto child = Child(parent, name);
        if (!child)
            throw std::runtime_error("missing element " + name);
        return *child;
    }

    // Joins the child's direct text nodes; text inside nested elements is left out. An element
    // without text gives an empty string, an absent one gives nullopt. Blanks at the ends are
    // kept.
    std::optional<std::string> Text(size_t parent, const std::string& name)
    {
        const auto child = Child(parent, name);
        if (!child)
            return std::nullopt;
        std::string text;
        for (size_t c : m_dom.at(*child).children)
            if (const auto* t = std::get_if<dom::text>(&m_dom.at(c).value))
                text += t->characters;
        return text;
    }

    // The fallback covers an absent element and also text that is not one whole number in range: "
    // 12 " gives 12, while "12a", "+12", "" and "3000000000" give the fallback.
    int32_t Int(size_t parent, const std::string& name, int32_t fallback)
    {
        const auto text = Text(parent, name);
        if (!text)
            return fallback;
        const std::string t = Trimmed(*text);
        int32_t value = 0;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), value);
        // from_chars reports success even when it stops before the end, as in "12a", so the end
        // pointer is compared too.
        if (r.ec != std::errc() || r.ptr != t.data() + t.size() || t.empty())
            return fallback;
        return value;
    }

    // The children named "<prefix><k>" for 0 <= k < count, by k: as many lookups as the
    // element has children, however large a count the file claims.
    std::vector<size_t> NumberedChildren(size_t parent, const std::string& prefix, int32_t count)
    {
        std::vector<std::pair<int32_t, size_t>> found;
        const auto& index = Index(parent);
        // The map is ordered by name, so the names with this prefix lie next to each other from
        // lower_bound on.
        for (auto it = index.lower_bound(prefix); it != index.end() && it->first.starts_with(prefix); ++it) {
            const std::string_view digits = std::string_view(it->first).substr(prefix.size());
            int32_t k = 0;
            const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), k);
            // The comparison with to_string admits one spelling per number: "Category_1" is taken
            // and "Category_01" is not, so no k occurs twice. The bare prefix without digits
            // already fails in from_chars.
            if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || k < 0 || k >= count ||
                std::to_string(k) != digits)
                continue;
            found.emplace_back(k, it->second);
        }
        // Names are ordered as text, which puts "Category_10" before "Category_2"; sorting the
        // pairs restores the numeric order.
        std::sort(found.begin(), found.end());
        std::vector<size_t> children;
        for (const auto& numbered : found)
            children.push_back(numbered.second);
        return children;
    }

    // As strict as Int. from_chars expects a decimal point in every locale, which is why ScaleText
    // must write one.
    double Double(size_t parent, const std::string& name, double fallback)
    {
        const auto text = Text(parent, name);
        if (!text)
            return fallback;
        const std::string t = Trimmed(*text);
        double value = 0.0;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), value);
        if (r.ec != std::errc() || r.ptr != t.data() + t.size() || t.empty())
            return fallback;
        return value;
    }

private:
    // Needed because from_chars does not skip leading blanks, and trailing ones would fail the
    // check of the end pointer.
    static std::string Trimmed(const std::string& text)
    {
        const size_t first = text.find_first_not_of(" \t\r\n");
        if (first == std::string::npos)
            return std::string();
        const size_t last = text.find_last_not_of(" \t\r\n");
        return text.substr(first, last - first + 1);
    }

    // References into a std::map survive later insertions, so a returned index stays valid while
    // other parents are indexed.
    std::map<std::string, size_t>& Index(size_t parent)
    {
        auto it = m_index.find(parent);
        if (it != m_index.end())
            return it->second;
        auto& index = m_index[parent];
        // emplace keeps an entry that is already there, so of several children with the same name
        // the first one counts.
        for (size_t c : m_dom.at(parent).children)
            if (const auto* e = std::get_if<dom::element>(&m_dom.at(c).value))
                index.emplace(e->local_name, c);
        return index;
    }

    const dom& m_dom;
    std::map<size_t, std::map<std::string, size_t>> m_index;
};

std::string Numbered(const char* prefix, int64_t k) { return std::string(prefix) + std::to_string(k); }

// Scalars that are absent or malformed take the defaults given here, but an absent field element
// throws. The categories have to be in the layout before the fields are read, since each field
// takes its value type from them.
void ReadLayout(Tree& tree, size_t element, CLayout& layout)
{
    layout.description = tree.Text(element, "Description").value_or("");
    // The text is compared exactly and untrimmed, so "yes" or " Yes" reads as false.
    layout.readOnly = tree.Text(element, "Read_Only").value_or("No") == "Yes";
    layout.separation = tree.Int(element, "Separation", 44);
    layout.termination = tree.Int(element, "Termination", 13);
    layout.header = tree.Int(element, "Header", 0);
    layout.startRow = tree.Int(element, "Start_Row", 0);
    layout.endRow = tree.Int(element, "End_Row", 0);
    const int32_t categoryCount = tree.Int(element, "Number_Of_Categories", 0);
    CCategoryContainer categories;
    // Gaps in the numbering are accepted, because WriteLayout counts categories of type Skip
    // without writing them. With the second of three skipped, the file holds the count 3,
    // Category_0 and Category_2.
    for (const size_t category : tree.NumberedChildren(element, "Category_", categoryCount)) {
        const int32_t index = tree.Int(category, "Index", -1);
        // An absent or unreadable index arrives as -1; such a category has no key in the container
        // and is dropped.
        if (index < 0)
            continue;
        CategoryInfo info;
        info.description = tree.Text(category, "Description").value_or("");
        info.valueType = tree.Int(category, "Value_Type", 0);
        categories.SetCategory(index, info);
    }
    layout.categories = categories;
    const int32_t fieldCount = tree.Int(element, "Number_Of_Fields", 0);
    for (int32_t k = 0; k < fieldCount; ++k) {
        // Unlike categories, fields may have no gaps. The throw at the first absent one also ends
        // the loop early when the count exceeds the elements present.
        const size_t f = tree.Required(element, Numbered("Field_", k));
        CField field;
        field.id = tree.Int(f, "ID", 0);
        field.formatType = tree.Int(f, "Format_Type", 0);
        field.formatString = tree.Text(f, "Format_String").value_or("");
        field.start = tree.Int(f, "Start", 0);
        field.end = tree.Int(f, "End", 0);
        field.length = tree.Int(f, "Length", 0);
        field.category = tree.Int(f, "Category", 0);
        field.scaleFactor = tree.Double(f, "Scale_Factor", 1.0);
        // The value type is not stored with the field in the file; it follows from the field's
        // category.
        field.valueType = layout.categories[field.category].valueType;
        layout.AddField(field);
    }
}

// Builds indented XML text. Open and Close must be paired with the same name, which nothing here
// checks. Leaf values are escaped but names are written as given.
class Writer {
public:
    void Open(const std::string& name)
    {
        Indent();
        m_out << '<' << name << ">\n";
        ++m_depth;
    }
    void Close(const std::string& name)
    {
        --m_depth;
        Indent();
        m_out << "</" << name << ">\n";
    }
    void Leaf(const std::string& name, const std::string& value)
    {
        Indent();
        m_out << '<' << name << '>' << Zel::xml::EscapeText(value) << "</" << name << ">\n";
    }
    void Leaf(const std::string& name, int64_t value) { Leaf(name, std::to_string(value)); }
    std::string Text() const { return m_out.str(); }

private:
    void Indent()
    {
        for (int i = 0; i < m_depth; ++i)
            m_out << "    ";
    }
    std::ostringstream m_out;
    int m_depth = 0;
};

// 17 significant digits bring every finite double back unchanged; 0.1 becomes 0.10000000000000001.
// snprintf may write a decimal comma under the process locale, and Double would then return its
// fallback.
std::string ScaleText(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    // The classic notation whatever the process locale.
    for (char* p = buffer; *p; ++p)
        if (*p == ',')
            *p = '.';
    return buffer;
}

void WriteLayout(Writer& w, const CLayout& layout)
{
    w.Leaf("Description", layout.description);
    w.Leaf("Read_Only", layout.readOnly ? "Yes" : "No");
    w.Leaf("Separation", layout.separation);
    w.Leaf("Termination", layout.termination);
    w.Leaf("Header", layout.header);
    w.Leaf("Start_Row", layout.startRow);
    w.Leaf("End_Row", layout.endRow);
    w.Leaf("Number_Of_Categories", static_cast<int64_t>(layout.categories.size()));
    int64_t k = 0;
    for (const auto& [index, info] : layout.categories) {
        if (info.valueType != Skip) {
            const std::string name = Numbered("Category_", k);
            w.Open(name);
            w.Leaf("Index", index);
            w.Leaf("Description", info.description);
            w.Leaf("Value_Type", info.valueType);
            w.Close(name);
        }
        // Advances for skipped categories too, so the number is the position in the container,
        // while the Index leaf carries the key.
        ++k;
    }
    w.Leaf("Number_Of_Fields", static_cast<int64_t>(layout.fields.size()));
    k = 0;
    for (const CField& field : layout.fields) {
        const std::string name = Numbered("Field_", k++);
        w.Open(name);
        w.Leaf("ID", field.id);
        w.Leaf("Format_Type", field.formatType);
        w.Leaf("Format_String", field.formatString);
        w.Leaf("Start", field.start);
        w.Leaf("End", field.end);
        w.Leaf("Length", field.length);
        w.Leaf("Category", field.category);
        w.Leaf("Scale_Factor", ScaleText(field.scaleFactor));
        w.Close(name);
    }
}

}  // namespace

bool CLayoutFile::ReadText(const std::string& content)
{
    try {
        std::istringstream stream(content);
        Zel::xml::reader reader(stream);
        const dom document(reader);
        // An empty document has no root node to ask for, so this comes before root().
        if (document.size() == 0)
            return false;
        Tree tree(document);
        const auto* root = std::get_if<dom::element>(&document.at(document.root()).value);
        if (root == nullptr || root->local_name != "settings")
            return false;
        const size_t format = tree.Required(document.root(), "ASCII_Format");
        const size_t general = tree.Required(format, "General");
        // An absent or unreadable version reads as 0 and is refused like any other mismatch.
        if (tree.Int(general, "Version", 0) != kLayoutFileVersion)
            return false;
        const int32_t count = tree.Int(general, "Number_of_Layouts", 0);
        // A count of zero, or a negative one, appends nothing and still succeeds.
        for (int32_t i = 0; i < count; ++i) {
            const size_t element = tree.Required(format, Numbered("Layout_", i));
            CLayout layout;
            ReadLayout(tree, element, layout);
            // Reached only when ReadLayout has returned, so a throw halfway through a layout
            // leaves no partial entry in the list.
            m_layouts.push_back(layout);
        }
        return true;
    } catch (const std::exception& e) {
        Zel::LogHandledError(Zel::LogLevel::warning, "The ASCII layouts cannot be read", e);
        return false;
    }
}

bool CLayoutFile::Read(const std::string& path)
{
    std::error_code error;
    // A file that does not exist returns without a log entry. The error_code overload keeps the
    // check itself from throwing.
    if (!std::filesystem::exists(path, error))
        return false;
    std::string content;
    try {
        content = Zel::ReadLimitedFile(path, kMaxLayoutFileBytes, "a layout file");
    } catch (const Zel::whole_file_error& e) {
        Zel::LogHandledError(Zel::LogLevel::warning, "The ASCII layouts cannot be read", e);
        return false;
    }
    return ReadText(content);
}

std::string CLayoutFile::ToText() const
{
    Writer w;
    w.Open("settings");
    w.Open("ASCII_Format");
    w.Open("General");
    w.Leaf("Version", kLayoutFileVersion);
    // The count comes from the same list as the loop below, so it matches the names Layout_0 to
    // Layout_(count - 1) that ReadText requires.
    w.Leaf("Number_of_Layouts", static_cast<int64_t>(m_layouts.size()));
    w.Close("General");
    for (size_t i = 0; i < m_layouts.size(); ++i) {
        const std::string name = Numbered("Layout_", static_cast<int64_t>(i));
        w.Open(name);
        WriteLayout(w, m_layouts[i]);
        w.Close(name);
    }
    w.Close("ASCII_Format");
    w.Close("settings");
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + w.Text();
}

bool CLayoutFile::Write(const std::string& path) const
{
    try {
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        // A bare file name has an empty parent path, and then there is no folder to create.
        if (!parent.empty())
            std::filesystem::create_directories(parent);
        // The whole text is built in memory before the replacement starts, so a failure in ToText
        // does not touch the file.
        ReplaceFileContent(path, ToText());
        return true;
    } catch (const std::exception& e) {
        Zel::LogHandledError(Zel::LogLevel::error, "The ASCII layouts are not saved in " + path, e);
        return false;
    }
}

}  // namespace Zel::Format::ASCII

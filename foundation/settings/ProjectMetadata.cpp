/*
 * Loads a small XML file of top-level elements into named fields and writes changed ones back
 * without losing whatever else the file holds. The constructor goes through ReadFile and
 * TakeFields; the setters touch only memory and mark a field as changed. Save reads the file
 * again, lays the marked fields over that fresh tree, refreshes the others from it and hands the
 * tree to WriteFile, which replaces the file. The destructor saves when a field is still marked,
 * but it can only log a failure, so a caller who must know the outcome calls Save.
 */
#include "foundation/settings/ProjectMetadata.h"
#include "foundation/text/Log.h"
#include "foundation/text/WholeFile.h"
#include "platform/FileReplace.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace pt = boost::property_tree;

// Defined here because the header only declares the name; users of the class therefore do not need
// the property tree headers.
struct ProjectMetadata::Tree {
    pt::ptree root;
};

namespace {

// Lowest version number WriteFile puts into a file; a higher one already there is kept.
constexpr int kMinimumVersion = 100;
// The XML reader and the tree recurse once per level of elements: a deeper
// file is refused before it reaches them.
constexpr std::size_t kMaxElementDepth = 256;
// A handful of fields and what other programs keep beside them.
constexpr std::uintmax_t kMaxMetadataBytes = 16u << 20;

// The deepest nesting of elements in `text`, found without parsing it. Comments,
// CDATA sections, processing instructions, declarations and quoted attribute
// values are skipped, so that markup inside them does not count.
std::size_t ElementDepth(const std::string& text)
{
    // Example: an element that holds one self-closing child and one child with separate opening
    // and closing tags goes to 1, stays at 1, goes to 2 and falls back, so the result is 2. Names
    // are not matched; whether the text is well formed is left to the parser.
    std::size_t depth = 0, deepest = 0;
    std::size_t i = 0;
    // An unterminated section moves i to the end of the text, where the next find fails and the
    // loop ends.
    auto skipPast = [&](std::size_t from, const char* end, std::size_t endLength) {
        const std::size_t at = text.find(end, from);
        i = at == std::string::npos ? text.size() : at + endLength;
    };
    while ((i = text.find('<', i)) != std::string::npos) {
        if (text.compare(i, 4, "<!--") == 0) {
            skipPast(i + 4, "-->", 3);
            continue;
        }
        if (text.compare(i, 9, "<![CDATA[") == 0) {
            skipPast(i + 9, "]]>", 3);
            continue;
        }
        if (text.compare(i, 2, "<?") == 0) {
            skipPast(i + 2, "?>", 2);
            continue;
        }
        const bool declaration = text.compare(i, 2, "<!") == 0;
        const bool closing = text.compare(i, 2, "</") == 0;
        bool selfClosing = false;
        char quote = 0;
        // Remembers which quote character opened a value, because the other kind may appear inside
        // it as plain text.
        for (++i; i < text.size(); ++i) {
            const char c = text[i];
            if (quote != 0) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                selfClosing = text[i - 1] == '/';
                ++i;
                break;
            }
        }
        if (declaration)
            continue;
        // A stray closing tag at depth 0 is ignored; the count is unsigned and would wrap to a
        // huge value.
        if (closing)
            depth -= depth > 0 ? 1 : 0;
        else if (!selfClosing)
            deepest = std::max(deepest, ++depth);
    }
    return deepest;
}

// Accepts a number only when it fills the whole text, apart from surrounding white space: "12.5 "
// gives 12.5, while "12.5m" and an empty text give no value.
std::optional<double> ParseWholeNumber(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtod does not clear errno on success, so an ERANGE left by an earlier call would look like
    // a failure of this one.
    errno = 0;
    const double value = std::strtod(begin, &end);
    if (end == begin || errno == ERANGE)
        return std::nullopt;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')
        ++end;
    if (*end != '\0')
        return std::nullopt;
    return value;
}

std::optional<int> ParseWholeInteger(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    // long has 64 bits on 64-bit Linux, so strtol takes 3000000000 without complaint; the range
    // test refuses it before the cast to int.
    if (end == begin || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')
        ++end;
    if (*end != '\0')
        return std::nullopt;
    return static_cast<int>(value);
}

// Sets the first top-level element `key` to `value`, or appends one.
void PutFirst(pt::ptree& root, const std::string& key, const std::string& value)
{
    // put_value replaces only the text of the element, so attributes and child elements below it
    // stay.
    auto it = root.find(key);
    if (it != root.not_found())
        it->second.put_value(value);
    else
        root.push_back({key, pt::ptree(value)});
}

}  // namespace

ProjectMetadata::ProjectMetadata(std::filesystem::path filePath) : m_path(std::move(filePath))
{
    // A file that cannot be read leaves the fields without values and ReadFailed() true, so
    // callers can tell it from a file that merely lacks a field.
    Tree tree;
    if (ReadFile(tree))
        TakeFields(tree);
}

ProjectMetadata::~ProjectMetadata()
{
    // A Save that failed while reading leaves its fields marked, so the destructor makes one more
    // attempt and logs the result.
    if (!AnyChanged())
        return;
    // A destructor cannot pass an error on: a failed save is logged with its file and cause.
    const std::string file = m_path.string();
    try {
        if (!Save())
            ZLog::LogMessage(ZLog::Error, "Project metadata \"%s\" not saved: the file cannot be read or written",
                             file.c_str());
    } catch (const std::exception& e) {
        ZLog::LogMessage(ZLog::Error, "Project metadata \"%s\" not saved: %s", file.c_str(), e.what());
    } catch (...) {
        // Destructor boundary: nothing may leave it.
        ZLog::LogMessage(ZLog::Error, "Project metadata \"%s\" not saved", file.c_str());
    }
}

std::optional<std::string> ProjectMetadata::GetDescription() const { return m_description.value; }
std::optional<std::string> ProjectMetadata::GetUser() const { return m_user.value; }
std::optional<std::string> ProjectMetadata::GetSurveyType() const { return m_surveyType.value; }
std::optional<std::string> ProjectMetadata::GetCrsWkt() const { return m_crsWkt.value; }
std::optional<std::string> ProjectMetadata::GetJobNumber() const { return m_jobNumber.value; }

void ProjectMetadata::SetDescription(const std::string& value) { SetField(m_description, value); }
void ProjectMetadata::SetUser(const std::string& value) { SetField(m_user, value); }
void ProjectMetadata::SetSurveyType(const std::string& value) { SetField(m_surveyType, value); }
void ProjectMetadata::SetCrsWkt(const std::string& value) { SetField(m_crsWkt, value); }
void ProjectMetadata::SetJobNumber(const std::string& value) { SetField(m_jobNumber, value); }

// Setting the value a field already has does not mark it, and so causes no write. A field without
// a value differs even from an empty string: setting "" on it adds an empty element to the file.
void ProjectMetadata::SetField(StringField& field, const std::string& value)
{
    if (field.value && *field.value == value)
        return;
    field.value = value;
    field.changed = true;
}

bool ProjectMetadata::AnyChanged() const
{
    for (const StringField* f :
         {&m_description, &m_user, &m_surveyType, &m_crsWkt, &m_creationApp, &m_lastOpenedApp, &m_jobNumber})
        if (f->changed)
            return true;
    return m_creationTime.changed || m_lastOpenedTime.changed;
}

bool ProjectMetadata::ReadFile(Tree& tree)
{
    // Set first, so that the early exits with false need not do it; the two successful exits clear
    // it.
    m_readFailed = true;
    tree.root.clear();
    std::error_code ec;
    const bool exists = std::filesystem::exists(m_path, ec);
    // No file yet counts as a successful read of an empty tree, which lets the first Save create
    // the file.
    if (ec || !exists) {
        m_readFailed = false;
        m_version = 0;
        return true;
    }
    std::string text;
    try {
        text = Zel::ReadLimitedFile(m_path, kMaxMetadataBytes, "a project metadata file");
    } catch (const Zel::whole_file_error& e) {
        ZLog::LogMessage(ZLog::Error, "%s", e.what());
        return false;
    }
    if (ElementDepth(text) > kMaxElementDepth)
        return false;
    std::istringstream in(text);
    try {
        pt::read_xml(in, tree.root, pt::xml_parser::trim_whitespace);
    } catch (const pt::ptree_error&) {
        tree.root.clear();
        return false;
    }
    // The declaration is not an element of the file's content.
    tree.root.erase("<xmldecl>");
    m_version = 0;
    // A version that is absent or not an integer becomes 0, which WriteFile later raises to 100.
    if (auto v = tree.root.get_optional<std::string>("version"))
        m_version = ParseWholeInteger(*v).value_or(0);
    m_readFailed = false;
    return true;
}

// Overwrites the fields and clears their marks, so it fits only the first load, before a setter
// has run. Save has its own helpers because they must keep marked values. A number that cannot be
// parsed gives no value here, yet its element stays in the file.
void ProjectMetadata::TakeFields(const Tree& tree)
{
    auto takeString = [&](StringField& f) {
        auto it = tree.root.find(f.key);
        f.value = it != tree.root.not_found() ? std::optional<std::string>(it->second.data()) : std::nullopt;
        f.changed = false;
    };
    auto takeNumber = [&](NumberField& f) {
        auto it = tree.root.find(f.key);
        f.value = it != tree.root.not_found() ? ParseWholeNumber(it->second.data()) : std::nullopt;
        f.changed = false;
    };
    takeString(m_description);
    takeString(m_user);
    takeString(m_surveyType);
    takeString(m_crsWkt);
    takeString(m_creationApp);
    takeNumber(m_creationTime);
    takeString(m_lastOpenedApp);
    takeNumber(m_lastOpenedTime);
    takeString(m_jobNumber);
}

bool ProjectMetadata::Save()
{
    Tree tree;
    if (!ReadFile(tree))
        return false;

    // An unmarked field takes the value now in the file, so what another program wrote since the
    // last read wins; a marked field overrides it.
    auto applyString = [&](StringField& f) {
        if (!f.changed) {
            auto it = tree.root.find(f.key);
            f.value = it != tree.root.not_found() ? std::optional<std::string>(it->second.data()) : std::nullopt;
        } else if (f.value) {
            PutFirst(tree.root, f.key, *f.value);
        } else {
            tree.root.erase(f.key);
        }
        f.changed = false;
    };
    auto applyNumber = [&](NumberField& f) {
        if (!f.changed) {
            auto it = tree.root.find(f.key);
            f.value = it != tree.root.not_found() ? ParseWholeNumber(it->second.data()) : std::nullopt;
        } else if (f.value) {
            char text[40];
            // Seventeen significant digits are enough for strtod to get the same double back.
            std::snprintf(text, sizeof text, "%.17g", *f.value);
            PutFirst(tree.root, f.key, text);
        } else {
            tree.root.erase(f.key);
        }
        f.changed = false;
    };
    applyString(m_description);
    applyString(m_user);
    applyString(m_surveyType);
    applyString(m_crsWkt);
    applyString(m_creationApp);
    applyNumber(m_creationTime);
    applyString(m_lastOpenedApp);
    applyNumber(m_lastOpenedTime);
    applyString(m_jobNumber);
    return WriteFile(tree);
}

bool ProjectMetadata::WriteFile(Tree& tree)
{
    // Never lowers the version: a new file (0) gets 100, and a file with 120 keeps 120.
    PutFirst(tree.root, "version", std::to_string(std::max(m_version, kMinimumVersion)));

    std::ostringstream out;
    try {
        pt::write_xml(out, tree.root, pt::xml_writer_make_settings<std::string>('\t', 1, "utf-8"));
    } catch (const pt::ptree_error&) {
        return false;
    }
    if (!out)
        return false;

    // A failed write leaves the old file.
    try {
        Zel::ReplaceFileContent(m_path.string(), out.str());
    } catch (const Zel::FileException& e) {
        ZLog::LogMessage(ZLog::Error, "%s", e.what());
        return false;
    }
    // Raised only once the file has been replaced, so after a failed write Version() still tells
    // what the last read found.
    m_version = std::max(m_version, kMinimumVersion);
    return true;
}

#pragma once
// The program's string table: texts looked up by resource id, one table per
// language. English is complete; a text missing in another language falls
// back to English.
#include <cstdint>
#include <span>
#include <string>

namespace Zel::Strings {

enum class Language { English, German, French };

struct Entry {
    std::int32_t id;
    const char* text;  // UTF-8
};

// The table of a language, sorted by id (German and French are empty for now).
std::span<const Entry> Table(Language language);

// The text of an id; empty when no table has it.
std::string GetString(std::int32_t id, Language language = Language::English);
bool HasString(std::int32_t id, Language language = Language::English);

}  // namespace Zel::Strings

// The resource library's string function: the English text of an id.
std::string ZRES_GetString(std::int32_t id);

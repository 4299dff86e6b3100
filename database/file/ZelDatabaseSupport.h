#pragma once
// Helpers the parts of CZELDatabase share (reading, writing, whole-file operations).
#include <cstring>
#include <exception>
#include <string>

#include "database/codecs/ZelFile.h"
#include "platform/File.h"

namespace Zel::DatabaseSupport {

// The first format whose adjustment block starts with a version byte.
inline constexpr int kFirstVersionedAdjustmentFormat = 9;

inline std::string QuotePath(const std::string& path)
{
    std::string q = "\"";
    for (char c : path) {
        if (c == '"' || c == '&')
            q += '&';
        q += c;
    }
    return q + "\"";
}

inline bool HasHeaderBlock(CZELFile& file)
{
    return file.FindBlock(blockHeaderDefinitions) || file.FindBlock(blockHeaderDefinitionsOld);
}

// The header list's message is about records; a file without a header block is no database at all.
inline std::string NotDatabaseCause() { return "no header block: it is not a template or recorded database"; }

// The cause of a failed open or write, without the path the exception repeats.
inline std::string CauseOf(const std::exception& e)
{
    if (const auto* f = dynamic_cast<const Zel::FileException*>(&e); f && f->GetOsError() != 0)
        return std::strerror(f->GetOsError());
    return e.what();
}

}  // namespace Zel::DatabaseSupport

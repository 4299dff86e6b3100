#pragma once
// Export of a template database's header records to an XML file beside it.
#include <cstdint>
#include <string>

namespace Zel::TemplateXml {

struct ExportParameters {
    std::int32_t options = 1;  // bit 0 set; other bits reserved
    std::string database;      // full path of the template database
    std::string target;        // the file written; empty: XmlPathFor(database)
    std::int32_t errorCode = 0;
    std::string errorText;
};

enum ExportError : std::int32_t {
    exportOk = 0,
    exportCannotRead = 1,
    exportDamaged = 2,
    exportCannotWrite = 3,
};

// "<database without extension>.xml" beside the database.
std::string XmlPathFor(const std::string& database);

// Reads the database (read-only) and writes its header records, one element
// each with id, flag and data as hex, to the target (XmlPathFor(database)
// when none is given); a target that is the database itself is refused. The file is
// replaced through Zel::ReplaceFileContent, so a failure leaves any existing
// file untouched. False with errorCode and errorText set on failure.
bool Export(ExportParameters& parameters);

}  // namespace Zel::TemplateXml

#pragma once
// Readers of the driver catalogue files: "drivers.io" (comma-separated lines)
// and "drivers.io.json" (a JSON object with a "drivers" array, whose
// enumerated values the schema documents of the "Drivers/Schema" folder
// name). A reader turns one file into entries; the catalogue decides which
// files are read.
#include "systems/drivers/DriversIOEntry.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace DriversIO {

// Entries never change once built, so catalogues may share them.
using EntryList = std::vector<std::shared_ptr<const Entry>>;

// A catalogue or schema file that cannot be used; the message names the file.
class CatalogueError : public std::runtime_error {
public:
    // `kind` names what the file is in the message.
    CatalogueError(const std::string& path, const std::string& cause, const char* kind = "Driver catalogue file");
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

class FileReader {
public:
    // The entries of a file, in file order; empty for a missing file or a
    // file name that is not the reader's.
    virtual EntryList Read(const std::string& path) = 0;
    // The lines or elements the last Read left out, each with the file, the place,
    // the field and why.
    virtual std::vector<std::string> Refusals() const { return {}; }
    virtual ~FileReader() = default;
};

class FileReaderLegacy final : public FileReader {
public:
    // A line that is no driver (EntryLegacy::Refusal) is left out and listed.
    EntryList Read(const std::string& path) override;
    std::vector<std::string> Refusals() const override { return m_refusals; }

private:
    std::vector<std::string> m_refusals;
};

class FileReaderJSON final : public FileReader {
public:
    // Throws CatalogueError for a syntax error in the file or in a schema
    // document, a root that is not an object, or a value of the wrong kind.
    // The entries of a file are kept for the process and read again only when
    // the file (its size, modification time or identity) or the schema
    // documents changed.
    EntryList Read(const std::string& path) override;

    // The schema documents of the schema folder (one per file name, by name);
    // each document is parsed again only when its file changed.
    static Zel::Json::SchemaList LoadSchemas();
    // The entries of JSON text read with the given schemas; `source` names
    // it in errors.
    static EntryList ReadText(const std::string& text, const Zel::Json::SchemaList& schemas, const std::string& source);
};

}  // namespace DriversIO

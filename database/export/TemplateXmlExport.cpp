/*
 * Writes the header records of a template database as XML text, with each record's bytes in
 * hexadecimal. Export clears the error fields, reads the records into a list, settles the target
 * path, and only then builds the text and replaces the target. Each step that fails stores its
 * code and message in the parameters and ends the export, so nothing is written after a read
 * error.
 */
#include "database/export/TemplateXmlExport.h"

#include <filesystem>
#include <span>

#include "database/codecs/ZelFile.h"
#include "database/records/HdrList.h"
#include "foundation/xml/XmlEscape.h"
#include "platform/FileReplace.h"

namespace fs = std::filesystem;

namespace Zel::TemplateXml {

namespace {

std::string EscapeXml(const std::string& text) { return Zel::xml::EscapeText(text); }

std::string Hex(std::span<const std::uint8_t> bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        // High half first, so the byte 0x4F becomes "4F" and each byte takes exactly two
        // characters.
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
    }
    return out;
}

// Returns false so that a caller can record the error and leave in one statement.
bool Fail(ExportParameters& p, ExportError code, const std::string& text)
{
    p.errorCode = code;
    p.errorText = text;
    return false;
}

// Reads the header records; false with the parameters' error set.
bool ReadHeader(ExportParameters& p, CHdrList& header)
{
    CZELFile file;
    Zel::FileException openError(Zel::FileException::none, 0, p.database, "");
    if (!file.Open(p.database, Zel::File::modeRead, &openError))
        return Fail(p, exportCannotRead, openError.what());
    try {
        const std::uint64_t length = file.GetLength();
        // An empty file is a valid database without records: it exports as a template element with
        // records="0", as does a block count of 0. Files of 1 to 3 bytes cannot hold the 4-byte
        // count and are reported as damaged.
        if (length == 0)
            return true;
        if (length < 4)
            return Fail(p, exportDamaged, p.database + ": the file is too short for a block count");
        file.SeekToBegin();
        const std::int32_t count = file.GetBlockCount();
        if (count < 0)
            return Fail(p, exportDamaged, p.database + ": the block count is negative");
        if (count == 0)
            return true;
        if (!header.Read(file, false, hdrReadOnly))
            return Fail(p, exportDamaged, p.database + ": " + header.GetLastError());
    } catch (const Zel::FileException& e) {
        return Fail(p, exportDamaged, e.what());
    }
    return true;
}

std::string BuildXml(const ExportParameters& p, const CHdrList& header)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml +=
        "<template database=\"" + EscapeXml(p.database) + "\" records=\"" + std::to_string(header.GetCount()) + "\">\n";
    // Records appear in list order. Only the path needs escaping, as the rest is numbers and hex
    // digits.
    for (const auto& entry : header.Entries()) {
        xml += "  <record id=\"" + std::to_string(entry->recordId) + "\" flag=\"" +
               std::to_string(static_cast<int>(entry->flag)) + "\" size=\"" + std::to_string(entry->Size()) + "\">" +
               Hex(entry->data) + "</record>\n";
    }
    xml += "</template>\n";
    return xml;
}

}  // namespace

std::string XmlPathFor(const std::string& database) { return fs::path(database).replace_extension(".xml").string(); }

bool Export(ExportParameters& p)
{
    p.errorCode = exportOk;
    p.errorText.clear();
    if (p.database.empty())
        return Fail(p, exportCannotRead, "No database given");

    CHdrList header;
    if (!ReadHeader(p, header))
        return false;

    const std::string target = p.target.empty() ? XmlPathFor(p.database) : p.target;
    std::error_code ec;
    // The text comparison catches the same path; fs::equivalent also catches another spelling or a
    // link to the same file. With `ec` passed it returns false instead of throwing when the target
    // does not exist yet, so a new file is accepted.
    if (target == p.database || fs::equivalent(target, p.database, ec))
        return Fail(p, exportCannotWrite, target + ": the export would replace the database");
    try {
        ReplaceFileContent(target, BuildXml(p, header));
    } catch (const FileException& e) {
        return Fail(p, exportCannotWrite, e.what());
    }
    return true;
}

}  // namespace Zel::TemplateXml

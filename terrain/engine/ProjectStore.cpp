/*
 * Stores a project as an SQLite database and reads it back with checks. Reading runs one function
 * per table in a fixed order, and the first bad value ends it with an emptied ProjectContent and a
 * reason that names the table. Writing fills a temporary database in one transaction, closes it
 * and then lets it replace the target. Handles are positions: record i of the vector is row i + 1,
 * and layer i is row i, so both sides depend on numbering without gaps.
 */
#include "terrain/engine/ProjectStore.h"

#include "platform/FileReplace.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

namespace Zel::terrain {

namespace {

// The INSERT statements in Write that name no columns depend on the column order here. `value` in
// the project table has no declared type, so one column keeps integers, reals and texts as they
// were bound.
constexpr std::string_view kSchema = R"sql(
CREATE TABLE tm_version(version INTEGER NOT NULL);
CREATE TABLE project(key TEXT PRIMARY KEY, value);
CREATE TABLE layers(idx INTEGER PRIMARY KEY, name TEXT NOT NULL, d0 REAL, d1 REAL,
  v0 INTEGER, v1 INTEGER, v2 INTEGER, v3 INTEGER, v4 INTEGER, v5 INTEGER, v6 INTEGER, v7 INTEGER, v8 INTEGER);
CREATE TABLE records(handle INTEGER PRIMARY KEY, type INTEGER, layer INTEGER, colour INTEGER, deleted INTEGER,
  linked INTEGER, mark INTEGER, value6 INTEGER, flags INTEGER, view INTEGER, name TEXT, point_number INTEGER,
  x REAL, y REAL, z REAL, label TEXT, elevation REAL, start_station REAL, text TEXT, text_height REAL,
  block_name TEXT);
CREATE TABLE set_entries(handle INTEGER, position INTEGER, number INTEGER, PRIMARY KEY(handle, position));
CREATE TABLE vertices(handle INTEGER, position INTEGER, x REAL, y REAL, z REAL, PRIMARY KEY(handle, position));
CREATE TABLE attributes(handle INTEGER, set_name TEXT, name TEXT, number REAL, text TEXT);
CREATE TABLE raw_attributes(handle INTEGER, set_name TEXT, bytes BLOB);
CREATE TABLE images(position INTEGER PRIMARY KEY, path TEXT);
CREATE TABLE dtm_layers(layer INTEGER PRIMARY KEY, outline_start INTEGER);
)sql";

// Limits of what a project file may hold before reading is refused.
constexpr long long kMaxRecords = 50'000'000;
constexpr long long kMaxLayers = 100'000;

// Owns one connection. A failed open leaves get() null, which Exec and Statement both test, so a
// caller may check once at the end. It must outlive its statements, since sqlite3_close refuses a
// connection that still has some.
class Database {
public:
    Database(const std::string& path, int flags)
    {
        if (sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
            // SQLite usually hands out a connection even when opening fails, and it has to be
            // closed. The null set afterwards marks the failure and turns the close in the
            // destructor into a no-op.
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }
    ~Database() { sqlite3_close(m_db); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    sqlite3* get() const { return m_db; }
    bool Exec(std::string_view sql) const
    {
        // sqlite3_exec needs a terminated string, which a string_view does not promise, hence the
        // copy. It runs several statements from one text, so the whole schema goes through one
        // call.
        return m_db && sqlite3_exec(m_db, std::string(sql).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

private:
    sqlite3* m_db = nullptr;
};

// Owns one prepared statement. If preparing fails, m_stmt stays null: the binds do nothing, Run
// and Next return false, and failed() is true. The column readers have no such test and may be
// used only after Next returned true. Parameters count from 1, columns from 0.
class Statement {
public:
    Statement(const Database& db, const char* sql)
    {
        if (db.get() && sqlite3_prepare_v2(db.get(), sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return m_stmt != nullptr; }

    Statement& Bind(int i, long long v)
    {
        if (m_stmt)
            sqlite3_bind_int64(m_stmt, i, v);
        return *this;
    }
    // Without this overload an int would be ambiguous between long long and double.
    Statement& Bind(int i, int v) { return Bind(i, static_cast<long long>(v)); }
    Statement& Bind(int i, double v)
    {
        if (m_stmt)
            sqlite3_bind_double(m_stmt, i, v);
        return *this;
    }
    Statement& Bind(int i, const std::string& v)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so `v` may be a temporary.
        if (m_stmt)
            sqlite3_bind_text(m_stmt, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& BindBlob(int i, const std::string& v)
    {
        if (m_stmt)
            sqlite3_bind_blob(m_stmt, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // Runs a statement without rows and resets it for the next values.
    bool Run()
    {
        if (!m_stmt)
            return false;
        const int r = sqlite3_step(m_stmt);
        // Resetting makes the statement ready for the next row, and clearing the bindings keeps a
        // value of this row from slipping into the next. The result is saved in `r` first.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        return r == SQLITE_DONE;
    }
    // Steps to the next row; false at the end or on an error (see failed()).
    bool Next()
    {
        if (!m_stmt)
            return false;
        const int r = sqlite3_step(m_stmt);
        if (r == SQLITE_ROW)
            return true;
        // Both the end and an error return false, so a reading loop has to ask failed()
        // afterwards, or a read broken off halfway would pass as complete.
        m_failed = r != SQLITE_DONE;
        return false;
    }
    bool failed() const { return m_failed || !m_stmt; }
    long long Int(int c) const { return sqlite3_column_int64(m_stmt, c); }
    int Int32(int c) const
    {
        const long long v = Int(c);
        // A value outside 32 bits becomes 0 instead of being cut: 4294967297 would otherwise turn
        // into 1. Where 0 is itself a valid value, the readers use Int and check the range
        // themselves.
        return v < INT32_MIN || v > INT32_MAX ? 0 : static_cast<int>(v);
    }
    double Real(int c) const { return sqlite3_column_double(m_stmt, c); }
    std::string Text(int c) const
    {
        // The text is fetched before its size, so that sqlite3_column_bytes counts the bytes of
        // the text form. NULL becomes an empty string, and the explicit length keeps zero bytes
        // inside the text.
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, c));
        return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, c))) : std::string();
    }
    std::string Blob(int c) const
    {
        // SQLite returns null for an empty blob as well as for NULL; both become an empty string.
        const auto* b = static_cast<const char*>(sqlite3_column_blob(m_stmt, c));
        return b ? std::string(b, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, c))) : std::string();
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
    bool m_failed = false;
};

bool ValidType(int type)
{
    return type == kPoint || type == kPline || type == kText || type == kSet || type == kTable || type == kAttribute ||
           type == kBlock;
}

// A file without the tm_version table fails to prepare the query, and an empty table has no first
// row. Both give false, just like another version number.
bool CheckVersion(const Database& db)
{
    Statement s(db, "SELECT version FROM tm_version");
    return s.Next() && s.Int(0) == kProjectSchemaVersion;
}

}  // namespace

int ProjectStore::ReadHeader(const std::string& path, int& version, std::int32_t& appMajor, std::int32_t& appMinor)
{
    // The outputs are zeroed first, so a file that cannot be opened or has the wrong version
    // leaves no old values behind.
    version = 0;
    appMajor = appMinor = 0;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return kFileError;
    const Database db(path, SQLITE_OPEN_READONLY);
    if (!db.get())
        return kFileError;
    if (!CheckVersion(db))
        return kFormatError;
    // The caller gets the constant kDatabaseVersion, not the schema version that CheckVersion
    // compared.
    version = kDatabaseVersion;
    Statement s(db, "SELECT key, value FROM project WHERE key IN ('app_major', 'app_minor')");
    // The conditional yields a reference, so the value goes straight into one of the two outputs.
    // A missing key leaves its 0, and the query lets no third key through.
    while (s.Next())
        (s.Text(0) == "app_major" ? appMajor : appMinor) = s.Int32(1);
    return s.failed() ? kFormatError : kOk;
}

namespace {

// Turns a handle from a file into a record, or null when it lies outside the list. It works by
// position, handle 1 being records[0], and so depends on ReadRecords having refused gaps.
Record* RecordOf(ProjectContent& c, long long handle)
{
    return handle >= 1 && handle <= static_cast<long long>(c.records.size()) ? &c.records[handle - 1] : nullptr;
}

// Keys may come in whatever order. A missing key keeps the default of ProjectContent, and an
// unknown one is skipped without an error.
int ReadProjectKeys(const Database& db, ProjectContent& c)
{
    Statement s(db, "SELECT key, value FROM project");
    while (s.Next()) {
        const std::string key = s.Text(0);
        // Reads the number after a prefix: for link_i with size 10, link_i7 gives 7, while
        // link_i12 and link_ix give -1. At least one and at most two digits are let through, so
        // stoi can neither fail nor overflow.
        const auto indexed = [&](std::string_view prefix, std::size_t size) -> int {
            if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0)
                return -1;
            const std::string rest = key.substr(prefix.size());
            if (rest.size() > 2 || rest.find_first_not_of("0123456789") != std::string::npos)
                return -1;
            const int i = std::stoi(rest);
            return i < static_cast<int>(size) ? i : -1;
        };
        int i = -1;
        // Raised to at least 1, because a live point needs a positive number.
        if (key == "next_point")
            c.nextPointNumber = std::max(1, s.Int32(1));
        else if (key == "current_layer")
            c.currentLayer = s.Int32(1);
        else if (key == "isolated")
            c.isolated = s.Int32(1) != 0;
        else if (key == "isolated_layer")
            c.isolatedLayer = s.Int32(1);
        else if (key == "app_major")
            c.appMajor = s.Int32(1);
        else if (key == "app_minor")
            c.appMinor = s.Int32(1);
        else if (key == "unit_factor")
            c.units.factor = s.Real(1);
        else if (key == "unit_letter")
            c.units.letter = static_cast<char>(s.Int32(1));
        else if ((i = indexed("unit_v", 3)) >= 0)
            c.units.values[i] = s.Int32(1);
        else if ((i = indexed("limit", 3)) >= 0)
            c.limits[i] = s.Int32(1);
        else if ((i = indexed("link_d", 3)) >= 0)
            c.link.d[i] = s.Real(1);
        else if ((i = indexed("link_i", 10)) >= 0)
            c.link.i[i] = s.Int32(1);
        else if ((i = indexed("link_t", 4)) >= 0)
            c.link.t[i] = s.Text(1).substr(0, 255);
        else if ((i = indexed("contour_d", 3)) >= 0)
            c.contour.d[i] = s.Real(1);
        else if ((i = indexed("contour_i", 8)) >= 0)
            c.contour.i[i] = s.Int32(1);
        else if ((i = indexed("display_v", 15)) >= 0)
            c.display.v[i] = s.Int32(1);
    }
    if (s.failed())
        return kFormatError;
    // The form !(x > 0) also refuses NaN, which x <= 0 would let through. Infinity passes that
    // comparison and needs isfinite. All checks run after the loop, so defaults and read values
    // are judged alike.
    if (!(c.units.factor > 0) || !std::isfinite(c.units.factor) || c.limits[0] <= 0 || c.limits[1] <= 0 ||
        c.limits[2] <= 0 || !std::isfinite(c.link.d[0]) || !std::isfinite(c.link.d[1]) || c.link.d[0] < 0 ||
        c.link.d[1] < 0 || !(c.contour.d[0] > 0) || !std::isfinite(c.contour.d[0]) || !std::isfinite(c.contour.d[2]))
        return kFormatError;
    return kOk;
}

int ReadLayers(const Database& db, ProjectContent& c)
{
    Statement s(db, "SELECT idx, name, d0, d1, v0, v1, v2, v3, v4, v5, v6, v7, v8 FROM layers ORDER BY idx");
    while (s.Next()) {
        // The rows must be numbered 0, 1, 2 without a gap, because records refer to layers by
        // position: after 0, a row 2 is refused.
        if (s.Int(0) != static_cast<long long>(c.layers.size()) || c.layers.size() >= kMaxLayers)
            return kFormatError;
        Layer l;
        l.name = s.Text(1).substr(0, kLayerNameLength);
        l.settings.d = {s.Real(2), s.Real(3)};
        // Slots 0 to 8 sit in columns 4 to 12 of the query, so this has to move with the column
        // list.
        for (int k = 0; k < 9; ++k)
            l.settings.v[k] = s.Int32(4 + k);
        c.layers.push_back(std::move(l));
    }
    // A project without layers is refused too.
    if (s.failed() || c.layers.empty())
        return kFormatError;
    return kOk;
}

int ReadRecords(const Database& db, ProjectContent& c)
{
    const long long layerCount = static_cast<long long>(c.layers.size());
    Statement s(db, "SELECT handle, type, layer, colour, deleted, linked, mark, value6, flags, view, name, "
                    "point_number, x, y, z, label, elevation, start_station, text, text_height, block_name "
                    "FROM records ORDER BY handle");
    while (s.Next()) {
        // Handles must run 1, 2, 3 without a gap, since the other tables find their record by
        // position. Deleted records therefore stay in the file as rows with their flag set;
        // dropping one would shift the handles after it.
        if (s.Int(0) != static_cast<long long>(c.records.size()) + 1 ||
            static_cast<long long>(c.records.size()) >= kMaxRecords)
            return kFormatError;
        Record r;
        r.type = s.Int32(1);
        // Read in 64 bits on purpose: Int32 would turn a huge value into 0, a valid layer, and the
        // range check below would not notice it.
        const long long layer = s.Int(2);
        r.colour = s.Int32(3);
        r.deleted = s.Int32(4) != 0;
        r.linked = s.Int32(5);
        r.mark = s.Int32(6);
        r.value6 = s.Int32(7);
        r.flags = s.Int32(8);
        r.view = s.Int32(9);
        if (!ValidType(r.type) || layer < 0 || layer >= layerCount || r.view < 0 || r.view >= kViewCount)
            return kFormatError;
        r.layer = static_cast<int>(layer);
        r.name = s.Text(10).substr(0, kRecordNameLength);
        r.pointNumber = s.Int32(11);
        r.x = s.Real(12);
        r.y = s.Real(13);
        r.z = s.Real(14);
        r.label = s.Text(15).substr(0, 16);
        r.elevation = s.Real(16);
        r.startStation = s.Real(17);
        r.text = s.Text(18);
        r.textHeight = s.Real(19);
        r.blockName = s.Text(20).substr(0, 59);
        // In a SET the sign of a number marks a radius point and 0 is refused, so a live point
        // needs a positive number. Deleted points may hold other values.
        if (r.type == kPoint && !r.deleted && r.pointNumber <= 0)
            return kFormatError;
        c.records.push_back(std::move(r));
    }
    return s.failed() ? kFormatError : kOk;
}

int ReadSetEntries(const Database& db, ProjectContent& c)
{
    // The positions give the order but are not read, so a gap in them closes up: positions 0, 5, 9
    // become entries 0, 1, 2.
    Statement s(db, "SELECT handle, number FROM set_entries ORDER BY handle, position");
    while (s.Next()) {
        Record* r = RecordOf(c, s.Int(0));
        const long long n = s.Int(1);
        // 0 has no sign to tell a point from a radius point. The lower bound is -INT32_MAX because
        // the smallest int has no positive counterpart, and callers such as SetAddPt and CloseRec
        // drop the sign of an entry.
        if (!r || r->type != kSet || n == 0 || n < -INT32_MAX || n > INT32_MAX)
            return kFormatError;
        r->entries.push_back(static_cast<int>(n));
    }
    return s.failed() ? kFormatError : kOk;
}

int ReadVertices(const Database& db, ProjectContent& c)
{
    Statement s(db, "SELECT handle, x, y, z FROM vertices ORDER BY handle, position");
    while (s.Next()) {
        Record* r = RecordOf(c, s.Int(0));
        // Vertices on a record of another type refuse the whole file, as do rows whose handle has
        // no record.
        if (!r || r->type != kPline)
            return kFormatError;
        r->vertices.push_back({s.Real(1), s.Real(2), s.Real(3)});
    }
    return s.failed() ? kFormatError : kOk;
}

int ReadAttributes(const Database& db, ProjectContent& c)
{
    Statement s(db, "SELECT handle, set_name, name, number, text FROM attributes");
    while (s.Next()) {
        Record* r = RecordOf(c, s.Int(0));
        if (!r)
            return kFormatError;
        // Both lookups create what is missing, so the first row of a set also makes the set. If a
        // name occurs twice in a set, the row read last replaces the earlier one.
        AttributeValue& v = r->attributes[s.Text(1)][s.Text(2)];
        v.number = s.Real(3);
        v.text = s.Text(4);
    }
    return s.failed() ? kFormatError : kOk;
}

int ReadRawAttributes(const Database& db, ProjectContent& c)
{
    Statement s(db, "SELECT handle, set_name, bytes FROM raw_attributes");
    while (s.Next()) {
        Record* r = RecordOf(c, s.Int(0));
        if (!r)
            return kFormatError;
        // The bytes are kept as they are, without interpretation. As above, a repeated set name
        // keeps the row read last.
        r->rawAttributes[s.Text(1)] = s.Blob(2);
    }
    return s.failed() ? kFormatError : kOk;
}

int ReadImages(const Database& db, ProjectContent& c)
{
    Statement s(db, "SELECT path FROM images ORDER BY position");
    while (s.Next())
        c.images.push_back(s.Text(0));
    return s.failed() ? kFormatError : kOk;
}

int ReadDtmLayers(const Database& db, ProjectContent& c)
{
    const long long layerCount = static_cast<long long>(c.layers.size());
    Statement s(db, "SELECT layer, outline_start FROM dtm_layers ORDER BY layer");
    while (s.Next()) {
        const long long layer = s.Int(0);
        // Checked in 64 bits before the cast, for the same reason as the layer of a record.
        if (layer < 0 || layer >= layerCount)
            return kFormatError;
        c.linkedLayers.emplace_back(static_cast<int>(layer), s.Int32(1));
    }
    return s.failed() ? kFormatError : kOk;
}

// Ties a reader to its table name, so that ReadTables can tell which table failed without each
// reader building a message.
struct TableStep {
    const char* table;
    int (*read)(const Database& db, ProjectContent& c);
};

// In order: the records need the layers, the record parts the records.
constexpr TableStep kTableSteps[] = {
    {"project", ReadProjectKeys},          {"layers", ReadLayers},     {"records", ReadRecords},
    {"set_entries", ReadSetEntries},       {"vertices", ReadVertices}, {"attributes", ReadAttributes},
    {"raw_attributes", ReadRawAttributes}, {"images", ReadImages},     {"dtm_layers", ReadDtmLayers},
};

// Reads the tables into `c`; `table` names the one being read when a check fails.
int ReadTables(const Database& db, ProjectContent& c, const char*& table)
{
    // The readers append to the vectors, so content left from an earlier project would mix with
    // the new one.
    c = {};
    for (const TableStep& step : kTableSteps) {
        // Set before the reader runs, so the name is right when it fails. It points to a string
        // literal and stays valid after the return.
        table = step.table;
        if (const int status = step.read(db, c); status != kOk)
            return status;
    }
    return kOk;
}

}  // namespace

// `reason` may be null, and is written on failure alone. The file kind is tested before SQLite
// opens it, which gives a clearer message for a missing path or a directory.
int ProjectStore::Read(const std::string& path, ProjectContent& c, std::string* reason)
{
    const auto fail = [&](int status, const std::string& why) {
        if (reason)
            *reason = "\"" + path + "\": " + why;
        return status;
    };
    std::error_code ec;
    const auto kind = std::filesystem::status(path, ec);
    // An unreadable path also counts as not existing here. `ec` tells the two apart: a plain
    // absence reads "no such file", while a denied access keeps the system's message.
    if (!std::filesystem::exists(kind))
        return fail(kFileError, ec && ec != std::errc::no_such_file_or_directory ? ec.message() : "no such file");
    if (!std::filesystem::is_regular_file(kind))
        return fail(kFileError, "not a regular file");
    const Database db(path, SQLITE_OPEN_READONLY);
    if (!db.get())
        return fail(kFileError, "cannot be opened as a project database");
    if (!CheckVersion(db)) {
        // The first three codes mean SQLite itself had no trouble and the version did not match.
        // With another code, for example for a file that is no database, its own message says
        // more.
        const int code = sqlite3_errcode(db.get());
        return fail(kFormatError,
                    code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE
                        ? "not a terrain project of schema version " + std::to_string(kProjectSchemaVersion)
                        : std::string("not a terrain project (") + sqlite3_errmsg(db.get()) + ")");
    }
    const char* table = "";
    const int status = ReadTables(db, c, table);
    if (status != kOk) {
        // Drops what the earlier tables had filled in, so the caller does not get half a project.
        c = {};
        return fail(status, std::string("table ") + table + " holds a missing or out-of-range value");
    }
    return kOk;
}

int ProjectStore::Write(const std::string& path, const ProjectContent& c, std::string* reason)
{
    // SQLite writes the whole project into the empty temporary file of a FileReplacement,
    // which then replaces the target.
    std::optional<FileReplacement> replacement;
    // The optional lets the replacement be built inside the try block and still live until Commit
    // at the end.
    try {
        replacement.emplace(path);
    } catch (const FileException& e) {
        if (reason)
            *reason = e.what();
        return kFileError;
    }
    const std::string& temporary = replacement->TemporaryPath();
    bool ok = false;
    {
        // Opened without the create flag, so the temporary file must already exist. The inner
        // block ends the life of the statements and then of the connection before the file
        // replaces the target.
        const Database db(temporary, SQLITE_OPEN_READWRITE);
        // The order matters: the journal mode has to be set outside a transaction, and the tables
        // must exist before the inserts below are prepared. With the journal in memory, no journal
        // file appears beside the temporary one.
        ok = db.get() && db.Exec("PRAGMA journal_mode=MEMORY") && db.Exec(kSchema) && db.Exec("BEGIN");
        if (ok) {
            Statement version(db, "INSERT INTO tm_version(version) VALUES(?)");
            ok = version.Bind(1, kProjectSchemaVersion).Run();
        }
        Statement value(db, "INSERT INTO project(key, value) VALUES(?, ?)");
        // Once `ok` is false it stays false and later calls skip their insert, so the list below
        // needs no check after each line.
        const auto putInt = [&](const std::string& key, long long v) {
            ok = ok && value.Bind(1, key).Bind(2, v).Run();
        };
        const auto putReal = [&](const std::string& key, double v) { ok = ok && value.Bind(1, key).Bind(2, v).Run(); };
        const auto putText = [&](const std::string& key, const std::string& v) {
            ok = ok && value.Bind(1, key).Bind(2, v).Run();
        };
        putInt("next_point", c.nextPointNumber);
        putInt("current_layer", c.currentLayer);
        putInt("isolated", c.isolated ? 1 : 0);
        putInt("isolated_layer", c.isolatedLayer);
        putInt("app_major", c.appMajor);
        putInt("app_minor", c.appMinor);
        putReal("unit_factor", c.units.factor);
        // Stored as its character code, M as 77, and cast back to char by ReadProjectKeys.
        putInt("unit_letter", c.units.letter);
        // These four arrays share a loop because each has three values. The sizes must match those
        // given to indexed() in ReadProjectKeys, or the surplus keys are ignored on reading.
        for (int i = 0; i < 3; ++i) {
            putInt("unit_v" + std::to_string(i), c.units.values[i]);
            putInt("limit" + std::to_string(i), c.limits[i]);
            putReal("link_d" + std::to_string(i), c.link.d[i]);
            putReal("contour_d" + std::to_string(i), c.contour.d[i]);
        }
        for (int i = 0; i < 10; ++i)
            putInt("link_i" + std::to_string(i), c.link.i[i]);
        for (int i = 0; i < 4; ++i)
            putText("link_t" + std::to_string(i), c.link.t[i]);
        for (int i = 0; i < 8; ++i)
            putInt("contour_i" + std::to_string(i), c.contour.i[i]);
        for (int i = 0; i < 15; ++i)
            putInt("display_v" + std::to_string(i), c.display.v[i]);

        Statement layer(db, "INSERT INTO layers VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (std::size_t i = 0; ok && i < c.layers.size(); ++i) {
            const Layer& l = c.layers[i];
            layer.Bind(1, static_cast<long long>(i)).Bind(2, l.name).Bind(3, l.settings.d[0]).Bind(4, l.settings.d[1]);
            // Parameters 5 to 13 take slots 0 to 8, after the index, the name and the two reals.
            for (int k = 0; k < 9; ++k)
                layer.Bind(5 + k, l.settings.v[k]);
            ok = layer.Run();
        }
        Statement record(db,
                         "INSERT INTO records VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        Statement entry(db, "INSERT INTO set_entries VALUES(?, ?, ?)");
        Statement vertex(db, "INSERT INTO vertices VALUES(?, ?, ?, ?, ?)");
        Statement attribute(db, "INSERT INTO attributes VALUES(?, ?, ?, ?, ?)");
        Statement raw(db, "INSERT INTO raw_attributes VALUES(?, ?, ?)");
        for (std::size_t i = 0; ok && i < c.records.size(); ++i) {
            const Record& r = c.records[i];
            // The handle is the position plus one, which is the numbering ReadRecords demands.
            // Deleted records are written as well, so it has no gaps.
            const auto handle = static_cast<long long>(i + 1);
            // The binds follow the columns of the records table one by one. A new column needs a
            // change in the schema, the number of placeholders, this chain and ReadRecords.
            ok = record.Bind(1, handle)
                     .Bind(2, r.type)
                     .Bind(3, r.layer)
                     .Bind(4, r.colour)
                     .Bind(5, r.deleted)
                     .Bind(6, r.linked)
                     .Bind(7, r.mark)
                     .Bind(8, r.value6)
                     .Bind(9, r.flags)
                     .Bind(10, r.view)
                     .Bind(11, r.name)
                     .Bind(12, r.pointNumber)
                     .Bind(13, r.x)
                     .Bind(14, r.y)
                     .Bind(15, r.z)
                     .Bind(16, r.label)
                     .Bind(17, r.elevation)
                     .Bind(18, r.startStation)
                     .Bind(19, r.text)
                     .Bind(20, r.textHeight)
                     .Bind(21, r.blockName)
                     .Run();
            for (std::size_t k = 0; ok && k < r.entries.size(); ++k)
                ok = entry.Bind(1, handle).Bind(2, static_cast<long long>(k)).Bind(3, r.entries[k]).Run();
            for (std::size_t k = 0; ok && k < r.vertices.size(); ++k)
                ok = vertex.Bind(1, handle)
                         .Bind(2, static_cast<long long>(k))
                         .Bind(3, r.vertices[k].x)
                         .Bind(4, r.vertices[k].y)
                         .Bind(5, r.vertices[k].z)
                         .Run();
            // These map loops run to their end even after a failure, but `ok &&` keeps further
            // rows from being inserted.
            for (const auto& [set, values] : r.attributes)
                for (const auto& [name, v] : values)
                    ok = ok &&
                         attribute.Bind(1, handle).Bind(2, set).Bind(3, name).Bind(4, v.number).Bind(5, v.text).Run();
            for (const auto& [set, bytes] : r.rawAttributes)
                ok = ok && raw.Bind(1, handle).Bind(2, set).BindBlob(3, bytes).Run();
        }
        Statement image(db, "INSERT INTO images VALUES(?, ?)");
        for (std::size_t i = 0; ok && i < c.images.size(); ++i)
            ok = image.Bind(1, static_cast<long long>(i)).Bind(2, c.images[i]).Run();
        Statement dtm(db, "INSERT INTO dtm_layers VALUES(?, ?)");
        for (const auto& [l, start] : c.linkedLayers)
            ok = ok && dtm.Bind(1, l).Bind(2, start).Run();
        // The inserts since BEGIN become permanent together here; after an earlier failure COMMIT
        // is not tried.
        ok = ok && db.Exec("COMMIT");
        // The message belongs to the connection, so it is fetched before the block closes it.
        if (!ok && reason)
            *reason =
                "\"" + path + "\": " + (db.get() ? sqlite3_errmsg(db.get()) : "cannot create the project database");
    }
    // Leaves before Commit, so the half-filled temporary file does not take the place of the
    // project.
    if (!ok)
        return kFileError;
    try {
        // Reached with the database closed, so SQLite no longer has the temporary file open when
        // it replaces the target.
        replacement->Commit();
    } catch (const FileException& e) {
        if (reason)
            *reason = e.what();
        return kFileError;
    }
    return kOk;
}

}  // namespace Zel::terrain

#pragma once

// Ready-made geodetic set-ups picked by name or number: the records of "predefined_info.wkt"
// and the catalogue that composes a record's complete WKT.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

namespace Zel::geo2::wkt {

// One line of the file: code | horizontal code | second code | transformation code | name | WKT |
// shift-model code | geoid-model code ("|" or tab separated).
struct predefined_info {
    int code = 0;
    std::string name;
    int horizontal_code = 0;
    int second_code = 0;
    int transformation_code = 0;
    std::string wkt;
    int shift_model_code = 0;
    int geoid_model_code = 0;

    // False, leaving the record unchanged, with fewer than 8 fields; a non-number reads as 0.
    bool parse_line(const std::string& line);
};

using predefined_list = std::vector<std::shared_ptr<predefined_info>>;

// The largest predefined-system file read: one complete WKT a line.
inline constexpr std::uintmax_t max_predefined_file_bytes = 64u << 20;

// Reads the records of a file line by line; empty lines and lines beginning with "#" are skipped,
// lines that do not parse are left out. Empty when the file is missing; throws whole_file_error,
// naming the file and the cause, for a folder, an unreadable file or one past
// max_predefined_file_bytes.
predefined_list read_predefined_file(const std::string& path);

// What the composition needs of the EPSG dataset and the model catalogues.
class predefined_sources {
public:
    virtual ~predefined_sources() = default;
    virtual std::string crs_wkt(int epsg_code) = 0;
    virtual std::string transformation_wkt(int epsg_code) = 0;
    // Empty when the catalogue has no entry with that code.
    virtual std::string shift_model_wkt(int code) = 0;
    virtual std::string geoid_model_wkt(int code) = 0;
    // Sets the dataset-wide mode and answers the earlier one.
    virtual int set_mode(int mode) = 0;
    // The METADATA object of a record: its name, version 2.0, source ZEL and the current time.
    virtual std::string metadata_wkt(const std::string& name);
};

class predefined_catalogue {
public:
    using loader_function = std::function<predefined_list()>;

    predefined_catalogue(predefined_sources& sources, loader_function loader);

    // Loads the list once, then indexes every record by code and by name (a later record wins).
    void build_index();
    void clear();
    std::size_t size() const;
    bool empty() const;
    predefined_list all() const;
    // Throws std::out_of_range outside the list.
    std::shared_ptr<predefined_info> at(std::size_t index) const;
    std::shared_ptr<predefined_info> find_by_code(int code) const;
    std::shared_ptr<predefined_info> find_by_name(const std::string& name) const;
    std::string wkt_by_code(int code) const;
    std::string wkt_by_name(const std::string& name) const;

    std::string predefined_wkt(const predefined_info& record) const;

private:
    predefined_sources& sources;
    loader_function loader;
    mutable std::shared_mutex lock;
    bool loaded = false;
    predefined_list records;
    std::map<int, std::size_t> by_code;
    std::map<std::string, std::size_t> by_name;
};

}  // namespace Zel::geo2::wkt

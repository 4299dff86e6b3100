#pragma once

// The predefined-system and vertical-datum catalogues' sources answered from the EPSG dataset.

#include "geodesy-lib/definitions/wkt/PredefinedSystems.h"
#include "geodesy-lib/definitions/wkt/VerticalDatumCatalogue.h"
#include "geodesy-lib/epsg/dataset/EpsgDatasetReader.h"

#include <functional>
#include <mutex>

namespace Zel::geo2 {

class epsg_predefined_sources : public wkt::predefined_sources {
public:
    using model_lookup = std::function<std::string(int)>;

    // The model look-ups may be empty: the answer is then empty text.
    epsg_predefined_sources(epsg_dataset_reader& reader, model_lookup shift_models = {},
                            model_lookup geoid_models = {});

    // The system's WKT with its TOWGS84 clause; empty when the code is unknown or not supported.
    std::string crs_wkt(int epsg_code) override;
    // TRANSFORM text of the transformation; a negative code gives the reverse direction.
    std::string transformation_wkt(int epsg_code) override;
    std::string shift_model_wkt(int code) override;
    std::string geoid_model_wkt(int code) override;
    int set_mode(int mode) override;

private:
    epsg_dataset_reader& reader;
    model_lookup shift_models;
    model_lookup geoid_models;
    mutable std::mutex lock;
    std::string messages;
};

// The vertical coordinate systems, datums and units of the EPSG dataset, for the vertical-datum
// catalogue. The reader is shared: every answer holds the lock.
class epsg_vertical_datum_dataset : public vertical_datum_dataset {
public:
    explicit epsg_vertical_datum_dataset(epsg_dataset_reader& reader);

    int find_vertical_crs(int datum_code, int unit_code, bool height_up) const override;
    std::string crs_wkt_by_code(int code) const override;
    std::string vertical_datum_wkt(int datum_code) const override;
    std::string unit_wkt(int unit_code) const override;
    bool find_unit(int unit_code, unit_of_measure& out) const override;

private:
    epsg_dataset_reader& reader;
    mutable std::mutex lock;
};

}  // namespace Zel::geo2

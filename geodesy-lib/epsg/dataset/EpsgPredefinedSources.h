#pragma once

// The predefined-system catalogue's sources answered from the EPSG dataset.

#include "geodesy-lib/definitions/wkt/PredefinedSystems.h"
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
    // Messages of the last failed look-up.
    std::string last_messages() const;

private:
    epsg_dataset_reader& reader;
    model_lookup shift_models;
    model_lookup geoid_models;
    mutable std::mutex lock;
    std::string messages;
};

}  // namespace Zel::geo2

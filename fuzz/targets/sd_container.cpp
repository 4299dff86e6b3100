// SD containers: the header and the record walk as the zgf reader does them, then the embedded
// zgf model's blocks when the first two records are the model and its data.
#include "FuzzTarget.h"

#include "cad/geometry/sd/SdContainer.h"
#include "cad/geometry/zgf/FileIterator.h"

#include <fstream>
#include <string>

TAMSORA_FUZZ_TARGET(sd_container)
{
    const TamsoraFuzz::InputFile file(data, size, ".sd");
    Zel::SdContainer sd(true);
    if (sd.Open(file.Path(), "rb") != 0)
        return 0;
    const int status = sd.ReadHeader(false, false);
    if (status != 0 && status != 3)
        return 0;
    std::string name;
    std::int64_t record_size = 0;
    const std::int32_t first = sd.NextRecord(&record_size);
    Zel::SdContainer::TagName(first, name);
    sd.SkipRecord();
    const std::int32_t second = sd.NextRecord(&record_size);
    Zel::SdContainer::TagName(second, name);
    if (first == Zel::SdContainer::SD_GEOMODEL && second == Zel::SdContainer::SD_GEOMODEL_DATA && record_size > 0) {
        std::ifstream in(file.Path(), std::ios::binary);
        try {
            Zel::zgf::file_iterator it(in, sd.DataOffset(), record_size);
            for (auto end = it.end(); !(it == end); it.next())
                if (Zel::zgf::file_iterator::is_hierarchical(it.header()))
                    (void)it.descend();
        } catch (const Zel::zgf::read_error&) {
        }
    }
    for (int k = 0; k < 2000 && sd.NextRecord(&record_size) != Zel::SdContainer::kNoRecord; ++k)
        sd.SkipRecord();
    sd.Close();
    return 0;
}

// The geoid model catalogue (GEOIDMODELS.xml): read into its table, every row
// asked for its id and columns as the model lists show them.
#include "FuzzTarget.h"

#include "foundation/xml/GeoidModelTable.h"

TAMSORA_FUZZ_TARGET(geoid_models)
{
    const TamsoraFuzz::InputFile file(data, size, ".xml");
    const GeoidModelTable table(file.Path());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const GeoidModelRow& row = table[i];
        (void)row.GetId();
        for (int32_t column : {GeoidModelTable::kId, GeoidModelTable::kGeoidName, GeoidModelTable::kEpsg,
                               GeoidModelTable::kGeoidFile, GeoidModelTable::kModelKind})
            (void)row.Get(column);
        for (const auto& [column, text] : row.Columns())
            (void)GeoidModelTable::ColumnOf(text);
    }
    return 0;
}

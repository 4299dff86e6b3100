#pragma once
// What the rows of a record read of the open template besides the record: its
// items and survey unit (the model), object and node names (the queries), the
// survey unit's names and abbreviations, datum and height-model texts, and the
// host's geodesy services. Rows that need one of these take that face alone;
// rows that need several take this. The document converts to it.
#include <concepts>

#include "document/DocumentContext.h"
#include "document/ItemQueries.h"
#include "document/ItemTexts.h"
#include "document/UnitContext.h"

namespace Zel::Views {

// A type that has every face the rows read: the document.
template <typename T>
concept HasRecordSources = std::derived_from<T, ItemQueries> && std::derived_from<T, ItemTexts> &&
    std::derived_from<T, UnitContext> && std::derived_from<T, DocumentContext>;

struct RecordSources {
    template <HasRecordSources Template>
    RecordSources(const Template& t) : model(t), queries(t), texts(t), unitContext(t), surroundings(t)
    {
    }

    const TemplateModel& model;
    const ItemQueries& queries;
    const ItemTexts& texts;
    const UnitContext& unitContext;
    const DocumentContext& surroundings;
};

}  // namespace Zel::Views

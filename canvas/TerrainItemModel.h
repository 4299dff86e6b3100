#pragma once
// The layer and record lists of a terrain project in a QStandardItemModel, which combo boxes,
// list views and table views show: one row per item, the text in the first column and the
// item's value (layer index or record handle) as its user data.
#include "terrain/TMProjectFile.h"

#include <QStandardItemModel>

namespace Zel::canvas {

class TerrainItemModel : public terrain::ITMItemList {
public:
    static constexpr int kDataRole = Qt::UserRole;

    explicit TerrainItemModel(QStandardItemModel& model) : m_model(model) {}

    void Clear() override;
    void Add(const std::string& text, std::int64_t data) override;
    // Views repaint once per event-loop turn anyway: nothing to switch.
    void SetRedraw(bool) override {}
    void SetColumns(const std::vector<std::string>& headings) override;
    void AddRow(const std::vector<std::string>& cells, std::int64_t data) override;

private:
    QStandardItemModel& m_model;
};

}  // namespace Zel::canvas

// The default height-model opener: geoid and level models through the geodesy
// library's geoid classes (grids and terrain-model TINs).
#include "geodesy/ChartDatum.h"
#include "platform/DataFileProblems.h"
#include "platform/Error.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <filesystem>
#include <numbers>
#include <utility>
#include <vector>

#include "geodesy-lib/operations/Coordinate.h"
#include "geodesy-lib/operations/Operation.h"
#include "geodesy-lib/operations/Transform.h"
#include "geodesy-lib/operations/grids/GeoidModels.h"
#include "geodesy-lib/operations/grids/GridLoader.h"
#include "geodesy-lib/operations/grids/GridShiftOperation.h"
#include "geodesy-lib/operations/grids/LibraryStartup.h"

namespace fs = std::filesystem;
namespace geo = Zel::geo2;

namespace {

constexpr double kRadian = std::numbers::pi / 180.0;
const char* const kModelName = "height model";

// ".ZGF" becomes "zgf" and a name without an extension gives an empty string. The lambda takes an
// unsigned char because std::tolower is undefined for negative char values.
std::string LowerExtension(const fs::path& file)
{
    std::string ext = file.extension().string();
    if (!ext.empty())
        ext.erase(0, 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// A library error's reason, without the library's prefix and the file name said beside it.
std::string ReasonOf(const std::string& text)
{
    // The damage marker is looked for first, since such a text may also carry the prefix:
    // "geo2::error: 'a.zgf' is damaged: bad size" becomes "It is damaged: bad size". A text with
    // neither comes back unchanged.
    const std::string damaged = "' is damaged: ";
    if (const std::size_t at = text.find(damaged); at != std::string::npos)
        return "It is damaged: " + text.substr(at + damaged.size());
    const std::string prefix = "geo2::error: ";
    return text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text;
}

// Open deals with "pro" before it asks this, so there the answer separates "zgf" and "zgfvom" from
// the other grid formats.
bool IsTinFile(const std::string& ext) { return ext == "zgf" || ext == "zgfvom" || ext == "pro"; }

// Answers height queries from one opened library model, which it owns together with its operation.
// The unit factor applies to the library's value only, so the offset must already be in the unit
// of the result.
class LibraryHeightModel final : public IHeightModel {
public:
    LibraryHeightModel(std::unique_ptr<geo::geoid> model, std::unique_ptr<geo::operation> op, bool projected,
                       double unitFactor, double offset)
        : m_model(std::move(model)),
          m_op(std::move(op)),
          m_projected(projected),
          m_unitFactor(unitFactor),
          m_offset(offset)
    {
    }

    // Sends the point through the operation at height 0 and reads the separation from the height
    // that comes out: -45.2 with factor 1 and offset 0.5 gives 45.7. Library errors end as
    // CChartDatum::kMissing, so callers test for that value instead of catching.
    double Value(const ClassicPoint& point) const override
    {
        // Geographic points come as latitude, longitude in degrees; grid points as easting, northing.
        const geo::point3d at = m_projected ? geo::point3d{point.first, point.second, 0.0}
                                            : geo::point3d{point.second * kRadian, point.first * kRadian, 0.0};
        try {
            const geo::coordinate& out = m_op->apply_forward(
                geo::coordinate(kModelName, 0, m_projected ? geo::kind_projected : geo::kind_geographic, at));
            if (!out.has_value() || !std::isfinite(out.position.z))
                return CChartDatum::kMissing;
            // The operation lowers an ellipsoidal height by the model's separation.
            return -out.position.z * m_unitFactor + m_offset;
        } catch (const geo::undefined_result&) {
            return CChartDatum::kMissing;  // outside the model
        } catch (const std::exception& e) {
            // A point outside the model is an ordinary case and goes unlogged above; only other
            // errors are logged.
            Zel::LogHandledError(Zel::LogLevel::warning, "A height model gives no value", e);
            return CChartDatum::kMissing;
        }
    }
    // Must agree with the branch in Value: it tells whether a point means easting and northing or
    // latitude and longitude.
    int Kind() const override { return m_projected ? CoordinateKind::kGrid : CoordinateKind::kGeographic; }

private:
    std::unique_ptr<geo::geoid> m_model;
    std::unique_ptr<geo::operation> m_op;
    bool m_projected;
    double m_unitFactor, m_offset;
};

}  // namespace

namespace {

std::unique_ptr<IHeightModel> Open(const HeightModelRequest& request)
{
    if (request.file.empty())
        return nullptr;
    const fs::path file(request.file);
    std::error_code ec;
    // The error_code overload reports an unreachable path without throwing, so it counts as
    // missing and no message is shown.
    if (!fs::is_regular_file(file, ec))
        return nullptr;
    const std::string ext = LowerExtension(file);
    std::vector<std::pair<int, std::string>> texts{{13, file.parent_path().string()}, {14, file.filename().string()}};
    std::unique_ptr<geo::geoid> model;
    if (ext == "pro") {
        // A terrain-model project is read as it is (the factory would look for
        // its converted ".zgfvom" twin instead).
        if (!geo::find_tin_loader("pro"))
            geo::pro::pro_loader().register_prototype();
        texts.emplace_back(15, "pro");
        model = geo::geoid_model_factory::instance().clone_prototype("tin");
        if (model) {
            // Only the parameter base of the cloned prototype is overwritten; the shift has to be
            // rebuilt afterwards to follow the new file.
            static_cast<geo::grid_model_parameters&>(*model) = geo::grid_model_parameters(texts);
            model->rebuild_shift();
        }
    } else {
        // A "zgfvom" file is passed under the format name "zgf"; for other files the extension
        // itself names the format.
        if (IsTinFile(ext)) {
            texts.emplace_back(15, "zgf");
        } else {
            texts.emplace_back(15, ext);
            texts.emplace_back(18, "bilinear");
        }
        model = geo::create_geoid(geo::grid_model_parameters(texts));
    }
    // The shift is dereferenced further down, so a model without one stops here.
    if (!model || !model->get_shift())
        return nullptr;
    std::unique_ptr<geo::operation> op = model->create_operation();
    if (!op)
        return nullptr;
    // A damaged grid is said once; without a usable part no model is opened, so that the
    // height is missing rather than a value that nobody computed.
    if (const auto* grid = dynamic_cast<const geo::grid_shift_operation*>(op.get())) {
        std::string reasons;
        for (const std::string& problem : grid->load_problems())
            reasons += (reasons.empty() ? "" : "\n") + ReasonOf(problem);
        // Problems with at least one grid left give a message and the model still opens. No grid
        // at all refuses the model, even when the library listed no problem.
        if (!reasons.empty() || grid->shift_count() == 0) {
            const bool usable = grid->shift_count() != 0;
            if (reasons.empty())
                reasons = "It holds no grid.";
            if (usable) {
                Zel::SayDataFileProblem(request.file, "A height model file is damaged", reasons,
                                        "The parts of the grid that can be read are used.");
            } else {
                Zel::SayDataFileProblem(request.file, "A height model file cannot be used", reasons,
                                        "Heights on this model are not computed until the file is replaced.");
                return nullptr;
            }
        }
    }
    // The same name and index as in the coordinates that Value builds.
    op->set_names(kModelName);
    op->set_indices(0);
    // Read before the next statement, which moves the model away.
    const bool projected = model->get_shift()->coordinate_kind == geo::kind_projected;
    return std::make_unique<LibraryHeightModel>(std::move(model), std::move(op), projected, request.unitFactor,
                                                request.offset);
}

}  // namespace

std::unique_ptr<IHeightModel> OpenLibraryHeightModel(const HeightModelRequest& request)
{
    // Exceptions end as the same null that Open returns for a missing file, so callers have one
    // case to handle.
    try {
        return Open(request);
    } catch (const std::exception& e) {
        // A damaged model file counts as missing.
        Zel::LogHandledError(Zel::LogLevel::error, "The height model cannot be opened", e);
        Zel::SayDataFileProblem(request.file, "A height model file cannot be used", ReasonOf(e.what()),
                                "Heights on this model are not computed until the file is replaced.");
        return nullptr;
    }
}

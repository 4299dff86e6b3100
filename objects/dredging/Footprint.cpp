/*
 * Keeps the points of a calculated footprint and reads a radial cutter profile that can be sampled
 * for heights. Load checks and reads the file, LoadText turns its lines into points sorted by
 * radius, and GetHeightAt interpolates between them. The search in GetHeightAt and the width taken
 * from the last point both depend on that sorting, so code that fills the profile directly must
 * sort it too.
 */
#include "objects/dredging/Footprint.h"
#include "platform/PathStatus.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Zel::Dredging {

void CModelCalcResult::Clear()
{
    footprints.clear();
    volumeFlag = 0;
    centreIndex = -1;
}

void CModelCalcResult::GetFootPrint(int index, double& x, double& y, double& z) const
{
    // A bad index gives zeros and no other sign, so a caller that must tell it from a point at the
    // origin has to check the index itself.
    if (index < 0 || static_cast<std::size_t>(index) >= footprints.size()) {
        x = y = z = 0;
        return;
    }
    const sFootPrint& f = footprints[static_cast<std::size_t>(index)];
    x = f.x;
    y = f.y;
    z = f.z;
}

bool CModelCalcResult::GetLowestAndHighest(sFootPrint& lowest, sFootPrint& highest) const
{
    lowest = highest = sFootPrint{};
    if (footprints.empty() || centreIndex < 0 || static_cast<std::size_t>(centreIndex) >= footprints.size())
        return false;
    // Both results start from the centre point and change on strict comparison, so the centre wins
    // a tie: with heights 2 (centre), 1 and 2, the highest stays the centre.
    lowest = highest = footprints[static_cast<std::size_t>(centreIndex)];
    for (const sFootPrint& f : footprints) {
        if (f.z < lowest.z)
            lowest = f;
        if (f.z > highest.z)
            highest = f;
    }
    return true;
}

// ---- Cutter profile ------------------------------------------------------------------

double CCutterModel::GetWidth() const { return profile.empty() ? 0.0 : 2.0 * profile.back().first; }

// The profile is the same in every direction, so both extents are the diameter: a last radius of
// 1.5 gives 3.
double CCutterModel::GetLength() const { return GetWidth(); }

bool CCutterModel::GetHeightAt(double x, double y, double& z) const
{
    const double r = (x == 0 && y == 0) ? 0.0 : std::sqrt(x * x + y * y);
    // Finds the first point at or beyond r; reaching the end means r lies outside the last radius.
    const auto it = std::lower_bound(profile.begin(), profile.end(), r,
                                     [](const std::pair<double, double>& p, double v) { return p.first < v; });
    if (it == profile.end()) {
        z = 0;
        return false;
    }
    // There is no earlier point to interpolate from, so just an exact hit counts. A profile that
    // starts at radius 0.5 has no height at 0.3.
    if (it == profile.begin()) {
        if (r == it->first) {
            z = it->second;
            return true;
        }
        z = 0;
        return false;
    }
    // Between (1, 2) and (3, 6), r = 2 gives 2 + 0.5 * 4 = 4. Nearly equal radii are handled apart
    // to avoid dividing by almost zero, and the clamp keeps rounding from leaving the range of the
    // two heights.
    const auto [r0, h0] = *(it - 1);
    const auto [r1, h1] = *it;
    if (std::fabs(h1 - h0) < 1e-10)
        z = h0;
    else if (std::fabs(r1 - r0) < 1e-10)
        z = (h0 + h1) / 2.0;
    else
        z = std::clamp(h0 + (r - r0) / (r1 - r0) * (h1 - h0), std::min(h0, h1), std::max(h0, h1));
    return true;
}

namespace {

// atof, with text that is no finite number read as 0.
double Number(const std::string& s)
{
    const double v = std::atof(s.c_str());
    return std::isfinite(v) ? v : 0.0;
}

}  // namespace

void CCutterModel::LoadText(const std::string& text)
{
    profile.clear();
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Fields are the non-empty texts between commas; the first two count.
        std::string fields[2];
        int n = 0;
        std::size_t pos = 0;
        while (n < 2 && pos <= line.size()) {
            const std::size_t end = std::min(line.find(',', pos), line.size());
            // Empty texts are passed over: ",1.5,,2,9" yields "1.5" and "2".
            if (end > pos)
                fields[n++] = line.substr(pos, end - pos);
            pos = end + 1;
        }
        if (n == 2)
            profile.emplace_back(Number(fields[0]), Number(fields[1]));
    }
    // A stable sort keeps points of equal radius in file order.
    std::stable_sort(profile.begin(), profile.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

bool CCutterModel::Load(const std::string& path)
{
    profile.clear();
    std::string problem;
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !Zel::IsRegularFileToRead(path, &problem))
        return false;  // a pipe or device is never read
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return true;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // A failed tellg gives -1, which must be refused before the size is cast to an unsigned length
    // for the buffer.
    if (size < 0 || size > kMaxFileBytes)
        return false;
    in.seekg(0, std::ios::beg);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in.read(text.data(), size))
        return false;
    LoadText(text);
    return true;
}

}  // namespace Zel::Dredging

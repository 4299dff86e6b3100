// Every built-in layout is fed a cast written at test time, in the layout's own units, with bad
// rows, a byte-order mark and CR LF ends; the import keeps every good row with its velocity,
// lists every bad one by its line, and its depths from pressure agree with the UNESCO 1983
// formula and with TEOS-10 (gsw) to 1 mm per 100 m.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/Prompt.h"
#include "soundvelocity/ImportSvp.h"
#include "soundvelocity/ascii/LayoutFile.h"
#include "tamsora/Oracle.h"
#include "tamsora/TestPaths.h"

namespace depth_oracle {

using namespace Zel::Svp;

constexpr double kLatitude = 52.5;

double Rounded(double value) { return std::round(value * 1000.0) / 1000.0; }

std::string Fixed(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return buffer;
}

// One level of the cast; every value as the files write it (three decimals).
struct Level {
    double pressure;  // dbar
    double depth;     // for the layouts that carry a depth
    double temperature, salinity, velocity;
};

std::vector<Level> Cast()
{
    std::vector<Level> levels;
    for (int i = 0; i <= 100; ++i) {
        const double p = Rounded(5.045 * i);
        const double t = Rounded(4.0 + 10.0 * std::exp(-p / 150.0));
        const double s = Rounded(34.5 + 0.6 * (1.0 - std::exp(-p / 200.0)));
        const double c = Rounded(1449.2 + 4.6 * t - 0.055 * t * t + 1.34 * (s - 35.0) + 0.016 * p);
        levels.push_back({p, Rounded(p * 0.99), t, s, c});
    }
    return levels;
}

enum class Bad { Missing, Abc, Nan, Inf, Nul };

// A layout: its header lines and a row of a level with the velocity field as given.
struct Layout {
    const char* name;
    int format;
    bool byPressure;             // the depth comes from the pressure
    bool temperature, salinity;  // what the file carries for the depth computation
    std::vector<std::string> header;
    std::function<std::string(const Level&, const std::string& velocity)> row;
    // A missing field in a blank-separated row before other fields cannot be told from
    // shifted columns: such layouts get no row without velocity.
    bool missingVelocityRow = true;
    // A user-defined layout, written to the formats file; its rows are judged as a whole.
    const Zel::Format::ASCII::CLayout* userLayout = nullptr;
};

// A user's layout of a CTD's export: time, pressure in dbar (scaled to bar), temperature,
// salinity and speed, comma-separated.
const Zel::Format::ASCII::CLayout& CtdLayout()
{
    static const Zel::Format::ASCII::CLayout layout = [] {
        using namespace Zel::Format::ASCII;
        CLayout l;
        l.description = "CTD export (dbar)";
        l.categories = CImportSvpModel::SvpCategories();
        l.separation = 44;
        l.startRow = 1;
        for (auto [category, type] : {std::pair{SvpCategoryTime, Time}, std::pair{SvpCategoryPressure, Real},
                                      std::pair{SvpCategoryTemperature, Real}, std::pair{SvpCategorySalinity, Real},
                                      std::pair{SvpCategoryVelocity, Real}}) {
            CField f;
            f.category = category;
            f.valueType = type;
            f.formatType = type == Time ? 101 : 32;
            f.scaleFactor = category == SvpCategoryPressure ? 0.1 : 1.0;
            l.AddField(f);
        }
        return l;
    }();
    return layout;
}

const std::string kDate = "2026/01/15";
const std::string kTime = "10:00:00";

std::vector<Layout> Layouts()
{
    using L = const Level&;
    using V = const std::string&;
    return {
        {"depth, speed", 1, false, false, false, {}, [](L l, V v) { return Fixed(l.depth) + " " + v; }},
        {"SeaCast",
         3,
         false,
         true,
         false,
         {},
         [](L l, V v) { return kDate + " " + kTime + " " + Fixed(l.depth) + " " + Fixed(l.temperature) + " " + v; }},
        {"SeaBird",
         4,
         false,
         true,
         true,
         {"# SeaBird cast"},
         [](L l, V v) { return Fixed(l.depth) + " " + v + " " + Fixed(l.temperature) + " " + Fixed(l.salinity); },
         false},
        {"Marimatech",
         5,
         false,
         false,
         false,
         {},
         [](L l, V v) { return std::to_string(static_cast<int>(l.pressure)) + " " + Fixed(l.depth) + " " + v; }},
        {"SmartView", 8, false, false, false, {}, [](L l, V v) { return kTime + " " + Fixed(l.depth) + " " + v; }},
        {"Datalog",
         9,
         false,
         true,
         true,
         {"Date Time Cond Temp Depth Sal Dens Speed"},
         [](L l, V v) {
             return kDate + " " + kTime + " 40.000 " + Fixed(l.temperature) + " " + Fixed(l.depth) + " " +
                    Fixed(l.salinity) + " 1027.000 " + v;
         }},
        {"comma separated",
         10,
         true,
         true,
         true,
         {},
         [](L l, V v) {
             return Fixed(l.depth) + "," + v + "," + Fixed(l.temperature) + "," + Fixed(l.salinity) + ",40,1027," +
                    Fixed(l.pressure);
         }},
        {"comma separated, pressure only",
         10,
         true,
         false,
         false,
         {},
         [](L l, V v) { return Fixed(l.depth) + "," + v + ",,,,," + Fixed(l.pressure); }},
        {"speed, depth", 11, false, false, false, {}, [](L l, V v) { return v + " " + Fixed(l.depth); }, false},
        {"CSV",
         13,
         false,
         true,
         false,
         {"# depth (meters)"},
         [](L l, V v) { return kDate + "," + kTime + "," + v + "," + Fixed(l.depth) + "," + Fixed(l.temperature); }},
        {"Valeport 000",
         15,
         true,
         true,
         true,
         {"LATITUDE=52.5 LONGITUDE=4.5", "DATE/TIME\tPRESSURE\tTEMPERATURE\tSALINITY\tSOUND VELOCITY"},
         [](L l, V v) {
             return "15/01/2026 10:00:00\t" + Fixed(l.pressure) + "\t" + Fixed(l.temperature) + "\t" +
                    Fixed(l.salinity) + "\t" + v;
         }},
        {"Valeport 000 without salinity",
         15,
         true,
         true,
         false,
         {"DATE/TIME\tPRESSURE\tTEMPERATURE\tSOUND VELOCITY"},
         [](L l, V v) { return "15/01/2026 10:00:00\t" + Fixed(l.pressure) + "\t" + Fixed(l.temperature) + "\t" + v; }},
        {"MiniSvp",
         16,
         true,
         true,
         false,
         {"Pressure units: dBar"},
         [](L l, V v) { return Fixed(l.pressure) + "\t" + Fixed(l.temperature) + "\t" + v; }},
        {"MiniSvp without units line",
         16,
         true,
         true,
         false,
         {"Valeport miniSVP"},
         [](L l, V v) { return Fixed(l.pressure) + " " + Fixed(l.temperature) + " " + v; }},
        {"SmartTalk",
         17,
         true,
         false,
         false,
         {},
         [](L l, V v) { return kDate + "," + kTime + "," + Fixed(l.pressure) + "," + v; }},
        {"SmartTalk with a text column",
         17,
         true,
         false,
         false,
         {},
         [](L l, V v) { return kDate + "," + kTime + ",X," + Fixed(l.pressure) + "," + v; }},
        {"XBT",
         18,
         false,
         true,
         false,
         {},
         [](L l, V v) { return Fixed(l.depth) + " " + Fixed(l.temperature) + " " + v; }},
        {"BaseX",
         19,
         true,
         false,
         false,
         {"AML BaseX"},
         [](L l, V v) { return kDate + " " + kTime + " " + v + " " + Fixed(l.pressure) + " 12.6"; }},
        {"user-defined",
         0,
         true,
         true,
         true,
         {"time,pressure,temperature,salinity,speed"},
         [](L l, V v) {
             return kTime + "," + Fixed(l.pressure) + "," + Fixed(l.temperature) + "," + Fixed(l.salinity) + "," + v;
         },
         true,
         &CtdLayout()},
    };
}

// The imported samples and what was left out, per layout.
struct Result {
    std::string name;
    std::vector<Level> levels;  // expected, in depth order
    CVelocityProfile profile;
    bool byPressure = false;
};

class SvpDepthOracle : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() / ("svp-oracle-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string Write(const std::string& name, const std::string& content) const
    {
        const std::string path = (m_folder / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // Reads the file as the dialog does, checks the skipped lines, imports with every question answered OK.
    CVelocityProfile Import(const std::string& what, const std::string& path, int format, bool byPressure,
                            const std::vector<std::pair<int, Bad>>& bad, size_t good,
                            const Zel::Format::ASCII::CLayout* userLayout = nullptr)
    {
        Zel::ScriptedPrompt prompt;
        ImportSvpSettings settings;
        settings.formatCode = format;
        std::vector<Zel::Format::ASCII::CLayout> layouts;
        if (userLayout != nullptr) {
            layouts.push_back(*userLayout);
            settings.userLayoutIndex = 0;
        }
        Zel::Format::ASCII::CLayoutFile(layouts).Write((m_folder / "formats.xml").string());
        CImportSvpModel model(settings, path, kLatitude, 1.0, (m_folder / "formats.xml").string(), prompt);
        model.FillFormatList();
        model.SelectEntry(model.SelectedEntry());
        if (byPressure) {
            // A file with depths and pressures: the user asks for depths from the pressures.
            EXPECT_EQ(model.StatusText(),
                      format == 10 ? "OK" : "OK - Invalid depth but this can be re-calculated from pressure")
                << what;
            model.Options().convertPressureToDepth = true;
            model.UpdatePreview();
        } else {
            EXPECT_EQ(model.StatusText(), "OK") << what;
        }
        // The entries count the samples read; the preview keeps the good ones.
        EXPECT_EQ(model.EntriesText(), std::to_string(model.Profile().Items().size())) << what;
        EXPECT_EQ(model.PreviewProfile().Items().size(), good) << what;
        const auto& skipped = model.SkippedLines();
        EXPECT_EQ(skipped.size(), bad.size()) << what << "\n" << model.SkippedText();
        for (size_t i = 0; i < std::min(skipped.size(), bad.size()); ++i) {
            EXPECT_EQ(skipped[i].line, bad[i].first) << what << ": " << skipped[i].reason;
            // A row of a user-defined layout is judged as a whole.
            const char* token[] = {"", "\"abc\"", "\"nan\"", "\"inf\"", "NUL"};
            const char* userToken[] = {"sound velocity 0.0 outside", "does not match", "does not match",
                                       "does not match", "NUL"};
            const char** tokens = userLayout != nullptr ? userToken : token;
            EXPECT_NE(skipped[i].reason.find(tokens[static_cast<int>(bad[i].second)]), std::string::npos)
                << what << " line " << skipped[i].line << ": " << skipped[i].reason;
            EXPECT_FALSE(skipped[i].reason.empty());
        }
        m_lastSkippedText = model.SkippedText();
        for (int i = 0; i < 4; ++i)
            prompt.Push(Zel::IDOK);
        EXPECT_TRUE(model.Import()) << what;
        return model.Profile();
    }

    std::filesystem::path m_folder;
    std::string m_lastSkippedText;
};

std::string VelocityField(const Level& level, Bad bad)
{
    switch (bad) {
    case Bad::Missing: return "";
    case Bad::Abc: return "abc";
    case Bad::Nan: return "nan";
    case Bad::Inf: return "inf";
    case Bad::Nul:
        return std::string("14\0"
                           "90.5",
                           7);
    }
    return Fixed(level.velocity);
}

// The Valeport binary file of a cast: pressures in dbar, velocity 0 and NaN records among them.
std::string BinaryFile(const std::vector<Level>& levels, std::vector<std::pair<int, Bad>>& bad)
{
    std::string bytes = "VALEPORT MONITOR\r\n";
    std::string header(110, '\0');
    const int16_t offset = 111;
    std::memcpy(&header[0], &offset, 2);
    const char date[] = {20, 26, 1, 15, 10, 0, 0};
    std::memcpy(&header[5], date, sizeof date);
    const float lat = 52.5f, lon = 4.5f;
    std::memcpy(&header[12], &lat, 4);
    std::memcpy(&header[16], &lon, 4);
    std::memcpy(&header[24], "0000734B6", 9);
    header[108] = 1;  // no pressure offset
    bytes += header;
    bytes += '\x03';
    auto record = [&bytes](float velocity, float pressure, float temperature) {
        const float tick = 0.0f;
        for (float v : {tick, velocity, pressure, temperature})
            bytes.append(reinterpret_cast<const char*>(&v), 4);
    };
    int number = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (i == 3 || i == 7) {
            record(i == 3 ? 0.0f : std::nanf(""), static_cast<float>(levels[i].pressure), 10.0f);
            bad.push_back({++number, Bad::Missing});
        }
        record(static_cast<float>(levels[i].velocity), static_cast<float>(levels[i].pressure),
               static_cast<float>(levels[i].temperature));
        ++number;
    }
    record(0, 0, 0);  // the last 16 bytes are never a record
    return bytes;
}

TEST_F(SvpDepthOracle, EveryLayoutKeepsItsRowsAndItsDepthsAgreeWithUnescoAndTeos10)
{
    const std::vector<Level> cast = Cast();
    std::vector<Result> results;
    for (const Layout& layout : Layouts()) {
        for (const bool windows : {false, true}) {
            const std::string eol = windows ? "\r\n" : "\n";
            std::string content = windows ? "\xEF\xBB\xBF" : "";
            int line = 0;
            for (const std::string& h : layout.header) {
                content += h + eol;
                ++line;
            }
            // Bad rows after levels 2, 4, ...: a copy of the level with its velocity field spoilt.
            std::vector<Bad> kinds = {Bad::Abc, Bad::Nan, Bad::Inf, Bad::Nul};
            if (layout.missingVelocityRow)
                kinds.insert(kinds.begin(), Bad::Missing);
            std::vector<std::pair<int, Bad>> bad;
            for (size_t i = 0; i < cast.size(); ++i) {
                content += layout.row(cast[i], Fixed(cast[i].velocity)) + eol;
                ++line;
                const size_t k = i / 2;
                if (i % 2 == 0 && i > 0 && k - 1 < kinds.size()) {
                    content += layout.row(cast[i], VelocityField(cast[i], kinds[k - 1])) + eol;
                    bad.push_back({++line, kinds[k - 1]});
                }
            }
            const std::string what = std::string(layout.name) + (windows ? " (BOM, CR LF)" : "");
            const std::string path = Write("cast" + std::to_string(results.size()) + ".txt", content);
            results.push_back(
                {what, cast, Import(what, path, layout.format, layout.byPressure, bad, cast.size(), layout.userLayout),
                 layout.byPressure});
        }
    }
    {
        std::vector<std::pair<int, Bad>> bad;
        const std::string path = Write("cast.bin", BinaryFile(cast, bad));
        std::vector<Level> stored = cast;
        for (Level& l : stored) {  // what float32 records hold
            l.velocity = static_cast<float>(l.velocity);
            l.pressure = static_cast<float>(l.pressure);
        }
        results.push_back(
            {"Valeport binary", stored, Import("Valeport binary", path, 20, true, bad, cast.size()), true});
        // Counted in records.
        EXPECT_EQ(m_lastSkippedText.rfind("Record 4: sound velocity 0\nRecord 9: ", 0), 0u) << m_lastSkippedText;
    }

    // Every good row, with its velocity as written, in depth order.
    for (const Result& r : results) {
        const auto& items = r.profile.Items();
        ASSERT_EQ(items.size(), r.levels.size()) << r.name;
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].velocity, r.levels[i].velocity) << r.name << " #" << i;
            if (!r.byPressure)
                EXPECT_EQ(items[i].depth, r.levels[i].depth) << r.name << " #" << i;
            else
                EXPECT_NEAR(items[i].pressure * 10.0, r.levels[i].pressure, 1e-9) << r.name << " #" << i;
        }
    }

    // Depths from pressure against the oracles, with the temperature and salinity the import used.
    std::ostringstream input;
    input.precision(17);
    for (const Result& r : results) {
        if (!r.byPressure)
            continue;
        input << "lat " << kLatitude << "\n";
        // Water the import could not know (no salinity kept) is the standard ocean.
        for (const auto& item : r.profile.Items())
            input << item.pressure * 10.0 << " " << (item.salinity == 0.0 ? 0.0 : item.temperature) << " "
                  << (item.salinity == 0.0 ? 35.0 : item.salinity) << "\n";
        input << "\n";
    }
    const std::string in = (m_folder / "oracle-in.txt").string();
    std::ofstream(in) << input.str();
    int code = -1;
    const std::string out =
        TamsoraTest::RunOracleCommand(TamsoraTest::OraclePython() + " '" + TAMSORA_SOURCE_DIR +
                                          "/soundvelocity/tests/svp-depth-oracle.py' < '" + in + "'",
                                      code);
    if (code == 77)
        TAMSORA_ORACLE_MISSING("gsw (python3-gsw) is not installed");
    ASSERT_EQ(code, 0) << out;
    std::istringstream lines(out);
    double worstUnesco = 0.0, worstGsw = 0.0;
    int outsideTeos10 = 0, checked = 0;
    for (const Result& r : results) {
        if (!r.byPressure)
            continue;
        std::string text;
        for (const auto& item : r.profile.Items()) {
            ASSERT_TRUE(std::getline(lines, text)) << r.name;
            double unesco = 0.0, teos = 0.0;
            ASSERT_EQ(std::sscanf(text.c_str(), "%lf %lf", &unesco, &teos), 2) << text;
            // 1 mm per 100 m, and a micrometre for rounding at the surface.
            const double allowed = 1e-5 * item.depth + 1e-6;
            EXPECT_NEAR(item.depth, unesco, allowed) << r.name << " at " << item.pressure * 10.0 << " dbar";
            if (item.depth > 1.0)
                worstUnesco = std::max(worstUnesco, std::fabs(item.depth - unesco) / item.depth * 100.0);
            // TEOS-10 holds for salinities up to 42, which the import keeps to.
            if (item.salinity > 42.0)
                ++outsideTeos10;
            ++checked;
            EXPECT_NEAR(item.depth, teos, allowed) << r.name << " at " << item.pressure * 10.0 << " dbar";
            if (item.depth > 1.0)
                worstGsw = std::max(worstGsw, std::fabs(item.depth - teos) / item.depth * 100.0);
        }
        std::getline(lines, text);
    }
    EXPECT_GT(checked, 500);
    EXPECT_EQ(outsideTeos10, 0);
    std::printf("worst depth difference per 100 m: UNESCO 1983 %.4f mm, TEOS-10 %.4f mm (%d samples; %d with a "
                "salinity outside TEOS-10)\n",
                worstUnesco * 1000.0, worstGsw * 1000.0, checked, outsideTeos10);
}

}  // namespace depth_oracle

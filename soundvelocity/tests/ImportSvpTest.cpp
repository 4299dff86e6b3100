/*
 * Drives CImportSvpModel as a dialog would: choose a format, read a profile file, look at the
 * status and preview texts, set options, then import. The fixture's Model() does the first steps
 * in the order the model needs, and each test goes on from there. Questions and messages go to a
 * scripted prompt shared by all models of a test; answers must be pushed before the call that
 * asks. Files are written to a temporary folder that is removed after each test.
 */
#include "soundvelocity/ImportSvp.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "foundation/settings/Registry.h"
#include "soundvelocity/ascii/LayoutFile.h"
#include "tamsora/TestPaths.h"

namespace {

using namespace Zel::Svp;

class ImportSvpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() / ("import-svp-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string Formats() const { return (m_folder / "ZEL/Velmo/SVP_UserDefinedFormats.xml").string(); }
    // Binary mode keeps line ends exactly as given. Writing the same name again replaces the
    // content.
    std::string Write(const std::string& name, const std::string& content) const
    {
        const std::string path = (m_folder / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    static std::string Fixture(const std::string& name) { return std::string(TAMSORA_TEST_DATA_DIR) + "/svp/" + name; }
    // The list must be filled before an entry can be selected, as SelectedEntry() is an index into
    // it. Selecting the entry that belongs to the format code leaves the model with its file read,
    // so status and limits can be checked at once.
    CImportSvpModel Model(const std::string& file, int32_t format, double metresPerUnit = 1.0)
    {
        ImportSvpSettings settings;
        settings.formatCode = format;
        CImportSvpModel model(settings, file, 52.0, metresPerUnit, Formats(), m_prompt);
        model.FillFormatList();
        model.SelectEntry(model.SelectedEntry());
        return model;
    }

    std::filesystem::path m_folder;
    // Models go on using this object after their construction, so it has to outlive them.
    Zel::ScriptedPrompt m_prompt;
};

TEST_F(ImportSvpTest, FormatListAndItsFile)
{
    ImportSvpSettings settings;
    settings.formatCode = 0;
    settings.userLayoutIndex = -1;
    CImportSvpModel model(settings, "", 0.0, 1.0, Formats(), m_prompt);
    EXPECT_TRUE(std::filesystem::exists(Formats()));  // an empty list is written first
    model.FillFormatList();
    ASSERT_EQ(model.BuiltInCount(), 15);
    const auto& list = model.FormatList();
    EXPECT_EQ(list.front().text, "AML BaseX format (date, time, speed, pressure, battery)*");
    // The built-in entries are ordered by text, so a position says nothing about the format. Code
    // that needs the format must take it from the entry's data.
    EXPECT_TRUE(std::is_sorted(list.begin(), list.begin() + 15,
                               [](const FormatEntry& a, const FormatEntry& b) { return a.text < b.text; }));
    EXPECT_EQ(list.back().text, kEditFormatsEntry);
    EXPECT_EQ(list.back().data, -1);
    // Format code 0 stands for a user layout, but with index -1 there is none to select, so the
    // choice falls on the built-in format 1.
    EXPECT_EQ(list[static_cast<size_t>(model.SelectedEntry())].data, 1);
    EXPECT_FALSE(model.SelectEntry(static_cast<int>(list.size()) - 1));  // the editor entry

    // A layout added by the editor, not valid for profiles: one message, the layout listed.
    Zel::Format::ASCII::CLayout layout;
    layout.description = "Depth only";
    Zel::Format::ASCII::CField f;
    f.category = SvpCategoryDepth;
    f.valueType = Zel::Format::ASCII::Real;
    layout.AddField(f);
    std::vector<Zel::Format::ASCII::CLayout> layouts{layout};
    ASSERT_TRUE(Zel::Format::ASCII::CLayoutFile(layouts).Write(Formats()));
    // The argument is the layout to select. The model reads the formats file again, which is how
    // it learns of the layout just written.
    model.AfterLayoutEditor(0);
    ASSERT_EQ(m_prompt.Questions().size(), 1u);
    EXPECT_EQ(m_prompt.Questions()[0].text,
              "The user defined format:\n\nDepth only\n\nIs not valid because no data is given to obtain depth or "
              "velocity.");
    // The built-in entries take positions 0 to 14, so user layouts start at 15, with the editor
    // entry after them.
    EXPECT_EQ(model.FormatList()[15].text, "Depth only");
    EXPECT_EQ(model.CurrentUserLayout(), 0);
    EXPECT_EQ(model.Options().formatCode, 0);

    // With every layout removed the last built-in entry is selected.
    layouts.clear();
    ASSERT_TRUE(Zel::Format::ASCII::CLayoutFile(layouts).Write(Formats()));
    model.AfterLayoutEditor(0);
    EXPECT_EQ(model.SelectedEntry(), 14);
}

TEST_F(ImportSvpTest, StatusTexts)
{
    CImportSvpModel model = Model(Fixture("f01_depth_speed.txt"), 1);
    EXPECT_EQ(model.StatusText(), "OK");
    EXPECT_EQ(model.EntriesText(), "3");
    EXPECT_EQ(model.ContentsText(), "Velocity, Depth");
    EXPECT_EQ(model.LimitsText(), "Depth: 0.50 - 20.00, Velocity: 1488.0 - 1490.3");
    EXPECT_TRUE(model.ImportEnabled());
    EXPECT_FALSE(model.CastChoiceEnabled());

    CImportSvpModel pressure = Model(Fixture("f19_basex.txt"), 19);
    // With pressure in place of depth the status is still OK but carries an icon. The conversion
    // is switched on without being asked for, and the limits show pressure.
    EXPECT_EQ(pressure.StatusText(), "OK - Invalid depth but this can be re-calculated from pressure");
    EXPECT_TRUE(pressure.StatusIcon());
    EXPECT_TRUE(pressure.Options().convertPressureToDepth);
    EXPECT_EQ(pressure.LimitsText(), "Pressure: 2.50 - 3.50, Velocity: 1500.2 - 1500.4");

    CImportSvpModel nothing = Model(Fixture("e_header_only.txt"), 1);
    EXPECT_EQ(nothing.StatusText(), "ERROR - Format not recognized or no entries found");
    EXPECT_FALSE(nothing.ImportEnabled());

    std::string many;
    // 2000 is the first count that gets the warning; 1999, tested below, gets none.
    for (int i = 0; i < 2000; ++i)
        many += std::to_string(i * 0.1) + " 1500\n";
    CImportSvpModel large = Model(Write("many.txt", many), 1);
    EXPECT_EQ(large.EntriesText(), "2000. WARNING - more than 2000 entries");
    EXPECT_TRUE(large.EntriesIcon());
    many.erase(many.rfind('\n', many.size() - 2) + 1);
    CImportSvpModel below = Model(Write("many.txt", many), 1);
    EXPECT_EQ(below.EntriesText(), "1999");
    EXPECT_FALSE(below.EntriesIcon());
}

TEST_F(ImportSvpTest, FileThatCannotBeReadSaysWhyInTheStatus)
{
    const std::filesystem::path folder = m_folder / "cast.txt";
    std::filesystem::create_directories(folder);
    const std::string huge = Write("huge.txt", "0 1500\n");
    std::filesystem::resize_file(huge, kMaxProfileFileBytes + 1);  // sparse: nothing is read
    // A FIFO nobody writes to would keep an open waiting for ever; a device never ends.
    const std::string fifo = (m_folder / "cast.pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string notRegular = " cannot be read: it is not a regular file (a pipe, a device or a socket)";
    const struct {
        std::string file, status;
    } cases[] = {
        {folder.string(), "ERROR - " + folder.string() + " is a folder, not a profile file"},
        {fifo, "ERROR - " + fifo + notRegular},
        {"/dev/zero", "ERROR - /dev/zero" + notRegular},
        {huge, "ERROR - " + huge + " holds 67108865 bytes, more than the 64 MiB of a profile file"},
    };
    for (const auto& c : cases) {
        // Starting from a good file shows that SetFile replaces an earlier OK and switches the
        // import off again.
        CImportSvpModel model = Model(Fixture("f01_depth_speed.txt"), 1);
        EXPECT_NO_THROW(model.SetFile(c.file));
        EXPECT_EQ(model.StatusText(), c.status);
        EXPECT_TRUE(model.StatusIcon());
        EXPECT_FALSE(model.ImportEnabled());
        CVelocityProfile profile;
        // The reading function throws for the same files. The model turns that into a status text,
        // so its callers need no handler.
        EXPECT_THROW(ReadProfileFile(profile, c.file, 1), ProfileFileError) << c.file;
    }
    // The refused file keeps its size: 64 * 1024 * 1024 + 1 = 67108865 bytes.
    EXPECT_EQ(std::filesystem::file_size(huge), kMaxProfileFileBytes + 1);
}

TEST_F(ImportSvpTest, ImportSplitsTheCastBeforeDepthsFromPressure)
{
    // A down- and up-cast of pressures without salinity.
    const std::string path =
        Write("cast.txt", "2020/01/01 10:00:00 1500.2 10.0 12.6\n2020/01/01 10:00:01 1500.4 20.0 12.6\n"
                          "2020/01/01 10:00:02 1500.6 30.0 12.6\n2020/01/01 10:00:03 1500.5 20.0 12.6\n"
                          "2020/01/01 10:00:04 1500.3 10.0 12.6\n");
    CImportSvpModel model = Model(path, 19);
    EXPECT_TRUE(model.CastChoiceEnabled());
    model.Options().filterCast = true;
    model.Options().cast = 1;  // the upcast
    // Queued in advance, because Import() asks about the missing salinity while it runs.
    m_prompt.Push(Zel::IDOK);  // salinity will be computed
    ASSERT_TRUE(model.Import());
    // The turning point belongs to the upcast: of pressures 10, 20, 30, 20, 10 it keeps the last
    // three. The split needs the file's order; once sorted by depth, the samples of both casts
    // would be mixed.
    ASSERT_EQ(model.Profile().Items().size(), 3u);
    EXPECT_EQ(model.Profile().Items()[0].velocity, 1500.3);    // sorted by depth: the upcast's values
    EXPECT_NEAR(model.Profile().Items()[2].depth, 29.8, 1.5);  // 30 dbar, with the anomaly correction
    EXPECT_LT(model.Profile().Items()[1].depth, model.Profile().Items()[2].depth);
    EXPECT_EQ(model.Profile().Items()[2].velocity, 1500.6);
}

TEST_F(ImportSvpTest, FeetSurveyConvertsMetricFiles)
{
    // The last argument is metres per survey unit. Metric values are divided by it, so 20 m
    // becomes about 65.6 ft, and velocities are converted alike.
    CImportSvpModel model = Model(Fixture("f01_depth_speed.txt"), 1, 0.3048);
    // 1488 m/s is about 4882 ft/s, far above the plausible 2200. The OK shows that plausibility is
    // judged on the metric values, not on converted ones.
    EXPECT_EQ(model.StatusText(), "OK");
    ASSERT_TRUE(model.Import());
    ASSERT_EQ(model.Profile().Items().size(), 3u);
    EXPECT_NEAR(model.Profile().Items()[2].depth, 20 / 0.3048, 1e-9);
    EXPECT_NEAR(model.Profile().Items()[2].velocity, 1488.0 / 0.3048, 1e-9);
}

// Resampling stops at the deepest plausible depth (15000 m): a damaged depth far below it would
// otherwise ask for a sample every interval down to it.
TEST_F(ImportSvpTest, ResamplingStopsAtThePlausibleDepth)
{
    CImportSvpModel model = Model(Write("deep.txt", "0 1500\n10 1501\n20 1502\n534192 1503\n"), 1);
    model.Options().useDepthInterval = true;
    model.Options().depthInterval = 1.0;
    ASSERT_TRUE(model.Import());
    const auto& items = model.Profile().Items();
    ASSERT_FALSE(items.empty());
    // Depths 0 to 15000 at an interval of 1 make at most 15001 samples.
    EXPECT_LE(items.size(), 15001u);
    EXPECT_LE(items.back().depth, 15000.0);
    // At an interval of 1 from depth 0 the index equals the depth, so item 10 falls on the file's
    // own sample and keeps its velocity.
    EXPECT_NEAR(items[10].depth, 10.0, 1e-9);
    EXPECT_NEAR(items[10].velocity, 1501.0, 1e-9);
}

TEST_F(ImportSvpTest, QuestionsBeforeImport)
{
    CImportSvpModel model = Model(Fixture("f01_depth_speed.txt"), 1);
    model.Options().convertPressureToDepth = true;  // but the file has no pressure
    EXPECT_FALSE(model.Import());
    // No answer was pushed: this is a message that ends the import, not a question whether to go
    // on.
    ASSERT_EQ(m_prompt.Questions().size(), 1u);
    EXPECT_EQ(m_prompt.Questions()[0].text, "Invalid Pressure, import can not be completed");
    EXPECT_EQ(m_prompt.Questions()[0].caption, kImportSvpCaption);
    EXPECT_EQ(model.Profile().Items().size(), 3u);  // nothing changed

    // The prompt is shared, so without this the first question below would still be that of the
    // model above.
    m_prompt.Clear();
    CImportSvpModel bad = Model(Write("slow.txt", "1 1000\n2 1001\n"), 1);
    EXPECT_EQ(bad.StatusText(), "ERROR - Invalid sound velocity");
    m_prompt.Push(Zel::IDNO);
    EXPECT_FALSE(bad.Import());
    EXPECT_EQ(m_prompt.Questions()[0].text, "Invalid sound velocity, ignore and continue import?");
}

// The entries count the samples of the file; the limits and the chart show only those the
// import keeps; the samples it drops as implausible are listed by their lines beside the
// rows the reader refused.
TEST_F(ImportSvpTest, PreviewShowsWhatTheImportKeeps)
{
    CImportSvpModel model =
        Model(Write("odd.txt", "0 1500\n5 1e308\n10 1502\nabc\n-3 1501\n20\n12 1503\n14 1504\n16 1505\n18 1506\n"), 1);
    EXPECT_EQ(model.StatusText(), "OK");
    EXPECT_EQ(model.EntriesText(), "8");
    EXPECT_EQ(model.LimitsText(), "Depth: 0.00 - 18.00, Velocity: 1500.0 - 1506.0");
    EXPECT_EQ(model.PreviewProfile().Items().size(), 6u);
    EXPECT_EQ(model.PreviewProfile().Items()[1].depth, 10.0);  // the file's order
    // Refused rows and implausible samples are merged in line order, whichever step rejected them.
    EXPECT_EQ(model.SkippedText(), "Line 2: sound velocity 1e+308 outside the plausible 1200 - 2200\n"
                                   "Line 4: \"abc\" is not a number (depth)\n"
                                   "Line 5: depth -3.00 outside the plausible 0 - 15000\n"
                                   "Line 6: no sound velocity");
    ASSERT_TRUE(model.Import());
    EXPECT_EQ(model.Profile().Items().size(), 6u);

    // Resampling is the import's: the entries stay the file's.
    CImportSvpModel resampled = Model(Write("ten.txt", "0 1500\n10 1502\n"), 1);
    resampled.Options().useDepthInterval = true;
    resampled.Options().depthInterval = 2.5;
    // Options() gives direct access to the values, so a change does not refresh the preview by
    // itself.
    resampled.UpdatePreview();
    EXPECT_EQ(resampled.EntriesText(), "2");
    ASSERT_TRUE(resampled.Import());
    // Samples at 0, 2.5, 5, 7.5 and 10; both ends are kept.
    EXPECT_EQ(resampled.Profile().Items().size(), 5u);

    // Depths from pressure judge the samples as the import computes them.
    std::string casts;
    for (const char* row :
         {"1500.2 25.0", "1500.3 35.0", "1500.4 45.0", "1500.5 55.0", "1500.6 65.0", "1500.7 200000.0"})
        casts += std::string("2020/01/01 10:00:00 ") + row + " 12.6\n";
    CImportSvpModel pressure = Model(Write("deep.txt", casts), 19);
    EXPECT_EQ(pressure.EntriesText(), "6");
    // A 25.0 in the file is shown as 2.50. The last row's 200000.0 leads to a depth beyond 15000,
    // so it counts as an entry but is missing from the limits.
    EXPECT_EQ(pressure.LimitsText(), "Pressure: 2.50 - 6.50, Velocity: 1500.2 - 1500.6");
}

// A file without temperature and salinity: the question names the values the depths are computed with.
TEST_F(ImportSvpTest, QuestionNamesTheDefaultsUsed)
{
    CImportSvpModel model = Model(Fixture("f19_basex.txt"), 19);
    // Cancelling the question stops the import, just as No does for an invalid velocity.
    m_prompt.Push(Zel::IDCANCEL);
    EXPECT_FALSE(model.Import());
    ASSERT_EQ(m_prompt.Questions().size(), 1u);
    EXPECT_EQ(
        m_prompt.Questions()[0].text,
        "Invalid Salinity, this is required for pressure to depth conversion, continue import with default "
        "value(s)? The temperature is taken as 0\u00A0\u00B0C. The salinity is calculated from the sound velocity, "
        "the pressure and the temperature; where that gives no salinity of sea water (0 to 42), the depths are "
        "those of the standard ocean (salinity 35, 0\u00A0\u00B0C).");
}

TEST_F(ImportSvpTest, StoredOptions)
{
    CImportSvpModel model = Model("", 1);
    model.Options().useDepthInterval = true;
    model.Options().depthInterval = 0.25;
    model.Options().cast = 1;
    {
        // This store goes out of scope before the second one is opened, so the values checked
        // below must come from the storage itself.
        CZELRegistry store(kImportSvpSection);
        model.SaveSettings(store);
    }
    CImportSvpModel other = Model("", 1);
    CZELRegistry store(kImportSvpSection);
    other.LoadSettings(store);
    EXPECT_TRUE(other.Options().useDepthInterval);
    EXPECT_EQ(other.Options().depthInterval, 0.25);
    EXPECT_EQ(other.Options().cast, 1);
    // Never set above, so it must come back as false and not be mixed up with the cast choice
    // stored next to it.
    EXPECT_FALSE(other.Options().filterCast);
}

}  // namespace

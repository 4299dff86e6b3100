// Loading a driver catalogue of 2,000 drivers with its schema documents, and
// filling the driver list of one system type with 100 generic driver
// definitions present.
#include "systems/drivers/DriversIO.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A throwaway install prefix and user data folder under the system's temporary directory. The
// constructor points ZEL_INSTALL_PREFIX and XDG_DATA_HOME into it, so an instance has to exist
// before a catalogue is loaded.
class BenchFolders {
public:
    BenchFolders()
    {
        std::string pattern = (fs::temp_directory_path() / "zel-bench-XXXXXX").string();
        m_root = ::mkdtemp(pattern.data());
        ::setenv("ZEL_INSTALL_PREFIX", (m_root / "prefix").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
        const fs::path working = m_root / "prefix/share/ZEL/Velmo";
        fs::create_directories(working / "Drivers/Definitions/Input");
        fs::create_directories(m_root / "data/ZEL/Velmo/Drivers");
        // Without a recursive option the copy takes the files directly in Schema and no
        // subfolders. Its parent, Drivers, already exists because Definitions/Input was made
        // beneath it.
        fs::copy(fs::path(TAMSORA_SOURCE_DIR) / "systems/drivers/catalogue/Drivers/Schema", working / "Drivers/Schema");

        static const char* const types[] = {"serial", "network", "manual"};
        std::ofstream json(working / "drivers.io.json");
        json << "{\"drivers\": [\n";
        for (int i = 0; i < 2000; ++i) {
            const int family = 10 + i % 30;
            // The index stays below 10000, so it fills the low digits and keeps the numbers
            // unique: i = 1234 gives family 14 and number 141234.
            const int number = family * 10000 + i;
            const bool generic = i % 100 == 0;
            json << (i ? ",\n" : "") << "{\"id\": " << number << ", \"description\": \"Driver " << i
                 << "\", \"executable\": \"" << (generic ? "DrvInputUDP.exe" : "Drv" + std::to_string(i % 50) + ".exe")
                 << "\", \"executable_arguments\": [\"-n\", \"" << i << "\"], \"driver_type\": \"" << types[i % 3]
                 << "\", \"winsocket_switch\": \"address_and_port\", \"deprecation_status\": \"supported\""
                 << ", \"head\": \"dual\", \"baud_rate\": \"9600\", \"supported_depth_units\": [\"meters\", \"feet\"]"
                 << ", \"number_of_slots\": 2, \"possible_slot_values\": [\"A\", \"B\"], \"sd_heading\": 0.1}";
        }
        json << "\n]}\n";
        // One empty file for each name that i % 50 can give above; the temporary stream closes it
        // at once.
        for (int i = 0; i < 50; ++i)
            std::ofstream(working / ("Drv" + std::to_string(i) + ".exe"));
        std::ofstream(working / "DrvInputUDP.exe");
        for (int k = 0; k < 100; ++k) {
            std::ofstream ini(working / "Drivers/Definitions/Input" / ("Def" + std::to_string(k) + ".ini"));
            // Types repeat after 30 files, so k = 0, 30, 60 and 90 name type 10, the one
            // BM_FillDriverList asks for.
            ini << "[General]\r\nRevision=3\r\nDescription=Definition " << k << "\r\nType=" << 10 + k % 30
                << ",22\r\nExecutable=DrvInputUDP.exe\r\n[String]\r\nNumberOfItems=0\r\n";
        }
    }
    ~BenchFolders() { fs::remove_all(m_root); }

private:
    fs::path m_root;
};

BenchFolders& Folders()
{
    // Built on the first call and shared by both benchmarks; as a function static it is destroyed
    // at normal program exit, which removes the folders.
    static BenchFolders folders;
    return folders;
}

void BM_LoadCatalogue(benchmark::State& state)
{
    Folders();
    for (auto _ : state) {
        // A new catalogue each pass, so its construction and destruction are timed along with the
        // load.
        CDriversIO catalogue;
        if (!catalogue.Load())
            state.SkipWithError("catalogue failed to load");
        benchmark::DoNotOptimize(catalogue.Count());
    }
}
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond);

void BM_FillDriverList(benchmark::State& state)
{
    Folders();
    // Loaded once ahead of the loop, which leaves only the filling in the measured time.
    CDriversIO catalogue;
    catalogue.Load();
    for (auto _ : state) {
        const ComboList list = catalogue.FillDriverCombo(10);
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_FillDriverList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

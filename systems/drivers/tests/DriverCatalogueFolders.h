#pragma once
// Test folders holding the shared synthetic driver catalogue: a copy of
// tests/data/drivers/catalogue/work becomes the program's working data
// folder (<install prefix>/share/ZEL/Velmo) and a copy of .../public the
// public data folder ($XDG_DATA_HOME/ZEL/Velmo), both in a temporary folder
// that is removed afterwards. The environment is restored on destruction.
#include "platform/tests/TestFolder.h"
#include "tamsora/TestPaths.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Zel::TestSupport {

class DriverCatalogueFolders {
public:
    // With `copyCatalogue` false both folders start empty.
    explicit DriverCatalogueFolders(bool copyCatalogue = true)
        : m_prefix("ZEL_INSTALL_PREFIX", m_root / "prefix"), m_data("XDG_DATA_HOME", m_root / "data")
    {
        namespace fs = std::filesystem;
        fs::create_directories(Working());
        fs::create_directories(Public());
        if (copyCatalogue) {
            const fs::path source = fs::path(TAMSORA_TEST_DATA_DIR) / "drivers" / "catalogue";
            fs::copy(source / "work", Working(), fs::copy_options::recursive);
            fs::copy(source / "public", Public(), fs::copy_options::recursive);
        }
    }

    // The working data folder and the public data folder.
    std::string Working() const { return m_root / "prefix/share/ZEL/Velmo"; }
    std::string Public() const { return m_root / "data/ZEL/Velmo"; }
    static std::string BadData(const std::string& name)
    {
        return std::string(TAMSORA_TEST_DATA_DIR) + "/drivers/bad/" + name;
    }

private:
    TempFolder m_root;
    ScopedEnv m_prefix;
    ScopedEnv m_data;
};

}  // namespace Zel::TestSupport

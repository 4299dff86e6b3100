#pragma once
// A private folder per test, the attribute definitions in place and a scripted prompt.
#include "terrain/TMProjectFile.h"

#include "platform/Prompt.h"
#include "tamsora/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

class TerrainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::path(TAMSORA_TEST_HOME) / "terrain" /
                 (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Zel::terrain::SetTerrainProgramFolder(std::string(TAMSORA_SOURCE_DIR) + "/terrain/data");
        prompt = std::make_shared<Zel::ScriptedPrompt>();
        previous = Zel::SetPrompt(prompt);
    }
    void TearDown() override
    {
        Zel::SetPrompt(previous);
        Zel::terrain::SetTerrainProgramFolder({});
    }
    std::string File(const std::string& name) const { return (folder / name).string(); }

    std::filesystem::path folder;
    std::shared_ptr<Zel::ScriptedPrompt> prompt;
    std::shared_ptr<Zel::IPrompt> previous;
};

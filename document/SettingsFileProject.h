#pragma once
// The suite's current project as the document's project: the project settings
// file gives the project's name, its coordinate system and its current
// database, and a save that other programs must know of is announced with the
// settings broadcast ("Console_Global_Settings", "_ZELMESSAGE_PS").
#include <memory>

#include "document/DocumentHost.h"
#include "foundation/ipc/SettingsBroadcaster.h"

class CProjectSettings;

namespace Zel::Doc {

class SettingsFileProject final : public IProject {
public:
    // `settings` may reload at any time (its watcher); every answer reads it afresh.
    explicit SettingsFileProject(std::shared_ptr<const CProjectSettings> settings);

    std::string Name() const override;
    std::string CrsWkt() const override;
    std::string CurrentDatabasePath() const override;
    void BroadcastSettings(std::uint32_t parameter) override;

private:
    std::shared_ptr<const CProjectSettings> m_settings;
    CSettingsBroadcaster m_broadcaster;
};

}  // namespace Zel::Doc

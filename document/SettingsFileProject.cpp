/*
 * Answers every project query from the settings object at the moment of the call and keeps no
 * copy; with a null settings pointer each answer is an empty string.
 */
#include "document/SettingsFileProject.h"

#include "foundation/settings/ProjectSettings.h"

namespace Zel::Doc {

SettingsFileProject::SettingsFileProject(std::shared_ptr<const CProjectSettings> settings)
    : m_settings(std::move(settings))
{
}

std::string SettingsFileProject::Name() const { return m_settings ? m_settings->GetProjectName() : std::string(); }

std::string SettingsFileProject::CrsWkt() const { return m_settings ? m_settings->GetCrsWkt() : std::string(); }

std::string SettingsFileProject::CurrentDatabasePath() const
{
    return m_settings ? m_settings->GetCurrentDatabasePath() : std::string();
}

// Needs no settings object, so it also works when that pointer is null.
void SettingsFileProject::BroadcastSettings(std::uint32_t parameter) { m_broadcaster.Broadcast(parameter, 0); }

}  // namespace Zel::Doc

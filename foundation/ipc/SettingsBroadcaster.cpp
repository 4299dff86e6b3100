/*
 * Keeps a process-wide table of message numbers and listeners behind one mutex, and calls the
 * listeners synchronously on the broadcasting thread. A broadcaster first sets the named event for
 * other processes, then delivers the message here, so a listener already finds the event set when
 * it runs.
 */
#include "foundation/ipc/SettingsBroadcaster.h"

#include "platform/IpcEvent.h"

#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace Zel {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::uint32_t> messages;
    std::map<int, MessageListener> listeners;
    int nextCookie = 1;
};

Registry& TheRegistry()
{
    // Built at first use, because g_settingsMessage below already needs it during static
    // initialisation.
    static Registry registry;
    return registry;
}

// The program registers the settings message once at start-up.
const std::uint32_t g_settingsMessage = RegisterWindowMessage(kGlobalSettingsMessageName);

}  // namespace

std::uint32_t RegisterWindowMessage(const std::string& name)
{
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto [it, inserted] = r.messages.emplace(name, 0);
    // The size already counts the new entry: the first name gets 0xC000, the second 0xC001.
    // Entries are never erased, so a number is not given out twice.
    if (inserted)
        it->second = 0xC000u + static_cast<std::uint32_t>(r.messages.size() - 1);
    return it->second;
}

int AddBroadcastListener(MessageListener listener)
{
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    const int cookie = r.nextCookie++;
    r.listeners.emplace(cookie, std::move(listener));
    return cookie;
}

void RemoveBroadcastListener(int cookie)
{
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.listeners.erase(cookie);
}

void BroadcastMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam)
{
    // Copied under the mutex but called after its release, so a listener may add or remove
    // listeners without deadlock. One removed meanwhile can still get this message.
    std::vector<MessageListener> listeners;
    {
        Registry& r = TheRegistry();
        std::lock_guard lock(r.mutex);
        for (const auto& [cookie, listener] : r.listeners)
            listeners.push_back(listener);
    }
    for (const auto& listener : listeners)
        listener(message, wParam, lParam);
}

}  // namespace Zel

CSettingsBroadcaster::CSettingsBroadcaster()
    : m_event(std::make_unique<CIpcEvent>(kGlobalSettingsEventName)),
      m_message(Zel::RegisterWindowMessage(kGlobalSettingsMessageName))
{
}

CSettingsBroadcaster::~CSettingsBroadcaster() = default;

void CSettingsBroadcaster::Broadcast(std::uint32_t wParam, std::int32_t lParam)
{
    if (m_event)
        m_event->Set();
    std::this_thread::yield();
    Zel::BroadcastMessage(m_message, wParam, lParam);
}

void CSettingsBroadcaster::BroadcastAndWait(std::uint32_t wParam, std::int32_t lParam) { Broadcast(wParam, lParam); }

#pragma once
// Announces a save whose settings other programs must reload: sets the session event
// "Console_Global_Settings" and then broadcasts the registered message
// "_ZELMESSAGE_PS" to the listeners of this process.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CIpcEvent;

namespace Zel {

// Registered messages: the same name gives the same identifier (0xC000 and up).
std::uint32_t RegisterWindowMessage(const std::string& name);

// Listeners of broadcast messages within this process. A listener must not block:
// a user-interface listener re-posts the message to its own event loop.
using MessageListener = std::function<void(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam)>;
int AddBroadcastListener(MessageListener listener);
void RemoveBroadcastListener(int cookie);
void BroadcastMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam);

// The lock interface of the shared-memory buffers.
class ILockable {
public:
    virtual ~ILockable() = default;
    // Exclusive lock; `timeoutMs` -1 waits without limit.
    virtual bool Lock(std::int32_t timeoutMs) = 0;
    virtual bool LockShared(std::int32_t timeoutMs) = 0;
    virtual bool Unlock() = 0;
    virtual bool IsLocked() = 0;
};

// Releases a held lock when it goes out of scope.
class ScopedUnlock {
public:
    explicit ScopedUnlock(ILockable& lockable) : m_lockable(lockable) {}
    ~ScopedUnlock()
    {
        if (m_lockable.IsLocked())
            m_lockable.Unlock();
    }
    ScopedUnlock(const ScopedUnlock&) = delete;
    ScopedUnlock& operator=(const ScopedUnlock&) = delete;

private:
    ILockable& m_lockable;
};

}  // namespace Zel

inline constexpr const char* kGlobalSettingsEventName = "Console_Global_Settings";
inline constexpr const char* kGlobalSettingsMessageName = "_ZELMESSAGE_PS";

class CSettingsBroadcaster {
public:
    CSettingsBroadcaster();
    virtual ~CSettingsBroadcaster();
    CSettingsBroadcaster(const CSettingsBroadcaster&) = delete;
    CSettingsBroadcaster& operator=(const CSettingsBroadcaster&) = delete;

    // Sets the event, yields, then delivers the message to the listeners.
    void Broadcast(std::uint32_t wParam, std::int32_t lParam);
    // The same; listeners are called before it returns, as is every broadcast here.
    void BroadcastAndWait(std::uint32_t wParam, std::int32_t lParam);

    std::uint32_t Message() const { return m_message; }

private:
    std::unique_ptr<CIpcEvent> m_event;
    std::uint32_t m_message = 0;
};

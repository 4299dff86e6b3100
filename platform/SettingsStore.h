#pragma once
// A typed, hierarchical settings store in one file per root, in place of the
// registry. Keys are paths of names separated by "\"; every key holds named
// values, each with a type tag (dword, binary, string) and its raw bytes. Key
// and value names compare without regard to ASCII case and keep the case they
// were first written with. Keys nest at most 512 names deep.
//
// The file is text (see SettingsStore.cpp for its grammar). Every change is one
// transaction: take an exclusive flock on "<file>.lock", read the file afresh,
// apply the change, write a temporary file, fsync it and rename it over the
// old one; a change that leaves the file's text as it is writes nothing.
// Readers never see a half-written file, and two processes may change the
// same store at once without losing each other's values. A damaged file is
// read as far as it can be; the first change keeps a copy of it beside it
// ("<file>.damaged-N") before writing the repaired tree.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Zel {

enum class SettingsType : std::uint8_t { String = 1, Binary = 3, Dword = 4 };

struct SettingsValue {
    SettingsType type = SettingsType::Binary;
    std::vector<std::uint8_t> data;

    bool operator==(const SettingsValue&) const = default;
};

// ASCII case-insensitive ordering of names.
struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
};
bool NoCaseEqual(const std::string& a, const std::string& b);

// One key with its values and sub-keys.
class SettingsKey {
public:
    SettingsKey() = default;
    SettingsKey(const SettingsKey& other);
    SettingsKey& operator=(const SettingsKey& other);
    SettingsKey(SettingsKey&&) = default;
    SettingsKey& operator=(SettingsKey&&) = default;

    std::map<std::string, SettingsValue, NoCaseLess> values;
    std::map<std::string, std::unique_ptr<SettingsKey>, NoCaseLess> subKeys;

    // The key at `path` below this one (empty path: this key), or null.
    SettingsKey* Find(const std::string& path);
    const SettingsKey* Find(const std::string& path) const;
    // The key at `path`, created with its missing parents.
    SettingsKey& Create(const std::string& path);
    // Removes the key at `path` with everything below it; false when missing
    // or when `path` names this key itself.
    bool Remove(const std::string& path);
};

// The names of a key path, empty parts left out ("a\\b\" gives a, b).
std::vector<std::string> SplitKeyPath(const std::string& path);

// Told once per settings file when a change cannot be written, with a text
// naming the file (or folder) and the reason; unset, the problem is logged.
// Called with the store's lock held: a receiver that shows a message defers it.
extern std::function<void(const std::string& text)> g_settingsWriteProblem;

class SettingsStore {
public:
    // A store over `filePath`; a read-only store refuses every change.
    SettingsStore(std::string filePath, bool readOnly);

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    const std::string& FilePath() const { return m_path; }
    bool IsReadOnly() const { return m_readOnly; }

    // --- Reads (from the file as it is now) ---
    bool KeyExists(const std::string& key);
    std::optional<SettingsValue> GetValue(const std::string& key, const std::string& name);
    std::vector<std::string> SubKeyNames(const std::string& key);
    std::vector<std::string> ValueNames(const std::string& key);
    // A copy of the key at `key` with everything below it.
    std::optional<SettingsKey> CopyKey(const std::string& key);

    // --- Changes, each one atomic transaction ---
    // Creates the key with its missing parents; true also when it existed,
    // false for a key nested deeper than 512 names.
    bool CreateKey(const std::string& key);
    // Sets a value of an existing key; false when the key does not exist,
    // unless `createKey`, which creates it with its missing parents.
    // A string value gets its terminating NUL when it lacks one; a dword value
    // must hold four bytes.
    bool SetValue(const std::string& key, const std::string& name, const SettingsValue& value, bool createKey = false);
    // Whether a key at `key` may exist (at most 512 names deep).
    static bool KeyDepthAllowed(const std::string& key);
    bool DeleteValue(const std::string& key, const std::string& name);
    // Removes a key and everything below it; false when it does not exist.
    bool DeleteKey(const std::string& key);
    // Runs `change` on the whole tree under the lock; the tree is written only
    // when `change` returns true. Returns whether the change was made and saved.
    bool Update(const std::function<bool(SettingsKey& root)>& change);

    // Batches of changes: between BeginBatch and EndBatch the file stays
    // locked, changes are made in memory only and written once by EndBatch
    // (whose result is that of the write). Batches nest.
    bool BeginBatch();
    bool EndBatch();

    // Text of the last failure (I/O error, damaged file, read-only store).
    std::string LastError() const;
    // True when the file read last had lines that could not be understood.
    bool WasDamaged() const;

    // The text form of a tree and its reading; `errors` gets one line per
    // line of text that could not be understood (a key line nested too deep
    // among them).
    static std::string Serialize(const SettingsKey& root);
    static SettingsKey Parse(const std::string& text, std::vector<std::string>* errors);

private:
    struct Stamp {
        std::uint64_t dev = 0, ino = 0, size = 0;
        std::int64_t mtimeNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    // Brings m_tree up to date with the file; m_mutex held.
    void Refresh();
    // Reads the file (its text into `read` when given); false on an I/O error other than a missing file.
    bool Load(SettingsKey& tree, Stamp& stamp, bool& damaged, bool& exists, std::string* read = nullptr);
    bool WriteFile(const std::string& text, bool keepDamagedCopy);
    // Takes the exclusive file lock; its descriptor, or -1.
    int LockFile();
    // Reads the file into m_tree (lock held).
    bool LoadLocked(bool& keepDamagedCopy);
    // Writes m_tree (lock held), unless the file read under the lock holds its text already.
    bool SaveLocked(bool keepDamagedCopy);
    void SetError(const std::string& text);
    // SetError for a change that cannot be written; said once (g_settingsWriteProblem).
    void WriteProblem(const std::string& text);

    std::string m_path;
    bool m_readOnly;
    bool m_writeProblemSaid = false;
    mutable std::mutex m_mutex;
    SettingsKey m_tree;
    std::optional<Stamp> m_stamp;
    std::optional<std::string> m_lockedText;  // the undamaged file as read under the lock
    bool m_damaged = false;
    std::string m_error;
    int m_batchDepth = 0;
    int m_batchLockFd = -1;
    bool m_batchDirty = false;
    bool m_batchKeepDamagedCopy = false;
};

enum class SettingsRoot { CurrentUser, LocalMachine };

// The file of a root: the user's is "$XDG_CONFIG_HOME/ZEL/registry.txt";
// the machine's is $ZEL_MACHINE_SETTINGS when set, else
// "<install prefix>/etc/ZEL/registry.txt".
std::string SettingsFilePath(SettingsRoot root);

// The process-wide store of a root (the machine store is read-only). The
// store follows the root's file path as the environment gives it now.
SettingsStore& SettingsStoreFor(SettingsRoot root);

// Makes the changes to a root's store within its lifetime one write (for
// callers that write many values at once, such as a window saving its
// settings). Other processes wait for the store meanwhile.
class SettingsBatch {
public:
    explicit SettingsBatch(SettingsRoot root = SettingsRoot::CurrentUser);
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;
    // Writes the changes now; the result of the write (false when the batch
    // could not start).
    bool Commit();

private:
    SettingsStore& m_store;
    bool m_active;
};

}  // namespace Zel

// The settings store file (registry.txt): parsed in memory, written back and
// parsed again; then opened as a store on a file, walked, queried and changed
// the way the registry wrapper does.
#include "FuzzTarget.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/SettingsStore.h"

namespace {

// Stops the fuzzer on a broken property of the text form.
void RequireStore(bool holds)
{
    if (!holds)
        __builtin_trap();
}

// Every key path below `key` (at most `limit` of them), with `path` as prefix.
void CollectKeys(const Zel::SettingsKey& key, const std::string& path, std::vector<std::string>& out, std::size_t limit)
{
    for (const auto& [name, sub] : key.subKeys) {
        if (out.size() >= limit)
            return;
        const std::string subPath = path.empty() ? name : path + "\\" + name;
        out.push_back(subPath);
        CollectKeys(*sub, subPath, out, limit);
    }
}

void RemoveStoreFiles(const std::string& path)
{
    std::error_code ec;
    std::filesystem::remove(path + ".lock", ec);
    for (int n = 1; n < 1000; ++n)
        if (!std::filesystem::remove(path + ".damaged-" + std::to_string(n), ec))
            break;
}

}  // namespace

TAMSORA_FUZZ_TARGET(settings_store)
{
    TamsoraFuzz::UsePrivateHome();
    const std::string text(TamsoraFuzz::AsText(data, size));

    // The text form: what is read is written in a form that reads back without
    // errors to the same tree.
    std::vector<std::string> errors;
    const Zel::SettingsKey tree = Zel::SettingsStore::Parse(text, &errors);
    const std::string written = Zel::SettingsStore::Serialize(tree);
    std::vector<std::string> again;
    const Zel::SettingsKey reread = Zel::SettingsStore::Parse(written, &again);
    RequireStore(again.empty());
    RequireStore(Zel::SettingsStore::Serialize(reread) == written);

    // The store over the file: reads, then one change of each kind.
    const TamsoraFuzz::InputFile file(data, size, ".txt");
    {
        Zel::SettingsStore store(file.Path(), false);
        std::vector<std::string> keys;
        if (const auto root = store.CopyKey(""))
            CollectKeys(*root, "", keys, 64);
        for (const std::string& key : keys) {
            RequireStore(store.KeyExists(key));
            for (const std::string& name : store.ValueNames(key))
                RequireStore(store.GetValue(key, name).has_value());
            store.SubKeyNames(key);
        }
        // The changes in one batch, as a window saving its settings makes them.
        const std::string key = keys.empty() ? std::string("Fuzz") : keys.front();
        const Zel::SettingsValue dword{Zel::SettingsType::Dword, {1, 2, 3, 4}};
        RequireStore(store.BeginBatch());
        RequireStore(store.CreateKey(key));
        RequireStore(store.SetValue(key, "fuzz value", dword));
        RequireStore(store.GetValue(key, "fuzz value") == dword);
        if (keys.size() > 1)
            RequireStore(store.DeleteKey(keys.back()));
        RequireStore(store.EndBatch());
        RequireStore(!store.WasDamaged());
        // What was written reads back without damage, with the change.
        Zel::SettingsStore check(file.Path(), true);
        RequireStore(check.GetValue(key, "fuzz value") == dword);
        RequireStore(!check.WasDamaged());
    }
    RemoveStoreFiles(file.Path());
    return 0;
}

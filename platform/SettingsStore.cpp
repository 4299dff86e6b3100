/*
 * Keeps a tree of keys and values in a text file that several processes may change. Reads take no
 * file lock; they compare the file's stamp with the remembered one and load the file again when it
 * differs. A change takes the lock file, loads the newest tree, alters it in memory and writes the
 * whole text; a batch spreads these steps over many changes and writes once at its end. m_mutex
 * guards the tree, the stamp and the error text, and the helpers that load, lock and save expect
 * it to be held.
 */
#include "platform/SettingsStore.h"

#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/WriteGuard.h"
#include "platform/Folders.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// File grammar, one item per line (lines end with "\n"):
//   ZEL settings 1                       first line
//   [Software\ZEL\Velmo]                 starts a key with its missing parents;
//                                        "[]" is the root key
//   "name"=dword:0000002a                a dword, as 8 hex digits of its value
//   "name"=hex:01,ff                     binary bytes
//   "name"=sz:"text"                     a string, without its terminating NUL
// Key paths, names and string texts escape the bytes below 0x20, 0x7f, '%',
// '"', '[' and ']' as "%XX". Empty lines and lines starting with ';' are
// ignored. A key gets a line of its own only when it holds values or no
// sub-keys; its parents come with the lines of their sub-keys.

namespace Zel {
namespace {

constexpr const char* kHeader = "ZEL settings 1";
constexpr std::uint64_t kMaxFileSize = 256u * 1024u * 1024u;
// Keys nest at most this deep (as in the registry); the tree is walked recursively.
constexpr std::size_t kMaxKeyDepth = 512;

// Folds ASCII letters only, whatever the locale; the bytes of multi-byte characters stay as they
// are.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

const char kHex[] = "0123456789abcdef";

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A newline comes out as "%0a" and a quote as "%22", which lets the reader split the file into
// lines and end a quoted text at the next quote. Bytes from 0x80 up pass unchanged.
void Escape(std::string& out, const char* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        // Unsigned, because a negative char would pass the `< 0x20` test and index kHex out of
        // range.
        const auto b = static_cast<unsigned char>(data[i]);
        if (b < 0x20 || b == 0x7f || b == '%' || b == '"' || b == '[' || b == ']') {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += static_cast<char>(b);
        }
    }
}

// Undoes Escape: "%41" becomes 'A'. Returns false on a '%' without two hex digits after it; `out`
// then holds the part decoded so far.
bool Unescape(const std::string& text, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return false;
        const int hi = HexDigit(text[i + 1]);
        const int lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0)
            return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

// Writes `key` at `path` and its sub-keys; `path` grows by each sub-key's
// name on the way down and is restored on return.
void WriteKey(std::string& out, const SettingsKey& key, std::string& path, bool isRoot)
{
    // An empty root gets no line, so an empty tree is written as the header alone.
    if (!key.values.empty() || (!isRoot && key.subKeys.empty())) {
        out += '[';
        Escape(out, path.data(), path.size());
        out += "]\n";
    }
    for (const auto& [name, value] : key.values) {
        out += '"';
        Escape(out, name.data(), name.size());
        out += "\"=";
        const auto& d = value.data;
        switch (value.type) {
        case SettingsType::Dword: {
            std::uint32_t v = 0;
            // The lowest byte comes first: 2a 00 00 00 gives "dword:0000002a". Missing bytes count
            // as 0, and bytes past the fourth are dropped.
            for (std::size_t i = 0; i < 4 && i < d.size(); ++i)
                v |= static_cast<std::uint32_t>(d[i]) << (8 * i);
            char buf[16];
            std::snprintf(buf, sizeof buf, "dword:%08x", v);
            out += buf;
            break;
        }
        case SettingsType::String: {
            std::size_t n = d.size();
            // One trailing NUL at most is dropped, and ParseValue puts one back; further NULs are
            // kept as "%00".
            if (n > 0 && d[n - 1] == 0)
                --n;
            out += "sz:\"";
            Escape(out, reinterpret_cast<const char*>(d.data()), n);
            out += '"';
            break;
        }
        case SettingsType::Binary:
            out += "hex:";
            for (std::size_t i = 0; i < d.size(); ++i) {
                if (i > 0)
                    out += ',';
                out += kHex[d[i] >> 4];
                out += kHex[d[i] & 15];
            }
            break;
        }
        out += '\n';
    }
    // For the key Software the length is 8; the path grows to "Software\ZEL" for its sub-key and
    // is cut back to 8 for the next sibling.
    const std::size_t length = path.size();
    for (const auto& [name, sub] : key.subKeys) {
        if (!isRoot)
            path += '\\';
        path += name;
        WriteKey(out, *sub, path, false);
        path.resize(length);
    }
}

// Reads one quoted, escaped text starting at `pos` (at the opening quote).
bool ReadQuoted(const std::string& line, std::size_t& pos, std::string& out)
{
    if (pos >= line.size() || line[pos] != '"')
        return false;
    const std::size_t end = line.find('"', pos + 1);
    if (end == std::string::npos)
        return false;
    if (!Unescape(line.substr(pos + 1, end - pos - 1), out))
        return false;
    pos = end + 1;
    return true;
}

// Takes the part after '='. On false, `value` may already be partly filled, so the caller must
// drop it.
bool ParseValue(const std::string& text, SettingsValue& value)
{
    value.data.clear();
    if (text.rfind("dword:", 0) == 0) {
        const std::string digits = text.substr(6);
        if (digits.size() != 8)
            return false;
        std::uint32_t v = 0;
        for (char c : digits) {
            const int h = HexDigit(c);
            if (h < 0)
                return false;
            v = v * 16 + static_cast<std::uint32_t>(h);
        }
        value.type = SettingsType::Dword;
        for (int i = 0; i < 4; ++i)
            value.data.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return true;
    }
    if (text.rfind("hex:", 0) == 0) {
        value.type = SettingsType::Binary;
        const std::string bytes = text.substr(4);
        // Steps by three over two digits and a comma: "01,ff" is read at 0 and 3. The last byte
        // has no comma after it, hence the test on the final character below; empty text gives an
        // empty value.
        for (std::size_t i = 0; i < bytes.size(); i += 3) {
            if (i + 2 > bytes.size() || (i + 2 < bytes.size() && bytes[i + 2] != ','))
                return false;
            const int hi = HexDigit(bytes[i]);
            const int lo = HexDigit(bytes[i + 1]);
            if (hi < 0 || lo < 0)
                return false;
            value.data.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
        }
        return bytes.empty() || bytes.back() != ',';
    }
    if (text.rfind("sz:", 0) == 0) {
        std::size_t pos = 3;
        std::string s;
        if (!ReadQuoted(text, pos, s) || pos != text.size())
            return false;
        value.type = SettingsType::String;
        value.data.assign(s.begin(), s.end());
        value.data.push_back(0);
        return true;
    }
    return false;
}

// Owns one descriptor. To hand it on, take fd and set it to -1, as LockFile does; a copy of the
// object would close the same descriptor twice.
struct FdCloser {
    int fd = -1;
    ~FdCloser()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

std::string ParentFolder(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Reads errno, so it has to be called right after the failing call.
std::string ErrnoText(const std::string& what, const std::string& path)
{
    return what + " \"" + path + "\": " + std::strerror(errno);
}

}  // namespace

// --- Names -------------------------------------------------------------------

bool NoCaseLess::operator()(const std::string& a, const std::string& b) const
{
    // Compares as unsigned bytes, the shorter name first when one begins the other. Names of which
    // neither is less are the ones NoCaseEqual calls equal.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(Lower(a[i]));
        const auto cb = static_cast<unsigned char>(Lower(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    return a.size() < b.size();
}

bool NoCaseEqual(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

std::vector<std::string> SplitKeyPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string::npos)
            end = path.size();
        // Empty parts are dropped: "\Software\\ZEL\" gives Software and ZEL, and an empty path
        // gives no parts.
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// --- SettingsKey -------------------------------------------------------------

SettingsKey::SettingsKey(const SettingsKey& other) : values(other.values)
{
    for (const auto& [name, sub] : other.subKeys)
        subKeys.emplace(name, std::make_unique<SettingsKey>(*sub));
}

SettingsKey& SettingsKey::operator=(const SettingsKey& other)
{
    if (this != &other) {
        // The copy is complete before the old content goes, so a key can be assigned from one of
        // its own sub-keys, and a copy that throws leaves this key as it was.
        SettingsKey copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// An empty path finds this key itself. The pointer is good until that key, or one above it, is
// removed or replaced.
SettingsKey* SettingsKey::Find(const std::string& path)
{
    SettingsKey* key = this;
    for (const auto& name : SplitKeyPath(path)) {
        auto it = key->subKeys.find(name);
        if (it == key->subKeys.end())
            return nullptr;
        key = it->second.get();
    }
    return key;
}

const SettingsKey* SettingsKey::Find(const std::string& path) const
{
    return const_cast<SettingsKey*>(this)->Find(path);
}

SettingsKey& SettingsKey::Create(const std::string& path)
{
    SettingsKey* key = this;
    for (const auto& name : SplitKeyPath(path)) {
        // operator[] makes an empty slot for a new name, filled here; on a path that exists
        // already, nothing changes.
        auto& slot = key->subKeys[name];
        if (!slot)
            slot = std::make_unique<SettingsKey>();
        key = slot.get();
    }
    return *key;
}

bool SettingsKey::Remove(const std::string& path)
{
    auto names = SplitKeyPath(path);
    // An empty path names this key, which cannot remove itself.
    if (names.empty())
        return false;
    const std::string last = names.back();
    names.pop_back();
    SettingsKey* parent = this;
    for (const auto& name : names) {
        auto it = parent->subKeys.find(name);
        if (it == parent->subKeys.end())
            return false;
        parent = it->second.get();
    }
    return parent->subKeys.erase(last) > 0;
}

// --- Text form ---------------------------------------------------------------

std::string SettingsStore::Serialize(const SettingsKey& root)
{
    std::string out = kHeader;
    out += '\n';
    std::string path;
    WriteKey(out, root, path, true);
    return out;
}

// Reads as much as it can: a bad line, the header included, is reported in `errors` and skipped,
// and the rest is still parsed. Empty text gives an empty tree and no error.
SettingsKey SettingsStore::Parse(const std::string& text, std::vector<std::string>* errors)
{
    SettingsKey root;
    SettingsKey* current = nullptr;
    std::size_t lineNo = 0;
    std::size_t start = 0;
    auto fail = [&](const char* why) {
        if (errors != nullptr)
            errors->push_back("line " + std::to_string(lineNo) + ": " + why);
    };
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        // Accepts lines ended with "\r\n"; a '\r' that belongs to a text is written as "%0d" and
        // is not touched by this.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (lineNo == 1) {
            if (line != kHeader)
                fail("not a settings file header");
            continue;
        }
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            std::string path;
            // A lone "[" fails the first test, so the size is at least 2 when the subtraction is
            // made.
            if (line.back() != ']' || !Unescape(line.substr(1, line.size() - 2), path)) {
                fail("malformed key line");
                // With no current key, the values that follow are reported too, and do not land in
                // the key before.
                current = nullptr;
                continue;
            }
            if (SplitKeyPath(path).size() > kMaxKeyDepth) {
                fail("key nested too deep");
                current = nullptr;
                continue;
            }
            // A repeated key line goes on filling the same key. The pointer stays good while more
            // keys are added, since each key is held by a unique_ptr.
            current = &root.Create(path);
            continue;
        }
        std::size_t pos = 0;
        std::string name;
        SettingsValue value;
        if (!ReadQuoted(line, pos, name) || pos >= line.size() || line[pos] != '=' ||
            !ParseValue(line.substr(pos + 1), value)) {
            fail("malformed value line");
            continue;
        }
        if (current == nullptr) {
            fail("value outside a key");
            continue;
        }
        // A repeated name keeps its last value.
        current->values[name] = std::move(value);
    }
    if (lineNo == 0 && errors != nullptr && !text.empty())
        errors->push_back("line 1: not a settings file header");
    return root;
}

// --- SettingsStore -----------------------------------------------------------

SettingsStore::SettingsStore(std::string filePath, bool readOnly) : m_path(std::move(filePath)), m_readOnly(readOnly) {}

std::string SettingsStore::LastError() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}

bool SettingsStore::WasDamaged() const
{
    std::lock_guard lock(m_mutex);
    return m_damaged;
}

// Receives the text of a store's first write problem; when it is empty, the text goes to the log.
std::function<void(const std::string& text)> g_settingsWriteProblem;

void SettingsStore::SetError(const std::string& text) { m_error = text; }

// Announces one problem in the life of a store; later ones only replace m_error. The handler runs
// while m_mutex is held, so it must not wait for another thread that uses the same store.
void SettingsStore::WriteProblem(const std::string& text)
{
    SetError(text);
    if (m_writeProblemSaid)
        return;
    m_writeProblemSaid = true;
    if (g_settingsWriteProblem)
        g_settingsWriteProblem(text);
    else
        LogHandledError(LogLevel::warning, "The settings cannot be saved: " + text);
}

// Returns false when the file cannot be opened or read. A missing file succeeds with `exists`
// false. A damaged one succeeds with `damaged` true and the part of the tree that could be parsed;
// for one that is too large the tree is empty.
bool SettingsStore::Load(SettingsKey& tree, Stamp& stamp, bool& damaged, bool& exists, std::string* read)
{
    if (read != nullptr)
        read->clear();
    tree = SettingsKey();
    stamp = Stamp();
    damaged = false;
    exists = false;
    FdCloser file{::open(m_path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) {
        if (errno == ENOENT)
            return true;
        SetError(ErrnoText("cannot open settings file", m_path));
        return false;
    }
    struct stat st {};
    if (fstat(file.fd, &st) != 0) {
        SetError(ErrnoText("cannot read settings file", m_path));
        return false;
    }
    exists = true;
    // Taken before the bytes are read, so that a write during the read can still be noticed at the
    // next Refresh instead of being hidden behind a newer stamp.
    stamp = Stamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                  static_cast<std::uint64_t>(st.st_size),
                  static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    if (static_cast<std::uint64_t>(st.st_size) > kMaxFileSize) {
        SetError("settings file \"" + m_path + "\" is too large");
        damaged = true;
        return true;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            SetError(ErrnoText("cannot read settings file", m_path));
            return false;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
        // Checked again, as the file may have grown since fstat.
        if (text.size() > kMaxFileSize) {
            SetError("settings file \"" + m_path + "\" is too large");
            damaged = true;
            return true;
        }
    }
    std::vector<std::string> errors;
    tree = Parse(text, &errors);
    if (read != nullptr)
        *read = std::move(text);
    if (!errors.empty()) {
        damaged = true;
        SetError("settings file \"" + m_path + "\" is damaged: " + errors.front());
    }
    return true;
}

// Brings m_tree up to date before a read. While there is no file there is no stamp, so each read
// tries to open it and notices when it appears.
void SettingsStore::Refresh()
{
    if (m_batchDepth > 0)
        return;  // the batch holds the newest tree
    struct stat st {};
    if (::stat(m_path.c_str(), &st) == 0 && m_stamp) {
        const Stamp now{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                        static_cast<std::uint64_t>(st.st_size),
                        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
        if (now == *m_stamp)
            return;
    }
    SettingsKey tree;
    Stamp stamp;
    bool damaged = false, exists = false;
    if (!Load(tree, stamp, damaged, exists)) {
        // A file that cannot be read counts as empty, not as the last known tree; without a stamp
        // the next read tries again.
        m_tree = SettingsKey();
        m_stamp.reset();
        return;
    }
    m_tree = std::move(tree);
    m_damaged = damaged;
    if (exists)
        m_stamp = stamp;
    else
        m_stamp.reset();
}

bool SettingsStore::KeyExists(const std::string& key)
{
    std::lock_guard lock(m_mutex);
    Refresh();
    return m_tree.Find(key) != nullptr;
}

std::optional<SettingsValue> SettingsStore::GetValue(const std::string& key, const std::string& name)
{
    std::lock_guard lock(m_mutex);
    Refresh();
    const SettingsKey* k = m_tree.Find(key);
    if (k == nullptr)
        return std::nullopt;
    auto it = k->values.find(name);
    if (it == k->values.end())
        return std::nullopt;
    return it->second;
}

std::vector<std::string> SettingsStore::SubKeyNames(const std::string& key)
{
    std::vector<std::string> names;
    // CopyKey does the locking and copies the whole sub-tree. A missing key and one without
    // sub-keys both give an empty list.
    if (auto copy = CopyKey(key))
        for (const auto& entry : copy->subKeys)
            names.push_back(entry.first);
    return names;
}

std::vector<std::string> SettingsStore::ValueNames(const std::string& key)
{
    std::vector<std::string> names;
    if (auto copy = CopyKey(key))
        for (const auto& entry : copy->values)
            names.push_back(entry.first);
    return names;
}

std::optional<SettingsKey> SettingsStore::CopyKey(const std::string& key)
{
    std::lock_guard lock(m_mutex);
    Refresh();
    if (const SettingsKey* k = m_tree.Find(key))
        return *k;
    return std::nullopt;
}

bool SettingsStore::KeyDepthAllowed(const std::string& key) { return SplitKeyPath(key).size() <= kMaxKeyDepth; }

bool SettingsStore::CreateKey(const std::string& key)
{
    if (!KeyDepthAllowed(key)) {
        std::lock_guard lock(m_mutex);
        SetError("settings key \"" + key + "\" is nested too deep");
        return false;
    }
    {
        std::lock_guard lock(m_mutex);
        Refresh();
        // An existing key needs no lock file and no write, so this succeeds on a read-only store
        // too. The block ends here because Update takes m_mutex itself.
        if (m_tree.Find(key) != nullptr)
            return true;
    }
    bool ok = Update([&](SettingsKey& root) {
        root.Create(key);
        return true;
    });
    // Another process may have created it meanwhile; that is success too.
    return ok || KeyExists(key);
}

bool SettingsStore::SetValue(const std::string& key, const std::string& name, const SettingsValue& value,
                             bool createKey)
{
    SettingsValue stored = value;
    // Fixes the stored form: a dword is exactly 4 bytes or is refused, and a string ends in a NUL,
    // so an empty one becomes a single 0 byte.
    if (stored.type == SettingsType::Dword && stored.data.size() != 4)
        return false;
    if (stored.type == SettingsType::String && (stored.data.empty() || stored.data.back() != 0))
        stored.data.push_back(0);
    if (createKey && !KeyDepthAllowed(key)) {
        std::lock_guard lock(m_mutex);
        SetError("settings key \"" + key + "\" is nested too deep");
        return false;
    }
    return Update([&](SettingsKey& root) {
        SettingsKey* k = createKey ? &root.Create(key) : root.Find(key);
        if (k == nullptr)
            return false;
        k->values[name] = stored;
        return true;
    });
}

bool SettingsStore::DeleteValue(const std::string& key, const std::string& name)
{
    return Update([&](SettingsKey& root) {
        SettingsKey* k = root.Find(key);
        // A value that is not there gives false, and Update then writes nothing.
        return k != nullptr && k->values.erase(name) > 0;
    });
}

bool SettingsStore::DeleteKey(const std::string& key)
{
    return Update([&](SettingsKey& root) { return root.Remove(key); });
}

// Returns the locked descriptor, which the caller owns; closing it releases the lock. Waits
// without limit while another process holds it. The lock is on a file beside the settings, because
// a save may put a new file in place of the old one, and a lock on that would stay with the old
// file.
int SettingsStore::LockFile()
{
    if (m_readOnly) {
        // Recorded only, not announced: the refusal does not use up the store's one call of the
        // handler.
        SetError("settings file \"" + m_path + "\" is read-only");
        return -1;
    }
    const std::string folder = ParentFolder(m_path);
    if (!MakeFolders(folder)) {
        WriteProblem(ErrnoText("cannot create settings folder", folder));
        return -1;
    }
    const std::string lockPath = m_path + ".lock";
    FdCloser lockFile{::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)};
    if (lockFile.fd < 0) {
        WriteProblem(ErrnoText("cannot open settings lock", lockPath));
        return -1;
    }
    while (::flock(lockFile.fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            WriteProblem(ErrnoText("cannot lock settings", lockPath));
            return -1;
        }
    }
    const int fd = lockFile.fd;
    lockFile.fd = -1;
    return fd;
}

// Needs the lock file held. Loads without looking at the stamp, so a change starts from the file's
// present content. m_lockedText keeps the bytes read, for SaveLocked to compare, unless the file
// was damaged or missing.
bool SettingsStore::LoadLocked(bool& keepDamagedCopy)
{
    SettingsKey tree;
    Stamp stamp;
    bool damaged = false, exists = false;
    std::string text;
    m_lockedText.reset();
    if (!Load(tree, stamp, damaged, exists, &text))
        return false;
    m_tree = std::move(tree);
    m_damaged = damaged;
    keepDamagedCopy = damaged && exists;
    if (exists && !damaged)
        m_lockedText = std::move(text);
    if (exists)
        m_stamp = stamp;
    else
        m_stamp.reset();
    return true;
}

bool SettingsStore::SaveLocked(bool keepDamagedCopy)
{
    std::string text = Serialize(m_tree);
    // The file holds these very bytes already: nothing is written.
    if (m_lockedText && *m_lockedText == text)
        return true;
    m_lockedText.reset();
    if (!WriteFile(text, keepDamagedCopy))
        return false;
    // The file now holds Serialize's own output, so it no longer counts as damaged; without a
    // stamp the next read loads it afresh.
    m_damaged = false;
    m_stamp.reset();
    return true;
}

bool SettingsStore::Update(const std::function<bool(SettingsKey& root)>& change)
{
    std::lock_guard lock(m_mutex);
    // This branch has no copy to go back to, so a change that returns false must have left the
    // tree untouched. Changes by other threads through this store join the open batch.
    if (m_batchDepth > 0) {
        // Inside a batch the tree in memory is the one to change.
        if (!change(m_tree))
            return false;
        m_batchDirty = true;
        return true;
    }
    // Held over load, change and save, so that another process using the lock cannot write in
    // between and have its change lost.
    FdCloser lockFile{LockFile()};
    if (lockFile.fd < 0)
        return false;
    bool keepDamagedCopy = false;
    if (!LoadLocked(keepDamagedCopy)) {
        // A file that cannot be read before a change cannot take the change either.
        WriteProblem(m_error);
        return false;
    }
    // Work on a copy, so that a failed write leaves the tree as the file has it.
    SettingsKey before = m_tree;
    if (!change(m_tree)) {
        m_tree = std::move(before);
        return false;
    }
    if (!SaveLocked(keepDamagedCopy)) {
        m_tree = std::move(before);
        return false;
    }
    return true;  // the lock is released when lockFile closes
}

// Outside a batch each change loads the file; ten SetValue calls inside one load it once and write
// it at most once. The file lock stays held until the outermost EndBatch, so changes by other
// processes wait that long.
bool SettingsStore::BeginBatch()
{
    std::lock_guard lock(m_mutex);
    if (m_batchDepth > 0) {
        ++m_batchDepth;
        return true;
    }
    FdCloser lockFile{LockFile()};
    if (lockFile.fd < 0)
        return false;
    if (!LoadLocked(m_batchKeepDamagedCopy)) {
        WriteProblem(m_error);
        return false;
    }
    // Ownership moves to m_batchLockFd; otherwise lockFile would release the lock on return.
    m_batchLockFd = lockFile.fd;
    lockFile.fd = -1;
    m_batchDepth = 1;
    m_batchDirty = false;
    return true;
}

// Call it once for each BeginBatch that returned true. An inner call counts down and returns true;
// the write and its result come with the outermost one.
bool SettingsStore::EndBatch()
{
    std::lock_guard lock(m_mutex);
    if (m_batchDepth == 0)
        return false;
    if (--m_batchDepth > 0)
        return true;
    bool ok = true;
    if (m_batchDirty) {
        ok = SaveLocked(m_batchKeepDamagedCopy);
        if (!ok)
            m_stamp.reset();  // the next read takes the file as it is
    }
    // Declared after the save, so the lock is released once the file has been written.
    FdCloser release{m_batchLockFd};
    m_batchLockFd = -1;
    m_batchDirty = false;
    return ok;
}

bool SettingsStore::WriteFile(const std::string& text, bool keepDamagedCopy)
{
    // Before the copy of a "damaged" file: a template in use is no settings file to keep or replace.
    if (const std::string refusal = WriteRefusal(m_path); !refusal.empty()) {
        WriteProblem("cannot write settings file: " + refusal);
        return false;
    }
    if (keepDamagedCopy) {
        // Keep the damaged original byte for byte before it is replaced.
        for (int n = 1; n < 1000; ++n) {
            // The link is a second name for the same file and copies no bytes. A number already
            // taken fails with EEXIST, so ".damaged-1" is followed by ".damaged-2".
            const std::string copy = m_path + ".damaged-" + std::to_string(n);
            if (::link(m_path.c_str(), copy.c_str()) == 0)
                break;
            if (errno != EEXIST) {
                WriteProblem(ErrnoText("cannot keep a copy of the damaged settings file", m_path));
                return false;
            }
        }
    }
    // A FileException becomes a write problem and false; other exceptions pass through. The copy
    // made above shares its inode with m_path, and that case passes a different HardLinks mode.
    try {
        ReplaceFileContent(m_path, text, 0600, keepDamagedCopy ? HardLinks::leave : HardLinks::keep);
    } catch (const FileException& e) {
        WriteProblem(std::string("cannot write settings file: ") + e.what());
        return false;
    }
    return true;
}

// --- Roots -------------------------------------------------------------------

std::string SettingsFilePath(SettingsRoot root)
{
    if (root == SettingsRoot::LocalMachine) {
        // Read at each call, so a changed variable leads to another file, and through
        // SettingsStoreFor to another store. A value that is not an absolute path is ignored.
        const char* file = std::getenv("ZEL_MACHINE_SETTINGS");
        if (file != nullptr && file[0] == '/')
            return file;
        return InstallPrefix() + "/etc/" + kMakerFolder + "/registry.txt";
    }
    return ConfigHome() + "/" + kMakerFolder + "/registry.txt";
}

// When the batch cannot begin, m_active is false and changes made meanwhile are tried one by one.
// m_store has to be initialised before m_active, which uses it.
SettingsBatch::SettingsBatch(SettingsRoot root) : m_store(SettingsStoreFor(root)), m_active(m_store.BeginBatch()) {}

// Changes are kept on an early return or an exception too. The result is lost here, so call Commit
// to learn it.
SettingsBatch::~SettingsBatch() { Commit(); }

bool SettingsBatch::Commit()
{
    if (!m_active)
        return false;
    // Cleared first, so that the destructor after a Commit does not end an outer batch it did not
    // begin.
    m_active = false;
    return m_store.EndBatch();
}

SettingsStore& SettingsStoreFor(SettingsRoot root)
{
    // Stores live as long as the process; one per file path met.
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<SettingsStore>>* stores =
        new std::map<std::string, std::unique_ptr<SettingsStore>>();
    const std::string path = SettingsFilePath(root);
    const bool readOnly = root == SettingsRoot::LocalMachine;
    // The prefix keeps a read-only store apart from a writable one when both roots name the same
    // file.
    const std::string id = (readOnly ? "r:" : "w:") + path;
    std::lock_guard lock(mutex);
    auto& slot = (*stores)[id];
    // The reference stays good after the lock is gone, since the store sits behind a unique_ptr
    // that is not erased.
    if (!slot)
        slot = std::make_unique<SettingsStore>(path, readOnly);
    return *slot;
}

}  // namespace Zel

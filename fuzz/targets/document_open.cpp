// The template database (".db"): opened by the document core with every
// question answered by its default button (the upgrade of an older template
// included), its items shown as the tree view shows them, its drivers
// checked, then saved to another file and that file opened and saved again:
// the saves must settle to the same bytes.
#include "FuzzTarget.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "document/TamsoraDoc.h"
#include "platform/Prompt.h"

namespace {

void RequireOpen(bool holds)
{
    if (!holds)
        __builtin_trap();
}

std::vector<char> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The driver catalogue of the document tests.
constexpr const char* kDriverCatalogue = R"({
  "drivers": [
    {"id": 10001, "description": "Echo sounder driver", "executable": "DrvEcho.exe"},
    {"id": 200001, "description": "Multibeam driver", "executable": "DrvMbe.exe",
     "driver_specific_settings": "RAW_BATHY=0;RAW_WCD=0;RAW_SNIP=0;"},
    {"id": 200002, "description": "Plain multibeam driver", "executable": "DrvMbe2.exe"},
    {"id": 230001, "description": "System Cloner", "executable": "DrvClone.exe"}
  ]
}
)";

class FixedClock : public Zel::Doc::IClock {
public:
    SYSTEMTIME NowUtc() const override { return SYSTEMTIME{2024, 5, 3, 17, 12, 30, 45, 0}; }
};

class FixedFacts : public Zel::Doc::IHostFacts {
public:
    std::string ProductVersion() const override { return "8.0.0"; }
    std::string FileVersion() const override { return "8.0.0.1"; }
    std::array<std::uint8_t, kOsRecordSize> OsVersionRecord() const override
    {
        std::array<std::uint8_t, kOsRecordSize> r{};
        r[0] = static_cast<std::uint8_t>(kOsRecordSize);
        return r;
    }
};

class FixedLeapSeconds : public Zel::Doc::ILeapSeconds {
public:
    bool Lookup(const SYSTEMTIME&, std::int32_t& seconds, SYSTEMTIME& entry) const override
    {
        seconds = 18;
        entry = SYSTEMTIME{2017, 1, 0, 1, 0, 0, 0, 0};
        return true;
    }
};

// A lock that is always free: each run works on files of its own.
class FreeLock : public Zel::Doc::IDatabaseLock {
public:
    bool TryLock(const std::string&) override { return m_held = true; }
    void Release() override { m_held = false; }
    bool IsHeld() const override { return m_held; }

private:
    bool m_held = false;
};

const std::string& CataloguePath()
{
    static const std::string path = [] {
        const std::string p = TamsoraFuzz::UsePrivateHome() + "/drivers.io.json";
        std::ofstream(p, std::ios::binary | std::ios::trunc) << kDriverCatalogue;
        return p;
    }();
    return path;
}

Zel::Doc::DocumentHost Host()
{
    Zel::Doc::DocumentHost h;
    h.clock = std::make_shared<FixedClock>();
    h.facts = std::make_shared<FixedFacts>();
    h.lock = std::make_shared<FreeLock>();
    h.leapSeconds = std::make_shared<FixedLeapSeconds>();
    h.driverCataloguePath = CataloguePath();
    return h;
}

// What follows an open: the tree view's texts of every item and the driver check.
void ShowDocument(const CTamsoraDoc& doc)
{
    std::string text;
    int image = 0;
    for (const sItemData& item : doc.items)
        doc.GetItemText(item, &text, &image);
    std::vector<std::string> warnings;
    doc.CollectDriverWarnings(warnings);
    doc.CollectDriverStatusWarnings(warnings);
}

}  // namespace

TAMSORA_FUZZ_TARGET(document_open)
{
    TamsoraFuzz::UsePrivateHome();
    const std::string folder = TamsoraFuzz::InputFile::Folder();
    const std::string saved = folder + "/saved.db", again = folder + "/saved-again.db";
    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    const auto previous = Zel::SetPrompt(prompt);
    {
        const TamsoraFuzz::InputFile file(data, size, ".db");
        CTamsoraDoc doc(Host());
        if (doc.OnOpenDocument(file.Path())) {
            ShowDocument(doc);
            if (doc.OnSaveDocument(saved)) {
                CTamsoraDoc reopened(Host());
                RequireOpen(reopened.OnOpenDocument(saved));
                ShowDocument(reopened);
                RequireOpen(reopened.OnSaveDocument(again));
                // Closed, as no other document saves over a template open in one.
                reopened.OnCloseDocument();
                if (doc.kept.observationEvents) {
                    // A save to a new file leaves the recorded events behind,
                    // and the next open runs the passes of a template without
                    // them: one more round before the saves settle.
                    CTamsoraDoc third(Host());
                    RequireOpen(third.OnOpenDocument(again));
                    RequireOpen(third.OnSaveDocument(saved));
                }
                RequireOpen(ReadAll(saved) == ReadAll(again));
            }
        }
    }
    Zel::SetPrompt(previous);
    std::error_code ec;
    std::filesystem::remove(saved, ec);
    std::filesystem::remove(again, ec);
    std::filesystem::remove_all(folder + "/Backup", ec);
    return 0;
}

// A shared-memory buffer set whose data block is the input, as another process of
// the suite may leave it: opened and locked by a reader, every buffer asked for its
// elements and the database lists loaded from it; then opened by a writer, which
// stores lists into it, resizes and removes buffers. The layout checks may refuse
// the input with std::runtime_error; nothing may read or write outside the block.
#include "FuzzTarget.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "database/file/IpcBufferAccess.h"
#include "database/file/IpcListExchange.h"
#include "database/lists/AnchorDefList.h"
#include "database/lists/FiltDefList.h"
#include "database/lists/ObsDefList.h"
#include "database/lists/SnippetSettings.h"
#include "database/records/HdrList.h"
#include "foundation/ipc/IpcBuffer.h"
#include "platform/IpcEvent.h"

#if defined(__SANITIZE_ADDRESS__)
#define TAMSORA_FUZZ_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAMSORA_FUZZ_ASAN 1
#endif
#endif
#ifdef TAMSORA_FUZZ_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

// The set of this process; the input goes into its data block. Removes the shared
// objects and lock files it made when the process ends.
class InputSet {
public:
    InputSet() : m_name("tamsora_fuzz_shm_" + std::to_string(::getpid())), m_owner(m_name, 1) {}
    ~InputSet()
    {
        // Follows the writers' last resize first.
        Zel::MultiIPCBuffer& buffers = m_owner.Buffers();
        try {
            if (buffers.Lock(-1))
                buffers.Unlock();
        } catch (const std::exception&) {
        }
        const std::uint32_t last = buffers.Generation();
        Zel::SharedMemoryBlock::Remove(m_name + "_MNGT");
        Zel::SharedMemoryBlock::Remove(m_name + "_" + std::to_string(last));
        for (const char* suffix : {"_MUX2", "_SEM1", "_MNGTCTOR_MUX"})
            RemoveLockFile(m_name + suffix);
        for (; m_unused <= last; ++m_unused)
            RemoveLockFile(m_name + "_" + std::to_string(m_unused) + "CTOR_MUX");
    }

    const std::string& Name() const { return m_name; }

    // Makes the data block hold exactly the input.
    void Fill(const std::uint8_t* data, std::size_t size)
    {
        Zel::MultiIPCBuffer& buffers = m_owner.Buffers();
        buffers.Lock(-1);
        buffers.Resize(static_cast<std::uint32_t>(size));
        if (size)
            std::memcpy(buffers.Data(), data, size);
        buffers.Unlock();
        // Every resize makes a new generation with a lock file of its own.
        for (; m_unused < buffers.Generation(); ++m_unused)
            RemoveLockFile(m_name + "_" + std::to_string(m_unused) + "CTOR_MUX");
    }

private:
    static void RemoveLockFile(const std::string& object)
    {
        std::error_code ec;
        std::filesystem::remove(CIpcEvent::Folder() / "shm" / (object + ".lock"), ec);
    }

    std::string m_name;
    CIpcBufferSet m_owner;
    std::uint32_t m_unused = 0;  // the oldest generation whose lock file may remain
};

InputSet& Set()
{
    static InputSet set;
    return set;
}

// Marks the bytes behind the data block in its last page as not addressable, so
// that a read past the block is found although the page is mapped.
class PoisonTail {
public:
    explicit PoisonTail(Zel::MultiIPCBuffer& buffers)
    {
#ifdef TAMSORA_FUZZ_ASAN
        if (!buffers.Data())
            return;
        const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        const std::size_t size = buffers.DataSize();
        m_tail = buffers.Data() + size;
        m_length = (size + page - 1) / page * page - size;
        ASAN_POISON_MEMORY_REGION(m_tail, m_length);
#else
        (void)buffers;
#endif
    }
    ~PoisonTail()
    {
#ifdef TAMSORA_FUZZ_ASAN
        if (m_length)
            ASAN_UNPOISON_MEMORY_REGION(m_tail, m_length);
#endif
    }
    PoisonTail(const PoisonTail&) = delete;
    PoisonTail& operator=(const PoisonTail&) = delete;

private:
#ifdef TAMSORA_FUZZ_ASAN
    std::uint8_t* m_tail = nullptr;
    std::size_t m_length = 0;
#endif
};

void ReadBuffer(CIpcBufferSet& set, int buffer)
{
    (void)set.GetBufferTime(buffer);
    (void)set.GetBufferSystemTime(buffer);
    const std::int32_t elements = set.GetElementCount(buffer);
    const std::uint32_t elementSize = set.GetElementSize(buffer);
    const std::int32_t used = set.GetUsedBytes(buffer);
    if (used > 0) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(used));
        set.CopyUsedBytes(buffer, bytes.data());
    }
    std::vector<std::uint8_t> bytes;
    if (set.ReadBytes(buffer, bytes))
        set.CopyOut(buffer, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // The element size of an empty buffer may exceed it: elements are read only where they fit.
    if (elementSize <= bytes.size()) {
        std::vector<std::uint8_t> element(elementSize);
        for (int e = 1; e <= elements && e <= 64; ++e)
            set.ReadElement(buffer, e, element.data());
    }

    Zel::MultiIPCBuffer& buffers = set.Buffers();
    const auto index = static_cast<std::uint32_t>(buffer - 1);
    (void)buffers.GetNewestRecordIndex(index);
    (void)buffers.IsRingBlock(index);
    (void)buffers.GetBlockChangeCounter(index);
    (void)buffers.FindBlock(buffers.GetBlockId(index));

    CHdrList header;
    LoadHdrListFromIpcBuffer(header, set, buffer);
    CHdrSubList subList;
    LoadSubListFromIpcBuffer(subList, set, buffer);
    CSnippetSettingsArray snippets;
    LoadSnippetsFromIpcBuffer(snippets, set, buffer);
    COutputDefList outputs;
    LoadOutputDefsFromIpcBuffer(outputs, set, buffer);
    CFiltDefList positionFilters;
    positionFilters.ImportRecords(set, buffer);
    CObsFiltDefList observationFilters;
    observationFilters.ImportRecords(set, buffer);
    CObsDefList observations;
    LoadFromSharedBuffer(observations, set, buffer);
    CAnchorDefList anchors;
    LoadFromSharedBuffer(anchors, set, buffer);
}

void Read(const std::string& name)
{
    CIpcBufferSet set(name, 0);
    if (!set.HasBuffers() || !set.Lock())
        return;
    const PoisonTail tail(set.Buffers());
    (void)set.GetSetTime();
    const int count = set.GetBufferCount();
    for (int buffer = 1; buffer <= count; ++buffer)
        ReadBuffer(set, buffer);
    set.Unlock();
}

// A writer stores lists into the buffers it finds, then resizes and removes them.
void Write(const std::string& name)
{
    CIpcBufferSet set(name, 1);
    if (!set.Lock())
        return;
    const int count = set.GetBufferCount();
    Zel::MultiIPCBuffer& buffers = set.Buffers();
    for (std::uint32_t b = 0; b < buffers.GetBlockCount(); ++b)
        if (buffers.IsRingBlock(b))
            buffers.AddRingRecord(b, "ring record", 11, "+", 1);
    if (count >= 1) {
        CHdrList header;
        header.AddEntry(151, 8);
        header.AddEntry(100, 3, "abc", 7);
        SaveHdrListToIpcBuffer(header, set, 1);
    }
    if (count >= 2) {
        CHdrSubList subList;
        subList.Add(12);
        subList.Add(12);
        SaveSubListToIpcBuffer(subList, set, 2);
    }
    if (count >= 3) {
        COutputDefList outputs;
        outputs.items.resize(2);
        SaveOutputDefsToIpcBuffer(outputs, set, 3);
        set.SetBufferTimeNow(3);
    }
    if (count >= 1)
        set.WriteElementResize(count, 1, "0123456789abcdef", 16);
    if (count >= 2)
        set.RemoveBuffersFrom(count);
    const std::uint32_t sizes[1] = {8};
    const std::int32_t ids[1] = {CIpcBufferSet::kWholeSizeBufferId};
    const std::uint32_t counts[1] = {2};
    set.DefineBuffers(1, sizes, ids, counts);
    set.ClearAllBuffers();
    set.Unlock();
}

}  // namespace

TAMSORA_FUZZ_TARGET(shared_memory)
{
    InputSet& input = Set();
    input.Fill(data, size);
    try {
        Read(input.Name());
        (void)ProbeBufferSet(input.Name());
    } catch (const std::runtime_error&) {
    }
    try {
        Write(input.Name());
    } catch (const std::runtime_error&) {
    }
    return 0;
}

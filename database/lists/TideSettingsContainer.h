#pragma once
// Owning containers of elements with int32 ids, and the tide settings of a
// database (its sources and strategies), stored as the archive of block 44.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "database/lists/SurveyParameters.h"
#include "foundation/archive/Archive.h"

namespace Zel {

template <typename T>
class CUniquePtrContainer {
public:
    using Pointer = std::unique_ptr<T>;
    using Vector = std::vector<Pointer>;

    CUniquePtrContainer() = default;
    CUniquePtrContainer(CUniquePtrContainer&&) noexcept = default;
    CUniquePtrContainer& operator=(CUniquePtrContainer&&) noexcept = default;
    virtual ~CUniquePtrContainer() = default;
    Vector& items() { return m_items; }
    const Vector& items() const { return m_items; }
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    void clear() { m_items.clear(); }
    void push_back(Pointer p) { m_items.push_back(std::move(p)); }
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

protected:
    Vector m_items;
};

template <typename T>
class CUniquePtrWithIdContainer : public CUniquePtrContainer<T> {
public:
    using Pointer = typename CUniquePtrContainer<T>::Pointer;
    using Predicate = std::function<bool(const Pointer&)>;

    typename CUniquePtrContainer<T>::Vector::const_iterator FindIf(const Predicate& pred) const
    {
        return std::find_if(this->m_items.begin(), this->m_items.end(), pred);
    }
    static Predicate MakeIdPredicate(std::int32_t id)
    {
        return [id](const Pointer& p) { return p && p->get_id() == id; };
    }
    T* FindById(std::int32_t id) const
    {
        auto it = FindIf(MakeIdPredicate(id));
        return it == this->m_items.end() ? nullptr : it->get();
    }
    virtual std::int32_t GetFreeId() const
    {
        std::int32_t id = 1;
        while (FindIf(MakeIdPredicate(id)) != this->m_items.end())
            ++id;
        return id;
    }
    // Gives the item the next free id when its id is 0 or already taken, then appends it.
    T* AddWithFreeId(Pointer item)
    {
        if (item->get_id() == 0 || FindById(item->get_id()))
            item->set_id(GetFreeId());
        this->m_items.push_back(std::move(item));
        return this->m_items.back().get();
    }
};

namespace Tides {

class CTideSourcesContainer : public CUniquePtrWithIdContainer<CTideSourceBase> {
public:
    // Whether a source for node `nodeId` is held.
    bool contains(std::int32_t nodeId) const;
    // Whether a file source for node `nodeId` is held.
    bool contains_file_source(std::int32_t nodeId) const;
};

class CTideStrategiesContainer : public CUniquePtrWithIdContainer<CTideStrategyBase> {
public:
    CTideStrategyBase* find_by_type(std::int32_t type) const;
};

class CTideSettingsContainer : public ISerializable {
public:
    CTideStrategiesContainer& strategies() { return m_strategies; }
    const CTideStrategiesContainer& strategies() const { return m_strategies; }
    CTideSourcesContainer& sources() { return m_sources; }
    const CTideSourcesContainer& sources() const { return m_sources; }
    void clear()
    {
        m_strategies.clear();
        m_sources.clear();
    }

    CTideSourceBase* AddTideSourceWithFreeId(std::unique_ptr<CTideSourceBase> source)
    {
        return m_sources.AddWithFreeId(std::move(source));
    }
    CTideStrategyBase* AddTideStrategyWithFreeId(std::unique_ptr<CTideStrategyBase> strategy)
    {
        return m_strategies.AddWithFreeId(std::move(strategy));
    }

    // The data of block 44: version 1, the strategies and the sources, each
    // entry its type code and its record.
    void serialize_to(IArchive& archive) const override;
    // Also reads the block as this program's earlier builds wrote it. After a
    // fault the container holds the elements read completely before it.
    void serialize_from(IArchive& archive) override;

private:
    void ReadStoredForm(IArchive& archive);
    void ReadEarlierForm(IArchive& archive);

    CTideStrategiesContainer m_strategies;
    CTideSourcesContainer m_sources;
};

// Appends the container's stored form; false on an archive error.
bool SaveTideSettings(const CTideSettingsContainer& container, std::vector<std::uint8_t>& bytes);
// Reads the container from the bytes of block 44; false on an archive error
// (the container keeps what was read before it).
bool LoadTideSettings(const std::vector<std::uint8_t>& bytes, CTideSettingsContainer& container);

}  // namespace Tides
}  // namespace Zel

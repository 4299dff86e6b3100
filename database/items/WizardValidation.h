#pragma once
// The validation messages of the wizard pages, and the check which systems of
// a template still name a node (or the nodes of an object) before it is deleted.
#include <cstdint>
#include <string>

#include "database/records/ItemRecord.h"

class CItemDataArray;

// Shows the validation message of `kind` (0 to 11); false tells the page to keep the
// user on it. Other kinds show nothing and give true.
bool ShowWizardValidationMessage(int kind);

class NodeUsageCheck {
public:
    explicit NodeUsageCheck(const CItemDataArray& items) : m_items(&items) {}

    // The number of system records that name the node item at `index` (or, for an
    // object item, any of its variable nodes); their names are in GetUsers().
    std::int32_t CollectUsers(int index);
    void CollectObjectNodeUsers(sItemData item);
    void ScanNodeUsers(const sItemData& node);
    void CheckSystemUsesNode(const sSysEntry& system, const sItemData& node);
    void AddUser(const std::string& name);

    const std::string& GetUsers() const { return m_users; }
    std::int32_t GetCount() const { return m_count; }

private:
    const CItemDataArray* m_items;
    std::string m_users;
    std::int32_t m_count = 0;
};

// The tree's Delete command: true when nobody uses the item (the caller then asks for
// confirmation); otherwise the refusal naming the users is shown and false returned.
bool CheckTreeItemDeletion(const CItemDataArray& items, int index);

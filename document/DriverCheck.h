#pragma once
// The check of the set-up's drivers before the program closes: systems whose
// driver the catalogue does not know or whose driver status asks for care.
#include <string>
#include <vector>

#include "document/DocumentContext.h"
#include "document/ItemQueries.h"

class DriverCheck : public virtual TemplateModel, protected virtual ItemQueries, protected virtual DocumentContext {
public:
    bool CheckDriverWarnings();
    void CollectDriverWarnings(std::vector<std::string>& warnings) const;
    void CollectDriverStatusWarnings(std::vector<std::string>& warnings) const;
    static std::string JoinDriverWarnings(const std::vector<std::string>& warnings);
};

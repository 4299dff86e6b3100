#pragma once
// The help file's topics: each dialog's help context (0x20000 plus its dialog
// template id, as the help file is indexed), the section anchor in the HTML
// help, and the windows and pages that open it with F1.
#include <cstdint>
#include <string>
#include <vector>

namespace Zel::Views {

constexpr std::uint32_t kHelpContextBase = 0x20000;

struct HelpTopic {
    std::uint32_t context;             // kHelpContextBase + template id; 0 for a topic without one
    std::string anchor;                // the section's id in the help file
    std::vector<std::string> windows;  // object or class names (without namespace) of its windows and pages
};

// Every topic; the first is the main window's, the help file's default.
const std::vector<HelpTopic>& HelpTopics();
// The topic of the first of `names` (innermost window or page first) that
// one names; the default topic when none does.
const HelpTopic& HelpTopicForWindows(const std::vector<std::string>& names);

}  // namespace Zel::Views

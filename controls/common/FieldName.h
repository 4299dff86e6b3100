#pragma once
// The name of a control's field, for messages that name it.
#include <string>

class QWidget;

namespace Zel::Controls {

// The name of a control's field: the text of the label whose buddy it is, of
// its form row label or of the label left of it in a grid, without "&" and
// ":"; empty when none.
std::string FieldNameOf(const QWidget* control);
// `message` led by the name of the control's field, for a page that checks
// a field itself: "Latency: please enter a number.".
std::string FieldMessage(const QWidget* control, const std::string& message);

}  // namespace Zel::Controls

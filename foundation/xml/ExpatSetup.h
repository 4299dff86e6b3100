#pragma once
// The one set-up of the Expat parsers of this library: the limits that keep a hostile
// document from exhausting memory or stack, and the reason given when a parse fails.
// Expat's own build has the DTD support; its header declares the DTD functions only with this.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>

#include <string>

namespace Zel::xml::expat {

// Entity expansion past limits::kMaxEntityAmplification times the input (once
// limits::kEntityAmplificationThreshold bytes have come out of entities) stops the parse.
void apply_limits(XML_Parser parser);

// For the entity-declaration handler: counts one declaration in `count` and, past
// limits::kMaxEntityDeclarations, stops the parser with the reason in `refusal`
// (the parser expands nested entities recursively, so a long chain would exhaust the stack).
void count_entity_declaration(XML_Parser parser, int& count, std::string& refusal);

// Why the parse failed: `refusal` when a handler stopped it, otherwise Expat's reason.
std::string failure_reason(XML_Parser parser, const std::string& refusal);

}  // namespace Zel::xml::expat

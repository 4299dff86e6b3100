/*
 * Puts the shared entity limits on a parser, counts declarations as a handler reports them, and
 * words the reason once a parse has failed.
 */
#include "foundation/xml/ExpatSetup.h"

#include "foundation/xml/EntityLimits.h"

namespace Zel::xml::expat {

void apply_limits(XML_Parser parser)
{
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser, limits::kMaxEntityAmplification);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(parser, limits::kEntityAmplificationThreshold);
}

void count_entity_declaration(XML_Parser parser, int& count, std::string& refusal)
{
    // The 1000th declaration still passes and the 1001st stops the parse; XML_FALSE makes that
    // stop final, so it cannot be resumed.
    if (++count > limits::kMaxEntityDeclarations) {
        refusal = "too many entity declarations";
        XML_StopParser(parser, XML_FALSE);
    }
}

std::string failure_reason(XML_Parser parser, const std::string& refusal)
{
    // The refusal goes first because after a handler's stop Expat itself reports only an aborted
    // parse.
    if (!refusal.empty())
        return refusal;
    if (XML_GetErrorCode(parser) == XML_ERROR_AMPLIFICATION_LIMIT_BREACH)
        return "entities expand the text more than " +
               std::to_string(static_cast<int>(limits::kMaxEntityAmplification)) + " times";
    return XML_ErrorString(XML_GetErrorCode(parser));
}

}  // namespace Zel::xml::expat

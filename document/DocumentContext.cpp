/*
 * Completes the host once at construction, so the message methods read its facts without a null
 * check, and passes view hints to the single listener, if one is set.
 */
#include "document/DocumentContext.h"

#include "platform/Prompt.h"

DocumentContext::DocumentContext(Zel::Doc::DocumentHost host) : m_host(std::move(host)) { m_host.Complete(); }

void DocumentContext::UpdateAllViews(int hint, int index) const
{
    if (onUpdateViews)
        onUpdateViews(hint, index);
}

void DocumentContext::ShowDocMessage(const std::string& text, unsigned style) const
{
    Zel::ShowMessage(text, m_host.facts->ApplicationName(), style);
}

int DocumentContext::AskDoc(const std::string& text, unsigned style) const
{
    return Zel::ShowMessage(text, m_host.facts->ApplicationName(), style);
}

// The XML document class: the input loaded as a file (byte-order mark and
// declared encoding), walked with the position model, edited, saved to a file
// of its own and loaded again. A document that loaded must load again once saved.
#include "FuzzTarget.h"

#include "foundation/text/ZMarkup.h"
#include "platform/Prompt.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Messages of failed loads and saves are dropped.
class QuietPrompt : public Zel::IPrompt {
public:
    int Show(const std::string&, const std::string&, unsigned style) override { return Zel::DefaultAnswer(style); }
};

// Every element in document order, as the table readers walk a document;
// returns the name of the first element below the root, if any. `outline`
// receives each element's depth, name and "id".
std::string WalkAll(CZMarkup& doc, std::string* outline = nullptr)
{
    std::string firstChild;
    doc.ResetPos();
    if (!doc.FindElem())
        return firstChild;
    int depth = 0;
    for (;;) {
        const std::string name = doc.GetTagName();
        if (depth == 1 && firstChild.empty())
            firstChild = name;
        (void)doc.GetData();
        const std::string id = doc.GetAttrib("id");
        if (outline)
            *outline += std::to_string(depth) + '<' + name + ' ' + id + '>';
        (void)doc.GetAttrib("Version");
        if (doc.IntoElem()) {
            ++depth;
            if (doc.FindElem())
                continue;
            doc.OutOfElem();
            --depth;
        }
        bool more = false;
        while (!(more = doc.FindElem())) {
            if (!doc.OutOfElem())
                break;
            --depth;
        }
        if (!more)
            break;
    }
    return firstChild;
}

}  // namespace

TAMSORA_FUZZ_TARGET(xml_markup)
{
    static const bool quiet = (Zel::SetPrompt(std::make_shared<QuietPrompt>()), true);
    (void)quiet;

    const TamsoraFuzz::InputFile input(data, size, ".xml");
    CZMarkup doc;
    const bool loaded = doc.Load(input.Path().c_str());
    (void)doc.IsWellFormed();
    (void)doc.GetError();
    const std::string firstChild = WalkAll(doc);

    // The same text given in memory.
    CZMarkup memory;
    memory.SetDoc(std::string(TamsoraFuzz::AsText(data, size)));
    WalkAll(memory);
    (void)memory.GetDoc();

    // Edits as the program makes them: a new element with attributes below the
    // root, a child emptied, another removed.
    doc.ResetPos();
    if (doc.FindElem() && doc.IntoElem()) {
        doc.FindElem();
        if (doc.AddElem("Added", "text & <more>")) {
            doc.SetAttrib("name", "value \"quoted\"\n");
            doc.SetAttrib("number", 1.5);
        }
    }
    if (!firstChild.empty()) {
        doc.EmptyElement(firstChild);
        doc.RemoveElement(firstChild);
    }

    const std::string saved = TamsoraFuzz::InputFile::Folder() + "/saved.xml";
    const bool wasWellFormed = loaded && doc.IsWellFormed();
    std::string before;
    WalkAll(doc, &before);
    if (doc.Save(saved.c_str())) {
        CZMarkup again;
        const bool reloaded = again.Load(saved.c_str());
        std::string after;
        WalkAll(again, &after);
        if (wasWellFormed && !reloaded) {
            // The document saved is no longer readable.
            std::fprintf(stderr, "saved document does not load: %s\n", again.GetError().c_str());
            std::abort();
        }
        if (wasWellFormed && before != after) {
            // Elements or their ids changed on the way through the file.
            std::fprintf(stderr, "saved document reads back otherwise:\n%s\n%s\n", before.c_str(), after.c_str());
            std::abort();
        }
    }
    return 0;
}

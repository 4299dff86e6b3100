#pragma once
// What the editors reach of the open template: its data and the services they
// call, each by reference. The document hands one out (CTamsoraDoc converts to
// it); an editor includes the headers of the services it calls. It holds no
// state of its own and is copied freely; it is valid while the document lives.
struct TemplateModel;
class ItemQueries;
class ItemTexts;
class UnitContext;
class ComboSources;
class DocumentContext;
class EditorLaunchers;

struct EditorContext {
    TemplateModel& model;
    ItemQueries& queries;
    ItemTexts& texts;
    UnitContext& unitContext;
    ComboSources& comboSources;
    // The host (geodesy services, the editors) and the views' notification.
    DocumentContext& surroundings;
    // The launchers an editor's buttons run (a node for a combo box) and the
    // relations of the system being edited.
    EditorLaunchers& launchers;
};
